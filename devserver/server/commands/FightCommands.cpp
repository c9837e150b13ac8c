// The fight with a lone monster: "attackBot" starts it and the fight's requests drive it (the
// rules in DevFight). The sea-fight requests are refused as unsupported, so that they end no
// session.

#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kSkinDone = "Тушка уже разделана";
const char* const kSkinNoTool = "Нужен инструмент";

/// "skin" {"id"}: butchers a carcass of the last won fight with the worn skinning knife; its
/// skins go into the bag and the reply names them, {"items": {item id: count}}.
void skin(CommandCall& call) {
    Character& c = call.character;
    int key = 0;
    if (!commandWholeNumber(call.msg.get("id"), key) || c.carcasses.count(key) == 0) return call.fail(kSkinDone);
    if (itemHeldIn(c, devcontent::kSkinningKnife.itemTplId, "slots").empty()) return call.fail(kSkinNoTool);
    call.note = "carcass " + std::to_string(key);
    c.carcasses.erase(key);
    // One stack takes every skin; a template that does not stack gives an item per skin.
    std::vector<core::Amf> given = giveItemUnits(c, devcontent::kBearSkin.itemTplId, devcontent::kBearSkinCount, call.now);
    for (core::Amf& info : given) {
        call.replyFields["items"][info.get("id").toString()] = given.size() == 1 ? devcontent::kBearSkinCount : 1;
        call.events.push_back(std::move(info));
    }
    call.changed = true;
}

}  // namespace

void addFightCommands(CommandTable& table) {
    table.add("attackBot", attackBot);
    table.add("fightReady", fightReady);
    table.add("castSpell", castSpell);
    table.add("completeTurn", completeTurn);
    table.add("fightSetTarget", fightSetTarget);
    table.add("fightSetObserve", fightSetObserve);
    table.add("fightChangePoint", fightChangePoint);
    table.add("fightSwitchToDragon", fightWithoutDragon);
    table.add("summonDragon", fightWithoutDragon);
    table.add("fightUnbind", fightUnbind);
    table.add("skin", skin);
}

}  // namespace qm::devserver
