// The spell cast on the scene: its queues and synchronism, the animations it awaits, the moment
// of the hit at which its damage, effects and reflected copy are released, the gains shown above
// the caster, dead targets and casters without a node. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/CastCmd.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/DamageCmd.h"
#include "modules/fight/commands/tests/SceneCommandsSupport.h"
#include "protocol/events/FightEvents.h"

using namespace qm::test;

namespace {

/// Calls back at each event of the node.
class NodeProbe : public EventListener {
public:
    NodeProbe(Char& node, int id, std::function<void()> callback) : m_callback(std::move(callback)) {
        node.addListener(id, this);
    }
    void onEvent(int, EventDispatcher*, const EventParams&) override {
        ++count;
        m_callback();
    }
    int count = 0;

private:
    std::function<void()> m_callback;
};

class CastCmdTest : public SceneCommandsTest {
protected:
    /// A "cast" of the spell with the members and its nested events (type, object).
    static std::shared_ptr<BaseEvent> cast(int casterId, int targetId,
                                           FightStateBuilder::Members members = {},
                                           std::vector<std::shared_ptr<BaseEvent>> nested = {},
                                           int spell = scene::kSpellPlain) {
        core::Amf data = event("cast", {{"persId", casterId}, {"targetId", targetId}, {"itemTplId", spell}});
        for (const auto& [key, value] : members) data[key] = value;
        return make(FightCast::kType, data, std::move(nested));
    }
    static std::shared_ptr<BaseEvent> hit(int targetId, int hp, FightStateBuilder::Members members = {}) {
        core::Amf data = event("damage", {{"targetId", targetId}, {"hp", hp}});
        for (const auto& [key, value] : members) data[key] = value;
        return make(Damage::kType, data);
    }
};

}  // namespace

TEST_F(CastCmdTest, ThePlayersCastOnItsOpponentHoldsItsPairAndReleasesTheDamageAtTheHit) {
    duel();
    auto cmd = std::dynamic_pointer_cast<CastCmd>(
        file(cast(scene::kOwn, scene::kMonster, {}, {hit(scene::kMonster, -25)})));
    ASSERT_TRUE(cmd);
    // Heard after the cast, which subscribed first.
    std::vector<int> hpAtHit;
    NodeProbe atHit(*right, Char::kReactionStartEvent, [&] { hpAtHit.push_back(monster->getHp()); });
    EXPECT_EQ(cmd->getQueueNames(), CommandQueues::pair1);
    EXPECT_FALSE(cmd->isSync());
    EXPECT_EQ(lines(">> EVENT: cast"), std::vector<std::string>{">> EVENT: cast -async#[fpair1]"});
    EXPECT_EQ(cmd->getPendingAnimations(), 2);
    EXPECT_EQ(left->getModel()->getPlayingLabel(), "attack_1");
    EXPECT_TRUE(own->isAttacking());
    EXPECT_TRUE(monster->isReacting());
    EXPECT_EQ(monster->getHp(), 100) << "not before the hit";
    EXPECT_TRUE(right->getHitSymbols().empty());
    ASSERT_TRUE(stepUntil([&] { return atHit.count == 1; }));
    EXPECT_EQ(hpAtHit, std::vector<int>{75}) << "released at the hit";
    EXPECT_EQ(right->getModel()->getPlayingLabel(), "wound_1");
    ASSERT_EQ(right->getHitSymbols().size(), 1u);
    EXPECT_TRUE(right->getHitSymbols().front()->getHit().get("inCast").toBool());
    EXPECT_FALSE(cmd->isFinished());
    ASSERT_TRUE(stepUntil([&] { return cmd->isFinished(); }));
    EXPECT_FALSE(own->isAttacking());
    EXPECT_FALSE(monster->isReacting());
    EXPECT_EQ(modelEvents.count(BusEvent::kFightItemStatus), 1) << "the player took part";
    EXPECT_EQ(cmd->backReferenceCount(), 0u);
}

TEST_F(CastCmdTest, ACastOffTheSceneIsSynchronousAndFilesItsCommandsAtOnce) {
    duel(false);
    auto a = addBot(55, scene::kLoneBot);
    auto b = addBot(56, scene::kLoneBot);
    fight()->setEnemyTarget(b);  // a target of the player: its hit points are followed
    auto cmd = file(cast(55, 56, {{"mp", -4}}, {hit(56, -30)}));
    EXPECT_TRUE(cmd->isSync());
    EXPECT_EQ(cmd->getQueueNames(), (std::list<std::string>{"fight", "fpair1", "fpair2"}));
    EXPECT_TRUE(cmd->isFinished());
    EXPECT_EQ(b->getHp(), 70);
    EXPECT_EQ(a->getMp(), -4);
    EXPECT_EQ(a->getSpellUsedCount(scene::kSpellPlain), 1);
    fight()->setEnemyTarget(nullptr);
}

TEST_F(CastCmdTest, ASelfCastAwaitsOneAnimationAndStillReacts) {
    duel();
    auto cmd =
        std::dynamic_pointer_cast<CastCmd>(file(cast(scene::kOwn, scene::kOwn, {}, {hit(scene::kOwn, 10)})));
    EXPECT_EQ(cmd->getPendingAnimations(), 1);
    EXPECT_TRUE(own->isReacting());
    EXPECT_TRUE(own->isAttacking());
    ASSERT_TRUE(stepUntil([&] { return cmd->isFinished(); }));
    EXPECT_EQ(own->getHp(), 110);
}

