/*
 * Tests the shared director and view against a GL context, feeding mainLoop fixed time steps
 * instead of real time. Both objects outlive a single test, so the director fixture resets the
 * director around each test, while tests that use the view set the frame size or scale they depend
 * on. Small recording classes count scene passes and note touch callbacks, and pixel reads show
 * whether a clear took place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/director/CCVideoSprite.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/nodes/CCLayer.h"
#include "engine/nodes/CCTouchDispatcher.h"

using namespace cocos2d;

namespace {

// Counts the two passes separately, so a test can tell a step that just updates from one that also
// draws.
class CountingScene : public CCScene {
public:
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    void draw() override { ++draws; }
    int updates = 0;
    int draws = 0;
    float lastDt = 0.f;
};

// Leaves the shared director without scene, view or label between tests.
class DirectorTest : public qm::test::GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        // The cast holds because getInstance creates a CCDisplayLinkDirector; the derived type is
        // needed for isAnimationStopped.
        director = std::static_pointer_cast<CCDisplayLinkDirector>(CCDirector::getInstance());
        director->init();
        // Has to follow init, which resets the window size.
        director->setWinSize(CCSize(kWidth, kHeight));
        // A hook from an earlier test may refer to that test's local variables, so it is cleared
        // before a scene runs.
        CCDirector::setSceneStartedHook(nullptr);
    }
    void TearDown() override {
        // Besides dropping the scene, this starts the animation again after a test that stopped
        // it, which init does not do.
        director->runScene(nullptr);
        CCTouchDispatcher::getInstance()->removeAllDelegates();
        // Releases the statistics label before the base fixture is torn down.
        director->init();
        GLTestContext::TearDown();
    }
    std::shared_ptr<CCDisplayLinkDirector> director;
};

TEST_F(DirectorTest, PausedDirectorUpdatesButDrawsNothing) {
    auto scene = std::make_shared<CountingScene>();
    director->runScene(scene);
    // The frame buffer is filled with red and the clear colour then set to blue, so the pixel
    // tells whether mainLoop cleared: red for no, blue for yes.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 1, 1);

    director->pause();
    director->mainLoop(0.25f);
    EXPECT_EQ(scene->updates, 1);
    EXPECT_FLOAT_EQ(scene->lastDt, 0.25f);
    EXPECT_EQ(scene->draws, 0);
    EXPECT_EQ(readRGB(5, 5), (std::array<int, 3>{255, 0, 0}));  // no clear happened

    director->resume();
    // The scene draws nothing itself, so the blue pixel comes from the clear alone.
    director->mainLoop(0.5f);
    EXPECT_EQ(scene->updates, 2);
    EXPECT_EQ(scene->draws, 1);
    EXPECT_EQ(readRGB(5, 5), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(DirectorTest, StoppedAnimationNeitherUpdatesNorDraws) {
    auto scene = std::make_shared<CountingScene>();
    director->runScene(scene);
    director->stopAnimation();
    director->mainLoop(0.1f);
    EXPECT_EQ(scene->updates, 0);
    EXPECT_EQ(scene->draws, 0);
    director->runScene(scene);  // running a scene always starts
    director->mainLoop(0.1f);
    // Exactly one update: the stopped step added none.
    EXPECT_EQ(scene->updates, 1);
}

TEST_F(DirectorTest, FrameRateAfterHalfASecondOfFrames) {
    // 29 steps add up to about 0.483 s, short of the half second, so the rate is still its initial
    // 0. The 30th step crosses the limit and gives 30 frames / 0.5 s = 60. The statistics are off
    // here, so this covers the counting inside mainLoop.
    for (int i = 0; i < 29; ++i) director->mainLoop(1.f / 60);
    EXPECT_EQ(director->getFrameRate(), 0.f);
    director->mainLoop(1.f / 60);
    EXPECT_NEAR(director->getFrameRate(), 60.f, 0.5f);
}

// The first pause saves 1/30 and sets 0.25. If the second one saved again, resume would restore
// 0.25 instead of 1/30.
TEST_F(DirectorTest, PauseTwiceResumeOnceRestoresTheInterval) {
    director->setAnimationInterval(1.0 / 30);
    director->pause();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    director->pause();
    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getDeltaTime(), 0.f);
}

TEST_F(DirectorTest, RunSceneRegistersAndReportsTheScene) {
    std::shared_ptr<CCScene> started;
    CCDirector::setSceneStartedHook([&](const std::shared_ptr<CCScene>& s) { started = s; });
    auto scene = CCScene::create();
    director->runScene(scene);
    EXPECT_EQ(started, scene);
    EXPECT_EQ(director->getRunningScene(), scene);
    const auto& handlers = CCTouchDispatcher::getInstance()->getHandlers();
    // The fixture emptied the dispatcher, so the scene must be the sole handler.
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0]->getDelegate(), std::static_pointer_cast<CCTouchDelegate>(scene));
    EXPECT_EQ(handlers[0]->getPriority(), 0);
    started.reset();
    director->runScene(nullptr);
    EXPECT_EQ(started, nullptr);  // no report for an empty scene
}

TEST_F(DirectorTest, CoordinatesOrientationAndRetina) {
    director->setWinSize(CCSize(1000, 700));
    // No rotation and no view, so the scale is 1 and y is flipped: 700 - 50 = 650.
    const CCPoint gl = director->convertToGL(CCPoint(100, 50));
    EXPECT_EQ(gl.x, 100.f);
    EXPECT_EQ(gl.y, 650.f);
    // applyScale has no effect without a view, so this simply flips back: 700 - 650 = 50.
    const CCPoint ui = director->convertToUI(CCPoint(100, 650), true);
    EXPECT_EQ(ui.x, 100.f);
    EXPECT_EQ(ui.y, 50.f);
    director->setOrientation(3);
    EXPECT_EQ(director->getWinSize().width, 700.f);
    EXPECT_EQ(director->getWinSize().height, 1000.f);
    director->setOrientation(0);

    CCGLView* view = CCGLView::getInstance();
    // The view is shared and may still carry a scale from elsewhere, so it is set to 1 before the
    // refusal is tested.
    view->setScaleFactor(1.f);
    view->setFrameSize(CCSize(kWidth, kHeight));
    director->setOpenGLView(view);
    // Attaching the view replaces the 1000 x 700 set above with the view's frame size.
    EXPECT_EQ(director->getWinSize().width, kWidth);
    // Refused because a view with scale 1 does not report retina; the director's flag must stay
    // off.
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_FALSE(director->isRetinaDisplay());
    // The view has to report retina first; only then can the director switch it on.
    view->setScaleFactor(2.f);
    EXPECT_TRUE(view->isRetina());
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    // The view coordinate is doubled: 10 * 2 = 20.
    EXPECT_EQ(director->convertToGL(CCPoint(10, 10)).x, 20.f);
    // Switching off also sets the view's factor back to 1, which leaves the shared view unscaled
    // for later tests.
    EXPECT_TRUE(director->enableRetinaDisplay(false));
    EXPECT_FALSE(view->isRetina());
}

TEST_F(DirectorTest, StatisticsLabelShowsTheFrameRate) {
    CCGLView* view = CCGLView::getInstance();
    view->setFrameSize(CCSize(kWidth, kHeight));
    // init forgot the view, so this counts as a new one and creates the label.
    director->setOpenGLView(view);
    auto label = director->getStatsLabel();
    ASSERT_NE(label, nullptr) << "static/data/font/small_outlined.fnt did not load";
    EXPECT_EQ(utf16ToUtf8(label->getString()), "00.0");
    director->setDisplayStats(true);
    // The 30th step crosses the half second and rewrites the text. The longest frame is 16.67 ms,
    // cut to 16.
    for (int i = 0; i < 30; ++i) director->mainLoop(1.f / 60);
    EXPECT_EQ(utf16ToUtf8(label->getString()), "60 (16)");
    // Counted just while the statistics are shown, and from 0 since init.
    EXPECT_EQ(director->getTotalFrames(), 30u);
}

TEST_F(DirectorTest, PurgeDropsSceneLabelAndView) {
    CCGLView* view = CCGLView::getInstance();
    director->setOpenGLView(view);
    director->runScene(CCScene::create());
    director->requestPurge();
    // This step carries out the purge instead of a frame.
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getStatsLabel(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_TRUE(CCTouchDispatcher::getInstance()->getHandlers().empty());
    EXPECT_TRUE(director->isAnimationStopped());
    // 10 * 1024 * 1024 * 1024 bytes, exactly representable in a double, so an exact comparison
    // works.
    EXPECT_EQ(director->getFreeSpace(), 10737418240.0);
    EXPECT_EQ(director->getApplicationRect().width, 0.f);
}

// Needs no director, so the plain GL context is enough.
class GLViewTest : public qm::test::GLTestContext {};

TEST_F(GLViewTest, LogoNeverPlaysAndSitsOnTheMainLayer) {
    CCGLView* view = CCGLView::getInstance();
    auto mainLayer = CCNode::create();
    // The lambda refers to a local variable, so the provider is cleared again before the test
    // ends.
    CCGLView::setMainLayerProvider([&] { return mainLayer; });
    view->setFrameSize(CCSize(1920, 1080));
    view->playLogo();
    ASSERT_NE(view->getLogo(), nullptr);
    EXPECT_FALSE(view->isLogoPlaying());
    EXPECT_EQ(view->getLogo()->getParent(), mainLayer.get());
    EXPECT_EQ(view->getLogo()->getZOrder(), 99999.f);
    // Centred in the frame: 1920 / 2.
    EXPECT_EQ(view->getLogo()->getPosition().x, 960.f);
    view->removeLogo();
    EXPECT_TRUE(mainLayer->getChildren().empty());
    CCGLView::setMainLayerProvider(nullptr);
    view->playLogo();  // no game world yet: nothing to attach to
    EXPECT_EQ(view->getLogo()->getParent(), nullptr);
    view->removeLogo();
}

TEST_F(GLViewTest, BackgroundCoversOrFitsTheFrame) {
    CCGLView* view = CCGLView::getInstance();
    view->setFrameSize(CCSize(1920, 1080));
    auto holder = CCNode::create();
    auto first = view->createBackground(false, 1);
    ASSERT_NE(first, nullptr);
    holder->addChild(first);
    // Creating a second background removes the first from its parent; the local pointer keeps the
    // first alive for the check.
    auto second = view->createBackground(false, 1);
    EXPECT_EQ(first->getParent(), nullptr);  // the first was taken off its parent
    EXPECT_FALSE(view->isBackgroundVideoPlaying());

    // The sprite has no picture and so no size of its own; it is given one to make the scale
    // meaningful.
    second->setContentSize(CCSize(1280, 1024));
    view->setBackgroundVideo("video/bg.ogv", false);
    view->layoutBackground(1920, 1080);
    // Covering takes the larger of 1920 / 1280 = 1.5 and 1080 / 1024, about 1.055.
    EXPECT_FLOAT_EQ(second->getScaleX(), 1.5f);
    EXPECT_EQ(second->getPosition().x, 960.f);
    EXPECT_EQ(second->getPosition().y, 540.f);
    view->setBackgroundVideo("video/bg.ogv", true);
    // Changing the fit does not move anything by itself, so the layout is repeated; fitting takes
    // the smaller ratio.
    view->layoutBackground(1920, 1080);
    EXPECT_NEAR(second->getScaleX(), 1080.f / 1024.f, 1e-5);

    auto still = view->createBackground(true, 1);  // no login picture here: an empty sprite
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(view->isBackgroundVideoPlaying());
    view->removeBackground();
    EXPECT_EQ(view->getBackground(), nullptr);
}

// Appends one letter per callback, so the string shows both which callbacks ran and in what order.
class TouchRecorder : public CCTouchDelegate {
public:
    void touchesBegan(const TouchSet&) override { seen += "b"; }
    void touchesMoved(const TouchSet&) override { seen += "m"; }
    void touchesEnded(const TouchSet&) override { seen += "e"; }
    void touchHover(const std::shared_ptr<CCTouch>&) override { seen += "h"; }
    void touchWheel(const std::shared_ptr<CCTouch>&) override { seen += "w"; }
    std::string seen;
};

TEST_F(GLViewTest, TouchesReachTheDispatcherByKind) {
    auto recorder = std::make_shared<TouchRecorder>();
    CCTouchDispatcher::getInstance()->addStandardDelegate(recorder, 0);
    // Hover and wheel are delivered touch by touch, so a set of one touch yields one letter for
    // each of them.
    const TouchSet touches = {std::make_shared<CCTouch>()};
    CCGLView* view = CCGLView::getInstance();
    view->handleTouchesBegin(touches);
    view->handleTouchesMove(touches);
    view->handleTouchesEnd(touches);
    view->handleTouchesHover(touches);
    view->handleTouchesWheel(touches);
    EXPECT_EQ(recorder->seen, "bmehw");
    // The dispatcher is shared, so the recorder must not stay registered for other tests.
    CCTouchDispatcher::getInstance()->removeAllDelegates();
}

}  // namespace
