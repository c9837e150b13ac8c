/*
 * Exercises picture sprites that show an atlas frame at once or request a file and wait for its
 * answer on the event bus, then a sprite button's click and the mirrored or layered batch sprites.
 * The fixture installs a picture reader, empties the engine caches and records each requested
 * path. While the recorder is set, the tests answer requests themselves by posting a completion
 * and flushing the model. One test removes the recorder to let the real resource manager answer.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/events/EventListener.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILazySprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/WidgetServices.h"
#include "resources/ResourceManager.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/PictureReads.h"

namespace {

/// The "success" values of the 326 events a sprite dispatched.
struct ImageEvents : EventListener {
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        // The id is checked first because any_cast throws unless the value is exactly a bool, and
        // other events need not carry one.
        if (id == GUISprite::kImageChangedEvent)
            results.push_back(boost::any_cast<bool>(params.at("success")));
    }
    std::vector<bool> results;
};

/// Pictures read by the resource manager, as the game installs them, on a screen without tooltips
/// (a button's touch hides them).
struct LazySpriteResourcePictures : WidgetServices {
    void readPicture(const std::string& path) override {
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::Yes{}));
    }
    void hideAlt(int id) override { (void)id; }
};

class LazySpriteTest : public qm::test::DirectorTestContext {
protected:
    // The order matters: the base class sets up the engine first, the caches are emptied before
    // the atlas is loaded so that its frames survive, and the bus is flushed last so that no
    // leftover completion reaches a new sprite.
    void SetUp() override {
        DirectorTestContext::SetUp();
        // set() hands back the services installed until now, and TearDown() needs them to restore
        // the global state.
        previousServices = WidgetServices::set(std::make_shared<LazySpriteResourcePictures>());
        MainThreadQueue::getInstance();
        // Textures of an earlier test belong to its GL context, which is gone.
        cocos2d::CCTextureCache::purge();
        cocos2d::CCSpriteFrameCache::purge();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        Model::getInstance()->flush();
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
    }
    void TearDown() override {
        // The recorder's lambda captures this fixture, so it must be gone before the fixture is
        // destroyed.
        qm::test::recordPictureReads(nullptr);
        WidgetServices::set(previousServices);
        DirectorTestContext::TearDown();
    }
    std::shared_ptr<WidgetServices> previousServices;
    // A completion of the resource manager for the url.
    static void complete(const std::string& url, bool success,
                         std::shared_ptr<cocos2d::CCData> data = nullptr) {
        EventParams params{{"url", url}, {"success", success}};
        // Without data the key is left out altogether, rather than being present with a null
        // pointer.
        if (data) params["data"] = data;
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
        Model::getInstance()->flush();
    }
    // The bytes of a PNG made by the build.
    static std::shared_ptr<cocos2d::CCData> pngBytes() {
        return cocos2d::CCData::createWithFile(Platform::getFullPath("static/data/font/small.png"));
    }

    // The requested paths in order of request, repeats included.
    std::vector<std::string> reads;
};

TEST_F(LazySpriteTest, AtlasFramesShowAtOnce) {
    auto sprite = std::make_shared<GUILazySprite>();
    ImageEvents events;
    sprite->addListener(GUISprite::kImageChangedEvent, &events);
    EXPECT_TRUE(sprite->load("test_red.png", 0.f));
    EXPECT_EQ(events.results, std::vector<bool>{true});  // synchronously
    EXPECT_EQ(sprite->getImageWidth(), 8);
    // An empty path also counts as shown at once, but raises no event: the count stays at the one
    // from the red frame.
    EXPECT_TRUE(sprite->load("", 0.f));
    EXPECT_EQ(events.results.size(), 1u);
}

TEST_F(LazySpriteTest, ReadsWaitForTheirDelay) {
    auto sprite = GUILazySprite::create("lazy/portrait.png", 2.f);
    // 1.5 of the 2 seconds have passed, so nothing is requested yet; the next step brings the
    // total to 2.1 and releases the read.
    sprite->update(1.5f);
    EXPECT_TRUE(reads.empty());
    sprite->update(0.6f);
    EXPECT_EQ(reads, std::vector<std::string>{"lazy/portrait.png"});
}

TEST_F(LazySpriteTest, OnlyTheLastLoadIsShown) {
    auto sprite = std::make_shared<GUILazySprite>();
    // Loaded before the listener is added, so this success is not among the recorded results. It
    // gives the sprite an 8 wide picture to keep while it waits.
    sprite->load("test_blue.png", 0.f);
    ImageEvents events;
    sprite->addListener(GUISprite::kImageChangedEvent, &events);
    EXPECT_FALSE(sprite->load("lazy/first.png", 0.f));
    EXPECT_FALSE(sprite->load("lazy/second.png", 0.f));
    EXPECT_EQ(reads, (std::vector<std::string>{"lazy/first.png", "lazy/second.png"}));
    EXPECT_EQ(sprite->getImageWidth(), 8);  // the old image stays while waiting

    // The first path was superseded by the second, so its completion is ignored even though it
    // carries a valid picture.
    complete("lazy/first.png", true, pngBytes());
    complete("lazy/other.png", true, pngBytes());  // another url: still waiting
    EXPECT_TRUE(events.results.empty());
    EXPECT_EQ(sprite->getImageWidth(), 8);
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, sprite.get()));

    complete("lazy/second.png", true, pngBytes());
    EXPECT_EQ(events.results, std::vector<bool>{true});
    // The PNG is wider than the 8 wide frame, which proves that the picture itself was replaced.
    // After the answer the sprite no longer listens on the bus.
    EXPECT_GT(sprite->getImageWidth(), 8);
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, sprite.get()));

    // Through the resource manager: without a game domain the download fails.
    qm::test::recordPictureReads(nullptr);
    EXPECT_FALSE(sprite->load("lazy/broken.png", 0.f));
    // The answer arrives asynchronously, so the queue and the bus are pumped every 5 ms until the
    // second result is in, for 20 seconds at most.
    EXPECT_TRUE(qm::test::pumpUntil(
        qm::test::drainMainThreadAndBus, [&] { return events.results.size() == 2; }, std::chrono::seconds(20),
        std::chrono::milliseconds(5)));
    EXPECT_EQ(events.results, (std::vector<bool>{true, false}));
    // A failed load leaves the sprite empty. The earlier picture stays only while the answer is
    // pending.
    EXPECT_EQ(sprite->getSprite(), nullptr);
}

TEST_F(LazySpriteTest, ButtonClickRunsItsActionFromTheQueue) {
    qm::test::BusRecorder effects({393});
    auto root = cocos2d::CCNode::create();
    auto button = GUISpriteButton::create("test_white.png");
    button->setScale(2.f);
    root->addChild(button);
    int runs = 0;
    // The button stores its action, so capturing a shared pointer would make the button own itself
    // and never be destroyed.
    std::weak_ptr<GUISpriteButton> weak = button;
    button->setAction([&runs, &root, weak] {
        ++runs;
        if (auto b = weak.lock()) root->removeChild(b);  // the action destroys its button
    });
    // After the reset the parent holds the button's remaining strong reference, so removing the
    // child inside the action destroys it. The raw pointer is valid only until the queue is
    // drained.
    GUISpriteButton* raw = button.get();
    button.reset();
    auto touch = std::make_shared<cocos2d::CCTouch>(4.f, kHeight - 4.f);
    EXPECT_TRUE(raw->onTouchBegan(cocos2d::TouchSet{touch}));
    EXPECT_TRUE(raw->isPressed());
    EXPECT_EQ(raw->getSprite()->getColor().r, 170);  // darkened while pressed
    raw->onTouchEnded(cocos2d::TouchSet{touch});
    raw->update(0.f);  // delivers to itself
    raw->update(0.f);  // the click: queued on the main thread, not run here
    // Had the action run inside update(), the button would have been destroyed in the middle of
    // its own call.
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(effects.count(393), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(effects.of(393)[0].at("name")), "tap_uni");
    qm::test::drainMainThread();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(root->getChildren().empty());
}

// ---- batch sprites -----------------------------------------------------------------------------

TEST_F(LazySpriteTest, BatchPiecesAreMirroredIntoOnePicture) {
    // Bit 1 mirrors the 30 by 40 piece sideways and bit 2 mirrors it vertically, each doubling one
    // dimension: flags 3 gives 60 by 80.
    struct Case {
        unsigned flags;
        int width, height;
    };
    for (const Case& c : {Case{0, 30, 40}, Case{1, 60, 40}, Case{2, 30, 80}, Case{3, 60, 80}}) {
        auto sprite = GUIBatchSprite::create("test_half.png", c.flags);
        // The scale is set explicitly because the expected sizes are those at scale 1.
        sprite->setScale(1.f);
        EXPECT_EQ(sprite->getWidth(), c.width) << c.flags;
        EXPECT_EQ(sprite->getHeight(), c.height) << c.flags;
    }
    auto layered = GUIBatchSprite::create("test_layer.a.png", GUIBatchSprite::kLayers);
    ASSERT_NE(layered->getBatch(), nullptr);
    EXPECT_EQ(layered->getBatch()->getTextureAtlas()->getTotalQuads(), 3u);
    // An unknown frame name drops the whole batch instead of keeping the previous layers.
    layered->setImage("no_such_frame.png", 1);
    EXPECT_EQ(layered->getBatch(), nullptr);

    // Drawn: columns red, blue | blue, red.
    auto sprite = GUIBatchSprite::create("test_half.png", 1);
    sprite->setScale(1.f);
    auto root = GUIFrame::create(kWidth, kHeight);
    root->addChild(sprite);
    auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
    root->renderContentTo(rt, cocos2d::CCRect(0, 0, kWidth, kHeight));
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    // Reads a pixel with y counted from the bottom. The image stores its top row first, four bytes
    // per pixel, so y 0 is found in row kHeight - 1.
    auto at = [&](int x, int y) {
        const unsigned char* p =
            image->getData() + (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    // The 60 wide picture has four columns of 15, and 7, 22, 37 and 52 are their middles, away
    // from the blended edges. The right half repeats the left in reverse.
    EXPECT_EQ(at(7, 20), red);
    EXPECT_EQ(at(22, 20), blue);
    EXPECT_EQ(at(37, 20), blue);
    EXPECT_EQ(at(52, 20), red);

    sprite->setScale(-1.f);  // mirrored about its centre, same size
    // The size follows the magnitude of the scale, so it is 60 and not -60.
    EXPECT_EQ(sprite->getWidth(), 60);
}

}  // namespace
