// The location preloader over writer-made movies (with and without "object"), the store's
// "areaPreloaders" and a seeded random source.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Random.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SwfWriter.h"

namespace {

using namespace qm::test;
using namespace swftest;

// Checks that showing a preloader by id opens a window laid out from a stored record, and what
// happens when the setting is off, the id is unknown or the movie lacks its symbol. SetUp
// registers two generated movies, builds a main screen and makes the window; a test then fills the
// store, writes the user's setting and calls showById, in that order. Reads go through a recording
// hook, so a refused call can be shown to have loaded nothing. The caption depends on the shared
// random sequence, which tests reseed to predict the draw.
const char* const kWithObject = "swf/preloaders/with_object.swf";
const char* const kWithoutObject = "swf/preloaders/without_object.swf";
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 400;

/// A movie exporting "object" (a clip whose first child is a bitmap-filled rectangle) or, without
/// it, only "other".
Bytes preloaderMovie(bool withObject) {
    SwfWriter w(kPictureWidth, kPictureHeight, 24);
    // One bitmap pixel stands for a 20 x 20 block of the picture: 600 / 20 = 30 wide and 400 / 20
    // = 20 high, so the buffer below takes 30 * 20 * 4 = 2400 bytes.
    const int bw = kPictureWidth / 20, bh = kPictureHeight / 20;
    Bytes rgba(static_cast<std::size_t>(bw) * bh * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 30;
        rgba[i + 1] = 160;
        rgba[i + 2] = 90;
        rgba[i + 3] = 255;
    }
    w.lossless2Rgba(1, bw, bh, rgba);
    Matrix fill;
    // SWF shapes are measured in twips, 20 to a pixel. A bitmap pixel has to cover 20 screen
    // pixels, hence 20 * 20 = 400 twips, and 30 of them span 12000 twips, the full width of the
    // rectangle.
    fill.a = fill.d = 20 * 20;
    w.rectShape(2, 0, 0, kPictureWidth * 20, kPictureHeight * 20, Fill::bitmap(1, 0x41, fill));
    Tags object;
    object.placeAt(1, 2);
    object.showFrame();
    w.sprite(10, object);
    // Both variants hold the same sprite 10 and differ in the exported name alone, so a missing
    // picture can be put down to the name.
    w.exportAssets({{10, withObject ? "object" : "other"}});
    w.showFrame();
    return w.finish();
}

class AreaPreloaderTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        resetScreenScaleFactor();
        // Movies advance on the calling thread during the tests, which keeps results independent
        // of timing. TearDown switches the separate thread back on for whatever runs next in the
        // process.
        gameswf::player::set_use_separate_thread(false);
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        TSWFLoader::setReadHook([this](const std::string& path) { reads.push_back(path); });
        manager = TAnimationsManager::getInstance();
        define(preloaderMovie(true), kWithObject);
        define(preloaderMovie(false), kWithoutObject);
        gui = std::make_shared<MainGUI>();
        // The window is placed from the middle of this size, so 560 and 360 come back in the
        // position checks.
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        window = std::make_shared<TAreaPreloaderWnd>();
    }
    // Releases from the outside in: the window and screen go first, then the definitions, then the
    // fixture's reference to the manager, and then the manager instance itself.
    void TearDown() override {
        window.reset();
        gui.reset();
        world->getUserVO()->getData().m_globalSettings = core::Amf();
        TSWFLoader::setReadHook(nullptr);
        keep.clear();
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }
    void define(const Bytes& bytes, const std::string& url) {
        // The fixture holds a reference to the definition until TearDown clears the list.
        keep.push_back(defineMovie(*manager, bytes, url));
    }
    /// Preloader 1 shows kWithObject, 2 kWithoutObject; both with the captions given.
    void storePreloaders(const core::Amf& captions) {
        AmfLongMap<AreaPreloader> table;
        const auto row = [&](const char* swf) {
            // The position checks below expect each of these numbers doubled before any scaling:
            // posX 10 becomes 20, posY 20 becomes 40, textPosX 30 becomes 60, and the button's 250
            // and 150 become 500 and 300.
            return AreaPreloader(object({{"swf", swf},
                                         {"captions", captions},
                                         {"posX", 10},
                                         {"posY", 20},
                                         {"textPosX", 30},
                                         {"textPosY", 40},
                                         {"buttonPosX", 250},
                                         {"buttonPosY", 150}}));
        };
        table[1] = row(kWithObject);
        table[2] = row(kWithoutObject);
        store(&World::setAreaPreloaders, std::move(table));
    }
    void showSetting(const core::Amf& value) {
        // Replaces the whole settings object, so a test that never calls this runs with the key
        // absent, which is a case of its own besides false.
        world->getUserVO()->getData().m_globalSettings = object({{"showLocationPreloader", value}});
    }
    // The dash marks a missing caption widget, which keeps it apart from a caption whose text is
    // empty.
    std::string captionText() const { return window->getCaption() ? window->getCaption()->getText() : "-"; }

    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::shared_ptr<TSWFDefinition>> keep;
    std::vector<std::string> reads;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<TAreaPreloaderWnd> window;
};

TEST_F(AreaPreloaderTest, StartsClosedAndHidden) {
    EXPECT_EQ(window->getName(), "areaPreloader");
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(window->hasFlags(GUIWidget::kFlagReleaseWithoutPress | GUIWidget::kFlagEndsTextInput));
}

