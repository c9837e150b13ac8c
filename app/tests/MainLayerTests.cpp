// The root scene: fading overlays and the per-frame drive of the game world.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/MainLayer.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/sprites/CCSprite.h"
#include "world/World.h"

namespace {

class FlushProbe : public EventListener {
public:
    FlushProbe() { Model::getInstance()->addListener(7001, this); }
    void onEvent(int, EventDispatcher*, const EventParams&) override { ++count; }
    int count = 0;
};

std::shared_ptr<cocos2d::CCSprite> overlayAt(unsigned char opacity) {
    auto sprite = cocos2d::CCSprite::create();
    sprite->setOpacity(opacity);
    return sprite;
}

}  // namespace

TEST(MainLayerOverlays, FadeOverOneSecondAndLeaveOldestFirst) {
    MainThreadQueue::getInstance();
    auto layer = MainLayer::create();
    auto first = overlayAt(255);
    layer->addOverlay(first);
    layer->update(0.5f);
    auto second = overlayAt(255);
    layer->addOverlay(second);
    EXPECT_EQ(first->getOpacity(), 127);  // (int)((1 - 0.5) x 255)
    EXPECT_EQ(second->getOpacity(), 255);
    ASSERT_EQ(layer->getChildren().size(), 2u);

    layer->update(0.6f);
    EXPECT_EQ(first->getOpacity(), 0);
    layer->update(0.f);  // the faded one goes first
    EXPECT_EQ(layer->getOverlayCount(), 1u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), layer.get());

    layer->update(1.f);
    layer->update(0.f);
    EXPECT_EQ(layer->getOverlayCount(), 0u);
    EXPECT_TRUE(layer->getChildren().empty());

    layer->addOverlay(overlayAt(0));  // added already transparent: gone at the next update
    layer->update(0.f);
    EXPECT_EQ(layer->getOverlayCount(), 0u);
}

TEST(MainLayerOverlays, EachUpdateDrivesTheWorld) {
    MainThreadQueue::getInstance();
    auto layer = MainLayer::create();
    FlushProbe probe;
    Model::getInstance()->post(7001, EventParams());
    MainThreadQueue::getInstance()->postEvent(7001, EventParams());
    EXPECT_EQ(probe.count, 0);
    layer->update(1.f / 60);  // the world's service tick flushes the bus
    EXPECT_EQ(probe.count, 2);
    World::getInstance()->shutdown();
}
