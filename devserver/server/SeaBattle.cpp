#include "devserver/server/SeaBattle.h"

#include <algorithm>
#include <string>

#include "devserver/content/SeaFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace dc = devcontent;

namespace {

/// The client's playback: a fire takes 0.45 s + 2.0 s, a round's close 1.5 s, in the client's
/// time (the clock's playback(): a client that plays back N times faster takes 1/N of them).
constexpr double kFirePlaybackSeconds = 2.45;
constexpr double kRoundClosePlaybackSeconds = 1.5;
/// A margin for the frames: the playback's steps end on frames, which a loaded machine draws late
/// by wall seconds however fast the client plays back, so the margin is not scaled.
constexpr double kPlaybackMargin = 1.0;
/// The spent shells of a battle leave the bag at the earliest this long after the client's
/// playback of its last round: a client on a loaded machine ends its playback seconds later
/// than the double counts, and until then it shows the battle's counts in the bag. Those are
/// late frames, wall seconds: neither the clock's scale nor the playback's shortens them.
constexpr double kSpentAfterPlayback = 6.0;
/// The bot captain recommends a second into each round.
constexpr double kRecommendDelay = 1.0;

core::Amf seaObject() { return core::Amf(core::AmfKind::Array); }

core::Amf intMap(const std::map<int, int>& values) {
    core::Amf out = seaObject();
    for (const auto& [key, value] : values) out[std::to_string(key)] = value;
    return out;
}

core::Amf holesMap(const std::map<int, std::map<int, int>>& holes) {
    core::Amf out = seaObject();
    for (const auto& [team, teamHoles] : holes) out[std::to_string(team)] = intMap(teamHoles);
    return out;
}

bool playerIs(const SeaBattle& b, int roleId) { return b.roleId == roleId; }

/// The gun of the bot gunner: the second when the player is a gunner too.
int botGunnerGun(const SeaBattle& b) { return playerIs(b, dc::kSeaGunnerRoleId) ? 2 : 1; }

core::Amf teammate(int id, int roleId, int roleIndex, const std::string& nick) {
    core::Amf t = seaObject();
    t["id"] = id;
    t["role"] = roleId;
    t["roleIndex"] = roleIndex;
    t["nick"] = nick;
    return t;
}

core::Amf crewOf(const Character& c) {
    const SeaBattle& b = c.seaBattle;
    core::Amf crew = seaObject();
    crew[std::to_string(kSeaPlayerTeammateId)] = teammate(kSeaPlayerTeammateId, b.roleId, 1, c.nick);
    for (const dc::SeaCrewFacts& bot : dc::kSeaCrew) {
        const int index = bot.roleId == dc::kSeaGunnerRoleId ? botGunnerGun(b) : (bot.roleId == b.roleId ? 2 : 1);
        crew[std::to_string(bot.id)] = teammate(bot.id, bot.roleId, index, bot.nick);
    }
    return crew;
}

core::Amf bgUsers(const Character& c) {
    core::Amf users = seaObject();
    const auto add = [&](int id, const std::string& nick, int roleId) {
        core::Amf u = seaObject();
        u["id"] = id;
        u["nick"] = nick;
        u["roleId"] = roleId;
        u["team"] = kSeaPlayerTeam;
        users[std::to_string(id)] = u;
    };
    add(kSeaPlayerTeammateId, c.nick, c.seaBattle.roleId);
    for (const dc::SeaCrewFacts& bot : dc::kSeaCrew) add(bot.id, bot.nick, bot.roleId);
    return users;
}

struct Fire {
    int part = 0;
    int ammo = dc::kSeaDefaultAmmoId;
    int gun = 1;
};

/// The round's fires of both teams, in the order the client plays them, applied to the battle:
/// the events' "fires" of each team, and the new holes by target team.
core::Amf playRound(SeaBattle& b, std::map<int, std::map<int, int>>& newHoles, std::vector<std::string>& log,
                    int& count) {
    std::vector<Fire> own;
    if (playerIs(b, dc::kSeaGunnerRoleId) && b.ordered.count("fire")) own.push_back({b.firePart, b.fireAmmo, 1});
    Fire bot{b.round % 3 + 1, dc::kSeaDefaultAmmoId, botGunnerGun(b)};
    if (auto it = b.recommendations.find(3); it != b.recommendations.end()) {
        bot.part = it->second.first;
        if (it->second.second > 0) bot.ammo = it->second.second;
    }
    own.push_back(bot);
    std::vector<Fire> enemy = {{b.turnWay != 0 ? 4 : dc::seaEnemyPart(b.round, 1), dc::kSeaDefaultAmmoId, 1},
                               {dc::seaEnemyPart(b.round, 2), dc::kSeaDefaultAmmoId, 2}};
    // Shields of the player's ship: the player's orders and the bot defender's recommended one.
    std::set<int> shields(b.shieldParts.begin(), b.shieldParts.end());
    if (auto it = b.recommendations.find(4); it != b.recommendations.end()) shields.insert(it->second.first);

    core::Amf fires = seaObject();
    const auto shoot = [&](const std::vector<Fire>& list, int firingTeam) {
        const int target = 3 - firingTeam;
        std::map<int, int> stops;  // part -> fires stopped by its shield
        core::Amf teamFires = seaObject();
        int key = 0;
        for (const Fire& f : list) {
            core::Amf fire = seaObject();
            fire["part"] = f.part;
            fire["roleIndex"] = f.gun;
            core::Amf holes = seaObject();
            int dmg = 0;
            std::string what;
            if (f.part >= 1 && f.part <= 3 && target == kSeaPlayerTeam && shields.count(f.part)) {
                const int stop = ++stops[f.part];
                fire["shieldDestroyed"] = stop == 2;
                what = "shield";
            } else if (f.part >= 1 && f.part <= 3) {
                const dc::SeaAmmoFacts* ammo = dc::seaAmmoFacts(f.ammo);
                dmg = ammo ? ammo->dmg : 0;
                const int hole = dc::seaHoleOf(b.round, f.gun);
                const int state = ammo && ammo->holeCnt == 2 ? 2 : 1;
                holes[std::to_string(hole)] = state;
                newHoles[target][hole] = state;
                b.hp[target] -= dmg;
                what = "hit " + std::to_string(dmg) + " hole " + std::to_string(hole);
            } else {
                what = f.part == 0 ? "short" : "over";
            }
            fire["dmg"] = dmg;
            fire["holes"] = holes;
            teamFires[std::to_string(key++)] = fire;
            log.push_back("seaFight " + std::to_string(b.id) + " round " + std::to_string(b.round) + " fire team " +
                          std::to_string(firingTeam) + " gun " + std::to_string(f.gun) + " part " +
                          std::to_string(f.part) + " " + what);
        }
        fires[std::to_string(firingTeam)] = teamFires;
        return static_cast<int>(list.size());
    };
    count = shoot(own, kSeaPlayerTeam) + shoot(enemy, kSeaEnemyTeam);
    return fires;
}

/// The end of the current round: the round's event; the battle's hull points and holes as the
/// client has them after playing it back.
core::Amf finishRound(SeaBattle& b, double now, std::vector<std::string>& log) {
    const std::map<int, int> hpBefore = b.hp;
    const std::map<int, std::map<int, int>> holesBefore = b.holes;
    std::map<int, std::map<int, int>> newHoles;
    int fireCount = 0;
    core::Amf fires = playRound(b, newHoles, log, fireCount);
    std::map<int, int> dots;
    for (int team : {kSeaPlayerTeam, kSeaEnemyTeam}) {
        int large = 0;
        if (auto it = holesBefore.find(team); it != holesBefore.end())
            for (const auto& [hole, state] : it->second) large += state == 3 ? 1 : 0;
        dots[team] = large * dc::kSeaDotsPerLargeHole;
        b.hp[team] -= dots[team];
        auto& holes = b.holes[team];
        for (auto& [hole, state] : holes)
            if (state == 1 || state == 2) ++state;
        for (const auto& [hole, state] : newHoles[team]) holes[hole] = state;
    }
    const bool last = b.round >= dc::kSeaRoundCount;
    core::Amf event = seaObject();
    event["evt"] = "seaFightNewRound";
    event["round"] = last ? b.round : b.round + 1;
    event["lastRound"] = last;
    b.playbackEnd = std::max(b.playbackEnd, now) +
                    serverClock().playback(fireCount * kFirePlaybackSeconds + kRoundClosePlaybackSeconds) +
                    kPlaybackMargin;
    // The crew's orders for the next round are open for a round's time once the client has
    // played this one back (its controls are shut during the playback).
    const double nextRoundEnd = std::max(now, b.playbackEnd) + serverClock().span(dc::kSeaRoundSeconds);
    event["newRoundTime"] = last ? 0.0 : nextRoundEnd;
    event["fires"] = fires;
    event["dots"] = intMap(dots);
    event["holes"] = holesMap(holesBefore);
    event["shipHp"] = intMap(hpBefore);
    log.push_back("seaFight " + std::to_string(b.id) + " round " + std::to_string(b.round) + " hp " +
                  std::to_string(b.hp[kSeaPlayerTeam]) + ":" + std::to_string(b.hp[kSeaEnemyTeam]) + " holes " +
                  seaHolesText(b.holes));
    // The next round's orders start empty.
    b.ordered.clear();
    b.firePart = b.fireAmmo = 0;
    b.shieldParts.clear();
    b.turnWay = 0;
    b.recommendations.clear();
    if (last) {
        b.winner = b.hp[kSeaPlayerTeam] >= b.hp[kSeaEnemyTeam] ? kSeaPlayerTeam : kSeaEnemyTeam;
        b.roundEnd = 0;
        b.recommendAt = 0;
        b.finishAt = std::max(now, b.playbackEnd);
        // The client shows the battle's counts in the bag until it has played the battle back;
        // the spent shells leave the bag only after that, whatever the clock's and the playback's
        // scales.
        if (!b.spentShells.empty())
            b.spentAt = std::max(now + serverClock().span(kSeaSpentShellsDelay), b.playbackEnd + kSpentAfterPlayback);
    } else {
        ++b.round;
        b.roundEnd = nextRoundEnd;
        b.recommendAt = now + serverClock().span(kRecommendDelay);
    }
    return event;
}

core::Amf recommendationEvent(const SeaBattle& b) {
    core::Amf r = seaObject();
    r["id"] = kSeaPlayerTeammateId;
    if (playerIs(b, dc::kSeaGunnerRoleId)) {
        r["part"] = (b.round + 1) % 3 + 1;
        r["ammo"] = dc::kSeaRecommendedAmmoId;
    } else {
        r["part"] = dc::seaEnemyPart(b.round, 1);
    }
    core::Amf event = seaObject();
    event["evt"] = "seaFightRecommendation";
    event["recommendation"] = r;
    return event;
}

/// The bag's units of each real shell's template, by ammunition id.
std::map<int, int> seaShellsInBag(const Character& c) {
    std::map<int, int> counts;
    for (const dc::SeaAmmoFacts& ammo : dc::kSeaAmmo) {
        if (ammo.itemTplId == 0) continue;
        int have = 0;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == ammo.itemTplId) have += itemUnitsIn(item, "bag");
        counts[ammo.id] = have;
    }
    return counts;
}

