// The tooltip manager on a 1120 x 720 main screen (numbers, replacing and hiding, placement beside
// the pointer, the click that shows a widget's own tooltip, the hover delay) and its own tooltip
// kinds: text and timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUITextAlt.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/tooltips/tests/TooltipFixture.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

using qm::test::bag;
using qm::test::rgb;
using qm::test::TooltipTest;

namespace {

// ---- manager ----------------------------------------------------------------------------------

TEST_F(TooltipTest, ManagerIsOneFullScreenLayerAboveItsSiblings) {
    EXPECT_EQ(manager->getWidth(), 1120);
    EXPECT_EQ(manager->getHeight(), 720);
    EXPECT_TRUE(manager->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    EXPECT_TRUE(manager->hasFlags(GUIWidget::kFlagIgnoreInput));
    EXPECT_TRUE(manager->hasFlags(GUIWidget::kFlagRaiseOnActivate));
    EXPECT_EQ(manager->getParentFrame(), gui.get());
    // Refreshing again, or entering the world, makes no second manager.
    gui->refreshHud();
    gui->setState(4);
    gui->setState(5);
    EXPECT_EQ(gui->getAltManager(), manager);
    int managers = 0;
    for (const auto& child : gui->getChildren())
        managers += dynamic_cast<GUIAltManager*>(child.get()) ? 1 : 0;
    EXPECT_EQ(managers, 1);
}

TEST_F(TooltipTest, NumbersRiseByOneAndANewTooltipReplacesTheShownOne) {
    auto a = GUIWidget::create();
    auto b = GUIWidget::create();
    const int before = GUIAltManager::getAltCounter();
    const int first =
        gui->showAlt(a.get(), EventParams{{"type", std::string("text")}, {"text", std::string("A")}});
    EXPECT_EQ(first, before + 1);
    auto altA = manager->getAlt();
    ASSERT_TRUE(altA);
    const int second =
        gui->showAlt(b.get(), EventParams{{"type", std::string("text")}, {"text", std::string("B")}});
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GUIAltManager::getAltCounter(), second);
    EXPECT_EQ(altA->getParentFrame(), nullptr);
    EXPECT_EQ(manager->getChildCount(), 1);

    // A's stale number leaves B's tooltip; any number below 0 removes it.
    gui->hideAlt(first);
    EXPECT_TRUE(manager->getAlt());
    EXPECT_EQ(manager->getAltNumber(), second);
    gui->hideAlt(-1);
    EXPECT_FALSE(manager->getAlt());
    EXPECT_EQ(manager->getAltNumber(), 0);
    EXPECT_EQ(manager->getChildCount(), 0);

    // The numbers belong to the process: a new manager goes on counting.
    auto other = GUIAltManager::create();
    EXPECT_EQ(other->showAlt(a.get(), EventParams{{"type", std::string("text")}}), second + 1);
    EXPECT_EQ(gui->showAlt(b.get(), EventParams{{"type", std::string("text")}}), second + 2);
}

// ---- placement --------------------------------------------------------------------------------

TEST_F(TooltipTest, TooltipOpensAwayFromTheNearerSideAndStaysAboveTheBottom) {
    auto alt = std::make_shared<GUIBaseAlt>(EventParams{});
    alt->init();
    alt->setSize(200, 100);
    manager->addChild(alt);
    struct Case {
        float x, y;
        int height;
        int left, top, bottom;  // -1: not checked
    };
    const Case cases[] = {
        // Right half: the right edge away from the pointer, the top edge below it.
        {900, 400, 100, 900 - S(20) - 199, 400 - S(20), -1},
        // Left half: the left edge beside the pointer.
        {100, 400, 100, 100 + S(60), 400 - S(20), -1},
        // Near the bottom: above the pointer.
        {100, 50, 100, 100 + S(60), -1, 50 + S(20)},
        // Too tall for either side: 20 px above the bottom.
        {100, 50, 700, 100 + S(60), -1, S(20)},
        // The middle column counts as the left half.
        {560, 400, 100, 560 + S(60), 400 - S(20), -1},
    };
    for (const Case& c : cases) {
        alt->setSize(200, c.height);
        pointAt(c.x, c.y);
        alt->followCursor(20, 60, 20);
        EXPECT_EQ(alt->getLeft(), c.left) << c.x << "," << c.y;
        if (c.top >= 0) EXPECT_EQ(alt->getTop(), c.top) << c.x << "," << c.y;
        if (c.bottom >= 0) EXPECT_EQ(alt->getBottom(), c.bottom) << c.x << "," << c.y;
    }
    pointAt(900, 400);
    alt->followCursor(20, 60, 20);
    alt->setSize(200, 100);
    alt->followCursor(20, 60, 20);
    EXPECT_EQ(alt->getRight(), 900 - S(20));
}

TEST_F(TooltipTest, ShownTooltipFollowsThePointerEveryFrame) {
    pointAt(100, 400);
    gui->showAlt(nullptr, EventParams{{"type", std::string("text")}, {"text", std::string("Привет")}});
    auto alt = manager->getAlt();
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getLeft(), 100 + S(60));
    pointAt(1000, 500);
    gui->updateTree(0.016f);
    EXPECT_EQ(alt->getRight(), 1000 - S(20));
    EXPECT_EQ(alt->getTop(), 500 - S(20));
}

