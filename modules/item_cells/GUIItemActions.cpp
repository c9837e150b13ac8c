// The actions of an item cell's buttons: the action table, the belt and bag moves, and the two
// ways of using an item (during a fight and outside one).

#include <algorithm>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ModuleRequests.h"
#include "gui/cells/GUICell.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "gui/cells/GUICellButton.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/DockVO.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kActionFightUsable = 11;
constexpr std::uint8_t kActionLevel = 16;
constexpr std::uint8_t kActionUsable = 42;

// A missing template reads as 0 in every field, so its required level and weight are 0 and its
// slot id is 0.
int actionTplInt(const ItemTpl* tpl, std::uint8_t field) {
    return tpl ? ItemTplField::intOf(tpl->m_fields, field) : 0;
}

/// An information alert: no buttons, not blocking, closing on a button, no close callback.
void showInfoAlert(std::string title, std::string text) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::move(title)), localize(std::move(text)), {}, false, true, nullptr);
}

UserVO* player() {
    return World::getInstance()->getUserVO();
}

bool actionInFight() {
    return FightModel::getInstance()->isInProgress();
}

}  // namespace

// The base class gets the button first, and this table sees only what it did not handle. True
// means the action was recognised, even if it was refused with an alert or there was no main
// screen to open a window. A button without "action" gives an empty name, which matches no branch
// and returns false.
bool GUIItemCell::runAction(GUICellButton& button) {
    if (GUIGameCell::runAction(button)) return true;
    const core::Amf& params = button.getParams();
    const std::string action = params.hasKey("action") ? params.get("action").toString() : std::string();
    auto gui = World::getInstance()->getMainGUI();
    const int tplId = getItemId();

    if (action == "info") {
        showItemInfo();
    } else if (action == "use") {
        if (actionInFight())
            useInFight();
        else
            useOutOfFight();
    } else if (action == "useAll") {
        if (actionInFight() && isActive()) {
            // The number of rounds is fixed before the first use, so a count that changes
            // meanwhile does not alter it: 3 items in the place give three rounds. useInFight
            // returns at once on an inactive cell and switches belt cells off, hence
            // setActive(true) in each round.
            const int n = m_item.getPlace(m_source);
            for (int i = 0; i < n; ++i) {
                setActive(true);
                useInFight();
            }
        }
    } else if (action == "autouse") {
        toggleAutoUse();
    } else if (action == "search") {
        if (gui) gui->openAuction(tplId);
    } else if (action == "sell" || action == "drop") {
        // Selling and dropping open the same Dispose state of the item card; only the refusal text
        // differs.
        if (player()->isDropOrSellDenied())
            showInfoAlert("Предмет", action == "sell"
                                         ? "Невозможно продать предмет, находясь на этом поле битвы"
                                         : "Невозможно выкинуть предмет, находясь на этом поле битвы");
        else
            openItemInfo(GUIItemInfoState::Dispose);
    } else if (action == "buy") {
        openItemInfo(GUIItemInfoState::Buy);
    } else if (action == "repair") {
        if (gui) gui->openRepairWindow(m_item, gui->isItemOnArea(m_item.getId()));
    } else if (action == "link") {
        player()->addToLinked(tplId, player()->getLinkedName());
        // The dirty flag goes up before showActions, the same pair as in afterItemChange, because
        // linking changes the actions on offer while the item stays the same.
        m_actionsDirty = true;
        showActions();
    } else if (action == "unlink") {
        player()->removeFromLinkedPanel(tplId, player()->getLinkedName());
    } else if (action == "tobelt") {
        moveToBelt(false);
    } else if (action == "tomorok") {
        moveToBelt(true);
    } else if (action == "tobag") {
        moveToBag();
    } else if (action == "getout") {
        player()->removeFromBelt(tplId, m_source);
    } else if (action == "equip") {
        player()->equipItem(m_item);
    } else if (action == "enchant") {
        openModule("enchants", EventParams{{"item", m_item}});
    } else if (action == "bestItem") {
        showBestItems();
    } else if (action == "lot") {
        if (gui) gui->openAuctionLot(m_item.getId(), std::string());
    } else if (action == "addEnchant") {
        if (gui) gui->sendEnchantMeta(tplId);
    } else if (action == "collection") {
        const auto ids = World::getInstance()->findCollectionsByItem(tplId);
        // The first collection is the one with the smallest id.
        if (!ids.empty() && gui) gui->openCollections(*std::min_element(ids.begin(), ids.end()));
    } else {
        return false;
    }
    return true;
}

