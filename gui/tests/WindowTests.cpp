#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/NamedColors.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"

using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

// Fixture for the window tests; it puts the tutorial topics back to none after each test so that a
// help button cannot appear because of an earlier one.
class WindowTest : public ToolkitTest {
protected:
    void TearDown() override {
        services->tutorials.clear();
        ToolkitTest::TearDown();
    }
    // Posts the click straight to the sender's queue, without touches or a hit test. The list has
    // to include the sender, and also the window when the window is what handles the click.
    static void click(GUIWidget& sender, std::initializer_list<GUIWidget*> widgets) {
        sender.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll(widgets);
    }
    /// The topic is the only one there is.
    void addTutorial(const std::string& name) {
        services->tutorials.clear();
        services->tutorials[name] = true;
    }
};

// Kind 0 accepts the title setters without effect: the getters stay null and the title bar height
// is 0, so callers need not check the kind before setting a title.
TEST_F(WindowTest, KindZeroHasNoTitleAreas) {
    auto window = GUIWindow2::create("plain", 0, 0);
    window->setSize(300, 200);
    window->setTitle("Сумка", 1);
    window->setTitleWidget(GUIWidget::create());
    window->setSubtitle("Лента");
    window->setTitleColor(cocos2d::ccColor3B{1, 2, 3});
    EXPECT_EQ(window->getTitlePanel(), nullptr);
    EXPECT_EQ(window->getSuperTitlePanel(), nullptr);
    EXPECT_EQ(window->getTitleLabel(), nullptr);
    EXPECT_EQ(window->getTitleWidget(), nullptr);
    EXPECT_EQ(window->getTitleBarsHeight(), 0);
    gui->addChild(window);
    // The points lie just below the top edge, in the lower left corner and above the window, where
    // another kind could have a title bar or a ribbon.
    for (const auto& p : {cocos2d::CCPoint(150, 195), cocos2d::CCPoint(10, 10), cocos2d::CCPoint(150, 220)})
        EXPECT_FALSE(window->canStartDragAt(p));
    // Paddings come from the body's borders.
    ASSERT_NE(window->getBody(), nullptr);
    EXPECT_EQ(window->getPaddingLeft(),
              static_cast<int>(window->getBody()->getLeftBorder() - scaleToScreen(6.f)));
    // Creating a window and adding it to a parent neither shows nor opens it.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isOpen());
}

TEST_F(WindowTest, TheTitleIsUpperCasedInTheStandardColour) {
    // With LANG unset, the upper-casing of Cyrillic text cannot depend on that variable.
    unsetenv("LANG");
    auto window = GUIWindow2::create("bag", 1, 0);
    window->setSize(250, 150);
    window->setTitle("Сумка", 1);
    ASSERT_NE(window->getTitleLabel(), nullptr);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "СУМКА");
    EXPECT_GT(window->getTitleBarsHeight(), 0);
    // Windows start hidden, so this one is shown before rendering; position (0, 0) makes window
    // coordinates equal to image coordinates.
    window->setVisible(true);
    window->setPosition(0, 0, 0x24);
    render(*window, 256, 256);
    const auto standart = rgb(Gui::getNamedColor("standart"));
    int glyphPixels = 0;
    auto label = window->getTitleLabel();
    auto panel = window->getTitlePanel();
    // The label's edges are relative to its panel and the panel's to the window, so the two
    // offsets are added to find the label in the image.
    const cocos2d::CCPoint origin(static_cast<float>(panel->getLeft() + label->getLeft()),
                                  static_cast<float>(panel->getBottom() + label->getBottom()));
    for (int y = 0; y < label->getHeight(); ++y)
        for (int x = 0; x < label->getWidth(); ++x) {
            // A pixel counts when each channel is within 2 of the named colour; pixels where a
            // glyph's edge blends with the background fall outside, which is why a small minimum
            // count is enough.
            const auto p = at(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
            if (std::abs(p[0] - standart[0]) <= 2 && std::abs(p[1] - standart[1]) <= 2 &&
                std::abs(p[2] - standart[2]) <= 2)
                ++glyphPixels;
        }
    EXPECT_GT(glyphPixels, 10);

    // A title widget replaces the text; a later title removes the widget again.
    auto badge = GUIWidget::create();
    // The title panel claims the widget as its parent frame and the label is emptied. Setting a
    // title afterwards has to release that claim, or the widget could not be placed in another
    // frame.
    window->setTitleWidget(badge);
    EXPECT_EQ(badge->getParentFrame(), window->getTitlePanel().get());
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "");
    window->setTitle("Сумка", 0);
    EXPECT_EQ(badge->getParentFrame(), nullptr);
    EXPECT_EQ(window->getTitleWidget(), nullptr);
}

