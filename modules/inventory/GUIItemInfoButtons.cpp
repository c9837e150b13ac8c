// The item card's button bar: which buttons the card offers for its state, place, item and the
// player's situation, their priority and colour groups, and the task highlight.

#include <algorithm>
#include <memory>

#include "engine/platform/Platform.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/StoreFilter.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Item template fields.
constexpr PropertyBag::Field kTplAutoUseGroupId = 6;
constexpr PropertyBag::Field kTplDenyDrop = 7;
constexpr PropertyBag::Field kTplFightUsable = 11;
constexpr PropertyBag::Field kTplMorok = 19;
constexpr PropertyBag::Field kTplPrice = 24;
constexpr PropertyBag::Field kTplToBelt = 40;
constexpr PropertyBag::Field kTplUsable = 42;
constexpr PropertyBag::Field kTplCanDestruct = 52;
// A cost of 0 keeps the repair button off the card even when the item is worn.
constexpr PropertyBag::Field kTplRepairCost = 65;
constexpr PropertyBag::Field kTplBuffGroupId = 69;
// Settings, seaport settings, NPCs and spells.
constexpr PropertyBag::Field kSetGlobalStoreNpc = 8;
// Used as a lower bound: with a setting of 10, a level 9 player gets no recommended-item button
// for an item that has a slot, and a level 10 player can.
constexpr PropertyBag::Field kSetRecomendedItemsLevelCap = 39;
// Read as a double and tested against 0, so any positive value counts as on and hides the
// "item_best" buttons.
constexpr PropertyBag::Field kSetSurvival = 86;
constexpr PropertyBag::Field kSeaportBuffGroupId = 13;
constexpr PropertyBag::Field kNpcShopDescr = 9;
constexpr PropertyBag::Field kSpellItemTplId = 4;

const char* const kIcons = "static/data/gui/iteminfo/buttons/";
const char* const kTilesets = "static/data/gui/tilesets/general/buttons/";

std::string icon(const char* name) {
    return std::string(kIcons) + name;
}

// Compares contents exactly, case included, so a place name must match the spelling in the list.
// An empty place matches none of the lists used here.
bool isOneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (value == name) return true;
    return false;
}

// Belt places share one card branch, and the buy button gets a higher priority in them.
bool isBeltPlace(const std::string& place) {
    return isOneOf(place, {"belt", "belt2", "moroksBelt"});
}

/// An offer's own conditions: not restricted, and its "condBuy" absent or passing.
bool offerPasses(const NpcItem& offer) {
    if (!offer.m_fields.getString(NpcItem::kRestricted).empty()) return false;
    // The check needs somewhere to write its text, but the bar wants just a yes or no, so the
    // message is dropped.
    std::string message;
    return World::getInstance()->checkBuyCondition(offer, message);
}

}  // namespace

// Files a description under its group without creating a widget; layoutButtons does that later.
// For Main the map key is the priority: the entry with the lowest key becomes the green button and
// the others are moved to the yellow list.
void GUIItemInfo::registerButton(const ButtonDesc& desc) {
    switch (desc.group) {
        case Main: {
            // Events without a rank of their own keep the running counter as key, so among
            // themselves they stay in registration order.
            int key = m_nextButtonOrder;
            switch (desc.eventId) {
                case kAllToBagId: key = 1; break;
                case kFromHouseId: key = 8; break;
                case kToHouseId: key = 7; break;
                case kSearchId: key = 6; break;
                // In the store, confirm must stay ahead of search, which has key 6. With -1 it
                // takes the green button and search moves to the list.
                case kConfirmId: key = m_place == "store" ? -1 : m_nextButtonOrder; break;
                case kBuyId:
                    key = isBeltPlace(m_place) || m_place == "professionsActivator" ? -3 : 9;
                    break;
                // In "professionsActivator" learning (-4) outranks buying (-3), so a card with
                // both shows Learn in green and Buy in yellow. Elsewhere use (3) comes after
                // repair (2) and before equip (4).
                case kUseId: key = m_place == "professionsActivator" ? -4 : 3; break;
                case kEnchantId: key = -4; break;
                // Both belt actions share the key -2, so they can't both stay in the map.
                case kToMorokId:
                case kToBeltId: key = -2; break;
                case kRepairId: key = 2; break;
                case kEquipId: key = 4; break;
                case kToBagId: key = isBeltPlace(m_place) ? 0 : 5; break;
                // In "currentSpells" an event without its own case gets -5, ahead of every fixed
                // key above. This puts the spell checkbox first.
                default: key = m_place == "currentSpells" ? -5 : m_nextButtonOrder; break;
            }
            // Assignment replaces an entry with the same key. For an item with both belt flags,
            // addBagButtons registers kToBeltId and then kToMorokId, and the second one remains.
            m_mainButtons[key] = desc;
            break;
        }
        case List: m_listButtons.push_back(desc); break;
        // Extra has no ranks: the first one registered gets the red button and later ones go to
        // the list.
        case Extra: m_extraButtons[m_nextButtonOrder] = desc; break;
        default: break;
    }
    // The counter advances for list entries too, so its values show the order of registration
    // across groups, not a position within one group.
    ++m_nextButtonOrder;
}