/// The battle's award (SeaFacts.h) goes to the character: money, experience with its level rise,
/// the item's units joining the bag's stack. The events that tell it go to `events`; the results
/// name what was given (nothing for an award of zeros).
void giveSeaAward(const SessionState& session, Character& c, const SeaBattle& b, double now,
                  core::Amf& results, std::vector<core::Amf>& events, std::vector<std::string>& logLines) {
    const dc::SeaAwardFacts* award = dc::seaAwardFacts(b.tplId, b.winner == kSeaPlayerTeam);
    if (!award || (award->money <= 0 && award->exp <= 0 && award->itemCount <= 0)) {
        logLines.push_back("seaFight " + std::to_string(b.id) + " award none to " + std::to_string(c.uid));
        return;
    }
    if (award->itemTplId != 0 && award->itemCount > 0) {
        // A stacked template comes as one event holding all the units, any other as one item a unit.
        const int unitsPerEvent = dc::itemStacked(award->itemTplId) ? award->itemCount : 1;
        for (core::Amf& info : giveItemUnits(c, award->itemTplId, award->itemCount, now)) {
            results["dropItems"][info.get("id").toString()] = unitsPerEvent;
            info["place"] = itemPlaceCounts(info);
            events.push_back(std::move(info));
        }
    }
    c.gameMoney += award->money;
    c.exp += award->exp;
    core::Amf user = seaObject();
    user["evt"] = "userInfo";
    user["exp"] = c.exp;
    riseOnExperience(session, c, user);
    user["money"]["1"] = c.gameMoney;
    user["money"]["2"] = c.realMoney;
    events.push_back(std::move(user));
    if (award->exp > 0) results["exp"] = award->exp;
    if (award->money > 0) results["money"]["1"] = award->money;
    logLines.push_back("seaFight " + std::to_string(b.id) + " award money " + std::to_string(award->money) + " exp " +
                       std::to_string(award->exp) + " item " + std::to_string(award->itemTplId) + "x" +
                       std::to_string(award->itemCount) + " to " + std::to_string(c.uid));
}

