// The main location screen: switching locations, the camera rule and the frame's glide, zoom,
// the map clip and the flag, the location's client data, tasks, sounds, the sea-battle scene and
// the world's reset, over writer-made movies and a main screen without windows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/FighterReads.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/location/SwfObject2.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "tests/support/SwfWriter.h"

namespace qm::test {
namespace {

using devcontent::AreaMapsClip;

// These are keys, not files: SetUp registers a movie made in memory under each of them, so loading
// one calls back at once. Names such as "swf/areas/late.swf" are not registered, and a load of one
// stays open until the case answers it with serveRead().
const char* const kBack = "swf/areas/back.swf";
const char* const kBackOther = "swf/areas/back_other.swf";
const char* const kFront = "swf/areas/front.swf";
const char* const kFrontOverlay = "swf/areas/front_overlay.swf";
const char* const kFrontBare = "swf/areas/front_bare.swf";

/// The map clip of the test fronts: "main" at (100, 60), a 300 x 120 shading picture, a flag at
/// (40, 20) of the clip.
AreaMapsClip mapsClip(bool overlay) {
    AreaMapsClip clip;
    // Positions are in movie units with y running down from the top of the picture, which is why
    // the cases expect the converted y as 540 - 60.
    clip.x = 100;
    clip.y = 60;
    clip.width = 300;
    clip.height = 120;
    // Only the red channel is set here. The pixel case relies on the resulting shading (200, 0, 0)
    // at alpha 90.
    clip.r = 200;
    clip.overlayBlend = overlay;
    clip.flagX = 40;
    clip.flagY = 20;
    return clip;
}

/// Records what the map object is told.
class FocusObject : public SwfObject2 {
public:
    // Sets the link id and the focus point directly, so a case gets a map object without a stored
    // link or client data. The link id is what getObjectPositionById() and clickObjectById() look
    // for.
    FocusObject(AreaMap* map, int linkId, cocos2d::CCPoint focus) : SwfObject2(map) {
        m_linkId = linkId;
        setFocusPoint(focus);
    }
};

class MainAreaTest : public LocationTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    // Brings up everything the location screen reaches: movies, sounds, the call recorder, the sea
    // battle model and a main screen. The main screen is set on the world here, before a case
    // makes its location screen with makeFrame() or makeArea().
    void SetUp() override {
        LocationTest::SetUp();
        // Movies are then read on the calling thread, so a movie is complete when define() or
        // serveRead() returns. TearDown switches the thread on again.
        gameswf::player::set_use_separate_thread(false);
        // The hooks note the asked paths in order, and the cases compare these lists. The flag of
        // the location screen's hook parts the reads made as a file, the sounds, from those made
        // as data, the preloader movies.
        TSWFLoader::setReadHook([this](const std::string& path) { movieReads.push_back(path); });
        GUIMainArea::setReadHook([this](const std::string& path, bool asFile) {
            (asFile ? fileReads : dataReads).push_back(path);
        });
        FighterReads::setReader([this](const std::string& path) { flagReads.push_back(path); });
        // The player is reset before the observer is set, so this reset leaves no entry in
        // `music`.
        MusicPlayer::getInstance()->reset();
        MusicPlayer::setObserver([this](const std::string& op, const std::string& path, bool flag) {
            // An entry is the operation, the path and the flag: "play /cache/intro.wav 0" starts a
            // sound without repeating it. A stop has an empty path, hence the two spaces in "stop
            // 1".
            music.push_back(op + " " + path + (flag ? " 1" : " 0"));
        });
        callRecorder.attach();
        callRecorder.clear();
        SeaFightModel::getInstance()->reset();
        manager = TAnimationsManager::getInstance();
        // Movies cached and prepared: their loads call back at once.
        define(devcontent::swfAreaBackMovie(10, 120, 200), kBack);
        define(devcontent::swfAreaBackMovie(200, 30, 30), kBackOther);
        const AreaMapsClip normal = mapsClip(false), overlay = mapsClip(true);
        define(devcontent::swfAreaFrontMovie({}, &normal), kFront);
        define(devcontent::swfAreaFrontMovie({}, &overlay), kFrontOverlay);
        define(devcontent::swfAreaFrontMovie({}), kFrontBare);
        storeAreas({});
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        // The player's kind picks the flag file: kind 1 reads flag1_flv.tar.
        world->getUserVO()->getData().m_kind = 1;
    }
    // Takes back what SetUp and the cases left in singletons that outlive the fixture. The base
    // teardown comes last because it empties the tables, takes the main screen off the world and
    // closes the director context.
    void TearDown() override {
        // Only a case that replaced the enums sets the flag, so for the others the world's enums
        // are left untouched.
        if (m_resetEnums) world->setEnum(AmfMap<AmfMap<int>>());
        frame.reset();
        area.reset();
        gui.reset();
        world->getUserVO()->getData().m_kind = 0;
        world->getUserVO()->getData().m_tasks.clear();
        world->getUserVO()->getData().m_globalSettings = core::Amf();
        SeaFightModel::getInstance()->reset();
        callRecorder.clear();
        callRecorder.detach();
        // The hooks capture `this` and belong to classes that outlive the fixture; one left in
        // place would later write into a destroyed object. The observer goes before the player's
        // reset, so that reset is not recorded.
        MusicPlayer::setObserver(nullptr);
        MusicPlayer::getInstance()->reset();
        FighterReads::setReader(nullptr);
        GUIMainArea::setReadHook(nullptr);
        TSWFLoader::setReadHook(nullptr);
        // The fixture's own reference is dropped before the shared instance is destroyed.
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }

    void define(const swftest::Bytes& bytes, const std::string& url) {
        // `keep` holds a reference to each definition for the whole life of the fixture, whatever
        // the manager does with its own. Bytes that hold no movie add a null here without a
        // failure.
        keep.push_back(defineMovie(*manager, bytes, url));
    }

    /// Answers the resource read of the URL with the bytes, as the resource manager does.
    static void serveRead(const std::string& url, const swftest::Bytes& bytes) {
        // The flush delivers the answer before this returns. A back movie served this way is taken
        // up by the screen's next update, so the cases call update(0.f) before they ask
        // isMapReady().
        Model::getInstance()->post(BusEvent::kResourceDataRead,
                                   {{"url", url},
                                    {"success", true},
                                    {"data", cocos2d::CCData::createWithCopy(bytes.data(), bytes.size())}});
        Model::getInstance()->flush();
    }

    /// Locations 7 (the player's) to 12; each row's fields are added to a base record.
    void storeAreas(const std::map<int, core::Amf>& extra) {
        // Builds records for 7 to 12 every time, with or without a row in `extra`; a row for an id
        // outside that range is ignored. Call it before the switch that should see the new
        // records.
        AmfLongMap<Area> areas;
        for (int id = 7; id <= 12; ++id) {
            core::Amf record =
                object({{"id", id},
                        {"subAreaId", "main"},
                        {"areaBack", kBack},
                        {"areaFrontSwf", kFront},
                        {"soundIntroDesktop", "sounds/intro.wav"},
                        {"soundAmbientDesktop", "sounds/ambient_" + std::to_string(id) + ".wav"}});
            auto it = extra.find(id);
            if (it != extra.end())
                for (auto m = it->second.membersBegin(); m != it->second.membersEnd(); ++m)
                    record[m->first] = m->second;
            areas[id] = Area(record);
        }
        store(&World::setAreas, std::move(areas));
    }

