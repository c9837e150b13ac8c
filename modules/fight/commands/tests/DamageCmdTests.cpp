// The damage command on the scene: hit points, reaction parameters and the shown hit for a table
// of events; deaths that hold the queue until the node's death ends; the mount's number, death
// and death step; nested events; the clamp of hostile changes. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/DamageCmd.h"
#include "modules/fight/commands/StandEffectCmds.h"
#include "modules/fight/commands/tests/SceneCommandsSupport.h"
#include "protocol/events/FightEvents.h"

using namespace qm::test;

namespace {

// Files damage and heal events through the command factory against a duel on a scene, then
// compares three results: the hit points of the fighter's record, the reaction parameters kept by
// the command, and the hit symbols on the character's node. The damage() helper builds and files
// one event and hands back its command, so a case can inspect it after it has run. The fixture's
// own and monster records and the left and right nodes are shared state, so duel() comes first in
// a case. Symbols pile up on a node, so their counts run on from one step to the next. Death
// animations are ended by hand, with the end event dispatched on the node.
class DamageCmdTest : public SceneCommandsTest {
protected:
    /// The "damage" (or "heal") of the members, filed through the factory as one message.
    std::shared_ptr<DamageCmd> damage(FightStateBuilder::Members members, bool heal = false,
                                      double time = 0.0) {
        // The base class qualifies event() because the variable being declared already hides that
        // name inside its own initializer.
        auto event = make(heal ? Heal::kType : Damage::kType,
                          SceneCommandsTest::event(heal ? "heal" : "damage", members), {}, time);
        // The cast gives null when filing yields no command or one of another type, so the table
        // case asserts the pointer before it reads from it.
        return std::dynamic_pointer_cast<DamageCmd>(file(event));
    }
    // Flattens the reaction parameters into one string, such as "armor=7,wound=true", so a row can
    // state them as text. A true value is spelled out here, while other values use their own text
    // form. An object without members gives "", which is what the heal row expects.
    static std::string keys(const core::Amf& value) {
        std::string out;
        for (auto it = value.membersBegin(); it != value.membersEnd(); ++it)
            out +=
                (out.empty() ? "" : ",") + it->first + "=" +
                (it->second.getKind() == core::AmfKind::True ? std::string("true") : it->second.toString());
        return out;
    }
};

}  // namespace

