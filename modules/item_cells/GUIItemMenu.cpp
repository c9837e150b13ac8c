// The action buttons an item cell offers: fifteen groups tested in order, the first action that
// claims it taking the whole cell as its default button.

#include <algorithm>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/platform/Platform.h"
#include "gui/cells/GUICellButton.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/StoreFilter.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/Bag.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Item template fields.
constexpr std::uint8_t kAutoUseGroupId = 6;
constexpr std::uint8_t kDenyDrop = 7;
constexpr std::uint8_t kFightUsable = 11;
constexpr std::uint8_t kMenuTplLevel = 16;
constexpr std::uint8_t kPrice = 24;
constexpr std::uint8_t kTradable = 41;
constexpr std::uint8_t kUsable = 42;
constexpr std::uint8_t kEnchantSlotGroupId = 53;
constexpr std::uint8_t kRepairCost = 65;
// Settings fields.
constexpr PropertyBag::Field kRecommendedLevelCap = 39;
constexpr PropertyBag::Field kSurvival = 86;

// The action mask's groups.
constexpr int kMaskAutoUse = 0x1;
constexpr int kMaskSearch = 0x2;
constexpr int kMaskSell = 0x4;
constexpr int kMaskBuy = 0x8;
constexpr int kMaskRepair = 0x10;
constexpr int kMaskMove = 0x20;
constexpr int kMaskInfo = 0x40;
constexpr int kMaskUse = 0x80;
constexpr int kMaskBest = 0x100;
constexpr int kMaskEnchant = 0x200;
constexpr int kMaskEquip = 0x400;
constexpr int kMaskLot = 0x800;
constexpr int kMaskAddEnchant = 0x1000;
constexpr int kMaskCollection = 0x2000;

// Button icons are built as kIcons plus a bare file name, so the trailing slash has to stay.
const std::string kIcons = "static/data/gui/cells/";

int menuTplInt(const ItemTpl& tpl, std::uint8_t field) {
    return ItemTplField::intOf(tpl.m_fields, field);
}

// Places whose units count as the player's bag stock. Equip and sell in showActions() are then
// gated by the bag count, not by the place itself.
bool isCarried(const std::string& place) {
    return place == "bag" || place == "attack" || place == "bestAmunit";
}
/// The shipyard's equipment cells ("shipSlot") hold what a ship wears: their item comes off
/// through the worn places' "tobag".
bool isWorn(const std::string& place) {
    // The last test matches a substring, so every place name that contains "mount" counts as worn.
    // Keep that in mind when naming a new place.
    return place == "slots" || place == "dragon" || place == "dragonform" || place == "shipSlot" ||
           place.find("mount") != std::string::npos;
}
bool isBelt(const std::string& place) {
    return place == "belt" || place == "belt2" || place == "moroksBelt";
}
bool isPanel(const std::string& place) {
    return place == "linked" || place == "linked2";
}
bool isWithoutSearch(const std::string& place) {
    // Built once, on the first call. Cells in these places get no search button, whatever their
    // template says.
    static const std::vector<std::string> places{
        "auction",    "buff",        "targets", "currentSpells", "currentSpellsWithoutCheckbox",
        "nextSpells", "enchant_bag", "area"};
    return std::find(places.begin(), places.end(), place) != places.end();
}

bool menuInFight() {
    return FightModel::getInstance()->isInProgress();
}

// Collects the members into a string-keyed Amf array. It is returned by value, so callers can
// still add keys such as "icon" or "default" before the button is made.
core::Amf button(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf params(core::AmfKind::Array);
    for (const auto& member : members) params[member.first] = member.second;
    return params;
}

}  // namespace