    /// The location screen in a frame of the main screen.
    void makeFrame() {
        // The frame's init already switches to the player's area, so a case that wants another
        // start sets m_areaId before it calls this.
        frame = std::make_shared<GUIMainAreaFrame>();
        frame->init();
        area = frame->getArea();
    }
    /// A lone location screen in a frame of the width.
    void makeArea(int frameWidth = 1120) {
        // No location is entered here; the case calls setArea() itself. The area is left out of
        // the holder's layout, so its position is its own. A second call in the same case starts
        // with a fresh screen, which then has its first location still ahead.
        holder = GUIFrame::create(frameWidth, 600);
        area = std::make_shared<GUIMainArea>(makeAreaMap());
        area->init();
        area->setLayoutIgnored(true);
        holder->addChild(area);
    }
    // The screen calls updateTaskTargets when it handles a front movie, so the recorded calls
    // count the handled fronts since the last clear().
    int frontLoads() const {
        int n = 0;
        for (const auto& call : callRecorder.calls())
            if (call.op == "updateTaskTargets") ++n;
        return n;
    }

    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::shared_ptr<TSWFDefinition>> keep;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIFrame> holder;
    std::shared_ptr<GUIMainAreaFrame> frame;
    std::shared_ptr<GUIMainArea> area;
    std::vector<std::string> movieReads;
    std::vector<std::string> dataReads;
    std::vector<std::string> fileReads;
    std::vector<std::string> flagReads;
    std::vector<std::string> music;
    // A case sets this when it replaces the world's enums, so that TearDown empties them.
    bool m_resetEnums = false;
};

// ---- switching -------------------------------------------------------------------------------

TEST_F(MainAreaTest, AnUnknownAreaRequestsNothingAndResetsTheCamera) {
    makeArea();
    // setArea() answers true while a back movie must be waited for. It is false here because 99
    // has no record, and false in other cases because the movie was cached. The map takes the new
    // id in spite of the missing record.
    EXPECT_FALSE(area->setArea(99));
    EXPECT_TRUE(movieReads.empty());
    EXPECT_EQ(area->getMap()->getAreaId(), 99);
    EXPECT_EQ(area->getCameraPriority(), 0);
    EXPECT_FALSE(area->isCameraArrived());
    EXPECT_FALSE(area->isMapReady());
}

TEST_F(MainAreaTest, ALoadingBackMovieHidesTheMapAndShowsTheWaitLoader) {
    storeAreas(
        {{8, object({{"areaBack", "swf/areas/not_cached.swf"}, {"areaFrontSwf", "swf/areas/f.swf"}})}});
    makeArea();
    // Neither movie is registered, so both are asked for, the back movie first, and no answer
    // comes in this case. The map stays hidden and the loader stays up.
    EXPECT_TRUE(area->setArea(8));
    EXPECT_EQ(movieReads, (std::vector<std::string>{"swf/areas/not_cached.swf", "swf/areas/f.swf"}));
    EXPECT_FALSE(area->getMap()->isVisible());
    EXPECT_TRUE(gui->isLoaderShown());
    const MainGUI::LoaderRequest& loader = gui->getLoaderRequest();
    EXPECT_EQ(loader.text, "");
    EXPECT_EQ(loader.seconds, 0.0);
    EXPECT_FALSE(loader.abortable);
    EXPECT_FALSE(area->isMapReady());
}

TEST_F(MainAreaTest, TheSameAreaAgainShowsNoLoaderCentresAtOnceAndRunsTheFrontOnce) {
    // The bare front has no map clip. Without one no camera source speaks up, and the target falls
    // to the picture's centre.
    storeAreas({{7, object({{"areaFrontSwf", kFrontBare}})}});
    makeArea();
    EXPECT_FALSE(area->setArea(7)) << "a cached movie calls back within the load";
    EXPECT_TRUE(area->isMapReady());
    EXPECT_TRUE(area->isFrontReady());
    EXPECT_EQ(frontLoads(), 1);
    ASSERT_TRUE(area->getBackground());
    // The test movies are 960 x 540. The conversions written as 540 - y and the centre (480, 270)
    // in the other cases rest on this size.
    EXPECT_EQ(area->getBackground()->getWidth(), 960);
    EXPECT_EQ(area->getBackground()->getHeight(), 540);
    // Wipes what the first switch left behind, so the loader and the count of 1 below speak of the
    // second switch alone.
    gui->hideLoader();
    callRecorder.clear();
    EXPECT_FALSE(area->setArea(7));
    EXPECT_FALSE(gui->isLoaderShown());
    EXPECT_TRUE(area->isMapReady());
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(480, 270));
    EXPECT_EQ(frontLoads(), 1) << "the front movie is handled once per switch";
}

TEST_F(MainAreaTest, PreloadersShowFromTheSecondLocationUnlessSwitchedOff) {
    AmfLongMap<AreaPreloader> preloaders;
    preloaders[3] = AreaPreloader(object({{"swf", "swf/preloader3.swf"}}));
    store(&World::setAreaPreloaders, std::move(preloaders));
    storeAreas({{7, object({{"preloader", 3}})},
                {8, object({{"preloader", 3}})},
                {9, object({{"preloader", 3}})},
                {10, object({{"preloader", 4}})}});
    makeArea();
    area->setArea(7);
    EXPECT_TRUE(dataReads.empty()) << "never on the first location";
    area->setArea(8);
    EXPECT_EQ(dataReads, std::vector<std::string>{"swf/preloader3.swf"})
        << "an absent setting counts as true";
    EXPECT_EQ(area->getPreloaderId(), 3);
    // The setting must be an explicit false to stop the preloader; the size of 1 below shows that
    // location 9 added no read.
    world->getUserVO()->getData().m_globalSettings = object({{"showLocationPreloader", false}});
    area->setArea(9);
    EXPECT_EQ(dataReads.size(), 1u);
    // A preloader whose record is missing leaves nothing of the last one: its late movie is dropped.
    area->setArea(10);
    const swftest::Bytes movie = devcontent::swfAreaBackMovie(1, 2, 3);
    // The request made for location 8 was never answered, so this is its late answer. It arrives
    // while location 10 is current, whose preloader 4 has no record.
    serveRead("swf/preloader3.swf", movie);
    EXPECT_FALSE(area->getPreloaderMovie());
    EXPECT_FALSE(area->isPreloaderReady());
}

