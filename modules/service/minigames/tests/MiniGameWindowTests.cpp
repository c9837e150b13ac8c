// The mini-game window over the garden's record, and the hidden-object hints.

#include "modules/service/minigames/tests/MiniGameV1TestSupport.h"

#include "engine/platform/Platform.h"
#include "tests/support/AmfTestHelpers.h"
#include "modules/service/minigames/HiddenController.h"
#include "resources/DataUrls.h"

namespace minigame_v1_tests {
namespace {

// Record 1 and the movie definition use this same string; the window finds the movie without a
// read because the two match.
const char* const kGardenUrl = "swf/minigames/garden.swf";
// The hiddenHintTime of 30 is the interval behind the waits of 29 and 1 seconds in the hint tests.
const char* const kHintData = "{winAreaLink:1,hiddenHintTime:30,win:win,exit:exit,replay:replay}";

class MiniGameWindowTest : public MiniGameV1Test {
protected:
    void SetUp() override {
        MiniGameV1Test::SetUp();
        // The window's size goes through scaleToScreen, so the factor is reset before the window
        // is built.
        resetScreenScaleFactor();
        AmfLongMap<MiniGame> table;
        const auto row = [](int id, const char* swf) {
            return MiniGame(qm::test::object({{"id", id},
                                                                     {"title", "Сад"},
                                                                     {"swf", swf},
                                                                     {"width", 400},
                                                                     {"height", 300},
                                                                     {"description", "Найдите три предмета."},
                                                                     {"clientData", kHintData}}));
        };
        // The three records differ in their movie alone: 1 is defined and a game, 2 has no
        // definition and must be read, 3 is defined but is no game.
        table[1] = row(1, kGardenUrl);
        table[2] = row(2, "swf/minigames/far.swf");
        table[3] = row(3, "swf/test/timeline.swf");
        World::getInstance()->setMinigames(std::move(table));
        garden = define(qm::devcontent::swfMiniGameGardenMovie(), kGardenUrl);
        timeline = define(qm::devcontent::swfTimelineMovie(), "swf/test/timeline.swf");
        graphics = define(qm::devcontent::swfMiniGamesGraphicsMovie(), makeFileUrl(HiddenController::kGraphicsPath));
        // Records each show (true) and hide (false) of the loader in order. The lambda captures
        // the fixture, so TearDown has to remove it before the fixture goes.
        MainGUI::setLoaderObserver([this](bool shown, const std::string&) { loader.push_back(shown); });
        gameWindow = std::make_shared<GUIMiniGameWindow>();
        gameWindow->init();
    }
    void TearDown() override {
        // The window goes first, while the loader observer and the records it may still use are in
        // place; the base fixture is taken down last.
        gameWindow.reset();
        MainGUI::setLoaderObserver(nullptr);
        World::getInstance()->setMinigames(AmfLongMap<MiniGame>{});
        MiniGameV1Test::TearDown();
    }
    std::size_t objectCount() const { return gameWindow->getController()->getObjects().size(); }

