// The double's sea battle: the crew's orders and their refusals, the rounds' arithmetic, the
// walk that starts a battle and the way back, and the --sea_role option.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/server/Clock.h"
#include "devserver/server/Options.h"
#include "devserver/server/SeaBattle.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;
using core::Amf;
using test::runGameCommand;

Amf order(const char* name, std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 5;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

/// The duty notice of a --sea_role value.
std::string dutyOf(const std::string& role) { return dc::seaRoleFacts(seaRoleId(role))->duty; }

class SeaBattleRules : public ::testing::Test {
protected:
    // A case may quicken the process's clock or playback: the next case starts on real time.
    void TearDown() override {
        serverClock().setPlaybackScale(1);
        serverClock().setScale(1);
    }

    /// A character on the sea battle location whose battle (in that role) has reached round 1.
    void start(const std::string& role) {
        c = Character();
        c.uid = 7;
        c.nick = "Мореход";
        c.areaId = dc::kSeaBattleAreaId;
        std::vector<Amf> events;
        std::vector<std::string> lines;
        startSeaBattle(test::testSession(), c, role, dc::kStartAreaId, now, events, lines);
        // The battleground's record with its waiting phase, and the crew member's duty.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].get("evt").toString(), "bgInfo");
        EXPECT_EQ(events[0].get("phaseId").toInt(), dc::kSeaWaitingPhaseId);
        EXPECT_EQ(events[1].get("evt").toString(), "notification");
        EXPECT_EQ(events[1].get("notificationId").toInt(), dc::kSeaDutyNoticeId);
        EXPECT_EQ(events[1].get("description").toString(), dutyOf(role));
        due(now + dc::kSeaWaitingSeconds);
    }
    /// Runs the battle's due steps at the time; their events.
    std::vector<Amf> due(double at) {
        now = at;
        std::vector<Amf> events;
        std::vector<std::string> lines;
        double earliest = 0;
        runDueSeaBattle(test::testSession(), c, now, events, lines, earliest);
        return events;
    }
    static const Amf* find(const std::vector<Amf>& events, const std::string& evt) {
        for (const Amf& e : events)
            if (e.get("evt").toString() == evt) return &e;
        return nullptr;
    }
    /// The end of the current round; the round's event.
    Amf endRound() {
        const std::vector<Amf> events = due(c.seaBattle.roundEnd);
        const Amf* round = find(events, "seaFightNewRound");
        EXPECT_NE(round, nullptr);
        return round ? *round : Amf();
    }

    Character c;
    double now = 1000;
};

TEST_F(SeaBattleRules, OrdersAreRefusedWithTheirReasonsAndChangeNothing) {
    struct Case {
        const char* title;
        const char* role;
        Amf msg;
        const char* error;
    };
    const Case cases[] = {
        {"a gunner's shield", "gunner", order("seaFightSetShield", {{"part", 1}}), "Это не ваша обязанность"},
        {"a part out of range", "gunner", order("seaFightSetFire", {{"part", 4}, {"ammo", 1}}), "Неверная цель"},
        {"a part that is not whole", "defender", order("seaFightSetShield", {{"part", 1.5}}), "Неверная цель"},
        {"no part", "defender", order("seaFightSetShield", {}), "Неверная цель"},
        {"an unknown shell", "gunner", order("seaFightSetFire", {{"part", 1}, {"ammo", 9}}), "Нет такого снаряда"},
        {"a hole out of range", "engineer", order("seaFightRepair", {{"hole", 31}}), "Пробоина не найдена"},
        {"a hole not open", "engineer", order("seaFightRepair", {{"hole", 3}}), "Пробоина не найдена"},
        {"a way that is none", "captain", order("seaFightSetTurn", {{"way", 2}}), "Неверная цель"},
        {"a recommendation for nobody", "captain", order("seaFightRecommend", {{"id", 9}, {"part", 1}}),
         "Неверная цель"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        start(k.role);
        const SeaBattle before = c.seaBattle;
        const CommandCall call = runGameCommand(c, k.msg, now);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, k.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(c.seaBattle.ordered, before.ordered);
        EXPECT_EQ(c.seaBattle.holes, before.holes);
        EXPECT_EQ(c.seaBattle.shieldParts, before.shieldParts);
    }
    // Out of a battle, and a second order in the round.
    Character idle;
    EXPECT_EQ(runGameCommand(idle, order("seaFightSetTurn", {{"way", 1}}), now).error, "Вы не участвуете в морском бою");
    start("defender");
    EXPECT_TRUE(runGameCommand(c, order("seaFightSetShield", {{"part", 2}}), now).ok);
    const CommandCall again = runGameCommand(c, order("seaFightSetShield", {{"part", 3}}), now);
    EXPECT_EQ(again.error, "Приказ уже отдан");
    EXPECT_EQ(c.seaBattle.shieldParts, (std::vector<int>{2}));
    // Real shells: none in the bag.
    start("gunner");
    c.seaBattle.tplId = dc::kSeaRealShellsTplId;
    EXPECT_EQ(runGameCommand(c, order("seaFightSetFire", {{"part", 1}, {"ammo", 2}}), now).error, "Нет снарядов");
    EXPECT_TRUE(c.seaBattle.ordered.empty());
}

TEST_F(SeaBattleRules, TwoRoundsOfFiresDamageHolesAndShields) {
    start("defender");
    ASSERT_EQ(c.seaBattle.round, 1);
    // Round 1: the enemy aims both guns at part 2, which the player shields.
    ASSERT_TRUE(runGameCommand(c, order("seaFightSetShield", {{"part", 2}}), now).ok);
    Amf round = endRound();
    EXPECT_EQ(round.get("round").toInt(), 2);
    EXPECT_FALSE(round.get("lastRound").toBool());
    EXPECT_EQ(round.get("shipHp").get("1").toInt(), 1000) << "as before the round's fires";
    const Amf& enemy = round.get("fires").get("2");
    ASSERT_EQ(enemy.members().size(), 2u);
    EXPECT_EQ(enemy.get("0").get("part").toInt(), 2);
    EXPECT_EQ(enemy.get("0").get("dmg").toInt(), 0);
    EXPECT_FALSE(enemy.get("0").get("shieldDestroyed").toBool());
    EXPECT_TRUE(enemy.get("1").get("shieldDestroyed").toBool()) << "the second stop breaks it";
    // The bot gunner hits part 2 with the default shell: 100 and hole (1 x 3 + 1) mod 30 + 1.
    const Amf& own = round.get("fires").get("1");
    EXPECT_EQ(own.get("0").get("dmg").toInt(), 100);
    EXPECT_EQ(own.get("0").get("holes").get("5").toInt(), 1);
    EXPECT_EQ(c.seaBattle.hp[kSeaPlayerTeam], 1000);
    EXPECT_EQ(c.seaBattle.hp[kSeaEnemyTeam], 900);
    EXPECT_EQ(c.seaBattle.holes[kSeaEnemyTeam][5], 1);
    // The crew's orders for round 2 are open for a whole round once the client has played round 1
    // back (three fires and the round's close): the round's end, as the event tells it.
    EXPECT_GT(c.seaBattle.playbackEnd, now + 3 * 2.45 + 1.5);
    EXPECT_DOUBLE_EQ(c.seaBattle.roundEnd, c.seaBattle.playbackEnd + dc::kSeaRoundSeconds);
    EXPECT_DOUBLE_EQ(round.get("newRoundTime").toDouble(), c.seaBattle.roundEnd);

    // Round 2, no shield: gun 1 hits part 3 (hole 8), gun 2 falls short; the enemy's hole grows.
    round = endRound();
    EXPECT_EQ(round.get("holes").get("2").get("5").toInt(), 1) << "as before the round";
    EXPECT_EQ(round.get("fires").get("2").get("0").get("dmg").toInt(), 100);
    EXPECT_EQ(round.get("fires").get("2").get("1").get("part").toInt(), 0);
    EXPECT_EQ(c.seaBattle.hp[kSeaPlayerTeam], 900);
    EXPECT_EQ(c.seaBattle.hp[kSeaEnemyTeam], 800);
    EXPECT_EQ(c.seaBattle.holes[kSeaEnemyTeam][5], 2);
    EXPECT_EQ(c.seaBattle.holes[kSeaEnemyTeam][8], 1);
    EXPECT_EQ(c.seaBattle.holes[kSeaPlayerTeam][8], 1);
}

// --playback_scale=N: the client plays a round back N times faster, and the double's model of that
// playback is N times shorter; the margin for the frames is wall time and stays whole. The next
// round's orders still open for a whole round (of the clock's scale) after it.
TEST_F(SeaBattleRules, AQuickPlaybackShortensThePlaybackButNotItsMarginNorTheRound) {
    EXPECT_EQ(serverClock().playbackScale(), 1);
    for (const int scale : {0, -1, Clock::kMaxScale + 1}) {
        EXPECT_FALSE(serverClock().setPlaybackScale(scale)) << scale;
        EXPECT_EQ(serverClock().playbackScale(), 1) << scale;
    }
    for (const auto& [clockScale, playbackScale] : {std::pair<int, int>{1, 1}, {1, 4}, {4, 4}, {4, Clock::kMaxScale}}) {
        SCOPED_TRACE("clock " + std::to_string(clockScale) + ", playback " + std::to_string(playbackScale));
        ASSERT_TRUE(serverClock().setScale(clockScale));
        ASSERT_TRUE(serverClock().setPlaybackScale(playbackScale));
        EXPECT_EQ(serverClock().playbackScale(), playbackScale);
        start("defender");
        const double closed = c.seaBattle.roundEnd;
        const Amf round = endRound();
        const std::size_t fires =
            round.get("fires").get("1").members().size() + round.get("fires").get("2").members().size();
        ASSERT_EQ(fires, 3u) << "the bot gunner's and the enemy's two";
        // Three fires of 0.45 + 2.0 s and the round's close of 1.5 s, N times faster; 1 s for the
        // frames.
        EXPECT_DOUBLE_EQ(c.seaBattle.playbackEnd, closed + (3 * 2.45 + 1.5) / playbackScale + 1.0);
        EXPECT_DOUBLE_EQ(c.seaBattle.roundEnd,
                         c.seaBattle.playbackEnd + static_cast<double>(dc::kSeaRoundSeconds) / clockScale);
        EXPECT_DOUBLE_EQ(round.get("newRoundTime").toDouble(), c.seaBattle.roundEnd);
    }
}

TEST_F(SeaBattleRules, TheEngineersRepairTheCaptainsTurnAndTheBattlesEnd) {
    start("engineer");
    endRound();  // the bot gunner opens enemy hole 5; the enemy opens the player's 5 and 6
    ASSERT_EQ(c.seaBattle.holes[kSeaPlayerTeam][5], 1);
    const CommandCall repair = runGameCommand(c, order("seaFightRepair", {{"hole", 5}}), now);
    ASSERT_TRUE(repair.ok) << repair.error;
    ASSERT_EQ(repair.events.size(), 1u);
    EXPECT_EQ(repair.events[0].get("evt").toString(), "seaFightRepaired");
    EXPECT_EQ(repair.events[0].get("hole").toInt(), 5);
    EXPECT_EQ(c.seaBattle.holes[kSeaPlayerTeam][5], 0);
    endRound();
    EXPECT_EQ(c.seaBattle.holes[kSeaPlayerTeam][5], 0) << "a repaired hole does not grow";

    start("captain");
    ASSERT_TRUE(runGameCommand(c, order("seaFightSetTurn", {{"way", 1}}), now).ok);
    Amf round = endRound();
    EXPECT_EQ(round.get("fires").get("2").get("0").get("part").toInt(), 4) << "the turn makes gun 1 fly over";
    for (int i = 0; i < 3; ++i) round = endRound();
    EXPECT_TRUE(round.get("lastRound").toBool());
    ASSERT_GT(c.seaBattle.finishAt, 0);
    const int winner = c.seaBattle.winner;
    ASSERT_NE(winner, 0);
    // The end shown and the results come in one step, the one the server stores.
    std::vector<Amf> events = due(c.seaBattle.finishAt);
    const Amf* finish = find(events, "bgFinish");
    ASSERT_NE(finish, nullptr);
    const Amf* results = find(events, "processResults");
    ASSERT_NE(results, nullptr);
    EXPECT_LT(finish, results);
    EXPECT_EQ(results->get("type").toString(), "bg");
    // The results say whether the player's side won.
    const core::AmfKind won = results->get("winner").getKind();
    ASSERT_TRUE(won == core::AmfKind::True || won == core::AmfKind::False);
    EXPECT_EQ(won == core::AmfKind::True, winner == kSeaPlayerTeam);
    const Amf* back = find(events, "userInfo");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get("areaId").toInt(), dc::kStartAreaId);
    EXPECT_EQ(c.areaId, dc::kStartAreaId);
    EXPECT_FALSE(c.seaBattle.active);
}

TEST_F(SeaBattleRules, AWalkToEitherSeaLocationStartsOne) {
    const struct {
        int linkId;
        int areaId;
        int tplId;
    } ways[] = {{dc::seaBattleLinkId(dc::kAreaCount), dc::kSeaBattleAreaId, dc::kSeaPracticeTplId},
                {dc::seaRaidLinkId(dc::kAreaCount), dc::kSeaRaidAreaId, dc::kSeaRealShellsTplId}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.areaId);
        c = Character();
        c.uid = 9;
        c.nick = "Мореход";
        c.areaId = dc::kStartAreaId;
        Amf msg = order("processLink", {{"id", way.linkId}});
        CommandCall call = test::commandCall(c, msg, now);
        call.seaRole = "defender";
        (*test::gameCommandTable().find("processLink"))(call);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(c.areaId, way.areaId);
        ASSERT_TRUE(c.seaBattle.active);
        EXPECT_EQ(c.seaBattle.roleId, dc::kSeaDefenderRoleId);
        EXPECT_EQ(c.seaBattle.returnArea, dc::kStartAreaId);
        ASSERT_GE(call.events.size(), 2u);
        EXPECT_EQ(call.events[0].get("evt").toString(), "userInfo");
        EXPECT_EQ(call.events[call.events.size() - 2].get("evt").toString(), "bgInfo");
        EXPECT_EQ(call.events.back().get("evt").toString(), "notification");
        EXPECT_NE(call.events.back().get("description").toString().find("Вы защитник"), std::string::npos);
        const std::vector<Amf> events = due(now + dc::kSeaWaitingSeconds);
        const Amf* state = find(events, "seaFightState");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->get("tplId").toInt(), way.tplId);
        EXPECT_EQ(state->get("defenderRoleId").toInt(), dc::kSeaDefenderRoleId);
        EXPECT_EQ(state->get("shipHp").get("1").toInt(), dc::kSeaShipMaxHp);
        EXPECT_EQ(state->get("teammates").get("1").get("nick").toString(), "Мореход");
    }
}