void GUIItemInfo::addButton(const std::string& id, const std::string& caption, GUIItemInfo* target, int eventId,
                            const std::string& iconPath, int group) {
    registerButton(ButtonDesc(id, caption, target, eventId, iconPath, group));
}

// Turns the collected descriptions into widgets in bar order: at most one green button, then the
// yellow ones, then at most one red. Surplus Main and Extra entries are appended behind the
// entries registered as List, so nothing collected is lost.
void GUIItemInfo::layoutButtons() {
    // The size check also protects std::next, which must not step past the end of an empty map.
    if (m_mainButtons.size() > 1)
        for (auto it = std::next(m_mainButtons.begin()); it != m_mainButtons.end(); ++it)
            m_listButtons.push_back(it->second);
    if (m_extraButtons.size() > 1)
        for (auto it = std::next(m_extraButtons.begin()); it != m_extraButtons.end(); ++it)
            m_listButtons.push_back(it->second);
    // With no Main entry, the first buy offer in the list is promoted to green. Confirm buttons
    // don't count as buy here, so a disposal card without a dust button has no green button.
    if (m_mainButtons.empty()) {
        auto buy = std::find_if(m_listButtons.begin(), m_listButtons.end(), [](const ButtonDesc& desc) {
            return desc.eventId == kBuyId || desc.eventId == kBuyFromSellerId;
        });
        if (buy != m_listButtons.end()) {
            // The copy has to be made before the erase, which invalidates the iterator. Erasing
            // keeps the same offer from appearing a second time in yellow.
            ButtonDesc main = *buy;
            main.group = Main;
            m_listButtons.erase(buy);
            createButton(main);
        }
    } else {
        ButtonDesc main = m_mainButtons.begin()->second;
        main.group = Main;
        createButton(main);
    }
    // Iterates over copies, because demoted entries still carry the group Main or Extra. Setting
    // List here gives them the yellow look.
    for (ButtonDesc desc : m_listButtons) {
        desc.group = List;
        createButton(desc);
    }
    if (!m_extraButtons.empty()) {
        ButtonDesc extra = m_extraButtons.begin()->second;
        extra.group = Extra;
        createButton(extra);
    }
}

// Builds one widget from a description and appends it to the bar. A description with onToggle
// becomes a checkbox; any other becomes a button that reports its event id to the target.
void GUIItemInfo::createButton(const ButtonDesc& desc) {
    if (desc.onToggle) {
        std::shared_ptr<Gui::Default::CheckBox> box = desc.group == List
                                                          ? Gui::Default::createYellowCheckBox(desc.caption)
                                                          : Gui::Default::createGreenCheckBox(desc.caption);
        if (!box) return;
        box->setName(desc.id);
        // Recorded after the null check, so m_barButtons lists just the entries that really got a
        // widget.
        m_barButtons.push_back(desc);
        // The initial state is set before the action below is installed, so this call can't reach
        // onToggle and be taken for a click by the player.
        if (desc.hasInitialState && desc.initialState != box->isChecked()) box->setChecked(desc.initialState);
        // The box stores the action, so capturing a shared pointer to the box in it would form a
        // cycle and the box would never be freed.
        std::weak_ptr<Gui::Default::CheckBox> weak = box;
        std::function<void()> previous = box->getAction();
        std::function<void(bool)> onToggle = desc.onToggle;
        // The box's earlier action is kept and runs first; the state passed to onToggle is read
        // after it.
        box->setAction([previous, weak, onToggle] {
            if (previous) previous();
            if (auto held = weak.lock()) onToggle(held->isChecked());
        });
        m_buttonBar->addChild(box, 0.f, 0);
        return;
    }
    auto content = GUIFrame::create(0, 0);
    content->setLayout(kLayoutHorizontal, S(6.f));
    content->setLayoutAlign(3);
    content->setPadding(S(10.f), 0, S(10.f), 0);
    content->setAutoWidth(true);
    content->setAutoHeight(true);
    content->addChild(GUISprite::create(desc.icon), 0.f, 0);
    std::shared_ptr<GUILabel> label;
    // Red buttons use the gradient font as it is, while green and yellow ones use the plain font
    // with a named colour.
    if (desc.group == Extra) {
        label = GUILabel::create(desc.caption, "static/data/font/normal_gradient.fnt", 0, 0, false);
    } else {
        label = GUILabel::create(desc.caption, "static/data/font/normal.fnt", 0, 0, false);
        if (label) label->setColor(Gui::getNamedColor("standart"));
    }
    if (label) content->addChild(label, 0.f, 0);
    const char* face = desc.group == Main    ? "btn_light_green_shadow_h34_"
                       : desc.group == List ? "btn_light_yellow_shadow_h34_"
                                            : "btn_light_red_shadow_h34_";
    auto button = GUIFrameButton::create(std::string(kTilesets) + face, content);
    // Without a button the entry is skipped, and the rest of the bar is still built.
    if (!button) return;
    button->setName(desc.id);
    m_barButtons.push_back(desc);
    button->setTarget(desc.target, desc.eventId);
    m_buttonBar->addChild(button, 0.f, 0);
}

