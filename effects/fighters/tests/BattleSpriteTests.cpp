// The battle sprite: setups and their results, loading and the pending play, stepping at 26 steps
// a second with cuts and catch-up, record flags and the delegate calls, the "_ui" variant, the
// colours, and a delegate that goes away. Needs a GL context (xvfb-run).

#include <gtest/gtest.h>

#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/Skeleton.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/fighters/tests/BodyTestSupport.h"
#include "engine/sprites/CCSprite.h"
#include "modules/fight/model/FightModel.h"
#include "tests/support/BusRecorder.h"

using namespace qm::test;

namespace {

// About 38.5 ms. The tests add a little to it so that rounding does not leave an update just short
// of a step.
constexpr float kStep = 1.f / 26.f;

/// Writes down every call, in order; unlinks itself from its sprite when it goes.
class RecordingDelegate : public BattleSpriteDelegate {
public:
    // Holds the sprite by a shared pointer, so the sprite outlives the delegate and can still be
    // unlinked in the destructor.
    explicit RecordingDelegate(std::shared_ptr<BattleSprite> sprite) : m_sprite(std::move(sprite)) {
        m_sprite->setDelegate(this);
    }
    ~RecordingDelegate() override {
        // The sprite keeps a plain pointer that would dangle. A delegate set by someone else in
        // the meantime is left in place.
        if (m_sprite->getDelegate() == this) m_sprite->setDelegate(nullptr);
    }
    void onAnimationEvent(const std::shared_ptr<BattleSprite>& s) override { note(s, "event"); }
    void onFrameMark(const std::shared_ptr<BattleSprite>& s) override { note(s, "mark"); }
    void onBodyLoaded(const std::shared_ptr<BattleSprite>& s, bool success) override {
        note(s, success ? "loaded" : "failed");
    }
    void onActionEnd(const std::shared_ptr<BattleSprite>& s) override { note(s, "end"); }
    void onCenterPoint(const std::shared_ptr<BattleSprite>& s, const cocos2d::CCPoint& c) override {
        // The number is cut to whole units, so a centre of -7.0 is noted as "centre -7".
        note(s, "centre " + std::to_string(static_cast<int>(c.x)));
    }

    std::vector<std::string> calls;

private:
    void note(const std::shared_ptr<BattleSprite>& s, const std::string& what) {
        EXPECT_EQ(s, m_sprite);
        calls.push_back(what);
    }
    std::shared_ptr<BattleSprite> m_sprite;
};

/// Records of a part at steps 0 .. count-1, x = 10 x step, with the flags of `flagsAt`.
std::vector<bodies::BafRecord> steps(int count, std::map<int, std::uint8_t> flagsAt = {}) {
    std::vector<bodies::BafRecord> out;
    for (int s = 0; s < count; ++s) {
        bodies::BafRecord r = record(static_cast<std::int16_t>(s), 255, 0);
        // The position tells the step: a shown x of 30 means step 3. The tests read the drawn step
        // this way.
        r.x = 10.f * static_cast<float>(s);
        r.skewX = r.skewY = 0.f;
        r.flags = flagsAt.count(s) ? flagsAt[s] : 0;
        out.push_back(r);
    }
    return out;
}

/// "walk": 10 steps of two parts; "attack_1": 3 steps whose last record carries 0x08, 0x20 and
/// 0x02 (x 7); "rush": 6 steps with marks on steps 1 and 2; "pose": one step of a 0x40 record
/// and a plain one. Every record shows the skin image "skin_torso.png".
bodies::BafDescription battleFigure() {
    bodies::BafDescription d;
    // The numbers are the ids that the tracks below use. Part 0 comes first and becomes the first
    // layer, the one shownX reads.
    d.partNames = {{"body", 0}, {"head", 1}};
    d.imageNames = {{0, "skin_torso.png"}};
    d.actionNames = {{"walk", 1}, {"attack_1", 2}, {"rush", 3}, {"pose", 4}};
    d.actions.push_back({1, {{0, steps(10)}, {1, steps(10)}}});
    // The three flags together are 0x2A. They sit on the last step, so their calls and the end of
    // the action meet in one update.
    std::vector<bodies::BafRecord> attack = steps(3, {{2, 0x08 | 0x20 | 0x02}});
    // Replaces the 20 this step would have, so the centre point can be told from an ordinary step
    // position.
    attack[2].x = 7.f;
    d.actions.push_back({2, {{0, attack}}});
    d.actions.push_back({3, {{0, steps(6, {{1, 0x20}, {2, 0x20}})}}});
    d.actions.push_back({4, {{0, steps(1, {{0, 0x40}})}, {1, steps(1)}}});
    return d;
}

class BattleSpriteTest : public BodyFixture {
protected:
    /// A sprite whose named body is loaded (state 2).
    std::shared_ptr<BattleSprite> readySprite(const std::string& path = "fighters/hero.tar") {
        auto sprite = BattleSprite::create();
        const int result = sprite->setBody(path, nullptr);
        // A new sprite has no body yet, so the answer 0, "the same body", would be wrong.
        EXPECT_NE(result, 0);
        // The file is served just when the sprite asked for it. With the answer 1 no read is
        // awaited.
        if (result == 2) serve(path, skeletonFile(battleFigure()));
        EXPECT_TRUE(runUntil([&] { return sprite->getState() != BattleSprite::kLoading; }));
        EXPECT_EQ(sprite->getState(), BattleSprite::kReady);
        return sprite;
    }
    /// The x of the first layer (set only when a step is rebuilt).
    static float shownX(const BattleSprite& sprite) {
        // No record in these figures has a negative x, so -1 clearly means that no layer exists.
        return sprite.getLayers().empty() ? -1.f : sprite.getLayers()[0]->getPosition().x;
    }
};

}  // namespace