// The rows run one after another on the same two fighters. None of them sends a death, so even the
// rows that end at 0 hit points must finish at once.
TEST_F(DamageCmdTest, EventsChangeHitPointsAndGiveTheirReactionAndShownHit) {
    duel();
    struct Case {
        const char* name;
        bool onPlayer;
        int hpBefore;
        FightStateBuilder::Members members;
        bool heal;
        int hpAfter;
        const char* reaction;  // the reaction parameters, key=value in key order
    };
    // The hp member is a signed change: 20 with -30 would be -10 and is held at 0, while 50 with
    // INT_MAX would overflow and is held at INT_MAX. A wound is reported for a negative change,
    // not for 0 or a gain. A block adds magicShield with dmgType 2 but not with 1. Armour keeps
    // its value, true or 7, and disappears when false.
    const Case cases[] = {
        {"a wound", false, 100, {{"targetId", scene::kMonster}, {"hp", -25}}, false, 75, "wound=true"},
        {"below zero", false, 20, {{"targetId", scene::kMonster}, {"hp", -30}}, false, 0, "wound=true"},
        {"one left", false, 20, {{"targetId", scene::kMonster}, {"hp", -19}}, false, 1, "wound=true"},
        {"exactly zero", false, 20, {{"targetId", scene::kMonster}, {"hp", -20}}, false, 0, "wound=true"},
        {"a heal", true, 50, {{"targetId", scene::kOwn}, {"hp", 15}}, true, 65, ""},
        {"a magic block",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", 0}, {"block", true}, {"dmgType", 2}},
         false,
         100,
         "block=true,magicShield=true"},
        {"a plain block",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", 0}, {"block", true}, {"dmgType", 1}},
         false,
         100,
         "block=true"},
        {"armour true",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", -1}, {"armor", true}},
         false,
         99,
         "armor=true,wound=true"},
        {"armour 7",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", -1}, {"armor", 7}},
         false,
         99,
         "armor=7,wound=true"},
        {"armour false",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", -1}, {"armor", false}},
         false,
         99,
         "wound=true"},
        {"crit and resist",
         false,
         100,
         {{"targetId", scene::kMonster}, {"hp", -9}, {"crit", true}, {"resist", 4}},
         false,
         91,
         "crit=true,resist=4,wound=true"},
        {"a hostile minimum",
         false,
         50,
         {{"targetId", scene::kMonster}, {"hp", INT_MIN}},
         false,
         0,
         "wound=true"},
        {"a hostile maximum",
         false,
         50,
         {{"targetId", scene::kMonster}, {"hp", INT_MAX}},
         false,
         INT_MAX,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& target = c.onPlayer ? own : monster;
        const auto& node = c.onPlayer ? left : right;
        // Setting the hit points anew keeps a row independent of what the row before it left
        // behind.
        target->setHp(c.hpBefore);
        // Symbols of earlier rows stay on the node, so the row checks for exactly one more than
        // this count.
        const std::size_t shownBefore = node->getHitSymbols().size();
        auto cmd = damage(c.members, c.heal);
        ASSERT_TRUE(cmd);
        EXPECT_EQ(cmd->getQueueNames(), CommandQueues::pair1);
        EXPECT_FALSE(cmd->isSync());
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(target->getHp(), c.hpAfter);
        EXPECT_EQ(keys(cmd->getHitParams()), c.reaction);
        ASSERT_EQ(node->getHitSymbols().size(), shownBefore + 1);
        const core::Amf& shown = node->getHitSymbols().back()->getHit();
        // Reads the second member of the row, so hp must stay in second place in the table. The
        // symbol carries the change as sent, not the part that took effect: the row from 20 with
        // -30 loses 20 but shows -30.
        EXPECT_EQ(shown.get("hp").toInt(), core::Amf(c.members.begin()[1].second).toInt());
        EXPECT_FALSE(shown.hasKey("inCast"));
    }
    // The front symbol on the monster's node comes from the first row, whose -25 is drawn as a
    // minus, a 2 and a 5. Reordering the rows or changing that number changes the expected images.
    const auto paths = right->getHitSymbols().front()->getImagePaths();
    const std::string nums = FlightSymbols::kNumbersFolder;
    EXPECT_EQ(paths, (std::vector<std::string>{nums + "s_wminus.png", nums + "s_w2.png", nums + "s_w5.png"}));
}

// The hit points go 10, 25, 40, so both heals are applied, while the item status event is counted
// once, for the first of them.
TEST_F(DamageCmdTest, AHealOfThePlayerRefreshesTheItemsUnlessItsCastAwaitsItsReply) {
    duel(false);
    own->setHp(10);
    damage({{"targetId", scene::kOwn}, {"hp", 15}}, true);
    EXPECT_EQ(own->getHp(), 25);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1) << "no node: applied all the same";
    // A cast item set in the fight model marks a cast that still awaits its reply. The next heal
    // must change the hit points without announcing the items again.
    fight()->setCastItemTplId(scene::kSpellPlain);
    damage({{"targetId", scene::kOwn}, {"hp", 15}}, true);
    EXPECT_EQ(own->getHp(), 40);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1);
    damage({{"targetId", scene::kMonster}, {"hp", -15}});
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1) << "not the player";
}

