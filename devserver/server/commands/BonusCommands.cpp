// The share bonuses: a character created with the run's bonus option has it pending; the double
// announces it after the entry's record and pays it once on "getBonus", from the bonus facts.

#include <string>

#include "devserver/content/BonusFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kBonusNotFound = "Награда не найдена";

/// "getBonus" {"type"}: refused unless that bonus is pending; pays its money in its money type,
/// clears it and tells the new money ("userInfo" {"money"}).
void getBonus(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& type = call.msg.get("type");
    if (!type.isString() || type.toString().empty() || type.toString() != c.pendingBonus)
        return call.fail(kBonusNotFound);
    const devcontent::ShareBonusFacts* bonus = devcontent::findShareBonus(c.pendingBonus.c_str());
    if (!bonus) return call.fail(kBonusNotFound);
    if (bonus->moneyType == 2)
        c.realMoney += bonus->money;
    else
        c.gameMoney += bonus->money;
    c.pendingBonus.clear();
    call.changed = true;
    call.note = std::string(bonus->code) + " " + std::to_string(bonus->money);
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
}

}  // namespace

core::Amf bonusInfoEvent(const Character& character) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "bonusInfo";
    evt["type"] = character.pendingBonus;
    evt["noMoney"] = false;
    return evt;
}

void addBonusCommands(CommandTable& table) {
    table.add("getBonus", getBonus);
}

}  // namespace qm::devserver
