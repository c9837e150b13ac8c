// The sub-location window over a real area map (objects of layer 3 beside the main layer's) and
// writer-made movies, and the modal veil's pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUILazySprite.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/ModalVeil.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/SwfWriter.h"

namespace {

using namespace qm::test;
using cocos2d::ccColor3B;
using cocos2d::CCPoint;

// The same strings register the movies in SetUp and name them in the sub-area rows; a mismatch
// would turn a ready movie into a file read.
const char* const kYard = "swf/subareas/yard.swf";
const char* const kCellar = "swf/subareas/cellar.swf";
const char* const kBare = "swf/subareas/bare.swf";

// Fixture for the window's whole path: a row of the sub-area table gives title, size and movie,
// open() turns on the map objects whose layer equals the id, and close() turns them off. The
// movies are registered beforehand, so an entry in reads means that the window asked for a file
// that was not.
class SubAreaWindowTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The expected view sizes are computed with scaleToScreen, so the scale must not carry
        // over from an earlier test.
        resetScreenScaleFactor();
        gameswf::player::set_use_separate_thread(false);
        // The hook captures this fixture, which is why TearDown has to clear it before the fixture
        // goes away.
        TSWFLoader::setReadHook([this](const std::string& path) { reads.push_back(path); });
        manager = TAnimationsManager::getInstance();
        define(qm::devcontent::swfAreaBackMovie(10, 120, 200), kYard);
        define(qm::devcontent::swfAreaBackMovie(200, 30, 30), kCellar);
        define(qm::devcontent::swfAreaFrontMovie({}), kBare);
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        map = makeAreaMap();
        // Both buttons cover the same rectangle and differ only in layer and activation, so a pick
        // there shows which layer was searched.
        yardObject = solid<GUIAreaButton>(ccColor3B{1, 2, 3}, 10, -40, 20, 20, map.get());
        yardObject->setLayer(3);
        mainObject = solid<GUIAreaButton>(ccColor3B{1, 2, 3}, 10, -40, 20, 20, map.get());
        map->getButtons().push_back(yardObject);
        map->getButtons().push_back(mainObject);
        // Only the main layer's button starts active; the yard's has to wait for open(3).
        mainObject->activate();
        window = std::make_shared<GUISubAreaWindow>(map);
        window->init();
    }
    void TearDown() override {
        // The window was built on the map, so it is released first, and the kept definitions go
        // before the manager that registered them.
        window.reset();
        map.reset();
        gui.reset();
        TSWFLoader::setReadHook(nullptr);
        keep.clear();
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }
    void define(const swftest::Bytes& bytes, const std::string& url) {
        keep.push_back(defineMovie(*manager, bytes, url));
    }
    /// Sub-locations 3 (the yard) and 4 (the cellar); the rows' fields are added to a base.
    void storeSubAreas(const std::string& yardSize = "480,270") {
        AmfLongMap<SubArea> table;
        table[3] = SubArea(object({{"id", 3},
                                   {"title", "Двор"},
                                   {"size", yardSize},
                                   {"description", "Тихий двор"},
                                   {"areaBack", kYard}}));
        table[4] = SubArea(object({{"id", 4}, {"title", "Погреб"}, {"size", "100,50"}, {"swf", kCellar}}));
        // This row has no size and names a movie that SetUp never defines, so opening it must lead
        // to a read.
        table[6] = SubArea(object({{"id", 6}, {"title", "Даль"}, {"swf", "swf/subareas/far.swf"}}));
        table[5] = SubArea(object({{"id", 5}, {"title", "Пусто"}, {"size", "100,50"}, {"areaBack", kBare}}));
        store(&World::setSubareas, std::move(table));
    }
    // Counts the sprites directly under the view, which exposes an old picture left behind a new
    // one.
    int spriteCount() const {
        int count = 0;
        for (const auto& child : window->getView()->getChildren())
            if (dynamic_cast<GUISprite*>(child.get())) ++count;
        return count;
    }

    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::shared_ptr<TSWFDefinition>> keep;
    std::vector<std::string> reads;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<AreaMap> map;
    std::shared_ptr<Solid<GUIAreaButton>> yardObject;
    std::shared_ptr<Solid<GUIAreaButton>> mainObject;
    std::shared_ptr<GUISubAreaWindow> window;
};