TEST_F(AreaPreloaderTest, ThePictureButtonAndCaptionFollowTheRecord) {
    storePreloaders(object({{"0", "Первая"}, {"1", "Вторая"}}));
    Utils::srand(7);
    // Takes the first draw of the seed to learn which caption to expect; seeding again with 7 lets
    // the window repeat that draw. The refused call below must not draw a number, or the shown
    // caption could differ from the prediction.
    const int drawn = Utils::randomInt(0, 1);
    Utils::srand(7);
    window->showById(1);  // the setting is absent: nothing
    EXPECT_TRUE(reads.empty());
    EXPECT_FALSE(window->isOpen());

    showSetting(true);
    window->showById(1);
    ASSERT_TRUE(window->isOpen());
    EXPECT_FALSE(window->isHidden());
    ASSERT_TRUE(window->getPicture());
    EXPECT_EQ(window->getPicture()->getAlignment(), 36u);
    EXPECT_EQ(window->getWidth(), window->getPicture()->getWidth());
    EXPECT_EQ(window->getHeight(), window->getPicture()->getHeight());
    // 20 is the doubled posX and 560 half the screen width. The sum is cut to an int once, after
    // the addition.
    EXPECT_EQ(window->getX(), static_cast<int>(scaleToScreen(20.f) + 1120 / 2.f));
    // 360 minus the doubled posY of 40 gives 320, whatever the screen scale is.
    EXPECT_EQ(window->getY(), 720 / 2 - 40) << "the y offset is not screen-scaled";
    EXPECT_EQ(window->getAlignment(), 3u);
    // A scaled margin of 50 that enters the button's position on both axes and the caption's x.
    const int k = static_cast<int>(scaleToScreen(50.f));
    auto button = window->getContinueButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getX(),
              static_cast<int>(scaleToScreen(500.f) - static_cast<float>(button->getWidth() + k)));
    EXPECT_EQ(button->getY(),
              static_cast<int>(static_cast<float>(window->getPicture()->getHeight()) - scaleToScreen(300.f) +
                               static_cast<float>(button->getHeight() + k)));
    // Here the scaled 60 is cut to an int before the margin is taken off, unlike the button's x,
    // where the cut comes last.
    EXPECT_EQ(window->getCaption()->getX(), static_cast<int>(scaleToScreen(60.f)) - k);
    EXPECT_EQ(captionText(), drawn == 0 ? "Первая" : "Вторая");

    // "Продолжить" asks the main screen to close the module; closing clears the window.
    BusRecorder bus({BusEvent::kCloseModule});
    window->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Posted events wait in the queue until a flush, so the count is read after it.
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kCloseModule), 1u);
    window->close();
    EXPECT_FALSE(window->getPicture());
    EXPECT_FALSE(window->getContinueButton());
    EXPECT_FALSE(window->getPreloader());
    EXPECT_EQ(window->getChildCount(), 0);
}

TEST_F(AreaPreloaderTest, CaptionsOutsideTheDrawnRangeShowNone) {
    const struct {
        const char* what;
        core::Amf captions;
    } cases[] = {{"keys 1 and 2 while 0 is drawn", object({{"1", "a"}, {"2", "b"}})},
                 {"no captions", core::Amf()}};
    showSetting(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storePreloaders(c.captions);
        // The seed that draws 0 first.
        unsigned seed = 0;
        // Looks for a seed whose first draw from 0 to 1 is 0. The search uses that draw up, so the
        // seed is set once more before the window is shown.
        for (;; ++seed) {
            Utils::srand(seed);
            if (Utils::randomInt(0, 1) == 0) break;
        }
        Utils::srand(seed);
        window->showById(1);
        ASSERT_TRUE(window->isOpen());
        // An empty string, not the dash, so the caption widget exists and merely has no text.
        EXPECT_EQ(captionText(), "");
        window->close();
    }
}

TEST_F(AreaPreloaderTest, ShowingByIdNeedsTheSettingTrue) {
    storePreloaders(core::Amf());
    showSetting(false);
    window->showById(1);
    EXPECT_FALSE(window->isOpen());
    showSetting(true);
    // The table holds ids 1 and 2, so 9 finds no record even though the setting is now true.
    window->showById(9);
    EXPECT_FALSE(window->isOpen()) << "an unknown preloader";
    EXPECT_TRUE(reads.empty());
    window->showById(1);
    // Showing an open window again must replace its children; adding to them would give six
    // instead of three.
    window->showById(1);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getChildCount(), 3) << "one picture, one button, one caption: shown afresh";
}

TEST_F(AreaPreloaderTest, AMovieWithoutObjectShowsTheButtonAlone) {
    storePreloaders(core::Amf());
    showSetting(true);
    window->showById(2);
    ASSERT_TRUE(window->isOpen());
    EXPECT_FALSE(window->getPicture());
    ASSERT_TRUE(window->getContinueButton());
    EXPECT_EQ(window->getChildCount(), 1);
    EXPECT_EQ(window->getWidth(), window->getContinueButton()->getWidth());
    // With no picture the record's offsets are not applied: the position is plainly 1120 / 2 and
    // 720 / 2.
    EXPECT_EQ(window->getX(), 560);
    EXPECT_EQ(window->getY(), 360);
}

TEST_F(AreaPreloaderTest, TheMainScreenShowsThePreloaderOfANotification) {
    storePreloaders(core::Amf());
    showSetting(true);
    gui->rebuildRegistry();
    gui->refreshHud();
    gui->showLocationPreloader(1);
    // This window belongs to the main screen and is not the fixture's own. The cast gives null
    // both when the name is not found and when the widget has another type.
    auto shown =
        std::dynamic_pointer_cast<TAreaPreloaderWnd>(gui->findChildByName("areaPreloader", true, false));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isOpen());
    EXPECT_TRUE(shown->getPicture());
}

}  // namespace
