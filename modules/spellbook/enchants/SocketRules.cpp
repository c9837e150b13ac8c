/*
 * Reads maps from socket code to meta template id and decides where a new meta may go. Inserting
 * runs through the placing step, which turns the meta's template into a socket code, compares the
 * installed and pending maps of both sets, picks a row and writes the pending record. Placing only
 * returns the alert text; the inserting wrapper shows it. The requirement checks are separate and
 * read the player's attributes through World.
 */
#include "modules/spellbook/enchants/SocketRules.h"

#include <list>
#include <memory>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kRuleWeaponType = 44;           // "weaponType"
constexpr PropertyBag::Field kRuleAttrRequirements = 56;     // "enchantAttrRequirements"
constexpr PropertyBag::Field kRuleSurvival = 86;        // "survival"
constexpr PropertyBag::Field kRuleSlotTitle = 1;                // "title" of an "enchantSlots" record

}  // namespace

// Zero counts as free because a map can keep the code of an emptied socket, as in topaz = 0.
bool isSocketFree(const AmfMap<int>& sockets, const std::string& code) {
    auto it = sockets.find(code);
    return it == sockets.end() || it->second == 0;
}

int getSocketMeta(const AmfMap<int>& sockets, const std::string& code) {
    auto it = sockets.find(code);
    return it == sockets.end() ? 0 : it->second;
}

bool areMetaRequirementsMet(const AmfMap<int>& requirements) {
    // This comes before the player is looked up, so a meta without requirements is met even with
    // no world or user.
    if (requirements.empty()) return true;
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    for (const auto& entry : requirements) {
        // Without a user each attribute reads as 0, so the first requirement fails. With a minimum
        // of 5, a value of 5 passes and 4 fails; with a minimum of 0, a value of 0 still fails.
        const int value = user ? Utils::serverInt(user->getAttr(entry.first)) : 0;
        if (value == 0 || value < entry.second) return false;
    }
    return true;
}

bool areMetaRequirementsMet(const ItemTpl& meta) {
    const auto it = meta.m_fields.find(kRuleAttrRequirements);
    const auto* map = it == meta.m_fields.end() ? nullptr : core::fieldCast<AmfMap<int>>(&it->second);
    return areMetaRequirementsMet(map ? *map : AmfMap<int>());
}

// The result refers into the bag or to the shared empty map, so it must not be used after that
// field is replaced.
const AmfMap<int>& socketMapOf(const PropertyBag& bag, PropertyBag::Field field) {
    static const AmfMap<int> kEmpty;
    auto it = bag.find(field);
    const auto* map = it == bag.end() ? nullptr : core::fieldCast<AmfMap<int>>(&it->second);
    return map ? *map : kEmpty;
}

bool isDoubleHandWeapon(const ItemTpl* tpl) {
    World* world = World::getInstance();
    if (!tpl || !world) return false;
    return tpl->m_fields.getInt(kRuleWeaponType) == world->getEnumValue("weaponType", "doubleHand");
}

bool isEnchantSurvivalMode() {
    World* world = World::getInstance();
    return world && world->getSettings().m_fields.getDouble(kRuleSurvival) > 0;
}

MetaInsertion placePendingMeta(const ItemData& item, PropertyBag& pending, int metaTplId) {
    MetaInsertion result;
    World* world = World::getInstance();
    const ItemTpl* meta = world ? world->getItemTpl(metaTplId) : nullptr;
    if (!meta) return result;
    const std::string& code = meta->m_fields.getString(ItemTplBase::kEnchantSlot);
    if (code.empty()) return result;

    const EnchantSlot* slot = world->getEnchantSlot(code);
    const PropertyBag& installed = item.getEnchantsInfo().m_fields;
    const AmfMap<int>& item0 = socketMapOf(installed, 0);
    const AmfMap<int>& item1 = socketMapOf(installed, 1);
    // Both refer into the record that is changed at the end, so they are read only before that
    // write.
    const AmfMap<int>& pend0 = socketMapOf(pending, 0);
    const AmfMap<int>& pend1 = socketMapOf(pending, 1);

    // 0 means no row was found. On a double-hand weapon with nothing installed, the first ruby
    // gets row 1, a second one row 2, and a third row 1 again, over the first.
    int row = 0;
    if (isDoubleHandWeapon(world->getItemTpl(item.getItemTplId()))) {
        if (isSocketFree(item0, code)) {
            // Row 2 only while row 1 already holds a pending meta there and row 2 is wholly free.
            const bool toRow2 = !isSocketFree(pend0, code) && isSocketFree(pend1, code) && isSocketFree(item1, code);
            row = toRow2 ? 2 : 1;
        } else if (isSocketFree(item1, code)) {
            // Row 1 is installed here, so row 2 is the only choice, and a meta already pending
            // there is replaced.
            row = 2;
        }
    } else if (isSocketFree(item0, code)) {
        row = 1;
    }

    if (row == 0) {
        result.outcome = MetaInsertion::Outcome::Occupied;
        // Without a socket record the texts stay empty, yet the outcome is still Occupied.
        if (slot) {
            result.alertTitle = localize("Внимание");
            result.alertText = formatString(localize("Гнездо \"%s\" занято, очистите гнездо для добавления новой меты"),
                                            slot->m_fields.getString(kRuleSlotTitle));
        }
        return result;
    }
    const PropertyBag::Field field = static_cast<PropertyBag::Field>(row - 1);
    // The map is copied before the field is assigned, so pending metas under other codes survive,
    // and an absent field starts from an empty map.
    AmfMap<int> copy = socketMapOf(pending, field);
    copy[code] = metaTplId;
    pending[field] = std::move(copy);
    result.outcome = MetaInsertion::Outcome::Placed;
    result.row = row;
    return result;
}

bool insertPendingMeta(const ItemData& item, PropertyBag& pending, int metaTplId) {
    const MetaInsertion result = placePendingMeta(item, pending, metaTplId);
    // The empty title suppresses the alert only; the return value still asks for a refresh when
    // the socket was occupied.
    if (!result.alertTitle.empty())
        if (World* world = World::getInstance())
            if (auto gui = world->getMainGUI())
                gui->showAlert(result.alertTitle, result.alertText, std::list<GUIAlertButtonWithTag>(), false, true,
                               nullptr);
    return result.needsRefresh();
}