TEST_F(MainAreaTest, AnArrivedPreloaderMovieShowsOnceOnTheNextFrame) {
    gui->rebuildRegistry();  // the preloader window the opener reaches
    gui->refreshHud();
    AmfLongMap<AreaPreloader> preloaders;
    for (int id : {3, 4, 5})
        preloaders[id] = AreaPreloader(object({{"swf", "swf/preloader" + std::to_string(id) + ".swf"}}));
    store(&World::setAreaPreloaders, std::move(preloaders));
    storeAreas(
        {{8, object({{"preloader", 3}})}, {9, object({{"preloader", 4}})}, {10, object({{"preloader", 5}})}});
    const swftest::Bytes movie = devcontent::swfAreaBackMovie(1, 2, 3);
    // Half of the bytes are enough for a movie object to exist, so getPreloaderMovie() is set, but
    // the movie is not completely loaded and must not be shown.
    const swftest::Bytes truncated(movie.begin(),
                                   movie.begin() + static_cast<std::ptrdiff_t>(movie.size() / 2));
    struct Case {
        const char* name;
        int areaId;
        const swftest::Bytes* data;
        bool switchAway;  // walk on before the first frame
        bool shown;
    };
    const Case cases[] = {
        {"the current preloader's movie", 8, &movie, false, true},
        {"a switch before the first frame drops it", 9, &movie, true, false},
        {"a movie not completely loaded waits", 10, &truncated, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArea();
        // No preloader shows on a screen's first location, so each case enters 7 first on a new
        // screen and then the location under test.
        area->setArea(7);
        area->setArea(c.areaId);
        const std::string url = "swf/preloader" + std::to_string(area->getPreloaderId()) + ".swf";
        ASSERT_EQ(dataReads.back(), url);
        serveRead(url, *c.data);
        ASSERT_TRUE(area->getPreloaderMovie());
        EXPECT_TRUE(area->isPreloaderReady());
        if (c.switchAway) area->setArea(7);
        auto window =
            std::dynamic_pointer_cast<TAreaPreloaderWnd>(gui->findChildByName("areaPreloader", true, false));
        ASSERT_TRUE(window);
        // The window belongs to the main screen, which all three cases share. Closing it first
        // means that an open window afterwards was opened by the update below.
        window->close();
        area->update(0.f);
        EXPECT_EQ(window->isOpen(), c.shown);
        if (c.shown) EXPECT_EQ(window->getMovie(), area->getPreloaderMovie());
        // A second show would build the window again (a new button).
        const auto button = window->getContinueButton();
        area->update(0.f);
        EXPECT_EQ(window->getContinueButton(), button) << "shown once, not every frame";
        if (!c.shown) continue;
        // Showing the movie uses up the ready flag, which is why the second update above did not
        // open the window again.
        EXPECT_FALSE(area->isPreloaderReady());
        EXPECT_TRUE(area->getPreloaderMovie()->hasTextures()) << "prepared before it is shown";
    }
}

// ---- camera ----------------------------------------------------------------------------------

TEST_F(MainAreaTest, CameraSourcesRankClipBelowFocusEntryBelowMapObjectBelowFocusOn) {
    storeAreas({{8, object({{"clientData", "{type: focus, focusPointX: 700, focusPointY: 300}"}})},
                {9, object({{"areaBack", "swf/areas/late.swf"}})}});
    makeArea();
    // The clip of "Loc.maps" alone: its position, converted (y from the top of the picture).
    area->setArea(7);
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraClip);
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(100, 540 - 60));
    // A "focus" entry beats the clip.
    area->setArea(8);
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraFocusEntry);
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(700, 540 - 300));
    // A map object's focus point beats the entry.
    auto object = std::make_shared<FocusObject>(area->getMap().get(), 5, cocos2d::CCPoint(50.f, 40.f));
    area->getMap()->getSwfObjects().push_back(object);
    // The empty link set makes no objects, but the focus step still runs over the objects already
    // in the map and finds the one pushed above.
    area->applyAreaLinks({});
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraMapFocus);
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(50, 540 - 40));
    // focusOn beats all and answers the new target's y (map objects stand at (x, -y)).
    EXPECT_EQ(area->focusOn(cocos2d::CCPoint(30.f, -100.f)), 440);
    // The object space has y = 0 at the top and negative values below, so -100 becomes 540 - 100 =
    // 440.
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(30, 440));
    EXPECT_TRUE(area->isSmoothCamera());
    area->applyAreaLinks({});
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(30, 440)) << "a lower rank changes nothing";
    // Before the back movie a target stays in movie units, converted when it arrives.
    EXPECT_TRUE(area->setArea(9));
    // The switch has dropped the rank that focusOn() held. The front movie and its clip are
    // cached, but the clip is built only when the back movie is there too, so no source has set a
    // target yet.
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraNone);
}

TEST_F(MainAreaTest, WithoutASourceTheTargetIsTheMapCentre) {
    storeAreas({{8, object({{"areaFrontSwf", kFrontBare}})}});
    makeArea();
    area->setArea(8);
    EXPECT_EQ(area->getCameraPriority(), 0);
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(480, 270));
    EXPECT_FALSE(area->getBackSprite()) << "a front without \"Loc.maps\" builds nothing";
    // No clip means no shading sprite and nothing marked as built. The rank stays 0 and the target
    // is half of 960 x 540.
    EXPECT_FALSE(area->isMapsBuilt());
}

TEST_F(MainAreaTest, TheFrameGlidesTwoHundredPixelsASecondThenKeepsTheAreaInBounds) {
    gui->setSize(600, 720);
    makeFrame();
    area->setZoom(area->getZoomMax());  // 0.9375: the area is 900 x 506 in a 600-wide frame
    // 960 x 0.9375 = 900, so the area is 300 pixels wider than its frame and has room to glide.
    ASSERT_EQ(area->getWidth(), 900);
    // Arrive at a target whose centre puts the area's left edge at the frame's left edge.
    area->focusOn(cocos2d::CCPoint(300.f / area->getZoom(), -100.f));
    // The limit of 200 frames ends the loop if the camera never arrives, and the ASSERT below then
    // reports it.
    for (int i = 0; i < 200 && !area->isCameraArrived(); ++i) frame->update(1.f);
    ASSERT_TRUE(area->isCameraArrived());
    EXPECT_EQ(area->getLeft(), 0);
    // 300 pixels to the right: fifteen frames of 20 pixels at 0.1 s.
    area->focusOn(cocos2d::CCPoint(600.f / area->getZoom(), -100.f));
    for (int i = 0; i < 15; ++i) {
        frame->update(0.1f);
        EXPECT_EQ(area->getLeft(), -20 * (i + 1)) << i;
    }
    // After fifteen frames the area stands on its target at -300. Arrival is noted by the next
    // frame, not by the last step.
    frame->update(0.1f);
    EXPECT_TRUE(area->isCameraArrived());
    // A step never falls under one pixel.
    area->focusOn(cocos2d::CCPoint(624.f, -100.f));  // 585 at 15/16
    // The target is 300 - 585 = -285, to the right of -300. At 200 pixels a second 0.001 s gives
    // 0.2 pixels, which is raised to 1, hence -299.
    frame->update(0.001f);
    EXPECT_EQ(area->getLeft(), -299);
    // Arrived, the area can be dragged until its side edge reaches the frame's middle.
    area->setCameraArrived(true);
    area->setPosition(2000, area->getY(), area->getAlignment());
    // setPosition() takes the 2000 as it is; the bounds are applied by the frame's update. The
    // left edge comes back to the frame's middle, 300.
    frame->update(0.1f);
    EXPECT_EQ(area->getLeft() + area->getWidth() / 2, area->getWidth() / 2 + frame->getWidth() / 2);
    area->setPosition(area->getX(), 5000, area->getAlignment());
    // The same rule upwards, with a margin: the area's bottom edge may rise to the frame's middle
    // plus S(100).
    frame->update(0.1f);
    EXPECT_EQ(area->getBottom() + area->getHeight() / 2,
              area->getHeight() / 2 + frame->getHeight() / 2 + Gui::Units::S(100.f));
}

TEST_F(MainAreaTest, AnInstantCameraJumpsInOneFrameUnlessFocusOnAskedForAGlide) {
    gui->setSize(600, 720);
    storeAreas({{8, object({{"areaBack", "swf/areas/late.swf"}})}});
    // Set before makeFrame(), whose init enters this location. Its back movie is not registered,
    // and that is what makes the camera instant.
    world->getUserVO()->getData().m_areaId = 8;
    makeFrame();
    ASSERT_TRUE(frame->isInstantCamera()) << "the back movie had to be loaded";
    const swftest::Bytes back = devcontent::swfAreaBackMovie(5, 5, 5);
    serveRead("swf/areas/late.swf", back);
    area->update(0.f);
    ASSERT_TRUE(area->isMapReady());
    area->setZoom(area->getZoomMax());
    // In 0.001 s a glide would cover one pixel, so arriving in this single frame proves a jump.
    // The two checks that follow say that the area still covers the frame from side to side.
    frame->update(0.001f);
    EXPECT_TRUE(area->isCameraArrived()) << "one jump, clamped into the frame";
    EXPECT_LE(area->getLeft(), 0);
    EXPECT_GE(area->getLeft() + area->getWidth(), frame->getWidth());
}

// ---- zoom ------------------------------------------------------------------------------------