void soonest(double at, double& earliest) {
    if (at > 0 && (earliest == 0 || at < earliest)) earliest = at;
}

}  // namespace

std::string seaHolesText(const std::map<int, std::map<int, int>>& holes) {
    std::string text;
    for (const auto& [team, teamHoles] : holes) {
        std::string entries;
        for (const auto& [hole, state] : teamHoles)
            entries += (entries.empty() ? "" : ",") + std::to_string(hole) + "=" + std::to_string(state);
        if (entries.empty()) continue;
        text += (text.empty() ? "" : ";") + std::to_string(team) + ":" + entries;
    }
    return text.empty() ? "-" : text;
}

int seaRoleId(const std::string& role) {
    for (const dc::SeaRoleFacts& r : dc::kSeaRoles)
        if (role == r.code) return r.id;
    return 0;
}

void startSeaBattle(SessionState& session, Character& c, const std::string& role, int returnArea, double now,
                    std::vector<core::Amf>& events, std::vector<std::string>& logLines) {
    SeaBattle b;
    b.active = true;
    b.id = ++session.lastSeaBattleId;
    b.tplId = dc::seaFightTplOfArea(c.areaId);
    b.roleId = seaRoleId(role);
    if (b.roleId == 0) b.roleId = dc::kSeaGunnerRoleId;
    b.returnArea = returnArea;
    b.phaseEnd = now + serverClock().span(dc::kSeaWaitingSeconds);
    b.scoreAt = now + serverClock().span(dc::kSeaScoreTickSeconds);
    b.hp = {{kSeaPlayerTeam, dc::kSeaShipMaxHp}, {kSeaEnemyTeam, dc::kSeaShipMaxHp}};
    c.seaBattle = b;
    core::Amf info = seaObject();
    info["evt"] = "bgInfo";
    info["tplId"] = dc::kSeaBgTplId;
    info["phaseId"] = dc::kSeaWaitingPhaseId;
    info["phaseFinishTime"] = b.phaseEnd;
    info["team"] = kSeaPlayerTeam;
    info["users"] = bgUsers(c);
    events.push_back(info);
    // The crew member is told his duty.
    core::Amf duty = seaObject();
    duty["evt"] = "notification";
    duty["notificationId"] = dc::kSeaDutyNoticeId;
    duty["description"] = dc::seaRoleFacts(b.roleId)->duty;
    events.push_back(duty);
    logLines.push_back("seaFight " + std::to_string(b.id) + " start " + std::to_string(c.uid) + " as " + role +
                       " back to " + std::to_string(returnArea));
}

