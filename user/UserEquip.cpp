// Equipping items: the client-side suitability rules of the "equip" action, the equipment
// questions of the character windows and item cards, automatic use and item presets.

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// These indexes belong to different property bags, so each one is valid only for the record named
// beside it.
constexpr PropertyBag::Field kEquipRecomendedTrend = 48;       // item template "recomendedTrend"
constexpr PropertyBag::Field kEquipPureTrend = 49;             // item template "pureTrend"
constexpr PropertyBag::Field kEquipSettingsMixTrendAttr = 64;  // "settings" "mixTrendAttr"
constexpr PropertyBag::Field kEquipWeaponSlotMask = 2;         // "dragonformSettings" "weaponSlotMask"
constexpr PropertyBag::Field kEquipPresetId = 0;               // item preset "id"

// The result may be null for an unknown id, and the callers test for that.
const ItemTpl* equipTplOf(int itemTplId) {
    return World::getInstance()->getItemTpl(itemTplId);
}

int equipTplInt(const ItemTpl& tpl, PropertyBag::Field field) {
    return tpl.m_fields.getInt(field);
}

// An absent field counts as false without getBool being called.
bool equipTplFlag(const ItemTpl& tpl, PropertyBag::Field field) {
    return tpl.m_fields.count(field) != 0 && tpl.m_fields.getBool(field);
}

// Without a main GUI the message is dropped, and the refusal that caused it still stands.
void equipAlert(const std::string& title, const std::string& text) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(Utils::localizeText(title), Utils::localizeText(text), {}, false, true, nullptr);
}

void sendToSlots(const ItemData& item, int mountId) {
    core::Amf options;
    // Zero stands for "no mount" and is left out of the options instead of being sent as an id.
    if (mountId != 0) options["mountId"] = core::Amf(mountId);
    options["repair"] = core::Amf(false);
    ScriptClient::itemToSlots(item.getId(), options);
}

/// The mount shown on the mounts page of the character window; 0 without the window or page.
int selectedMountId() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    std::shared_ptr<GUIPersWindow> window = gui ? gui->getPersWindow() : nullptr;
    std::shared_ptr<GUIUserInfo> info = window ? window->getUserInfo() : nullptr;
    return info ? info->getShownMountTplId() : 0;
}

/// The ship the open sea dock window shows; empty when that window is closed.
std::string selectedDockShipId() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    return gui ? gui->getSeaDockShipId() : std::string();
}

}  // namespace

