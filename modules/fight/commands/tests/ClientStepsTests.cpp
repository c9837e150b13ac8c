// The client's own fight steps on the scene: resting loops, binding a fighter to its node, the
// walk out of a pair, the mount's death, the item status refresh and the arena's loading, each
// in its queues and with its timeouts. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/commands/tests/SceneCommandsSupport.h"
#include "modules/fight/scene/Arena.h"
#include "records/AreaRecords.h"
#include "records/AmfContainers.h"

using namespace qm::test;

namespace {

// In these tests duel() puts the player's fighter, id 101, on the node "left" and the monster, id
// 201, on "right". With duel(false) a test brings its own nodes or needs none.
class ClientStepsTest : public SceneCommandsTest {};

}  // namespace

// The death pose outranks the stun: a fighter both dead and stunned keeps its label. Only a
// living, stunned fighter is sent to "stun_loop", even though the step was made for "reserve".
TEST_F(ClientStepsTest, ALoopStepKeepsTheDeathPoseAndTurnsToTheStunLoopOfAStunnedFighter) {
    duel();
    struct Case {
        bool dead;
        bool stunned;
        const char* label;
        const char* expected;  // the label the node plays next; "" none
    } cases[] = {
        {true, false, "idle", ""},
        {true, true, "reserve", ""},
        {false, true, "reserve", "stun_loop"},
        {false, false, "idle", ""},  // already the loop: nothing new
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.dead ? " dead" : "") + (c.stunned ? " stunned" : ""));
        // Set in every row, to 0 as well, so that a stun from the row before does not linger.
        monster->getFightEffects().setStunCount(c.stunned ? 1 : 0);
        // Each row starts in "wound_1" with "idle" to follow. A step that leaves the model alone
        // is then seen by "wound_1" still playing, and a step to "idle" has nothing to change.
        right->getModel()->playLabel("wound_1", 0, "idle");
        monster->setDead(c.dead);
        auto cmd = std::make_shared<GotoLoopAnimCmd>(monster, c.label);
        EXPECT_EQ(cmd->getQueueNames(), CommandQueues::pair1);
        EXPECT_EQ(cmd->getName(), "gotoLoopAnim (id=201 lvl=0)");
        // An empty list leaves the choice of queues to the command's own getQueueNames().
        manager()->addCommand(cmd, {});
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(right->getModel()->getPlayingLabel(), *c.expected ? c.expected : "wound_1");
        monster->setDead(false);
    }
    // A fighter that left: the step only completes.
    auto gone = FightSeam::makeFighter(77);
    auto cmd = std::make_shared<GotoLoopAnimCmd>(gone, "idle");
    // Released between making and running the step, as can happen while a step waits in its queue.
    // It must still finish, or the commands queued behind it would stay blocked.
    gone.reset();
    manager()->addCommand(cmd, {});
    EXPECT_TRUE(cmd->isFinished());
}

// Three things can end the wait, but only the entrance binds the fighter to the node. A reset or
// the timeout frees the queue and leaves the fighter without a node.
TEST_F(ClientStepsTest, LoadingBindsAReadyFighterAtOnceAndOthersOnEntranceResetOrTimeout) {
    duel(false);
    // This flag makes the step wait. The player's own fighter further down is not given it and is
    // bound within the run.
    monster->setNeedsEntrance(true);
    enum class End { kEntered, kReset, kTimeout };
    for (End end : {End::kEntered, End::kReset, End::kTimeout}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The entrance pass leaves the monster bound to its node, so each pass unbinds it first
        // and clears the event counts.
        monster->setChar(nullptr);
        modelEvents.clear();
        auto node = makeNode(2);
        auto cmd = std::make_shared<LoadCharacterCmd>(monster, node);
        EXPECT_EQ(cmd->getName(), "loadChar (id=201 lvl=0)");
        EXPECT_EQ(cmd->getQueueNames(), CommandQueues::pair1);
        EXPECT_FLOAT_EQ(cmd->getTimeout(), 7.f);
        manager()->addCommand(cmd, {});
        // Loading and binding are separate: the node already carries id 201 while the fighter does
        // not yet point to it.
        EXPECT_EQ(node->getPersId(), scene::kMonster) << "loaded";
        EXPECT_FALSE(cmd->isFinished());
        EXPECT_FALSE(monster->getChar());
        if (end == End::kEntered) node->dispatch(Char::kEnteredEvent, {});
        if (end == End::kReset) node->dispatch(Char::kResetDoneEvent, {});
        if (end == End::kTimeout) {
            // Two stretches around the 7 s limit: still waiting at 6.9 s, over at 7.1 s.
            steps(6.9f);
            EXPECT_FALSE(cmd->isFinished());
            steps(0.2f);
        }
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(monster->getChar() == node, end == End::kEntered);
        // The event goes with the binding, so it is posted once after the entrance and not at all
        // after a reset or a timeout.
        EXPECT_EQ(modelEvents.count(BusEvent::kFightOpponentBound), end == End::kEntered ? 1 : 0);
        EXPECT_EQ(cmd->backReferenceCount(), 0u) << "unsubscribed";
        manager()->update(0.f);
    }

    // The player's own fighter is ready: bound within the step, logged, no 55.
    modelEvents.clear();
    auto node = makeNode(1);
    auto cmd = std::make_shared<LoadCharacterCmd>(own, node);
    manager()->addCommand(cmd, {});
    EXPECT_TRUE(cmd->isFinished());
    EXPECT_EQ(own->getChar(), node);
    // The event tells of a bound opponent, so binding the player's own fighter does not post it.
    EXPECT_EQ(modelEvents.count(BusEvent::kFightOpponentBound), 0);
    EXPECT_EQ(messages(0, "!!! userSharedPtr->setChar(...) userId=101").size(), 1u);

    // Without a node the step completes at once.
    auto bare = std::make_shared<LoadCharacterCmd>(monster, nullptr);
    manager()->addCommand(bare, {});
    // There is nothing to load and no event to wait for; without this early end the step would
    // hold "fpair1" until its timeout.
    EXPECT_TRUE(bare->isFinished());
}