TEST_F(CastCmdTest, AReflectShowsItsSymbolAndItsCopyPlaysOnlyTheFirstCastersReaction) {
    duel();
    auto event =
        cast(scene::kOwn, scene::kMonster, {{"reflect", true}, {"evtId", 9}}, {hit(scene::kOwn, -20)});
    auto cmd = std::dynamic_pointer_cast<CastCmd>(manager()->createCommand("cast", event, nullptr));
    ASSERT_TRUE(cmd && cmd->isReflected());
    ASSERT_EQ(cmd->getSubCommands().size(), 1u) << "the copy; the nested damage is the copy's";
    auto copy = std::dynamic_pointer_cast<CastCmd>(cmd->getSubCommands().front());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getEvent()->getData().get("persId").toInt(), scene::kMonster);
    EXPECT_EQ(copy->getEvent()->getData().get("targetId").toInt(), scene::kOwn);
    EXPECT_TRUE(copy->getEvent()->getData().get("reflectResult").toBool());
    EXPECT_EQ(copy->getEvent()->getSubEvents(), cmd->getEvent()->getSubEvents());

    // A reflected hit lands as the attack starts (the target has no reaction to wait for).
    manager()->applyEventFlags(cmd, core::Amf(), {});
    ASSERT_TRUE(stepUntil([&] { return !right->getHitSymbols().empty(); }));
    EXPECT_TRUE(right->getHitSymbols().front()->getHit().hasKey("reflect"));
    EXPECT_FALSE(cmd->isFinished());
    EXPECT_EQ(own->getHp(), 100) << "the copy waits behind the cast in \"fpair1\"";
    ASSERT_TRUE(stepUntil([&] { return cmd->isFinished(); }));
    // The copy: no attack by the monster, the player's reaction at once; the damage once.
    manager()->update(0.f);
    ASSERT_TRUE(stepUntil([&] { return copy->isStarted(); }));
    EXPECT_NE(right->getModel()->getPlayingLabel(), "attack_1");
    ASSERT_TRUE(stepUntil([&] { return copy->isFinished(); }));
    EXPECT_EQ(own->getHp(), 80);
    steps(0.5f);
    EXPECT_EQ(own->getHp(), 80);
}

TEST_F(CastCmdTest, GainsShowAboveTheCasterAndDeathsAndMissingNodesAreHandled) {
    duel();
    // Mastery on the observed fighter's cast, with and without the dragon's experience.
    auto watched = addBot(301, scene::kLoneBot);
    auto foe = addBot(302, scene::kLoneBot);
    FightSeam::setOpponent(watched, 302);
    fight()->setObservedUser(watched);
    makePairs();
    const auto& watchedNode = pairs->getSecondPair()->getLeft();
    loadReady(*watchedNode, 301);
    file(cast(301, 302, {{"mastery", 5}}));
    file(cast(301, 302, {{"mastery", 5}, {"dragonExp", 3}}));
    ASSERT_TRUE(stepUntil([&] { return watchedNode->getHitSymbols().size() == 2 && idle("fpair2"); }));
    const core::Amf& plain = watchedNode->getHitSymbols().front()->getHit();
    const core::Amf& dragon = watchedNode->getHitSymbols().back()->getHit();
    EXPECT_EQ(plain.get("mastery").toInt(), 5);
    EXPECT_FALSE(plain.hasKey("dragonExp"));
    EXPECT_EQ(dragon.get("mastery").toInt(), 5);
    EXPECT_TRUE(dragon.get("dragonExp").toBool());

    // A dead target: nothing plays, the cast ends at once.
    monster->setDead(true);
    auto onDead = file(cast(scene::kOwn, scene::kMonster));
    EXPECT_TRUE(onDead->isFinished());
    EXPECT_NE(left->getModel()->getPlayingLabel(), "attack_1");
    monster->setDead(false);
    monster->setHp(100);

    // A death in the first nested damage at the target: dead within the run.
    auto killing = std::dynamic_pointer_cast<CastCmd>(
        file(cast(scene::kOwn, scene::kMonster, {}, {hit(scene::kMonster, -100, {{"death", true}})})));
    EXPECT_TRUE(monster->isDead());
    EXPECT_FALSE(killing->isFinished());
    ASSERT_TRUE(stepUntil([&] { return killing->isFinished(); }));
    EXPECT_TRUE(monster->isDeathShown()) << "the cast held its pair until the death had been played";
}

TEST_F(CastCmdTest, ACasterWithoutANodeIsLoggedAndItsDamageStillLands) {
    duel();
    own->setChar(nullptr);
    auto cmd = file(cast(scene::kOwn, scene::kMonster, {}, {hit(scene::kMonster, -25)}));
    EXPECT_EQ(messages(0, "!!! _actor->getChar() is null id=101, itemId=500").size(), 1u);
    ASSERT_TRUE(stepUntil([&] { return cmd->isFinished(); }));
    EXPECT_EQ(monster->getHp(), 75);
}