// Rebuilds the cell's buttons from scratch out of the item, its template, the place and the
// player's state. Groups 1 to 14 need a template; without one the cell gets only the plain
// default. Nothing here notices a change in the bag, the level or the fight, so whoever changes
// them has to mark the actions dirty for the menu to follow.
void GUIItemCell::showActions() {
    // Returning while the frame is closed leaves the dirty flag set, so the rebuild is put off
    // until a call finds the frame open.
    if (!m_actionsFrame || !m_actionsFrame->isOpen() || !m_actionsDirty) return;
    m_actionsDirty = false;
    m_actionsFrame->removeAllChildren(true);

    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const std::string& place = m_source;
    // Ownership is decided by finding the item's id in the player's Bag, not by the place the cell
    // shows. An empty cell is never looked up and counts as not owned.
    const ItemData* ownItem = m_item.isEmpty() ? nullptr : user->getBag().findItem(m_item.getId());
    const bool own = ownItem != nullptr;
    // Units in the "bag" place alone. An item lying wholly on a belt is owned and still has a
    // bagCount of 0, which rules out equip, sell and the moves to a belt.
    const int bagCount = own ? ownItem->getPlace("bag") : 0;
    // Taken from the cell's template id, not from its item, so a cell without an item can still
    // offer buy or search.
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    const bool wellFight = user->isInWellFightBattleground();
    const bool hasItem = !m_item.isEmpty();
    const int level = user->getLevel();
    bool defaultTaken = false;

    auto add = [this](core::Amf params, int flags) { addActionButton(params, flags); };
    // Makes a button that covers the cell and records that the default is gone. The lambda itself
    // doesn't test defaultTaken, so each caller must make sure no earlier group has claimed the
    // cell. The parameters arrive as a copy, and the added keys don't reach the caller's object.
    auto addDefault = [this, &defaultTaken](core::Amf params) {
        params["default"] = true;
        params["width"] = getWidth();
        params["height"] = getHeight();
        addActionButton(params, 3);
        defaultTaken = true;
    };
    auto allowed = [this](int bit) { return (m_actionMask & bit) != 0; };

    if (tpl) {
        // The slot may be null, when the template's slot id finds none. Every later use of it
        // tests the pointer first.
        const Slot* slot = world->getSlot(menuTplInt(*tpl, ItemTplField::kSlotId));
        // Tells that the template belongs in a ship's slot; this is separate from the place named
        // "shipSlot". Such items are let through some ownership tests below, because a fitted ship
        // item isn't in the player's Bag.
        const bool shipSlot = slot && slot->getShipMask() != 0;

        // 1-3: the auction lot, the enchant socket and the collection claim the default.
        bool lot = false;
        // These two flags keep the first three groups exclusive: a lot blocks both others, and an
        // enchant blocks the collection. From group 4 on, defaultTaken does that work.
        bool addEnchant = false;
        if (allowed(kMaskLot) && own && place == "bag" && m_item.getTradable() && m_item.getClanItem() == 0) {
            addDefault(button({{"color", "Cyan"}, {"action", "lot"}, {"title", localize("создать")}}));
            lot = true;
        }
        if (allowed(kMaskAddEnchant) && !lot && place == "bag") {
            addDefault(
                button({{"color", "Green"}, {"action", "addEnchant"}, {"title", localize("добавить")}}));
            addEnchant = true;
        }
        if (allowed(kMaskCollection) && !lot && !addEnchant && place == "bag" &&
            !world->findCollectionsByItem(m_itemTplId).empty())
            addDefault(
                button({{"color", "Red"}, {"action", "collection"}, {"title", localize("коллекция")}}));

        // 4: equip or take off.
        if (allowed(kMaskEquip) && !menuInFight() && !defaultTaken) {
            if (isCarried(place)) {
                // The maximum has to be above zero, so an item without durability isn't taken for
                // a broken one: 0 of 50 is broken, 0 of 0 is not.
                const bool broken = hasItem && m_item.getDurability() == 0 && m_item.getMaxDurability() > 0;
                // Equipping needs a unit in the bag, a known slot, a sufficient level and an
                // unbroken item. With a template level of 10, a player of level 10 passes and one
                // of level 9 does not.
                bool equip = bagCount != 0 && menuTplInt(*tpl, ItemTplField::kSlotId) > 0 &&
                             level >= menuTplInt(*tpl, kMenuTplLevel) && !broken && slot != nullptr;
                // A ship item can be put on only while the sea dock names a ship to receive it;
                // with no main window there is no such ship.
                if (equip && shipSlot) {
                    auto gui = world->getMainGUI();
                    equip = gui && !gui->getSeaDockShipId().empty();
                }
                if (equip)
                    addDefault(
                        button({{"color", "Green"}, {"action", "equip"}, {"title", localize("надеть")}}));
            } else if (isWorn(place) && (own || shipSlot)) {
                addDefault(button({{"color", "Orange"}, {"action", "tobag"}, {"title", localize("снять")}}));
            }
        }

        // 5: use, and on the moroks belt in a fight "all".
        if (allowed(kMaskUse) && place != "auction") {
            const bool fight = menuInFight();
            // In a fight canUseInFight() decides alone. Outside one the template must be usable
            // and the cell's own item must have units in the bag, so a belt cell whose item has
            // only belt units offers no use.
            const bool usable =
                fight ? canUseInFight() : (menuTplInt(*tpl, kUsable) != 0 && m_item.getPlace("bag") > 0);
            if (usable) {
                core::Amf params = button({{"action", "use"}, {"title", localize("исп.")}});
                // A bag item outside a fight is used by its own button at the lower right (the
                // lower left holds "авто" and "в пояс"; a usable item needs no repair): a plain
                // click on the cell shows its card.
                const bool ownButton = !fight && place == "bag";
                // In a fight a usable bag item takes the whole cell if it is still free. Outside a
                // fight the same item goes to the icon branch, defaultTaken stays false, and group
                // 15 supplies the plain default.
                if (!defaultTaken && !ownButton) {
                    params["color"] = "Cyan";
                    addDefault(params);
                } else {
                    params["icon"] = kIcons + "cellButtonUse.png";
                    add(params, ownButton ? 0x28 : 0x24);
                }
                // Comes on top of the "use" button and only inside the usable branch, so a cell
                // that can't be used in the fight has no "all" either.
                if (fight && place == "moroksBelt")
                    add(button({{"color", "Orange2"},
                                {"action", "useAll"},
                                {"outer", true},
                                {"title", localize("все")},
                                {"width", getWidth()}}),
                        0x11);
            }
        }

        // 6: information.
        if (allowed(kMaskInfo))
            add(button({{"action", "info"},
                        {"color", "Blue"},
                        {"title", localize("инф.")},
                        {"icon", kIcons + "cellButtonInfo.png"}}),
                0x14);

        // 7: enchant.
        if (allowed(kMaskEnchant) && !menuInFight() && (place == "bag" || isWorn(place)) &&
            (own || shipSlot) && hasItem && !wellFight &&
            (menuTplInt(*tpl, kEnchantSlotGroupId) != 0 ||
             world->findItemUpgrades(menuTplInt(*tpl, ItemTplField::kId))))
            add(button({{"icon", kIcons + "cellButtonEnchants.png"},
                        {"action", "enchant"},
                        {"title", localize("улучшить")}}),
                0x24);

        // 8: the recommended equipment for the slot.
        if (allowed(kMaskBest) && world->getSettings().m_fields.getDouble(kSurvival) <= 0 && !wellFight &&
            slot && isWorn(place) && level >= world->getSettings().m_fields.getInt(kRecommendedLevelCap)) {
            // The slots the search for better items covers. The masks are tried in a fixed order
            // and the first match wins; only the first kind can yield several slots. For an item
            // that isn't owned, the ship mask is the one test that can succeed.
            std::vector<const Slot*> slots;
            // Drops a failed lookup, so the list stays empty and no button is added, instead of
            // passing a null slot on.
            auto single = [&slots](const Slot* found) {
                if (found) slots.push_back(found);
            };
            if (slot->getMask() != 0 && own)
                slots = world->findSlotsByMaskBits(slot->getMask());
            else if (slot->getDragonMask() != 0 && own)
                single(world->findSlotByDragonMask(slot->getDragonMask()));
            else if (slot->getMountMask() != 0 && own)
                single(world->findSlotByMountMask(slot->getMountMask()));
            else if (slot->getShipMask() != 0)
                single(world->findSlotByShipMask(slot->getShipMask()));
            else if (slot->getDragonFormMask() != 0 && own)
                single(world->findSlotByDragonFormMask(slot->getDragonFormMask()));
            // The button appears only if the search has something to recommend. The emptiness test
            // comes first and spares the search when no slot was found.
            if (!slots.empty() && !world->findBestItemsForSlots(slots).empty())
                add(button({{"icon", kIcons + "cellButtonBest.png"},
                            {"action", "bestItem"},
                            {"title", localize("лучшее")}}),
                    0x21);
        }

        // 9: automatic use.
        if (allowed(kMaskAutoUse) && menuTplInt(*tpl, kAutoUseGroupId) != 0 &&
            (isPanel(place) || place == "bag" || place == "attack") && own && bagCount != 0)
            add(button(
                    {{"action", "autouse"},
                     {"icon", user->isAutoUse(m_itemTplId) ? std::string("static/data/gui/checkbox.png")
                                                           : std::string("static/data/gui/checkboxBg.png")},
                     {"title", localize("авто")}}),
                0x24);

        // 10: sell or throw away.
        if (allowed(kMaskSell) && menuTplInt(*tpl, kDenyDrop) == 0 && !menuInFight()) {
            // A carried item must have units in the bag; a worn one must be the player's and not a
            // ship's. Belts, panels and other places offer neither sale nor removal.
            const bool offered = isCarried(place) ? bagCount != 0 && !wellFight
                                 : isWorn(place)  ? own && !shipSlot && !wellFight
                                                  : false;
            if (offered) {
                // The price picks one of the two buttons: a template priced 10 is sold, one priced
                // 0 can only be thrown away. They share the same flags because they never appear
                // together.
                if (menuTplInt(*tpl, kPrice) != 0)
                    add(button({{"action", "sell"},
                                {"icon", kIcons + "cellButtonSell.png"},
                                {"title", localize("продать")},
                                {"color", "Red"}}),
                        0x18);
                else
                    add(button({{"action", "drop"},
                                {"icon", kIcons + "cellButtonRemove.png"},
                                {"title", localize("удалить")},
                                {"color", "Red"}}),
                        0x18);
            }
        }

        // 11 and 12: buy and search; on a belt or a panel the first takes the default.
        auto addOffer = [&](const char* action, const char* title, const char* icon, int flags) {
            // Captures by reference, so the second call sees a default taken by the first. On an
            // empty belt cell that allows both, "buy" covers the cell and "search" becomes an
            // icon; in the bag both are icons.
            core::Amf params = button({{"action", action}, {"title", localize(title)}});
            if (!defaultTaken && (isBelt(place) || isPanel(place))) {
                addDefault(params);
            } else {
                params["icon"] = kIcons + icon;
                add(params, flags);
            }
        };
        if (allowed(kMaskBuy) && buyTest(*tpl, own)) addOffer("buy", "купить", "cellButtonBuy.png", 0x11);
        // Belt and panel cells offer search only while they hold no item, when the cell merely
        // stands for a template.
        if (allowed(kMaskSearch) && !place.empty() && !isWithoutSearch(place) && !menuInFight() &&
            (!(isBelt(place) || isPanel(place)) || !hasItem) && !wellFight) {
            const PropertyBag& offer = m_npcItem.m_fields;
            // Lets an untradable template be searched for when the cell's shop offer exists, is
            // hidden and belongs to an offer group. All three must hold.
            const bool hiddenOffer = offer.getInt(NpcItem::kId) != 0 && offer.getBool(NpcItem::kHidden) &&
                                     offer.getInt(NpcItem::kNpcItemGroupId) != 0;
            if (menuTplInt(*tpl, kTradable) != 0 || hiddenOffer)
                addOffer("search", "поиск", "cellButtonSearch.png", 0x21);
        }

        // 13: repair.
        if (allowed(kMaskRepair) && !menuInFight() &&
            (isCarried(place) || place == "prof" || isWorn(place)) && own && hasItem &&
            m_item.getDurability() >= 0 && m_item.getDurability() < m_item.getMaxDurability()) {
            // Reached only when the durability is below its maximum: 20 of 50 passes, 50 of 50 and
            // 0 of 0 don't. The repair cost is read from the item's own template id, and a missing
            // template or a cost of 0 gives no button.
            const ItemTpl* itemTpl = World::getInstance()->getItemTpl(m_item.getItemTplId());
            if (itemTpl && menuTplInt(*itemTpl, kRepairCost) > 0)
                add(button({{"action", "repair"},
                            {"icon", kIcons + "cellButtonRepair.png"},
                            {"title", localize("ремонт")}}),
                    0x28);
        }

        // 14: moves between the bag, the belts and the panels.
        if (allowed(kMaskMove)) {
            const bool fight = menuInFight();
            // Unlike the other moves, linking to the panel is offered during a fight too. A
            // negative index means the template isn't on the current panel yet, which prevents a
            // second link.
            if (place == "bag" && bagCount > 0 &&
                user->getLinkedIndex(m_itemTplId, user->getLinkedName()) < 0 &&
                (menuTplInt(*tpl, kFightUsable) != 0 || menuTplInt(*tpl, kUsable) != 0) &&
                level >= menuTplInt(*tpl, kMenuTplLevel))
                add(button({{"action", "link"},
                            {"color", "Orange2"},
                            {"title", localize("в панель")},
                            {"outer", true},
                            {"width", getWidth()}}),
                    0x10);
            if (isPanel(place) && !fight)
                add(button({{"action", "unlink"},
                            {"color", "Red"},
                            {"title", localize("убрать")},
                            {"icon", kIcons + "cellButtonDrop.png"}}),
                    0x18);
            // This move and the next read separate template fields and need a unit in the bag.
            // They differ in the action sent, which names the belt to fill.
            if (place == "bag" && !fight && bagCount != 0 && menuTplInt(*tpl, ItemTplField::kToBelt) != 0)
                add(button({{"action", "tobelt"},
                            {"color", "Blue"},
                            {"title", localize("в пояс")},
                            {"icon", kIcons + "cellButtonLink.png"}}),
                    0x24);
            if (place == "bag" && !fight && bagCount != 0 && menuTplInt(*tpl, ItemTplField::kMorok) != 0)
                add(button({{"action", "tomorok"},
                            {"color", "Blue"},
                            {"title", localize("в пояс")},
                            {"icon", kIcons + "cellButtonLink.png"}}),
                    0x24);
            // An owned item goes back to the bag. Where the player has no such item, the belt cell
            // only shows an entry, and "getout" clears it.
            if (isBelt(place) && !fight)
                add(button({{"action", own ? "tobag" : "getout"},
                            {"color", "Red"},
                            {"title", localize(own ? "снять" : "убрать")},
                            {"icon", kIcons + "cellButtonDrop.png"}}),
                    0x18);
        }
    }

    // 15: the plain default button.
    if (!defaultTaken) addDefaultActionButton();
}