// Adds at most one buy button. An offer attached to the card wins over sellers found elsewhere,
// and the two differ in event id, not in caption or icon.
void GUIItemInfo::addBuy(int group, bool canBuyHere, bool canBuyElsewhere) {
    // A card without a place can't use kBuyId and falls through to the seller variant if there is
    // one.
    if (canBuyHere && !m_place.empty())
        addButton("item_buy", localize("Купить"), this, kBuyId, icon("icon_buy.png"), group);
    else if (canBuyElsewhere)
        addButton("item_buy", localize("Купить"), this, kBuyFromSellerId, icon("icon_buy.png"), group);
}

// Rebuilds the whole bar from the current state of the card. It clears the old widgets and lists,
// works out the player's and item's situation, collects descriptions by state and place, and then
// lays them out, opens the bar and applies the task highlight.
void GUIItemInfo::rebuildButtons() {
    m_buttonBar->removeAllChildren(true);
    m_buttonBar->setAutoHeight(false);
    // The bar is closed and its automatic height switched off first; both are restored at the end
    // if the bar got children. A card that offers nothing therefore keeps a closed bar.
    m_buttonBar->close();
    m_mainButtons.clear();
    m_listButtons.clear();
    m_extraButtons.clear();
    m_barButtons.clear();

    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    // Leaves after the old buttons are gone, so an empty cell or an unknown template shows no
    // buttons from the previous item.
    if (!tpl || m_place == "emptyPlace") return;
    const PropertyBag& f = tpl->m_fields;
    UserVO* user = world->getUserVO();
    const auto count = [this](const std::string& place) { return m_item.getPlace(place); };

    // Looks the item up by its own id, not its template, so holding another item of the same
    // template doesn't count as owning this one.
    const bool owned = user && !m_item.isEmpty() && user->getBag().findItem(m_item.getId()) != nullptr;
    // Stays 0 for an item the player doesn't own, whatever counts the item itself carries. The bag
    // actions rely on this.
    const int bagCount = owned ? count("bag") : 0;
    const int level = user ? user->getLevel() : 0;
    FightModel* fight = FightModel::getInstance();
    const bool inFight = fight && fight->isInProgress();
    const bool inWellFight = user && user->isInWellFightBattleground();
    const int maxDurability = m_item.getMaxDurability();
    // With a maximum of 50, a durability of 49 is worn, 0 is worn and broken, and 50 is neither.
    // With a maximum of 0, a durability of 0 is neither, so items without durability never ask for
    // repair.
    const bool worn = !m_item.isEmpty() && m_item.getDurability() >= 0 && m_item.getDurability() < maxDurability;
    const bool broken = !m_item.isEmpty() && m_item.getDurability() == 0 && 0 < maxDurability;
    const int globalStoreNpc = world->getSettings().m_fields.getInt(kSetGlobalStoreNpc);

    m_sellerNpcIds.clear();
    bool canBuyHere = false;
    bool canBuyElsewhere = false;
    // The sources are tried in order: the pack's offer, then the card's own offer, then a search
    // for sellers. An offer with a nonzero id stops the chain even if it can't be bought now.
    if (m_packNpcItem.m_fields.getInt(NpcItem::kId) != 0) {
        canBuyHere = offerPasses(m_packNpcItem);
    } else if (m_npcItem.m_fields.getInt(NpcItem::kId) != 0) {
        // A negative m_maxLevel means no explicit limit, and the player's level is used instead.
        const int maxLevel = m_maxLevel < 0 ? level : m_maxLevel;
        canBuyHere = isNpcItemAvailable(m_npcItem, m_npcItem.m_fields.getInt(NpcItem::kNpcId), 0, nullptr, 0,
                                        maxLevel, nullptr, false, false);
    } else if (isOneOf(m_place, {"bag", "bestAmunit", "belt", "belt2", "moroksBelt", "linked", "linked2"})) {
        const int packTplId = f.getInt(ItemTplBase::kPackItemTplId);
        const auto collect = [&](int tplId) {
            for (const NpcItem* offer : world->findNpcItems(tplId, -1, false)) {
                const int npcId = offer->m_fields.getInt(NpcItem::kNpcId);
                // Skips sellers already accepted. A seller whose first offer failed isn't in the
                // set yet, so a later offer of theirs can still qualify them.
                if (m_sellerNpcIds.count(npcId)) continue;
                const Npc* npc = world->getNpc(npcId);
                // A seller counts if they have a shop description and the offer passes its own
                // conditions.
                if (npc && !npc->m_fields.getString(kNpcShopDescr).empty() && offerPasses(*offer))
                    m_sellerNpcIds.insert(npcId);
            }
        };
        collect(m_itemTplId);
        // The item may also be sold as a pack under another template. The comparison avoids
        // searching the same template twice.
        if (packTplId != 0 && packTplId != m_itemTplId) collect(packTplId);
        canBuyElsewhere = !m_sellerNpcIds.empty();
    }

    const bool atGlobalStore =
        m_place == "store" && m_npcItem.m_fields.getInt(NpcItem::kNpcId) == globalStoreNpc;
    const auto addLike = [&] {
        if (user && user->isStoreFavorite(m_npcItem.m_fields.getInt(NpcItem::kId)))
            addButton("item_unlike", localize("Убрать"), this, kUnlikeId, icon("icon_like_yellow.png"), List);
        else
            addButton("item_like", localize("Нравится"), this, kLikeId, icon("icon_like.png"), List);
    };

    // Three card modes: confirming a disposal, confirming a purchase, and the normal card. The
    // first two replace the normal set of buttons and skip addCommonButtons.
    if (m_state == GUIItemInfoState::Dispose) {
        // Sell and drop send the same kConfirmId; the price just picks the id, caption and icon.
        if (f.getInt(kTplPrice) > 0)
            addButton("item_sell", localize("Продать"), this, kConfirmId, icon("icon_ok_yellow.png"), Extra);
        else
            addButton("item_drop", localize("Выкинуть"), this, kConfirmId, icon("icon_delete.png"), Extra);
        // For items shown in a linked place the amount is read from "bag".
        const std::string p = m_place == "linked" || m_place == "linked2" ? std::string("bag") : m_place;
        // "All" makes sense from two pieces up. An empty item has no count to test and gets the
        // button anyway.
        if (m_place != "slots" && m_place != "dragon" && (m_item.isEmpty() || count(p) > 1))
            addButton("item_all", localize("Все"), this, kAllId, icon("icon_all.png"), List);
        if (f.getBool(kTplCanDestruct))
            addButton("item_dust", localize("Распылить"), this, kDustId, icon("icon_dust.png"), Main);
        addButton("item_cancel", localize("Отмена"), this, kCancelId, icon("icon_cancel.png"), List);
    } else if (m_state == GUIItemInfoState::Buy) {
        if (atGlobalStore) addLike();
        addButton("item_buy", localize("Купить"), this, kConfirmId, icon("icon_ok_yellow.png"), Main);
        addButton("item_cancel", localize("Отмена"), this, kCancelId, icon("icon_cancel.png"), Extra);
        if (m_place == "store" && f.getBool(ItemTplBase::kTradable))
            addButton("item_search", localize("Поиск"), this, kSearchId, icon("icon_zoom.png"), Main);
    } else {
        // Chest and trade.
        if (m_houseId != 0) {
            // With a chest open the direction follows the place: bag items can be put in, and
            // items elsewhere can be taken out, except in "auction". The chest takes precedence
            // over trade.
            if (m_place == "bag") {
                addButton("item_tohouse", localize("Положить"), this, kToHouseId,
                          icon("icon_arrow_out_yellow.png"), List);
                if (count("bag") > 1)
                    addButton("item_alltohouse", localize("Все"), this, kAllToHouseId, icon("icon_all.png"), List);
            } else if (m_place != "auction") {
                addButton("item_fromhouse", localize("Забрать"), this, kFromHouseId,
                          icon("icon_arrow_in_yellow.png"), List);
                if (count(m_place) > 1)
                    addButton("item_allfromhouse", localize("Все"), this, kAllFromHouseId, icon("icon_all.png"), List);
            }
        } else if (m_fromTrade) {
            addButton("item_totrade", localize("Добавить"), this, kToTradeId, icon("icon_arrow_out_yellow.png"), List);
            if (count(m_place) > 1)
                addButton("item_alltotrade", localize("Все"), this, kAllToTradeId, icon("icon_all.png"), List);
        }

        const int tplLevel = f.getInt(ItemTplBase::kLevel);
        if (m_place == "prof") {
            // A broken item gets repair as a Main entry, while one that is merely worn gets it in
            // the list.
            if (worn && f.getInt(kTplRepairCost) >= 1)
                addButton("item_repair", localize("Ремонт"), this, kRepairId, icon("icon_repair2.png"),
                          broken ? Main : List);
        } else if (m_place == "repUp" || m_place == "honorUp") {
            // Here a fight hides the buy button, unlike in the bag branch below.
            if (!inFight && level >= tplLevel) addBuy(List, canBuyHere, canBuyElsewhere);
        } else if (isOneOf(m_place, {"bag", "linked", "linked2", "attack", "bestAmunit"})) {
            addBagButtons(*tpl, owned, bagCount, level, inFight, inWellFight, worn, broken);
            // Buying, auto-use and the panel buttons don't depend on inFight, so they can still
            // appear during a fight, when addBagButtons adds nothing.
            if (level >= tplLevel) addBuy(List, canBuyHere, canBuyElsewhere);
            if (f.getInt(kTplAutoUseGroupId) != 0 && isOneOf(m_place, {"linked", "linked2", "bag", "attack"}) &&
                bagCount != 0) {
                if (user && user->isAutoUse(m_itemTplId))
                    addButton("item_autooff", localize("Авто выкл."), this, kAutoOffId, icon("icon_onauto.png"), List);
                else
                    addButton("item_autoon", localize("Авто вкл."), this, kAutoOnId, icon("icon_offauto.png"), List);
            }
            if (m_place != "attack") {
                // The index is looked up in the currently named panel; 0 is a valid position,
                // hence the test for >= 0. An item already in the panel can be removed whatever
                // the player's level, while adding it needs the level and a usable flag.
                if (user && user->getLinkedIndex(m_itemTplId, user->getLinkedName()) >= 0)
                    addButton("item_fromlinked", localize("Убрать"), this, kFromLinkedId,
                              icon("icon_arrow_out_yellow.png"), List);
                else if ((f.getBool(kTplFightUsable) || f.getBool(kTplUsable)) && level >= tplLevel)
                    addButton("item_tolinked", localize("В панель"), this, kToLinkedId,
                              icon("icon_arrow_in_yellow.png"), List);
            }
        } else if (isOneOf(m_place, {"quickEffects", "clanItemRegister", "battleRating"})) {
            if (level >= tplLevel) addBuy(List, canBuyHere, canBuyElsewhere);
        } else if (isBeltPlace(m_place)) {
            addBuy(Main, canBuyHere, canBuyElsewhere);
            // A belt cell can show a template with no item behind it. There is nothing to move to
            // the bag then, so the button sends kForgetBeltId instead.
            if (m_item.isEmpty()) {
                addButton("item_tobag", localize("Убрать"), this, kForgetBeltId,
                          icon("icon_arrow_out_yellow.png"), List);
            } else {
                addButton("item_tobag", localize("В сумку"), this, kToBagId, icon("icon_arrow_out_yellow.png"), List);
                if (count(m_place) > 1)
                    addButton("item_alltobag", localize("Снять всё"), this, kAllToBagId,
                              icon("icon_arrow_out_yellow.png"), List);
            }
        } else if (isOneOf(m_place, {"slots", "dragon", "dragonform", "shipSlot"}) ||
                   m_place.find("mount") != std::string::npos) {
            // "shipSlot": a ship's item in the shipyard's equipment cell.
            addSlotButtons(*tpl, owned, inFight, inWellFight, worn, broken);
        }
        // Runs after the place branches, so its list entries follow theirs on the bar.
        addCommonButtons(*tpl, owned, bagCount, level, inFight, canBuyHere, canBuyElsewhere);
    }

    layoutButtons();
    if (!m_buttonBar->getChildren().empty()) {
        m_buttonBar->setAutoHeight(true);
        m_buttonBar->open();
    }
    // Comes last because the highlight is set on the created widgets, and the rebuild has just
    // replaced them.
    highlightTaskButtons();
}