TEST(SeaBattleOptions, SeaRoleTakesTheFourRoles) {
    for (const char* role : {"gunner", "captain", "defender", "engineer"}) {
        Options options;
        std::string error;
        EXPECT_TRUE(parseOptions({"--data=/tmp/x", std::string("--sea_role=") + role}, options, error)) << role << error;
        EXPECT_EQ(options.seaRole, role);
    }
    Options options;
    std::string error;
    EXPECT_EQ(options.seaRole, "gunner");
    EXPECT_FALSE(parseOptions({"--data=/tmp/x", "--sea_role=cook"}, options, error));
}

TEST_F(SeaBattleRules, WaitingPhaseScoreGrowsEveryTwoSeconds) {
    c = Character();
    c.uid = 7;
    c.areaId = dc::kSeaBattleAreaId;
    std::vector<Amf> events;
    std::vector<std::string> lines;
    startSeaBattle(test::testSession(), c, "gunner", dc::kStartAreaId, now, events, lines);
    const double begin = now;
    // The ticks fall every 2 s before the phase's end, none at it.
    const int allTicks = (dc::kSeaWaitingSeconds - 1) / 2;
    static_assert(dc::kSeaWaitingSeconds > 6, "the table's rows lie inside the waiting phase");
    const struct {
        double at;
        int ticks;  // "bgAddAttr" events due at that time
        int score;  // the score sent so far
    } rows[] = {{begin + 1.9, 0, 0},
                {begin + 2, 1, 10},
                {begin + 2.5, 0, 10},
                {begin + 4.1, 1, 20},
                {begin + dc::kSeaWaitingSeconds, allTicks - 2, allTicks * dc::kSeaScoreTick},
                {begin + dc::kSeaWaitingSeconds + 4, 0, allTicks * dc::kSeaScoreTick}};
    for (const auto& row : rows) {
        int ticks = 0;
        for (const Amf& e : due(row.at)) {
            if (e.get("evt").toString() != "bgAddAttr") continue;
            ++ticks;
            EXPECT_EQ(e.get(dc::kSeaScoreAttr).toInt(), dc::kSeaScoreTick);
        }
        EXPECT_EQ(ticks, row.ticks) << "at +" << row.at - begin;
        EXPECT_EQ(c.seaBattle.score, row.score) << "at +" << row.at - begin;
    }
    EXPECT_TRUE(c.seaBattle.started);

    // A late timer catches every tick up, and the next one is the earliest step to come.
    startSeaBattle(test::testSession(), c, "gunner", dc::kStartAreaId, now, events, lines);
    double earliest = 0;
    std::vector<Amf> late;
    runDueSeaBattle(test::testSession(), c, now + 4.5, late, lines, earliest);
    EXPECT_EQ(c.seaBattle.score, 20);
    EXPECT_DOUBLE_EQ(earliest, now + 6) << "the third tick";
}

}  // namespace
}  // namespace qm::devserver