TEST_F(MainAreaTest, ZoomLimitsWheelAndPinch) {
    makeArea(1000);
    // The mend: no content yet gives the limits without a parent.
    area->updateZoomLimits();
    EXPECT_FLOAT_EQ(area->getZoomMax(), 1.5f);
    EXPECT_FLOAT_EQ(area->getZoomMin(), 0.75f);
    // The limits are 0.75 and 1.5 times the frame's width over the content's width: 1000 / 2000 =
    // 0.5 gives 0.375 and 0.75. The zoom lands on the middle between them, 0.5625.
    area->getMapContainer()->setContentSize(cocos2d::CCSize(2000.f, 1000.f));
    area->updateZoomLimits();
    EXPECT_FLOAT_EQ(area->getZoomMin(), 0.375f);
    EXPECT_FLOAT_EQ(area->getZoomMax(), 0.75f);
    EXPECT_FLOAT_EQ(area->getZoom(), 0.5625f);
    // One notch: 0.1 over 0.1 s.
    area->onWidgetEvent(area.get(), 0, GUIWidget::kUiWheel, UiEventPoint{10, 10, 1.f});
    area->update(0.05f);
    area->update(0.05f);
    EXPECT_NEAR(area->getZoom(), 0.6625f, 1e-4);
    EXPECT_EQ(area->getZoomDirection(), 0.f);
    // Near the maximum a notch stops there.
    area->setZoom(0.72f);
    area->onWidgetEvent(area.get(), 0, GUIWidget::kUiWheel, UiEventPoint{10, 10, 1.f});
    // Half of the notch would give 0.72 + 0.05 = 0.77. The zoom stops at 0.75 and the step ends
    // early, so the direction is 0 at once. The width is then 2000 x 0.75 = 1500.
    area->update(0.05f);
    EXPECT_FLOAT_EQ(area->getZoom(), 0.75f);
    EXPECT_EQ(area->getZoomDirection(), 0.f);
    EXPECT_EQ(area->getWidth(), 1500);
    // A pinch is ignored while a wheel step runs.
    area->onWidgetEvent(area.get(), 0, GUIWidget::kUiWheel, UiEventPoint{10, 10, -1.f});
    area->onWidgetEvent(area.get(), 0, GUIWidget::kUiTwoTouches, UiEventPoint{0, 0, 300.f});
    // Two samples are sent because a pinch works on their difference, here -200, which would take
    // a whole 1.0 off. No update runs in between, so the wheel step has not moved the zoom either.
    area->onWidgetEvent(area.get(), 0, GUIWidget::kUiTwoTouches, UiEventPoint{0, 0, 100.f});
    EXPECT_FLOAT_EQ(area->getZoom(), 0.75f);
}

TEST_F(MainAreaTest, PinchSamplesChangeTheZoomByTheirDifferenceOverTwoHundred) {
    makeArea(1000);
    // The content is as wide as the frame, so the limits are 0.75 and 1.5 and none of the samples
    // is cut off.
    area->getMapContainer()->setContentSize(cocos2d::CCSize(1000.f, 500.f));
    area->updateZoomLimits();
    area->setZoom(1.f);
    std::vector<float> zooms;
    // The first sample only gives the starting distance. Then (260 - 300) / 200 = -0.2 leads to
    // 0.8, and (320 - 260) / 200 = 0.3 leads to 1.1.
    for (float distance : {300.f, 260.f, 320.f}) {
        area->onWidgetEvent(area.get(), 0, GUIWidget::kUiTwoTouches, UiEventPoint{0, 0, distance});
        zooms.push_back(area->getZoom());
    }
    EXPECT_NEAR(zooms[0], 1.0f, 1e-5);
    EXPECT_NEAR(zooms[1], 0.8f, 1e-5);
    EXPECT_NEAR(zooms[2], 1.1f, 1e-5);
}

// ---- the map clip and the flag ---------------------------------------------------------------

TEST_F(MainAreaTest, TheMapClipPlacesTheShadingAndTheFlagOfThePlayersKind) {
    storeAreas({{8, object({{"areaFrontSwf", kFrontOverlay}})},
                {9, object({{"hideFlag", true}})},
                {10, object({{"subAreaId", "other"}})},
                {11, object({{"areaBack", "swf/areas/late.swf"}})}});
    makeArea();
    area->setArea(7);
    ASSERT_TRUE(area->getBackSprite());
    EXPECT_TRUE(area->getBackSprite()->isVisible());
    EXPECT_FALSE(area->getBackSprite2()) << "normal blending: one sprite";
    EXPECT_EQ(area->getBackSprite()->getWidth(), 300);
    EXPECT_EQ(area->getBackSprite()->getHeight(), 120);
    // The sprite sits where the clip does: x stays 100, and y turns from 60 below the top into 480
    // above the bottom.
    EXPECT_EQ(area->getBackSprite()->getLeft(), 100);
    EXPECT_EQ(area->getBackSprite()->getTop(), 540 - 60);
    // The source factor is the destination colour and the destination factor is one minus source
    // alpha. The first pixel case works out the colour that this pair gives.
    EXPECT_EQ(area->getBackSprite()->getBlendSource(), 0x0306u);
    EXPECT_EQ(area->getBackSprite()->getBlendDestination(), 0x0303u);
    EXPECT_EQ(flagReads, std::vector<std::string>{"static/data/flags/flag1_flv.tar"});
    EXPECT_TRUE(area->isMapsBuilt());
    // The overlay blend mode adds the second sprite at 180 under the background.
    flagReads.clear();
    // The read list was emptied just before, as it grows over the whole case; the same is done
    // before location 9, so its check sees no flag of an earlier location.
    area->setArea(8);
    ASSERT_TRUE(area->getBackSprite2());
    EXPECT_EQ(area->getBackSprite2()->getOpacity(), 180);
    EXPECT_EQ(area->getBackSprite2()->getZOrder(), 0.f);
    // "hideFlag" loads none; a map clip without the sub-area builds nothing.
    flagReads.clear();
    area->setArea(9);
    EXPECT_TRUE(flagReads.empty());
    // hideFlag concerns the flag alone: the shading is still built.
    EXPECT_TRUE(area->getBackSprite());
    // The clip in the front movie is for "main" and this record asks for "other". The sprite of
    // location 9 must go as well, not stay from the last switch.
    area->setArea(10);
    EXPECT_FALSE(area->getBackSprite());
    EXPECT_FALSE(area->isMapsBuilt());
}

TEST_F(MainAreaTest, TheShadingWaitsForTheBackgroundBeforeItShows) {
    storeAreas({{8, object({{"areaBack", "swf/areas/late.swf"}})}});
    makeArea();
    // The back movie is not registered, so the load is pending, while the cached front is ready at
    // once. This is the order in which the clip could be built too early.
    EXPECT_TRUE(area->setArea(8));
    EXPECT_TRUE(area->isFrontReady());
    EXPECT_FALSE(area->getBackSprite()) << "the clip is built once both movies are there";
    const swftest::Bytes back = devcontent::swfAreaBackMovie(5, 5, 5);
    serveRead("swf/areas/late.swf", back);
    area->update(0.f);
    ASSERT_TRUE(area->isMapReady());
    ASSERT_TRUE(area->getBackSprite());
    EXPECT_TRUE(area->getBackSprite()->isVisible());
    EXPECT_EQ(area->getBackSprite()->getLeft(), 100);
}

// ---- client data -----------------------------------------------------------------------------

TEST_F(MainAreaTest, ClientDataMakesAnOverlayKeptWhileItShowsTheSameClip) {
    storeAreas({{8, object({{"clientData", "{type: swf, src: 4, label: idle}{type: nothing}"}})},
                {9, object({{"clientData", "{type: swf, src: 4, label: idle, x: 5}"}})},
                {10, object({{"clientData", "{type: swf, src: 4, label: walk}"}})},
                {11, object({{"clientData", "{type: unknown}"}, {"areaBack", "swf/areas/late.swf"}})}});
    makeArea();
    area->setArea(8);
    // This reference keeps the old overlay alive to the end of the case. A new overlay therefore
    // cannot sit at its address, and the comparisons below really tell a kept object from a new
    // one.
    const auto overlay = area->getFrontOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getZOrder(), 2.f);
    EXPECT_TRUE(overlay->isVisible()) << "the map is ready";
    area->setArea(9);
    // Location 9 adds an x to the piece. Only src and label decide whether the overlay is kept.
    EXPECT_EQ(area->getFrontOverlay(), overlay) << "the same src and label";
    area->setArea(10);
    ASSERT_TRUE(area->getFrontOverlay());
    // The src is the same, but the label changed from idle to walk, so a new overlay is made.
    EXPECT_NE(area->getFrontOverlay(), overlay);
    area->setArea(11);
    EXPECT_FALSE(area->getFrontOverlay()) << "no swf piece drops it";
    EXPECT_TRUE(area->getPendingObjects().empty());
}

