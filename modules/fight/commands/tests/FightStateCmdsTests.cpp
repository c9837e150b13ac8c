// The fight's turn, finish and results commands: the turn's look-ahead for a pair change and its
// queues, the elapsed time from the command's own clock, the finish received at once and stored
// when the pairs drained, the winner's pose, the results handed over; the fight info and rounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "protocol/events/FightEvents.h"
#include "protocol/events/WorldEvents.h"
#include "game/script/ScriptClient.h"
#include "records/FightResultRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

using core::Amf;

// The clock the turn commands read in these cases: the readings in order, the last one repeated.
std::vector<std::int64_t> g_readings;
std::size_t g_reading = 0;
std::int64_t testClock() {
    if (g_readings.empty()) return 0;
    // The index is capped at the last reading: after {1000, 3000, 7500} a fourth call gives 7500
    // again. On an empty list size() - 1 would wrap, hence the return above.
    const std::int64_t value = g_readings[std::min(g_reading, g_readings.size() - 1)];
    ++g_reading;
    return value;
}

/// The fight events of the state commands.
const std::initializer_list<int> kStateEvents = {
    BusEvent::kFightOwnModeSet,   BusEvent::kFightItemStatus,     BusEvent::kFightFinishReceived,
    BusEvent::kFightWinnerStored, BusEvent::kFightFinished,       BusEvent::kFightResultsHanded,
    BusEvent::kFightInfoRead,     BusEvent::kFightStateReplacing, BusEvent::kFightStateRead};

class FightStateCmdsTest : public FightRequestTest {
protected:
    void SetUp() override {
        FightRequestTest::SetUp();
        g_readings.clear();
        g_reading = 0;
        FightModeCmd::setClock(testClock);
    }
    // The clock, the results and the reload flag sit in objects that outlive the case, so they are
    // put back here, before the base fixture takes down its own part.
    void TearDown() override {
        FightModeCmd::setClock(nullptr);
        user()->getFightResults().reset();
        FightModel::getInstance()->setUserStateReloaded(0);
        FightRequestTest::TearDown();
    }
    static std::shared_ptr<BaseEvent> make(int type, Amf data) { return BaseEvent::create(data, type); }
    /// The turn command of the event made with the batch, filed as the manager files it.
    static std::shared_ptr<FightModeCmd> turn(const std::shared_ptr<BaseEvent>& event,
                                              std::vector<std::shared_ptr<BaseEvent>> batch = {}) {
        // A turn given without a batch is a batch of one: nothing follows it, so the look-ahead
        // finds no pair change.
        if (batch.empty()) batch.push_back(event);
        auto cmd =
            std::make_shared<FightModeCmd>(event->getType() == AttackNow::kType ? "attackNow" : "attackWait",
                                           event, std::make_shared<BaseEventList>(batch));
        // Filing can run the command at once when its queues are free, so the caller may get it
        // back already finished.
        manager()->applyEventFlags(cmd, Amf(), {});
        return cmd;
    }
    // The hp of 55 differs from the 100 the player starts with, so a check on it shows whether the
    // data sync has run.
    static Amf turnData(int persId) {
        return object(
            {{"persId", persId}, {"remained", 30}, {"hp", 55}, {"mp", 44}, {"nextStands", object({})}});
    }
};