// Switching off needs no checks, so it works even when the item is gone. Switching on needs a held
// item and a sufficient level.
void GUIItemCell::toggleAutoUse() {
    UserVO* user = player();
    const int tplId = getItemId();
    if (user->isAutoUse(tplId)) {
        user->unsetAutoUse(tplId);
        return;
    }
    // The cell can show a template the player does not hold, as after showBagItemRequired finds
    // nothing; the template id is then set while the item is empty.
    if (m_item.isEmpty()) return;
    // The required level itself is enough: a level 10 player may use a level 10 item, a level 9
    // player may not.
    if (user->getLevel() <
        actionTplInt(World::getInstance()->getItemTpl(m_item.getItemTplId()), kActionLevel)) {
        showInfoAlert("Предмет", "Невозможно использовать предмет, не подходящий Вам по уровню.");
        return;
    }
    user->setAutoUse(tplId);
}

void GUIItemCell::openItemInfo(GUIItemInfoState state) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    // The card gets the same parameters as in showItemInfo, plus the state it should open in.
    EventParams params = itemInfoParams();
    params["state"] = state;
    gui->showItemInfo(params);
}

// Puts one piece into the belt or, with the flag, into the moroks belt. The flag has to select the
// same belt in three places: the free weight, the size skill quoted in the alert and the request.
// Level is checked before weight, so an item failing both gives only the level alert.
void GUIItemCell::moveToBelt(bool moroksBelt) {
    if (m_item.isEmpty()) return;
    UserVO* user = player();
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_item.getItemTplId());
    if (user->getLevel() < actionTplInt(tpl, kActionLevel)) {
        showInfoAlert("Предмет", "Невозможно поместить в пояс вещь, не подходящую Вам по уровню.");
        return;
    }
    const int freeWeight = moroksBelt ? user->getMoroksBeltFreeWeight() : user->getBeltFreeWeight();
    const int weight = actionTplInt(tpl, ItemTplField::kWeight);
    // An exact fit is allowed: weight 5 with 5 free passes, with 4 free it is refused.
    if (freeWeight < weight) {
        const int size = user->getSkill(moroksBelt ? "moroksBeltSize" : "beltSize");
        // The arguments follow the order of the placeholders: the place, the item's weight, the
        // free weight and the whole size. A translation has to keep that order.
        showInfoAlert(
            "Недостаточно места в поясе",
            formatString(localize("Недостаточно места %s, предмет занимает: %s, свободно: %s из %s"),
                         localize("в поясе"), std::to_string(weight), std::to_string(freeWeight),
                         std::to_string(size)));
        return;
    }
    if (moroksBelt)
        ScriptClient::itemToMoroksBelt(m_item.getId(), 1);
    else
        ScriptClient::itemToBelt(m_item.getId(), user->getBeltName(), 1);
}

void GUIItemCell::moveToBag() {
    if (m_item.isEmpty()) return;
    World* world = World::getInstance();
    UserVO* user = player();
    const Slot* slot = world->getSlot(
        actionTplInt(World::getInstance()->getItemTpl(m_item.getItemTplId()), ItemTplField::kSlotId));
    // Ship equipment is taken off the ship chosen in the sea dock and never reaches the bag
    // request below. Without a main screen or a matching ship nothing happens; a ship that may not
    // be changed gives its own reason in the alert.
    if (slot && slot->getShipMask() != 0) {
        auto gui = world->getMainGUI();
        if (!gui) return;
        const std::string shipId = gui->getSeaDockShipId();
        const ShipVO* ship = user->getDock().findShip(shipId);
        if (!ship) return;
        if (ship->canChangeItems())
            ScriptClient::unequipShip(shipId, m_item.getId());
        else
            showInfoAlert("Корабль", ship->getManageDeniedReason());
        return;
    }
    // The count is taken before the request, so it is the count from before the move. With 1 left
    // and a result other than -1 the belt entry is removed as well; with 3 it stays, since two
    // pieces remain.
    const int count = m_item.getPlace(m_source);
    const int sent = ScriptClient::itemToBag(m_item.getId(), m_source, 1, 0, false);
    if (sent != -1 && count <= 1) user->removeFromBelt(getItemId(), m_source);
}