TEST_F(SubAreaWindowTest, OpeningShowsTheLayerAndClosingHidesItAgain) {
    storeSubAreas();
    // Checked before opening, since otherwise the later "active" check would prove nothing.
    ASSERT_TRUE(yardObject->isInactive());
    window->open(3);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSubAreaId(), 3);
    EXPECT_FALSE(yardObject->isInactive());
    EXPECT_EQ(window->getSuperTitleLabel()->getText(), "ДВОР");
    // The row's "480,270" is multiplied by the scale for 2 and truncated to int, and the
    // expectation truncates the same way.
    EXPECT_EQ(window->getView()->getWidth(), static_cast<int>(480 * scaleToScreen(2.f)));
    EXPECT_EQ(window->getView()->getHeight(), static_cast<int>(270 * scaleToScreen(2.f)));
    EXPECT_TRUE(window->getDescriptionPanel()->isVisible());
    EXPECT_TRUE(window->getView()->getBackground()) << "the movie's \"Loc.back\"";
    EXPECT_TRUE(window->getView()->isVisible());

    window->close();
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(yardObject->isInactive());
    EXPECT_FALSE(mainObject->isInactive()) << "only the sub-location's layer";
    EXPECT_EQ(window->getSubAreaId(), 0);
    EXPECT_FALSE(window->getDescriptionPanel()->isVisible());
}

TEST_F(SubAreaWindowTest, AnUnknownIdOpensAnEmptyWindowAndLoadsNothing) {
    storeSubAreas();
    // Taken before the unknown id is opened, because an id without a row must leave the view's
    // size as it was.
    const int width = window->getView()->getWidth();
    window->open(9);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSuperTitleLabel()->getText(), "");
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(window->getView()->getWidth(), width);
    EXPECT_FALSE(window->getView()->getBackground());
    window->close();
    window->open(6);
    EXPECT_EQ(reads, (std::vector<std::string>{"swf/subareas/far.swf"})) << "\"swf\" without \"areaBack\"";
}