TEST_F(DamageCmdTest, StaleEventsShowOnlyADodgeAndHiddenOrFarFightersKeepTheirHitPoints) {
    duel();
    monster->setFullData(true);
    // With full data set and the monster's event at 100, an event at 50 counts as older than the
    // record. The plain loss is therefore dropped whole, without even a number.
    monster->getEvent()->setTime(100.0);
    damage({{"targetId", scene::kMonster}, {"hp", -25}}, false, 50.0);
    EXPECT_EQ(monster->getHp(), 100);
    EXPECT_TRUE(right->getHitSymbols().empty());
    // The same old event with a dodge still puts its symbol on the node, the first one there.
    damage({{"targetId", scene::kMonster}, {"hp", -25}, {"dodge", true}}, false, 50.0);
    ASSERT_EQ(right->getHitSymbols().size(), 1u);
    EXPECT_TRUE(right->getHitSymbols().back()->getHit().hasKey("dodge"));
    // With full data off, the events below count again although their default time of 0 is earlier
    // than 100.
    monster->setFullData(false);
    const int afterDodge = monster->getHp();

    // Invisible and no target: the number shows, the hit points stay.
    monster->setInvis(true);
    damage({{"targetId", scene::kMonster}, {"hp", -10}});
    EXPECT_EQ(monster->getHp(), afterDodge);
    EXPECT_EQ(right->getHitSymbols().size(), 2u);
    monster->setInvis(false);

    // A fighter of neither pair, no target: waits in "fight", nothing applied; not in the fight: nothing.
    auto stranger = addBot(55, scene::kLoneBot);
    auto cmd = damage({{"targetId", 55}, {"hp", -10}});
    EXPECT_EQ(cmd->getQueueNames(), CommandQueues::fight);
    EXPECT_EQ(stranger->getHp(), 100);
    // A target that is not in the fight leaves the command nothing to wait for, so it finishes
    // instead of holding up a queue.
    EXPECT_TRUE(damage({{"targetId", 56}, {"hp", -10}})->isFinished());
}

// The record is dead with 0 hit points as soon as the event runs, but the command stays current in
// its queue while the node plays "die". Later commands of the pair thus wait for the animation.
TEST_F(DamageCmdTest, AnAsyncDeathOnTheSceneHoldsItsQueueUntilTheNodesDeathEnds) {
    duel();
    auto cmd = damage({{"targetId", scene::kMonster}, {"hp", -100}, {"death", true}});
    EXPECT_TRUE(monster->isDead());
    EXPECT_EQ(monster->getHp(), 0);
    EXPECT_FALSE(cmd->isFinished());
    EXPECT_EQ(current("fpair1"), cmd);
    EXPECT_EQ(right->getModel()->getPlayingLabel(), "die");
    // Stands in for the end of the animation; the command finishes on this event, without any time
    // passing.
    right->dispatch(Char::kAnimationEndEvent, {{"anim", std::string("die")}});
    EXPECT_TRUE(cmd->isFinished());
    // The queue is checked after one more update, and a step of zero length is enough to let go of
    // the finished command.
    manager()->update(0.f);
    EXPECT_TRUE(idle("fpair1"));

    // Made synchronous (as a cast makes its nested damage): it completes at once.
    auto event =
        make(Damage::kType,
             SceneCommandsTest::event("damage", {{"targetId", scene::kOwn}, {"hp", -100}, {"death", true}}));
    // Created without being filed, because the damage() helper would run it before the flags below
    // could be set.
    auto sync = std::dynamic_pointer_cast<DamageCmd>(manager()->createCommand("damage", event, nullptr));
    sync->setSync(true);
    sync->setUrgent(true);
    manager()->applyEventFlags(sync, core::Amf(), {});
    // No end event was dispatched for this fighter, so the command did not wait for the death
    // animation.
    EXPECT_TRUE(sync->isFinished());
    EXPECT_TRUE(own->isDead());
}

