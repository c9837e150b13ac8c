// The item card's click handler: the checks, refusals, confirmations and server commands of each
// button, and what the card does afterwards.

#include <memory>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/character/GUIUniqueItemBuyWindow.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/GUITradeDialog.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// A click passes from onWidgetEvent to runAction, whose switch tests the card's members and then
// sends a ScriptClient command, calls the user model, opens a window through the main screen or
// rebuilds the card. The sell, drop and buy buttons first rebuild it as Dispose or Buy; the
// confirming click then lets carryOut act on m_state. Buying above the player's level and giving
// the clan chest an item not yet marked as the clan's finish later, from a confirmation. The
// place, item and picked count are read when the command is sent, so the members must still
// describe the shown item then.
constexpr PropertyBag::Field kTplWeight = 45;
// buyFromSeller reads one of these two fields, chosen by the player's kind, and compares it with
// the player's area id.
constexpr PropertyBag::Field kNpcLocShopSadar = 10;
constexpr PropertyBag::Field kNpcLocShopValor = 11;
constexpr PropertyBag::Field kHouseClan = 9;

/// The panel places read as the bag.
std::string mappedPlace(const std::string& place) {
    // Both linked panels become "bag" and other places pass through unchanged, so "slots" stays
    // "slots". Dusting, using and dropping map the place this way before they name it to the
    // server.
    return place == "linked" || place == "linked2" ? std::string("bag") : place;
}

// Title and text are translated here, so callers pass the source strings, but button captions must
// arrive already translated. Without a main screen the message is dropped.
void alert(const std::string& title, const std::string& text, const std::list<GUIAlertButtonWithTag>& buttons = {}) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy(title), localizeCopy(text), buttons, false, true, nullptr);
}

}  // namespace

// A card without a picker counts as 0, which spares the callers a null test.
int GUIItemInfo::pickedCount() const {
    return m_countPicker ? m_countPicker->getCount() : 0;
}

// An unknown template passes, as there is no level to compare with. A missing user counts as level
// 0. Equal levels pass: an item of level 10 is refused at 9 and allowed at 10.
bool GUIItemInfo::checkLevel(const std::string& text) const {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_itemTplId);
    UserVO* user = World::getInstance()->getUserVO();
    const int level = user ? user->getLevel() : 0;
    if (tpl && level < tpl->m_fields.getInt(ItemTplBase::kLevel)) {
        alert("Предмет", text);
        return false;
    }
    return true;
}

bool GUIItemInfo::checkChest() const {
    if (m_houseId == 0) return false;
    const House* house = World::getInstance()->getHouse(m_houseId);
    if (!house) return false;
    // The order matters: for a clan house the rent is not asked about, so isChestAvailable cannot
    // show its refusal there.
    return house->m_fields.getBool(kHouseClan) || isChestAvailable(m_houseId);
}

bool GUIItemInfo::checkBeltSpace(int freeSpace, const std::string& sizeSkill) const {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_itemTplId);
    UserVO* user = World::getInstance()->getUserVO();
    const int weight = tpl ? tpl->m_fields.getInt(kTplWeight) : 0;
    // An overfilled belt counts as having no room rather than negative room. The message then
    // shows 0, and an item of weight 0 still fits.
    const int freeNow = freeSpace < 0 ? 0 : freeSpace;
    if (freeNow >= weight) return true;
    const int size = user ? user->getSkill(sizeSkill) : 0;
    // The blanks are the belt, the item's weight, the free space and the belt's size: weight 5
    // with 3 free in a belt of 20 reads as 5, then 3 of 20.
    const std::string text = formatString(localizeCopy("Недостаточно места %s, предмет занимает: %s, свободно: %s из %s"),
                                           localizeCopy("в поясе").c_str(), std::to_string(weight).c_str(),
                                           std::to_string(freeNow).c_str(), std::to_string(size).c_str());
    // The text is already translated and filled in, so it goes straight to showAlert instead of
    // through alert, which would look it up again.
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy("Недостаточно места в поясе"), text, {}, false, true, nullptr);
    return false;
}

void GUIItemInfo::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The action runs before the base window sees the click, and a false result keeps the event
    // from it altogether.
    if (code == kUiClicked && !runAction(eventId)) return;
    // Sections can change height after a rebuild, so a new size of the content frame refits the
    // card. The event still goes on to the base window.
    if (code == kUiSizeChanged && sender == m_content.get()) fitListToScreen();
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

