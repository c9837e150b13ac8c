/*
 * Checks the widgets that createEventCounter builds from a counter template's type: progress,
 * balance, text and timer. Each case goes through the fixture's counter(), which stores one
 * template for event 8, marks that event as running with the given attributes and returns the
 * widget made from the two. The cases cast the result to the expected class and read back its
 * labels, bars, fonts or layout. The timer case also moves the fixture's clock by hand to see when
 * the label is written.
 */
#include <gtest/gtest.h>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/service/events/GUIBalanceEventCounter.h"
#include "modules/service/events/GUIProgressEventCounter.h"
#include "modules/service/events/GUITextEventCounter.h"
#include "modules/service/events/GUITimeEventCounter.h"
#include "modules/service/events/tests/EventsTestSupport.h"

namespace qm::test {
namespace {

class EventCountersTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        storeEvents({{8, "Ярмарка", 0, 0, false, {2}}});
    }
    /// One counter template of event 8 with the fields, the event running with the attrs.
    std::shared_ptr<GUIBaseEventCounter> counter(core::Amf tpl,
                                                 std::initializer_list<std::pair<std::string, core::Amf>> attrs) {
        tpl["id"] = 1;
        tpl["eventId"] = 8;
        // The template id is 1 on each call, so front() below is the template just passed in, even
        // when a case calls this in a loop.
        storeCounters({tpl});
        // Half a second past the whole 90: the label turns at each half second of the clock.
        model().replaceAll(list({info(8, true, now + 90.5, attrs, true)}));
        return createEventCounter(8, World::getInstance()->getEventCounters(8).front(), 300);
    }
};

TEST_F(EventCountersTest, ProgressShowsValueOverMaximumAndSwapsItsBars) {
    struct Case {
        int value;
        double maxValue;
        int percent;
        const char* caption;
    };
    // 7 of 20 is 35 percent, and 1 of 3 is cut from 33.3 to 33. A maximum of 0 is shown as 1, so
    // the caption reads 1/1 with a full bar. With 3 of 1 the bar stops at 100 while the caption
    // keeps the real 3/1.
    for (const Case& c : {Case{7, 20, 35, "Посещения: <b>{sys 7/20, #bbdc1e}</b>"},
                          Case{1, 3, 33, "Посещения: <b>{sys 1/3, #bbdc1e}</b>"},
                          Case{1, 0, 100, "Посещения: <b>{sys 1/1, #bbdc1e}</b>"},
                          Case{1, 1, 100, "Посещения: <b>{sys 1/1, #bbdc1e}</b>"},
                          Case{3, 1, 100, "Посещения: <b>{sys 3/1, #bbdc1e}</b>"}}) {
        auto made = counter(object({{"type", "progress"}, {"title", "Посещения"}, {"attr", "visits"}, {"maxValue", c.maxValue}}),
                            {{"visits", c.value}});
        auto* progress = dynamic_cast<GUIProgressEventCounter*>(made.get());
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->getBigBar() && progress->getSmallBar());
        EXPECT_EQ(progress->getBigBar()->getPercent(), c.percent) << c.value << "/" << c.maxValue;
        EXPECT_EQ(progress->getSmallBar()->getPercent(), c.percent);
        EXPECT_EQ(progress->getCaption()->getText(), c.caption);
        progress->setExpanded(false);
        EXPECT_FALSE(progress->getBigBar()->isVisible());
        EXPECT_TRUE(progress->getSmallBar()->isVisible());
        progress->setExpanded(true);
        EXPECT_TRUE(progress->getBigBar()->isVisible());
        EXPECT_FALSE(progress->getSmallBar()->isVisible());
    }
    // 2,000,000,000 times 100 is 200,000,000,000, far above the 32-bit limit of 2,147,483,647.
    EXPECT_EQ(GUIProgressEventCounter::percentOf(2000000000, 3), 100) << "computed in 64 bits, then clamped";
}