// The command looks behind its own event in the batch for a pair change with "oppId". If there is
// one, kFightOwnModeSet is not sent, but the mode and the player's activity are still set.
TEST_F(FightStateCmdsTest, OnlyAPairChangeNamingAnOpponentAfterTheTurnSilencesTheTurnsAnnouncement) {
    duel();
    const auto pairChange = [](Amf data) { return make(PairChange::kType, data); };
    struct Row {
        const char* what;
        std::vector<std::shared_ptr<BaseEvent>> before;
        std::vector<std::shared_ptr<BaseEvent>> after;
        bool silent;
    };
    // What counts is that the key is there, not its value: "oppId" 0 silences, "obsOppId" alone
    // does not. The order counts too, but the two need not be neighbours, as the Mana row shows.
    const Row rows[] = {
        {"a pair change with its opponent after the turn", {}, {pairChange(object({{"oppId", 20}}))}, true},
        {"an opponent of 0 still names one", {}, {pairChange(object({{"oppId", 0}}))}, true},
        {"another event between them",
         {},
         {make(Mana::kType, object({{"targetId", kMe}})), pairChange(object({{"oppId", 20}}))},
         true},
        {"the pair change before the turn", {pairChange(object({{"oppId", 20}}))}, {}, false},
        {"a pair change without an opponent", {}, {pairChange(object({{"obsOppId", 20}}))}, false},
        {"no pair change", {}, {make(Mana::kType, object({{"targetId", kMe}}))}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelEvents events(kStateEvents);
        auto now = make(AttackNow::kType, turnData(kMe));
        std::vector<std::shared_ptr<BaseEvent>> batch = row.before;
        batch.push_back(now);
        batch.insert(batch.end(), row.after.begin(), row.after.end());
        auto cmd = turn(now, batch);
        EXPECT_EQ(cmd->isPairChangeFollowing(), row.silent);
        ASSERT_TRUE(cmd->isFinished());
        std::vector<int> want = {BusEvent::kFightItemStatus};
        // The announcement comes ahead of the item status, so a loud turn gives {kFightOwnModeSet,
        // kFightItemStatus} and a silent one the item status alone.
        if (!row.silent) want.insert(want.begin(), BusEvent::kFightOwnModeSet);
        EXPECT_EQ(events.ids, want);
        EXPECT_EQ(FightModel::getInstance()->getFightMode(), AttackNow::kType);
        EXPECT_EQ(me->getActive(), 1);
    }
}

TEST_F(FightStateCmdsTest, TheWaitRunsAtOnceTheTurnWaitsForThePlayersPairAndAnotherFightersTurnIsIgnored) {
    duel();
    // Stays unfinished until complete() is called, and so keeps the turn filed behind it in pair 1
    // waiting.
    auto holder = TestCmd::make("holder", false);
    manager()->fileCommand(holder, CommandQueues::pair1);
    ModelEvents events(kStateEvents);

    auto now = turn(make(AttackNow::kType, turnData(kMe)));
    EXPECT_EQ(now->getQueueNames(), CommandQueues::pair1);
    EXPECT_FALSE(now->isStarted()) << "behind the animations of the player's pair";
    // Filed second but run first: being urgent, it does not wait behind the holder. The mode
    // therefore goes to AttackWait now and to AttackNow later, when the older turn gets its place.
    auto wait = turn(make(AttackWait::kType, turnData(kMe)));
    EXPECT_TRUE(wait->isUrgent());
    EXPECT_TRUE(wait->isFinished());
    EXPECT_EQ(FightModel::getInstance()->getFightMode(), AttackWait::kType);
    EXPECT_EQ(me->getActive(), 0);
    EXPECT_EQ(me->getHp(), 100) << "the data sync waits in the player's pair too";
    // Completing the holder runs what waited behind it within this call, so no manager update is
    // needed before the checks.
    holder->complete();
    EXPECT_TRUE(now->isFinished());
    EXPECT_EQ(FightModel::getInstance()->getFightMode(), AttackNow::kType);
    EXPECT_EQ(me->getActive(), 1);
    EXPECT_EQ(me->getHp(), 55);
    EXPECT_EQ(me->getMp(), 44);

    // The monster's turn: its defaults, no effect.
    events.ids.clear();
    // The fight queue is free, so this turn finishes at once; the player's activity of 1 from the
    // turn before must survive it.
    auto other = turn(make(AttackNow::kType, turnData(kMonster)));
    EXPECT_EQ(other->getQueueNames(), CommandQueues::fight);
    EXPECT_FALSE(other->isUrgent());
    EXPECT_TRUE(other->isFinished());
    EXPECT_TRUE(events.ids.empty());
    EXPECT_EQ(me->getActive(), 1);
}

// The time spent in the queue is taken off the remaining time: 7500 - 3000 = 4500 ms, so 30 s
// become 25.5 s. Measured from the first reading the wait would be 6.5 s and leave 23.5 s, well
// outside the tolerance.
TEST_F(FightStateCmdsTest, TheTurnsTimeLosesTheWaitMeasuredFromTheSecondClockReading) {
    duel();
    // The first reading, the second (the player's own turn), then the one when it runs.
    g_readings = {1000, 3000, 7500};
    auto holder = TestCmd::make("holder", false);
    manager()->fileCommand(holder, CommandQueues::pair1);
    auto now = turn(make(AttackNow::kType, turnData(kMe)));
    holder->complete();
    ASSERT_TRUE(now->isFinished());
    // The model keeps a moment of server time, not a duration; the tolerance covers what passes
    // between storing it and reading the time here.
    const double left = FightModel::getInstance()->getRemainedUntil() - getServerTime();
    EXPECT_NEAR(left, 30.0 - 4.5, 0.25);
}

// The finish works in two steps: the announcement is taken on receipt, while the winner and the
// end of the fight wait for both pairs' queues. The pose needs three things: the player's team
// won, the player lives, and no user state came during the fight.
TEST_F(FightStateCmdsTest, TheFinishIsReceivedAtOnceAndStoredWhenThePairsDrainWithTheWinnersPose) {
    const struct {
        const char* what;
        bool reloaded;  // the user state came during the fight
        bool dead;
        int winnerTeam;
        bool pose;
    } rows[] = {
        {"a living winner", false, false, 1, true},
        {"a dead winner", false, true, 1, false},
        {"the other team won", false, false, 2, false},
        {"the user state came meanwhile", true, false, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        duel();
        FightModel* fight = FightModel::getInstance();
        fight->setUserStateReloaded(row.reloaded ? 1 : 0);
        if (row.dead) me->setDead(1);
        BusRecorder back{BusEvent::kFightOverReconnected};
        auto holder = TestCmd::make("holder", false);
        // One busy pair is enough to hold back the second step, even with pair 1 free.
        manager()->fileCommand(holder, CommandQueues::pair2);
        ModelEvents events(kStateEvents);
        post(FightFinish::kType, object({{"evt", "fightFinish"}, {"winnerTeam", row.winnerTeam}}));
        EXPECT_TRUE(fight->isFinishAnnounced()) << "at once";
        EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightFinishReceived});
        EXPECT_TRUE(fight->isInProgress()) << "until both pairs drained";
        holder->complete();
        EXPECT_FALSE(fight->isInProgress());
        EXPECT_EQ(fight->getFinishInfo().getWinnerTeam(), row.winnerTeam);
        EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightFinishReceived, BusEvent::kFightWinnerStored,
                                                BusEvent::kFightFinished}));
        Model::getInstance()->flush();
        EXPECT_EQ(back.events.size(), row.reloaded ? 1u : 0u);
        // The space after 10 is part of the search: without it a line for id=101 would count as
        // well.
        EXPECT_EQ(lines(">> EVENT: gotoLoopAnim (id=10 ").size(), row.pose ? 1u : 0u);
        // The next row counts log lines and starts its own fight, so the leftovers are cleared
        // here; TearDown runs once, after the last row.
        manager()->clear();
        seam.reset();
        log.events.clear();
        fight->setUserStateReloaded(0);
        fight->setFinished(false);
    }
}