namespace qm::devserver {
namespace {

/// A real-shell battle of a gunner with grape shot in two stacks and fire shot in the bag.
class SeaRealShells : public SeaBattleRules {
protected:
    void startRaid(int grapeA, int grapeB, int fire) {
        c = Character();
        c.uid = 8;
        c.nick = "Мореход";
        c.areaId = dc::kSeaRaidAreaId;
        bag("g1", dc::kSeaGrapeShotItemTpl, grapeA);
        bag("g2", dc::kSeaGrapeShotItemTpl, grapeB);
        bag("f1", dc::kSeaFireShotItemTpl, fire);
        std::vector<Amf> events;
        std::vector<std::string> lines;
        startSeaBattle(test::testSession(), c, "gunner", dc::kStartAreaId, now, events, lines);
        ASSERT_EQ(c.seaBattle.tplId, dc::kSeaRealShellsTplId);
        state = due(now + dc::kSeaWaitingSeconds);
    }
    /// A raid with two grape shots in the bag, both fired in round 1, played to its last round
    /// (its event in `last`).
    void playRaidFiringTwoGrapeShots(Amf& last) {
        startRaid(2, 0, 0);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(runGameCommand(c, fire(2), now).ok);
        for (int i = 0; i < dc::kSeaRoundCount; ++i) last = endRound();
        ASSERT_TRUE(last.get("lastRound").toBool());
    }
    void bag(const std::string& id, int tpl, int count) {
        if (count <= 0) return;
        Amf item(core::AmfKind::Array);
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["place"]["bag"] = count;
        c.items[id] = item;
    }
    int bagUnits(int tpl) const {
        int n = 0;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == tpl) n += item.get("place").get("bag").toInt();
        return n;
    }
    /// The spent shells' step at the time: its events, whether the bag changed.
    bool spent(double at, std::vector<Amf>& events) {
        now = at;
        std::vector<std::string> lines;
        double earliest = 0;
        return takeSpentSeaShells(c, now, events, lines, earliest);
    }
    Amf fire(int ammo) { return order("seaFightSetFire", {{"part", 1}, {"ammo", ammo}}); }