// ---- the link set ----------------------------------------------------------------------------

TEST_F(MainAreaTest, TheLinksObjectsGiveTheFocusTakeTheClipAndThePendingObjectsFollowThem) {
    const char* const kFrontRegion = "swf/areas/front_region.swf";
    const AreaMapsClip normal = mapsClip(false);
    define(devcontent::swfAreaFrontMovie({devcontent::kStartAreaRegion}, &normal), kFrontRegion);
    storeAreas(
        {{8, object({{"areaFrontSwf", kFrontRegion}, {"clientData", "{type: swf, src: 4, fight: 1}"}})}});
    storeLinks({{1, 8, 9, "{type: map, src: 1}"},
                {2, 8, 9, "{type: swf, src: 4, x: 10, y: 10, focusPointX: 50, focusPointY: 40}"}});
    makeArea();
    area->setArea(8);
    // The piece with "fight: 1" makes an object that waits outside the map's lists until the links
    // are applied.
    ASSERT_EQ(area->getPendingObjects().size(), 1u);
    const std::shared_ptr<MapObject> pending = area->getPendingObjects().front();
    // The keys are link ids. Link 1, of type map, makes the region object, and link 2, of type
    // swf, makes the object that carries the focus point.
    area->applyAreaLinks({{1, 0}, {2, 0}});
    // The focus step reads the objects the links have just made.
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraMapFocus);
    EXPECT_EQ(area->getCameraTarget(), std::make_pair(50, 540 - 40));
    // The location clip reaches the region the links have just made.
    ASSERT_EQ(area->getMap()->getRazmapObjects().size(), 1u);
    auto region = std::dynamic_pointer_cast<RazmapObject2>(area->getMap()->getRazmapObjects().front());
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->getMask());
    // The pending objects join after the links' objects were sorted: last.
    EXPECT_TRUE(area->getPendingObjects().empty());
    ASSERT_EQ(area->getMap()->getSwfObjects().size(), 2u);
    // Compares pointers, so it proves that the waiting object itself moved into the map and stands
    // after the object of link 2.
    EXPECT_EQ(area->getMap()->getSwfObjects().back(), pending);
}

// ---- tasks -----------------------------------------------------------------------------------

TEST_F(MainAreaTest, TheFirstUnfinishedFollowedTaskGivesTheMapItsGoal) {
    makeArea();
    area->setArea(7);
    // Makes a task with one goal, whose id is also the followed goal. A goalId of 0 therefore
    // means a task that follows no goal, and `targets` gives the goal one default target.
    auto task = [](int goalId, bool finished, bool reached, bool targets) {
        TaskVO t;
        t.setFinished(finished);
        t.setFollowedGoalId(goalId);
        GoalVO goal;
        goal.setTaskGoalId(goalId);
        goal.setReached(reached);
        if (targets) goal.setBots({TargetObjectVO()});
        t.setGoals({{goalId, goal}});
        return t;
    };
    struct Row {
        const char* name;
        std::map<int, TaskVO> tasks;
        int goal;
    };
    const Row rows[] = {
        {"the first unfinished one wins",
         {{1, task(11, false, false, true)}, {2, task(12, false, false, true)}},
         11},
        {"a finished first task is skipped",
         {{1, task(11, true, false, true)}, {2, task(12, false, false, true)}},
         12},
        {"a task without a followed goal is skipped",
         {{1, task(0, false, false, true)}, {2, task(12, false, false, true)}},
         12},
        {"a reached goal gives none", {{1, task(11, false, true, true)}}, 0},
        {"a goal without targets gives none", {{1, task(11, false, false, false)}}, 0},
    };
    for (const Row& row : rows) {
        world->getUserVO()->getData().m_tasks = row.tasks;
        // The map is given the goal 99 before each row. A row that expects 0 then shows that the
        // old goal was taken away, and not merely that none was set.
        area->getMap()->applyGoal(task(99, false, false, true).getGoals().begin()->second);
        // The tasks lie in a map ordered by id, so the first one is the one with the lowest key.
        area->updateTaskTargets();
        EXPECT_EQ(area->getMap()->getCurrentGoal().getTaskGoalId(), row.goal) << row.name;
    }
}

// ---- farm points ---------------------------------------------------------------------------

TEST_F(MainAreaTest, FarmPointsFollowTheFarmsThePlayerAndTheClanHave) {
    AmfMap<AmfMap<int>> enums;
    // The enum names lead to farm ids, while the points refer to a farm by its code. For example,
    // sidians is farm 21, which has the code 121, which is the farmId of point 2.
    enums["farm"]["sidians"] = 21;
    enums["farm"]["lighthouse"] = 22;
    enums["farm"]["clanWar"] = 23;
    world->setEnum(std::move(enums));
    m_resetEnums = true;
    AmfLongMap<Farm> farms;
    // A profession farm (profession 5, code 105) and the clan farms (codes 121 to 123).
    farms[1] = Farm(object({{"id", 1}, {"profId", 5}, {"code", 105}}));
    farms[21] = Farm(object({{"id", 21}, {"code", 121}}));
    farms[22] = Farm(object({{"id", 22}, {"code", 122}}));
    farms[23] = Farm(object({{"id", 23}, {"code", 123}}));
    store(&World::setFarms, std::move(farms));
    AmfLongMap<FarmPoint> points;
    const auto point = [](int id, int areaId, int farmId, const std::string& data) {
        return FarmPoint(object({{"id", id}, {"areaId", areaId}, {"farmId", farmId}, {"clientData", data}}));
    };
    points[1] = point(1, 7, 105, "{type: farm, x: 1}");
    points[2] = point(2, 7, 121, "{type: farm, x: 2}");
    points[3] = point(3, 7, 122, "{type: farm, x: 3}");
    points[4] = point(4, 7, 123, "{type: farm, x: 4}");
    points[5] = point(5, 7, 999, "{type: farm, x: 5}");  // no farm has the code
    points[6] = point(6, 8, 105, "{type: farm, x: 6}");  // another area
    points[7] = point(7, 7, 105, "");                    // nothing to show
    store(&World::setFarmPoints, std::move(points));
    AmfLongMap<FarmPointGroup> groups;
    // Group 8 lies in the player's area and belongs to the lighthouse's code 122, so it appears
    // whenever point 3 does. Group 9 differs in its area alone and must stay out.
    groups[8] =
        FarmPointGroup(object({{"id", 8}, {"areaId", 7}, {"farmId", 122}, {"clientData", "{type: swf}"}}));
    groups[9] =
        FarmPointGroup(object({{"id", 9}, {"areaId", 8}, {"farmId", 122}, {"clientData", "{type: swf}"}}));
    store(&World::setFarmPointGroups, std::move(groups));
    makeArea();
    area->setArea(7);

    UserVO::Data& d = world->getUserVO()->getData();
    struct Row {
        const char* name;
        int prof;
        int clanId;
        bool war;
        std::vector<int> shown;
    };
    const Row rows[] = {
        {"nothing collected: nothing changes", 0, 0, false, {}},
        {"the active profession only", 5, 0, false, {1}},
        {"a clan adds sidians and lighthouse, with the lighthouse group", 5, 40, false, {1, 2, 3, 8}},
        {"clan war adds its farm", 0, 40, true, {2, 3, 4, 8}},
    };
    for (const Row& row : rows) {
        // The profession 5 matches the profId of farm 1, whose code 105 leads to point 1. Points 6
        // and 7 have the same code but fail on the area and on the empty client data.
        d.m_activeFarmProf = row.prof;
        d.m_clan.setId(row.clanId);
        d.m_clan.getInWar().setId(row.war ? 9 : 0);
        d.m_clan.getInWar().setWarOpponent(row.war);
        // The list is emptied before each refresh, so the empty result of the first row means that
        // nothing was added, and later rows do not see the objects of earlier ones.
        area->getMap()->getFarmObjects().clear();
        area->refreshFarmPoints();
        std::vector<int> shown;
        // The tag is the id of the point or of the group. The test ids do not overlap, 1 to 7 for
        // points and 8 and 9 for groups, so one list can name both.
        for (const auto& object : area->getMap()->getFarmObjects()) shown.push_back(object->getTag());
        EXPECT_EQ(shown, row.shown) << row.name;
    }
    // These two fields live in the shared user data and the fixture's teardown does not reset
    // them, so the case does.
    d.m_activeFarmProf = 0;
    d.m_clan = ClanVO();
}

