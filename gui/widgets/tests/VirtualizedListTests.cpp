/*
 * Drives a list panel that creates widgets only for the rows near its view, using a provider that
 * records each row requested and each selection change. Rows flow from the provider through a
 * cache of pages into the panel's content, while change notices travel back from the provider to
 * the panel listening to it. Time passes only through explicit updates, so scrolling, gliding and
 * rebuilding are stepped frame by frame. The page cache is also tested on its own, without a
 * panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "gui/GUISprite.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

namespace {

using Row = std::shared_ptr<GUIWidget>;

/// A provider of solid rows that records what the panel asks of it.
class RecordingProvider final : public ItemsProvider<int, Row> {
public:
    RecordingProvider(int count, int extent) : count(count), extent(extent) {}
    int getCount() override { return count; }
    Row getItem(const int& index) override {
        // Recorded before the range check, so requests beyond either end show up in the log too.
        asked.push_back(index);
        if (index < 0 || index >= count) return nullptr;
        // Each request makes a new widget, so a changed address means that the row was fetched
        // again.
        auto row = std::make_shared<qm::test::SolidWidget>(cocos2d::ccColor3B{200, 30, 30});
        row->init();
        row->setSize(rowWidth, extent);
        return row;
    }
    void selectItem(Row& row) override { selected.push_back(row); }
    void deselectItem(Row& row) override { deselected.push_back(row); }
    void clear() override { count = 0; }
    // The tests pass type 0 with the rows that changed, 1 with no rows for a reset, and 2 with the
    // row to select.
    void notify(int type, const std::vector<int>& indices) { notifyChanged(type, indices); }

    int count;
    int extent;
    // Set to 0 by a test to model rows that have no width of their own.
    int rowWidth = 100;
    std::vector<int> asked;
    std::vector<Row> selected;
    std::vector<Row> deselected;
};

class VirtualizedListTest : public qm::test::WidgetTest {
protected:
    std::shared_ptr<GUIVirtualizedListPanel> panel(int count, int extent, int height, int pageSize = 10,
                                                   int maxPages = 10) {
        provider = std::make_shared<RecordingProvider>(count, extent);
        auto p = GUIVirtualizedListPanel::create(provider, extent, pageSize, maxPages, false, false);
        p->setSize(120, height);
        // The size is set first because the height decides how many rows are needed. The frames
        // then let the rows and the scroll bar settle before a test looks at them.
        frames(*p, 3);
        return p;
    }
    // With the default dt of 0 pending work is carried out but no time passes, so a glide does not
    // advance.
    static void frames(GUIVirtualizedListPanel& p, int n, float dt = 0.f) {
        for (int i = 0; i < n; ++i) {
            p.update(dt);
            p.getContent()->update(dt);
        }
    }
    static std::vector<int> tags(const GUIVirtualizedListPanel& p) {
        std::vector<int> out;
        for (const auto& row : p.getContent()->getChildren()) out.push_back(row->getTag());
        // Children need not be stored in row order, so the tags, which equal the row indices, are
        // sorted before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    static void fromContent(GUIVirtualizedListPanel& p, int code, int y, float value = 0.f) {
        // Calls the panel's handler directly as if its content had sent the event, so the reaction
        // is immediate and no delivery is needed. The value carries the wheel movement and is left
        // at 0 for the other events.
        p.onWidgetEvent(p.getContent().get(), 0, code, UiEventPoint{0, static_cast<std::int16_t>(y), value});
    }
    std::shared_ptr<RecordingProvider> provider;
};

TEST_F(VirtualizedListTest, MaterialisesOnlyTheRowsAroundTheView) {
    auto p = panel(1000, 40, 200);
    // Five rows of 40 fill the height of 200, and row 5 is kept ready below them. The visible
    // count of 7 is those five plus two, the bar's 995 is 1000 - 5, and the content length is 1000
    // * 40.
    EXPECT_EQ(tags(*p), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p->getVisibleCount(), 7);
    EXPECT_EQ(p->getScrollBar()->getCount(), 995);
    EXPECT_EQ(p->getContentLength(), 40000);
    EXPECT_TRUE(p->getBottomShadow()->isVisible());
    EXPECT_FALSE(p->getTopShadow()->isVisible());
}

TEST_F(VirtualizedListTest, AListWithoutWidthTakesItsRowsWidthAndRowsWithoutOneLeaveItAtZero) {
    // A list made without a width takes the width of its first row.
    provider = std::make_shared<RecordingProvider>(5, 40);
    auto wide = GUIVirtualizedListPanel::create(provider, 40, 10, 10, false, false);
    wide->setSize(0, 200);
    EXPECT_EQ(wide->getWidth(), 100);
    EXPECT_FALSE(tags(*wide).empty());
    // Rows without a width of their own (they take the list's) give it none: the measure ends.
    auto narrowRows = std::make_shared<RecordingProvider>(5, 40);
    // The rows take their width from the list and the list from its rows, so neither can supply
    // one. The measuring has to give up at 0 instead of repeating, and an explicit width must
    // still work later.
    narrowRows->rowWidth = 0;
    auto narrow = GUIVirtualizedListPanel::create(narrowRows, 40, 10, 10, false, false);
    narrow->setSize(0, 200);
    EXPECT_EQ(narrow->getWidth(), 0);
    EXPECT_FALSE(tags(*narrow).empty());
    narrow->setSize(120, 200);
    EXPECT_EQ(narrow->getWidth(), 120);
}

TEST_F(VirtualizedListTest, EmptyProviderHidesBarAndShadows) {
    auto p = panel(0, 40, 200);
    EXPECT_EQ(p->getContent()->getChildCount(), 0);
    EXPECT_FALSE(p->getScrollBar()->isVisible());
    EXPECT_FALSE(p->getTopShadow()->isVisible());
    EXPECT_FALSE(p->getBottomShadow()->isVisible());
}

TEST_F(VirtualizedListTest, ItemSizeBelowOneThrowsBeforeLinking) {
    auto source = std::make_shared<RecordingProvider>(10, 40);
    try {
        GUIVirtualizedListPanel::create(source, 0, 10, 3, false, false);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Item size must be greater then zero");
    }
    // The size is checked before the panel registers with its provider. Otherwise the provider
    // would be left pointing to a panel that was never completed.
    EXPECT_EQ(source->m_listener, nullptr);
}

TEST_F(VirtualizedListTest, PageCacheFetchesNeighboursAndDropsTheLeastRecent) {
    auto source = std::make_shared<RecordingProvider>(100, 40);
    VirtualizedVector<Row> cache(10, 3, source);
    // Index 17 is in the second half of page 1, so page 2 is fetched along with it. The page asked
    // for is loaded first, starting at row 10, and the neighbour then goes to the front of the
    // list.
    cache.get(17);
    ASSERT_EQ(cache.getPages().size(), 2u);
    EXPECT_EQ(cache.getPages().front().first, 2);
    EXPECT_EQ(cache.getPages().back().first, 1);
    EXPECT_EQ(source->asked.front(), 10);

    VirtualizedVector<Row> other(10, 3, source);
    // Index 12 is in the first half of the same page, so the neighbour is page 0 instead.
    other.get(12);
    EXPECT_EQ(other.getPages().front().first, 0);
    EXPECT_EQ(other.getPages().back().first, 1);

    VirtualizedVector<Row> lru(10, 3, source);
    // Visits pages 0 to 3 in turn with room for only three, so page 0, unused for the longest
    // time, is dropped.
    for (int index : {5, 15, 25, 35}) lru.get(index);
    EXPECT_FALSE(lru.isPageCached(0));
    EXPECT_TRUE(lru.isPageCached(3));
    source->asked.clear();
    EXPECT_TRUE(lru.get(5));
    // The whole page is loaded again from its first row, 0, even though row 5 was the one
    // requested.
    EXPECT_EQ(source->asked.front(), 0);
    EXPECT_FALSE(lru.get(120)) << "past the count";
}

TEST_F(VirtualizedListTest, ChangeOfAnUncachedPageChangesNothing) {
    auto p = panel(1000, 40, 200);
    const auto before = tags(*p);
    const auto* firstRow = p->getContent()->getChildAt(0).get();
    provider->asked.clear();
    // Row 500 is on page 50, far from the view at the top. The notice must not rebuild the shown
    // rows or make the provider load anything.
    provider->notify(0, {500});
    frames(*p, 2);
    EXPECT_EQ(tags(*p), before);
    EXPECT_EQ(p->getContent()->getChildAt(0).get(), firstRow);
    EXPECT_TRUE(provider->asked.empty());

    provider->notify(0, {2});
    frames(*p, 2);
    EXPECT_NE(p->getContent()->getChildAt(0).get(), firstRow) << "a shown row's page is rebuilt";
}

TEST_F(VirtualizedListTest, SelectionReachesEveryCachedRow) {
    auto source = std::make_shared<RecordingProvider>(100, 40);
    // With one row per page the page number equals the row index, so row 5 can be looked up in the
    // cache as page 5.
    auto p = GUIVirtualizedListPanel::create(source, 40, 1, 20, false, false);
    p->setSize(120, 200);
    frames(*p, 3);
    const std::size_t cached = p->getRows().getPages().size();
    ASSERT_GE(cached, 6u);
    Row five;
    for (const auto& page : p->getRows().getPages())
        if (page.first == 5) five = page.second.front();
    source->notify(2, {5});
    ASSERT_EQ(source->selected.size(), 1u);
    EXPECT_EQ(source->selected.front(), five);
    // Selecting one row deselects every other cached row, including those outside the view, so a
    // row that scrolls in later does not show an old selection.
    EXPECT_EQ(source->deselected.size(), cached - 1);
}

TEST_F(VirtualizedListTest, SmallMovesScrollOnceAndLetTheRowClick) {
    auto p = panel(1000, 40, 200);
    fromContent(*p, GUIWidget::kUiPressed, 100);
    // The position is the distance from the press: 102 - 100 = 2. The next small moves change
    // nothing, and only the move to 120 starts a drag, which jumps to 120 - 100 = 20.
    fromContent(*p, GUIWidget::kUiMovedWhilePressed, 102);
    EXPECT_EQ(p->getScrollPosition(), 2);
    fromContent(*p, GUIWidget::kUiMovedWhilePressed, 105);
    fromContent(*p, GUIWidget::kUiMovedWhilePressed, 98);
    EXPECT_EQ(p->getScrollPosition(), 2);
    EXPECT_FALSE(p->isDragging());
    fromContent(*p, GUIWidget::kUiMovedWhilePressed, 120);
    EXPECT_TRUE(p->isDragging());
    EXPECT_EQ(p->getScrollPosition(), 20);
}

/// A row that counts the touch ends it gets.
struct TouchRow final : GUIWidget {
    bool onTouchEnded(const cocos2d::TouchSet& touches) override {
        ++ends;
        return GUIWidget::onTouchEnded(touches);
    }
    int ends = 0;
};

TEST_F(VirtualizedListTest, TouchEndReachesThePressedRowOnlyWithoutADrag) {
    for (bool drag : {false, true}) {
        auto p = panel(1000, 40, 200);
        auto row = std::make_shared<TouchRow>();
        fromContent(*p, GUIWidget::kUiPressed, 100);
        fromContent(*p, GUIWidget::kUiMovedWhilePressed, 101);
        if (drag) fromContent(*p, GUIWidget::kUiMovedWhilePressed, 120);
        // The row is not a child of the content, so the chain of active widgets from panel to
        // content to row is set up by hand, as a press would have left it.
        p->getContent()->setActiveChild(row);
        p->setActiveChild(p->getContent());
        p->onTouchEnded(qm::test::touches(qm::test::touchAt(5.f, 5.f)));
        EXPECT_EQ(row->ends, drag ? 0 : 1) << (drag ? "a drag clicks no row" : "the row gets the touch end");
        EXPECT_EQ(p->getActiveChild(), nullptr);
        // Letting go after a drag hands over to the glide, the same state that the wheel starts
        // below.
        if (drag) EXPECT_EQ(p->getScrollState(), 2);
    }
}

TEST_F(VirtualizedListTest, WheelGlidesBackAndStopsAtTheFirstRow) {
    auto p = panel(1000, 40, 200);
    for (int step = 0; step < 100; ++step) {  // the rows follow the position a drag's step at a time
        p->setScrollPosition(p->getScrollPosition() + 20);
        frames(*p, 1);
    }
    // 100 steps of 20 make 2000 pixels, which is row 50 at 40 each. That leaves enough room above
    // for a full glide.
    ASSERT_GE(p->getScrollBar()->getCurrent(), 49);
    fromContent(*p, GUIWidget::kUiWheel, 0, 1.f);
    EXPECT_EQ(p->getScrollState(), 2);
    // One wheel step gives a speed of 400 towards the start. Slowing down evenly over 200 frames
    // of 0.01 covers 400 * 2 / 2 = 400 pixels. The limit of 400 frames in the loop keeps a glide
    // that never ends from hanging the test.
    EXPECT_FLOAT_EQ(p->getVelocity(), -400.f);
    const int start = p->getScrollPosition();
    int frame = 0;
    while (p->getScrollState() == 2 && frame < 400) {
        frames(*p, 1, 0.01f);
        ++frame;
    }
    EXPECT_NEAR(frame, 200, 3);
    // About 400 px; each step is truncated towards zero of a positive position, so it rounds up.
    EXPECT_GE(start - p->getScrollPosition(), 400);
    EXPECT_LE(start - p->getScrollPosition(), 520);

    for (int step = 0; step < 100; ++step) {
        p->setScrollPosition(p->getScrollPosition() - 20);
        frames(*p, 1);
        // Stops close to the top but not necessarily at it, so that the next glide has only a few
        // rows to go before it reaches row 0.
        if (p->getScrollBar()->getCurrent() <= 2) break;
    }
    p->update(0.f);
    fromContent(*p, GUIWidget::kUiWheel, 0, 1.f);
    frame = 0;
    while (p->getScrollState() == 2 && frame < 400) {
        frames(*p, 1, 0.01f);
        ++frame;
    }
    // A glide with enough room takes about 200 frames, so ending in under 100 means that it was
    // cut short by the first row.
    EXPECT_LT(frame, 100) << "row 0 in view stops the glide";
}

TEST_F(VirtualizedListTest, ResetKeepsTheViewWhereItWas) {
    auto p = panel(1000, 40, 200);
    for (int step = 0; step < 50; ++step) {
        p->setScrollPosition(p->getScrollPosition() + 20);
        frames(*p, 1);
    }
    const int before = p->getScrollBar()->getCurrent();
    // Repeated because a shift of a single row per reset could go unnoticed once but would add up
    // over five.
    for (int i = 0; i < 5; ++i) {
        provider->notify(1, {});
        frames(*p, 2);
    }
    // 50 steps of 20 are 1000 pixels, and 1000 / 40 = 25.
    EXPECT_EQ(before, 25) << "the bar names the first row in view";
    EXPECT_EQ(p->getScrollBar()->getCurrent(), before);
}

TEST_F(VirtualizedListTest, PanelDestroyedBeforeItsProviderLeavesNothingCalled) {
    auto source = std::make_shared<RecordingProvider>(100, 40);
    {
        auto p = GUIVirtualizedListPanel::create(source, 40, 10, 3, false, false);
        p->setSize(120, 200);
        EXPECT_NE(source->m_listener, nullptr);
    }
    // The provider outlives the panel here, so the panel has to unregister when it is destroyed.
    // The two notices that follow would otherwise reach a dead object.
    EXPECT_EQ(source->m_listener, nullptr);
    source->notify(1, {});
    source->notify(0, {1});

    auto first = GUIVirtualizedListPanel::create(source, 40, 10, 3, false, false);
    auto second = GUIVirtualizedListPanel::create(source, 40, 10, 3, false, false);
    // The second panel has already replaced the first as listener. The first may therefore clear
    // the link only if it still points to itself, or the second would stop hearing of changes.
    first.reset();
    EXPECT_NE(source->m_listener, nullptr) << "the last panel made keeps the provider";
}

}  // namespace
