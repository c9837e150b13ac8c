#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/sprites/tests/SpriteTestSupport.h"

using namespace cocos2d;

namespace {

class Ended : public EventListener {
public:
    Ended() { Model::getInstance()->addListener(BusEvent::kVideoSequenceEnded, this); }
    ~Ended() override { Model::getInstance()->removeListener(BusEvent::kVideoSequenceEnded, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        senders.push_back(boost::any_cast<std::shared_ptr<VideoSprite>>(params.at("sender")));
    }
    std::vector<std::shared_ptr<VideoSprite>> senders;
};

class VideoSpriteTest : public qm::test::GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        CCSpriteFrameCache::purge();
        texture = std::make_shared<qm::test::FakeTexture>(64, 64);
        auto frames = std::make_shared<EventParams>();
        for (int i = 1; i <= 3; ++i) {
            auto f = std::make_shared<EventParams>();
            (*f)["frame"] = std::string("{{" + std::to_string(i * 10) + ",0},{8,8}}");
            (*frames)["boom000" + std::to_string(i) + ".png"] = f;
        }
        auto meta = std::make_shared<EventParams>();
        (*meta)["format"] = std::string("1");
        auto description = std::make_shared<EventParams>();
        (*description)["frames"] = frames;
        (*description)["metadata"] = meta;
        CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    }
    void TearDown() override {
        CCSpriteFrameCache::purge();
        GLTestContext::TearDown();
    }
    std::shared_ptr<CCTexture2D> texture;
};

}  // namespace

TEST_F(VideoSpriteTest, SingleRunStepsFramesThenStopsAndReports) {
    Ended ended;
    auto video = VideoSprite::create();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->getFrameName(0), "0001.png");
    EXPECT_FALSE(video->showFrame(0));  // not ready: nothing changes
    EXPECT_TRUE(video->isVisible());
    video->setFrameSequence("boom");
    EXPECT_EQ(video->getFrameName(9999), "boom10000.png");
    video->setFrameRate(10.f);
    int finished = 0;
    video->setFinishCallback([&] { ++finished; });
    video->play(false, 0.25f);

    video->update(0.5f);  // the delay only counts down
    EXPECT_EQ(video->getCounter(), 0);
    video->update(0.1f);
    EXPECT_EQ(video->getCounter(), 1);
    EXPECT_FLOAT_EQ(video->getTextureRect().x, 20.f);
    video->update(0.1f);
    EXPECT_FLOAT_EQ(video->getTextureRect().x, 30.f);
    EXPECT_TRUE(video->isPlaying());

    video->update(0.1f);  // frame 4 is missing: the run ends
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(video->isVisible());
    EXPECT_EQ(video->getCounter(), 0);
    EXPECT_FLOAT_EQ(video->getTextureRect().x, 10.f);  // holds its first frame
    EXPECT_EQ(finished, 1);
    Model::getInstance()->flush();
    ASSERT_EQ(ended.senders.size(), 1u);
    EXPECT_EQ(ended.senders[0], video);

    video->stopPlayback();  // stopped: untouched
    EXPECT_FALSE(video->isVisible());
}

TEST_F(VideoSpriteTest, LoopingRestartsAndAZeroRateDoesNotStep) {
    Ended ended;
    auto video = VideoSprite::create();
    video->setFrameSequence("boom");
    video->setFrameRate(10.f);
    video->play(true, 0.f);
    video->update(0.35f);  // frames 2, 3, then 4 is missing: back to frame 1
    EXPECT_TRUE(video->isPlaying());
    EXPECT_EQ(video->getCounter(), 0);
    EXPECT_FLOAT_EQ(video->getTextureRect().x, 10.f);
    EXPECT_NEAR(video->getElapsed(), 0.05f, 1e-5f);
    Model::getInstance()->flush();
    EXPECT_TRUE(ended.senders.empty());

    video->setFrameRate(0.f);
    video->update(10.f);
    EXPECT_EQ(video->getCounter(), 0);

    // A negative delay waits until the frames are ready.
    auto waiting = VideoSprite::create();
    waiting->setFrameRate(10.f);
    waiting->play(false, -1.f);
    waiting->update(1.f);
    EXPECT_EQ(waiting->getCounter(), 0);
}