// ---- sounds ----------------------------------------------------------------------------------

TEST_F(MainAreaTest, TheIntroPlaysOnceThenTheAmbientRepeatsWhenThePlayerIsIdle) {
    makeArea();
    area->setArea(7);
    EXPECT_EQ(fileReads, (std::vector<std::string>{"sounds/intro.wav", "sounds/ambient_7.wav"}));
    // Answers a sound request. The player is later given the local path from "fullPath", not the
    // asked URL.
    auto arrive = [](const std::string& url, const std::string& path) {
        Model::getInstance()->post(BusEvent::kResourceRead,
                                   {{"url", url}, {"success", true}, {"fullPath", path}});
        Model::getInstance()->flush();
    };
    arrive("sounds/intro.wav", "/cache/intro.wav");
    arrive("sounds/ambient_7.wav", "/cache/ambient_7.wav");
    music.clear();
    area->update(0.f);
    EXPECT_TRUE(music.empty()) << "play state 0: nothing plays";
    area->resume();
    music.clear();
    // Both sounds have arrived, but one update starts only the intro, with the repeat flag 0. The
    // ambient waits until the player is idle and then plays with the flag 1.
    area->update(0.f);
    EXPECT_EQ(music, std::vector<std::string>{"play /cache/intro.wav 0"});
    MusicPlayer::getInstance()->stopMusic(true);  // the intro ended: the player is idle
    music.clear();
    area->update(0.f);
    EXPECT_EQ(music, std::vector<std::string>{"play /cache/ambient_7.wav 1"});
    // Paused for a fight: the texts go, the music stops at once; back, only the ambient is asked.
    music.clear();
    area->pause();
    EXPECT_EQ(music, std::vector<std::string>{"stop  1"});
    EXPECT_TRUE(area->getMusicUrl().empty());
    EXPECT_TRUE(area->getAmbientUrl().empty());
    fileReads.clear();
    // The intro has had its turn, so coming back to the same location asks for the ambient alone.
    area->resume();
    EXPECT_EQ(fileReads, std::vector<std::string>{"sounds/ambient_7.wav"});
    arrive("sounds/ambient_7.wav", "/cache/ambient_7.wav");
    // The ambient has arrived but no update has run yet, so its path is still pending when the
    // pause comes. The pause must drop it, or it would start during the fight.
    area->pause();
    music.clear();
    area->update(0.f);
    EXPECT_TRUE(music.empty()) << "play state 2: nothing plays";
    EXPECT_TRUE(area->getPendingAmbientPath().empty());
}

TEST_F(MainAreaTest, AnAmbientArrivingBeforeTheIntroWaitsForIt) {
    storeAreas({{8, object({{"areaBack", kBackOther}})}});
    makeArea();
    area->setArea(7);
    area->resume();
    const auto arrive = [](const std::string& url, bool success) {
        Model::getInstance()->post(BusEvent::kResourceRead,
                                   {{"url", url}, {"success", success}, {"fullPath", "/cache/" + url}});
        Model::getInstance()->flush();
    };
    // Only the ambient is answered. The screen holds it back until it knows how the request for
    // the intro ended.
    arrive("sounds/ambient_7.wav", true);
    music.clear();
    area->update(0.f);
    EXPECT_TRUE(music.empty()) << "the intro is still on its way";
    arrive("sounds/intro.wav", true);
    area->update(0.f);
    EXPECT_EQ(music, std::vector<std::string>{"play /cache/sounds/intro.wav 0"});
    MusicPlayer::getInstance()->stopMusic(true);
    music.clear();
    area->update(0.f);
    EXPECT_EQ(music, std::vector<std::string>{"play /cache/sounds/ambient_7.wav 1"});
    // A failed intro frees the ambient as well.
    area->setArea(8);
    area->resume();
    arrive("sounds/ambient_8.wav", true);
    arrive("sounds/intro.wav", false);
    // The ambient of location 7 may still be playing. A new sound starts only on an idle player,
    // so the music is stopped by hand before the update.
    MusicPlayer::getInstance()->stopMusic(true);
    music.clear();
    area->update(0.f);
    EXPECT_EQ(music, std::vector<std::string>{"play /cache/sounds/ambient_8.wav 1"});
}

TEST_F(MainAreaTest, TheWorldsResetEmptiesTheScreensSoundsAndStopsTheMusicWithAFade) {
    makeFrame();
    // The world's reset finds the location screen through the main screen, so the frame must be
    // registered there first.
    gui->setMainAreaFrame(frame);
    area->resume();
    ASSERT_FALSE(area->getAmbientUrl().empty());
    music.clear();
    world->resetSession();
    EXPECT_TRUE(area->getMusicUrl().empty());
    EXPECT_TRUE(area->getAmbientUrl().empty());
    EXPECT_TRUE(area->getPendingMusicPath().empty());
    // The flag 0 is the stop with a fade; pausing for a fight stops with the flag 1, at once.
    EXPECT_EQ(music, std::vector<std::string>{"stop  0"});
    // The fixture still holds the frame, so the screen lives on. The second reset must do nothing
    // because the main screen no longer leads to it.
    gui->setMainAreaFrame(nullptr);
    music.clear();
    world->resetSession();
    EXPECT_TRUE(music.empty()) << "without a location screen nothing more";
}

// ---- shaders ---------------------------------------------------------------------------------

TEST_F(MainAreaTest, FogAndFlashlightChooseTheSurfacesShader) {
    storeAreas({{8, object({{"morok", true}})}, {9, object({{"flashlight", true}})}});
    makeArea();
    area->setArea(8);
    EXPECT_EQ(area->getSurface()->getShader(), "areamorok");
    EXPECT_EQ(area->getSurface()->getColor(), (cocos2d::ccColor3B{127, 127, 223}));
    EXPECT_FALSE(area->getFocusFrame()->isVisible());
    area->setArea(9);
    EXPECT_EQ(area->getSurface()->getShader(), "areaflashlight");
    EXPECT_TRUE(area->getFocusFrame()->isVisible());
    // Location 7 has neither member in its record, so the switch must take away the program and
    // the focus frame that the flashlight left.
    area->setArea(7);
    EXPECT_EQ(area->getSurface()->getShader(), "");
    EXPECT_FALSE(area->getFocusFrame()->isVisible());
}

// ---- the sea battle --------------------------------------------------------------------------

TEST_F(MainAreaTest, TheSeaBattleSceneFollowsTheModel) {
    SeaFightModel* model = SeaFightModel::getInstance();
    storeAreas(
        {{8, object({{"areaBack", "swf/areas/late.swf"}, {"areaFrontSwf", "swf/areas/late_front.swf"}})}});
    makeFrame();
    const auto scene = area->getSeaFight();
    // 91 before the front movie does nothing.
    world->getUserVO()->getData().m_areaId = 8;
    model->setInProgress(true);
    // The player's area is already 8 in the user data, and yet the event must not switch the
    // screen while the model reports a battle. Below, the same event works once the battle flag is
    // off.
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", 8}});
    Model::getInstance()->flush();
    EXPECT_EQ(area->getAreaId(), 7) << "170 is ignored while a battle runs";
    model->setInProgress(false);
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", 8}});
    Model::getInstance()->flush();
    ASSERT_EQ(area->getAreaId(), 8);
    model->setInProgress(true);
    Model::getInstance()->post(BusEvent::kSeaBattleStarted, {});
    Model::getInstance()->flush();
    // The front movie of location 8 was never answered, and the scene cannot be set up without it.
    EXPECT_FALSE(scene->isReady());
    // Back to a location whose movies are there: the scene is set up, shown, the model told.
    world->getUserVO()->getData().m_areaId = 7;
    // The switch back to 7 is made with no battle running; the battle then starts anew over a
    // location whose movies are cached.
    model->setInProgress(false);
    frame->switchToPlayerArea();
    model->setInProgress(true);
    Model::getInstance()->post(BusEvent::kSeaBattleStarted, {});
    Model::getInstance()->flush();
    EXPECT_TRUE(scene->isReady());
    EXPECT_TRUE(scene->isVisible());
    EXPECT_TRUE(model->isSceneReady());
    // The scene holds its objects while it is ready.
    EXPECT_EQ(scene->getPlayerHoleCount(), static_cast<std::size_t>(AreaSeaFight::HOLE_COUNT));
    EXPECT_NE(scene->getDefinition(), nullptr);
    // The wait loader stays while the unfinished battle runs.
    gui->showLoader("", 0.0, false, nullptr, false);
    area->setArea(7);
    EXPECT_TRUE(gui->isLoaderShown());
    // 98: the scene resets, the player's location shows again.
    model->setFinished(1);
    Model::getInstance()->post(BusEvent::kSeaBattleOver, {});
    Model::getInstance()->flush();
    EXPECT_FALSE(scene->isReady());
    EXPECT_EQ(scene->getPlayerHoleCount(), 0u) << "the objects go with the reset";
    EXPECT_EQ(scene->getDefinition(), nullptr);
}

