// The voyage of a boarded dock ship, kept in the ship's record so that it survives restarts:
// "voyage" {"phase", "trapAt", "trapEnd", "from", "to"} beside the usual state fields, and the
// ship's "log" of voyage records. Phases: 0 sailing towards the trap, 1 caught by the kraken (the
// voyage paused, the kraken's link among the character's area links), 2 sailing on to the finish,
// 3 arrived, the crew still together until a moment later (so that the arrival is the crew's).

#include <cstdio>
#include <string>
#include <vector>

#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

constexpr int kVoyageSailing = 0;
constexpr int kVoyageTrapped = 1;
constexpr int kVoyageFreed = 2;
constexpr int kVoyageArrived = 3;
/// The crew party ends this long after the arrival, in a message of its own.
constexpr double kVoyageCrewEndAfter = 1.0;
constexpr int kVoyageStartedCode = 1;   // kDockActCodes "sailStarted"
constexpr int kVoyageFinishedCode = 2;  // kDockActCodes "sailFinished"
static_assert(devcontent::kDockActCodes[0].value == kVoyageStartedCode &&
                  devcontent::kDockActCodes[1].value == kVoyageFinishedCode,
              "the journal's voyage codes");

int voyageKrakenLink() {
    return devcontent::seaBattleLinkId(devcontent::kAreaCount);
}

core::Amf voyageShipState(const core::Amf& ship, bool arrival) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "shipStateChanged";
    for (const char* key : {"id", "prevAreaTplId", "areaTplId", "state", "stateStart", "pauseTime", "stateFinish",
                            "durability", "holderFullness", "captain"})
        event[key] = ship.get(key);
    if (arrival) event["arrival"] = true;
    return event;
}

/// The character's link set, with the kraken's link while a trap holds one of its ships.
core::Amf voyageLinksEvent(const Character& c, bool kraken) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    core::Amf links = areaLinkSet(c.areaId, &c);
    if (kraken) links[std::to_string(voyageKrakenLink())] = devcontent::kQuestStatusNone;
    info["areaLinks"] = std::move(links);
    return info;
}

void voyageLog(core::Amf& ship, int uid, double time, int code) {
    core::Amf params(core::AmfKind::Array);
    params["from"] = ship.get("voyage").get("from").toInt();
    params["to"] = ship.get("voyage").get("to").toInt();
    params["holderFullness"] = ship.get("holderFullness").toInt();
    core::Amf record(core::AmfKind::Array);
    record["uid"] = uid;
    record["time"] = time;
    record["actCode"] = code;
    record["params"] = std::move(params);
    if (!ship.get("log").isArray()) ship["log"] = core::Amf(core::AmfKind::Array);
    // Zero-padded keys keep the records in their order.
    char key[16];
    std::snprintf(key, sizeof key, "%06zu", ship.get("log").members().size());
    ship["log"][key] = std::move(record);
}

core::Amf crewPartyInfo(const SessionState& session, const Character& c, const std::string& shipId) {
    core::Amf members(core::AmfKind::Array);
    core::Amf member = publicRecord(session, c, true);
    member["leader"] = true;
    members[std::to_string(c.uid)] = std::move(member);
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "partyInfo";
    event["id"] = shipId;
    event["members"] = std::move(members);
    event["tplId"] = devcontent::kSeaportPartyTplId;
    event["level"] = c.level;
    event["instance"] = false;
    return event;
}

}  // namespace

void startShipVoyage(SessionState& session, Character& c, const std::string& shipId, double now,
                     std::vector<core::Amf>& events) {
    core::Amf& ship = c.dock["ships"][shipId];
    core::Amf voyage(core::AmfKind::Array);
    voyage["phase"] = kVoyageSailing;
    voyage["trapAt"] = now + serverClock().span(devcontent::kVoyageTrapAfter);
    voyage["trapEnd"] = 0.0;
    voyage["from"] = ship.get("areaTplId").toInt();
    voyage["to"] = c.areaId;
    ship["voyage"] = std::move(voyage);
    ship["state"] = devcontent::kShipSailingState;
    ship["stateStart"] = now;
    ship["pauseTime"] = 0.0;
    ship["stateFinish"] = now + serverClock().span(devcontent::kVoyageSeconds);
    ship["captain"] = c.nick;
    voyageLog(ship, c.uid, now, kVoyageStartedCode);
    joinShipCrew(session, c.uid, shipId, devcontent::kSeaportPartyTplId);
    events.push_back(crewPartyInfo(session, c, shipId));
    events.push_back(voyageShipState(ship, false));
}

