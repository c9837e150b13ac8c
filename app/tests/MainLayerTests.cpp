// The root scene: fading overlays and the per-frame drive of the game world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainLayer.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Random.h"
#include "engine/sprites/CCSprite.h"
#include "world/World.h"

namespace {

// Counts deliveries of event 7001, whichever way it was posted, so a test can tell a queued event
// from a delivered one.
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

/// Whether the draws come from the generator seeded with `seed`: the start (which draws a login
/// picture) may have taken a few first.
bool drawnAfter(unsigned int seed, const std::vector<int>& draws) {
    // Reseeds the shared generator, so the caller must have taken its draws beforehand.
    Utils::srand(seed);
    std::vector<int> sequence;
    for (int i = 0; i < 8; ++i) sequence.push_back(Utils::rand());
    // The draws must appear as one unbroken run. With three draws against a sequence of eight, the
    // run may begin at index 0 to 5, so up to five earlier draws are tolerated.
    return std::search(sequence.begin(), sequence.end(), draws.begin(), draws.end()) != sequence.end();
}

}  // namespace

TEST(MainLayerStart, SeedsTheRandomSourceWithTheTimeUnlessTheEnvironmentFixesIt) {
    MainThreadQueue::getInstance();
    const char* kept = std::getenv("QM_RANDOM_SEED");
    // Copied into a string because the setenv calls below may invalidate the pointer from getenv;
    // nullopt keeps unset distinct from empty.
    const std::optional<std::string> saved = kept ? std::optional<std::string>(kept) : std::nullopt;
    struct Case {
        const char* value;  // null: unset
        std::optional<unsigned int> fixed;
    };
    // 4294967295 is the largest 32-bit seed and 4294967296 is one past it. Overflow, an empty
    // value and trailing characters are all expected to fall back to the time.
    for (const Case& c : {Case{"7", 7u}, Case{"4294967295", 4294967295u}, Case{nullptr, std::nullopt},
                          Case{"", std::nullopt}, Case{"7x", std::nullopt}, Case{"4294967296", std::nullopt}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("QM_RANDOM_SEED", c.value, 1);
        else
            unsetenv("QM_RANDOM_SEED");
        // A known state that matches no expected seed, so a start that did not seed at all would
        // fail the case.
        Utils::srand(12345);
        const auto before = static_cast<unsigned int>(std::time(nullptr));
        MainLayer::create()->init();
        // Braced initialisers are evaluated left to right, so the vector keeps the order the
        // search depends on.
        const std::vector<int> draws = {Utils::rand(), Utils::rand(), Utils::rand()};
        const auto after = static_cast<unsigned int>(std::time(nullptr));
        if (c.fixed) {
            EXPECT_TRUE(drawnAfter(*c.fixed, draws));
        } else {
            bool fromTheTime = false;
            // The clock may tick over during init, so each second from before to after is tried as
            // the seed.
            for (unsigned int t = before; t <= after; ++t) fromTheTime = fromTheTime || drawnAfter(t, draws);
            EXPECT_TRUE(fromTheTime);
        }
    }
    if (saved)
        setenv("QM_RANDOM_SEED", saved->c_str(), 1);
    else
        unsetenv("QM_RANDOM_SEED");
    Utils::srand(1);
}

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

    // The first overlay is now 1.1 s old, past its fade, while the second is only at 0.6 s and
    // must stay.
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
    // One event goes straight to the bus and one through the main thread queue; a single update
    // must deliver both.
    MainThreadQueue::getInstance()->postEvent(7001, EventParams());
    EXPECT_EQ(probe.count, 0);
    layer->update(1.f / 60);  // the world's service tick flushes the bus
    EXPECT_EQ(probe.count, 2);
    World::getInstance()->shutdown();
}
