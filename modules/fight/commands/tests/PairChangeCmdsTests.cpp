// The pair change: which queues it holds, the escapes and loads it waits for with their labels,
// the trace it writes and the model events it sends, for the opponents before and the named
// ones; announced opponents, the reserve pose, the timeout; the observed fighter, targets and
// looks. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/PairChangeCmds.h"
#include "modules/fight/commands/tests/SceneCommandsSupport.h"
#include "modules/fight/scene/CharPair.h"
#include "protocol/events/FightEvents.h"

namespace qm::test {
namespace {

constexpr int kNewcomer = 203;  // a bot that enters
constexpr int kWatched = 202;   // a bot the player may observe
constexpr int kAlly = 102;      // the player's ally

class PairChangeTest : public SceneCommandsTest {
protected:
    void SetUp() override {
        SceneCommandsTest::SetUp();
        fight()->setTeam(1);
        events.listen(*fight(), {BusEvent::kFightOwnDuelChanged, BusEvent::kFightObserveReset,
                                 BusEvent::kFightTurnAfterPairChange, BusEvent::kFightPairsChanged,
                                 BusEvent::kFightObservedSet, BusEvent::kFighterViewChanged,
                                 BusEvent::kFightTargetRead});
    }
    void TearDown() override {
        events.removeFromAllDispatchers();
        fight()->setPairs(nullptr, nullptr);
        fight()->setTeam(0);
        fight()->setFightMode(0);
        for (const auto& [id, fighter] : fight()->getUsers().getAll()) fighter->clearOpponent();
        SceneCommandsTest::TearDown();
    }
    /// The duel of the player and the monster, ready fighters besides (not on the arena), and
    /// both pairs' nodes.
    void arena() {
        duel(false);
        for (int id : {kNewcomer, kWatched}) addBot(id, scene::kLoneBot, {{"ready", true}});
        addBot(kAlly, scene::kLoneBot, {{"ready", true}, {"team", 1}});
        monster->clearOpponent();
        freshPairs();
    }
    void freshPairs() {
        pair1 = std::make_shared<CharPair>();
        pair2 = std::make_shared<CharPair>();
        fight()->setPairs(pair1, pair2);
    }
    /// Back to the duel alone: nobody observed, nothing announced, no node bound.
    void again() {
        manager()->clear();
        fight()->setObservedUser(nullptr);
        fight()->setFightMode(0);
        for (const auto& [id, fighter] : fight()->getUsers().getAll()) {
            fighter->clearOpponent();
            fighter->setPendingOpponents({});
            fighter->setChar(nullptr);
            fighter->setActive(0);
        }
        FightSeam::setOpponent(own, scene::kMonster);
        freshPairs();
        log.events.clear();
        events.events.clear();
    }
    static std::shared_ptr<FightUserVO> user(int id) { return fight()->getUsers().findUser(id); }
    /// The "oppNew" announcing the fighter as the coming opponent of the player.
    static std::shared_ptr<BaseEvent> oppNew(int id, bool ready = true) {
        return make(OppNew::kType,
                    event("oppNew", {{"persId", scene::kOwn}, {"id", id}, {"team", 2}, {"ready", ready}}));
    }
    static std::shared_ptr<BaseEvent> pairChange(FightStateBuilder::Members members) {
        return make(PairChange::kType, event("pairChange", members));
    }
    /// The pair change's own trace lines.
    std::vector<std::string> trace() { return messages(0, ">>> "); }
    /// The player's loop steps run so far.
    std::size_t playerLoops() { return lines(">> EVENT: gotoLoopAnim (id=101 ").size(); }

