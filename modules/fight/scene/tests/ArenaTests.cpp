// The arena: its scene built from an archive made by the body-file writer (size, band limits,
// pairs, the draw order of both layers, anchors, hostile numbers), the download and its events,
// the texture bookkeeping across archives and resets, the easing and the camera pan.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "effects/particles/MagicEmitter.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/engine/MagicParticles.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/GetParam.h"
#include "engine/cache/ImageService.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "records/AmfContainers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GeneratedWorldFacts.h"
#include "tests/support/TestBodies.h"
#include "tests/support/TestParticles.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "world/World.h"

namespace qm::test {
namespace {

using cocos2d::CCNode;
using qm::devcontent::AtlasColour;
using qm::devcontent::AtlasFrame;

/// Areas: 1 and 2 name archives, 3 names none, 4 has an empty name.
constexpr int kForestArea = 1;
constexpr int kHallArea = 2;
constexpr int kPlainArea = 3;
constexpr int kEmptyPathArea = 4;
const std::string kForestPath = "arena/forest.tar";
const std::string kHallPath = "arena/hall.tar";

// Gives the frame the same colour twice, so the picture is one flat colour.
AtlasFrame frame(const std::string& name, int width, int height, AtlasColour colour = {90, 140, 60}) {
    return {name, width, height, colour, colour};
}

/// An arena archive: the atlas of the frames with its frame list, and the description.
std::shared_ptr<cocos2d::CCData> arenaArchive(const std::vector<AtlasFrame>& frames, const std::string& xml) {
    std::vector<std::pair<std::string, bodies::Bytes>> members;
    // Without frames the archive holds the description alone, which suits tests that look just at
    // sizes or at failed downloads.
    if (!frames.empty()) {
        const bodies::AtlasFiles atlas = bodies::atlasFiles(frames);
        // The member name ends up in the texture key: "arena/forest.tar" with this member gives
        // "arena/forest/arena.c4bpp.pvr.ccz".
        members.emplace_back("./arena.c4bpp.pvr.ccz", atlas.texture);
        members.emplace_back("./arena.c4bpp.pvr.plist", bodies::Bytes(atlas.plist.begin(), atlas.plist.end()));
    }
    members.emplace_back("./arena.xml", bodies::Bytes(xml.begin(), xml.end()));
    const bodies::Bytes tar = bodies::ustarArchive(members);
    return cocos2d::CCData::createWithCopy(tar.data(), tar.size());
}

// Coordinates are written in the description's own terms, with y counted down from the top; the
// arena turns it into height - y. The extra text carries further attributes such as the anchors.
std::string layer(const std::string& file, const std::string& type, float x, float y, const std::string& extra = "") {
    return "<Layer file=\"" + file + "\" type=\"" + type + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" " + extra + "/>";
}

/// Records event 45 as it reaches the arena's own dispatcher, with the bus copies seen so far.
struct ArenaListener : EventListener {
    // Keeps a reference to the recorder, so the recorder must outlive the listener.
    explicit ArenaListener(const BusRecorder& bus) : bus(bus) {}
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        if (id != BusEvent::kArenaBuilt) return;
        changeInFight.push_back(getParam<bool>(params, "changeInFight", false));
        // A count of 0 here shows that the arena's own listeners hear the event before the bus
        // delivers its copy.
        busCopiesBefore.push_back(bus.count(BusEvent::kArenaBuilt));
    }
    const BusRecorder& bus;
    std::vector<bool> changeInFight;
    std::vector<std::size_t> busCopiesBefore;
};

// Fixture that holds an arena between two empty pair nodes, with particles loaded for its intro.
// Reads end in a hook that notes the path, and a test plays the resource manager by posting the
// answer through arrive. The areas, the fight model, the hooks and the bus are shared by the whole
// process, so TearDown must put them back.
class ArenaTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        MP_Manager::getInstance().clear();
        // The device is created before the manager is configured with it. The manager gets a raw
        // pointer, while the fixture keeps the ownership.
        device = std::make_unique<MP_Device_WRAP>(kWidth, kHeight);
        device->create();
        MP_Manager::getInstance().configure(device.get());
        ASSERT_TRUE(loadGuiParticleAtlas());
        // Supplies the emitters from which the arena's intro is taken; without them the checks
        // that the intro is loaded could not hold.
        MP_Manager::getInstance().loadFile(ptcData(qm::devcontent::guiParticlesFile()));
        MP_Manager::getInstance().closeFiles();