// ---- the tutorial pad's look-ups ------------------------------------------------------------

TEST_F(MainAreaTest, ObjectsByLinkAreClickedAndPlacedInTheMainScreensSpace) {
    makeArea();
    area->setArea(7);
    auto object = std::make_shared<FocusObject>(area->getMap().get(), 5, cocos2d::CCPoint(0.f, 0.f));
    object->setPosition(cocos2d::CCPoint(40.f, -30.f));
    area->getMap()->getSwfObjects().push_back(object);
    // The -1 values are a mark: a failed look-up must leave the point as it was.
    cocos2d::CCPoint at(-1.f, -1.f);
    EXPECT_FALSE(area->getObjectPositionById(6, at));
    EXPECT_EQ(at.x, -1.f) << "unchanged without the object";
    ASSERT_TRUE(area->getObjectPositionById(5, at));
    // The answer is expected in the main screen's space, so the object's position goes from the
    // map to the world and from there into the main screen.
    const cocos2d::CCPoint world = area->getMap()->nodeToWorld(cocos2d::CCPoint(40.f, -30.f));
    const cocos2d::CCPoint expected = gui->worldToNode(world);
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_FALSE(area->clickObjectById(6));
    EXPECT_TRUE(area->clickObjectById(5));
}

/// Answers a pick anywhere left of the world x.
class LeftHalfObject : public SwfObject2 {
public:
    LeftHalfObject(AreaMap* map, float edge) : SwfObject2(map), m_edge(edge) {}
    // The y is ignored, so the edge alone decides: with 300, a pointer at 100 or 200 is over the
    // object and one at 500 is not.
    bool hitTest(const cocos2d::CCPoint& point) override { return point.x < m_edge; }

private:
    float m_edge;
};

TEST_F(MainAreaTest, TheHoverFollowsThePointerMovedInTheSameFrame) {
    makeArea();
    area->setArea(7);
    auto object = std::make_shared<LeftHalfObject>(area->getMap().get(), 300.f);
    area->getMap()->getSwfObjects().push_back(object);
    area->setHovered(true);
    // Each move is picked in the frame that delivers it, not a frame later.
    for (const auto& [x, over] : {std::pair{100, true}, std::pair{500, false}, std::pair{200, true}}) {
        area->postUiEvent(GUIWidget::kUiPointerMoved, UiEventPoint{static_cast<std::int16_t>(x), 50, 0.f});
        // The posted move waits for the update. The same call must take in the move and pick the
        // object, so one update per position has to be enough.
        area->update(0.f);
        EXPECT_EQ(object->isHovered(), over) << x;
    }
}

/// Records the touches it is given and whether the screen holding it had taken them yet.
class TouchLogMap : public AreaMap {
public:
    bool onTouchBegan(const cocos2d::TouchSet& touches) override {
        // Each entry gets " after" when the screen had already reacted before the map was told.
        // For a beginning touch the sign of that is a screen already pressed.
        log.push_back(std::string("began") + (holder && holder->isPressed() ? " after" : ""));
        return AreaMap::onTouchBegan(touches);
    }
    bool onTouchMoved(const cocos2d::TouchSet& touches) override {
        // For a move the sign is a screen that no longer stands at startX, so startX has to be set
        // before the first touch.
        log.push_back(std::string("moved") + (holder && holder->getX() != startX ? " after" : ""));
        return AreaMap::onTouchMoved(touches);
    }
    bool onTouchEnded(const cocos2d::TouchSet& touches) override {
        log.push_back(std::string("ended") + (holder && !holder->isPressed() ? " after" : ""));
        return AreaMap::onTouchEnded(touches);
    }
    // Not owned, and null until the case sets it after the screen is built. Without it no entry
    // can get the " after" mark.
    GUIWidget* holder = nullptr;
    int startX = 0;
    std::vector<std::string> log;
};