    std::vector<Amf> state;
};

TEST_F(SeaRealShells, TheBattleCountsTheBagAtItsStartAndEachFireLowersIt) {
    startRaid(1, 2, 0);
    const Amf* s = find(state, "seaFightState");
    ASSERT_NE(s, nullptr);
    const Amf& counts = s->get("ammo").get(std::to_string(c.seaBattle.id));
    EXPECT_EQ(counts.get("2").toInt(), 3) << "both stacks";
    EXPECT_EQ(counts.get("3").toInt(), 0);

    // No fire shot: refused, nothing changed.
    const CommandCall none = runGameCommand(c, fire(3), now);
    EXPECT_EQ(none.error, "Нет снарядов");
    EXPECT_TRUE(c.seaBattle.ordered.empty());
    EXPECT_TRUE(c.seaBattle.spentShells.empty());

    // Three rounds of grape shot use the battle's three; the fourth is refused. The bag keeps
    // its counts while the battle lasts, and the default shell needs none.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const CommandCall ok = runGameCommand(c, fire(2), now);
        ASSERT_TRUE(ok.ok) << ok.error;
        EXPECT_EQ(c.seaBattle.shells[2], 3 - round);
        endRound();
    }
    EXPECT_EQ(runGameCommand(c, fire(2), now).error, "Нет снарядов");
    EXPECT_EQ(c.seaBattle.shells[2], 0);
    EXPECT_TRUE(runGameCommand(c, fire(dc::kSeaDefaultAmmoId), now).ok);
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 3);
    EXPECT_EQ(c.seaBattle.spentShells[2], 3);
}