bool advanceShipVoyages(SessionState& session, Character& c, double now, std::vector<core::Amf>& events,
                        double& next) {
    if (!c.dock.isArray() || !c.dock.get("ships").isArray()) return false;
    std::vector<std::string> sailing;
    for (const auto& [id, ship] : c.dock.get("ships").members())
        if (ship.get("voyage").isArray()) sailing.push_back(id);
    bool changed = false;
    const auto sooner = [&next](double at) {
        if (at > 0 && (next == 0 || at < next)) next = at;
    };
    for (const std::string& id : sailing) {
        core::Amf& ship = c.dock["ships"][id];
        // A character away takes every step due at once, in order.
        for (;;) {
            core::Amf& voyage = ship["voyage"];
            const int phase = voyage.get("phase").toInt();
            if (phase == kVoyageSailing) {
                const double trapAt = voyage.get("trapAt").toDouble();
                if (trapAt > now) {
                    sooner(trapAt);
                    break;
                }
                voyage["phase"] = kVoyageTrapped;
                voyage["trapEnd"] = trapAt + serverClock().span(devcontent::kShipTrapSeconds);
                ship["pauseTime"] = trapAt;
                events.push_back(voyageShipState(ship, false));
                events.push_back(voyageLinksEvent(c, true));
            } else if (phase == kVoyageTrapped) {
                const double trapEnd = voyage.get("trapEnd").toDouble();
                if (trapEnd > now) {
                    sooner(trapEnd);
                    break;
                }
                // The finish moves later by the pause.
                const double paused = trapEnd - ship.get("pauseTime").toDouble();
                voyage["phase"] = kVoyageFreed;
                ship["stateFinish"] = ship.get("stateFinish").toDouble() + paused;
                ship["pauseTime"] = 0.0;
                events.push_back(voyageShipState(ship, false));
                events.push_back(voyageLinksEvent(c, false));
            } else if (phase == kVoyageFreed) {
                const double finish = ship.get("stateFinish").toDouble();
                if (finish > now) {
                    sooner(finish);
                    break;
                }
                voyageLog(ship, c.uid, finish, kVoyageFinishedCode);
                voyage["phase"] = kVoyageArrived;
                voyage["crewEndAt"] = finish + kVoyageCrewEndAfter;
                ship["state"] = devcontent::kShipIdleState;
                ship["stateStart"] = 0.0;
                ship["stateFinish"] = 0.0;
                ship["pauseTime"] = 0.0;
                events.push_back(voyageShipState(ship, true));
                // The crew's end goes in a later message: the arrival is read while it is the crew's.
                changed = true;
                sooner(finish + kVoyageCrewEndAfter);
                break;
            } else {
                const double crewEndAt = voyage.get("crewEndAt").toDouble();
                if (crewEndAt > now) {
                    sooner(crewEndAt);
                    break;
                }
                ship.erase("voyage");
                if (leaveShipCrew(session, c.uid, id)) {
                    core::Amf ended(core::AmfKind::Array);
                    ended["evt"] = "partyDissolved";
                    events.push_back(std::move(ended));
                }
                changed = true;
                break;
            }
            changed = true;
        }
    }
    return changed;
}

core::Amf shipLogRecords(const core::Amf& ship) {
    core::Amf records(core::AmfKind::Array);
    const core::Amf& log = ship.get("log");
    if (!log.isArray()) return records;
    int key = devcontent::kShipLogFirstKey;
    for (const auto& entry : log.members()) records[std::to_string(key++)] = entry.second;
    return records;
}

}  // namespace qm::devserver