// Leaving the switch by break gives true, even when a check refused the action. The one false
// result is the best-item search that finds no slot.
bool GUIItemInfo::runAction(int eventId) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    const std::string& id = m_item.getId();

    switch (eventId) {
        case kAllToBagId: {
            if (m_item.isEmpty()) break;
            // On -1 the belt entry and the card stay as they are. Otherwise the whole count at
            // m_place has been sent, so the belt entry goes too.
            if (ScriptClient::itemToBag(id, m_place, m_item.getPlace(m_place), m_houseId, false) == -1) break;
            if (user) user->removeFromBelt(m_itemTplId, m_place);
            close();
            break;
        }
        case kPickUpId:
            if (m_item.isEmpty()) break;
            // An item on the ground has no source place or house to name, hence the empty string
            // and 0. The last argument is true here, while the other moves to the bag pass false.
            ScriptClient::itemToBag(id, std::string(), m_item.getPlace("bag"), 0, true);
            close();
            break;
        case kHealId:
            if (!user || !user->isHealerMechWorn()) {
                alert("Внимание", "Вам необходим набор лекаря",
                      {GUIAlertButtonWithTag(nullptr, localizeCopy("Закрыть"), "Green", 0)});
                break;
            }
            // The request needs a named target other than the player and an injury id; otherwise
            // the click does nothing. This step asks for the target's public data and keeps the
            // returned number in m_userInfoSeq, which getUserInfoSeq exposes.
            if (!m_buff.getTargetNick().empty() && m_buff.getTargetNick() != user->getNick() &&
                m_buff.getInjuryId() != 0)
                m_userInfoSeq = ScriptClient::getUserPubData(m_buff.getTargetNick());
            break;
        case kForgetBeltId:
            // An empty belt entry has no item instance, so m_item is not tested and no server
            // command is sent from here.
            if (user) user->removeFromBelt(m_itemTplId, m_place);
            close();
            break;
        case kFromLinkedId:
            if (user) user->removeFromLinkedPanel(m_itemTplId, user->getLinkedName());
            close();
            break;
        case kToChatId:
            // The link is added after what the player has already typed: "hi " with template 25
            // becomes "hi {ITEM 25}". The card stays open.
            if (gui)
                if (auto chat = gui->getChatPanel())
                    if (const auto& input = chat->getInput())
                        input->setText(input->getText() + formatString("{ITEM %d}", m_itemTplId));
            break;
        case kBestUpgradeId: {
            // Without a template the card stays open, but a template whose upgrade slot is unknown
            // still closes it.
            if (!tpl) break;
            if (const EnchantSlot* slot = world->getEnchantSlot(tpl->m_fields.getString(ItemTplBase::kEnchantSlot)))
                if (gui) gui->openRecommendedEnchants({slot->m_fields.getString(2)}, m_enchantedItemTplId);
            close();
            break;
        }
        case kBestItemId: {
            const Slot* slot = tpl ? world->getSlot(tpl->m_fields.getInt(ItemTplBase::kSlotId)) : nullptr;
            if (!slot) {
                close();
                break;
            }
            std::vector<const Slot*> slots;
            if (slot->getMask() != 0) {
                // An ordinary mask may match several slots, and all of them are offered. The
                // special masks below are tried in turn, and the first that is not zero yields at
                // most one slot.
                slots = world->findSlotsByMaskBits(slot->getMask());
            } else {
                const Slot* found = nullptr;
                if (slot->getDragonMask() != 0)
                    found = world->findSlotByDragonMask(slot->getDragonMask());
                else if (slot->getMountMask() != 0)
                    found = world->findSlotByMountMask(slot->getMountMask());
                else if (slot->getShipMask() != 0)
                    found = world->findSlotByShipMask(slot->getShipMask());
                else if (slot->getDragonFormMask() != 0)
                    found = world->findSlotByDragonFormMask(slot->getDragonFormMask());
                else {
                    // The slot has no mask of any kind. This break leaves the whole switch, so the
                    // empty-list return below is not reached and the click still goes on to the
                    // base window.
                    close();
                    break;
                }
                if (found) slots.push_back(found);
            }
            // A look-up that finds nothing ends here, the card open.
            if (slots.empty()) return false;
            if (gui) gui->openRecommendedItems(slots);
            close();
            break;
        }
        case kCraftId:
            if (gui) gui->openProfessions(m_itemTplId);
            close();
            break;
        case kBuyFromSellerId:
            buyFromSeller();
            break;
        case kCollectionId: {
            // At the healer the hint concerns m_collectionItemTplId rather than the shown item,
            // and the card stays open after it.
            const bool healer = m_place == "healer" && m_collectionItemTplId != 0;
            const auto ids = healer ? world->findCollectionsByTargetItem(m_collectionItemTplId)
                                    : world->findCollectionsByItem(m_itemTplId);
            // The smallest id is taken, so the choice does not depend on the order of the look-up:
            // 7, 3 and 9 open collection 3. The empty test must come first, since min_element
            // would return the end.
            if (!ids.empty() && gui) gui->openCollections(*std::min_element(ids.begin(), ids.end()));
            if (!healer) close();
            break;
        }
        case kAllToTradeId:
            // Nothing is sent yet. The picker jumps to the whole stack, and a later click on the
            // trade button reads the count from it.
            m_countPicker->setCount(m_item.getPlace(m_place));
            break;
        case kAllFromHouseId:
        case kAllToHouseId:
            if (checkChest()) m_countPicker->setCount(m_item.getPlace(m_place));
            break;
        case kToTradeId:
            // The card closes afterwards even if no trade is open and nothing was offered.
            if (gui)
                if (const auto& trade = gui->getTradeDialog())
                    if (auto mine = trade->getMyTradeFrame()) mine->requestAddItem(m_item, pickedCount());
            close();
            break;
        case kFromHouseId:
            if (!checkChest()) break;
            // The server refuses a rank without the right to take clan property, with its message.
            ScriptClient::itemToBag(id, m_place, pickedCount(), m_houseId, false);
            close();
            break;
        case kToHouseId:
            putIntoChest();
            break;
        case kEnchantId:
            if (gui) gui->sendEnchantMeta(m_itemTplId);
            break;
        case kRemoveEnchantId:
            if (gui) gui->confirmRemoveMeta(m_itemTplId, m_enchantAdd ? 1 : 0, m_enchantLine);
            close();
            break;
        case kEnchantsId: {
            EventParams params;
            params["item"] = m_item;
            if (gui) gui->openModule("enchants", params);
            close();
            break;
        }
        case kSearchId:
            if (gui) gui->openAuction(m_itemTplId);
            close();
            break;
        case kDustId: {
            const std::string place = mappedPlace(m_place);
            // Worn places give up a single piece whatever the picker says. The last argument is
            // true here and false in carryOut, which is what tells dusting from dropping.
            if (place == "slots" || place == "dragon")
                ScriptClient::dropItem(id, m_place, 1, true);
            else
                ScriptClient::dropItem(id, place, pickedCount(), true);
            close();
            break;
        }
        case kLotId:
            if (gui) gui->openAuctionLot(id, std::string());
            close();
            break;
        case kDropBuffId:
            // Having exactly the price is enough: at a price of 50, 50 passes and 49 is refused. A
            // missing user is treated as having too little.
            if (!user || user->getMoney() < m_buff.getRemovePrice()) {
                alert("Сообщение", "У Вас недостаточно денег. Воспользуйтесь банком для пополнения своего счета.",
                      {GUIAlertButtonWithTag(nullptr, localizeCopy("Банк"), "Green", MainGUI::kOpenBankTag)});
                break;
            }
            ScriptClient::dropBuff(m_buff.getItemTplId());
            close();
            break;
        case kLikeId:
        case kUnlikeId:
            // Both buttons share this line; the comparison gives true for like and false for
            // unlike. The rebuild keeps the current state, so a card in Buy stays in Buy.
            if (user) user->setStoreFavorite(m_npcItem.m_fields.getInt(NpcItem::kId), eventId == kLikeId);
            rebuild(m_state);
            break;
        case kCancelId:
            if (m_place == "store")
                close();
            else
                rebuild(GUIItemInfoState::Info);
            break;
        case kAllId:
            m_countPicker->setCount(m_countPicker->getEffectiveMax());
            break;
        case kConfirmId:
            carryOut();
            break;
        case kSellId:
        case kDropId:
            // The battlefield check stands here, before the Dispose state is entered; carryOut
            // does not repeat it.
            if (user && user->isDropOrSellDenied()) {
                alert("Предмет", eventId == kSellId ? "Невозможно продать предмет, находясь на этом поле битвы"
                                                : "Невозможно выкинуть предмет, находясь на этом поле битвы");
                break;
            }
            rebuild(GUIItemInfoState::Dispose);
            break;
        case kBuyId:
            rebuild(GUIItemInfoState::Buy);
            break;
        case kUseId: {
            std::string place = mappedPlace(m_place);
            // This place also stands for the bag, both in the command and in the count read below.
            if (place == "professionsActivator") place = "bag";
            if (m_item.isEmpty()) break;
            if (!checkLevel("Невозможно использовать предмет, не подходящий Вам по уровню.")) break;
            // The count is read before the command, so it is the amount before this use. With 3
            // pieces the card stays open for the next one; with 1 it closes.
            const int before = m_item.getPlace(place);
            ScriptClient::useItem(id, place);
            if (before <= 1) close();
            break;
        }
        case kToMorokId:
        case kToBeltId: {
            if (m_item.isEmpty()) break;
            if (!checkLevel("Невозможно поместить в пояс вещь, не подходящую Вам по уровню.")) break;
            const bool morok = eventId == kToMorokId;
            // The two belts have separate free weight. A missing user has 0, so an item with any
            // weight is refused.
            const int freeSpace = !user ? 0 : morok ? user->getMoroksBeltFreeWeight() : user->getBeltFreeWeight();
            if (!checkBeltSpace(freeSpace, morok ? "moroksBeltSize" : "beltSize")) break;
            // One piece moves per click. The count before the move decides whether the card still
            // has a stack to show: 2 keeps it open, 1 closes it.
            const int before = m_item.getPlace(m_place);
            if (morok)
                ScriptClient::itemToMoroksBelt(id, 1);
            else
                ScriptClient::itemToBelt(id, user ? user->getBeltName() : std::string(), 1);
            if (before <= 1) close();
            break;
        }
        case kAutoOffId:
            if (user) user->unsetAutoUse(m_itemTplId);
            break;
        case kAutoOnId:
            if (m_item.isEmpty()) break;
            // Turning automatic use on needs an instance and a sufficient level; turning it off
            // tests neither, so it works at any level.
            if (!checkLevel("Невозможно использовать предмет, не подходящий Вам по уровню.")) break;
            if (user) user->setAutoUse(m_itemTplId);
            break;
        case kToLinkedId:
            if (user) user->addToLinked(m_itemTplId, user->getLinkedName());
            // Every section is made again in the same state, so the card is drawn against the
            // changed linked panel.
            rebuild(m_state);
            break;
        case kRepairId:
            if (gui) gui->openRepairWindow(m_item, gui->isItemInFightResults(id));
            break;
        case kEquipId:
            if (user) user->equipItem(m_item);
            close();
            break;
        case kToBagId:
            moveToBag();
            break;
        default: break;
    }
    return true;
}