// Opens the recommended items for the slots this template fits. The masks are tried in a fixed
// order and the first non-zero one decides, so later masks of the same slot are ignored. The
// ordinary mask can yield several slots, the others at most one.
void GUIItemCell::showBestItems() {
    World* world = World::getInstance();
    const ItemTpl* tpl = getItemTemplate();
    if (!tpl) return;
    const Slot* slot = world->getSlot(actionTplInt(tpl, ItemTplField::kSlotId));
    if (!slot) return;
    std::vector<const Slot*> slots;
    // Nulls are kept out of the list, so a failed lookup ends at the empty check below.
    auto single = [&slots](const Slot* found) {
        if (found) slots.push_back(found);
    };
    if (slot->getMask() != 0)
        slots = world->findSlotsByMaskBits(slot->getMask());
    else if (slot->getDragonMask() != 0)
        single(world->findSlotByDragonMask(slot->getDragonMask()));
    else if (slot->getMountMask() != 0)
        single(world->findSlotByMountMask(slot->getMountMask()));
    else if (slot->getShipMask() != 0)
        single(world->findSlotByShipMask(slot->getShipMask()));
    else if (slot->getDragonFormMask() != 0)
        single(world->findSlotByDragonFormMask(slot->getDragonFormMask()));
    if (slots.empty()) return;
    if (auto gui = world->getMainGUI()) gui->openRecommendedItems(slots);
}

void GUIItemCell::useOutOfFight() {
    // A copy, because only the place named in the request changes. Linked and profession cells
    // merely point at items lying in the bag, so the request has to say "bag".
    std::string place = m_source;
    if (place == "linked" || place == "linked2" || place == "professionsActivator") place = "bag";
    if (m_item.isEmpty()) return;
    if (player()->getLevel() <
        actionTplInt(World::getInstance()->getItemTpl(m_item.getItemTplId()), kActionLevel)) {
        showInfoAlert("Предмет", "Невозможно использовать предмет, не подходящий Вам по уровню.");
        return;
    }
    ScriptClient::useItem(m_item.getId(), place);
}

// Returns whether a use was begun. An inactive cell never begins one, and the source decides the
// path: both belts, the moroks belt, the bag with its linked rows, and false for any other place.
bool GUIItemCell::useInFight() {
    if (!m_active) return false;
    FightModel* fight = FightModel::getInstance();
    if (m_source == "belt" || m_source == "belt2") {
        // Switched off before the target is chosen, so a second press stops at the check above.
        setActive(false);
        const bool started = fight->selectSpellTarget(
            m_item.getId(), World::getInstance()->getItemTpl(m_item.getItemTplId()), m_source, false);
        // Only the two ordinary belts lock the belt switch, and only once the spell selection has
        // started.
        if (started)
            if (auto gui = World::getInstance()->getMainGUI())
                if (auto panel = gui->getBottomPanel()) panel->disableBeltSwitch();
        return started;
    }
    if (m_source == "moroksBelt") {
        setActive(false);
        return fight->selectSpellTarget(
            m_item.getId(), World::getInstance()->getItemTpl(m_item.getItemTplId()), "moroksBelt", false);
    }
    if (m_source == "bag" || m_source == "linked" || m_source == "linked2") {
        const ItemTpl* tpl = getItemTemplate();
        if (!tpl || actionTplInt(tpl, kActionFightUsable) == 0) return false;
        // An item with this field set is used at once, without a target, and the cell stays
        // active. Others go through target selection like belt items. Linked cells pass "bag" here
        // too.
        if (actionTplInt(tpl, kActionUsable) != 0) {
            ScriptClient::useItem(m_item.getId(), "bag");
            return true;
        }
        setActive(false);
        return fight->selectSpellTarget(
            m_item.getId(), World::getInstance()->getItemTpl(m_item.getItemTplId()), "bag", false);
    }
    return false;
}

// activate asks this to choose between using the item and showing its card. A linked cell
// qualifies only while the bag really holds the template, since the link can outlive the item. For
// other places the finer checks are left to useInFight.
bool GUIItemCell::canUseInFight() const {
    if (!actionInFight()) return false;
    if (m_source == "linked" || m_source == "linked2") {
        const ItemData* item = player()->getBag().findByTemplate(getItemId(), std::string());
        return item && item->getPlace("bag") != 0;
    }
    return m_source != "quickEffects";
}
