// The running events of the events pad (--events) and the clan war (--clan_war), from the
// double's own facts. The fair counts the character's arrivals in its area from the stored count
// and ends for the character at the last one (stored too); nothing comes from the client.

#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

// Builds the running events a character sees and the records of the clan war. The fair's progress
// lives in two Character fields: fairArrival moves fairVisits and fairEnded forward, and
// addRunningEvents shows the fair until fairEnded is set, while the hunt is added for every
// character. The clan war has one gate, a non-empty war setting with no winner yet, and both
// addClanWarFields and clanWarEvents test it, so a decided war vanishes from both at once. End
// times are counted from the now passed in, so a later call gives a later end.
void addRunningEvents(core::Amf& events, const Character& character, double now) {
    if (!character.fairEnded) {
        core::Amf& fair = events[std::to_string(devcontent::kFairEventId)];
        fair["id"] = devcontent::kFairEventId;
        fair["active"] = true;
        fair["finishTime"] = now + devcontent::kFairEventSeconds;
        fair["attrs"]["visits"] = character.fairVisits;
    }
    core::Amf& hunt = events[std::to_string(devcontent::kHuntEventId)];
    hunt["id"] = devcontent::kHuntEventId;
    hunt["active"] = true;
    hunt["finishTime"] = now + devcontent::kHuntEventSeconds;
    hunt["attrs"]["wolves"] = devcontent::kHuntWolves;
    hunt["attrs"]["bears"] = devcontent::kHuntBears;
}

void fairArrival(CommandCall& call) {
    Character& c = call.character;
    if (c.fairEnded) return;
    core::Amf updated(core::AmfKind::Array);
    updated["evt"] = "eventUpdated";
    updated["id"] = devcontent::kFairEventId;
    // The arrival being handled is included in the test: with 5 needed and 4 stored, 4 + 1 reaches
    // 5 and this arrival ends the fair. The closing update carries active false and no visit
    // count.
    if (c.fairVisits + 1 >= devcontent::kFairVisitsNeeded) {
        c.fairVisits = devcontent::kFairVisitsNeeded;
        c.fairEnded = true;
        updated["active"] = false;
        call.note += " fair ended";
    } else {
        ++c.fairVisits;
        updated["attrs"]["visits"] = c.fairVisits;
        call.note += " fair visits " + std::to_string(c.fairVisits);
    }
    call.changed = true;
    call.events.push_back(updated);
}

void addClanWarFields(core::Amf& clan, const std::string& war, const ClanStore& clans) {
    if (war.empty() || clanWarWinner(clans) != 0) return;
    clan["score"] = clanWarScore(clans, devcontent::kDevClanId);
    clan["emblemId"] = devcontent::kWarOwnEmblemId;
    core::Amf& attrs = clan["instanceAttrs"];
    attrs.setKind(core::AmfKind::Array);
    for (const devcontent::WarAttrFacts& attr : devcontent::kWarAttrs) attrs[attr.code] = attr.value;
}

// The result is empty, one or two events long. Any non-empty war value gives the declaration; only
// "started" adds the second event, with the enemy clan and its current score, and it must stay
// behind the declaration.
std::vector<core::Amf> clanWarEvents(const std::string& war, double now, const ClanStore& clans) {
    std::vector<core::Amf> out;
    if (war.empty() || clanWarWinner(clans) != 0) return out;
    core::Amf declared(core::AmfKind::Array);
    declared["evt"] = "clanWarDeclared";
    declared["clanWarStartTime"] = now + devcontent::kWarStartsIn;
    out.push_back(declared);
    if (war != "started") return out;
    core::Amf started(core::AmfKind::Array);
    started["evt"] = "clanWarStarted";
    started["clanWarFinishTime"] = now + devcontent::kWarLasts;
    started["alliancer"] = 0;
    core::Amf& enemy = started["oppClan"];
    enemy["id"] = devcontent::kWarEnemyClanId;
    enemy["title"] = devcontent::kWarEnemyTitle;
    enemy["kind"] = devcontent::kWarEnemyKind;
    enemy["level"] = devcontent::kWarEnemyLevel;
    enemy["emblemId"] = devcontent::kWarEnemyEmblemId;
    enemy["score"] = clanWarScore(clans, devcontent::kWarEnemyClanId);
    out.push_back(started);
    return out;
}

}  // namespace qm::devserver
