// The web window: its desktop view made on open and dropped on close, the moves and resizes every
// web window hears, the back button, and the window's full-screen place with the gear in the
// middle.

#include <gtest/gtest.h>

#include <memory>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUIWindow2.h"
#include "gui/tests/ToolkitTestContext.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIWebView.h"
#include "gui/widgets/GUIWebWindow.h"
#include "tests/support/BusRecorder.h"

using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

const auto kGearHub = rgb(40, 200, 40);  // the gear's hub in the generated atlas

// The helpers are static and create nothing by themselves, so each test decides when a window
// opens and when queued events go out. That timing decides what a view gets to hear.
class WebWindowTest : public ToolkitTest {
protected:
    static void flush() { Model::getInstance()->flush(); }
    static std::shared_ptr<GUIWebWindow> window(const std::string& title = "Портал") {
        auto w = std::make_shared<GUIWebWindow>(title);
        w->init();
        return w;
    }
    // Presses the first title button as a player would. The click is only queued by postUiEvent,
    // so the button is updated afterwards to pass it on. A failed ASSERT leaves this helper but
    // not the calling test.
    static void pressBack(GUIWebWindow& w) {
        auto back = w.getTitleButton(0);
        ASSERT_NE(back, nullptr);
        back->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll({back.get()});
    }
};

// Changing one window makes both views react, each with the measures of its own window.
TEST_F(WebWindowTest, EveryWindowHandsItsOwnInnerAreaToItsOwnView) {
    qm::test::BusRecorder bus({BusEvent::kWebWindowResized, BusEvent::kWebWindowMoved});
    auto first = window();
    auto second = window();
    // Anything queued during set-up is delivered while no view exists, so the views' resize and
    // move counters below count one change only.
    flush();
    first->open();
    second->open();
    ASSERT_NE(first->getWebView(), nullptr);
    ASSERT_NE(second->getWebView(), nullptr);
    EXPECT_FLOAT_EQ(first->getWebView()->getLastSize().width, static_cast<float>(first->getInnerWidth()));
    bus.events.clear();

    second->setSize(600, 400);
    flush();
    EXPECT_EQ(bus.count(BusEvent::kWebWindowResized), 1u);
    // The event names no window and no size, which is why both windows react and each has to read
    // its own inner area.
    EXPECT_TRUE(bus.of(BusEvent::kWebWindowResized).front().empty());
    for (GUIWebWindow* w : {first.get(), second.get()}) {
        const GUIWebView& view = *w->getWebView();
        EXPECT_EQ(view.getCalls().resize, 1);
        EXPECT_EQ(view.getLastSize().width, static_cast<float>(w->getInnerWidth()));
        EXPECT_EQ(view.getLastSize().height, static_cast<float>(w->getInnerHeight()));
    }
    // The widths must differ, or a view given the other window's size would pass the loop above.
    EXPECT_NE(first->getInnerWidth(), second->getInnerWidth());

    first->setPosition(300, 200, GUIWidget::kAlignDefault);
    flush();
    EXPECT_EQ(bus.count(BusEvent::kWebWindowMoved), 1u);
    for (GUIWebWindow* w : {first.get(), second.get()}) {
        const GUIWebView& view = *w->getWebView();
        EXPECT_EQ(view.getCalls().move, 1);
        EXPECT_EQ(view.getLastPosition().x, static_cast<float>(w->getPaddingLeft()));
        // The position is relative to the window, so 300 and 200 do not show up in it. The y is
        // the top edge of the inner area counted from the bottom: an inner height of 350 over a
        // padding of 20 gives 370.
        EXPECT_EQ(view.getLastPosition().y, static_cast<float>(w->getInnerHeight() + w->getPaddingBottom()));
    }
    // Moving and resizing must not load the page again.
    EXPECT_EQ(first->getWebView()->getCalls().loadUrl, 0);
}

TEST_F(WebWindowTest, TheViewLivesWhileOpenAndASecondOpenReplacesIt) {
    // The live count is shared by all views, so the test compares with the starting value and not
    // with zero.
    const int before = GUIWebView::liveCount();
    auto w = window();
    EXPECT_EQ(w->getWebView(), nullptr);
    w->setViewCallback([] {});  // nothing to hand it to
    w->open();
    ASSERT_NE(w->getWebView(), nullptr);
    EXPECT_EQ(w->getWebView()->getWindow(), w.get());
    EXPECT_EQ(GUIWebView::liveCount(), before + 1);
    int calls = 0;
    w->setViewCallback([&calls] { ++calls; });
    ASSERT_TRUE(w->getWebView()->getCallback());
    w->getWebView()->getCallback()();
    EXPECT_EQ(calls, 1);

    // Called directly, with no close in between: the count stays the same only if the old view is
    // freed when the new one takes its place.
    w->onOpen();
    EXPECT_EQ(GUIWebView::liveCount(), before + 1);
    EXPECT_FALSE(w->getWebView()->getCallback());  // a new view, without the old one's callback

    w->close();
    EXPECT_EQ(w->getWebView(), nullptr);
    EXPECT_EQ(GUIWebView::liveCount(), before);
    // Destroying a window that is still open must free its view too.
    w->open();
    w.reset();
    EXPECT_EQ(GUIWebView::liveCount(), before);
}

TEST_F(WebWindowTest, BackStepsTheOpenViewAndDoesNothingWhenClosed) {
    auto w = window();
    pressBack(*w);  // closed: no view, nothing to step back
    EXPECT_EQ(w->getWebView(), nullptr);
    w->open();
    pressBack(*w);
    pressBack(*w);
    // Two, not three: the press made while closed is not saved up for the view that opens later.
    EXPECT_EQ(w->getWebView()->getCalls().goBack, 2);
}

TEST_F(WebWindowTest, FillsTheScreenBelowTheTitleRiseWithTheGearInTheMiddle) {
    auto w = window();
    EXPECT_EQ(w->getName(), "webWindow");
    EXPECT_EQ(w->getKind(), 1);
    EXPECT_EQ(w->getWidth(), kScreenWidth);
    EXPECT_EQ(w->getWidth(), gui->getWidth());
    EXPECT_EQ(w->getTop(), gui->getHeight() - w->getSuperTitleRise());
    EXPECT_EQ(w->getTitleButtons()->getChildCount(), 1);

    const auto& gear = w->getGear();
    ASSERT_NE(gear, nullptr);
    // A gear that took part in the layout would be placed among the other children and lose the
    // centre.
    EXPECT_TRUE(gear->isLayoutIgnored());
    EXPECT_EQ(gear->getParentFrame(), w.get());
    EXPECT_EQ(gear->getLeft() + gear->getWidth() / 2, w->getWidth() / 2);
    EXPECT_EQ(gear->getBottom() + gear->getHeight() / 2, w->getHeight() / 2);

    w->open();
    render(*w, w->getWidth(), w->getHeight());
    // The hub's colour in the middle pixel shows that the gear is drawn there and that nothing
    // covers it once the window is open.
    EXPECT_EQ(at(w->getWidth() / 2, w->getHeight() / 2), kGearHub);
}

}  // namespace