TEST_F(SeaRealShells, SpentShellsLeaveTheBagAfterTheBattleAndNotBefore) {
    startRaid(1, 2, 4);
    ASSERT_TRUE(runGameCommand(c, fire(2), now).ok);
    endRound();
    ASSERT_TRUE(runGameCommand(c, fire(2), now).ok);
    endRound();
    ASSERT_TRUE(runGameCommand(c, fire(3), now).ok);
    endRound();
    std::vector<Amf> events;
    EXPECT_FALSE(spent(now, events)) << "the battle is not over";
    const Amf last = endRound();
    ASSERT_TRUE(last.get("lastRound").toBool());
    const double lastRound = now;
    ASSERT_DOUBLE_EQ(c.seaBattle.spentAt, lastRound + kSeaSpentShellsDelay);

    // The battle ends and the character goes back with its award; the shells are still in the bag.
    const dc::SeaAwardFacts* award = dc::seaAwardFacts(c.seaBattle.tplId, c.seaBattle.winner == kSeaPlayerTeam);
    ASSERT_NE(award, nullptr);
    const int grapeAward = award->itemTplId == dc::kSeaGrapeShotItemTpl ? award->itemCount : 0;
    const int fireAward = award->itemTplId == dc::kSeaFireShotItemTpl ? award->itemCount : 0;
    due(c.seaBattle.finishAt);  // the end, with the award and the way back
    ASSERT_FALSE(c.seaBattle.active);
    EXPECT_FALSE(spent(lastRound + kSeaSpentShellsDelay - 0.5, events));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 3 + grapeAward);
    EXPECT_EQ(bagUnits(dc::kSeaFireShotItemTpl), 4 + fireAward);

    // 20 s after the last round: two grape shots (the first stack goes whole) and one fire shot.
    ASSERT_TRUE(spent(lastRound + kSeaSpentShellsDelay, events));
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 1 + grapeAward);
    EXPECT_EQ(bagUnits(dc::kSeaFireShotItemTpl), 3 + fireAward);
    EXPECT_FALSE(c.items.hasKey("g1"));
    std::vector<std::string> told;
    for (const Amf& e : events)
        told.push_back(e.get("evt").toString() + " " + e.get("id").toString() + " " +
                       std::to_string(e.get("place").get("bag").toInt()));
    EXPECT_EQ(told, (std::vector<std::string>{"itemDrop g1 0", "itemInfo g2 1",
                                              "itemInfo f1 " + std::to_string(3 + fireAward)}));
    // Taken once only.
    events.clear();
    EXPECT_FALSE(spent(now + 60, events));
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 1);
}

