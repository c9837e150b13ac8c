// "fightList": the fights in progress on the character's location, from the double's fight
// facts. The first location's fights go as an object keyed by fight id, the others as an array.

#include <chrono>
#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

double startSeconds() {
    static const double start = serverClock().now();
    return start;
}

core::Amf fightRecord(const devcontent::AreaFightFact& fact) {
    core::Amf fight(core::AmfKind::Array);
    fight["id"] = std::string(fact.id);
    fight["title"] = std::string(fact.title);
    fight["started"] = startSeconds() - fact.secondsBeforeStart;
    fight["pvp"] = fact.pvp;
    fight["epic"] = fact.epic;
    fight["closed"] = fact.closed;
    fight["deathmatch"] = fact.deathmatch;
    fight["assaultId"] = fact.assaultId;
    fight["iconId"] = fact.iconId;
    fight["areaId"] = fact.areaId;
    core::Amf members(core::AmfKind::Array);
    for (int i = 0; i < fact.memberCount; ++i) {
        const devcontent::AreaFightMember& m = fact.members[i];
        core::Amf member(core::AmfKind::Array);
        member["id"] = m.id;
        member["bot"] = m.botTplId != 0;
        member["botTplId"] = m.botTplId;
        member["nick"] = std::string(m.nick);
        member["kind"] = m.botTplId != 0 ? 0 : 1;
        member["level"] = m.level;
        member["team"] = m.team;
        members[std::to_string(m.id)] = member;
    }
    fight["persList"] = members;
    return fight;
}

}  // namespace

void addFightListCommands(CommandTable& table) {
    startSeconds();
    table.add("fightList", [](CommandCall& call) {
        const int areaId = call.character.areaId;
        core::Amf fights(core::AmfKind::Array);
        for (const auto& fact : devcontent::kAreaFights) {
            if (fact.areaId != areaId) continue;
            if (areaId == devcontent::kStartAreaId)
                fights[std::string(fact.id)] = fightRecord(fact);
            else
                fights.append(fightRecord(fact));
        }
        call.replyFields["fights"] = fights;
    });
}

}  // namespace qm::devserver
