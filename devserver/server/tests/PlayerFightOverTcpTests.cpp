// A fight of two players over the double's real protocol: two characters in the ancient capital,
// one attacks the other, both strike with the stance squares turn by turn until one dies; both get
// the finish, the results (the winner paid from the facts, the damage the health the other lost)
// and keep the health the fight left them. A player who lets the turn clock run out loses the turn
// to the other; a fight nobody plays ends for both, and so does one a restart of the double cut
// off, at the next entry. A won fight counts for the winner's duel master task.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/HealthFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

/// Seconds since the epoch, as the double's clock reads them.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class PlayerFightOverTcp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(arguments())) << server.stderrText();
        attacker.useServer(server);
        defender.useServer(server);
        toCapital(attacker, "Зачинщик");
        toCapital(defender, "Ответчик");
    }
    void TearDown() override {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    virtual std::vector<std::string> arguments() const { return {"--start_level=4", "--results_delay=0"}; }
    void toCapital(PeerPlayer& peer, const std::string& nick) {
        ASSERT_TRUE(peer.signUp(nick + "@duel.example.org", nick)) << peer.lastError().dump();
        ASSERT_TRUE(peer.enter());
        ASSERT_TRUE(peer.walk(dc::capitalLinkId(dc::kAreaCount)));
        ASSERT_TRUE(peer.waitFor("bgInfo")) << nick;
    }
    /// "attackUser" of the attacker on the defender; both get the fight's state.
    void startFight() {
        core::Amf args(core::AmfKind::Array);
        args["nick"] = "Ответчик";
        const auto reply = attacker.call("attackUser", args);
        ASSERT_TRUE(reply && reply->get("status").toBool()) << (reply ? reply->dump() : "no reply");
        ASSERT_TRUE(attacker.waitFor("fightState"));
        ASSERT_TRUE(defender.waitFor("fightState"));
    }
    /// The stance square's "castSpell" of the peer at the other; the reply.
    static std::optional<core::Amf> stance(PeerPlayer& peer, int attackId, int target) {
        core::Amf args(core::AmfKind::Array);
        args["srcType"] = dc::kSpellSrcPersonal;
        args["srcId"] = attackId;
        args["targetId"] = target;
        return peer.call("castSpell", args);
    }
    /// Whether the peer was told, since its events were last cleared, that the turn is that
    /// fighter's.
    static bool toldTurnOf(PeerPlayer& peer, int persId, std::chrono::milliseconds limit) {
        return peer
            .waitFor("attackNow", limit,
                     [persId](const core::Amf& e) { return e.get("persId").toInt() == persId; })
            .has_value();
    }

    DevServerProcess server;
    PeerPlayer attacker{server};
    PeerPlayer defender{server};
};