// ---- showing from widgets ---------------------------------------------------------------------

TEST_F(TooltipTest, ClickWithTheShowIdShowsTheSendersTooltipAtOnce) {
    auto widget = GUIWidget::create();
    widget->setSize(50, 20);
    widget->setAltText("Подробнее", true);
    widget->setTarget(gui.get(), MainGUI::kShowAltOnClickId);
    gui->addChild(widget);

    widget->postUiEvent(GUIWidget::kUiPressed, UiEventPoint{});
    updateAll({widget.get(), gui.get()});
    EXPECT_FALSE(manager->getAlt());

    widget->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    updateAll({widget.get(), gui.get()});
    auto alt = shown<GUITextAlt>();
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getTextView()->getText(), "Подробнее");
    // The manager came to the front of the main screen's children.
    EXPECT_GT(manager->getZOrder(), widget->getZOrder());
}

TEST_F(TooltipTest, HoveredWidgetShowsItsTooltipAfterOneSecondOnceTheWorldIsEntered) {
    World::getInstance()->setMainGUI(nullptr);
    auto screen = MainGUI::create();
    World::getInstance()->setMainGUI(screen);
    auto widget = GUIWidget::create();
    widget->setSize(50, 20);
    widget->setAltText("Подсказка к кнопке", true);
    screen->addChild(widget);
    widget->setHovered(true);
    screen->updateTree(1.5f);  // no manager before the world
    EXPECT_FALSE(screen->getAltManager());

    widget->hideAlt(false);
    widget->setHovered(false);
    widget->setHovered(true);
    screen->setState(4);
    ASSERT_TRUE(screen->getAltManager());
    screen->updateTree(0.6f);
    EXPECT_FALSE(screen->getAltManager()->getAlt());
    screen->updateTree(0.6f);
    auto alt = std::dynamic_pointer_cast<GUITextAlt>(screen->getAltManager()->getAlt());
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getTextView()->getText(), "Подсказка к кнопке");
    EXPECT_EQ(widget->getAltId(), screen->getAltManager()->getAltNumber());
    // The hover ends: the widget's own number hides it.
    widget->setHovered(false);
    EXPECT_FALSE(screen->getAltManager()->getAlt());
    World::getInstance()->setMainGUI(gui);
}

// ---- text and timer ---------------------------------------------------------------------------