void GUIItemInfo::buyFromSeller() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    const int area = user ? user->getAreaId() : 0;
    const int kind = user ? user->getKind() : 0;
    const PropertyBag::Field field =
        kind == world->getEnumValue("kind", "sadar") ? kNpcLocShopSadar : kNpcLocShopValor;
    int taken = -1;
    // A std::set runs in ascending order, so of several sellers in the player's area the lowest id
    // wins: with 4 and 9 both there, 4 is taken.
    for (int npcId : m_sellerNpcIds) {
        const Npc* npc = world->getNpc(npcId);
        if (npc && npc->m_fields.getInt(field) == area) {
            taken = npcId;
            break;
        }
    }
    // No match leaves -1, and the window below then gets the full set of sellers. This method does
    // not close the card on either path.
    if (taken > 0) {
        EventParams params;
        params["npcId"] = taken;
        params["itemTplId"] = m_itemTplId;
        if (gui) gui->openModule("store", params);
        return;
    }
    if (gui)
        if (const auto& window = gui->getUniqueItemBuyWindow()) window->setup(m_sellerNpcIds, m_itemTplId);
}

void GUIItemInfo::putIntoChest() {
    World* world = World::getInstance();
    if (m_houseId == 0) return;
    const House* house = world->getHouse(m_houseId);
    if (!house) return;
    const bool clan = house->m_fields.getBool(kHouseClan);
    // An item not yet marked as the clan's needs consent first, unless it lies on the map.
    // Returning here sends nothing; the agreeing button carries the tag that brings the main
    // screen back to confirmClanChest.
    if (clan && m_item.getClanItem() == 0 && !m_item.getPlaceType().isMap()) {
        alert("Клановый сундук", "Данный предмет после помещения в клановую казну, будет принадлежать клану.",
              {GUIAlertButtonWithTag(nullptr, localizeCopy("Согласен"), "Green", kClanChestConfirmTag),
               GUIAlertButtonWithTag(nullptr, localizeCopy("Отмена"), "Red", 0)});
        return;
    }
    // For a clan house the rent test is skipped. For any other house isChestAvailable explains a
    // refusal, and the card then stays open with its count.
    if (clan || isChestAvailable(m_houseId)) {
        ScriptClient::itemToChest(m_item.getId(), pickedCount(), m_houseId);
        close();
    }
}