core::Amf seaFightStateEvent(const Character& c, double /*now*/) {
    const SeaBattle& b = c.seaBattle;
    core::Amf s = seaObject();
    s["evt"] = "seaFightState";
    s["id"] = b.id;
    s["tplId"] = b.tplId;
    s["started"] = 1;
    s["finished"] = 0;
    s["round"] = b.round;
    s["lastRound"] = false;
    s["newRoundTime"] = b.roundEnd;
    s["team"] = kSeaPlayerTeam;
    s["roleIndex"] = 1;
    s["captainRoleId"] = dc::kSeaCaptainRoleId;
    s["gunnerRoleId"] = dc::kSeaGunnerRoleId;
    s["defenderRoleId"] = dc::kSeaDefenderRoleId;
    s["engeneerRoleId"] = dc::kSeaEngineerRoleId;
    s["shipMaxHp"] = dc::kSeaShipMaxHp;
    s["teammates"] = crewOf(c);
    core::Amf ships = seaObject();
    ships["1"]["tplId"] = dc::kShipTpls[0].id;
    ships["2"]["tplId"] = dc::kShipTpls[1].id;
    s["ships"] = ships;
    s["holes"] = holesMap(b.holes);
    core::Amf ammo = seaObject();
    if (b.tplId == dc::kSeaRealShellsTplId) ammo[std::to_string(b.id)] = intMap(b.shells);
    s["ammo"] = ammo;
    s["shipHp"] = intMap(b.hp);
    return s;
}

