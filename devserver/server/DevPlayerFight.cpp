// The double's fight of two players: its start, the turn passing between the two copies, the turn
// clock's lost turns, and its end for both (or for one whose other copy is gone).
#include "devserver/server/DevFight.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFightSteps.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "devserver/server/QuestProgress.h"

namespace qm::devserver {

namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

/// The award of a won fight of two players added to the character; its "userInfo" tells the new
/// totals.
Amf payPlayerFightWin(const SessionState& session, Character& c) {
    const facts::PlayerFightAwardFacts& award = facts::kPlayerFightWin;
    c.exp += award.exp;
    c.gameMoney += award.money;
    c.honor += award.honor;
    Amf info = fightEvent("userInfo");
    info["exp"] = c.exp;
    riseOnExperience(session, c, info);
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    info["honor"] = c.honor;
    return info;
}

/// The turn order of a fight of two players: the first team, then the second, then the next
/// round.
void advanceTurn(DevFight& f) {
    if (f.turnTeam == facts::kPlayerTeam) {
        f.turnTeam = facts::kMonsterTeam;
    } else {
        f.turnTeam = facts::kPlayerTeam;
        ++f.round;
    }
}

/// The fighters' values of one copy of a fight of two players in the other copy, each in the
/// other's place.
void mirrorFighters(const DevFight& from, DevFight& to) {
    auto take = [](const DevFighter& a, DevFighter& b) {
        b.hp = a.hp;
        b.mp = a.mp;
        b.stand = a.stand;
        b.guarded = a.guarded;
    };
    take(from.player, to.monster());
    take(from.monster(), to.player);
    to.round = from.round;
    to.turnTeam = from.turnTeam;
    to.turnEnds = from.turnEnds;
    to.idleTurns = from.idleTurns;
}

/// The turn of the caller (a fight of two players) ends with the line so far: the turn passes to
/// the other, or, while the other is stunned, the other skips it and the caller goes on in the
/// next round. The fighter whose turn starts regains its mana, its shield drops at its round, the
/// clock runs anew; both hear the new round and whose turn it is. The other copy gets every
/// change.
void passPlayerTurn(CommandCall& call, DevFight& theirs, std::string line) {
    DevFight& mine = call.character.fight;
    const int peer = mine.peerUid;
    auto both = [&](const Amf& e) {
        call.events.push_back(e);
        call.othersEvents.emplace_back(peer, e);
    };
    advanceTurn(mine);
    DevFight* starter = &theirs;
    if (mine.monsterStunnedRound != 0) {
        Amf drop = fightEvent("effDrop");
        drop["id"] = mine.stunEffectId;
        drop["targetId"] = mine.monster().id;
        both(drop);
        mine.monsterStunnedRound = 0;
        mine.stunEffectId = 0;
        line += ", " + std::to_string(mine.monster().id) + " is stunned";
        advanceTurn(mine);
        starter = &mine;
    }
    call.logLines.push_back(std::move(line));
    mirrorFighters(mine, theirs);
    DevFight& waiter = starter == &mine ? theirs : mine;
    DevFighter& who = starter->player;
    const int regained = std::min(facts::kFightManaPerRound, who.maxMp - who.mp);
    if (regained > 0) {
        who.mp += regained;
        waiter.monster().mp = who.mp;
        Amf mana = fightEvent("mana");
        mana["targetId"] = who.id;
        mana["mp"] = regained;
        both(mana);
    }
    if (starter->shieldEffectId != 0 && starter->round >= starter->shieldDropRound) {
        Amf drop = fightEvent("effDrop");
        drop["id"] = starter->shieldEffectId;
        drop["targetId"] = who.id;
        both(drop);
        starter->shieldEffectId = 0;
        starter->shieldDropRound = 0;
    }
    const double turn = serverClock().span(facts::kFightTurnSeconds);
    mine.turnEnds = theirs.turnEnds = call.now + turn;
    Amf round = fightEvent("newRound");
    round["persId"] = who.id;
    round["round"] = starter->round;
    both(round);
    Amf now = fightEvent("attackNow");
    now["persId"] = who.id;
    now["remained"] = turn;
    now["hp"] = who.hp;
    now["mp"] = who.mp;
    now["nextStands"] = offeredStands();
    both(now);
    // The waiting player's copy takes its health and mana from this event too.
    Amf wait = fightEvent("attackWait");
    wait["persId"] = waiter.player.id;
    wait["remained"] = turn;
    wait["hp"] = waiter.player.hp;
    wait["mp"] = waiter.player.mp;
    both(wait);
    call.othersChanges.emplace_back(peer, [copy = theirs](Character& other) {
        if (other.fight.id == copy.id) other.fight = copy;
    });
}

}  // namespace