// The checks were made in putIntoChest before the question was asked. The item and count are read
// when the player agrees, so a change to the card in the meantime changes what is sent.
void GUIItemInfo::confirmClanChest() {
    if (m_houseId != 0) ScriptClient::itemToChest(m_item.getId(), pickedCount(), m_houseId);
}

void GUIItemInfo::carryOut() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // Buying needs an offer with an id other than 0. Without one the method falls through, and
    // since the state is not Dispose, nothing happens.
    if (m_state == GUIItemInfoState::Buy && m_npcItem.m_fields.getInt(NpcItem::kId) != 0) {
        const ItemTpl* tpl = world->getItemTpl(m_npcItem.m_fields.getInt(NpcItem::kItemTplId));
        const int level = user ? user->getLevel() : 0;
        // The question is asked for a card opened from a store; from other places the purchase
        // goes ahead. At level 10 an item of level 12 asks first, at level 12 it does not.
        if (m_place == "store" && tpl && level < tpl->m_fields.getInt(ItemTplBase::kLevel)) {
            auto gui = world->getMainGUI();
            if (!gui) return;
            Gui::Message::MessageParams params;
            params.title = localizeCopy("Магазин");
            auto label = GUILabel::create(
                localizeCopy("Вы уверены, что хотите купить предмет, не подходящий вам по уровню?"),
                Gui::getNormalFontPath(), S(600.f), 0, false);
            if (label) label->setColor(Gui::getNamedColor("standart"));
            params.content = label;
            params.yesCaption = localizeCopy("Да");
            params.noCaption = localizeCopy("Нет");
            // The message may outlive the card. A weak pointer keeps the callback from holding the
            // card alive, and if the card is gone by then, agreeing buys nothing.
            std::weak_ptr<GUIItemInfo> weak = std::static_pointer_cast<GUIItemInfo>(shared_from_this());
            params.onYes = [weak] {
                if (auto held = weak.lock()) {
                    held->buyNpcItem();
                    held->close();
                }
            };
            params.onNo = [] {};
            gui->showMessage(params);
            // The card stays open in its Buy state behind the question. Agreeing buys and closes
            // it; declining leaves it as it was.
            return;
        }
        buyNpcItem();
        close();
        return;
    }
    if (m_state == GUIItemInfoState::Dispose) {
        std::string place = mappedPlace(m_place);
        // The server is told "bag" for this place too, in addition to the linked panels mapped
        // above.
        if (place == "attack") place = "bag";
        // A worn item is a single piece, so the picker is ignored and 1 is sent.
        if (place == "slots" || place == "dragon")
            ScriptClient::dropItem(m_item.getId(), m_place, 1, false);
        else
            ScriptClient::dropItem(m_item.getId(), place, pickedCount(), false);
        close();
    }
}