TEST_F(WindowTest, TitleAreasStartDragsAndTheRibbonRises) {
    auto window = GUIWindow2::create("big", 3, 0);
    window->setSize(400, 300);
    window->setPosition(100, 100, 0x24);
    gui->addChild(window);
    ASSERT_NE(window->getSuperTitlePanel(), nullptr);
    EXPECT_GT(window->getSuperTitleRise(), 0);
    // The bounding box includes the ribbon above the window, although the window's own height
    // stays 300.
    EXPECT_EQ(window->getBoundingBox().height, 300.f + static_cast<float>(window->getSuperTitleRise()));
    auto panel = window->getTitlePanel();
    // canStartDragAt takes world coordinates, so the point inside the panel is converted first.
    // The point (300, 150) below lies in the body of a window that starts at (100, 100).
    const cocos2d::CCPoint inPanel = panel->nodeToWorld(cocos2d::CCPoint(5, 5));
    EXPECT_TRUE(window->canStartDragAt(inPanel));
    EXPECT_FALSE(window->canStartDragAt(cocos2d::CCPoint(300, 150)));
    window->setSubtitle("Лента");
    EXPECT_EQ(window->getSuperTitleLabel()->getStoredText(), "ЛЕНТА");
}

TEST_F(WindowTest, HelpButtonNeedsATutorialAndStartsIt) {
    auto window = GUIWindow2::create("smithy", 1, 0);
    window->setSize(300, 200);
    window->setHelpVisible(true);
    EXPECT_FALSE(window->getHelpButton()->isVisible());  // no "clientTutorials" entry

    addTutorial("smithy");
    // Switching help off and on makes the window look the topic up again now that it exists.
    window->setHelpVisible(false);
    window->setHelpVisible(true);
    ASSERT_TRUE(window->getHelpButton()->isVisible());

    click(*window->getHelpButton(), {window->getHelpButton().get(), window.get()});
    const auto& starts = tutorialStarts.requests();
    ASSERT_EQ(starts.size(), 1u);
    // The topic defaults to the window's name, and a start from the button is passed as forced.
    EXPECT_EQ(starts[0], std::make_pair(std::string("smithy"), true));

    // This sender uses the help button's id but is not the button. The window checks who sent the
    // click as well as the id, so the number of starts stays at 1.
    auto stranger = std::make_shared<GUIWidget>();
    stranger->setTarget(window.get(), GUIWindow2::kHelpButtonId);
    click(*stranger, {stranger.get(), window.get()});
    EXPECT_EQ(tutorialStarts.requests().size(), 1u);

    // A new topic is looked up at once: an unknown one hides the button without another
    // setHelpVisible call.
    window->setHelpTopic("no tutorial");
    EXPECT_FALSE(window->getHelpButton()->isVisible());
}

TEST_F(WindowTest, TitleBarButtonsAndTheRightEdge) {
    auto window = GUIWindow2::create("forge", 1, 0);
    window->setSize(500, 300);
    addTutorial("forge");
    window->setHelpVisible(true);
    // The halved border is rounded down before doubling, so an odd border loses a unit: with a
    // border of 13 the edge would be 500 - 2 * 6 = 488. From this edge leftwards come the close
    // button, the help button and the added buttons.
    const int edge = window->getWidth() - 2 * (window->getBody()->getLeftBorder() / 2);
    auto help = window->getHelpButton();
    auto close = window->getCloseButton();
    EXPECT_EQ(close->getRight(), edge);
    EXPECT_EQ(help->getRight(), edge - close->getWidth());
    const int panelWidth = window->getTitlePanel()->getWidth();

    // Hiding the close button hands its width over: the help button moves to the edge and the
    // title panel grows by the same amount.
    window->setCloseButtonVisible(false);
    EXPECT_FALSE(window->isCloseButtonVisible());
    EXPECT_EQ(help->getRight(), edge);
    EXPECT_EQ(window->getTitlePanel()->getWidth(), panelWidth + close->getWidth());
    window->setCloseButtonVisible(true);

    int runs = 0;
    // The return value is the button's index, which getTitleButton takes; an index past the end
    // gives null. A null callback is accepted.
    EXPECT_EQ(window->addTitleButton("Раз", [&runs] { ++runs; }), 0);
    EXPECT_EQ(window->addTitleButton("Два", nullptr), 1);
    EXPECT_EQ(window->addTitleButton("Три", nullptr), 2);
    auto first = window->getTitleButton(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window->getTitleButton(5), nullptr);
    EXPECT_EQ(window->getTitleButtonsWidth(),
              close->getWidth() + help->getWidth() + window->getTitleButtons()->getWidth());
    EXPECT_EQ(window->getTitleButtons()->getRight(), edge - close->getWidth() - help->getWidth());
    // The callback runs from the button's own update, so the window is not in the list.
    click(*first, {first.get()});
    EXPECT_EQ(runs, 1);

    // Hiding the extra buttons also empties their list, so the next one added gets index 0 again.
    window->hideTitleExtra();
    EXPECT_FALSE(window->getTitleButtons()->isVisible());
    EXPECT_EQ(window->addTitleButton("Снова", nullptr), 0);
}

