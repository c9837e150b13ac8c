// "fightList": the fights in progress on the character's location: those of the double's fight
// facts, then those the characters online there are fighting (closed: the double lets nobody into
// a character's fight). The first location's fights go as an object keyed by fight id, the others
// as an array.

#include <chrono>
#include <set>
#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFight.h"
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

core::Amf memberRecord(int id, int botTplId, const std::string& nick, int kind, int level, int team) {
    core::Amf member(core::AmfKind::Array);
    member["id"] = id;
    member["bot"] = botTplId != 0;
    member["botTplId"] = botTplId;
    member["nick"] = botTplId != 0 ? std::string() : nick;
    member["kind"] = botTplId != 0 ? 0 : kind;
    member["level"] = level;
    member["team"] = team;
    return member;
}

/// The character's running fight as the list shows it: the character and its opponents (the
/// monsters, the listed fight's other side, or the other player) on their teams.
core::Amf runningFightRecord(const Character& c) {
    const DevFight& f = c.fight;
    core::Amf fight(core::AmfKind::Array);
    fight["id"] = f.id;
    fight["title"] = "Бой: " + f.monsterTitle;
    fight["started"] = f.started;
    fight["pvp"] = f.pvp;
    fight["epic"] = false;
    fight["closed"] = true;
    fight["deathmatch"] = false;
    fight["assaultId"] = f.assaultId;
    fight["iconId"] = 0;
    fight["areaId"] = f.areaId;
    core::Amf members(core::AmfKind::Array);
    members[std::to_string(f.player.id)] = memberRecord(f.player.id, 0, c.nick, c.kind, f.player.level, f.player.team);
    const int peerKind = f.pvp && f.peerLook.isArray() ? f.peerLook.get("kind").toInt() : 1;
    for (const DevFighter& other : f.monsters)
        members[std::to_string(other.id)] =
            memberRecord(other.id, other.botTplId, other.title, peerKind, other.level, other.team);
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
        // The fights of the characters online there, the caller's own included; a fight of two
        // players once, from the copy of the first of them.
        std::set<std::string> listed;
        for (const PlayerDirectory::OnlinePlayer& player : call.players.onlinePlayers()) {
            const Character* c = player.uid == call.character.uid ? &call.character : call.players.findByUid(player.uid);
            if (!c || !c->fight.active() || c->fight.areaId != areaId || !listed.insert(c->fight.id).second) continue;
            if (areaId == devcontent::kStartAreaId)
                fights[c->fight.id] = runningFightRecord(*c);
            else
                fights.append(runningFightRecord(*c));
        }
        call.replyFields["fights"] = fights;
    });
}

}  // namespace qm::devserver