// A new sprite already counts as loading though no body was asked for, and its video exists
// without being a child.
TEST_F(BattleSpriteTest, ConstructionGivesAHiddenBoxTaggedWithTheSkeleton) {
    auto sprite = BattleSprite::create();
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 1024.f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 512.f);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getTag(), sprite->getSkeleton()->getId());
    EXPECT_EQ(sprite->getState(), BattleSprite::kLoading);
    EXPECT_FALSE(sprite->getVideo()->getParent());
}

TEST_F(BattleSpriteTest, TheSameBodyAnswersZeroAndKeepsThePictureAnotherLoadsAgain) {
    auto sprite = readySprite();
    ASSERT_TRUE(sprite->playAction("walk", 3, 0));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(shownX(*sprite), 30.f);

    EXPECT_EQ(sprite->setBody("fighters/hero.tar", nullptr), 0);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(shownX(*sprite), 30.f);  // the picture stays
    EXPECT_EQ(sprite->getState(), BattleSprite::kReady);
    // Asking for the same body ends the action but leaves the last picture, so a character set
    // again does not flicker.
    EXPECT_EQ(sprite->getStepCount(), 0);

    // Another body: hidden and loading until 292, and still hidden until an action plays.
    const int result = sprite->setBody("fighters/other.tar", nullptr);
    // Both answers mean a new load. Which one comes depends on what is already in memory.
    EXPECT_TRUE(result == 1 || result == 2);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getState(), BattleSprite::kLoading);
    serve("fighters/other.tar", skeletonFile(battleFigure()));
    ASSERT_TRUE(runUntil([&] { return sprite->getState() == BattleSprite::kReady; }));
    EXPECT_FALSE(sprite->isVisible());
    // Loading alone shows nothing. Showing an action is what makes the sprite visible again.
    sprite->showAction("walk");
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FALSE(sprite->getVideo()->isPlaying());
}