TEST_F(ClientStepsTest, AnEscapeWaitsForTheNodeAndResetsItAndATimedOutMountDeathStillDropsTheMount) {
    duel();
    SceneEventLog nodeEvents;
    nodeEvents.listen(*right, {Char::kResetStartEvent, Char::kResetDoneEvent});
    auto escape = std::make_shared<EscapeCmd>(monster);
    EXPECT_EQ(escape->getName(), "escape (id=201 lvl=0)");
    EXPECT_FLOAT_EQ(escape->getTimeout(), 5.f);
    manager()->addCommand(escape, {});
    EXPECT_FALSE(escape->isFinished());
    EXPECT_EQ(right->getModel()->getPlayingLabel(), "escape");
    // The end of the animation is reported by hand. The parameter carries the label's name, which
    // tells the step that it was its own animation that ended.
    right->dispatch(Char::kAnimationEndEvent, {{"animation", std::string("escape")}});
    EXPECT_TRUE(escape->isFinished());
    // Whoever walked out has to walk in again: with this flag set, a later load step waits for the
    // entrance before it binds the fighter.
    EXPECT_TRUE(monster->needsEntrance());
    EXPECT_EQ(nodeEvents.ids(), (std::vector<int>{Char::kResetStartEvent, Char::kResetDoneEvent}));
    EXPECT_EQ(right->getPersId(), 0) << "the node forgot the fighter";

    // A dead fighter walks nowhere.
    loadReady(*right, scene::kMonster);
    // The escape above emptied the node, so it has just been loaded again. The immediate end below
    // is therefore due to the death and not to an empty node.
    monster->setDead(true);
    auto deadEscape = std::make_shared<EscapeCmd>(monster);
    manager()->addCommand(deadEscape, {});
    EXPECT_TRUE(deadEscape->isFinished());
    monster->setDead(false);

    // The mount dies under the rider; its node never reports, the 5 s end it all the same.
    own->setMount(FightSeam::makeMount(900));
    auto mountDie = std::make_shared<MountDieCmd>(own);
    EXPECT_EQ(mountDie->getName(), "mountDie (id=101 lvl=0)");
    EXPECT_EQ(mountDie->getQueueNames(), CommandQueues::pair1);
    manager()->addCommand(mountDie, {});
    EXPECT_EQ(left->getModel()->getPlayingLabel(), "mount_die");
    EXPECT_TRUE(own->getMount()) << "until the step ends";
    // Replaces "mount_die" before it has played out, so its end is not reported and only the
    // timeout can finish the step.
    left->getModel()->playLabel("idle", 0, "idle");
    // 4.9 s is just short of the 5 s limit, and the 0.2 s that follow carry it past, to 5.1 s.
    steps(4.9f);
    EXPECT_FALSE(mountDie->isFinished());
    steps(0.2f);
    ASSERT_TRUE(mountDie->isFinished());
    // The timeout does the same work as a normal end: the mount is removed and the event posted
    // once, with the rider's id and not the mount's 900.
    EXPECT_FALSE(own->getMount());
    ASSERT_EQ(modelEvents.count(BusEvent::kFightMountDied), 1);
    EXPECT_EQ(modelEvents.number(BusEvent::kFightMountDied, "persId"), scene::kOwn);
}

