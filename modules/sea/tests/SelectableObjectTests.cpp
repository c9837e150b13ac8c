// The hit areas: the circle's radius, the choice between circle and mask, the mask following the
// clip's pixels, an area never set up, and the centre fixed at set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/swf/TSWFPlayer.h"
#include "engine/hittest/AlphaTestNode.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/tests/SeaTestSupport.h"

namespace {

using namespace swftest;

constexpr int kTwips = 20;

/// The export "T" with "sq" (59 x 59), "tall" (59 x 200) and "tri" (a 100 x 100 right triangle
/// filling the lower left half, y downwards), each a sprite centred on its own origin.
Bytes hitAreaMovie() {
    SwfWriter w(400, 400, 24);
    auto rect = [&](int shapeId, int spriteId, int width, int height) {
        w.rectShape(shapeId, -width * kTwips / 2, -height * kTwips / 2, width * kTwips, height * kTwips,
                    Fill::solid(200, 40, 40));
        Tags body;
        body.placeAt(1, shapeId);
        body.showFrame();
        w.sprite(spriteId, body);
    };
    rect(1, 2, 59, 59);
    rect(3, 4, 59, 200);
    const int h = 50 * kTwips;
    w.shape(5, Rect{-h, h, -h, h}, {Fill::solid(40, 200, 40)}, {},
            {Record::moveTo(-h, -h, -1, 1), Record::lineTo(2 * h, 2 * h), Record::lineTo(-2 * h, 0),
             Record::lineTo(0, -2 * h)});
    Tags tri;
    tri.placeAt(1, 5);
    tri.showFrame();
    w.sprite(6, tri);
    Tags t;
    t.placeAt(1, 2, 0, 0, "sq");
    t.placeAt(2, 4, 0, 0, "tall");
    t.placeAt(3, 6, 0, 0, "tri");
    t.showFrame();
    w.sprite(7, t);
    w.exportAssets({{7, "T"}});
    w.showFrame();
    return w.finish();
}

class SelectableObjectTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        definition = define(hitAreaMovie(), "swf/hit_areas.swf");
        owner = cocos2d::CCNode::create();
        owner->setPosition(cocos2d::CCPoint(50, 40));
    }
    std::shared_ptr<SelectableObject> areaFor(const std::string& path, bool circle, float scale = 1.f) {
        owner->setScaleX(scale);
        owner->setScaleY(scale);
        auto area = std::make_shared<SelectableObject>();
        owner->addChild(area);
        auto player = TSWFPlayer::create(definition, path);
        EXPECT_NE(player, nullptr) << path;
        if (player) player->play();  // owners set their clips playing before the set-up
        area->setup(player, circle);
        return area;
    }

    std::shared_ptr<TSWFDefinition> definition;
    std::shared_ptr<cocos2d::CCNode> owner;
};

TEST_F(SelectableObjectTest, CircleHitsInsideThirtyPixelsOfTheClipsCentre) {
    auto area = areaFor("T.sq", false);
    ASSERT_TRUE(area->isCircle());
    // The clip is centred on its origin, so the centre is the owner's position.
    EXPECT_NEAR(area->getCentre().x, 50.f, 0.6f);
    EXPECT_NEAR(area->getCentre().y, 40.f, 0.6f);
    const cocos2d::CCPoint c = area->getCentre();
    struct Row {
        float dx, dy;
        bool hit;
    };
    const Row rows[] = {{29.9f, 0, true},  {0, -29.9f, true},     {-21.1f, 21.1f, true}, {30.f, 0, false},
                        {0, 30.f, false}, {21.3f, -21.3f, false}, {0, 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        EXPECT_EQ(area->hitTest(cocos2d::CCPoint(c.x + row.dx, c.y + row.dy)), row.hit);
    }
}

TEST_F(SelectableObjectTest, ScaledSizeChoosesCircleOrMask) {
    struct Row {
        const char* path;
        bool circle;
        float scale;
        bool expectCircle;
        int maskWidth, maskHeight;
    };
    const Row rows[] = {
        {"T.sq", false, 1.f, true, 0, 0},
        {"T.tall", false, 1.f, false, 59, 200},
        {"T.sq", false, 1.1f, false, 59, 59},  // 64.9 x 64.9 after scaling; the mask keeps the clip's size
        {"T.tall", true, 1.f, true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.path << " x" << row.scale);
        owner = cocos2d::CCNode::create();
        auto area = areaFor(row.path, row.circle, row.scale);
        EXPECT_EQ(area->isCircle(), row.expectCircle);
        if (row.expectCircle) {
            EXPECT_EQ(area->getMask(), nullptr);
            EXPECT_EQ(area->getPlayer()->getParent(), area.get());
        } else {
            ASSERT_NE(area->getMask(), nullptr);
            EXPECT_EQ(area->getMask()->getMaskWidth(), row.maskWidth);
            EXPECT_EQ(area->getMask()->getMaskHeight(), row.maskHeight);
            EXPECT_EQ(area->getPlayer()->getParent(), area->getMask().get());
            EXPECT_TRUE(area->getPlayer()->isVisible());
        }
    }
}

TEST_F(SelectableObjectTest, MaskFollowsTheClipsPixels) {
    owner->setPosition(cocos2d::CCPoint(200, 200));
    auto area = areaFor("T.tri", false);
    ASSERT_FALSE(area->isCircle());
    ASSERT_NE(area->getMask(), nullptr);
    // The picture hangs below and right of the area's origin (y downwards from its top left
    // corner): its lower left half is the triangle, the upper right corner is transparent.
    struct Row {
        float x, y;
        bool hit;
    };
    const Row rows[] = {{205, 105, true},  {240, 120, true},  {205, 190, true},  {295, 195, false},
                        {260, 180, false}, {240, 160, false}, {190, 150, false}, {250, 95, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(area->hitTest(cocos2d::CCPoint(row.x, row.y)), row.hit);
    }
    int hits = 0;
    for (int y = 100; y < 200; y += 5)
        for (int x = 200; x < 300; x += 5) hits += area->hitTest(cocos2d::CCPoint(x + 2.5f, y + 2.5f));
    EXPECT_NEAR(hits, 200, 20);  // half of the 400 samples
}

TEST_F(SelectableObjectTest, AreaNeverSetUpRefusesEveryPoint) {
    SelectableObject area;
    for (const auto& p : {cocos2d::CCPoint(0, 0), cocos2d::CCPoint(50, 40), cocos2d::CCPoint(-1e6f, 1e6f)})
        EXPECT_FALSE(area.hitTest(p));
    auto empty = std::make_shared<SelectableObject>();
    owner->addChild(empty);
    empty->setup(nullptr, true);
    EXPECT_FALSE(empty->hitTest(cocos2d::CCPoint(50, 40)));
}

TEST_F(SelectableObjectTest, CentreStaysWhereSetUpPutItAfterTheOwnerMoves) {
    auto area = areaFor("T.sq", false);
    const cocos2d::CCPoint c = area->getCentre();
    owner->setPosition(cocos2d::CCPoint(300, 300));
    EXPECT_TRUE(area->hitTest(c));
    EXPECT_FALSE(area->hitTest(cocos2d::CCPoint(300, 300)));
}

}  // namespace