// The action and its start step wait for the body. A body that fails drops the request and leaves
// the sprite hidden without layers.
TEST_F(BattleSpriteTest, APlayAskedWhileLoadingStartsWhenTheBodyArrivesAndNotWhenItFails) {
    auto sprite = BattleSprite::create();
    RecordingDelegate delegate(sprite);
    EXPECT_EQ(sprite->setBody("fighters/late.tar", nullptr), 2);
    // False here means "not now": the request is kept and runs after loading.
    EXPECT_FALSE(sprite->playAction("walk", 4, 3));
    // 292 for another skeleton changes nothing.
    Model::getInstance()->post(BusEvent::kSkeletonReady,
                               {{"skid", sprite->getSkeleton()->getId() + 1000}, {"success", true}});
    // The event went to an id that is not this sprite's, so neither the state nor the delegate may
    // react.
    Model::getInstance()->flush();
    EXPECT_EQ(sprite->getState(), BattleSprite::kLoading);
    EXPECT_TRUE(delegate.calls.empty());

    serve("fighters/late.tar", skeletonFile(battleFigure()));
    ASSERT_TRUE(runUntil([&] { return sprite->getState() == BattleSprite::kReady; }));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getStep(), 4);
    EXPECT_EQ(sprite->getStepsCut(), 0);  // the cut asked for earlier is not kept
    EXPECT_EQ(sprite->getStepCount(), 10);
    EXPECT_FLOAT_EQ(shownX(*sprite), 40.f);
    // The delayed start itself is not reported. The delegate hears about the loading alone.
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"loaded"});

    auto failing = BattleSprite::create();
    RecordingDelegate told(failing);
    failing->setBody("fighters/broken.tar", nullptr);
    failing->playAction("walk", 0, 0);
    // A hundred zero bytes hold no archive member, so the skeleton file is missing and the load
    // fails.
    serve("fighters/broken.tar", bodies::Bytes(100, 0));
    Model::getInstance()->flush();
    EXPECT_EQ(failing->getState(), BattleSprite::kFailed);
    EXPECT_FALSE(failing->isVisible());
    EXPECT_TRUE(failing->getLayers().empty());
    EXPECT_EQ(told.calls, std::vector<std::string>{"failed"});
}

TEST_F(BattleSpriteTest, TenStepsWithTwoCutShowZeroToSevenAndEndOnSeven) {
    auto sprite = readySprite();
    RecordingDelegate delegate(sprite);
    // Ten steps less two leave steps 0 to 7, so the last x is 70.
    ASSERT_TRUE(sprite->playAction("walk", 0, 2));
    std::vector<float> shown = {shownX(*sprite)};
    // Seven updates reach the end. The other five must change nothing, which the single "end"
    // below confirms.
    for (int i = 0; i < 12; ++i) {
        sprite->update(kStep + 1e-4f);
        // Notes changes only, so a step shown for several updates appears once.
        if (shownX(*sprite) != shown.back()) shown.push_back(shownX(*sprite));
    }
    EXPECT_EQ(shown, (std::vector<float>{0.f, 10.f, 20.f, 30.f, 40.f, 50.f, 60.f, 70.f}));
    EXPECT_TRUE(sprite->isFinished());
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"end"});

    // A start beyond the action shows the last step that is not cut.
    ASSERT_TRUE(sprite->playAction("walk", 50, 2));
    // Step 50 is limited to the last one left after the cut, 10 - 2 - 1 = 7.
    EXPECT_FLOAT_EQ(shownX(*sprite), 70.f);
    EXPECT_TRUE(sprite->isFinished());

    // Unknown actions: false and hidden; "attack_2" and "attack_3" fall back to "attack_1".
    EXPECT_FALSE(sprite->playAction("fly", 0, 0));
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(sprite->playAction("attack_3", 0, 0));
    EXPECT_EQ(sprite->getStepCount(), 3);
    EXPECT_TRUE(sprite->hasAction("rush"));
    // The fallback to "attack_1" applies to playing. The question whether an action exists gets
    // the plain answer.
    EXPECT_FALSE(sprite->hasAction("attack_3"));
    // Steps 1 and 2 both have the mark, and the first of them is returned.
    EXPECT_EQ(sprite->findStepWithFlags(0x20, "rush"), 1);
    // An empty name means the current action, here "attack_1" after the fallback.
    EXPECT_EQ(sprite->findStepWithFlags(0x02, ""), 2);
    EXPECT_EQ(sprite->findStepWithFlags(0x80, "rush"), -1);
    EXPECT_EQ(sprite->findStepWithFlags(0x20, "fly"), -1);
}

