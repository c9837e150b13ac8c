// Attacks on the characters' farm points (--farm_attack=SECONDS): the delay after a sowing the
// generated raider attacks the point; the double's timer tells the character, when online, with
// "farmPointAttacked", and the attack stays open a while. "defendFarmPoint" ends it, only from
// the point's own location: the double prices no route the client names, so a command carrying
// a cost or a route is refused. The attacks live in memory.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kNoAttack = "Нападения нет";
const char* const kFarFromAttack = "Вы далеко от места нападения";
const char* const kMoveFirst = "Сначала переместитесь к месту";
const char* const kNoSuchAttackedPoint = "Точка не найдена";

core::Amf raiderRecord(int areaId) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = devcontent::kRaiderId;
    record["nick"] = devcontent::kRaiderNick;
    record["level"] = devcontent::kRaiderLevel;
    record["kind"] = devcontent::kRaiderKind;
    record["gender"] = 1;
    record["rank"] = 0;
    record["rank2"] = 0;
    record["online"] = true;
    record["areaId"] = areaId;
    return record;
}

void farmDefend(CommandCall& call) {
    const Character& c = call.character;
    if (call.msg.find("cost") || call.msg.find("path")) return call.fail(kMoveFirst);
    int pointId = 0;
    if (!commandWholeNumber(call.msg.get("farmPointId"), pointId)) return call.fail(kNoSuchAttackedPoint);
    call.note = "point " + std::to_string(pointId);
    FarmRaids& attacks = call.session.farmAttacks;
    std::lock_guard<std::mutex> lock(attacks.mutex);
    auto character = attacks.byCharacter.find(c.uid);
    if (character == attacks.byCharacter.end()) return call.fail(kNoAttack);
    auto attack = character->second.find(pointId);
    if (attack == character->second.end() || attack->second.openUntil <= 0 || attack->second.openUntil < call.now)
        return call.fail(kNoAttack);
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    if (!point || point->areaId != c.areaId) return call.fail(kFarFromAttack);
    character->second.erase(attack);
    if (character->second.empty()) attacks.byCharacter.erase(character);
    call.note += " defended";
}

}  // namespace

void setFarmAttackDelay(SessionState& session, double seconds) {
    FarmRaids& attacks = session.farmAttacks;
    std::lock_guard<std::mutex> lock(attacks.mutex);
    attacks.delay = seconds > 0 ? seconds : 0;
}

void scheduleFarmAttack(SessionState& session, const Character& character, int farmPointId, double now) {
    FarmRaids& attacks = session.farmAttacks;
    std::lock_guard<std::mutex> lock(attacks.mutex);
    if (attacks.delay <= 0 || !devcontent::farmPointFacts(farmPointId)) return;
    attacks.byCharacter[character.uid][farmPointId] = FarmAttack{now + attacks.delay, 0};
}

void takeDueFarmAttacks(SessionState& session, const Character& character, double now,
                        std::vector<core::Amf>& events, double& earliest) {
    FarmRaids& attacks = session.farmAttacks;
    std::lock_guard<std::mutex> lock(attacks.mutex);
    auto found = attacks.byCharacter.find(character.uid);
    if (found == attacks.byCharacter.end()) return;
    std::map<int, FarmAttack>& points = found->second;
    for (auto it = points.begin(); it != points.end();) {
        FarmAttack& attack = it->second;
        if (attack.openUntil > 0) {
            // Told: it stays open its while, then is forgotten.
            if (attack.openUntil < now) {
                it = points.erase(it);
                continue;
            }
        } else if (attack.due > now) {
            if (earliest == 0 || attack.due < earliest) earliest = attack.due;
        } else if (attack.due + devcontent::kFarmAttackOpenSeconds < now) {
            it = points.erase(it);  // the character was away the whole while
            continue;
        } else {
            const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(it->first);
            core::Amf evt(core::AmfKind::Array);
            evt["evt"] = "farmPointAttacked";
            evt["id"] = it->first;
            // The client's event reads the attacker from "pretender"; "user" carries the same record.
            evt["pretender"] = raiderRecord(point ? point->areaId : 0);
            evt["user"] = evt.get("pretender");
            events.push_back(std::move(evt));
            attack.openUntil = now + devcontent::kFarmAttackOpenSeconds;
        }
        ++it;
    }
    if (points.empty()) attacks.byCharacter.erase(found);
}

void addFarmAttackCommands(CommandTable& table) { table.add("defendFarmPoint", farmDefend); }

}  // namespace qm::devserver