void GUIItemInfo::buyNpcItem() {
    // A pack record with id 0 means that no pack is chosen, and the single offer is bought
    // instead.
    const NpcItem& record = m_packNpcItem.m_fields.getInt(NpcItem::kId) != 0 ? m_packNpcItem : m_npcItem;
    // A place remembered in m_placeByMore takes precedence; otherwise the belt place for the
    // bought template is used, which may be empty.
    const std::string place = !m_placeByMore.empty()
                                  ? m_placeByMore
                                  : getBeltPlaceForPurchase(record.m_fields.getInt(NpcItem::kItemTplId));
    if (UserVO* user = World::getInstance()->getUserVO()) user->checkPurchaseLimit(record, pickedCount(), place);
    // The remembered place serves one purchase. Left in place, it would also direct the next one
    // there.
    m_placeByMore.clear();
}

void GUIItemInfo::moveToBag() {
    if (m_item.isEmpty()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    const Slot* slot = tpl ? world->getSlot(tpl->m_fields.getInt(ItemTplBase::kSlotId)) : nullptr;
    // A ship's item leaves through its own command, which needs the ship shown in the dock. This
    // branch returns before the bag and belt steps, and a ship that may not be changed gives its
    // reason while the card stays open.
    if (slot && slot->getShipMask() != 0) {
        auto gui = world->getMainGUI();
        if (!user || !gui) return;
        const ShipVO* ship = user->getDock().findShip(gui->getSeaDockShipId());
        if (!ship) return;
        if (ship->canChangeItems()) {
            ScriptClient::unequipShip(gui->getSeaDockShipId(), m_item.getId());
            close();
        } else {
            alert("Корабль", ship->getManageDeniedReason());
        }
        return;
    }
    const int count = m_item.getPlace(m_place);
    // One piece moves per click, and count is the amount before it. With 3 pieces, or after a -1,
    // the card and the belt entry stay; with the last piece both go.
    if (ScriptClient::itemToBag(m_item.getId(), m_place, 1, m_houseId, false) == -1 || count > 1) return;
    if (user) user->removeFromBelt(m_itemTplId, m_place);
    close();
}