bool takeSpentSeaShells(Character& c, double now, std::vector<core::Amf>& events, std::vector<std::string>& logLines,
                        double& earliest) {
    SeaBattle& b = c.seaBattle;
    if (b.spentAt <= 0) return false;
    if (b.spentAt > now) {
        soonest(b.spentAt, earliest);
        return false;
    }
    // Worked on a copy: the bag changes as a whole or not at all.
    core::Amf items = c.items;
    std::vector<core::Amf> out;
    std::string taken;
    for (const auto& [ammoId, spent] : b.spentShells) {
        const dc::SeaAmmoFacts* ammo = dc::seaAmmoFacts(ammoId);
        if (!ammo || ammo->itemTplId == 0) continue;
        int left = spent;
        std::vector<std::string> ids;
        for (const auto& [id, item] : items.members())
            if (item.get("itemTplId").toInt() == ammo->itemTplId && itemUnitsIn(item, "bag") > 0) ids.push_back(id);
        for (const std::string& id : ids) {
            if (left <= 0) break;
            core::Amf& item = items[id];
            core::Amf places = itemPlaceCounts(item);
            const int units = places.get("bag").toInt();
            const int take = std::min(units, left);
            left -= take;
            if (units - take > 0)
                places["bag"] = units - take;
            else
                places.erase("bag");
            if (places.members().empty()) {
                items.erase(id);
                core::Amf drop = seaObject();
                drop["evt"] = "itemDrop";
                drop["id"] = id;
                out.push_back(std::move(drop));
                continue;
            }
            item["place"] = places;
            core::Amf info = item;
            info["place"] = places;
            info["evt"] = "itemInfo";
            out.push_back(std::move(info));
        }
        taken += (taken.empty() ? "" : ",") + std::to_string(ammoId) + "=" + std::to_string(spent - left);
    }
    c.items = std::move(items);
    b.spentShells.clear();
    b.spentAt = 0;
    for (auto& e : out) events.push_back(std::move(e));
    logLines.push_back("seaFight spent shells " + (taken.empty() ? std::string("-") : taken) + " left the bag of " +
                       std::to_string(c.uid));
    return !out.empty();
}