    std::shared_ptr<GUIMiniGameWindow> gameWindow;
    std::shared_ptr<TSWFDefinition> garden, timeline, graphics;
    std::vector<bool> loader;
};

TEST_F(MiniGameWindowTest, OpeningSizesTheWindowAndStartsOncePerOpening) {
    gameWindow->setup(1);
    EXPECT_TRUE(gameWindow->isOpen());
    EXPECT_EQ(gameWindow->getGameSize().width, 400);
    EXPECT_EQ(gameWindow->getGameSize().height, 300);
    // 1.5 times the record's size (600 x 450 at screen scale 1) plus the inner margins.
    const float scale = scaleToScreen(1.5f);
    // The scaled size is cut to whole units before the paddings are added, and the window's own
    // sum has to round the same way: 1.5 * 400 gives 600 at scale 1.
    EXPECT_EQ(gameWindow->getWidth(),
              static_cast<int>(scale * 400) + gameWindow->getPaddingLeft() + gameWindow->getPaddingRight());
    EXPECT_EQ(gameWindow->getHeight(),
              static_cast<int>(scale * 300) + gameWindow->getPaddingTop() + gameWindow->getPaddingBottom());
    EXPECT_FLOAT_EQ(gameWindow->getContentNode()->getScale(), scale);
    EXPECT_EQ(gameWindow->getClientData(), kHintData);
    EXPECT_TRUE(gameWindow->getDescriptionPanel()->isVisible());
    // The cached movie starts inside the load, once, and no loader is shown.
    EXPECT_EQ(gameWindow->getStarts(), 1);
    EXPECT_EQ(objectCount(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HiddenController>(gameWindow->getController()->getGameType()));
    // Again without a close: the same movie restarts in the same call.
    gameWindow->setup(1);
    EXPECT_EQ(gameWindow->getStarts(), 2);
    EXPECT_EQ(objectCount(), 4u);
    EXPECT_EQ(loader, (std::vector<bool>{false, false}));  // only the hides of the two starts
    // No file was asked for: both starts took the movie from its definition.
    EXPECT_TRUE(reads.empty());

    // The close forgets the game; the next opening starts afresh.
    gameWindow->close();
    gameWindow->update(0.f);
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_FALSE(gameWindow->getController()->getGameType());
    gameWindow->setup(1);
    // The counter runs on over a close: two starts in the first opening and one in the second make
    // 3.
    EXPECT_EQ(gameWindow->getStarts(), 3);
    EXPECT_EQ(objectCount(), 4u);
}

TEST_F(MiniGameWindowTest, MoviesThatAreNoGameLeaveTheWindowEmpty) {
    // An unknown record: nothing.
    gameWindow->setup(9);
    EXPECT_FALSE(gameWindow->isOpen());
    EXPECT_TRUE(loader.empty());

    // A movie without the unit mark.
    gameWindow->setup(3);
    // The record exists, so the window opens; it is the start that does not happen for this movie.
    EXPECT_TRUE(gameWindow->isOpen());
    EXPECT_EQ(gameWindow->getStarts(), 0);
    EXPECT_EQ(objectCount(), 0u);
    gameWindow->close();
    gameWindow->update(0.f);

    // A load that fails: the loader shows while reading, then hides; the window stays empty.
    loader.clear();
    gameWindow->setup(2);
    EXPECT_EQ(reads, (std::vector<std::string>{"swf/minigames/far.swf"}));
    EXPECT_EQ(loader, (std::vector<bool>{true}));
    // Answers the read with no data and a failure. The model is flushed and a frame runs before
    // the outcome is checked.
    deliver("swf/minigames/far.swf", nullptr, false);
    Model::getInstance()->flush();
    gameWindow->update(0.f);
    EXPECT_EQ(loader, (std::vector<bool>{true, false}));
    EXPECT_TRUE(gameWindow->isOpen());
    EXPECT_EQ(gameWindow->getStarts(), 0);
}

TEST_F(MiniGameWindowTest, ClosingDuringALoadHidesTheLoader) {
    gameWindow->setup(2);
    EXPECT_EQ(loader, (std::vector<bool>{true}));
    gameWindow->close();
    gameWindow->update(0.f);
    // Nothing has been delivered yet, so this hide comes from the close and not from the end of
    // the load.
    EXPECT_EQ(loader, (std::vector<bool>{true, false}));
    // The late bytes start nothing.
    deliver("swf/minigames/far.swf", nullptr, false);
    Model::getInstance()->flush();
    gameWindow->update(0.f);
    EXPECT_EQ(gameWindow->getStarts(), 0);
}

// ---- hints, on the fixture's controller ----

class HiddenHintTest : public MiniGameWindowTest {
protected:
    // Looks at the base fixture's controller, not at the one inside gameWindow. The cast gives
    // null while no hidden-object game runs, so a test starts one before using the result.
    std::shared_ptr<HiddenController> hints() const {
        return std::dynamic_pointer_cast<HiddenController>(controller->getGameType());
    }
    // A clip that does not exist yet counts as not shown.
    bool hintShown() const { return hints()->getHintClip() && hints()->getHintClip()->isVisible(); }
    // Goes straight to the controller with the object's centre; the window's own input path takes
    // no part.
    void click(const std::string& name) { controller->onClick(centre(object(name))); }
    /// Seconds of server time, a frame each.
    void wait(double seconds) {
        // The clock jumps by the whole interval at once and a single frame follows, so the
        // controller sees the time pass in one step.
        now += seconds;
        play(1);
    }
};

TEST_F(HiddenHintTest, HintsComeAfterTheTimeWithoutAFind) {
    startGarden(kHintData);
    ASSERT_TRUE(hints());
    play(1);
    ASSERT_TRUE(hints()->getHintClip());
    EXPECT_EQ(hints()->getHintClip()->getParent(), content.get());
    EXPECT_EQ(hints()->getRemaining(), (std::list<std::string>{"apple", "key", "pear"}));
    // Counts up to the limit from both sides: nothing at 29 s, the hint at 29 + 1 = 30 s.
    wait(29);
    EXPECT_FALSE(hintShown());
    wait(1);
    ASSERT_TRUE(hintShown());
    // Near the first remaining object, within a quarter of the hint's size.
    const cocos2d::CCPoint anchor(object("apple")->getMatrix().m_[0][2] / 20, object("apple")->getMatrix().m_[1][2] / 20);
    const auto size = hints()->getHintClip()->getSize();
    // The hint may lie off its anchor by a quarter of its size on each axis, with one point of
    // slack: a hint 40 wide may be 11 away.
    EXPECT_LE(std::fabs(hints()->getHintClip()->getPosition().x - anchor.x), size.first * 0.25f + 1);
    EXPECT_LE(std::fabs(hints()->getHintClip()->getPosition().y - anchor.y), size.second * 0.25f + 1);

    // After the animation the hint hides and the next one is due 30 s later.
    play(20);
    EXPECT_FALSE(hintShown());
    wait(29);
    EXPECT_FALSE(hintShown());
    wait(1);
    EXPECT_TRUE(hintShown());
}

TEST_F(HiddenHintTest, AFindPostponesTheHintAndAMissDoesNot) {
    startGarden(kHintData);
    play(1);
    // Ten seconds pass before the find. At 29 s after it, 39 s have gone since the start and still
    // no hint shows, so the find restarts the countdown.
    wait(10);
    click("apple");
    EXPECT_EQ(hints()->getRemaining(), (std::list<std::string>{"key", "pear"}));
    wait(29);
    EXPECT_FALSE(hintShown()) << "30 s from the find";
    wait(1);
    EXPECT_TRUE(hintShown());
    play(20);

    // A miss (the found apple again) keeps the countdown.
    wait(20);
    click("apple");
    wait(10);
    EXPECT_TRUE(hintShown());
    play(20);

    // Every object found: no more hints.
    click("key");
    click("pear");
    EXPECT_TRUE(hints()->getRemaining().empty());
    // Twice the interval, so a countdown still running would have brought a hint by now.
    wait(60);
    EXPECT_FALSE(hintShown());
}

TEST_F(HiddenHintTest, TheBackgroundIsNeverHintedAndAnchorsAtTheEdgeAreClamped) {
    Content rules = withOpenGoal();
    rules.action("take", {{"obj", "_ctx"}, {"setter", "enabled"}, {"value", L::boolean(false)}});
    // Both objects get the same click rule, so the rule cannot be what keeps "bg" out of the
    // remaining list checked below.
    for (const char* name : {"bg", "key"}) rules.call("regClick", {name, L::object({{"actions", "take"}})});
    start(rules, kHintData);
    play(1);
    EXPECT_EQ(hints()->getRemaining(), (std::list<std::string>{"key"}));

    const auto size = hints()->getHintClip()->getSize();
    // With a width of zero the clamped positions would be the bare edges and the checks below
    // would prove little.
    ASSERT_GT(size.first, 0);
    // A placement may stray from its anchor by part of the hint's size, so twenty rounds are made
    // and each must end at the same clamped position.
    for (int i = 0; i < 20; ++i) {
        // The clip's position is its centre, and the whole clip has to stay inside the 400 x 300
        // movie. An anchor at x = 1 is therefore pushed in to half the clip's width.
        hints()->placeHint(cocos2d::CCPoint(1, 150));
        EXPECT_EQ(hints()->getHintClip()->getPosition().x, size.first / 2);
        // The opposite corner checks both axes: the centre stops half a clip short of 400 and of
        // 300.
        hints()->placeHint(cocos2d::CCPoint(399, 299));
        EXPECT_EQ(hints()->getHintClip()->getPosition().x, 400 - size.first / 2);
        EXPECT_EQ(hints()->getHintClip()->getPosition().y, 300 - size.second / 2);
    }
}

}  // namespace
}  // namespace minigame_v1_tests