/// The other player's copy of the caller's fight of two players; null when that player holds
/// none of this fight.
const DevFight* peerCopy(const CommandCall& call) {
    const DevFight& f = call.character.fight;
    const Character* peer = call.players.findByUid(f.peerUid);
    return peer && peer->fight.active() && peer->fight.id == f.id ? &peer->fight : nullptr;
}

/// Ends a fight of two players for both: the given team wins (0: neither). A fight fought to a
/// death pays its winner from the facts and counts as a duel won for its battle-master task; a
/// flight or an idle end pays nobody and counts for no one.
/// Each player keeps the health the fight left it; the finish, the health and the results reach
/// both, and neither account file names the fight any more.
void finishPlayerFight(CommandCall& call, int winnerTeam, PlayerFightEnd end) {
    Character& c = call.character;
    const DevFight f = c.fight;
    const DevFight* theirs = peerCopy(call);
    const Character* peer = theirs ? call.players.findByUid(f.peerUid) : nullptr;
    const bool callerWon = winnerTeam == f.player.team;
    const bool fled = end == PlayerFightEnd::Flight;
    const bool paid = end == PlayerFightEnd::Death;
    auto results = [&](int team, int dmg, bool won) {
        Amf r = fightEvent("fightResults");
        r["fightId"] = f.id;
        r["fightTitle"] = "Бой: " + (team == f.player.team ? f.monsterTitle : c.nick);
        // Only the one who fled left the fight; for the other it is over, won.
        r["finish"] = !(fled && team == f.player.team);
        r["pvp"] = true;
        r["areaId"] = f.areaId;
        r["winnerTeam"] = winnerTeam;
        r["team"] = team;
        r["dmg"] = dmg;
        r["killCnt"] = won && paid ? 1 : 0;
        if (won && paid) {
            r["exp"] = facts::kPlayerFightWin.exp;
            r["money"] = facts::kPlayerFightWin.money;
            r["honor"] = facts::kPlayerFightWin.honor;
        }
        return r;
    };
    Amf finish = fightEvent("fightFinish");
    finish["winnerTeam"] = winnerTeam;

    // The caller: its health, its results, its award and the places of what it drank.
    if (setHealth(c, f.player.hp, call.now)) call.changed = true;
    c.playerFight = Amf();
    call.changed = true;
    call.events.push_back(finish);
    call.events.push_back(healthInfoEvent(c, call.now));
    call.events.push_back(results(f.player.team, f.playerDmg, callerWon));
    if (callerWon && paid) {
        call.events.push_back(payPlayerFightWin(call.session, c));
        for (Amf& event : questDuelWon(call.session, c, call.now)) call.events.push_back(std::move(event));
        call.changed = true;
    }
    for (Amf& info : potionInfos(c, f.potionsUsed)) call.events.push_back(std::move(info));

    // The other player, on its own copy, the same way.
    const int peerHp = f.monster().hp;
    const HealthTimes peerHealth = healthTimesFor(peerHp, call.now);
    Amf peerInfo = fightEvent("userInfo");
    peerInfo["hpT0"] = peerHealth.t0;
    peerInfo["hpT1"] = peerHealth.t1;
    call.othersEvents.emplace_back(f.peerUid, finish);
    call.othersEvents.emplace_back(f.peerUid, std::move(peerInfo));
    if (peer) {
        call.othersEvents.emplace_back(f.peerUid, results(f.monster().team, theirs->playerDmg, !callerWon));
        if (!callerWon && paid) {
            Character paidPeer = *peer;
            call.othersEvents.emplace_back(f.peerUid, payPlayerFightWin(call.session, paidPeer));
            for (Amf& event : questDuelWon(call.session, paidPeer, call.now))
                call.othersEvents.emplace_back(f.peerUid, std::move(event));
        }
        for (Amf& info : potionInfos(*peer, theirs->potionsUsed))
            call.othersEvents.emplace_back(f.peerUid, std::move(info));
        call.othersChanges.emplace_back(
            f.peerUid, [&session = call.session, id = f.id, hp = peerHp, now = call.now,
                        pay = !callerWon && paid](Character& other) {
                if (other.fight.id != id) return;
                other.fight = DevFight();
                other.playerFight = Amf();
                setHealth(other, hp, now);
                if (!pay) return;
                payPlayerFightWin(session, other);
                questDuelWon(session, other, now);
            });
    }
    call.logLines.push_back("fight " + f.id + " finish winner " + std::to_string(winnerTeam) +
                            (fled ? " (fled)" : end == PlayerFightEnd::Unplayed ? " (unplayed)" : ""));
    if (winnerTeam != 0)
        settleClanAssault(call, f.assaultId, callerWon ? c.uid : f.peerUid, callerWon ? f.peerUid : c.uid);
    c.fight = DevFight();
}

