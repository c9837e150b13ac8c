// The duels: a block timed against the attacker's contact, reactions at contact (the attacker's
// own first when it targets itself), centre points, contacts across the two duels, the fight
// screen's avatars and the model's event, and a fight screen that goes with its duels. Needs a GL
// context (xvfb-run).

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight/scene/tests/SceneTestSupport.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/main_screen/WindowCallRecorder.h"

using namespace qm::test;

namespace {

/// The fight screen as it will be: it makes and keeps its duels.
class RecordingFightScreen : public GUIFightWidgets {
public:
    std::shared_ptr<Pairs> pairs;
};

class CharPairTest : public SceneFixture {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        SceneFixture::SetUp();
        callRecorder.attach();
    }
    void TearDown() override {
        callRecorder.detach();
        SceneFixture::TearDown();
    }
    /// A duel of two lone bots with their real bodies shown.
    std::shared_ptr<CharPair> readyPair(int leftId, int rightId) {
        auto pair = std::make_shared<CharPair>();
        roots.push_back(pair);
        for (int id : {leftId, rightId}) addBot(id, scene::kLoneBot);
        loadReady(*pair->getLeft(), leftId);
        loadReady(*pair->getRight(), rightId);
        return pair;
    }
    std::vector<std::string> calls(const std::string& op) const {
        std::vector<std::string> out;
        for (const auto& call : callRecorder.calls())
            if (call.op == op) out.push_back(call.args);
        return out;
    }
};

constexpr int kLeft = 301;
constexpr int kRight = 302;

}  // namespace

TEST_F(CharPairTest, ABlockStartsSoThatBothContactFramesMeet) {
    auto pair = readyPair(kLeft, kRight);
    SceneEventLog log;
    log.listen(*pair->getRight(), {Char::kReactionStartEvent});
    const ItemTpl bare(FightStateBuilder::object({{"id", 901}, {"spellAnim", "attack_1/"}}));

    // "attack_3" reaches contact on step 20, the block's own contact is on step 8: 12 steps later.
    pair->getRight()->react(hitOf({{"block", true}}), &bare, kLeft);
    ASSERT_EQ(pair->getRight()->getCurrentReaction(), "block");
    pair->getLeft()->attack(spell(scene::kSpellHeavy), kRight);
    EXPECT_EQ(pair->getActor(), pair->getLeft());
    EXPECT_EQ(pair->getCurrentAction(), "attack_3");
    EXPECT_FLOAT_EQ(pair->getRight()->getReactionTimer(), 12.f / 26.f);
    EXPECT_FLOAT_EQ(pair->getRight()->getModel()->getDelay(), 12.f / 26.f);
    EXPECT_EQ(log.count(Char::kReactionStartEvent), 0);
    frames(11.f / 26.f);
    EXPECT_EQ(log.count(Char::kReactionStartEvent), 0);
    EXPECT_NE(pair->getRight()->getModel()->getPlayingLabel(), "block");
    frames(1.5f / 26.f);
    EXPECT_EQ(log.count(Char::kReactionStartEvent), 1);
    EXPECT_EQ(pair->getRight()->getModel()->getPlayingLabel(), "block");

    // "attack_1" reaches contact on step 8, the same as the block's, and "spell_1" on step 6,
    // before it: the block starts at once.
    for (int attack : {scene::kSpellPlain, scene::kSpellFire}) {
        SCOPED_TRACE(attack);
        log.clear();
        pair->getRight()->react(hitOf({{"block", true}}), &bare, kLeft);
        pair->getLeft()->attack(spell(attack), kRight);
        EXPECT_EQ(log.count(Char::kReactionStartEvent), 1);
        EXPECT_EQ(pair->getRight()->getModel()->getPlayingLabel(), "block");
        EXPECT_EQ(pair->getRight()->getReactionTimer(), 0.f);
        EXPECT_EQ(pair->getRight()->getModel()->getDelay(), 0.f);
    }
}

TEST_F(CharPairTest, AtContactTheVictimReactsAndAnAttackerOnItselfFirst) {
    auto pair = readyPair(kLeft, kRight);
    SceneEventLog log;
    log.listen(*pair->getLeft(), {Char::kReactionStartEvent});
    log.listen(*pair->getRight(), {Char::kReactionStartEvent});

    pair->getRight()->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), kLeft);
    pair->getLeft()->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), kLeft);
    pair->getLeft()->attack(spell(scene::kSpellPlain), kLeft);
    EXPECT_TRUE(pair->isActorInTarget());
    EXPECT_TRUE(log.events.empty());
    ASSERT_TRUE(frameUntil([&] { return log.events.size() == 2; }));
    EXPECT_EQ(log.events[0].sender, static_cast<EventDispatcher*>(pair->getLeft().get()));
    EXPECT_EQ(log.events[1].sender, static_cast<EventDispatcher*>(pair->getRight().get()));
    EXPECT_EQ(pair->getActor(), pair->getRight());
    EXPECT_EQ(pair->getRight()->getModel()->getPlayingLabel(), "wound_1");
}