TEST_F(MainAreaTest, TouchesReachTheMapFirstAndADragPansTheArea) {
    // A touch at a point of the GL space (y up).
    const float winHeight = cocos2d::CCDirector::getInstance()->getWinSize().height;
    auto touchAt = [winHeight](float x, float y) {
        return cocos2d::TouchSet{std::make_shared<cocos2d::CCTouch>(x, winHeight - y)};
    };
    struct Case {
        int dx, dy;
        bool pans;
    };
    // Moves within the drag threshold are a click, not a drag.
    const Case cases[] = {{-60, 40, true}, {25, -30, true}, {3, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        holder = GUIFrame::create(1120, 600);
        // The screen is put together by hand here because makeArea() would give it a map of its
        // own instead of the logging one.
        auto map = std::make_shared<TouchLogMap>();
        map->init();
        area = std::make_shared<GUIMainArea>(map);
        area->init();
        area->setLayoutIgnored(true);
        holder->addChild(area);
        area->setArea(7);
        area->update(0.f);
        ASSERT_TRUE(area->isMapReady());
        // The camera must still be on its way at this point. Otherwise the later checks could not
        // show that the drag or the release is what stopped it.
        ASSERT_FALSE(area->isCameraArrived());
        map->holder = area.get();
        map->startX = area->getX();
        const int x0 = area->getX(), y0 = area->getY();
        const cocos2d::CCRect box = area->getBoundingBox();
        // The middle of the area's box lies in the holder's space and is turned into a world
        // point, where touches are given.
        const cocos2d::CCPoint at =
            holder->nodeToWorld(cocos2d::CCPoint(box.x + box.width / 2.f, box.y + box.height / 2.f));

        EXPECT_TRUE(area->onTouchBegan(touchAt(at.x, at.y))) << "the frame's answer";
        EXPECT_TRUE(area->isPressed());
        area->onTouchMoved(touchAt(at.x + static_cast<float>(c.dx), at.y + static_cast<float>(c.dy)));
        // A drag moves the area by the full offset, for example by -60 and 40, without losing the
        // threshold. The offset (3, 2) stays under it and moves nothing.
        EXPECT_EQ(area->getX() - x0, c.pans ? c.dx : 0);
        EXPECT_EQ(area->getY() - y0, c.pans ? c.dy : 0);
        area->update(0.f);
        EXPECT_EQ(area->isCameraArrived(), c.pans) << "a drag stops the camera";
        EXPECT_TRUE(
            area->onTouchEnded(touchAt(at.x + static_cast<float>(c.dx), at.y + static_cast<float>(c.dy))));
        area->update(0.f);
        EXPECT_TRUE(area->isCameraArrived()) << "so does a release";
        EXPECT_EQ(map->log, (std::vector<std::string>{"began", "moved", "ended"}))
            << "the map has each touch before the frame handles it";
        area.reset();
    }
}

// ---- the frame's layout ----------------------------------------------------------------------

TEST_F(MainAreaTest, TheFrameSpansFromTheLinksBarToTheTopInset) {
    // The left inset comes back as the frame's left edge of 10, and the 40 is added to the height
    // of the bottom bar.
    gui->setPadding(10, 40, 10, 90);
    makeFrame();
    EXPECT_EQ(frame->getWidth(), gui->getInnerWidth());
    EXPECT_EQ(frame->getHeight(), gui->getInnerHeight() - gui->getBottomHudHeight(false, true));
    EXPECT_EQ(frame->getLeft(), 10);
    EXPECT_EQ(frame->getBottom(), gui->getBottomHudHeight(false, true) + 40);
    // The frame's edge is placed with getBottomHudHeight(false, true). What the (true, true)
    // height adds to that is kept as padding inside the frame and does not move the edge.
    EXPECT_EQ(frame->getPaddingBottom(),
              gui->getBottomHudHeight(true, true) - gui->getBottomHudHeight(false, true));
}

// ---- pixels ----------------------------------------------------------------------------------

/// The location screen drawn as the client draws it: the map layer captured into the surface by
/// the update, then the surface sprite with its program.
class MainAreaPixelTest : public MainAreaTest {
protected:
    using Rgb = std::array<int, 3>;

    void shoot() {
        // The update captures the map layer into the surface, so it must run before the drawing;
        // otherwise the shot would show the state before the case's last change.
        area->update(0.f);
        auto rt = cocos2d::CCRenderTexture::create("", kShotWidth, kShotHeight, false);
        ASSERT_TRUE(rt);
        holder->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kShotWidth, kShotHeight));
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
    /// The shot's pixel at a point of the picture (x right, y down from its top-left corner).
    Rgb at(float x, float yDown) const {
        // A point of the picture becomes a point of the map layer (y up), then of the world, then
        // of the holder. The shot covers the holder from its corner, so the last one is also the
        // place in the shot.
        const cocos2d::CCPoint p =
            holder->worldToNode(area->getMapLayer()->nodeToWorld(cocos2d::CCPoint(x, 540.f - yDown)));
        return pixel(p);
    }
    Rgb pixel(const cocos2d::CCPoint& p) const {
        const int x = static_cast<int>(p.x);
        // The image's rows run from the top and the point's y from the bottom: in a shot 600 high,
        // y = 0 is row 599.
        const int y = image->getHeight() - 1 - static_cast<int>(p.y);
        // A point outside the shot gives -1 in each channel. That matches none of the colours the
        // cases expect, so a wrong position fails instead of reading past the image.
        if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return {-1, -1, -1};
        const unsigned char* d = image->getData() + (static_cast<std::size_t>(y) * image->getWidth() + x) * 4;
        return {d[0], d[1], d[2]};
    }
    // Compares channel by channel; the small tolerance takes up the rounding of blending and
    // scaling.
    static bool near(const Rgb& a, const Rgb& b, int within = 3) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > within) return false;
        return true;
    }
    static std::string text(const Rgb& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }

    // The same size as the frame that makeArea() makes by default, so the shot takes in the whole
    // holder.
    static constexpr int kShotWidth = 1120;
    static constexpr int kShotHeight = 600;
    std::shared_ptr<cocos2d::CCImage> image;
};

TEST_F(MainAreaPixelTest, TheShadingMultipliesTheBackgroundByItsColourAndKeepsTheRestByItsAlpha) {
    makeArea();
    area->setArea(7);
    ASSERT_TRUE(area->getBackSprite());
    shoot();
    const Rgb back{10, 120, 200};
    // The clip covers x 100 to 400 and y 60 to 180 of the picture. This point lies below it and
    // shows the plain background; (300, 150) lies inside and shows the shading.
    EXPECT_TRUE(near(at(300.f, 250.f), back)) << text(at(300.f, 250.f));
    // (destination colour, one minus source alpha): out = s * d + d * (1 - a) per channel, with
    // the test clip's shading (200, 0, 0) at alpha 90.
    const double a = 90.0 / 255.0;
    const Rgb shading{200, 0, 0};
    // With the background (10, 120, 200) the red is 7.8 + 6.5, about 14. Green and blue have no
    // shading of their own and keep 165 / 255 of their value, about 78 and 129.
    Rgb want{};
    for (int i = 0; i < 3; ++i)
        want[i] = static_cast<int>(std::lround(shading[i] / 255.0 * back[i] + back[i] * (1.0 - a)));
    EXPECT_TRUE(near(at(300.f, 150.f), want)) << text(at(300.f, 150.f)) << " want " << text(want);
}

TEST_F(MainAreaPixelTest, FogTurnsRedIntoItsTintedGrey) {
    const char* const kRed = "swf/areas/back_red.swf";
    define(devcontent::swfAreaBackMovie(255, 0, 0), kRed);
    // The bare front leaves the shading out, so the pixel shows the fog's work on the red alone.
    // The back movie has no green or blue, so those channels in the result come from the fog.
    storeAreas({{8, object({{"areaBack", kRed}, {"areaFrontSwf", kFrontBare}, {"morok", true}})}});
    makeArea();
    area->setArea(8);
    shoot();
    EXPECT_TRUE(near(at(300.f, 250.f), {68, 25, 44})) << text(at(300.f, 250.f));
}

TEST_F(MainAreaPixelTest, TheFlashlightLightsItsSpotAndFollowsTheFocusFramesDrag) {
    storeAreas({{8, object({{"areaFrontSwf", kFrontBare}, {"flashlight", true}})}});
    makeArea();
    area->setArea(8);
    shoot();
    // Outside the spot a tenth of the background's colour is left.
    const Rgb back{10, 120, 200}, dark{1, 12, 20};
    // The spot starts at the picture's centre; a corner lies beyond radius + width.
    EXPECT_TRUE(near(at(480.f, 270.f), back)) << text(at(480.f, 270.f));
    // 40 to the right and 30 down is 50 units from the centre, still inside the fully lit part.
    // The two points below are about 470 units away.
    EXPECT_TRUE(near(at(520.f, 300.f), back)) << text(at(520.f, 300.f));
    EXPECT_TRUE(near(at(8.f, 250.f), dark)) << text(at(8.f, 250.f));
    EXPECT_TRUE(near(at(950.f, 250.f), dark)) << text(at(950.f, 250.f));
    // The focus frame sits on the spot, also where the back movie was there before it showed.
    const auto& focus = area->getFocusFrame();
    // Works out the place anew at each call, so it gives the centre before the drag and again
    // after it.
    const auto frameCentre = [&] {
        return holder->worldToNode(focus->nodeToWorld(cocos2d::CCPoint(
            static_cast<float>(focus->getWidth()) / 2.f, static_cast<float>(focus->getHeight()) / 2.f)));
    };
    const cocos2d::CCPoint start = frameCentre();
    const cocos2d::CCPoint middle =
        holder->worldToNode(area->getMapLayer()->nodeToWorld(cocos2d::CCPoint(480.f, 270.f)));
    EXPECT_NEAR(start.x, middle.x, 2.f);
    EXPECT_NEAR(start.y, middle.y, 2.f);
    // Dragged to the left edge, the spot goes with the frame.
    focus->setPosition(0, 200, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    // The frame was moved by hand, so the event that a real drag would send is handed to the area,
    // which then takes the spot along.
    area->onWidgetEvent(focus.get(), 0, GUIWidget::kUiDragged, UiEventPoint{0, 0, 0.f});
    shoot();
    const cocos2d::CCPoint spot = frameCentre();
    EXPECT_TRUE(near(pixel(spot), back)) << text(pixel(spot));
    EXPECT_TRUE(near(at(8.f, 250.f), back, 6)) << text(at(8.f, 250.f));
    EXPECT_TRUE(near(at(950.f, 250.f), dark)) << text(at(950.f, 250.f));
    // The old centre must be dark again: the spot has moved and was not added a second time.
    EXPECT_TRUE(near(at(480.f, 270.f), dark)) << text(at(480.f, 270.f));
}

}  // namespace
}  // namespace qm::test