// Adds the actions for an item in the bag or a bag-like place. Most depend on bagCount, so a card
// for an item the player doesn't have, such as a suggestion in "bestAmunit", keeps little more
// than Create.
void GUIItemInfo::addBagButtons(const ItemTpl& tpl, bool owned, int bagCount, int level, bool inFight,
                                bool inWellFight, bool worn, bool broken) {
    (void)owned;
    const PropertyBag& f = tpl.m_fields;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (inFight) return;
    if (bagCount != 0) {
        if (f.getBool(kTplToBelt))
            addButton("item_tobelt", localize("В пояс"), this, kToBeltId, icon("icon_arrow_in_yellow.png"), Main);
        if (f.getBool(kTplMorok))
            addButton("item_tomorok", localize("В пояс"), this, kToMorokId, icon("icon_arrow_in_yellow.png"), Main);
    }
    if (worn && f.getInt(kTplRepairCost) > 0)
        addButton("item_repair", localize("Ремонт"), this, kRepairId, icon("icon_repair2.png"), broken ? Main : List);
    const int slotId = f.getInt(ItemTplBase::kSlotId);
    // Equipping needs a piece in the bag, a real slot, the required level and some durability
    // left; a broken item has to be repaired first.
    if (bagCount != 0 && slotId >= 1 && level >= f.getInt(ItemTplBase::kLevel) && !broken) {
        const Slot* slot = world->getSlot(slotId);
        bool shipOk = true;
        // Ship equipment can be put on only while the main screen reports a ship in the dock.
        if (slot && slot->getShipMask() != 0) {
            auto gui = world->getMainGUI();
            shipOk = gui && !gui->getSeaDockShipId().empty();
        }
        if (slot && shipOk) {
            // An empty slot makes equipping a Main action; if something is already worn there, it
            // goes to the list. With no user the slot counts as empty.
            const bool empty = !user || user->getWornItemForSlot(slotId).isEmpty();
            addButton("item_equip", localize("Надеть"), this, kEquipId, icon("icon_equip.png"), empty ? Main : List);
        }
    }
    if (!f.getBool(kTplDenyDrop) && bagCount != 0 && !inWellFight) {
        // An item with no price can't be sold, so the red button becomes a drop.
        if (f.getInt(kTplPrice) != 0)
            addButton("item_sell", localize("Продать"), this, kSellId, icon("icon_coin.png"), Extra);
        else
            addButton("item_drop", localize("Выкинуть"), this, kDropId, icon("icon_delete.png"), Extra);
    }
    if (f.getBool(kTplUsable) && bagCount != 0)
        addButton("item_use", localize("Использовать"), this, kUseId, icon("icon_use.png"), Main);
    // Upgrading works on a concrete item, so a card with just a template doesn't offer it.
    if (!m_item.isEmpty() && (f.getInt(ItemTplBase::kEnchantSlotGroupId) != 0 || world->findItemUpgrades(m_itemTplId)))
        addButton("item_enchants", localize("Улучшение"), this, kEnchantsId, icon("icon_enchant.png"), List);
    if (m_place == "bestAmunit" && !world->findRecipeByItemTpl(m_itemTplId).empty())
        addButton("item_craft", localize("Создать"), this, kCraftId, icon("icon_bulb.png"), List);
}