TEST_F(TooltipTest, TextTooltipDefaultsWrapsAt600AndPassesTheSmilesSwitch) {
    gui->showAlt(nullptr, EventParams{{"type", std::string("text")}, {"text", std::string()}});
    auto empty = shown<GUITextAlt>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getTextView()->getText(), "Подсказка");
    EXPECT_TRUE(empty->getTextView()->currentStyle().m_smilesAllowed);
    EXPECT_EQ(rgb(empty->getTextView()->currentStyle().m_color), rgb(Gui::getNamedColor("title")));
    // A short hint: the panel hugs the text.
    EXPECT_EQ(empty->getWidth(), empty->getTextView()->getWidth() + 2 * S(16));
    EXPECT_LT(empty->getWidth(), S(600));

    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "длинная подсказка ";
    gui->showAlt(nullptr, EventParams{{"type", std::string("text")},
                                      {"text", longText},
                                      {"allowSmiles", false},
                                      {"color", std::string("#102030")},
                                      {"font", Gui::getSmallFontPath()}});
    auto wrapped = shown<GUITextAlt>();
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->getTextView()->getWidth(), S(600));
    EXPECT_EQ(wrapped->getWidth(), S(600) + 2 * S(16));
    EXPECT_EQ(wrapped->getHeight(), wrapped->getTextView()->getHeight() + 2 * S(8));
    // The long text wraps into several lines of the view.
    EXPECT_GT(wrapped->getTextView()->getHeight(), 3 * empty->getTextView()->getHeight());
    const RichTextStyle& style = wrapped->getTextView()->currentStyle();
    EXPECT_FALSE(style.m_smilesAllowed);
    EXPECT_EQ(rgb(style.m_color), rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(style.m_fontPath, Gui::getSmallFontPath());
}

TEST_F(TooltipTest, TimerCountsDownToTheFinishTextOnTheServerClock) {
    const std::string text = "Бодрость восстановится через %s";
    gui->showAlt(nullptr, EventParams{{"type", std::string("timer")},
                                      {"text", text},
                                      {"finishText", std::string("Бодрость восстановлена")},
                                      {"finishTime", now + 65.0}});
    auto timer = shown<GUITimerAlt>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getLabel()->getText(), formatString(text, Utils::formatDuration(65, false, 2)));
    now += 5.5;
    gui->updateTree(0.016f);
    EXPECT_EQ(timer->getLabel()->getText(), formatString(text, Utils::formatDuration(59, false, 2)));
    now += 60.0;  // 0.5 s past the finish
    gui->updateTree(0.016f);
    EXPECT_EQ(timer->getLabel()->getText(), "Бодрость восстановлена");

    // A finish in the past: the closing text from the first frame; no texts: "Таймер".
    gui->showAlt(nullptr, EventParams{{"type", std::string("timer")},
                                      {"text", text},
                                      {"finishText", std::string("Готово")},
                                      {"finishTime", now - 1.0}});
    EXPECT_EQ(shown<GUITimerAlt>()->getLabel()->getText(), "Готово");
    gui->showAlt(nullptr, bag("timer"));
    EXPECT_EQ(shown<GUITimerAlt>()->getLabel()->getText(), "Таймер");
    // A text without a directive is shown as it is.
    gui->showAlt(nullptr, EventParams{{"type", std::string("timer")},
                                      {"text", std::string("Скоро")},
                                      {"finishTime", now + 1.0e12}});
    EXPECT_EQ(shown<GUITimerAlt>()->getLabel()->getText(), "Скоро");
}

// ---- pixels -----------------------------------------------------------------------------------

TEST_F(TooltipTest, TextTooltipDrawsItsPanelAndItsText) {
    gui->showAlt(nullptr, EventParams{{"type", std::string("text")}, {"text", std::string("Щит")}});
    auto alt = shown<GUITextAlt>();
    ASSERT_TRUE(alt);
    const int w = alt->getWidth(), h = alt->getHeight();
    render(*alt, w, h);
    const auto panel = rgb(240, 225, 165);
    EXPECT_EQ(at(1, 1), panel);
    EXPECT_EQ(at(w - 2, 1), panel);
    EXPECT_EQ(at(1, h - 2), panel);
    EXPECT_EQ(at(w - 2, h - 2), panel);
    EXPECT_EQ(at(w / 2, 2), panel);
    // Some pixel of the label's box is not the panel: the glyphs.
    const auto& view = *alt->getTextView();
    int glyphs = 0;
    for (int y = view.getBottom(); y <= view.getTop(); ++y)
        for (int x = view.getLeft(); x <= view.getRight(); ++x) glyphs += at(x, y) != panel ? 1 : 0;
    EXPECT_GT(glyphs, 5);
}

}  // namespace