TEST_F(SubAreaWindowTest, OnlyASizeOfTwoPartsSizesTheView) {
    const struct {
        const char* size;
        bool sized;
    } cases[] = {{"480,270", true}, {"480", false}, {"1,2,3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        storeSubAreas(c.size);
        // A size that no row has, set again on each pass so that the result of the previous case
        // cannot pass for this one.
        window->getView()->setSize(7, 9);
        window->open(3);
        if (c.sized) {
            EXPECT_EQ(window->getView()->getWidth(), static_cast<int>(480 * scaleToScreen(2.f)));
        } else {
            EXPECT_EQ(window->getView()->getWidth(), 7);
            EXPECT_EQ(window->getView()->getHeight(), 9);
        }
        window->close();
    }
}

TEST_F(SubAreaWindowTest, AClickPicksInObjectSpaceAmongTheLayersObjectsOnly) {
    storeSubAreas();
    window->open(3);
    auto view = window->getView();
    const float scale = view->getArtScale();
    const float height = static_cast<float>(view->getHeight());
    // Object point (15, -35) lies inside both objects; only layer 3's may answer.
    const CCPoint inside = view->nodeToWorld(CCPoint(15.f * scale, height - 35.f * scale));
    // The way back is checked first, so a wrong conversion fails here and not as a puzzling missed
    // pick.
    const CCPoint back = view->toObjectSpace(inside);
    EXPECT_NEAR(back.x, 15.f, 0.01f);
    EXPECT_NEAR(back.y, -35.f, 0.01f);
    // The handler is called directly, with no event queue between. The casts drop the fraction, so
    // the click may land just under a pixel away from the computed point.
    view->onWidgetEvent(
        view.get(), 0, GUIWidget::kUiClicked,
        UiEventPoint{static_cast<std::int16_t>(inside.x), static_cast<std::int16_t>(inside.y), 0.f});
    EXPECT_EQ(map->getPicked(), yardObject);

    // Object point (200, -200) is far from both 20 by 20 buttons.
    const CCPoint empty = view->nodeToWorld(CCPoint(200.f * scale, height - 200.f * scale));
    view->onWidgetEvent(
        view.get(), 0, GUIWidget::kUiClicked,
        UiEventPoint{static_cast<std::int16_t>(empty.x), static_cast<std::int16_t>(empty.y), 0.f});
    // The earlier pick of the yard's button must be overwritten with null, not kept.
    EXPECT_EQ(map->getPicked(), nullptr) << "a click on nothing is still a pick";
}

TEST_F(SubAreaWindowTest, TheCloseButtonsClickClosesTheWindow) {
    storeSubAreas();
    window->open(3);
    auto close = window->getCloseButton();
    ASSERT_TRUE(close);
    // Posting only queues the click, so the window is still expected to be open here; the updates
    // below deliver it.
    close->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    // Up to three rounds let the event pass from the button to the window without fixing which
    // update handles it. The loop stops once the window has closed.
    for (int i = 0; i < 3 && window->isOpen(); ++i) {
        close->update(0.f);
        window->update(0.f);
        gui->update(0.f);
    }
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(yardObject->isInactive());

    // The window's own deferred events run from its update.
    window->open(3);
    int runs = 0;
    window->addDeferredAction(0.f, [&runs] { ++runs; });
    // A delay of zero still waits for an update, and this single update must run the action
    // exactly once.
    window->update(0.f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SubAreaWindowTest, ASecondPictureReplacesTheFirst) {
    storeSubAreas();
    window->open(3);
    auto first = window->getView()->getBackground();
    window->close();
    window->open(4);
    ASSERT_TRUE(window->getView()->getBackground());
    EXPECT_NE(window->getView()->getBackground(), first);
    // A count of two would mean that the first picture is still in the view beneath the second.
    EXPECT_EQ(spriteCount(), 1);
    auto second = window->getView()->getBackground();
    window->close();
    // Row 5 has a valid size and a movie that is registered but has no "back", so this differs
    // from a failed load.
    window->open(5);
    EXPECT_EQ(window->getView()->getBackground(), second) << "a movie without \"back\" keeps the picture";
    EXPECT_EQ(spriteCount(), 1);
    EXPECT_TRUE(window->getView()->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The veil

class ModalVeilTest : public LocationTest {
protected:
    /// The red channel of the screen's centre after the veil over white.
    int veiledRed(GUIWidget& frame, float t) {
        // On a white ground a black veil of opacity a leaves a red value of 255 * (1 - a), so one
        // channel is enough to measure it.
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        Location::drawModalVeil(frame, t);
        return readPixel(kWidth / 2, kHeight / 2)[0];
    }
};

TEST_F(ModalVeilTest, TheVeilFadesToSeventyPercentAndBack) {
    auto frame = std::make_shared<GUIFrame>();
    frame->init();
    frame->addFlags(GUIWidget::kFlagOpen);
    // The values fit a linear fade over 0.25 in which t is the time left. Opening starts at 0 and
    // reaches 0.7 at t = 0; closing at t = 0.125 is half-way, 0.7 * 0.5 = 0.35, which leaves red
    // at about 166.
    const struct {
        bool open;
        float t;
        float alpha;
    } cases[] = {{true, 0.25f, 0.f}, {true, 0.f, 0.7f}, {false, 0.125f, 0.35f}, {false, 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        if (c.open)
            frame->addFlags(GUIWidget::kFlagOpen);
        else
            frame->clearFlags(GUIWidget::kFlagOpen);
        EXPECT_NEAR(veiledRed(*frame, c.t), 255.f * (1.f - c.alpha), 2.f);
    }
    // Open with t = 0 would normally give the full veil and a red of about 77, so 255 can only
    // mean that nothing was drawn.
    frame->addFlags(GUIWidget::kFlagOpen);
    frame->addFlags(GUIWidget::kFlagHidden);
    EXPECT_EQ(veiledRed(*frame, 0.f), 255) << "a hidden frame draws no veil";
    // The hidden flag is removed first, so that the next check depends on visibility alone.
    frame->clearFlags(GUIWidget::kFlagHidden);
    frame->setVisible(false);
    EXPECT_EQ(veiledRed(*frame, 0.f), 255) << "nor an invisible one";
}

}  // namespace