/// The caller's fight of two players whose other copy is gone: it ends for the caller alone,
/// without rewards, keeping the health it left.
void dropOrphanFight(CommandCall& call) {
    Character& c = call.character;
    const DevFight f = c.fight;
    if (setHealth(c, f.player.hp, call.now)) call.changed = true;
    c.playerFight = Amf();
    call.changed = true;
    Amf finish = fightEvent("fightFinish");
    finish["winnerTeam"] = f.player.team;
    call.events.push_back(std::move(finish));
    call.events.push_back(healthInfoEvent(c, call.now));
    Amf r = fightEvent("fightResults");
    r["fightId"] = f.id;
    r["fightTitle"] = "Бой: " + f.monsterTitle;
    r["finish"] = false;
    r["pvp"] = true;
    r["areaId"] = f.areaId;
    r["winnerTeam"] = f.player.team;
    r["team"] = f.player.team;
    r["dmg"] = f.playerDmg;
    r["killCnt"] = 0;
    call.events.push_back(std::move(r));
    call.logLines.push_back("fight " + f.id + " ends for " + std::to_string(c.uid) +
                            ": the other side is gone");
    c.fight = DevFight();
}

/// After the caller's own step in a fight of two players (its events from `first` on): the other
/// hears them and its copy takes them; the other's death ends the fight with the caller's win, a
/// step that ends the turn passes it.
void afterPlayerStep(CommandCall& call, std::size_t first, std::string line, bool killed, bool endsTurn,
                     bool played) {
    DevFight& mine = call.character.fight;
    const DevFight* found = peerCopy(call);
    if (!found) return dropOrphanFight(call);
    mine.idleTurns = played ? 0 : mine.idleTurns + 1;
    for (std::size_t i = first; i < call.events.size(); ++i)
        call.othersEvents.emplace_back(mine.peerUid, call.events[i]);
    if (killed) {
        call.logLines.push_back(std::move(line));
        return finishPlayerFight(call, mine.player.team, PlayerFightEnd::Death);
    }
    DevFight theirs = *found;
    // The potions the other drank stay its own; everything else follows this copy.
    if (endsTurn) return passPlayerTurn(call, theirs, std::move(line));
    call.logLines.push_back(std::move(line));
    mirrorFighters(mine, theirs);
    call.othersChanges.emplace_back(mine.peerUid, [copy = theirs](Character& other) {
        if (other.fight.id == copy.id) other.fight = copy;
    });
}

