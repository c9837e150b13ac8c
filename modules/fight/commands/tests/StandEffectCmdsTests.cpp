// Stands, item animations, dragonforms and effects: the drops of one message gathered by the first
// drop of each fighter, the mount's death among them, the stand event of the player's duel, the
// dragonform's points and state, item animations on nodes only, and the stun an effect brings.
// Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/StandEffectCmds.h"
#include "modules/fight/commands/tests/SceneCommandsSupport.h"
#include "modules/fight/model/DragonformVO.h"
#include "protocol/events/FightEvents.h"

using namespace qm::test;

namespace {

// The fixture keeps two ways apart: drop only builds an effDrop event, so a test can choose
// whether to post it or to create its command from a batch, while giveEffect files its effAdd at
// once.
class StandEffectCmdsTest : public SceneCommandsTest {
protected:
    // The mountDeath member is left out of the data unless asked for, so the usual drop shows a
    // command a missing member and not a false one.
    static std::shared_ptr<BaseEvent> drop(int targetId, int effectId, bool mountDeath = false) {
        core::Amf data = event("effDrop", {{"targetId", targetId}, {"id", effectId}});
        if (mountDeath) data["mountDeath"] = true;
        return make(EffDrop::kType, data);
    }
    // The type "x" is neither "stuns" nor "mounts" and no immunity is given, so such an effect
    // changes the set of its fighter but neither the stun count nor the mount effect nor the
    // masks.
    static void giveEffect(int targetId, int effectId) {
        file(make(EffAdd::kType, event("effAdd", {{"targetId", targetId}, {"id", effectId}, {"type", "x"}})));
    }
};

}  // namespace

TEST_F(StandEffectCmdsTest, TheFirstDropOfAFighterGathersTheOthersOfItsMessageInOrder) {
    auto seven = addBot(7, scene::kLoneBot);
    auto nine = addBot(9, scene::kLoneBot);
    for (int id : {1, 2, 3}) giveEffect(7, id);
    giveEffect(9, 4);
    // Giving effects refreshes the items too, so the record is emptied before the refreshes of the
    // drops are counted.
    modelEvents.clear();
    // The drop of 9 stands between those of 7, which shows that gathering passes over other
    // fighters and keeps the order of the message.
    const std::vector<std::shared_ptr<BaseEvent>> batch = {drop(7, 1), drop(9, 4), drop(7, 2, true),
                                                           drop(7, 3)};
    auto pack = std::make_shared<BaseEventList>(batch);
    // The drops are checked before a command is applied: by then the first command of 7 must
    // already own batch entries 0, 2 and 3.
    std::vector<std::shared_ptr<EffDropCmd>> cmds;
    for (const auto& event : batch)
        cmds.push_back(
            std::dynamic_pointer_cast<EffDropCmd>(manager()->createCommand("effDrop", event, pack)));
    ASSERT_EQ(cmds[0]->getDrops(), (std::list<std::shared_ptr<BaseEvent>>{batch[0], batch[2], batch[3]}));
    EXPECT_TRUE(cmds[0]->isMountDeath()) << "from the second gathered drop";
    EXPECT_EQ(cmds[1]->getDrops(), std::list<std::shared_ptr<BaseEvent>>{batch[1]});
    EXPECT_FALSE(cmds[1]->isMountDeath());
    // Both events went to the first command, so these two hold nothing and must still finish when
    // they are applied below.
    EXPECT_TRUE(cmds[2]->getDrops().empty());
    EXPECT_TRUE(cmds[3]->getDrops().empty());
    // Tag 1 marks a drop taken over by an earlier command; the event of the gathering command
    // itself keeps 0.
    EXPECT_EQ(batch[2]->getTag(), 1);
    EXPECT_EQ(batch[0]->getTag(), 0);
    for (const auto& cmd : cmds) {
        manager()->applyEventFlags(cmd, core::Amf(), {});
        EXPECT_TRUE(cmd->isFinished());
    }
    EXPECT_TRUE(seven->getEffects().empty());
    EXPECT_TRUE(nine->getEffects().empty());
    // Four commands give two refreshes: the two with no drops send none.
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 2) << "one refresh per fighter";

    // A message through the bus: the drops of 7 go together, 3 stays.
    for (int id : {1, 2, 3}) giveEffect(7, id);
    modelEvents.clear();
    // Effect 4 already left fighter 9 above, yet the count of 2 below still includes a refresh for
    // 9.
    post({drop(7, 1), drop(9, 4), drop(7, 2)});
    EXPECT_EQ(seven->getEffects().size(), 1u);
    EXPECT_EQ(seven->getEffects().count(3), 1u);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 2);
}