bool runDueSeaBattle(const SessionState& session, Character& c, double now, std::vector<core::Amf>& events,
                     std::vector<std::string>& logLines, double& earliest) {
    SeaBattle& b = c.seaBattle;
    if (!b.active) return false;
    // The waiting phase's score ticks, each due one on its own (a late timer catches up).
    while (!b.started && b.scoreAt > 0 && b.scoreAt <= now && b.scoreAt < b.phaseEnd) {
        b.scoreAt += serverClock().span(dc::kSeaScoreTickSeconds);
        b.score += dc::kSeaScoreTick;
        core::Amf add = seaObject();
        add["evt"] = "bgAddAttr";
        add[dc::kSeaScoreAttr] = dc::kSeaScoreTick;
        events.push_back(add);
        logLines.push_back("seaFight " + std::to_string(b.id) + " seaScore " + std::to_string(b.score));
    }
    if (!b.started && b.phaseEnd <= now) {
        b.started = true;
        b.scoreAt = 0;
        if (b.tplId == dc::kSeaRealShellsTplId) b.shells = seaShellsInBag(c);
        b.round = 1;
        b.roundEnd = now + serverClock().span(dc::kSeaFirstRoundSeconds);
        if (!playerIs(b, dc::kSeaCaptainRoleId) && !playerIs(b, dc::kSeaEngineerRoleId))
            b.recommendAt = now + serverClock().span(kRecommendDelay);
        core::Amf phase = seaObject();
        phase["evt"] = "bgPhaseStarted";
        phase["phaseId"] = dc::kSeaBattlePhaseId;
        phase["phaseFinishTime"] = b.roundEnd + (dc::kSeaRoundCount - 1) * serverClock().span(dc::kSeaRoundSeconds);
        events.push_back(phase);
        events.push_back(seaFightStateEvent(c, now));
        logLines.push_back("seaFight " + std::to_string(b.id) + " battle round 1");
    }
    if (b.started && b.recommendAt > 0 && b.recommendAt <= now) {
        b.recommendAt = 0;
        if (!playerIs(b, dc::kSeaCaptainRoleId) && !playerIs(b, dc::kSeaEngineerRoleId)) {
            events.push_back(recommendationEvent(b));
            logLines.push_back("seaFight " + std::to_string(b.id) + " recommendation round " + std::to_string(b.round));
        }
    }
    if (b.started && b.roundEnd > 0 && b.roundEnd <= now) {
        events.push_back(finishRound(b, now, logLines));
        if (b.roundEnd > 0 && !playerIs(b, dc::kSeaCaptainRoleId) && !playerIs(b, dc::kSeaEngineerRoleId))
            b.recommendAt = now + serverClock().span(kRecommendDelay);
        else if (b.roundEnd > 0)
            b.recommendAt = 0;
    }
    bool changed = false;
    if (b.finishAt > 0 && b.finishAt <= now) {
        b.finishAt = 0;
        // The end shown and the award with the way back go in one step, stored before it is sent:
        // a stop between them would show a win the next start does not know.
        b.resultsAt = now;
        core::Amf finish = seaObject();
        finish["evt"] = "bgFinish";
        finish["winnerTeam"] = b.winner;
        events.push_back(finish);
        logLines.push_back("seaFight " + std::to_string(b.id) + " bgFinish winner " + std::to_string(b.winner));
    }
    if (b.resultsAt > 0 && b.resultsAt <= now) {
        core::Amf results = seaObject();
        results["evt"] = "processResults";
        results["type"] = "bg";
        results["bgTplId"] = dc::kSeaBgTplId;
        results["winner"] = b.winner == kSeaPlayerTeam;  // the player's side won
        // The award is given with the way back: the caller stores both at once.
        std::vector<core::Amf> awardEvents;
        giveSeaAward(session, c, b, now, results, awardEvents, logLines);
        for (auto& e : awardEvents) events.push_back(std::move(e));
        events.push_back(results);
        const int back = b.returnArea;
        core::Amf info = seaObject();
        info["evt"] = "userInfo";
        info["areaId"] = back;
        info["areaLinks"] = areaLinkSet(back, &c);
        events.push_back(info);
        logLines.push_back("seaFight " + std::to_string(b.id) + " over, back to " + std::to_string(back));
        c.areaId = back;
        SeaBattle over;  // the spent shells outlive the battle until they leave the bag
        over.spentShells = b.spentShells;
        over.spentAt = b.spentAt;
        c.seaBattle = over;
        changed = true;
    }
    if (c.seaBattle.active) {
        soonest(b.phaseEnd > now ? b.phaseEnd : 0, earliest);
        soonest(!b.started && b.scoreAt < b.phaseEnd ? b.scoreAt : 0, earliest);
        soonest(b.recommendAt, earliest);
        soonest(b.roundEnd, earliest);
        soonest(b.finishAt, earliest);
        soonest(b.resultsAt, earliest);
    }
    return changed;
}

}  // namespace qm::devserver