TEST_F(BattleSpriteTest, FlagsOfTheLastStepCallTheDelegateInOrderAtTheEndOfTheUpdate) {
    auto sprite = readySprite();
    RecordingDelegate delegate(sprite);
    // Starts one step before the end, so a single update reaches the flagged step.
    ASSERT_TRUE(sprite->playAction("attack_1", 1, 0));
    sprite->update(kStep + 1e-4f);  // shows step 2, whose flags are asked for and run at once
    // The centre is the record's x with its sign turned. It is told before the mark, and the end
    // comes last.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"centre -7", "mark", "event", "end"}));
    EXPECT_FLOAT_EQ(sprite->getCenterPoint().x, -7.f);
    EXPECT_EQ(sprite->getTimerCount(), 0u);

    // Without a delegate only the centre point changes.
    sprite->setDelegate(nullptr);
    ASSERT_TRUE(sprite->playAction("attack_1", 1, 0));
    // A new play clears the centre point of the previous one.
    EXPECT_FLOAT_EQ(sprite->getCenterPoint().x, 0.f);
    sprite->update(kStep + 1e-4f);
    EXPECT_FLOAT_EQ(sprite->getCenterPoint().x, -7.f);
    // Still the four calls of the first run: the removed delegate heard nothing of the second.
    EXPECT_EQ(delegate.calls.size(), 4u);
    EXPECT_EQ(sprite->getTimerCount(), 0u);
}

TEST_F(BattleSpriteTest, ASpriteBehindDrawsOneStepFiresTheSkippedFlagsAndHandsOnTheOwedTime) {
    auto sprite = readySprite();
    RecordingDelegate delegate(sprite);
    ASSERT_TRUE(sprite->playAction("rush", 0, 0));
    // A value the update would not produce, so the check at the end proves that the carry was
    // written.
    FightModel::getInstance()->setAnimTimeCarry(-1.f);
    // Enough for three steps with 0.01 s left over. Step 3 is drawn, and the rest is handed to the
    // fight model.
    sprite->update(3.f * kStep + 0.01f);
    EXPECT_EQ(sprite->getStep(), 3);
    EXPECT_FLOAT_EQ(shownX(*sprite), 30.f);  // steps 1 and 2 were not drawn
    // The marks of steps 1 and 2 are delivered although those steps were skipped in drawing.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"mark", "mark"}));
    EXPECT_NEAR(FightModel::getInstance()->getAnimTimeCarry(), 0.01f, 1e-4f);
}

TEST_F(BattleSpriteTest, AUiCharacterShowsTheUiRecordsOthersHideThem) {
    for (const std::string skeleton : {"fighters/hero_ui.tar", "fighters/hero_fight.tar"}) {
        SCOPED_TRACE(skeleton);
        auto sprite = BattleSprite::create();
        EXPECT_EQ(sprite->setCharacter(tw::kMale, UserLooks(), {}, skeleton, nullptr), 2);
        // The same character asked for again while it is loading starts no second load.
        EXPECT_EQ(sprite->setCharacter(tw::kMale, UserLooks(), {}, skeleton, nullptr), 0);
        serve(skeleton, skeletonFile(battleFigure()));
        // A character also needs its default body. With the skeleton alone it would stay in the
        // loading state.
        serve("static/data/arena/male_default_body.tar", partFile({"male_default_body_body_00.png"}));
        ASSERT_TRUE(runUntil([&] { return sprite->getState() == BattleSprite::kReady; }));
        sprite->showAction("pose");
        ASSERT_EQ(sprite->getLayers().size(), 2u);
        const auto& flagged = sprite->getLayers()[0]->getChildren();
        const auto& plain = sprite->getLayers()[1]->getChildren();
        // Without these two checks the loops below would pass on empty lists.
        ASSERT_FALSE(flagged.empty());
        ASSERT_FALSE(plain.empty());
        const bool ui = skeleton.find("_ui") != std::string::npos;
        // The 0x40 records appear just for a skeleton whose name contains "_ui". The plain ones
        // appear in both cases.
        for (const auto& child : flagged) EXPECT_EQ(child->isVisible(), ui);
        for (const auto& child : plain) EXPECT_TRUE(child->isVisible());
    }
}