        // Both observers capture this fixture, so TearDown has to remove them before it is
        // destroyed.
        Arena::setReadHook([this](const std::string& path) { reads.push_back(path); });
        MusicPlayer::setEffectObserver([this](const std::string& name) { sounds.push_back(name); });
        AmfLongMap<Area> areas;
        const auto area = [](int id, const char* path) {
            core::Amf record(core::AmfKind::Array);
            record["id"] = id;
            // A null path leaves the key out of the record, while "" stores an empty one. Areas 3
            // and 4 thus cover both ways of having no archive.
            if (path) record["arenaAndroid"] = std::string(path);
            return Area(record);
        };
        areas[kForestArea] = area(kForestArea, kForestPath.c_str());
        areas[kHallArea] = area(kHallArea, kHallPath.c_str());
        areas[kPlainArea] = area(kPlainArea, nullptr);
        areas[kEmptyPathArea] = area(kEmptyPathArea, "");
        World::getInstance()->setAreas(std::move(areas));
        first = CCNode::create();
        second = CCNode::create();
        arena = Arena::create(first, second);
        // The recorder is made before the listener that refers to it, and TearDown releases them
        // in the opposite order.
        bus = std::make_unique<BusRecorder>(std::initializer_list<int>{BusEvent::kArenaBuilt});
        listener = std::make_unique<ArenaListener>(*bus);
        arena->addListener(BusEvent::kArenaBuilt, listener.get());
    }
    void TearDown() override {
        listener.reset();
        arena.reset();
        bus.reset();
        // Delivers what is still queued, so that no event of this test reaches the next one.
        Model::getInstance()->flush();
        Arena::setReadHook(nullptr);
        MusicPlayer::setEffectObserver(nullptr);
        // Zero stands for no area. A leftover arena area id would win over the area that the next
        // test sets.
        FightModel::getInstance()->setAreaId(0);
        FightModel::getInstance()->setArenaAreaId(0);
        World::getInstance()->setAreas({});
        device->destroy();
        device.reset();
        MP_Manager::getInstance().clear();
        MainScreenToolkitTest::TearDown();
    }

    /// The archive of the path arrives (or fails).
    static void arrive(const std::string& url, std::shared_ptr<cocos2d::CCData> data, bool success = true) {
        EventParams params{{"url", url}, {"success", success}};
        // Without data the key is left out of the event, which is how the "no data" case is made.
        if (data) params["data"] = std::move(data);
        // post just queues the event; the arena handles it during the flush.
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
        Model::getInstance()->flush();
    }
    /// Loads the area's arena, the archive (when it names one) arriving at once.
    void loadArea(int areaId, std::shared_ptr<cocos2d::CCData> archive, bool changeInFight = false) {
        FightModel::getInstance()->setAreaId(areaId);
        arena->load(changeInFight);
        // The pending path is empty when the area names no archive. The arena has then been built
        // inside load, and the archive argument goes unused.
        if (!arena->getPendingPath().empty()) arrive(arena->getPendingPath(), std::move(archive));
        // Delivers the bus copy of the built event, which the arena queues while building, so that
        // tests can look at the recorder straight away.
        Model::getInstance()->flush();
    }
    // Raw pointers in drawing order, to be compared by identity. They stay valid as long as the
    // layer or the arena's objects hold the nodes.
    static std::vector<CCNode*> children(const std::shared_ptr<CCNode>& layer) {
        std::vector<CCNode*> out;
        for (const auto& child : layer->getChildren()) out.push_back(child.get());
        return out;
    }
    static std::size_t arenaTextureCount() {
        std::size_t count = 0;
        for (const auto& entry : cocos2d::CCTextureCache::getInstance()->getTextures())
            if (entry.first.rfind("arena/", 0) == 0) ++count;
        return count;
    }
    // Returns the sprite of the first object with this file, or null when there is none. Where two
    // layers share a file, the later one has to be reached through getObjects.
    std::shared_ptr<cocos2d::CCSprite> spriteOf(const std::string& file) const {
        for (const auto& object : arena->getObjects())
            if (object->file == file) return object->sprite;
        return nullptr;
    }

    std::unique_ptr<MP_Device_WRAP> device;
    // Paths handed to the read hook, in order; an area without an archive adds none.
    std::vector<std::string> reads;
    // Names of the effects played, in order, by which tests tell whether the intro ran.
    std::vector<std::string> sounds;
    // The nodes of the two fighting pairs, which the arena places among the pictures of its front
    // layer.
    std::shared_ptr<CCNode> first;
    std::shared_ptr<CCNode> second;
    std::shared_ptr<Arena> arena;
    std::unique_ptr<BusRecorder> bus;
    std::unique_ptr<ArenaListener> listener;
};