TEST_F(SeaRealShells, OnTheQuickClockTheShellsStayUntilTheClientHasPlayedTheBattleBack) {
    ASSERT_TRUE(serverClock().setScale(4));
    Amf round;
    playRaidFiringTwoGrapeShots(round);
    if (HasFatalFailure()) return;
    // A quarter of the delay is shorter than the last round's playback: the shells wait for it.
    EXPECT_GT(c.seaBattle.playbackEnd, now + kSeaSpentShellsDelay / 4);
    EXPECT_GE(c.seaBattle.spentAt, c.seaBattle.playbackEnd + 6.0);
    std::vector<Amf> events;
    EXPECT_FALSE(spent(c.seaBattle.playbackEnd, events));
    EXPECT_FALSE(spent(c.seaBattle.playbackEnd + 5.5, events)) << "a client seconds late in its playback";
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 2);
    EXPECT_TRUE(spent(c.seaBattle.spentAt, events));
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 1);
}

// A client that plays back quickly ends its playback sooner, and the shells leave the bag sooner;
// a client on a loaded machine is late by wall seconds still, which the margin after the
// playback keeps whole.
TEST_F(SeaRealShells, OnAQuickPlaybackTheShellsStillWaitTheWholeMarginAfterIt) {
    ASSERT_TRUE(serverClock().setScale(4));
    ASSERT_TRUE(serverClock().setPlaybackScale(4));
    Amf round;
    playRaidFiringTwoGrapeShots(round);
    if (HasFatalFailure()) return;
    const std::size_t fires =
        round.get("fires").get("1").members().size() + round.get("fires").get("2").members().size();
    EXPECT_DOUBLE_EQ(c.seaBattle.playbackEnd, now + (static_cast<double>(fires) * 2.45 + 1.5) / 4 + 1.0);
    EXPECT_DOUBLE_EQ(c.seaBattle.spentAt, c.seaBattle.playbackEnd + 6.0);
    EXPECT_DOUBLE_EQ(c.seaBattle.finishAt, c.seaBattle.playbackEnd);
    std::vector<Amf> events;
    EXPECT_FALSE(spent(c.seaBattle.playbackEnd + 5.5, events)) << "a client seconds late in its playback";
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 2);
    EXPECT_TRUE(spent(c.seaBattle.spentAt, events));
    EXPECT_EQ(bagUnits(dc::kSeaGrapeShotItemTpl), 1);
}