// The attacker strikes in the magic stance, the defender answers in the defence stance, which
// halves the attacker's next blow; each turn both hear the blow and whose turn comes. The same
// square is taken turn after turn, as against a monster. The defender dies: the attacker's win
// pays the facts' award, the defender gets none, the results' damage is the health each took from
// the other (the last blow takes no more than was left), and each keeps the health it was left,
// also across a new entry.
TEST_F(PlayerFightOverTcp, StanceSquaresFromBothSidesFightItToTheEnd) {
    startFight();
    if (HasFatalFailure()) return;
    const dc::StanceAttackFact& magic = dc::kStanceAttacks[2];
    const dc::StanceAttackFact& defence = dc::kStanceAttacks[1];
    ASSERT_EQ(defence.standId, dc::kDefendStandId);
    const int a = attacker.uid(), d = defender.uid();
    int attackerHp = dc::kFightPlayerHp, defenderHp = dc::kFightPlayerHp;
    bool guarded = false;
    int turns = 0;
    int lostByDefender = 0, lostByAttacker = 0;
    double lastBlowSent = 0, lastBlowAnswered = 0;
    for (; defenderHp > 0 && turns < 60; ++turns) {
        const bool attackersTurn = turns % 2 == 0;
        PeerPlayer& actor = attackersTurn ? attacker : defender;
        PeerPlayer& other = attackersTurn ? defender : attacker;
        const dc::StanceAttackFact& square = attackersTurn ? magic : defence;
        // Out of turn the square is refused.
        const auto early = stance(other, square.attackId, attackersTurn ? a : d);
        ASSERT_TRUE(early);
        EXPECT_FALSE(early->get("status").toBool());
        EXPECT_EQ(early->get("error").toString(), "Сейчас не ваш ход");
        attacker.clearEvents();
        defender.clearEvents();
        lastBlowSent = wallSeconds();
        const auto reply = stance(actor, square.attackId, attackersTurn ? d : a);
        lastBlowAnswered = wallSeconds();
        ASSERT_TRUE(reply && reply->get("status").toBool()) << turns << " " << (reply ? reply->dump() : "");
        // The blow, as both hear it.
        int blow = square.damage;
        if (attackersTurn && guarded) blow /= 2;
        guarded = !attackersTurn;
        int& hit = attackersTurn ? defenderHp : attackerHp;
        const int lost = std::min(hit, blow);
        hit -= lost;
        (attackersTurn ? lostByDefender : lostByAttacker) += lost;
        for (PeerPlayer* peer : {&attacker, &defender}) {
            const auto cast = peer->waitFor("cast");
            ASSERT_TRUE(cast) << turns;
            EXPECT_EQ(cast->get("persId").toInt(), actor.uid());
            EXPECT_EQ(cast->get("events").get(0).get("hp").toInt(), -lost) << turns;
            EXPECT_EQ(cast->get("dmg").toInt(), attackersTurn ? lostByDefender : lostByAttacker) << turns;
        }
        if (hit == 0) break;
        // The other's turn starts for both; the one who struck waits with its own health and mana.
        EXPECT_TRUE(toldTurnOf(attacker, other.uid(), std::chrono::seconds(5))) << turns;
        EXPECT_TRUE(toldTurnOf(defender, other.uid(), std::chrono::seconds(5))) << turns;
        const auto waits = actor.waitFor("attackWait", std::chrono::seconds(1), [&](const core::Amf& e) {
            return e.get("persId").toInt() == actor.uid();
        });
        ASSERT_TRUE(waits) << turns;
        EXPECT_EQ(waits->get("hp").toInt(), attackersTurn ? attackerHp : defenderHp) << turns;
        EXPECT_TRUE(waits->hasKey("mp")) << turns;
    }
    ASSERT_EQ(defenderHp, 0) << "the fight went on for " << turns << " turns";
    EXPECT_GT(attackerHp, 0);

    // The finish and the results for both: the attacker's team won, only the winner is paid.
    for (PeerPlayer* peer : {&attacker, &defender}) {
        const auto finish = peer->waitFor("fightFinish");
        ASSERT_TRUE(finish);
        EXPECT_EQ(finish->get("winnerTeam").toInt(), dc::kPlayerTeam);
        const auto results = peer->waitFor("fightResults");
        ASSERT_TRUE(results);
        EXPECT_TRUE(results->get("finish").toBool());
        EXPECT_TRUE(results->get("pvp").toBool());
        EXPECT_EQ(results->get("winnerTeam").toInt(), dc::kPlayerTeam);
        const bool won = peer == &attacker;
        EXPECT_EQ(results->get("team").toInt(), won ? dc::kPlayerTeam : dc::kMonsterTeam);
        EXPECT_EQ(results->get("exp").toInt(), won ? dc::kPlayerFightWin.exp : 0);
        EXPECT_EQ(results->get("money").toInt(), won ? dc::kPlayerFightWin.money : 0);
        EXPECT_EQ(results->get("honor").toInt(), won ? dc::kPlayerFightWin.honor : 0);
        EXPECT_EQ(results->get("dmg").toInt(), won ? dc::kFightPlayerHp : lostByAttacker);
    }
    EXPECT_EQ(lostByDefender, dc::kFightPlayerHp);
    const int expBefore = attacker.userInfo().get("exp").toInt();
    const auto paid = attacker.waitFor("userInfo", std::chrono::seconds(5),
                                       [](const core::Amf& e) { return e.hasKey("honor"); });
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->get("exp").toInt(), expBefore + dc::kPlayerFightWin.exp);
    EXPECT_EQ(paid->get("honor").toInt(), dc::kPlayerFightWin.honor);

    // Each keeps the health the fight left it: the defender cannot be attacked, and a new entry
    // tells the attacker's from the same pair.
    core::Amf again(core::AmfKind::Array);
    again["nick"] = "Ответчик";
    const auto refused = attacker.call("attackUser", again);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get("error").toString(), "Противник ещё не восстановил здоровье");
    const auto health = attacker.waitFor("userInfo", std::chrono::seconds(1),
                                         [](const core::Amf& e) { return e.hasKey("hpT1"); });
    ASSERT_TRUE(health);
    ASSERT_TRUE(attacker.enterAgain());
    const core::Amf& entered = attacker.userInfo();
    EXPECT_DOUBLE_EQ(entered.get("hpT0").toDouble(), health->get("hpT0").toDouble());
    EXPECT_DOUBLE_EQ(entered.get("hpT1").toDouble(), health->get("hpT1").toDouble());
    EXPECT_EQ(entered.get("honor").toInt(), dc::kPlayerFightWin.honor);
    // The pair leaves the attacker's remaining health at the finish and fills up from there.
    const double t0 = health->get("hpT0").toDouble(), t1 = health->get("hpT1").toDouble();
    EXPECT_NEAR(t1 - t0, dc::kHealthFillSeconds, 1e-6);
    // (The pair holds a hundredth of a point more, so that a truncating reading gives it at once.)
    const double filled = dc::kHealthFillSeconds * (attackerHp + 0.01) / dc::kFightPlayerHp;
    EXPECT_GE(t0 + filled, lastBlowSent - 1e-3);
    EXPECT_LE(t0 + filled, lastBlowAnswered + 1e-3);
}