// Runs the rules in a fixed order and ends in at most one request or one alert: ship slots, mount
// slots, level, dragon, then class. The ship and mount branches always return, so the wearer's
// level and class never apply to their items. The bag is not changed here; the request goes out
// through ScriptClient.
void UserVO::equipItem(const ItemData& item) {
    if (item.getId().empty()) return;
    World* world = World::getInstance();
    const int tplId = item.getItemTplId();
    const ItemTpl* tpl = equipTplOf(tplId);
    // Without a template or its slot template the rules cannot decide: the item is left alone.
    if (!tpl) return;
    const Slot* slot = world->getSlot(equipTplInt(*tpl, ItemTplBase::kSlotId));
    if (!slot) return;

    const Data& d = *m_data;
    // The settings name an attribute; when the player has it at a nonzero value, all class rules
    // below are skipped. The level and dragon checks still apply.
    const bool mixed = getAttr(world->getSettings().m_fields.getString(kEquipSettingsMixTrendAttr)) != 0;
    const bool dragonSlot = slot->getDragonMask() != 0;
    // The class compared later is the dragon's for a dragon slot and the player's otherwise. A
    // dragonform mask overrides either, so its test has to come last.
    int wearerTrend = dragonSlot ? d.m_dragon.getTrend() : d.m_trend;
    if (slot->getDragonFormMask() != 0) wearerTrend = getDragonformTrend();
    // Without a dragon the player's own level is used, so a dragon item above that level gets the
    // level alert before the missing dragon is mentioned. A level equal to the item's is enough.
    const int wearerLevel = dragonSlot && hasDragon() ? d.m_dragon.getLevel() : d.m_level;

    if (slot->getShipMask() != 0) {
        const ShipVO* ship = d.m_dock.findShip(selectedDockShipId());
        if (!ship) return;
        // Fit is tested before permission: an unsuitable item gets its own alert even when the
        // ship cannot be changed, and the ship's denial reason is shown only for an item that
        // fits.
        const bool accepts = ship->acceptsItem(tplId);
        if (accepts && ship->canChangeItems())
            ScriptClient::equipShip(ship->getId(), item.getId());
        else if (!accepts)
            equipAlert("Корабль", "Вещь не подходит данному типу корабля");
        else if (std::shared_ptr<MainGUI> gui = world->getMainGUI())
            gui->showAlert(Utils::localizeText("Корабль"), ship->getManageDeniedReason(), {}, false, true,
                           nullptr);
        return;
    }

    if (slot->getMountMask() != 0) {
        // Owning no mount and having none selected are told apart, because only the second can be
        // solved by picking one in the window.
        if (d.m_mounts.empty()) {
            equipAlert("Внимание", "Вещь подходит только ездовому животному");
            return;
        }
        const int mountId = selectedMountId();
        if (mountId == 0) {
            equipAlert("Внимание",
                       "Данную вещь можно одеть только на ездовое животное! Откройте интерфейс ездовых "
                       "животных и выберите животное, на которое нужно одеть вещи!");
            return;
        }
        const MountTpl* mount = world->getMountTpl(mountId);
        if (!mount) return;
        // Group 0 fits any mount. After the group comes quality: an item of quality 3 is refused
        // on a mount of quality 2, while equal quality passes.
        const int group = equipTplInt(*tpl, ItemTplBase::kMountGroupId);
        if (group != 0 && group != mount->getGroupId())
            equipAlert("Внимание", "Данная вещь не подходит выбранному животному!");
        else if (mount->getQuality() < equipTplInt(*tpl, ItemTplBase::kQuality))
            equipAlert("Внимание", "Цвет вещи должен быть не выше цвета ездового животного.");
        else
            sendToSlots(item, mountId);
        return;
    }

    if (wearerLevel < equipTplInt(*tpl, ItemTplBase::kLevel)) {
        equipAlert("Внимание", "Невозможно надеть вещь, не подходящую по уровню");
        return;
    }
    if (dragonSlot && !hasDragon()) {
        equipAlert("Внимание", "Данную вещь можно надеть только на дракона");
        return;
    }

    if (!mixed) {
        const int trend = equipTplInt(*tpl, ItemTplBase::kTrend);
        const bool regalia = equipTplFlag(*tpl, kEquipPureTrend);
        // A conflict needs two nonzero classes that differ: 2 against 3 is one, 0 against 3 is
        // not.
        if (trend != 0 && wearerTrend != 0 && trend != wearerTrend) {
            // The exception to the class rule: the item may go in when it takes the place of the
            // only classed item worn. This path returns, so the regalia and jewellery checks below
            // are not run for it.
            if (replacesSoleTrendItem(*slot))
                sendToSlots(item, 0);
            else if (regalia)
                equipAlert("Внимание", "Вы не можете экипировать регалию, неподходящую вашему классу");
            else
                equipAlert("Внимание", "Невозможно надевать вещи разных классов");
            return;
        }
        if (trend != 0 && regalia) {
            // Jewellery carries its class in the recommended trend, where 0 suits everyone.
            // Regalia of class 2 is refused while a worn piece recommends 3.
            for (const auto& entry : d.m_bag.getItemsInPlace("slots")) {
                const ItemTpl* worn = equipTplOf(entry.second.getItemTplId());
                const int jewelTrend = worn ? equipTplInt(*worn, kEquipRecomendedTrend) : 0;
                if (jewelTrend != 0 && jewelTrend != trend) {
                    equipAlert("Внимание",
                               "Вы не можете экипировать регалию, потому что на вас надета бижутерия не "
                               "вашего класса.");
                    return;
                }
            }
            sendToSlots(item, 0);
            return;
        }
        const int jewelTrend = equipTplInt(*tpl, kEquipRecomendedTrend);
        if (jewelTrend != 0) {
            // The same rule from the other side: jewellery recommending 3 is refused while regalia
            // of class 2 is worn. Both directions are needed, or the order of dressing would
            // decide what is allowed.
            for (const auto& entry : d.m_bag.getItemsInPlace("slots")) {
                const ItemTpl* worn = equipTplOf(entry.second.getItemTplId());
                if (worn && equipTplFlag(*worn, kEquipPureTrend) &&
                    equipTplInt(*worn, ItemTplBase::kTrend) != jewelTrend) {
                    equipAlert("Внимание",
                               "Вы не можете надеть бижутерию другого класса, когда на вас экипирована "
                               "регалия.");
                    return;
                }
            }
            sendToSlots(item, 0);
            return;
        }
    }
    // Reached when the class rules are off, or when the item is neither classed regalia nor
    // jewellery with a recommended class.
    sendToSlots(item, 0);
}