// The battle's end pays what the facts give for a won or a lost battle of its template: money,
// experience and the item's units joining the bag's stack, in the step that takes the character
// back (the one the server stores), and the results window names each; nothing before that step.
TEST_F(SeaRealShells, TheResultsPayTheAwardOfAWonOrALostBattleWithTheWayBack) {
    const struct {
        const char* title;
        int areaId;
        bool win;
    } cases[] = {{"practice won", dc::kSeaBattleAreaId, true},
                 {"practice lost", dc::kSeaBattleAreaId, false},
                 {"fire raid won", dc::kSeaRaidAreaId, true},
                 {"fire raid lost", dc::kSeaRaidAreaId, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        c = Character();
        c.uid = 8;
        c.nick = "Мореход";
        c.areaId = k.areaId;
        c.gameMoney = 500;
        c.exp = 7;
        bag("g1", dc::kSeaGrapeShotItemTpl, 1);
        bag("f1", dc::kSeaFireShotItemTpl, 1);
        std::vector<Amf> events;
        std::vector<std::string> lines;
        startSeaBattle(test::testSession(), c, "defender", dc::kStartAreaId, now, events, lines);
        due(now + dc::kSeaWaitingSeconds);
        for (int i = 1; i < dc::kSeaRoundCount; ++i) endRound();
        // The last round decides: one hull is all but sunk.
        c.seaBattle.hp[k.win ? kSeaEnemyTeam : kSeaPlayerTeam] = 1;
        endRound();
        ASSERT_EQ(c.seaBattle.winner, k.win ? kSeaPlayerTeam : kSeaEnemyTeam);
        const dc::SeaAwardFacts* award = dc::seaAwardFacts(c.seaBattle.tplId, k.win);
        ASSERT_NE(award, nullptr);
        if (k.win) EXPECT_TRUE(award->money > 0 && award->exp > 0 && award->itemCount > 0) << "a won battle pays";
        EXPECT_EQ(c.gameMoney, 500) << "nothing before the end";
        EXPECT_EQ(c.exp, 7);
        const int itemsBefore = bagUnits(award->itemTplId);

        // The end ("bgFinish") and the award with the way back: one step, the one the server stores.
        now = c.seaBattle.finishAt;
        events.clear();
        double earliest = 0;
        EXPECT_TRUE(runDueSeaBattle(test::testSession(), c, now, events, lines, earliest)) << "the step the server stores";
        ASSERT_FALSE(events.empty());
        EXPECT_NE(find(events, "bgFinish"), nullptr);
        EXPECT_LT(find(events, "bgFinish"), find(events, "processResults"));
        EXPECT_EQ(c.areaId, dc::kStartAreaId);
        EXPECT_EQ(c.gameMoney, 500 + award->money);
        EXPECT_EQ(c.exp, 7 + award->exp);
        if (award->itemTplId != 0) EXPECT_EQ(bagUnits(award->itemTplId), itemsBefore + award->itemCount);
        EXPECT_EQ(c.items.members().size(), 2u) << "the shells join the held stack";
        const Amf* results = find(events, "processResults");
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->get("winner").toBool(), k.win);
        EXPECT_EQ(results->get("exp").toInt(), award->exp);
        EXPECT_EQ(results->get("money").get("1").toInt(), award->money);
        if (award->itemCount > 0) {
            ASSERT_EQ(results->get("dropItems").members().size(), 1u);
            const char* stack = award->itemTplId == dc::kSeaGrapeShotItemTpl ? "g1" : "f1";
            EXPECT_EQ(results->get("dropItems").get(stack).toInt(), award->itemCount);
        } else {
            EXPECT_TRUE(results->get("dropItems").members().empty());
        }
        // The bag, money and experience events come ahead of the results window, which finds
        // the item in the bag.
        std::vector<std::string> order;
        for (const Amf& e : events) order.push_back(e.get("evt").toString());
        const auto at = [&order](const std::string& name) {
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        const bool pays = award->money > 0 || award->exp > 0 || award->itemCount > 0;
        if (pays) {
            EXPECT_LT(at("userInfo"), at("processResults"));
            const Amf& money = events[static_cast<std::size_t>(at("userInfo"))];
            EXPECT_EQ(money.get("money").get("1").toInt(), c.gameMoney);
            EXPECT_EQ(money.get("exp").toInt(), c.exp);
        }
        if (award->itemCount > 0) EXPECT_LT(at("itemInfo"), at("processResults"));
    }
}

TEST_F(SeaRealShells, PracticeShellsAreNeverCountedNorTaken) {
    c = Character();
    c.uid = 8;
    c.areaId = dc::kSeaBattleAreaId;
    bag("g1", dc::kSeaGrapeShotItemTpl, 1);
    std::vector<Amf> events;
    std::vector<std::string> lines;
    startSeaBattle(test::testSession(), c, "gunner", dc::kStartAreaId, now, events, lines);
    const std::vector<Amf> first = due(now + dc::kSeaWaitingSeconds);
    const Amf* s = find(first, "seaFightState");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->get("ammo").members().empty());
    ASSERT_TRUE(runGameCommand(c, fire(2), now).ok);
    ASSERT_TRUE(runGameCommand(c, fire(2), now).error == "Приказ уже отдан");
    EXPECT_TRUE(c.seaBattle.spentShells.empty());
    EXPECT_EQ(c.seaBattle.spentAt, 0);
}

}  // namespace
}  // namespace qm::devserver