// ---- the build ---------------------------------------------------------------------------------

TEST_F(ArenaTest, TheDescriptionGivesTheSizeLimitsPairsAndDrawOrder) {
    const std::vector<AtlasFrame> frames{frame("b_floor.png", 100, 50), frame("b_sky.png", 60, 40),
                                         frame("b_bg1.png", 60, 40),    frame("b_bg2.png", 60, 40),
                                         frame("b_obj_a.png", 20, 20),  frame("b_obj_b.png", 20, 20),
                                         frame("b_obj_c.png", 20, 20)};
    // One description with the size and limits expected from it. The near limit is height - 374
    // and the distant limit lies 80 above it: a height of 500 gives 126 and 206.
    struct Case {
        const char* name;
        std::string arenaAttributes;
        std::string layers;
        float width, height;
        int nearLimit, distantLimit;
    };
    const Case cases[] = {
        {"defaults", "width=\"0\"", "", 1060.f, 374.f, 0, 80},
        {"tall", "height=\"500\"",
         layer("b_sky.png", "sky", 0, 0) + layer("b_obj_a.png", "objects", 10, 350) +
             layer("b_obj_b.png", "objects", 20, 380) + layer("b_floor.png", "floor", 0, 400) +
             layer("b_obj_c.png", "objects", 30, 280) + layer("b_bg2.png", "bg2", 0, 0) +
             layer("b_bg1.png", "bg1", 0, 0),
         1060.f, 500.f, 126, 206},
        {"wide", "width=\"1500\" height=\"374\"", "", 1500.f, 374.f, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's description and atlas, so that no value is carried over from
        // it.
        arena->reset();
        loadArea(kForestArea, arenaArchive(frames, "<Arena " + c.arenaAttributes + ">" + c.layers + "</Arena>"));
        EXPECT_FLOAT_EQ(arena->getWidth(), c.width);
        EXPECT_FLOAT_EQ(arena->getHeight(), c.height);
        EXPECT_FLOAT_EQ(arena->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(arena->getFrontLayer()->getContentSize().height, c.height);
        EXPECT_EQ(Arena::getNearLimit(), c.nearLimit);
        EXPECT_EQ(Arena::getDistantLimit(), c.distantLimit);
        // The second pair stays at x 530, half the default width of 1060, even in the arena 1500
        // wide. The intro emitter below does follow the real centre, at x 750 there.
        EXPECT_FLOAT_EQ(second->getPosition().x, 530.f);
        EXPECT_FLOAT_EQ(second->getPosition().y, static_cast<float>(c.distantLimit));
        EXPECT_FLOAT_EQ(first->getPosition().y, static_cast<float>(c.nearLimit));
        EXPECT_FLOAT_EQ(first->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(arena->getIntroEmitter()->getPosition().x, c.width * 0.5f);
        EXPECT_FLOAT_EQ(arena->getIntroEmitter()->getPosition().y, c.height * 0.5f);
    }
    // The tall arena: hidden (y 150), near (y 120) and distant (y 220) objects; the front layer
    // draws the floor, the distant object, the second pair, the first pair, the near object; the
    // back layer its pictures in document order.
    EXPECT_EQ(arena->getObjects().size(), 0u);  // the wide arena had no layers
    // The loop ended on the wide arena, so the tall one is built again to look at its drawing
    // order.
    arena->reset();
    loadArea(kForestArea, arenaArchive(frames, "<Arena height=\"500\">" + cases[1].layers + "</Arena>"));
    // y is 500 - 350 = 150, between the limits 126 and 206, so the object is kept in the list but
    // gets no parent. For the others, 500 - 380 = 120 lies below the near limit and 500 - 280 =
    // 220 above the distant one.
    EXPECT_FLOAT_EQ(spriteOf("b_obj_a.png")->getPosition().y, 150.f);
    EXPECT_EQ(spriteOf("b_obj_a.png")->getParent(), nullptr);
    EXPECT_EQ(children(arena->getFrontLayer()),
              (std::vector<CCNode*>{spriteOf("b_floor.png").get(), spriteOf("b_obj_c.png").get(), second.get(),
                                    first.get(), spriteOf("b_obj_b.png").get()}));
    EXPECT_EQ(children(arena->getBackLayer()),
              (std::vector<CCNode*>{spriteOf("b_sky.png").get(), spriteOf("b_bg2.png").get(),
                                    spriteOf("b_bg1.png").get()}));
    // All seven layers count as objects, the hidden one included.
    EXPECT_EQ(arena->getObjects().size(), 7u);
}

// The description holds five layers: a picture with anchors, two floors of different heights, one
// whose frame is not in the atlas and one of an unknown type.
TEST_F(ArenaTest, LayersAreAnchoredAtTheirTopLeftAndSkippedOrHiddenByFrameAndType) {
    const std::vector<AtlasFrame> frames{frame("c_pic.png", 100, 50), frame("c_floor_a.png", 40, 40),
                                         frame("c_floor_b.png", 40, 80)};
    loadArea(kForestArea,
             arenaArchive(frames, "<Arena>" + layer("c_pic.png", "objects", 100, 60, "anchorX=\"10\" anchorY=\"20\"") +
                                      layer("c_floor_a.png", "floor", 0, 300) +
                                      layer("c_floor_b.png", "floor", 0, 280) +
                                      layer("c_missing.png", "objects", 5, 5) + layer("c_pic.png", "cloud", 7, 7) +
                                      "</Arena>"));
    const auto& objects = arena->getObjects();
    ASSERT_EQ(objects.size(), 4u) << "the missing frame makes no object";
    // Two layers use c_pic.png, so they are told apart by their place in the list instead of by
    // file name.
    const auto pic = objects.front();
    // The anchors are pixels from the top left corner, turned into fractions of the 100 by 50
    // frame: x is -10 / 100 = -0.1 and y is 1 + 20 / 50 = 1.4.
    EXPECT_NEAR(pic->sprite->getAnchorPoint().x, -0.1f, 1e-6);
    EXPECT_NEAR(pic->sprite->getAnchorPoint().y, 1.4f, 1e-6);
    EXPECT_FLOAT_EQ(pic->x, 100.f);
    // The y read from the top is flipped against the default height: 374 - 60 = 314. The anchor
    // has no part in this value.
    EXPECT_FLOAT_EQ(pic->y, 314.f);
    // The unknown type is an object drawn nowhere.
    EXPECT_EQ(objects.back()->type, "cloud");
    EXPECT_EQ(objects.back()->sprite->getParent(), nullptr);
    // Both floors are drawn; the camera skews the second.
    const auto floorA = spriteOf("c_floor_a.png");
    const auto floorB = spriteOf("c_floor_b.png");
    EXPECT_EQ(floorA->getParent(), arena->getFrontLayer().get());
    EXPECT_EQ(floorB->getParent(), arena->getFrontLayer().get());
    arena->setCameraOffset(90.f);
    EXPECT_FLOAT_EQ(floorA->getSkewX(), 0.f);
    // The shift of 90 over the floor's height of 80 is an angle of 1.125 radians, turned into
    // about 64.5 degrees. Its sign is the opposite of the offset's.
    EXPECT_NEAR(floorB->getSkewX(), -90.f * 57.29578f / 80.f, 1e-3);
}

TEST_F(ArenaTest, NumbersThatAreNotFiniteOrTooLargeReadAsTheirDefaults) {
    const std::vector<AtlasFrame> frames{frame("d_pic.png", 20, 20)};
    // "1e9" is finite but too large, and "1e40" is beyond the range of a float. The others read as
    // values that are not finite.
    for (const char* bad : {"nan", "inf", "-inf", "1e9", "1e40"}) {
        SCOPED_TRACE(bad);
        arena->reset();
        const std::string b = std::string("\"") + bad + "\"";
        loadArea(kForestArea, arenaArchive(frames, "<Arena width=" + b + " height=" + b + "><Layer file=\"d_pic.png\" "
                                                       "type=\"floor\" x=" + b + " y=" + b + " anchorX=" + b +
                                                       " anchorY=" + b + "/></Arena>"));
        EXPECT_FLOAT_EQ(arena->getWidth(), 1060.f);
        EXPECT_FLOAT_EQ(arena->getHeight(), 374.f);
        const auto pic = spriteOf("d_pic.png");
        // Stops here if the layer made no object, since the lines below use the sprite.
        ASSERT_NE(pic, nullptr);
        for (float v : {pic->getPosition().x, pic->getPosition().y, pic->getAnchorPoint().x, pic->getAnchorPoint().y})
            EXPECT_TRUE(std::isfinite(v));
        // The pan feeds the same numbers into the skew and the positions of the pairs, where a bad
        // value would spread from a single layer to the fighters.
        arena->setCameraOffset(180.f);
        EXPECT_TRUE(std::isfinite(pic->getSkewX()));
        EXPECT_TRUE(std::isfinite(first->getPosition().x));
    }
}

// A side is kept from 1 upwards; anything less, a fraction such as 0.999 included, falls back to
// 1060 or 374. Each side is judged by itself.
TEST_F(ArenaTest, SidesBelowOneReadAsTheirDefaults) {
    const struct {
        const char* width;
        const char* height;
        float expectedWidth, expectedHeight;
    } cases[] = {
        {"-1", "-1", 1060.f, 374.f},
        {"-1e30", "-1e30", 1060.f, 374.f},
        {"0.5", "0", 1060.f, 374.f},
        {"-0", "0.999", 1060.f, 374.f},
        {"1", "1", 1.f, 1.f},
        {"700", "400", 700.f, 400.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        arena->reset();
        loadArea(kForestArea, arenaArchive({}, std::string("<Arena width=\"") + c.width + "\" height=\"" + c.height +
                                                   "\"/>"));
        EXPECT_FLOAT_EQ(arena->getWidth(), c.expectedWidth);
        EXPECT_FLOAT_EQ(arena->getHeight(), c.expectedHeight);
        // The near limit is not held at zero: a height of 1 gives 1 - 374 = -373, and a height of
        // 400 gives 26.
        EXPECT_EQ(Arena::getNearLimit(), static_cast<int>(c.expectedHeight - 374.f));
    }
}

// Takes an archive from the content generator in place of the small ones built here, and checks
// the drawn pixels instead of the node tree.
TEST_F(ArenaTest, TheGeneratedForestShowsItsColoursAtItsNamedPoints) {
    const std::vector<unsigned char> bytes = qm::devcontent::arenaArchive(qm::devcontent::kForestArenaArea);
    loadArea(kForestArea, cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()));
    EXPECT_EQ(arena->getBackLayer()->getChildren().size(),
              static_cast<std::size_t>(qm::devcontent::kForestBackPictures));
    // The two extra children are the nodes of the pairs.
    EXPECT_EQ(arena->getFrontLayer()->getChildren().size(),
              static_cast<std::size_t>(qm::devcontent::kForestFrontPictures) + 2u);
    // As large as the default arena, so that the named points can be used as pixel positions
    // without scaling.
    auto rt = cocos2d::CCRenderTexture::create("", 1060, 374, false);
    ASSERT_NE(rt, nullptr);
    // Cleared to opaque black, so a point that no picture covers would show as black. The visit
    // must stay between begin and end to be drawn into the texture.
    rt->beginWithClear(0.f, 0.f, 0.f, 1.f);
    arena->visit();
    rt->end();
    // The image belongs to the base fixture and has to be filled before the colours are looked up
    // with at.
    image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    EXPECT_EQ(at(qm::devcontent::kForestSkyPointX, qm::devcontent::kForestSkyPointY),
              rgb(qm::devcontent::kArenaSkyColour));
    EXPECT_EQ(at(qm::devcontent::kForestFloorPointX, qm::devcontent::kForestFloorPointY),
              rgb(qm::devcontent::kArenaFloorColour));
}

// ---- loading and events --------------------------------------------------------------------------

TEST_F(ArenaTest, ADownloadedArenaIsBuiltAnnouncedAndIntroduced) {
    std::vector<std::pair<bool, std::string>> loader;
    // The observer captures a local vector by reference, so it is removed below before the test
    // can return; no ASSERT may stand in between.
    MainGUI::setLoaderObserver([&](bool shown, const std::string& text) { loader.emplace_back(shown, text); });
    FightModel::getInstance()->setAreaId(kPlainArea);
    FightModel::getInstance()->setArenaAreaId(kForestArea);  // the arena's own area wins
    arena->load(false);
    EXPECT_EQ(reads, std::vector<std::string>{kForestPath});
    EXPECT_EQ(arena->getAreaId(), kForestArea);
    EXPECT_TRUE(gui->isLoaderShown());
    EXPECT_EQ(gui->getLoaderRequest().text, "");
    // Nothing is built or announced while the download is pending.
    EXPECT_TRUE(listener->changeInFight.empty());

    arrive(kForestPath, arenaArchive({frame("e_floor.png", 40, 40)},
                                     "<Arena>" + layer("e_floor.png", "floor", 0, 300) + "</Arena>"));
    MainGUI::setLoaderObserver(nullptr);
    EXPECT_FALSE(gui->isLoaderShown());
    // One showing and one hiding, so the loader neither flickers nor stays up.
    ASSERT_EQ(loader.size(), 2u);
    EXPECT_EQ(loader[0], std::make_pair(true, std::string()));
    EXPECT_FALSE(loader[1].first);
    // 45 reached the arena's listener before its bus copy was delivered.
    EXPECT_EQ(listener->changeInFight, std::vector<bool>{false});
    EXPECT_EQ(listener->busCopiesBefore, std::vector<std::size_t>{0});
    // The earlier flush delivered the archive, and the build queued the bus copy of event 45. This
    // one makes sure that the copy has arrived.
    Model::getInstance()->flush();
    ASSERT_EQ(bus->count(BusEvent::kArenaBuilt), 1u);
    // The default is true, so a missing parameter would fail the check instead of passing as
    // false.
    EXPECT_FALSE(getParam<bool>(bus->of(BusEvent::kArenaBuilt)[0], "changeInFight", true));
    EXPECT_EQ(arena->getTextureKey(), "arena/forest/arena.c4bpp.pvr.ccz");
    EXPECT_NE(Image::getCachedTexture(arena->getTextureKey()), nullptr);
    EXPECT_EQ(arena->getIntroEmitter()->getName(), "fight_2150ms");
    EXPECT_TRUE(arena->getIntroEmitter()->isLoaded());
    EXPECT_EQ(arena->getIntroEmitter()->getState(), 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"varnok_level_up"});
    // Once built, the arena waits for no path and has left the bus, so later downloads do not
    // reach it.
    EXPECT_TRUE(arena->getPendingPath().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, arena.get()));
}

TEST_F(ArenaTest, AChangeInFightRebuildsFromTheHeldAtlasWithoutIntro) {
    loadArea(kForestArea, arenaArchive({frame("f_floor.png", 40, 40)},
                                       "<Arena height=\"400\">" + layer("f_floor.png", "floor", 0, 300) + "</Arena>"));
    // The first build played its intro sound; clearing the list leaves just what the rebuild adds.
    sounds.clear();
    const std::string key = arena->getTextureKey();
    // The fight moves to a location without an archive: the held description is built again.
    loadArea(kPlainArea, nullptr, true);
    // The first entry comes from the normal load, the second from the change in fight.
    EXPECT_EQ(listener->changeInFight, (std::vector<bool>{false, true}));
    EXPECT_TRUE(getParam<bool>(bus->of(BusEvent::kArenaBuilt).back(), "changeInFight", false));
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(arena->getIntroEmitter()->isLoaded());
    EXPECT_EQ(arena->getTextureKey(), key);
    EXPECT_NE(Image::getCachedTexture(key), nullptr);
    // A height of 400 instead of the default 374 shows that the held description was used.
    EXPECT_FLOAT_EQ(arena->getHeight(), 400.f);
    ASSERT_NE(spriteOf("f_floor.png"), nullptr);
    EXPECT_EQ(arena->getFrontLayer()->getChildren().size(), 3u) << "one floor and the two pairs";
    // The area moves on to the new location although the pictures are still those of the old one.
    EXPECT_EQ(arena->getAreaId(), kPlainArea);
}

TEST_F(ArenaTest, OtherUrlsAreIgnoredAndAFailedDownloadBuildsFromWhatIsHeld) {
    // load is called directly here, because loadArea would answer the read at once and there would
    // be no pending state to test.
    FightModel::getInstance()->setAreaId(kForestArea);
    arena->load(false);
    arrive("arena/other.tar", arenaArchive({}, "<Arena width=\"700\"/>"));
    // An event for another url leaves the arena waiting, with its loader still up.
    EXPECT_EQ(arena->getPendingPath(), kForestPath);
    EXPECT_TRUE(listener->changeInFight.empty());
    EXPECT_TRUE(gui->isLoaderShown());

    struct Case {
        const char* name;
        bool success;
        bool withData;
    };
    // The first case brings data but reports failure; the second reports success but brings no
    // data. Both must be treated as a failed download.
    for (const Case& c : {Case{"failed", false, true}, Case{"no data", true, false}}) {
        SCOPED_TRACE(c.name);
        // The first case still has the load from above pending, so just the second one loads
        // again. That makes two reads in all, as counted at the end.
        if (arena->getPendingPath().empty()) arena->load(false);
        ASSERT_TRUE(gui->isLoaderShown());
        arrive(kForestPath, c.withData ? arenaArchive({}, "<Arena width=\"700\"/>") : nullptr, c.success);
        EXPECT_FALSE(gui->isLoaderShown());
        // The width stays 1060 and not 700: data that comes with a failed download is not used.
        // Nothing is held yet, so the arena gets its defaults.
        EXPECT_FLOAT_EQ(arena->getWidth(), 1060.f);
        EXPECT_TRUE(arena->getTextureKey().empty());
        EXPECT_TRUE(arena->getPendingPath().empty());
    }
    // A failed download still announces a built arena, once for each case, so those waiting for
    // the event are not left hanging.
    EXPECT_EQ(listener->changeInFight.size(), 2u);
    // A location whose path is empty builds at once.
    loadArea(kEmptyPathArea, nullptr);
    // The empty path causes no third read, yet the arena is built and announced.
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_EQ(listener->changeInFight.size(), 3u);
}

TEST_F(ArenaTest, ASecondArchiveReplacesTheFirstTextureAndAResetForgetsIt) {
    loadArea(kForestArea, arenaArchive({frame("g_first.png", 16, 16)}, "<Arena/>"));
    // A weak pointer shows when the texture is really released; a shared one would keep it alive
    // and spoil the check.
    std::weak_ptr<cocos2d::CCTexture2D> firstTexture = Image::getCachedTexture("arena/forest/arena.c4bpp.pvr.ccz");
    ASSERT_FALSE(firstTexture.expired());
    ASSERT_NE(cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("g_first.png"), nullptr);
    EXPECT_EQ(arenaTextureCount(), 1u);

    loadArea(kHallArea, arenaArchive({frame("g_second.png", 16, 16)},
                                     "<Arena>" + layer("g_second.png", "sky", 0, 0) + "</Arena>"));
    // Loading another archive must drop the frames of the first one too, as they would otherwise
    // hold on to its texture.
    EXPECT_EQ(cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("g_first.png"), nullptr);
    EXPECT_EQ(Image::getCachedTexture("arena/forest/arena.c4bpp.pvr.ccz"), nullptr);
    // No sprite, frame or cache entry holds the first texture any longer, so at most one arena
    // texture is kept across changes of archive.
    EXPECT_TRUE(firstTexture.expired());
    EXPECT_NE(Image::getCachedTexture("arena/hall/arena.c4bpp.pvr.ccz"), nullptr);
    EXPECT_EQ(arenaTextureCount(), 1u);

    // A reset outside a change in fight forgets the texture, the description and the area; the
    // texture leaves the cache at the world's next purge, its last sprite being gone.
    arena->reset();
    // The frames go with the reset itself, while the texture needs the purge that follows.
    EXPECT_EQ(cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("g_second.png"), nullptr);
    Image::removeUnusedTextures();
    EXPECT_EQ(Image::getCachedTexture("arena/hall/arena.c4bpp.pvr.ccz"), nullptr);
    EXPECT_TRUE(arena->getTextureKey().empty());
    EXPECT_EQ(arena->getAreaId(), 0);
    EXPECT_TRUE(arena->getBackLayer()->getChildren().empty());
    // After a plain reset nothing is held, so an area without an archive gives an empty arena of
    // the default size. In a change in fight the same area would show the old pictures.
    loadArea(kPlainArea, nullptr);
    EXPECT_FLOAT_EQ(arena->getWidth(), 1060.f);
    EXPECT_FLOAT_EQ(arena->getHeight(), 374.f);
    EXPECT_TRUE(arena->getObjects().empty());
    EXPECT_TRUE(arena->getBackLayer()->getChildren().empty());
    EXPECT_EQ(arenaTextureCount(), 0u);
}

// ---- motion ------------------------------------------------------------------------------------

TEST_F(ArenaTest, TheNodeEasesToItsTargetAndTheCameraPanIsBounded) {
    // A height of 40 is set to show that the easing moves x alone.
    arena->setPosition(cocos2d::CCPoint(0.f, 40.f));
    arena->setTargetX(150.f);
    arena->update(1.f / 60.f);
    // The value fits a step of 0.1 / 60 towards the target followed by a tenth of the rest:
    // 0.0016667 + 14.9998333 = 15.0015.
    EXPECT_NEAR(arena->getPosition().x, 15.0015f, 1e-4);
    EXPECT_FLOAT_EQ(arena->getPosition().y, 40.f);
    // At a tenth per frame the difference of 150 falls below 0.05 after about 76 frames, so 200
    // are ample.
    for (int i = 0; i < 200; ++i) arena->update(1.f / 60.f);
    EXPECT_FLOAT_EQ(arena->getCurrentX(), 150.f) << "the last difference under 0.05 snaps";
    // Only 0.04 away from the current place, so a single update lands exactly on the target.
    arena->setTargetX(149.96f);
    arena->update(1.f / 60.f);
    EXPECT_FLOAT_EQ(arena->getPosition().x, 149.96f);
    arena->setTargetX(0.f);
    arena->update(1.f / 60.f);
    // The same step in the other direction: 149.96 less 0.1 / 60, of which nine tenths are left,
    // about 134.96.
    EXPECT_NEAR(arena->getPosition().x, 0.9f * (149.96f - 0.1f / 60.f), 1e-3);

    const Camera& camera = arena->getCamera();
    // Pairs of the offset asked for and the offset kept: it is cut to the range from -180 to 180.
    // The last case leaves 42 for the drag below.
    const float cases[][2] = {{250.f, 180.f}, {-250.f, -180.f}, {42.f, 42.f}};
    for (const auto& c : cases) {
        arena->setCameraOffset(c[0]);
        EXPECT_FLOAT_EQ(camera.getOffset(), c[1]);
    }
    const auto touch = [](float x) {
        return cocos2d::TouchSet{std::make_shared<cocos2d::CCTouch>(x, 50.f)};
    };
    // The drag starts at x 100; offsets are measured from there.
    arena->touchesBegan(touch(100.f));
    arena->setCameraOffset(-90.f);
    EXPECT_FLOAT_EQ(camera.getOffset(), 42.f) << "ignored while dragging";
    arena->touchesMoved(touch(400.f));
    // 400 - 100 = 300, cut to 180.
    EXPECT_FLOAT_EQ(camera.getOffset(), 180.f);
    arena->touchesMoved(touch(60.f));
    // 60 - 100 = -40. Neither the 42 from before the drag nor the 180 of the previous move is
    // added, so a move past the bound leaves no trace.
    EXPECT_FLOAT_EQ(camera.getOffset(), -40.f);
    arena->touchesEnded(touch(60.f));
    EXPECT_FALSE(arena->isDragging());
    // Letting go brings the camera back to the middle instead of leaving it where the drag ended.
    EXPECT_FLOAT_EQ(camera.getOffset(), 0.f);
    arena->touchesMoved(touch(400.f));
    EXPECT_FLOAT_EQ(camera.getOffset(), 0.f) << "no drag after its end";
}

}  // namespace
}  // namespace qm::test
