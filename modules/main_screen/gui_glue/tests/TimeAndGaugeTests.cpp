/*
 * Checks the text, state and drawing of the time and gauge widgets by driving them directly and
 * reading their labels, sizes or pixels. The timer cases step update() by hand, so elapsed time is
 * exact and no real clock is involved. The circle case renders into a small frame and samples
 * pixels, while the belt case reads visibility and positions after each relayout. The cases share
 * the World singleton, whose tables the fixture empties after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUITimer.h"
#include "gui/GUITimePeriod.h"
#include "gui/GUICircleProgressBar.h"
#include "modules/main_screen/hud/GUIBeltProgress.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/widgets/GUIProgressBar.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using qm::test::rgb;
using qm::test::MainScreenToolkitTest;

namespace {

class TimeTest : public MainScreenToolkitTest {
protected:
    void TearDown() override {
        // World outlives a test, so item templates and qualities left here would reach the next
        // case.
        World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
        World::getInstance()->setQualities(AmfLongMap<Quality>());
        MainScreenToolkitTest::TearDown();
    }
};

TEST_F(TimeTest, CountdownEndsAtExactlyZero) {
    auto timer = GUITimer::create("", Gui::getNormalFontPath());
    timer->setMode(2);
    timer->setTime(1.5);
    timer->start(true);
    // Six steps of 0.25 make exactly 1.5, and both are exact in binary, so the time can be
    // compared with 0.0 without a tolerance.
    for (int i = 0; i < 6; ++i) timer->update(0.25f);
    EXPECT_EQ(timer->getTime(), 0.0);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->getLabel()->getText(), "00:00");
    // A finished countdown ignores further updates, so the time never goes negative.
    timer->update(1.f);
    EXPECT_EQ(timer->getTime(), 0.0);
    // Counting up.
    timer->start(false);
    timer->update(2.f);
    EXPECT_EQ(timer->getLabel()->getText(), "00:02");
    EXPECT_EQ(timer->getWidth(), timer->getLabel()->getWidth());
}

TEST_F(TimeTest, ModesFormatTheTime) {
    struct Case {
        int mode;
        double seconds;
        std::string text;
    };
    const double dayHourMinuteSecond = 86400 + 3600 + 60 + 1;
    // Fractions are cut, not rounded (65.9 gives 01:05), and larger units that a mode lacks are
    // dropped: mode 3 loses the day of 90061, mode 1 shows 125 as 05. An unknown mode empties the
    // text, prefix included.
    const Case cases[] = {
        {2, 65.9, "T 01:05"},
        {3, dayHourMinuteSecond, "T 01:01:01"},
        {0, dayHourMinuteSecond, "T 1d, 1h"},
        {0, 59, "T 0m, 59s"},
        {0, 7260, "T 2h, 1m"},
        {1, 125, "T 05"},
        {1, 75, "T 15"},
        {4, 36000 + 540, "T 10:09"},
        {4, 3600, "T 01:00"},
        {2, 600 + 10, "T 10:10"},
        {7, 5, ""},
    };
    auto timer = GUITimer::create("T ", Gui::getNormalFontPath());
    for (const Case& c : cases) {
        timer->setTime(c.seconds);
        // The mode is set after the time and no update follows, so setMode itself has to rewrite
        // the label.
        timer->setMode(c.mode);
        EXPECT_EQ(timer->getLabel()->getText(), c.text) << c.mode << " " << c.seconds;
    }
}

TEST_F(TimeTest, PeriodsUseTheLocalizedUnits) {
    // Zero units are skipped unless the whole period is 0. A month counts 30 days and a year 360,
    // so the last sum splits into one year, one month and one week.
    const std::pair<int, std::string> cases[] = {{0, "0с. "},
                                                 {60, "1м. "},
                                                 {3661, "1ч. 1м. 1с. "},
                                                 {90000, "1д. 1ч. "},
                                                 {31104000 + 2592000 + 604800, "1г. 1мес. 1н. "}};
    for (const auto& c : cases) EXPECT_EQ(GUITimePeriod::formatPeriod(c.first), c.second) << c.first;
    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.m_color = cocos2d::ccColor3B{1, 2, 3};
    auto period = GUITimePeriod::create(60, style);
    auto label = period->getLabel();
    // A new period rewrites the existing label, so a held pointer and its colour stay valid.
    period->setPeriod(3661);
    EXPECT_EQ(period->getLabel(), label);
    EXPECT_EQ(label->getText(), "1ч. 1м. 1с. ");
    EXPECT_EQ(label->getColor().b, 3);
}

TEST_F(TimeTest, CircleFillsFromTheTopInItsDirection) {
    const cocos2d::ccColor3B fill{255, 0, 0};
    auto gauge = GUICircleProgressBar::create("", "", "", fill);
    gauge->setSize(40, 40);
    auto holder = make<GUIFrame>();
    holder->setSize(40, 40);
    holder->addChild(gauge);
    gauge->setPosition(0, 0, GUIWidget::kAlignDefault);
    for (bool clockwise : {false, true}) {
        gauge->setProgress(0.25f, clockwise);
        render(*holder, 40, 40);
        // The centre is (20, 20) and y grows upwards. The first two points lie mid-quarter on
        // either side of the top, so a 0.25 fill covers just one of them.
        const auto left = at(12, 28), right = at(28, 28), below = at(20, 10);
        EXPECT_EQ(clockwise ? right : left, rgb(fill)) << clockwise;
        EXPECT_EQ(clockwise ? left : right, rgb(0, 0, 0)) << clockwise;
        EXPECT_EQ(below, rgb(0, 0, 0)) << clockwise;
    }
}

TEST_F(TimeTest, BeltGaugeGivesWayWhenNarrow) {
    auto belt = GUIBeltProgress::create();
    // The bar is made without a font: no label.
    EXPECT_FALSE(belt->getBar()->getLabel());
    // A zero maximum must not divide: the bar rests at 50 and the count shows a placeholder.
    belt->setProgress(3, 0);
    EXPECT_EQ(belt->getBar()->getPercent(), 50);
    EXPECT_EQ(belt->getCountLabel()->getText(), " 00:00 ");
    belt->setProgress(1, 3);
    EXPECT_EQ(belt->getBar()->getPercent(), 33);
    EXPECT_EQ(belt->getCountLabel()->getText(), " 1:3 ");
    const int captionW = belt->getCaption()->getWidth();
    const int countW = belt->getCountLabel()->getWidth();
    // Measured after the count text is set, since that text decides its width. The final 50 is
    // slack, so taking off 60 below falls 10 short of the other terms.
    const int wide = captionW + countW + static_cast<int>(scaleToScreen(4.f)) + S(80) + 50;
    belt->relayout(static_cast<float>(wide));
    EXPECT_TRUE(belt->getCountLabel()->isVisible());
    EXPECT_TRUE(belt->getCaption()->isVisible());
    EXPECT_EQ(belt->getBar()->getLeft(), captionW);

    // Just too narrow for the count.
    belt->relayout(static_cast<float>(wide - 60));
    EXPECT_FALSE(belt->getCountLabel()->isVisible());
    EXPECT_TRUE(belt->getCaption()->isVisible());
    // Too narrow for the caption as well: the bar starts at S(4).
    belt->relayout(static_cast<float>(S(40)));
    EXPECT_FALSE(belt->getCountLabel()->isVisible());
    EXPECT_FALSE(belt->getCaption()->isVisible());
    EXPECT_EQ(belt->getBar()->getLeft(), static_cast<int>(scaleToScreen(4.f)));
}

}  // namespace