// Adds the actions for something already equipped. Taking it off has key 5, so repair of a broken
// item (key 2) takes the green button from it.
void GUIItemInfo::addSlotButtons(const ItemTpl& tpl, bool owned, bool inFight, bool inWellFight, bool worn,
                                 bool broken) {
    const PropertyBag& f = tpl.m_fields;
    World* world = World::getInstance();
    const Slot* slot = world->getSlot(f.getInt(ItemTplBase::kSlotId));
    const bool shipSlot = slot && slot->getShipMask() != 0;
    // Ship equipment is let through without the ownership test that other equipped items must
    // pass.
    if (inFight || !(owned || shipSlot)) return;
    addButton("item_tobag", localize("Снять"), this, kToBagId, icon("icon_unequip.png"), Main);
    if (worn && f.getInt(kTplRepairCost) > 0)
        addButton("item_repair", localize("Ремонт"), this, kRepairId, icon("icon_repair2.png"), broken ? Main : List);
    // Ship equipment can't be sold or dropped straight from its cell.
    if (!f.getBool(kTplDenyDrop) && !shipSlot && !inWellFight) {
        if (f.getInt(kTplPrice) != 0)
            addButton("item_sell", localize("Продать"), this, kSellId, icon("icon_coin.png"), Extra);
        else
            addButton("item_drop", localize("Выкинуть"), this, kDropId, icon("icon_delete.png"), Extra);
    }
    if (!m_item.isEmpty() && (f.getInt(ItemTplBase::kEnchantSlotGroupId) != 0 || world->findItemUpgrades(m_itemTplId)))
        addButton("item_enchants", localize("Улучшение"), this, kEnchantsId, icon("icon_enchant.png"), List);
}