class BattleMasterOverTcp : public PlayerFightOverTcp {
protected:
    // Both hold the duel master's task.
    std::vector<std::string> arguments() const override {
        return {"--start_level=4", "--results_delay=0", "--battle_master"};
    }
};

// A fight of two players won to a death is a duel won: the winner's first duel master goal counts
// it, told at once and kept across a new entry; the loser's goals stay as they were.
TEST_F(BattleMasterOverTcp, AWonFightCountsTheWinnersDuelMasterGoal) {
    startFight();
    if (HasFatalFailure()) return;
    const dc::StanceAttackFact& magic = dc::kStanceAttacks[2];
    const dc::StanceAttackFact& defence = dc::kStanceAttacks[1];
    int defenderHp = dc::kFightPlayerHp;
    for (int turn = 0; turn < 60 && defenderHp > 0; ++turn) {
        const bool attackersTurn = turn % 2 == 0;
        PeerPlayer& actor = attackersTurn ? attacker : defender;
        PeerPlayer& other = attackersTurn ? defender : attacker;
        attacker.clearEvents();
        defender.clearEvents();
        const auto reply = stance(actor, (attackersTurn ? magic : defence).attackId, other.uid());
        ASSERT_TRUE(reply && reply->get("status").toBool()) << turn << " " << (reply ? reply->dump() : "");
        const int by = actor.uid();
        const auto cast = actor.waitFor("cast", std::chrono::seconds(10),
                                        [by](const core::Amf& e) { return e.get("persId").toInt() == by; });
        ASSERT_TRUE(cast) << turn;
        if (attackersTurn) defenderHp += cast->get("events").get(0).get("hp").toInt();
    }
    ASSERT_EQ(defenderHp, 0);
    const auto finish = attacker.waitFor("fightFinish");
    ASSERT_TRUE(finish);
    ASSERT_EQ(finish->get("winnerTeam").toInt(), dc::kPlayerTeam);
    const std::string goalId = std::to_string(dc::kBattleMasterGoals[0].id);
    const auto counted = attacker.waitFor("taskGoalInfo");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->get("taskGoalId").toInt(), dc::kBattleMasterGoals[0].id);
    EXPECT_EQ(counted->get("count").toInt(), 1);
    EXPECT_FALSE(counted->get("reached").toBool());
    ASSERT_TRUE(defender.waitFor("fightResults"));
    defender.poll(std::chrono::milliseconds(200));
    EXPECT_TRUE(defender.events("taskGoalInfo").empty());

    const std::string taskId = std::to_string(dc::kBattleMasterTaskId);
    for (PeerPlayer* peer : {&attacker, &defender}) {
        SCOPED_TRACE(peer->nick());
        ASSERT_TRUE(peer->enterAgain());
        const core::Amf& goals = peer->userInfo().get("tasks").get("active").get(taskId).get("goals");
        ASSERT_TRUE(goals.isArray());
        EXPECT_EQ(goals.get(goalId).get("count").toInt(), peer == &attacker ? 1 : 0);
        for (const dc::BattleMasterGoalFacts& goal : dc::kBattleMasterGoals)
            if (goal.order > 1) EXPECT_EQ(goals.get(std::to_string(goal.id)).get("count").toInt(), 0);
    }
}