TEST_F(WindowTest, OpenAndClosePostBusEventsAndLogRecords) {
    qm::test::BusRecorder bus({BusEvent::kWindowOpened, BusEvent::kWindowClosed, BusEvent::kLogRecord});
    auto window = GUIWindow2::create("inventory", 1, 0);
    window->setTag(42);
    gui->addChild(window);

    struct Case {
        bool open;
        int event;
        std::string message;
    };
    // Open has to come first, since the second round closes the window that the first one opened.
    // The event's module is the window's name and its id is the window's tag.
    for (const Case& c : {Case{true, BusEvent::kWindowOpened, "onOpen: inventory"},
                          Case{false, BusEvent::kWindowClosed, "onClose: inventory"}}) {
        bus.events.clear();
        if (c.open)
            window->open();
        else
            window->close();
        EXPECT_EQ(bus.count(c.event), 0u);  // posted, not dispatched
        Model::getInstance()->flush();
        ASSERT_EQ(bus.count(c.event), 1u);
        const EventParams params = bus.of(c.event)[0];
        EXPECT_EQ(boost::any_cast<std::string>(params.at("module")), "inventory");
        EXPECT_EQ(boost::any_cast<int>(params.at("id")), 42);
        // The log record needs the main-thread queue drained as well as the bus, so it is read
        // after this step and not after the flush above.
        qm::test::drainMainThreadAndBus();
        auto records = bus.records("GUIWindow2");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->getCategory(), 2);
        EXPECT_EQ(records[0]->getMessage(), c.message);
    }
}

TEST_F(WindowTest, FittingUsesTheMainScreen) {
    struct Case {
        int kind;
        float aspect;
    };
    // Height comes first, as the screen's less the ribbon and fixed margins; width is height times
    // aspect, capped at the room between the side margins. Aspect 10 is there to reach the cap,
    // and kind 3 gives up a further S(36).
    for (const Case& c : {Case{1, 1.f}, Case{1, 10.f}, Case{3, 1.f}}) {
        auto window = GUIWindow2::create("fit", c.kind, 0);
        window->fitToScreen(c.aspect);
        const int rise = window->getSuperTitleRise() + (c.kind == 3 ? S(36.f) : 0);
        const int height = 720 - rise - S(148.f);
        const int available = 1120 - 2 * S(120.f);
        EXPECT_EQ(window->getHeight(), height) << c.kind;
        EXPECT_EQ(window->getWidth(),
                  std::min(available, static_cast<int>(static_cast<float>(height) * c.aspect)));
        // The top is lowered by the ribbon's rise so that the ribbon still fits on the screen, and
        // x = 560 is the middle of 1120.
        EXPECT_EQ(window->getTop(), 720 - rise);
        EXPECT_EQ(window->getX(), 560);
    }
    auto full = GUIWindow2::create("full", 2, 0);
    // Filling ignores the margins and leaves room for the ribbon alone.
    full->fillScreen();
    EXPECT_EQ(full->getWidth(), 1120);
    EXPECT_EQ(full->getHeight(), 720 - full->getSuperTitleRise());

    // The screen's side paddings (the main screen's menu column and its gap): a wide window
    // keeps clear of them when they are wider than the standard margin, and of the standard
    // margin when they are narrower.
    struct Sides {
        int left;
        int right;
    };
    // One margin serves both sides, which keeps the window centred: with paddings 0 and 90, and 90
    // above the standard margin, the width is 1120 - 2 * 90 = 940.
    for (const Sides& sides : {Sides{S(60.f), S(60.f)}, Sides{70, 70}, Sides{0, 90}, Sides{96, 0}}) {
        gui->setPadding(sides.left, 0, sides.right, 0);
        // The column is 4 units narrower than the right padding, for example 86 for 90; the lower
        // bound of 1 keeps the width positive when the padding is 0.
        auto column = GUIFrame::create(std::max(sides.right - 4, 1), 600);
        gui->addChild(column);
        column->setPosition(1120, 0, GUIWidget::kAlignRight | GUIWidget::kAlignBottom);
        auto wide = GUIWindow2::create("wide", 2, 0);
        gui->addChild(wide);
        wide->fitToScreen(10.f);
        const int margin = std::max({S(120.f), sides.left, sides.right});
        EXPECT_EQ(wide->getWidth(), 1120 - 2 * margin) << sides.left << " " << sides.right;
        EXPECT_LE(wide->getRight(), column->getLeft()) << "the window covers the column";
        EXPECT_GE(wide->getLeft(), sides.left);
        EXPECT_LE(wide->getRight(), 1120 - sides.right);
        EXPECT_EQ(wide->getX(), 560);
        gui->removeChild(wide);
        gui->removeChild(column);
    }
    gui->setPadding(0, 0, 0, 0);

    // With this pointer empty getScreen returns null, and both calls below must leave the size as
    // it was.
    services->screen.reset();  // no main screen: nothing happens
    auto alone = GUIWindow2::create("alone", 1, 0);
    alone->setSize(100, 100);
    alone->fitToScreen(1.f);
    alone->fillScreen();
    EXPECT_EQ(alone->getWidth(), 100);
}

}  // namespace