// Adds buttons by independent rules, so one card can collect from several sections. A tradable
// item in "lot", for example, gets Create, Search and, with a nonzero template id, the chat link.
void GUIItemInfo::addCommonButtons(const ItemTpl& tpl, bool owned, int bagCount, int level, bool inFight,
                                   bool canBuyHere, bool canBuyElsewhere) {
    const PropertyBag& f = tpl.m_fields;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int globalStoreNpc = world->getSettings().m_fields.getInt(kSetGlobalStoreNpc);

    // 1. The global store's offer.
    if (m_place == "store" && m_npcItem.m_fields.getInt(NpcItem::kNpcId) == globalStoreNpc) {
        addBuy(Main, canBuyHere, canBuyElsewhere);
        if (user && user->isStoreFavorite(m_npcItem.m_fields.getInt(NpcItem::kId)))
            addButton("item_unlike", localize("Убрать"), this, kUnlikeId, icon("icon_like_yellow.png"), List);
        else
            addButton("item_like", localize("Нравится"), this, kLikeId, icon("icon_like.png"), List);
    }
    // 2. The auction search.
    if (!m_place.empty() && !isOneOf(m_place, {"buff", "targets", "currentSpells", "currentSpellsWithoutCheckbox",
                                               "nextSpells", "enchant_bag", "area"})) {
        // A hidden offer that belongs to an offer group gets the search button even if its
        // template isn't tradable.
        const bool hiddenGroupOffer = m_npcItem.m_fields.getInt(NpcItem::kId) != 0 &&
                                      m_npcItem.m_fields.getBool(NpcItem::kHidden) &&
                                      m_npcItem.m_fields.getInt(NpcItem::kNpcItemGroupId) != 0;
        // In "lot" search stays out of Main: its fixed key 6 could sort ahead of Create, which
        // uses the counter as key, and take the green button.
        if (f.getBool(ItemTplBase::kTradable) || hiddenGroupOffer)
            addButton("item_search", localize("Поиск"), this, kSearchId, icon("icon_zoom.png"),
                      m_place == "lot" ? List : Main);
    }
    // 3. A buff of the top panel.
    if (m_place == "buff" && m_buff.getId() != 0) {
        const ItemTpl* buffTpl = world->getItemTpl(m_buff.getItemTplId());
        const int buffGroup = buffTpl ? buffTpl->m_fields.getInt(kTplBuffGroupId) : 0;
        // The test for nonzero keeps buffs without a group from matching a setting that is itself
        // 0.
        const bool seaportBuff =
            buffGroup != 0 && buffGroup == world->getSeaportSettings().m_fields.getInt(kSeaportBuffGroupId);
        if (!seaportBuff && !m_buff.getDenyDrop()) {
            // The conditional yields a temporary string, and binding it to a const reference keeps
            // it alive to the end of the block.
            const std::string& nick = user ? user->getNick() : std::string();
            const std::string& target = m_buff.getTargetNick();
            // An empty target means the buff counts as the player's own. A buff on someone else
            // can't be removed here, but it can be healed if it carries an injury.
            const bool inflictedOnOther = !target.empty() && target != nick;
            if (!inflictedOnOther)
                addButton("item_dropbuff", localize("Снять"), this, kDropBuffId, icon("icon_cancel.png"), List);
            else if (m_buff.getInjuryId() != 0)
                addButton("item_heal", localize("Лечить"), this, kHealId, icon("icon_cancel.png"), List);
        }
    }
    // 4. Windows that sell through an offer.
    if (isOneOf(m_place, {"collections", "spells", "reputations", "professions", "levelup", "professionsActivator"}) &&
        m_npcItem.m_fields.getInt(NpcItem::kId) != 0)
        addBuy(m_place == "professionsActivator" ? Main : List, canBuyHere, canBuyElsewhere);
    // 5. Targets.
    if (m_place == "targets" && !m_item.isEmpty() && f.getBool(kTplUsable) && !inFight &&
        (bagCount > 0 || m_item.getPlace("collections") >= 1))
        addButton("item_use", localize("Использовать"), this, kUseId, icon("icon_use.png"), Main);
    // 6.-7.
    if (m_place == "professionsActivator" && !m_item.isEmpty())
        addButton("item_learn", localize("Изучить"), this, kUseId, icon("icon_use.png"), Main);
    if (m_place == "area")
        addButton("item_tobag", localize("Забрать"), this, kPickUpId, icon("icon_arrow_out_yellow.png"), Main);
    // 8. Place-specific.
    const bool survival = world->getSettings().m_fields.getDouble(kSetSurvival) > 0;
    // These places exclude each other, so at most one branch adds its buttons.
    if (m_place == "lot") {
        addButton("item_lot", localize("Создать"), this, kLotId, icon("icon_auction.png"), Main);
    } else if (m_place == "enchant_slot") {
        if (!survival)
            addButton("item_best", localize("Лучший предмет"), this, kBestUpgradeId, icon("buton_best.png"),
                      List);
        addButton("item_remove", localize("Убрать"), this, kRemoveEnchantId, icon("icon_cancel.png"), Extra);
    } else if (m_place == "enchant_bag") {
        addButton("item_enchant", localize("Добавить"), this, kEnchantId, icon("icon_buy.png"), Main);
    } else if (m_place == "currentSpells") {
        // Finds the first spell tied to this template and stops there, so the card gets at most
        // one checkbox. If none matches, no checkbox is added.
        for (const auto& entry : world->getSpells()) {
            if (entry.second.m_fields.getInt(kSpellItemTplId) != m_itemTplId) continue;
            const int spellId = entry.first;
            // The user stores disabled spells while the box shows enabled ones, so the value is
            // inverted here and again when it is written back. With no user the box starts ticked.
            const bool ticked = !(user && user->isSpellDisabled(spellId));
            registerButton(ButtonDesc("item_showinfight", localize("Показывать в бою"), Main, ticked,
                                      [spellId](bool checked) {
                                          // The user is fetched again on each toggle, as the
                                          // callback runs long after this method has returned.
                                          if (UserVO* u = World::getInstance()->getUserVO())
                                              u->setSpellDisabled(spellId, !checked);
                                      }));
            break;
        }
    } else if (m_place == "simpleBuy") {
        addBuy(Main, canBuyHere, canBuyElsewhere);
    }
    // 9. Collections.
    if (m_place != "collections" && !world->findCollectionsByItem(m_itemTplId).empty())
        addButton("item_collection", localize("Коллекция"), this, kCollectionId, icon("icon_collection.png"), List);
    // 10. Recommended items.
    if (m_place != "bestAmunit" && !survival) {
        const Slot* slot = world->getSlot(f.getInt(ItemTplBase::kSlotId));
        // An item with a slot is compared with other equipment. An item without one, or any item
        // in "area", goes to the upgrade check below instead.
        if (slot && m_place != "area") {
            if (level >= world->getSettings().m_fields.getInt(kSetRecomendedItemsLevelCap)) {
                std::vector<const Slot*> slots;
                const auto one = [&slots](const Slot* found) {
                    if (found) slots.push_back(found);
                };
                // The first mask that fits decides which slots are searched. All but the ship mask
                // also need the item to be owned; if it isn't, the chain moves on to the next
                // mask.
                if (slot->getMask() != 0 && owned)
                    slots = world->findSlotsByMaskBits(slot->getMask());
                else if (slot->getDragonMask() != 0 && owned)
                    one(world->findSlotByDragonMask(slot->getDragonMask()));
                else if (slot->getMountMask() != 0 && owned)
                    one(world->findSlotByMountMask(slot->getMountMask()));
                else if (slot->getShipMask() != 0)
                    one(world->findSlotByShipMask(slot->getShipMask()));
                else if (slot->getDragonFormMask() != 0 && owned)
                    one(world->findSlotByDragonFormMask(slot->getDragonFormMask()));
                // The button appears only if the search finds something to show, so it never opens
                // an empty result.
                if (!slots.empty() && !world->findBestItemsForSlots(slots).empty())
                    addButton("item_best", localize("Лучший предмет"), this, kBestItemId, icon("buton_best.png"), List);
            }
        } else if (owned && world->getEnchantSlot(f.getString(ItemTplBase::kEnchantSlot))) {
            addButton("item_best", localize("Лучший предмет"), this, kBestUpgradeId, icon("buton_best.png"), List);
        }
    }
    // 11. The chat link.
    if (m_itemTplId != 0)
        addButton("item_tochat", localize("В чат"), this, kToChatId, icon("icon_arrow_in.png"), List);
}