class QuickTurnsOverTcp : public PlayerFightOverTcp {
protected:
    // A turn of 30 s lasts 1.5 s.
    static constexpr int kScale = 20;
    std::vector<std::string> arguments() const override {
        return {"--start_level=4", "--results_delay=0", "--clock_scale=" + std::to_string(kScale)};
    }
};

// Nobody acts: the attacker's turn runs out and passes to the defender, whose own runs out in turn
// and brings the attacker's next round; the player who lost the turn is refused until it comes
// back, and the one on turn strikes.
TEST_F(QuickTurnsOverTcp, APlayerWhoDoesNotActLosesTheTurn) {
    startFight();
    if (HasFatalFailure()) return;
    const int a = attacker.uid(), d = defender.uid();
    ASSERT_TRUE(toldTurnOf(defender, d, std::chrono::seconds(10)));
    ASSERT_TRUE(toldTurnOf(attacker, d, std::chrono::seconds(1)));
    const auto waits = attacker.waitFor("attackWait", std::chrono::seconds(1),
                                        [a](const core::Amf& e) { return e.get("persId").toInt() == a; });
    ASSERT_TRUE(waits);
    EXPECT_NEAR(waits->get("remained").toDouble(), dc::kFightTurnSeconds / 20.0, 1e-9);
    EXPECT_TRUE(server.waitForLine(std::to_string(a) + " loses the turn"));
    const auto refused = stance(attacker, dc::kStanceAttacks[0].attackId, d);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->get("error").toString(), "Сейчас не ваш ход");

    // The defender's turn runs out too: the attacker's second round.
    attacker.clearEvents();
    ASSERT_TRUE(toldTurnOf(attacker, a, std::chrono::seconds(10)));
    const auto round = attacker.waitFor("newRound", std::chrono::seconds(1));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->get("round").toInt(), 2);
    EXPECT_TRUE(server.waitForLine(std::to_string(d) + " loses the turn"));
    const auto strike = stance(attacker, dc::kStanceAttacks[0].attackId, d);
    ASSERT_TRUE(strike);
    EXPECT_TRUE(strike->get("status").toBool()) << strike->dump();
}

// A turn pass the store refuses changes nothing and comes again a few seconds later, not at the
// timer's next minute, once for the fight however many of its fighters the timer runs for: in any
// stretch of time the fight is tried at most once a retry's time. Once the store takes it again,
// the turn passes.
TEST_F(QuickTurnsOverTcp, ARefusedTurnPassComesAgainWithinSecondsOnceForTheFight) {
    startFight();
    if (HasFatalFailure()) return;
    const std::string a = std::to_string(attacker.uid());
    // Every commit refused (the turn pass stores the count of its commit, whatever else it keeps).
    DatabaseView view(server.dataDir());
    ASSERT_TRUE(view.exec("CREATE TRIGGER refuse_commits BEFORE UPDATE ON meta "
                          "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    const std::string refused = "turn of " + a + " in fight ";
    ASSERT_TRUE(server.waitForLine(refused, 0, std::chrono::seconds(20)));
    // Every line written after `start` is among those from `from` on.
    const auto start = std::chrono::steady_clock::now();
    std::size_t from = server.lines().size();
    const std::size_t first = from;
    constexpr int kTries = 10;
    for (int seen = 0; seen < kTries; ++seen) {
        ASSERT_TRUE(server.waitForLine(refused, from, std::chrono::seconds(20))) << "refusal " << seen + 1;
        const std::vector<std::string> lines = server.lines();
        while (from < lines.size() && lines[from].find(refused) == std::string::npos) ++from;
        ++from;
    }
    const std::vector<std::string> lines = server.lines();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto tries = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
                                     [&](const std::string& line) { return line.find(refused) != std::string::npos; });
    // The retry lasts 5 s of the double's clock; one try more for the time a run takes.
    const double retry = 5.0 / kScale;
    EXPECT_LE(tries, static_cast<long>(seconds / retry) + 2) << tries << " tries in " << seconds << " s";
    for (const std::string& line : lines) EXPECT_EQ(line.find(a + " loses the turn"), std::string::npos);
    from = lines.size();
    ASSERT_TRUE(view.exec("DROP TRIGGER refuse_commits;"));
    EXPECT_TRUE(server.waitForLine(a + " loses the turn", from, std::chrono::seconds(20)));
}

/// How a fight without a winner ended for a player: over (its turns ran out idle, "finish" true)
/// or cut off before its end (a restart of the double, "finish" false, as a fight left).
enum class NoWinnerEnd { Over, CutOff };

/// Both players' end of a fight without a winner: the finish, then the results without an award.
void expectEndedUnplayed(PeerPlayer& peer, const std::string& fightId, NoWinnerEnd end) {
    SCOPED_TRACE(peer.nick());
    const auto finish = peer.waitFor("fightFinish", std::chrono::seconds(10));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->get("winnerTeam").toInt(), 0);
    const auto results = peer.waitFor("fightResults", std::chrono::seconds(5));
    ASSERT_TRUE(results);
    if (!fightId.empty()) EXPECT_EQ(results->get("fightId").toString(), fightId);
    EXPECT_EQ(results->get("finish").toBool(), end == NoWinnerEnd::Over);
    EXPECT_EQ(results->get("winnerTeam").toInt(), 0);
    EXPECT_TRUE(results->get("pvp").toBool());
    EXPECT_EQ(results->get("killCnt").toInt(), 0);
    EXPECT_FALSE(results->hasKey("exp"));
    EXPECT_FALSE(results->hasKey("honor"));
}