TEST_F(StandEffectCmdsTest, StandsTellThePlayersDuelOnlyAndDragonformsReachTheirRecords) {
    duel();
    // Fighter 301 is watched but is no part of the own duel, so its stand must not raise the duel
    // event.
    auto watched = addBot(301, scene::kLoneBot);
    fight()->setObservedUser(watched);
    struct Case {
        int targetId;
        int events46;
    } cases[] = {{301, 0}, {scene::kMonster, 1}, {scene::kOwn, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetId);
        // Emptied in each round, so that the expected 0 or 1 belongs to one stand change alone.
        modelEvents.clear();
        auto cmd =
            file(make(ChangeStand::kType, event("changeStand", {{"targetId", c.targetId}, {"stand", 3}})));
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(modelEvents.count(BusEvent::kFightOwnDuelChanged), c.events46);
    }

    // Action points: 2 + 3; without a dragonform nothing.
    file(make(DragonformActionPoints::kType, event("dragonformActionPoints", {{"actionPoints", 3}})));
    own->setDragonform(std::make_shared<DragonformVO>(FightStateBuilder::object({{"actionPoints", 2}})));
    own->getDragonform()->setActionPoints(2);
    auto points =
        file(make(DragonformActionPoints::kType, event("dragonformActionPoints", {{"actionPoints", 3}})));
    EXPECT_EQ(points->getQueueNames(), CommandQueues::fight);
    // The message adds to the points; reading it with DragonformVO::read would have left 3.
    EXPECT_EQ(own->getDragonform()->getActionPoints(), 5);

    // A dragonform change: read by the record when there is one; 73 and the refresh either way.
    modelEvents.clear();
    auto change = file(make(DragonformChange::kType,
                            event("dragonformChange", {{"targetId", scene::kOwn}, {"botTplId", 44}})));
    EXPECT_EQ(change->getQueueNames(), (std::list<std::string>{"fight", "fpair1"}));
    EXPECT_EQ(own->getDragonform()->getBotTplId(), 44);
    file(make(DragonformChange::kType,
              event("dragonformChange", {{"targetId", scene::kMonster}, {"botTplId", 45}})));
    // A change for a fighter without a dragonform makes no record, though its events are still
    // counted below.
    EXPECT_FALSE(monster->getDragonform());
    // An assertion and not an expectation, because front() below needs at least one event.
    ASSERT_EQ(modelEvents.count(BusEvent::kFightDragonformChanged), 2);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 2);
    // The own change was filed before the monster's, so the first event must name the own fighter.
    const auto& params = modelEvents.events.front().params;
    const core::Amf& sent = boost::any_cast<const core::Amf&>(params.at("params"));
    EXPECT_EQ(sent.get("targetId").toInt(), scene::kOwn);
    EXPECT_TRUE(sent.get("urgent").toBool());
}

TEST_F(StandEffectCmdsTest, ItemAnimationsPlayOnNodesOnlyAndAStunPlaysOnItsFighter) {
    duel();
    // Fighter 55 is in the fight but has no node yet: the animation command must finish all the
    // same.
    auto far = addBot(55, scene::kLoneBot);
    auto cmd =
        file(make(AddAnim::kType, event("addAnim", {{"targetId", 55}, {"itemTplId", scene::kSpell7}})));
    EXPECT_EQ(cmd->getQueueNames(), CommandQueues::fight);
    EXPECT_TRUE(cmd->isFinished());
    auto node = makeNode(1);
    loadReady(*node, 55);
    file(make(AddAnim::kType, event("addAnim", {{"targetId", 55}, {"itemTplId", scene::kSpell7}})));
    EXPECT_EQ(node->getModel()->getPlayingLabel(), "spell_7");

    modelEvents.clear();
    // Effect 8 is new to the monster, so its type raises the stun count from 0 to 1; the monster
    // belongs to the player's duel, hence the first pair's queues.
    auto stun = file(
        make(EffAdd::kType, event("effAdd", {{"targetId", scene::kMonster}, {"id", 8}, {"type", "stuns"}})));
    EXPECT_EQ(stun->getQueueNames(), CommandQueues::pair1);
    EXPECT_EQ(monster->getFightEffects().getStunCount(), 1);
    EXPECT_EQ(right->getModel()->getPlayingLabel(), "stun");
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1);
    file(make(EffDrop::kType, event("effDrop", {{"targetId", scene::kMonster}, {"id", 8}})));
    EXPECT_EQ(monster->getFightEffects().getStunCount(), 0);
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 2);
    // An effect for a fighter not in the fight still refreshes the items.
    file(make(EffAdd::kType, event("effAdd", {{"targetId", 999}, {"id", 9}})));
    // The counts run on from the clear before the stun: 1 after adding it, 2 after dropping it, 3
    // here.
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 3);
}