TEST_F(ClientStepsTest, StepsMadeOutsideTheFightGetNothingAndTheItemStatusRunsAnyway) {
    duel(false);
    // Cleared before the steps are made, because their names and timeouts are checked straight
    // after construction.
    seam.setInProgress(false);
    auto escape = std::make_shared<EscapeCmd>(monster);
    auto mountDie = std::make_shared<MountDieCmd>(monster);
    EXPECT_EQ(escape->getName(), "");
    EXPECT_FLOAT_EQ(escape->getTimeout(), 0.f);
    EXPECT_EQ(mountDie->getName(), "");
    // Made outside a fight, the escape step has no name, no timeout and is not valid, while the
    // status command below still runs and posts its event.
    EXPECT_FALSE(escape->isValid());
    auto status = std::make_shared<ItemStatusDispatchCmd>();
    manager()->applyEventFlags(status, core::Amf(), {});
    EXPECT_TRUE(status->isFinished());
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1);
    // The load step keeps its name and timeout.
    auto load = std::make_shared<LoadCharacterCmd>(monster, makeNode(2));
    EXPECT_EQ(load->getName(), "loadChar (id=201 lvl=0)");
    EXPECT_FLOAT_EQ(load->getTimeout(), 7.f);
}

TEST_F(ClientStepsTest, ThePlayersDataSyncAppliesStampedValuesAndWithoutThePlayerOnlyCompletes) {
    auto sync = [](int hp, int mp) {
        return std::make_shared<PersDataSyncCmd>(
            BaseEvent::create(FightStateBuilder::object({{"hp", hp}, {"mp", mp}}), 26));
    };
    // No duel has been set up yet, so there is no fighter of the player to write to. This part has
    // to stay ahead of duel(false).
    auto alone = sync(5, 5);
    EXPECT_EQ(alone->getQueueNames(), (std::list<std::string>{"fight", "fpair1"}));
    manager()->addCommand(alone, {});
    EXPECT_TRUE(alone->isFinished());

    duel(false);
    auto cmd = sync(40, 7);
    manager()->addCommand(cmd, {});
    EXPECT_TRUE(cmd->isFinished());
    // The event carries new totals, not changes: 40 and 7 replace the old values.
    EXPECT_EQ(own->getHp(), 40);
    EXPECT_EQ(own->getMp(), 7);
}

// Area 1 has no archive and is built within the load; area 2 names one, so its step depends on the
// archive arriving.
TEST_F(ClientStepsTest, TheArenaStepHoldsItsQueuesUntilTheArenaIsBuilt) {
    AmfLongMap<Area> areas;
    core::Amf plain(core::AmfKind::Array);
    plain["id"] = 1;
    core::Amf forest(core::AmfKind::Array);
    forest["id"] = 2;
    forest["arenaAndroid"] = std::string("arena/forest.tar");
    areas[1] = Area(plain);
    areas[2] = Area(forest);
    store(&World::setAreas, std::move(areas));
    std::vector<std::string> reads;
    // The hook only notes the path and hands over no data, which is how the archive is kept from
    // arriving.
    Arena::setReadHook([&](const std::string& path) { reads.push_back(path); });
    auto arena = Arena::create(cocos2d::CCNode::create(), cocos2d::CCNode::create());

    // An archive that never arrives: "fight" and "fpair1" stay held.
    fight()->setAreaId(2);
    auto waiting = std::make_shared<LoadArenaCmd>(arena, 0);
    EXPECT_EQ(waiting->getName(), "loadArena");
    manager()->addCommand(waiting, {});
    auto after = std::make_shared<ItemStatusDispatchCmd>();
    // An urgent command would run at once, ahead of the queue, and would not show that "fpair1" is
    // held.
    after->setUrgent(false);
    manager()->addCommand(after, CommandQueues::pair1);
    steps(1.f);
    // One read in a whole second of updates: the step waits for the archive and does not ask for
    // it again.
    EXPECT_EQ(reads, std::vector<std::string>{"arena/forest.tar"});
    EXPECT_FALSE(waiting->isFinished());
    EXPECT_EQ(current("fight"), waiting);
    EXPECT_EQ(current("fpair1"), waiting);
    EXPECT_FALSE(after->isFinished());
    // Drops the step that would wait on. Otherwise it would still hold the queues that the next
    // arena step needs.
    manager()->clear();

    // An arena without archive is built within the load: the step ends within its run.
    fight()->setAreaId(1);
    auto atOnce = std::make_shared<LoadArenaCmd>(arena, 0);
    manager()->addCommand(atOnce, {});
    EXPECT_TRUE(atOnce->isFinished());
    // The hook refers to the local list "reads", so it has to be removed before the test returns.
    Arena::setReadHook(nullptr);
    fight()->setAreaId(0);
}