// Counts the worn items with a nonzero class and succeeds only for exactly one whose slot bits
// overlap the target. With target mask 6, a sole item in slot 4 matches (6 & 4 = 4) and one in
// slot 1 does not.
bool UserVO::replacesSoleTrendItem(const Slot& slot) const {
    const bool dragonform = slot.getDragonFormMask() != 0;
    // Mask and place name must come from the same side, dragonform or ordinary; otherwise bits of
    // unrelated slots would be compared.
    const int mask = dragonform ? slot.getDragonFormMask() : slot.getMask();
    const ItemData* sole = nullptr;
    int classItems = 0;
    for (const auto& entry : m_data->m_bag.getItems()) {
        const ItemData& worn = entry.second;
        if (worn.getPlace(dragonform ? "dragonform" : "slots") <= 0) continue;
        const ItemTpl* tpl = equipTplOf(worn.getItemTplId());
        if (!tpl || equipTplInt(*tpl, ItemTplBase::kTrend) == 0) continue;
        sole = &worn;
        ++classItems;
    }
    // The count is tested first because sole is null when no classed item is worn.
    return classItems == 1 && (mask & sole->getSlot()) != 0;
}

// Maps each worn dragonform item's template id to its slot mask and returns whether one of them
// covers a weapon slot. Items sharing a template share one entry, and those without a template or
// slot are skipped.
bool UserVO::collectDragonformSlots(std::map<int, int>& out) const {
    out.clear();
    World* world = World::getInstance();
    const int weapon = world->getDragonformSettings().m_fields.getInt(kEquipWeaponSlotMask);
    bool weaponWorn = false;
    for (const auto& entry : m_data->m_bag.getItems()) {
        const ItemData& worn = entry.second;
        if (worn.getPlace("dragonform") <= 0) continue;
        const ItemTpl* tpl = equipTplOf(worn.getItemTplId());
        const Slot* slot = tpl ? world->getSlot(equipTplInt(*tpl, ItemTplBase::kSlotId)) : nullptr;
        if (!slot) continue;
        out[worn.getItemTplId()] = slot->getDragonFormMask();
        if ((weapon & slot->getDragonFormMask()) != 0) weaponWorn = true;
    }
    return weaponWorn;
}

ItemData UserVO::getWornItemForSlot(int slotId) const {
    const Slot* slot = World::getInstance()->getSlot(slotId);
    if (!slot) return ItemData();
    // Mount slots search under the selected mount, for example "mount_12"; other slots pass an
    // empty place. A ship slot with no dock ship shown gives an empty item.
    std::string place;
    if (slot->getMountMask() != 0)
        place = "mount_" + std::to_string(selectedMountId());
    else if (slot->getShipMask() != 0 && selectedDockShipId().empty())
        return ItemData();
    return findItemInSlot(slotId, place, m_data->m_bag.getItems());
}

// Only the request is sent; the local list is not changed here. An item already flagged sends
// nothing.
void UserVO::setAutoUse(int itemTplId) {
    if (!isAutoUse(itemTplId)) ScriptClient::setAutoUse(itemTplId);
}

void UserVO::unsetAutoUse(int itemTplId) {
    auto& flagged = m_data->m_autoUseItemTpls;
    for (auto it = flagged.begin(); it != flagged.end(); ++it) {
        if (it->second != itemTplId) continue;
        // Erasing invalidates the iterator, so the loop must end with this match. The local list
        // changes and listeners are told before the request goes out; an id that is not flagged
        // does neither.
        flagged.erase(it);
        Model::getInstance()->post(BusEvent::kAutoUseItemsChanged, {});
        ScriptClient::unsetAutoUse(itemTplId);
        return;
    }
}

// Allows one preset request at a time: a nonzero pending sequence number refuses the next, as does
// a preset without an id. True means the request was sent, not that the items are on.
bool UserVO::equipItemPreset(const PropertyBag& preset) {
    Data& d = *m_data;
    const int id = preset.getInt(kEquipPresetId);
    if (d.m_pendingPresetSeq != 0 || id == 0) return false;
    const int seq = ScriptClient::equipItemPreset(id);
    // A refused send leaves no request open.
    if (seq < 0) return false;
    // The preset is kept beside its sequence number so that the open request and what it asked for
    // stay together.
    d.m_pendingPreset = preset;
    d.m_pendingPresetSeq = seq;
    return true;
}
