// Regions cut out of the location's front movie (made by the content's SWF writer): the frame a
// region shows, where it hits and where it does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/CCData.h"
#include "tests/support/SwfWriter.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "modules/location/tests/LocationTestSupport.h"

namespace qm::test {
namespace {

using cocos2d::CCPoint;
using qm::devcontent::AreaRegion;

// Fixture for regions cut out of one front movie. SetUp builds a movie with one frame per region
// and registers it; a test then makes a RazmapObject2 from a description, and
// buildFromLocationClip picks the frame from "src:". Expected points are movie points with y
// negated.
class RegionTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // A static switch that outlives the fixture, so TearDown turns it back on for the tests
        // that follow.
        gameswf::player::set_use_separate_thread(false);
        manager = TAnimationsManager::getInstance();
        // Region 1 is the content's; region 2 a square lower right.
        const auto bytes = qm::devcontent::swfAreaFrontMovie(
            {qm::devcontent::kStartAreaRegion, AreaRegion{{{700, 380}, {800, 380}, {800, 480}, {700, 480}}}});
        definition = defineMovie(*manager, bytes, "swf/front.swf");
        map = makeAreaMap();
    }
    void TearDown() override {
        // The map and the definition are let go before the manager, and the singleton is destroyed
        // last.
        map.reset();
        definition.reset();
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }
    // The object gets a raw map pointer and is not added to the map, so it must not be used after
    // the map is reset.
    std::shared_ptr<RazmapObject2> region(const std::string& description) {
        auto object = std::make_shared<RazmapObject2>(map.get());
        object->configure(description);
        return object;
    }

    std::shared_ptr<TAnimationsManager> manager;
    std::shared_ptr<TSWFDefinition> definition;
    std::shared_ptr<AreaMap> map;
};

TEST_F(RegionTest, ARegionHitsInsideItsPolygonOnly) {
    ASSERT_TRUE(definition->isLoaded());
    auto object = region("type: map, src: 1");
    EXPECT_EQ(object->getFrameNumber(), 1);
    ASSERT_TRUE(object->buildFromLocationClip(definition));
    ASSERT_NE(object->getMask(), nullptr);
    EXPECT_FALSE(object->isInactive());
    // Map space: x right, y up from the picture's top edge.
    EXPECT_TRUE(object->hitTest(CCPoint(480.f, -230.f)));
    EXPECT_TRUE(object->hitTest(CCPoint(560.f, -300.f)));
    EXPECT_FALSE(object->hitTest(CCPoint(345.f, -145.f))) << "the transparent corner of its box";
    EXPECT_FALSE(object->hitTest(CCPoint(750.f, -430.f))) << "the other region";
    // Built once.
    EXPECT_TRUE(object->buildFromLocationClip(definition));
}

TEST_F(RegionTest, TheSecondFrameShowsTheSecondRegion) {
    auto object = region("type: map, src: 2");
    ASSERT_TRUE(object->buildFromLocationClip(definition));
    // The centre of region 2: x 700 to 800 and y 380 to 480 give (750, 430), and y is negated.
    EXPECT_TRUE(object->hitTest(CCPoint(750.f, -430.f)));
    EXPECT_FALSE(object->hitTest(CCPoint(480.f, -230.f)));
}

TEST_F(RegionTest, NoFrameNumberOrAMissingLabelBuildsNothing) {
    // An explicit zero, a missing key, and a number beyond the two regions of the movie.
    for (const char* description : {"type: map, src: 0", "type: map", "type: map, src: 9"}) {
        auto object = region(description);
        EXPECT_FALSE(object->buildFromLocationClip(definition)) << description;
        EXPECT_EQ(object->getClip(), nullptr) << description;
        EXPECT_FALSE(object->hitTest(CCPoint(480.f, -230.f))) << description;
    }
    EXPECT_FALSE(region("type: map, src: 1")->buildFromLocationClip(nullptr));
}

TEST_F(RegionTest, TheMapHandsTheMovieToItsRegions) {
    storeLinks({{3, kPlayerArea, 9, "type: map, src: 1"}});
    // The links come first: applyLocationClip can only reach regions that already exist.
    map->applyLinks({{3, 0}});
    ASSERT_EQ(map->getRazmapObjects().size(), 1u);
    map->applyLocationClip(definition);
    auto object = std::dynamic_pointer_cast<RazmapObject2>(map->getRazmapObjects().front());
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->getClip(), nullptr);
    // The same two points as in the direct hit test, so the map's pick must follow the polygon,
    // not its bounding box.
    EXPECT_EQ(map->pickAt(CCPoint(480.f, -230.f), 0, false), object);
    EXPECT_EQ(map->pickAt(CCPoint(345.f, -145.f), 0, false), nullptr);
}

}  // namespace
}  // namespace qm::test