TEST_F(BattleSpriteTest, CharacterColoursComeFromTheLooks) {
    // Tint 3 has a colour and tint 4 has none. 99 is not stored at all, which gives white where
    // tint 4 gives black.
    AmfLongMap<SkinTint> tints;
    tints[3].m_fields[0] = 3;
    tints[3].m_fields[FighterBodyFields::kTintColor] = HtmlColor(0x102030);
    tints[4].m_fields[0] = 4;
    store(&World::setSkinTints, std::move(tints));
    struct Case {
        const char* what;
        bool hair;
        int tint;
        cocos2d::ccColor3B hairColor;
        cocos2d::ccColor3B skin;
    };
    const Case cases[] = {
        {"hair colour and a tint with a colour", true, 3, {0xAB, 0xCD, 0xEF}, {0x10, 0x20, 0x30}},
        {"no hair colour, a tint without a colour", false, 4, {0x5D, 0x5D, 0x5D}, {0, 0, 0}},
        {"an unknown tint", false, 99, {0x5D, 0x5D, 0x5D}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::Amf source(core::AmfKind::Array);
        // Left out in the other cases, which then get the default grey 0x5D.
        if (c.hair) source["hairColor"] = 0xABCDEF;
        UserLooks looks;
        looks.setSource(source);
        looks.setSkinTint(c.tint);
        auto sprite = BattleSprite::create();
        sprite->setCharacter(tw::kMale, looks, {}, "fighters/colours.tar", nullptr);
        // The colours are read right after the call: they come from the looks and do not wait for
        // a file.
        const cocos2d::ccColor3B hair = sprite->getHairColor();
        const cocos2d::ccColor3B skin = sprite->getSkinTint();
        EXPECT_EQ((std::vector<int>{hair.r, hair.g, hair.b}),
                  (std::vector<int>{c.hairColor.r, c.hairColor.g, c.hairColor.b}));
        EXPECT_EQ((std::vector<int>{skin.r, skin.g, skin.b}),
                  (std::vector<int>{c.skin.r, c.skin.g, c.skin.b}));
    }
}

TEST_F(BattleSpriteTest, ADelegateGoneBeforeADeferredCallHearsNothing) {
    auto sprite = readySprite();
    {
        RecordingDelegate delegate(sprite);
        // Step 2 is the last one, so the calls are due at once, but they wait for the next update
        // instead of running inside playAction.
        ASSERT_TRUE(sprite->playAction("attack_1", 2, 0));  // the end call is deferred
        EXPECT_GT(sprite->getTimerCount(), 0u);
        EXPECT_TRUE(delegate.calls.empty());
    }
    EXPECT_EQ(sprite->getDelegate(), nullptr);
    // No time has to pass, because waiting calls run even in an update of 0 seconds.
    sprite->update(0.f);  // runs the calls with no delegate (ASan watches the gone one)
    EXPECT_EQ(sprite->getTimerCount(), 0u);
}

TEST_F(BattleSpriteTest, AnAttachedVideoTakesThePlaceOfItsRecord) {
    auto sprite = readySprite();
    sprite->playVideo("fx/halo_flv.tar", cocos2d::ccc3(10, 20, 30), true);
    EXPECT_EQ(readsOf("fx/halo_flv.tar"), 1u);
    // The video counts as playing although its archive has been asked for and not yet served.
    EXPECT_TRUE(sprite->getVideo()->isPlaying());
    sprite->showAction("pose");  // attach mode: the 0x40 record holds the video
    ASSERT_EQ(sprite->getLayers().size(), 2u);
    // The flagged record's layer becomes the video's parent, so the video moves with that part of
    // the figure.
    EXPECT_EQ(sprite->getVideo()->getParent(), sprite->getLayers()[0].get());
    sprite->stopVideo();
    EXPECT_FALSE(sprite->getVideo()->isPlaying());
    sprite->clear();
    // After clear the sprite is back in the state of a new one, not in that of a failed one.
    EXPECT_EQ(sprite->getState(), BattleSprite::kLoading);
    EXPECT_TRUE(sprite->getLayers().empty());
}