void startPlayerFight(CommandCall& call, const Character& target, int assaultId) {
    Character& c = call.character;
    const std::string id = nextFightId(call.session);
    auto sideOf = [&](const Character& self, int team, const Character& peer) {
        DevFight f;
        f.id = id;
        f.areaId = self.areaId;
        f.started = call.now;
        f.monsterTitle = peer.nick;
        f.round = 1;
        f.turnTeam = facts::kPlayerTeam;
        f.pvp = true;
        f.peerUid = peer.uid;
        f.assaultId = assaultId;
        f.player = {self.uid, team, self.level, healthAt(self, call.now), facts::kFightPlayerHp,
                    facts::kFightPlayerMp, facts::kFightPlayerMp, false, 0, std::string(), 0, {}};
        const int peerTeam = team == facts::kPlayerTeam ? facts::kMonsterTeam : facts::kPlayerTeam;
        f.monsters.push_back({peer.uid, peerTeam, peer.level, healthAt(peer, call.now), facts::kFightPlayerHp,
                              facts::kFightPlayerMp, facts::kFightPlayerMp, false, 0, peer.nick, 0, {}});
        // The other player shows as a player: its kind, gender, looks and worn items.
        f.peerLook = Amf(AmfKind::Array);
        f.peerLook["kind"] = peer.kind;
        f.peerLook["gender"] = peer.gender;
        if (peer.outward.isArray()) f.peerLook["outward"] = peer.outward;
        f.peerLook["parts"] = wornParts(peer);
        // The first team's turn runs on the clock from the start.
        f.turnEnds = call.now + serverClock().span(facts::kFightTurnSeconds);
        return f;
    };
    // What the account files keep of it, so that a fight a restart cuts off ends at the next entry.
    auto kept = [&](const DevFight& f) {
        Amf record = Amf(AmfKind::Array);
        record["id"] = f.id;
        record["areaId"] = f.areaId;
        record["title"] = f.monsterTitle;
        record["team"] = f.player.team;
        return record;
    };
    DevFight targetSide = sideOf(target, facts::kMonsterTeam, c);
    c.fight = sideOf(c, facts::kPlayerTeam, target);
    c.playerFight = kept(c.fight);
    call.changed = true;
    call.events.push_back(fightStateEvent(call.session, c, call.now));
    Character peer = target;
    peer.fight = targetSide;
    call.othersEvents.emplace_back(target.uid, fightStateEvent(call.session, peer, call.now));
    call.othersChanges.emplace_back(target.uid, [targetSide, record = kept(targetSide)](Character& other) {
        other.fight = targetSide;
        other.playerFight = record;
    });
    call.logLines.push_back("fight " + id + " start " + std::to_string(c.uid) + " vs " + std::to_string(target.uid));
}

void loseTurn(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active() || !f.pvp) return call.fail(fighttext::kNotInFight);
    if (!peerCopy(call)) return dropOrphanFight(call);
    if (f.turnTeam != f.player.team) return call.fail(fighttext::kNotYourTurn);
    const std::string line = "fight " + f.id + " round " + std::to_string(f.round) + ": " +
                             std::to_string(f.player.id) + " loses the turn";
    if (f.idleTurns + 1 >= kPlayerFightIdleTurns) {
        call.logLines.push_back(line + ", the " + std::to_string(kPlayerFightIdleTurns) +
                                "th in a row: the fight ends unplayed");
        return finishPlayerFight(call, 0, PlayerFightEnd::Unplayed);
    }
    afterPlayerStep(call, call.events.size(), line, false, true, false);
}

std::vector<core::Amf> endCutOffPlayerFight(Character& c) {
    std::vector<core::Amf> events;
    if (!c.playerFight.isArray() || c.fight.active()) return events;
    const Amf kept = c.playerFight;
    c.playerFight = Amf();
    Amf finish = fightEvent("fightFinish");
    finish["winnerTeam"] = 0;
    events.push_back(std::move(finish));
    Amf r = fightEvent("fightResults");
    r["fightId"] = kept.get("id").toString();
    r["fightTitle"] = "Бой: " + kept.get("title").toString();
    r["finish"] = false;
    r["pvp"] = true;
    r["areaId"] = kept.get("areaId").toInt();
    r["winnerTeam"] = 0;
    r["team"] = kept.get("team").toInt();
    r["dmg"] = 0;
    r["killCnt"] = 0;
    events.push_back(std::move(r));
    return events;
}

}  // namespace qm::devserver
