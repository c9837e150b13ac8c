// The frame-sequence video sprite: frame names, stepping, loops and delays, and its archives read
// through the resource manager (texture key, prefix, offset, the cached shortcut, failures).

#include <gtest/gtest.h>

#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/fighters/tests/BodyTestSupport.h"
#include "engine/cache/ImageService.h"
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

// ---- archives ---------------------------------------------------------------------------------

namespace {

/// Video archives served through a recorded reader; frames "<prefix>0001.png" ... of 8 x 8.
class VideoArchiveTest : public qm::test::BodyFixture {
protected:
    /// A tar with "atlas.pvr.ccz" and "atlas.plist" of `count` frames, the metadata carrying
    /// "offset" when one is given.
    static qm::test::bodies::Bytes archive(const std::string& prefix, int count,
                                           const std::string& offset = "") {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            char number[16];
            std::snprintf(number, sizeof(number), "%04d", i);
            names.push_back(prefix + number + ".png");
        }
        const qm::test::bodies::AtlasFiles atlas = qm::test::bodies::atlasFiles(qm::test::flatFrames(names));
        std::string plist = atlas.plist;
        if (!offset.empty()) {
            const std::size_t at = plist.find("<key>format</key>");
            plist.insert(at, "<key>offset</key><string>" + offset + "</string>");
        }
        return qm::test::bodies::ustarArchive(
            {{"atlas.pvr.ccz", atlas.texture},
             {"atlas.plist", qm::test::bodies::Bytes(plist.begin(), plist.end())}});
    }
    /// The frame shown: the index of its rectangle in the atlas (frames lie in a row or grid
    /// in name order), compared through the sprite frame of that name.
    static bool shows(const VideoSprite& video, const std::string& name) {
        auto frame = CCSpriteFrameCache::getInstance()->getSpriteFrame(name);
        return frame && video.isVisible() && video.getTextureRect().equals(frame->getRect());
    }
};

}  // namespace

TEST(VideoSpriteNames, FrameNamesCountFromOneWithAtLeastFourDigits) {
    auto video = VideoSprite::create();
    video->setFrameSequence("portal");
    const std::pair<int, const char*> cases[] = {
        {0, "portal0001.png"},  {8, "portal0009.png"},   {9, "portal0010.png"},  {98, "portal0099.png"},
        {99, "portal0100.png"}, {998, "portal0999.png"}, {999, "portal1000.png"}};
    for (const auto& [counter, name] : cases) EXPECT_EQ(video->getFrameName(counter), name);
}

TEST_F(VideoArchiveTest, LoadingReadsTheArchiveAndTakesItsKeyPrefixAndOffset) {
    auto video = VideoSprite::create();
    video->setBasePosition(CCPoint(100.f, 200.f));
    video->load("fx/portal_flv.tar", false);
    EXPECT_EQ(reads, std::vector<std::string>{"fx/portal_flv.tar"});
    EXPECT_EQ(video->getPendingName(), "fx/portal_flv.tar");
    EXPECT_FALSE(video->isReady());
    serve("other.tar", archive("other", 2));  // not the awaited archive
    EXPECT_FALSE(video->isReady());
    serve("fx/portal_flv.tar", archive("portal", 10, "12;-5"));
    EXPECT_TRUE(video->isReady());
    EXPECT_EQ(video->getTextureKey(), "fx/portal_flv/atlas.pvr.ccz");
    EXPECT_TRUE(Image::getCachedTexture("fx/portal_flv/atlas.pvr.ccz"));
    EXPECT_EQ(video->getPrefix(), "portal");
    EXPECT_TRUE(video->getPendingName().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, video.get()));
    EXPECT_FLOAT_EQ(video->getPosition().x, 112.f);
    EXPECT_FLOAT_EQ(video->getPosition().y, 205.f);

    // Loaded again: nothing is read and nothing restarts.
    video->play(true, 0.f);
    video->update(1.f / 24.f);
    video->load("fx/portal_flv.tar", false);
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(video->isPlaying());
    EXPECT_EQ(video->getCounter(), 1);

    // Another sprite finds the texture cached: no read, ready at once, the kept offset.
    auto second = VideoSprite::create();
    second->load("fx/portal_flv.tar", false);
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(second->isReady());
    EXPECT_FLOAT_EQ(second->getOffset().x, 12.f);
    EXPECT_FLOAT_EQ(second->getOffset().y, -5.f);

    // An archive without "_flv.tar" has no prefix; an offset without ";" keeps the stored one.
    video->load("fx/portal.tar", false);
    EXPECT_FALSE(video->isPlaying());  // another archive stops the run first
    EXPECT_FALSE(video->isVisible());
    serve("fx/portal.tar", archive("", 3, "7"));
    EXPECT_TRUE(video->isReady());
    EXPECT_EQ(video->getPrefix(), "");
    EXPECT_FLOAT_EQ(video->getOffset().x, 12.f);

    // A failed read stops the sprite.
    video->load("fx/broken_flv.tar", true);
    serve("fx/broken_flv.tar", {}, false);
    EXPECT_FALSE(video->isReady());
    EXPECT_TRUE(video->getTextureKey().empty());
    EXPECT_TRUE(video->getPendingName().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, video.get()));
}