/// The attacker is free: it walks out of the capital.
void expectFree(PeerPlayer& peer) {
    SCOPED_TRACE(peer.nick());
    core::Amf args(core::AmfKind::Array);
    args["id"] = dc::capitalBackLinkId(dc::kAreaCount);
    const auto walked = peer.call("processLink", args);
    ASSERT_TRUE(walked);
    EXPECT_TRUE(walked->get("status").toBool()) << walked->dump();
}

class IdleTurnsOverTcp : public PlayerFightOverTcp {
protected:
    // A turn of 30 s lasts 1 s.
    std::vector<std::string> arguments() const override {
        return {"--start_level=4", "--results_delay=0", "--clock_scale=30"};
    }
};

// Nobody plays: after the double's bound of turns run out in a row the fight is over for both,
// without a winner, with results and no award, and both are free; a played turn starts the count
// anew.
TEST_F(IdleTurnsOverTcp, AFightNobodyPlaysEndsForBothWithoutAnAward) {
    startFight();
    if (HasFatalFailure()) return;
    const int a = attacker.uid(), d = defender.uid();
    // Two turns run out, then the attacker plays: the count starts again.
    ASSERT_TRUE(server.waitForLine(std::to_string(d) + " loses the turn"));
    std::size_t playedAt = 0;
    bool played = false;
    for (int attempt = 0; attempt < 3 && !played; ++attempt) {
        attacker.clearEvents();
        ASSERT_TRUE(toldTurnOf(attacker, a, std::chrono::seconds(10)));
        playedAt = server.lines().size();
        const auto reply = stance(attacker, dc::kStanceAttacks[0].attackId, d);
        ASSERT_TRUE(reply);
        played = reply->get("status").toBool();
    }
    ASSERT_TRUE(played);
    expectEndedUnplayed(attacker, std::string(), NoWinnerEnd::Over);
    expectEndedUnplayed(defender, std::string(), NoWinnerEnd::Over);
    std::size_t lost = 0;
    for (std::size_t i = playedAt; i < server.lines().size(); ++i)
        lost += server.lines()[i].find(" loses the turn") != std::string::npos;
    EXPECT_EQ(lost, static_cast<std::size_t>(devserver::kPlayerFightIdleTurns));
    EXPECT_TRUE(server.waitForLine("the fight ends unplayed"));
    EXPECT_TRUE(server.waitForLine("finish winner 0 (unplayed)"));
    expectFree(attacker);
    expectFree(defender);
}

// A restart of the double cuts a running fight off: at their next entry both players get its end
// without an award and are free, as after a flight; a later entry tells it no more.
TEST_F(PlayerFightOverTcp, AFightARestartCutOffEndsForBothAtTheirNextEntry) {
    startFight();
    if (HasFatalFailure()) return;
    const auto state = attacker.waitFor("fightState");
    ASSERT_TRUE(state);
    const std::string fightId = state->get("id").toString();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start(arguments())) << server.stderrText();
    for (PeerPlayer* peer : {&attacker, &defender}) {
        peer->useServer(server);
        ASSERT_TRUE(peer->enterAgain()) << peer->nick();
        expectEndedUnplayed(*peer, fightId, NoWinnerEnd::CutOff);
        expectFree(*peer);
    }
    ASSERT_TRUE(attacker.enterAgain());
    attacker.poll(std::chrono::milliseconds(300));
    EXPECT_TRUE(attacker.events("fightFinish").empty());
}

}  // namespace
}  // namespace qm::test