// One event carries two losses: the rider goes from 100 to 95, and the mount from 30 with -40 is
// held at 0.
TEST_F(DamageCmdTest, AMountsLossShowsASecondNumberKillsItAndFilesItsDeathStep) {
    duel();
    own->setMount(FightSeam::makeMount(900));
    own->getMount()->setHp(30);
    auto cmd =
        damage({{"targetId", scene::kOwn}, {"hp", -5}, {"mountHp", -40}, {"mountDeath", true}}, false, 1.0);
    EXPECT_TRUE(cmd->isFinished());
    EXPECT_EQ(own->getHp(), 95);
    // The dead mount stays on the rider's record until its death step has ended.
    ASSERT_TRUE(own->getMount());
    EXPECT_EQ(own->getMount()->getHp(), 0);
    EXPECT_TRUE(own->getMount()->isDead());
    ASSERT_EQ(left->getHitSymbols().size(), 2u);
    const core::Amf& first = left->getHitSymbols().front()->getHit();
    const core::Amf& second = left->getHitSymbols().back()->getHit();
    EXPECT_EQ(first.get("hp").toInt(), -5);
    // The event is split into two hits. The rider's symbol is stripped of the mount members, and
    // the mount's loss is shown as a plain hp of -40 in the second.
    EXPECT_FALSE(first.hasKey("mountHp"));
    EXPECT_FALSE(first.hasKey("mountDeath"));
    EXPECT_EQ(second.get("hp").toInt(), -40);
    // The damage command is already finished, so the wait for the mount's animation belongs to
    // this separate step.
    auto mountDie = std::dynamic_pointer_cast<MountDieCmd>(current("fpair1"));
    ASSERT_TRUE(mountDie) << "the rider's pair queue runs the death step";
    EXPECT_EQ(left->getModel()->getPlayingLabel(), "mount_die");
    // The label travels under "animation" here, whereas the fighter's own death in the case above
    // sends it under "anim".
    left->dispatch(Char::kAnimationEndEvent, {{"animation", std::string("mount_die")}});
    EXPECT_TRUE(mountDie->isFinished());
    EXPECT_FALSE(own->getMount());
    EXPECT_EQ(modelEvents.count(BusEvent::kFightMountDied), 1);

    // Without a living mount the change is ignored.
    auto again =
        damage({{"targetId", scene::kOwn}, {"hp", -5}, {"mountHp", -40}, {"mountDeath", true}}, false, 2.0);
    // Two symbols from the first event and one for the rider's second loss; the mount's -40 adds
    // none.
    EXPECT_EQ(left->getHitSymbols().size(), 3u);
}

TEST_F(DamageCmdTest, NestedEventsRunAtOnceMarkedInDamageAndKeepTheirOwnNesting) {
    duel();
    // damage -> effAdd, damage -> damage: the inner ones run within the outer one, in order.
    auto innermost = make(Damage::kType, event("damage", {{"targetId", scene::kMonster}, {"hp", -1}}));
    // The inner damage brings its own nested event, so the nesting is two levels deep below the
    // outer damage.
    auto inner =
        make(Damage::kType, event("damage", {{"targetId", scene::kMonster}, {"hp", -2}}), {innermost});
    auto effect =
        make(EffAdd::kType, event("effAdd", {{"targetId", scene::kMonster}, {"id", 5}, {"type", "x"}}));
    auto outer =
        make(Damage::kType, event("damage", {{"targetId", scene::kMonster}, {"hp", -3}}), {effect, inner});
    // Filing the outer event alone is enough, as the nested ones run before this call returns.
    auto cmd = file(outer);
    EXPECT_TRUE(cmd->isFinished());
    // All three losses are applied: 100 - 3 - 2 - 1 = 94.
    EXPECT_EQ(monster->getHp(), 94);
    EXPECT_EQ(monster->getEffects().count(5), 1u);
    ASSERT_EQ(right->getHitSymbols().size(), 3u);
    // The symbols stand in the order outer, inner, innermost. The iterator moves on inside the hp
    // checks, so the inDmg check after each of them reads the same symbol; the effect adds no
    // symbol.
    auto it = right->getHitSymbols().begin();
    EXPECT_FALSE((*it)->getHit().hasKey("inDmg"));
    EXPECT_EQ((*++it)->getHit().get("hp").toInt(), -2);
    EXPECT_TRUE((*it)->getHit().get("inDmg").toBool());
    EXPECT_EQ((*++it)->getHit().get("hp").toInt(), -1);
    EXPECT_TRUE((*it)->getHit().get("inDmg").toBool());
}