    SceneEventLog events;
    std::shared_ptr<CharPair> pair1;
    std::shared_ptr<CharPair> pair2;
};

TEST_F(PairChangeTest, TheQueuesTheSubCommandsTheTraceAndTheEventsFollowTheOpponentsBeforeAndAfter) {
    arena();
    using Setup = std::function<void()>;
    const Setup nothing = [] {};
    const struct {
        const char* what;
        Setup before;
        int announced;  // the fighter an "oppNew" announces ahead of the change; 0 none
        FightStateBuilder::Members change;
        std::list<std::string> queues;
        std::vector<std::string> trace;
        int myOpponent;        // afterwards; 0 none
        int observedOpponent;  // afterwards; -1 nobody observed
        int reserves;          // 54, each with the player's reserve pose
        std::size_t loops;     // the player's loop steps ("idle" after a load, "reserve")
    } rows[] = {
        {"the current opponents again",
         [] {
             fight()->setObservedUser(user(kAlly));
             FightSeam::setOpponent(user(kAlly), kWatched);
         },
         0,
         {{"oppId", scene::kMonster}, {"obsOppId", kWatched}},
         {"fight", "fpair1", "fpair2"},
         {">>> escape m_needToCompleteCnt=0\n", ">>> enter m_needToCompleteCnt=0\n", ">>> call result 2",
          ">>> result"},
         scene::kMonster,
         kWatched,
         0,
         0},
        {"no opponent named, nobody observed",
         nothing,
         0,
         {{"oppId", 0}, {"obsOppId", 0}},
         {"fpair1"},
         {">>> escape m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=escape_1, enter=\n",
          ">>> enter m_needToCompleteCnt=0\n", ">>> call result 2", ">>> result"},
         0,
         -1,
         2,
         2},
        {"the old opponent is the observed fighter",
         [] { fight()->setObservedUser(user(scene::kMonster)); },
         kNewcomer,
         {{"oppId", kNewcomer}},
         {"fpair1"},
         {">>> escape m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=escape_1, enter=\n",
          ">>> enter m_needToCompleteCnt=2\n", ">>> onEvent", ">>> onEvent escape=, enter=enter_1\n",
          ">>> onEvent", ">>> onEvent escape=, enter=enter_2\n", ">>> call result 3", ">>> result"},
         kNewcomer,
         0,
         0,
         1},
        {"the observed fighter turns on the player",
         [] {
             fight()->setObservedUser(user(kWatched));
             FightSeam::setOpponent(user(kWatched), kAlly);
         },
         kWatched,
         {{"oppId", kWatched}, {"obsOppId", scene::kOwn}},
         {"fight", "fpair1", "fpair2"},
         {">>> escape m_needToCompleteCnt=3\n", ">>> onEvent", ">>> onEvent escape=escape_1, enter=\n",
          ">>> onEvent", ">>> onEvent escape=escape_2, enter=\n", ">>> onEvent",
          ">>> onEvent escape=escape_3, enter=\n", ">>> enter m_needToCompleteCnt=1\n", ">>> onEvent",
          ">>> onEvent escape=, enter=enter_1\n", ">>> call result 3", ">>> result"},
         kWatched,
         0,
         0,
         1},
        {"an announced newcomer",
         nothing,
         kNewcomer,
         {{"oppId", kNewcomer}},
         {"fpair1"},
         {">>> escape m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=escape_1, enter=\n",
          ">>> enter m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=, enter=enter_1\n",
          ">>> call result 3", ">>> result"},
         kNewcomer,
         -1,
         0,
         1},
        {"a newcomer never announced: the load runs for nobody",
         nothing,
         0,
         {{"oppId", kNewcomer}},
         {"fpair1"},
         {">>> escape m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=escape_1, enter=\n",
          ">>> enter m_needToCompleteCnt=1\n", ">>> onEvent", ">>> onEvent escape=, enter=enter_1\n",
          ">>> call result 3", ">>> result"},
         0,
         -1,
         1,
         2},
        {"an observed opponent named without an observed fighter",
         nothing,
         0,
         {{"oppId", scene::kMonster}, {"obsOppId", kWatched}},
         {"fpair2"},
         {">>> call result 1", ">>> result"},
         scene::kMonster,
         -1,
         0,
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        again();
        row.before();
        std::vector<std::shared_ptr<BaseEvent>> batch;
        if (row.announced != 0) batch.push_back(oppNew(row.announced));
        batch.push_back(pairChange(row.change));
        auto pack = std::make_shared<BaseEventList>(batch);
        std::shared_ptr<BaseCmd> cmd;
        for (const auto& e : batch) cmd = file(e, pack);
        EXPECT_EQ(cmd->getQueueNames(), row.queues);
        EXPECT_FLOAT_EQ(cmd->getTimeout(), 8.5f);
        EXPECT_FALSE(cmd->isSync());
        ASSERT_TRUE(stepUntil([&] { return cmd->isFinished(); }, 600));
        EXPECT_EQ(trace(), row.trace);
        EXPECT_EQ(fight()->getMyOpponentId(), row.myOpponent);
        if (row.observedOpponent < 0) {
            EXPECT_FALSE(fight()->getObservedUser());
        } else {
            EXPECT_TRUE(fight()->getObservedUser());
            auto opponent = fight()->getObservedOpponent();
            EXPECT_EQ(opponent ? opponent->getId() : 0, row.observedOpponent);
        }
        EXPECT_EQ(events.count(BusEvent::kFightPairsChanged), row.reserves);
        EXPECT_EQ(fight()->getFightMode(), row.reserves > 0 ? 33 : 0);
        EXPECT_EQ(playerLoops(), row.loops);
        const bool ownLoad = std::find(row.trace.begin(), row.trace.end(),
                                       ">>> onEvent escape=, enter=enter_1\n") != row.trace.end();
        EXPECT_EQ(events.count(BusEvent::kFightOwnDuelChanged), ownLoad ? 1 : 0)
            << "46 with the player's load";
        EXPECT_EQ(events.count(BusEvent::kFightTurnAfterPairChange), 0) << "the player does not act";
        if (row.announced == kNewcomer && row.myOpponent == kNewcomer) {
            EXPECT_EQ(pair1->getRight()->getPersId(), kNewcomer) << "loaded into pair 1";
        }
    }

    // The player acts when the change completes: its turn is announced (53), no reserve pose.
    again();
    own->setActive(1);
    auto cmd = file(pairChange({{"oppId", scene::kMonster}}));
    ASSERT_TRUE(cmd->isFinished());
    EXPECT_EQ(events.count(BusEvent::kFightTurnAfterPairChange), 1);
    EXPECT_EQ(events.count(BusEvent::kFightPairsChanged), 0);
}

TEST_F(PairChangeTest, ASilentSubCommandEndsInTheTimeoutAndItsLateReportReachesNobody) {
    arena();
    again();
    right = readyNode(monster, 2);  // its escape waits for the node's end of label
    addBot(301, scene::kLoneBot);   // not ready: its load waits for its entrance
    auto change = pairChange({{"oppId", 301}});
    file(oppNew(301, false), std::make_shared<BaseEventList>(1, change));
    std::weak_ptr<BaseCmd> cmd = file(change);
    // Only the commands' clocks go on: the sub-commands hear nothing from the scene.
    std::shared_ptr<BaseCmd> held = cmd.lock();
    for (float t = 0.f; t < 8.4f; t += 0.1f) manager()->update(0.1f);
    EXPECT_FALSE(held->isFinished());
    EXPECT_EQ(messages(0, ">>> onEvent escape="),
              (std::vector<std::string>{">>> onEvent escape=escape_1, enter=\n"}))
        << "the escape ended in its own 5 s, the load (7 s) waits";
    for (int i = 0; i < 2; ++i) manager()->update(0.1f);
    EXPECT_TRUE(held->isFinished());
    EXPECT_EQ(messages(0, ">>> result").size(), 1u);
    EXPECT_EQ(events.count(BusEvent::kFightPairsChanged), 0) << "it has its new opponent";
    held.reset();
    manager()->update(0.f);
    EXPECT_TRUE(cmd.expired()) << "dropped once finished";
    // The load ends in its own 7 s; nobody hears it.
    for (float t = 0.f; t < 4.f; t += 0.1f) manager()->update(0.1f);
    EXPECT_EQ(messages(0, ">>> onEvent").size(), 2u);
    EXPECT_TRUE(idle("fpair1"));
}

TEST_F(PairChangeTest, TheObservedFighterTargetsAndLooksReachTheModel) {
    arena();
    again();
    // The observed fighter: its record made when the command is, its pair queue, 88 then 48.
    auto obs = file(make(ObsNew::kType, event("obsNew", {{"id", 401}, {"team", 2}, {"hp", 70}})));
    ASSERT_TRUE(obs->isFinished());
    ASSERT_TRUE(fight()->getObservedUser());
    EXPECT_EQ(fight()->getObservedUser()->getId(), 401);
    EXPECT_EQ(fight()->getObservedUser()->getHp(), 70);
    EXPECT_EQ(events.ids(), (std::vector<int>{BusEvent::kFightObservedSet, BusEvent::kFightObserveReset}));
    auto view = file(make(ViewChange::kType, event("viewChange", {{"id", 401}, {"level", 9}})));
    EXPECT_EQ(view->getQueueNames(), CommandQueues::pair2);
    EXPECT_FALSE(view->isSync());
    ASSERT_TRUE(view->isFinished());
    EXPECT_EQ(user(401)->getLevel(), 9);
    EXPECT_EQ(events.count(BusEvent::kFighterViewChanged), 1);
    // A target: urgent, read with notice, the item status refreshed.
    modelEvents.events.clear();
    auto target =
        file(make(TrgNew::kType, event("trgNew", {{"persId", kWatched}, {"id", kWatched}, {"team", 2}})));
    EXPECT_TRUE(target->isUrgent());
    ASSERT_TRUE(target->isFinished());
    EXPECT_EQ(fight()->getEnemyTarget(), user(kWatched));
    EXPECT_EQ(events.count(BusEvent::kFightTargetRead), 1);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1);
    fight()->setEnemyTarget(nullptr);
    fight()->getUsers().removeUser(401);
}

}  // namespace
}  // namespace qm::test