TEST_F(EventCountersTest, BalanceWeighsTheTwoSides) {
    struct Case {
        int wolves, bears, percent;
    };
    // The share is the first side over the sum of both: 1 and 3 give 1/4, or 25. With 0 and 0
    // there is no sum to divide by, and the sides count as even at 50. The pair 3 and -2 works out
    // at 3/1, or 300; that row skips the percentage check below and covers the side labels and the
    // caption.
    for (const Case& c : {Case{0, 0, 50}, Case{0, 5, 0}, Case{5, 0, 100}, Case{1, 3, 25}, Case{3, -2, 300}}) {
        auto made = counter(object({{"type", "balance"}, {"title", "Охота"}, {"attr", "wolves"}, {"attr2", "bears"},
                                    {"label", "Волки"}, {"label2", "Медведи"}, {"color", 0x3366CC}, {"color2", 0xCC3333}}),
                            {{"wolves", c.wolves}, {"bears", c.bears}});
        auto* balance = dynamic_cast<GUIBalanceEventCounter*>(made.get());
        ASSERT_NE(balance, nullptr);
        if (c.percent <= 100) {
            EXPECT_EQ(GUIBalanceEventCounter::percentOf(c.wolves, c.bears), c.percent);
            EXPECT_EQ(balance->getBigBar()->getPercent(), c.percent) << c.wolves << ":" << c.bears;
        }
        EXPECT_EQ(balance->getLeftSide()->getText(), "Волки: " + std::to_string(c.wolves));
        EXPECT_EQ(balance->getRightSide()->getText(), "Медведи: " + std::to_string(c.bears));
        EXPECT_EQ(balance->getCaption()->getText(), "Охота");
    }
}

TEST_F(EventCountersTest, TextCounterSwapsFontsAndOtherTypesMakeNothing) {
    auto made = counter(object({{"type", "text"}, {"title", "Загляните на ярмарку"}}), {});
    auto* text = dynamic_cast<GUITextEventCounter*>(made.get());
    ASSERT_NE(text, nullptr);
    text->setExpanded(false);
    EXPECT_EQ(text->getView()->currentStyle().m_fontPath, "static/data/font/normal.fnt");
    EXPECT_EQ(text->getView()->getText(), "Загляните на ярмарку");
    text->setExpanded(true);
    EXPECT_EQ(text->getView()->currentStyle().m_fontPath, "static/data/font/normal_bold.fnt");
    // Read again after the font swap, because a change of style must not lose the text.
    EXPECT_EQ(text->getView()->getText(), "Загляните на ярмарку");
    // A type without a widget class gives a null pointer, which callers have to expect.
    EXPECT_EQ(counter(object({{"type", "gauge"}}), {}), nullptr);
}

TEST_F(EventCountersTest, TimerChangesItsLabelOncePerSecondAndStopsAtZero) {
    auto made = counter(object({{"type", "timer"}, {"title", "До конца"}}), {});
    auto* timer = dynamic_cast<GUITimeEventCounter*>(made.get());
    ASSERT_NE(timer, nullptr);
    timer->setExpanded(true);
    EXPECT_EQ(timer->getTitleLabel()->getText(), "До конца:");
    EXPECT_EQ(timer->getTimeLabel()->getText(), Utils::formatDuration(90, false, 2));
    EXPECT_EQ(timer->getLayoutMode(), GUIFrame::kLayoutVertical);
    EXPECT_EQ(timer->getTimeLabel()->getFontPath(), "static/data/font/large_bold.fnt");
    // Building and expanding the counter may already have written the label, so the sets are
    // counted from here.
    const int before = timer->getTimeSets();
    // 120 frames of 1/60 s bring the time left from 90.5 to 88.5, so the label goes 90, 89, 88:
    // two sets, not one per frame.
    for (int frame = 0; frame < 120; ++frame) {
        now += 1.0 / 60.0;
        timer->update(1.f / 60.f);
    }
    EXPECT_EQ(timer->getTimeSets() - before, 2);
    // The clock jumps 200 seconds while update() is told of only 0.1, so the label has to follow
    // the server clock and not the summed frame times. The time left is 88.5 - 200, and a negative
    // rest shows as 0.
    now += 200;
    timer->update(0.1f);
    EXPECT_EQ(timer->getTimeLabel()->getText(), Utils::formatDuration(0, false, 2));
    const int afterEnd = timer->getTimeSets();
    now += 5;
    timer->update(0.1f);
    EXPECT_EQ(timer->getTimeSets(), afterEnd) << "no more sets after the end";
    timer->setExpanded(false);
    EXPECT_EQ(timer->getLayoutMode(), GUIFrame::kLayoutHorizontal);
    EXPECT_EQ(timer->getTimeLabel()->getFontPath(), "static/data/font/normal.fnt");
    // Compact: the time stands right of the title.
    EXPECT_GT(timer->getTimeLabel()->getPosition().x, timer->getTitleLabel()->getPosition().x);
}

}  // namespace
}  // namespace qm::test