TEST_F(VideoArchiveTest, ASingleRunShowsFramesTwoToTenThenOneAndReportsOnce) {
    Ended ended;
    auto video = VideoSprite::create();
    video->load("fx/blast_flv.tar", false);
    serve("fx/blast_flv.tar", archive("blast", 10));
    int finished = 0;
    video->setFinishCallback([&] { ++finished; });
    video->play(false, 0.f);
    const float step = 1.f / 24.f + 1e-5f;
    for (int frame = 2; frame <= 10; ++frame) {
        video->update(step);
        char name[32];
        std::snprintf(name, sizeof(name), "blast%04d.png", frame);
        EXPECT_TRUE(shows(*video, name)) << name;
    }
    EXPECT_EQ(finished, 0);
    video->update(step);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(video->isVisible());
    EXPECT_TRUE(video->getTextureRect().equals(
        CCSpriteFrameCache::getInstance()->getSpriteFrame("blast0001.png")->getRect()));
    EXPECT_EQ(finished, 1);
    Model::getInstance()->flush();
    ASSERT_EQ(ended.senders.size(), 1u);
    EXPECT_EQ(ended.senders[0], video);

    // A loop never reports.
    video->play(true, 0.f);
    for (int i = 0; i < 40; ++i) video->update(step);
    Model::getInstance()->flush();
    EXPECT_EQ(ended.senders.size(), 1u);
    EXPECT_TRUE(video->isPlaying());
}

TEST_F(VideoArchiveTest, DelaysWaitForTimeOrForTheArchive) {
    auto video = VideoSprite::create();
    video->load("fx/slow_flv.tar", false);
    // Delay 0 before the frames are ready: the counter advances, nothing shows.
    video->play(false, 0.f);
    video->update(0.1f);
    EXPECT_EQ(video->getCounter(), 2);
    EXPECT_FALSE(video->isVisible());
    video->stopPlayback();

    // A negative delay waits for the archive.
    video->play(false, -1.f);
    video->update(0.5f);
    EXPECT_EQ(video->getCounter(), 0);
    serve("fx/slow_flv.tar", archive("slow", 10));
    video->update(0.05f);
    EXPECT_EQ(video->getCounter(), 1);
    EXPECT_TRUE(shows(*video, "slow0002.png"));
    video->stopPlayback();

    // A positive delay shows nothing for its length, then steps from the next tick.
    video->play(false, 0.5f);
    video->update(0.25f);
    video->update(0.25f);
    EXPECT_EQ(video->getCounter(), 0);
    EXPECT_FALSE(video->isVisible());
    video->update(0.05f);
    EXPECT_EQ(video->getCounter(), 1);
    EXPECT_TRUE(video->isVisible());

    // stop ends everything.
    video->stop();
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(video->isReady());
    EXPECT_FALSE(video->getTexture());
    EXPECT_TRUE(video->getPrefix().empty());
    EXPECT_TRUE(video->getTextureKey().empty());
}