// ---- task highlight ----

void GUIItemInfo::highlightTaskButtons() {
    int tplId = m_itemTplId;
    // In a nonzero mode the task concerns the player's own items, so a card for anything not held
    // drops to template 0 and matches nothing.
    if (m_taskTargetMode != 0) {
        UserVO* user = World::getInstance()->getUserVO();
        const bool inBag = user && !m_item.isEmpty() && user->getBag().findItem(m_item.getId()) != nullptr;
        tplId = inBag ? m_itemTplId : 0;
    }
    const auto& ids = m_taskTarget.getIds();
    const bool listed = tplId != 0 && std::find(ids.begin(), ids.end(), tplId) != ids.end();
    // An empty action matches no button, so this call also switches off pulses when the item isn't
    // part of the task.
    applyTaskAction(listed ? m_taskTarget.getAction() : std::string());
}

// Sets the pulse on or off for every frame button in the bar. Checkboxes fail the cast and are
// left alone.
void GUIItemInfo::applyTaskAction(const std::string& action) {
    for (const auto& child : m_buttonBar->getChildren())
        if (auto* button = dynamic_cast<GUIFrameButton*>(child.get()))
            button->setPulse(isTaskButton(action, button->getEventId()));
}

bool GUIItemInfo::isTaskButton(const std::string& action, int eventId) const {
    // Equipping counts as using, so a task to use a piece of equipment highlights the equip
    // button.
    if (action == "use") return eventId == kEquipId || eventId == kUseId;
    // kConfirmId is shared with the disposal card, so it counts as buying just in the Buy state.
    if (action == "buy")
        return eventId == kBuyId || eventId == kBuyFromSellerId ||
               (eventId == kConfirmId && m_state == GUIItemInfoState::Buy);
    if (action == "drop") return eventId == kSellId;
    if (action == "search") return eventId == kSearchId;
    if (action == "enchants") return eventId == kEnchantsId;
    // Matches the switch-on button alone, so nothing pulses once auto-use is already on.
    if (action == "autouse" || action == "auto") return eventId == kAutoOnId;
    // Placing an item in the belt satisfies "link" as well as adding it to the panel, so several
    // buttons may pulse together.
    if (action == "link") return eventId == kToMorokId || eventId == kToLinkedId || eventId == kToBeltId;
    return false;
}
