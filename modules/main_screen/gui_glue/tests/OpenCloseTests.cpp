/*
 * Checks how widgets open and close, from the events they send to the effect on siblings, the
 * placing on the screen and the drawn closing animation. The open state changes at once, while
 * events to the target and the sibling rules wait for update(). Changes of the main screen's state
 * and module requests go through the Model and need a flush. In the event codes checked here, 317
 * follows a close, 316 an opening and 343 a raise.
 */
#include <gtest/gtest.h>

#include <array>

#include <boost/any.hpp>

#include "core/events/Model.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/ModuleRequests.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

using qm::test::WorldGuiTest;
using qm::test::RecordingWidget;
using qm::test::SolidWidget;

namespace {

class OpenCloseTest : public WorldGuiTest {
protected:
    void SetUp() override {
        WorldGuiTest::SetUp();
        // Set before the main screen is created, which takes its size from the window. The numbers
        // in the centring test rest on 1120 by 720.
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        // Delivers whatever the set-up queued, so that a test's first flush brings just its own
        // events.
        Model::getInstance()->flush();
    }
    void TearDown() override {
        // The World is shared by all tests and would otherwise keep this main screen for the next
        // one.
        World::getInstance()->setMainGUI(nullptr);
        Model::getInstance()->flush();
    }
    // A child of a parent frame that reports its UI events to the target.
    std::shared_ptr<RecordingWidget> child(const std::shared_ptr<GUIFrame>& parent, float z = 0.f) {
        auto w = make<RecordingWidget>();
        w->setSize(10, 10);
        w->setTarget(target.get(), 0);
        parent->addChild(w, z);
        w->update(0.f);
        target->update(0.f);
        // Drops the events caused by adding the widget, so a test starts from an empty list.
        target->received.clear();
        return w;
    }
    // The order matters: the widget's update hands its events over, and the target's update then
    // receives them. The other way round, the codes would come one round late.
    void pump(const std::shared_ptr<GUIWidget>& w) {
        w->update(0.f);
        target->update(0.f);
    }

    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<RecordingWidget> target = make<RecordingWidget>();
};

TEST_F(OpenCloseTest, OpeningAnOpenWidgetQueuesNothing) {
    auto parent = GUIFrame::create();
    auto w = child(parent);
    EXPECT_TRUE(w->open());
    EXPECT_EQ(w->getDeferredActionCount(), 0u);
    EXPECT_TRUE(w->close());
    // Closed already, before any update; just the event is still to come.
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->close());  // closed: nothing more
    pump(w);
    // Two calls to close() give a single 317, though both return true.
    EXPECT_EQ(target->codes(), std::vector<int>{317});
    EXPECT_TRUE(w->open());
    pump(w);
    ASSERT_EQ(target->codes(), (std::vector<int>{317, 316}));
    EXPECT_EQ(target->received[1].point.value, 1.f);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OpenCloseTest, OpeningDuringAFightWaitsForTheWorldState) {
    auto parent = GUIFrame::create();
    auto w = child(parent);
    w->close();
    pump(w);
    target->received.clear();
    w->setDeferOpenDuringFight(true);
    gui->setState(5);
    Model::getInstance()->flush();
    // False means that the widget is not open yet, but the request is remembered.
    EXPECT_FALSE(w->open());
    EXPECT_FALSE(w->isOpen());
    gui->setState(5);  // still the fight
    Model::getInstance()->flush();
    EXPECT_FALSE(w->isOpen());
    gui->setState(4);
    // The waiting widget opens during this flush, with no second call to open().
    Model::getInstance()->flush();
    EXPECT_TRUE(w->isOpen());
    pump(w);
    ASSERT_EQ(target->codes(), std::vector<int>{316});
    EXPECT_EQ(target->received[0].point.x, 0);
    EXPECT_EQ(target->received[0].point.value, 1.f);
    // The wait must leave no listener behind, as the Model outlives the widget.
    EXPECT_FALSE(Model::getInstance()->hasListener(344, w.get()));
}

TEST_F(OpenCloseTest, ClosingAWaitingWidgetCallsTheOpeningOff) {
    auto parent = GUIFrame::create();
    auto w = child(parent);
    w->close();
    pump(w);
    target->received.clear();
    w->setDeferOpenDuringFight(true);
    gui->setState(5);
    Model::getInstance()->flush();
    EXPECT_FALSE(w->open());
    // The widget is closed already, but this call still matters: it cancels the remembered
    // opening, so leaving the fight does nothing.
    EXPECT_TRUE(w->close());
    gui->setState(4);
    Model::getInstance()->flush();
    EXPECT_FALSE(w->isOpen());
    pump(w);
    EXPECT_TRUE(target->received.empty());  // neither 316 nor 317
}

TEST_F(OpenCloseTest, OpeningAppliesTheSiblingRulesOneUpdateLater) {
    auto parent = GUIFrame::create();
    auto a = child(parent);
    auto b = child(parent);
    auto bySiblings = child(parent);
    auto blocking = child(parent);
    for (const auto& w : {a, b}) w->setExclusive(true);
    bySiblings->setClosedBySiblings(true);
    // Opening an open widget does nothing, so it is closed first to make the next call a real
    // opening.
    a->close();
    a->open();
    EXPECT_TRUE(b->isOpen());  // the rules run from the opened widget's update
    a->update(0.f);
    EXPECT_FALSE(b->isOpen());
    EXPECT_FALSE(bySiblings->isOpen());

    // A blocking layer (release without press) closes only blocking siblings.
    bySiblings->open();
    blocking->setReleaseWithoutPress(true);
    // This one is both blocking and closed by siblings, while bySiblings has just the second
    // trait. The pair shows that a blocking widget spares the ordinary one.
    auto otherBlocking = child(parent);
    otherBlocking->setReleaseWithoutPress(true);
    otherBlocking->setClosedBySiblings(true);
    blocking->close();
    blocking->open();
    blocking->update(0.f);
    EXPECT_TRUE(bySiblings->isOpen());
    EXPECT_FALSE(otherBlocking->isOpen());
}

