// The parallax camera: the pan of the front layer, the backgrounds and the sky, the floor's skew
// with the objects standing on it, its records and its reset.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/nodes/CCNode.h"
#include "modules/fight/scene/Camera.h"

namespace {

using cocos2d::CCNode;
using cocos2d::CCPoint;

std::shared_ptr<CCNode> node(float x, float y, float height = 0.f) {
    auto n = CCNode::create();
    n->setPosition(CCPoint(x, y));
    n->setContentSize(cocos2d::CCSize(100.f, height));
    return n;
}

struct Scene {
    std::shared_ptr<CCNode> layer = node(0.f, 0.f);
    std::shared_ptr<CCNode> floor;
    std::shared_ptr<CCNode> bg1 = node(100.f, 40.f);
    std::shared_ptr<CCNode> bg2 = node(50.f, 30.f);
    std::shared_ptr<CCNode> sky = node(20.f, 10.f);
    std::shared_ptr<CCNode> object;
    Camera camera;

    Scene(float floorHeight, float floorY, CCPoint objectPoint)
        : floor(node(0.f, floorY, floorHeight)), object(node(objectPoint.x, objectPoint.y)) {
        camera.init(layer);
        camera.setFloor(floor);
        camera.setBg1(bg1);
        camera.setBg2(bg2);
        camera.setSky(sky);
        camera.addObject(object, objectPoint.x, objectPoint.y);
    }
};

TEST(Camera, AnOffsetMovesEachLayerAtItsOwnRateAndSkewsTheFloor) {
    struct Case {
        float offset, floorHeight, floorY;
        CCPoint registered;
        float skew, layerX, objectX, bg1X, bg2X, skyX;
    };
    const Case cases[] = {
        // The worked example: w = 5; 530 - 126 * 90 / 200.
        {90.f, 200.f, 0.f, {530.f, 126.f}, -25.783f, 5.f, 473.3f, 5.f, -3.333f, -2.5f},
        // Nothing moves off its registered x; the pictures were registered at (0, 0).
        {0.f, 200.f, 0.f, {530.f, 126.f}, 0.f, 0.f, 530.f, 0.f, 0.f, 0.f},
        // A pan to the left; the object's height is measured from the floor's base.
        {-180.f, 100.f, 26.f, {300.f, 126.f}, 103.132f, -10.f, 480.f, -10.f, 6.667f, 5.f},
    };
    for (const Case& c : cases) {
        Scene s(c.floorHeight, c.floorY, c.registered);
        s.object->setPosition(CCPoint(999.f, 77.f));
        s.camera.setOffset(c.offset);
        EXPECT_NEAR(s.floor->getSkewX(), c.skew, 1e-3) << c.offset;
        EXPECT_NEAR(s.layer->getPosition().x, c.layerX, 1e-3) << c.offset;
        EXPECT_NEAR(s.object->getPosition().x, c.objectX, 1e-3) << c.offset;
        EXPECT_FLOAT_EQ(s.object->getPosition().y, 77.f) << "only x moves";
        EXPECT_NEAR(s.bg1->getPosition().x, c.bg1X, 1e-3) << c.offset;
        EXPECT_NEAR(s.bg2->getPosition().x, c.bg2X, 1e-3) << c.offset;
        EXPECT_NEAR(s.sky->getPosition().x, c.skyX, 1e-3) << c.offset;
        EXPECT_FLOAT_EQ(s.bg1->getPosition().y, 40.f);
        EXPECT_FLOAT_EQ(s.camera.getOffset(), c.offset);
    }
}

TEST(Camera, RecordsFollowTheLastRegistrationAndTheCurrentFloor) {
    Scene s(200.f, 0.f, {530.f, 126.f});
    // Registered twice: one record (the second point), two entries moving it to the same x.
    s.camera.addObject(s.object, 600.f, 0.f);
    EXPECT_EQ(s.camera.floorObjectCount(), 2u);
    s.camera.setOffset(90.f);
    EXPECT_NEAR(s.object->getPosition().x, 600.f, 1e-3);

    // A replaced floor keeps its last skew and loses its record; the new one is skewed.
    const auto records = s.camera.initPosCount();
    auto newFloor = node(0.f, 0.f, 100.f);
    s.camera.setFloor(newFloor);
    EXPECT_EQ(s.camera.initPosCount(), records);
    s.camera.setOffset(50.f);
    EXPECT_NEAR(s.floor->getSkewX(), -25.783f, 1e-3);
    EXPECT_NEAR(newFloor->getSkewX(), -50.f * 57.29578f / 100.f, 1e-3);
}

TEST(Camera, AfterAResetOnlyTheFrontLayerMoves) {
    Scene s(200.f, 0.f, {530.f, 126.f});
    s.camera.setOffset(90.f);
    s.camera.reset();
    EXPECT_FLOAT_EQ(s.camera.getOffset(), 0.f);
    EXPECT_EQ(s.camera.initPosCount(), 0u);
    s.camera.apply(36.f);
    EXPECT_FLOAT_EQ(s.layer->getPosition().x, 2.f);
    // Nothing was moved back and nothing else moves now.
    EXPECT_NEAR(s.floor->getSkewX(), -25.783f, 1e-3);
    EXPECT_NEAR(s.object->getPosition().x, 473.3f, 1e-3);
    EXPECT_NEAR(s.bg1->getPosition().x, 5.f, 1e-3);
    EXPECT_NEAR(s.sky->getPosition().x, -2.5f, 1e-3);
}

TEST(Camera, AFloorWithoutHeightIsNotSkewedAndItsObjectsStay) {
    for (const bool zeroScale : {false, true}) {
        Scene s(zeroScale ? 200.f : 0.f, 0.f, {530.f, 126.f});
        if (zeroScale) s.floor->setScaleY(0.f);
        s.object->setPosition(CCPoint(530.f, 126.f));
        s.camera.setOffset(90.f);
        EXPECT_FLOAT_EQ(s.floor->getSkewX(), 0.f);
        EXPECT_FLOAT_EQ(s.object->getPosition().x, 530.f);
        for (const auto& n : {s.layer, s.floor, s.bg1, s.bg2, s.sky, s.object}) {
            EXPECT_TRUE(std::isfinite(n->getPosition().x));
            EXPECT_TRUE(std::isfinite(n->getSkewX()));
        }
        // The other steps still run.
        EXPECT_FLOAT_EQ(s.layer->getPosition().x, 5.f);
        EXPECT_NEAR(s.bg2->getPosition().x, -3.333f, 1e-3);
    }
}

TEST(Camera, NodesThatAreGoneAreSkipped) {
    Camera camera;
    auto layer = node(0.f, 0.f);
    camera.init(layer);
    camera.setFloor(nullptr);
    camera.addObject(nullptr, 1.f, 2.f);
    EXPECT_EQ(camera.floorObjectCount(), 0u);
    layer.reset();
    camera.setOffset(90.f);  // no layer, no pictures: nothing to move, nothing fails
    EXPECT_FLOAT_EQ(camera.getOffset(), 90.f);
}

}  // namespace