// Decides whether the cell may offer "buy". The place can veto first; then a store offer found for
// a bag or panel cell settles the answer; otherwise the shop offer attached to the cell does.
bool GUIItemCell::buyTest(const ItemTpl& tpl, bool own) const {
    const std::string& place = m_source;
    const bool hasItem = !m_item.isEmpty();
    // A worn place offers a purchase only for an item the player owns, so an empty slot or a
    // fitted ship item has none.
    if (isWorn(place)) {
        if (!hasItem || !own) return false;
    } else if (isBelt(place) || isPanel(place)) {
        // On belts and panels buying is for refilling an empty cell outside a fight.
        if (menuInFight() || hasItem) return false;
    }
    World* world = World::getInstance();
    if (place == "bag" || isPanel(place)) {
        // Once an offer is found its result is final: a restricted offer or a failed condition
        // returns false without trying the cell's own offer. Only when none is found does the code
        // go on to m_npcItem.
        if (const NpcItem* offer =
                world->getUserVO()->findAffordableStoreOffer(menuTplInt(tpl, ItemTplField::kId))) {
            // checkBuyCondition() needs somewhere to put its text; only the yes or no matters
            // here.
            std::string message;
            return offer->m_fields.getString(NpcItem::kRestricted).empty() &&
                   world->checkBuyCondition(*offer, message);
        }
    }
    // An id of 0 means the cell carries no shop offer, and the availability check is then skipped.
    const PropertyBag& offer = m_npcItem.m_fields;
    return offer.getInt(NpcItem::kId) != 0 &&
           isNpcItemAvailable(m_npcItem, offer.getInt(NpcItem::kNpcId), 0, nullptr, 0, getLevel(), nullptr,
                              false, true);
}