TEST_F(CharPairTest, CentrePointsOfSpellsAreNotKept) {
    auto pair = readyPair(kLeft, kRight);
    pair->getLeft()->attack(spell(scene::kSpellFire), kRight);  // "spell_1", centre point on step 4
    frames(8.f / 26.f);
    EXPECT_FLOAT_EQ(pair->getLeftCenter().x, 0.f);
    pair->getLeft()->attack(spell(scene::kSpellPlain), kRight);  // "attack_1", centre point on step 5
    frames(8.f / 26.f);
    EXPECT_FLOAT_EQ(pair->getLeftCenter().x, 4.f);  // minus the record's x
    EXPECT_FLOAT_EQ(pair->getRightCenter().x, 0.f);
}

TEST_F(CharPairTest, ContactsReachTheOtherDuelAndItsFightersReportToTheScreenAndTheModel) {
    auto screen = std::make_shared<RecordingFightScreen>();
    screen->pairs = std::make_shared<Pairs>(screen);
    const auto& first = screen->pairs->getFirstPair();
    const auto& second = screen->pairs->getSecondPair();
    EXPECT_FLOAT_EQ(second->getScale(), 0.7f);
    roots.push_back(first);
    roots.push_back(second);
    for (int id : {kLeft, kRight, kLeft + 10, kRight + 10}) addBot(id, scene::kLoneBot);
    loadReady(*first->getLeft(), kLeft);
    loadReady(*first->getRight(), kRight);
    loadReady(*second->getLeft(), kLeft + 10);
    EXPECT_EQ(calls("showPairAvatar"), std::vector<std::string>{std::to_string(kLeft + 10)});
    SceneEventLog model;
    model.listen(*FightModel::getInstance(), {BusEvent::kFightOwnDuelChanged});

    // Both fighters of the player's duel were hit by the observed duel's left fighter.
    first->getLeft()->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), kLeft + 10);
    first->getRight()->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), kLeft + 10);
    second->getLeft()->getModel()->notifyContact();
    EXPECT_EQ(first->getLeft()->getCurrentReaction(), "");
    EXPECT_EQ(first->getRight()->getCurrentReaction(), "");
    EXPECT_EQ(model.count(BusEvent::kFightOwnDuelChanged), 2);

    // A fighter of the observed duel hit by the player's opponent keeps its reaction when the
    // player's fighter lands a blow, and plays it when the opponent does.
    second->getLeft()->react(hitOf({{"wound", true}}), spell(scene::kSpellPlain), kRight);
    first->getLeft()->getModel()->notifyContact();
    EXPECT_EQ(second->getLeft()->getCurrentReaction(), "wound_1");
    first->getRight()->getModel()->notifyContact();
    EXPECT_EQ(second->getLeft()->getCurrentReaction(), "");

    // 26 without "persId" calls nothing; a reset and an escape hide the avatar.
    second->getRight()->dispatch(Char::kLoadedEvent, EventParams());
    EXPECT_EQ(calls("showPairAvatar").size(), 1u);
    second->getLeft()->reset(true, false);
    EXPECT_EQ(calls("hidePairAvatar"), std::vector<std::string>{std::to_string(kLeft + 10)});
    first->getLeft()->reset(true, false);
    EXPECT_EQ(calls("hidePairAvatar").size(), 1u);  // the player's duel has no avatar to hide
    roots.clear();
}

TEST_F(CharPairTest, TheFightScreenGoesWithItsDuelsAndBodies) {
    auto screen = std::make_shared<RecordingFightScreen>();
    screen->pairs = std::make_shared<Pairs>(screen);
    std::weak_ptr<Pairs> pairs = screen->pairs;
    std::vector<std::weak_ptr<ModelMc>> bodies;
    for (const auto& pair : {screen->pairs->getFirstPair(), screen->pairs->getSecondPair()})
        for (const auto& node : {pair->getLeft(), pair->getRight()}) bodies.push_back(node->getModel());
    std::weak_ptr<GUIFightWidgets> probe = screen;

    screen.reset();
    EXPECT_TRUE(probe.expired());
    EXPECT_TRUE(pairs.expired());
    for (const auto& body : bodies) EXPECT_TRUE(body.expired());
}

TEST_F(CharPairTest, AGoneScreenIsNotCalled) {
    auto screen = std::make_shared<RecordingFightScreen>();
    auto pairs = std::make_shared<Pairs>(screen);
    screen.reset();
    addBot(kLeft, scene::kLoneBot);
    pairs->getSecondPair()->getLeft()->load(kLeft);
    EXPECT_TRUE(calls("showPairAvatar").empty());
}