// Runs once with a FightResults event and once with a plain BaseEvent holding the same data. The
// plain one is not stored, yet the command still sends kFightResultsHanded and zeroes the carry.
TEST_F(FightStateCmdsTest, TheResultsGoToThePlayersListAndEitherWayTheCarryIsZeroed) {
    FightModel* fight = FightModel::getInstance();
    for (const bool resultsClass : {true, false}) {
        SCOPED_TRACE(resultsClass);
        fight->setAnimTimeCarry(0.25f);
        ModelEvents events(kStateEvents);
        const Amf data = object({{"evt", "fightResults"}, {"fightId", "77"}, {"exp", 20}, {"money", 15}});
        std::shared_ptr<BaseEvent> event =
            resultsClass ? std::shared_ptr<BaseEvent>(std::make_shared<FightResults>(data)) : make(53, data);
        auto cmd = manager()->createCommand("fightResults", event, nullptr);
        EXPECT_EQ(cmd->getQueueNames(), CommandQueues::all);
        manager()->applyEventFlags(cmd, Amf(), {});
        // No duel() is set up in this case, so the command has to run without a fight.
        ASSERT_TRUE(cmd->isFinished()) << "valid outside a fight";
        EXPECT_EQ(user()->getFightResults().getResults().count("77"), resultsClass ? 1u : 0u);
        EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightResultsHanded});
        EXPECT_EQ(fight->getAnimTimeCarry(), 0.f);
        // Otherwise the entry "77" of the first pass would still be counted in the second, which
        // expects none.
        user()->getFightResults().reset();
    }
}

TEST_F(FightStateCmdsTest, TheFightInfoIsReadInBothPairsAndANewRoundReachesItsFighter) {
    duel();
    ModelEvents events(kStateEvents);
    post(FightInfo::kType, object({{"evt", "fightInfo"}, {"title", "Бой: Волчица"}, {"level", 4}}));
    EXPECT_EQ(FightModel::getInstance()->getTitle(), "Бой: Волчица");
    EXPECT_EQ(FightModel::getInstance()->getLevel(), 4);
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightInfoRead});
    post(NewRound::kType, object({{"evt", "newRound"}, {"persId", kMonster}, {"round", 7}}));
    EXPECT_EQ(monster->getRound(), 7);
}

}  // namespace
}  // namespace qm::test