TEST_F(OpenCloseTest, RaiseOnActivateLiftsTheOpenedWidgetBelowAlwaysOnTop) {
    auto parent = GUIFrame::create();
    auto raised = child(parent, 0.f);
    child(parent, 3.f);
    auto onTop = child(parent, 2.f);
    onTop->setAlwaysOnTop(true);
    raised->setRaiseOnActivate(true);
    raised->close();
    raised->open();
    pump(raised);
    pump(raised);
    // The highest ordinary sibling is at 3, so the widget goes to 3 + 1 = 4. The always-on-top one
    // was at 2 and moves to 5 to stay above it.
    EXPECT_EQ(raised->getZOrder(), 4.f);
    EXPECT_EQ(onTop->getZOrder(), 5.f);
    EXPECT_EQ(target->codes(), (std::vector<int>{317, 316, 343}));
}

TEST_F(OpenCloseTest, ModuleRequestsArePostedForTheNextFlush) {
    qm::test::BusRecorder bus({318, 319});
    openModule("store", EventParams{{"tab", 2}});
    // A plain number is sent as "id", next to "module", which makes the two entries checked below.
    openModule("bag", 7);
    closeModule("store");
    EXPECT_TRUE(bus.events.empty());
    Model::getInstance()->flush();
    ASSERT_EQ(bus.events.size(), 3u);
    const EventParams& store = bus.events[0].second;
    EXPECT_EQ(boost::any_cast<std::string>(store.at("module")), "store");
    EXPECT_EQ(boost::any_cast<int>(store.at("tab")), 2);
    const EventParams& bag = bus.events[1].second;
    EXPECT_EQ(boost::any_cast<int>(bag.at("id")), 7);
    EXPECT_EQ(bag.size(), 2u);
    EXPECT_EQ(bus.events[2].first, 318);
    EXPECT_EQ(boost::any_cast<std::string>(bus.events[2].second.at("module")), "store");
}

TEST_F(OpenCloseTest, CenterOnScreenUsesTheMainScreenSize) {
    auto w = GUIWidget::create();
    w->setSize(100, 50);
    centerOnScreen(w, 0x3);
    // Centred on both axes: (1120 - 100) / 2 = 510 and (720 - 50) / 2 = 335.
    EXPECT_EQ(w->getLeft(), 510);
    EXPECT_EQ(w->getBottom(), 335);
    centerOnScreen(w, 0x24);
    // With 0x24 the widget's left bottom corner goes to the middle of the screen, 1120 / 2 = 560
    // and 720 / 2 = 360.
    EXPECT_EQ(w->getLeft(), 560);
    EXPECT_EQ(w->getBottom(), 360);
    World::getInstance()->setMainGUI(nullptr);
    centerOnScreen(w, 0x3);  // no main screen yet: left where it is
    EXPECT_EQ(w->getLeft(), 560);
    // A null widget must be accepted without a crash.
    centerOnScreen(nullptr, 0x3);
}

// ---- the pop animation, drawn ------------------------------------------------------------------

class PopTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        gui = MainGUI::create();  // the window's size
        World::getInstance()->setMainGUI(gui);
    }
    void TearDown() override {
        // The World lets go of the main screen before the director context is torn down, the
        // reverse of the set-up order.
        World::getInstance()->setMainGUI(nullptr);
        DirectorTestContext::TearDown();
    }
    // The number of reddish pixels of the main screen drawn into a texture.
    int redPixels() {
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        gui->renderContentTo(rt, cocos2d::CCRect(0, 0, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        EXPECT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        int count = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // Four bytes a pixel, red first and green second.
            const unsigned char* p = image->getData() + i * 4;
            if (p[0] > p[1] + 80) ++count;  // reddish, whatever the blending
        }
        return count;
    }

    std::shared_ptr<MainGUI> gui;
};

TEST_F(PopTest, AClosingFrameStaysDrawnForTheAnimationWithoutInput) {
    auto frame = GUIFrame::create(40, 40);
    frame->setPosition(40, 40, 0x24);
    auto fill = std::make_shared<SolidWidget>(cocos2d::ccColor3B{255, 0, 0});
    fill->setSize(40, 40);
    // Lets the fill take touches, so the refusal below comes from the closing and not from the
    // fill itself.
    fill->setIgnoreInput(false);
    frame->addChild(fill);
    frame->setPopAnimation(true);
    gui->addChild(frame);
    // The frame covers 40 * 40 = 1600 pixels; the lower bound leaves room for losses at the edges.
    ASSERT_GT(redPixels(), 1000);

    frame->close();
    EXPECT_FALSE(frame->isOpen());
    EXPECT_TRUE(frame->isVisible());
    // Part of the way through the animation, so fewer red pixels are asked for than before.
    frame->update(0.1f);
    EXPECT_GT(redPixels(), 500);
    // Aimed at the middle of the frame, 40 + 20 = 60 on both axes, with the touch's y counted from
    // the top.
    auto touch = std::make_shared<cocos2d::CCTouch>(60.f, kHeight - 60.f);
    EXPECT_FALSE(gui->onTouchBegan(cocos2d::TouchSet{touch}));
    // Brings the total to 0.3 seconds, by which the animation is over: the frame is hidden and its
    // snapshot released.
    frame->update(0.2f);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(redPixels(), 0);
    EXPECT_EQ(frame->getSnapshot(), nullptr);
}

}  // namespace
