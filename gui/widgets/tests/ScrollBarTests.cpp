/*
 * Checks a scroll bar and an arrow pager built on it, through sizes, positions, flags, posted
 * events and, in one test, rendered pixels. Tests usually create a widget, set its target, then
 * its count, because the slider becomes draggable only when it is rebuilt with a target present.
 * Input is simulated by moving the slider or sending events to a child; the recording widget sees
 * the outcome once its own update runs. For the pager the events take one more hop, so it is
 * updated before the target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using qm::test::RecordingWidget;

namespace {

// Tileset names are appended directly, so the trailing slash is required.
const std::string kScrollTiles = "static/data/gui/tilesets/scroll/";

// Fixture shared by the bar tests and, through ArrowScrollTest, the pager tests, so a change to
// its helpers affects both groups.
class ScrollBarTest : public qm::test::WidgetTest {
protected:
    // Sets only the length along the scroll axis and keeps the thickness that create() took from
    // the tileset. The count is left to the caller.
    std::shared_ptr<GUIScroll> bar(bool vertical, bool paged, int length) {
        auto b = GUIScroll::create(vertical, paged, 255);
        if (vertical)
            b->setSize(b->getWidth(), length);
        else
            b->setSize(length, b->getHeight());
        return b;
    }
    /// The page slots of a paged bar (every child but the slider), in child order.
    static std::vector<std::shared_ptr<GUIWidget>> slots(const GUIScroll& b) {
        std::vector<std::shared_ptr<GUIWidget>> out;
        // Compares pointers, so when the bar has no slider (a count below two) getSlider() is null
        // and all children are returned as slots.
        for (const auto& c : b.getChildren())
            if (c != b.getSlider()) out.push_back(c);
        return out;
    }
    /// Drops the slider's left edge at x and releases it.
    void releaseSliderAt(GUIScroll& b, int left) {
        auto slider = b.getSlider();
        // Only the left edge changes; the release handler works out the page from where the slider
        // now stands, so the move must come before the event.
        slider->setPosition(left, slider->getBottom(), GUIWidget::kAlignDefault);
        send(*slider, GUIWidget::kUiReleased);
    }

    // Bars get the raw address of this member. It belongs to the fixture, so it outlives the
    // widgets that are local to a test body.
    RecordingWidget target;
};

TEST_F(ScrollBarTest, ThicknessAndRailComeFromTheTilesets) {
    auto vertical = GUIScroll::create(true, false, 128);
    EXPECT_EQ(vertical->getWidth(), tileset(kScrollTiles + "VRail")->getBordersWidth());
    // The length stays 0 until setSize(); only the thickness is known from the tileset.
    EXPECT_EQ(vertical->getHeight(), 0);
    auto rail = std::dynamic_pointer_cast<Tileset>(vertical->getDecoration(0));
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->getOpacity(), 128);
    auto paged = GUIScroll::create(false, true, 255);
    EXPECT_EQ(paged->getHeight(), tileset(kScrollTiles + "horizScrollerBg_")->getBordersHeight());
    EXPECT_GT(paged->getHeight(), 0);
}

// Slider geometry: length, place and clamping of the position.
TEST_F(ScrollBarTest, SliderGeometryTable) {
    // The slider tilesets' border sizes serve as the least slider length in the continuous rows of
    // the table.
    const int vSlide = tileset(kScrollTiles + "VSlide")->getBordersHeight();
    const int hSlide = tileset(kScrollTiles + "HSlide")->getBordersWidth();
    ASSERT_GT(vSlide, 0);
    // Slider length is track / count: 200 / 5 = 40, so page 4 starts at 160. For 300 px and 600
    // positions the share is below one pixel, so the border size applies. Vertical starts are
    // bottom edges while position 0 is at the top: with 90 px and 3 pages, page 0 gives 90 - 30 =
    // 60.
    struct Case {
        bool vertical, paged;
        int length, count, position;
        int current, sliderLength, sliderStart;  // start: left edge, or bottom edge when vertical
    } cases[] = {
        {false, true, 200, 5, 4, 4, 40, 160},
        {false, true, 200, 5, 9, 4, 40, 160},  // beyond the end
        {false, true, 200, 5, -3, 0, 40, 0},   // before the start
        {false, true, 200, 5, 1, 1, 40, 40},
        {true, false, 300, 600, 599, 599, vSlide, 0},  // the slider's own frame is its least length
        {true, false, 300, 600, 0, 0, vSlide, 300 - vSlide},
        {true, true, 90, 3, 0, 0, 30, 60},  // position 0 at the top
        {true, true, 90, 3, 2, 2, 30, 0},
        {false, false, 200, 4, 3, 3, std::max(50, hSlide), 200 - std::max(50, hSlide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vertical " << c.vertical << " paged " << c.paged << " length "
                                          << c.length << " count " << c.count << " position " << c.position);
        auto b = bar(c.vertical, c.paged, c.length);
        // The count goes first because setCurrent() clamps against it: 9 becomes 4 only once the
        // bar knows it has 5 positions.
        b->setCount(c.count);
        b->setCurrent(c.position, false);
        EXPECT_EQ(b->getCurrent(), c.current);
        auto slider = b->getSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(c.vertical ? slider->getHeight() : slider->getWidth(), c.sliderLength);
        // Across the scroll axis the slider fills the bar's whole thickness.
        EXPECT_EQ(c.vertical ? slider->getWidth() : slider->getHeight(),
                  c.vertical ? b->getWidth() : b->getHeight());
        EXPECT_EQ(c.vertical ? slider->getBottom() : slider->getLeft(), c.sliderStart);
        if (c.paged) {
            const auto s = slots(*b);
            ASSERT_EQ(static_cast<int>(s.size()), c.count);
            for (const auto& slot : s)
                EXPECT_EQ(c.vertical ? slot->getHeight() : slot->getWidth(), c.sliderLength);
        }
    }
}

// A count of 0 is stored as 1 and the position falls back to 0. The two kinds differ in the
// slider: a paged bar drops it, a continuous one keeps the same object with its old geometry.
TEST_F(ScrollBarTest, ACountBelowTwoKeepsOnePosition) {
    auto paged = bar(false, true, 200);
    paged->setCount(5);
    paged->setCurrent(3, true);
    paged->setCount(0);
    EXPECT_EQ(paged->getCount(), 1);
    EXPECT_EQ(paged->getCurrent(), 0);
    EXPECT_EQ(paged->getSlider(), nullptr);
    const auto s = slots(*paged);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->getWidth(), 200);  // one slot over the whole track

    auto continuous = bar(true, false, 300);
    continuous->setCount(10);
    // A position away from the start, so that the fall back to 0 below is visible while the slider
    // stays put.
    continuous->setCurrent(5, false);
    auto slider = continuous->getSlider();
    ASSERT_NE(slider, nullptr);
    const int bottom = slider->getBottom(), height = slider->getHeight();
    continuous->setCount(0);
    EXPECT_EQ(continuous->getCount(), 1);
    EXPECT_EQ(continuous->getCurrent(), 0);
    EXPECT_EQ(continuous->getSlider(), slider);  // left where it was
    EXPECT_EQ(slider->getBottom(), bottom);
    EXPECT_EQ(slider->getHeight(), height);
}

TEST_F(ScrollBarTest, AutoHideShowsOnChangeAndHidesAfterASecond) {
    auto b = bar(true, false, 300);
    b->setHideMode(GUIScroll::kHideAuto);
    EXPECT_TRUE(b->isHidden());
    b->setCount(100);  // a rebuild places the slider again: a change
    b->setHideMode(GUIScroll::kHideAuto);
    b->setCurrent(10, false);
    EXPECT_FALSE(b->isHidden());
    for (int i = 0; i < 19; ++i) b->update(0.05f);
    EXPECT_FALSE(b->isHidden());  // 0.95 s
    // One more step would land on 1 s, where float rounding decides the result; three steps reach
    // about 1.1 s and are clearly past it.
    for (int i = 0; i < 3; ++i) b->update(0.05f);
    EXPECT_TRUE(b->isHidden());  // past 1 s

    // The same position again without force neither moves the slider nor shows the bar.
    auto slider = b->getSlider();
    const int bottom = slider->getBottom();
    b->setCurrent(10, false);
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(slider->getBottom(), bottom);
    b->setCurrent(11, false);
    EXPECT_FALSE(b->isHidden());

    b->setHideMode(GUIScroll::kHideShown);
    // Two seconds of updates, twice the auto-hide delay, show that the timer has no effect in this
    // mode.
    for (int i = 0; i < 40; ++i) b->update(0.05f);
    EXPECT_FALSE(b->isHidden());
    b->setHideMode(GUIScroll::kHideHidden);
    EXPECT_TRUE(b->isHidden());
}

TEST_F(ScrollBarTest, PagedReleaseSnapsToThePageUnderTheSliderMiddle) {
    auto b = bar(false, true, 200);
    // The target is set before the count on purpose: setCount() rebuilds the slider, and that
    // rebuild gives it the drag flag checked below.
    b->setTarget(&target, 7);
    b->setCount(5);  // 40-px slots; the slider is made again, now draggable
    ASSERT_TRUE(b->getSlider()->hasFlags(GUIWidget::kFlagDraggableX));
    EXPECT_FALSE(b->getSlider()->hasFlags(GUIWidget::kFlagDraggableY));

    struct {
        // The page is (left + 20) / 40 in whole numbers, 20 being half the slider. Left 59 gives
        // 79 / 40 = 1 and left 60 gives 80 / 40 = 2, so the pairs 59/60 and 19/20 sit on both
        // sides of a boundary.
        int left, page;
    } cases[] = {{59, 1}, {60, 2}, {0, 0}, {19, 0}, {20, 1}, {160, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        target.received.clear();
        releaseSliderAt(*b, c.left);
        // Posted events wait in the target's queue until its update, so nothing is recorded before
        // this call.
        target.update(0.f);
        EXPECT_EQ(b->getCurrent(), c.page);
        EXPECT_EQ(b->getSlider()->getLeft(), 40 * c.page);  // snapped
        const auto events = withCode(target, GUIScroll::kUiPositionChanged);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].sender, b.get());
        EXPECT_EQ(events[0].eventId, 7);
        EXPECT_EQ(events[0].point.y, c.page);
    }
    // The same page again is still reported.
    target.received.clear();
    // The last table row left the bar on page 4 with its slider at 160, so this release changes
    // nothing and must still post one event.
    releaseSliderAt(*b, 160);
    target.update(0.f);
    EXPECT_EQ(withCode(target, GUIScroll::kUiPositionChanged).size(), 1u);
}

TEST_F(ScrollBarTest, SlotClickSelectsItsPage) {
    auto b = bar(false, true, 200);
    b->setTarget(&target, 0);
    b->setCount(5);
    for (const auto& slot : slots(*b)) {
        target.received.clear();
        // The expected page comes from the slot's place on the track, so the test does not depend
        // on the order of the children.
        const int page = slot->getLeft() / 40;
        send(*slot, GUIWidget::kUiClicked);
        target.update(0.f);
        EXPECT_EQ(b->getCurrent(), page);
        const auto events = withCode(target, GUIScroll::kUiPositionChanged);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].point.y, page);
    }

    auto vertical = bar(true, true, 90);
    vertical->setTarget(&target, 0);
    vertical->setCount(3);
    for (const auto& slot : slots(*vertical)) {
        send(*slot, GUIWidget::kUiClicked);
        // Slot bottoms 60, 30 and 0 map to pages 0, 1 and 2. The page is already set after send(),
        // without updating the target.
        EXPECT_EQ(vertical->getCurrent(), 2 - slot->getBottom() / 30);  // page 0 at the top
    }
}

TEST_F(ScrollBarTest, DraggedSliderStaysOnTheTrackAndReportsItsFraction) {
    struct {
        bool vertical;
        int place, clamped;
        // The fraction is place / (track - slider): 80 / (200 - 40) = 0.5. Vertical bars count
        // from the top, so a bottom of 0 gives 1 and a bottom of 90 - 30 = 60 gives 0.
        float fraction;
    } cases[] = {{false, -10, 0, 0.f}, {false, 500, 160, 1.f}, {false, 80, 80, 0.5f},
                 {true, -10, 0, 1.f},  {true, 500, 60, 0.f},   {true, 30, 30, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vertical << " " << c.place);
        auto b = bar(c.vertical, true, c.vertical ? 90 : 200);
        b->setTarget(&target, 0);
        b->setCount(c.vertical ? 3 : 5);
        auto slider = b->getSlider();
        if (c.vertical)
            slider->setPosition(0, c.place, GUIWidget::kAlignDefault);
        else
            slider->setPosition(c.place, 0, GUIWidget::kAlignDefault);
        // Clears the previous row's events, since the target is shared by all rows.
        target.received.clear();
        send(*slider, GUIWidget::kUiDragged);
        target.update(0.f);
        EXPECT_EQ(c.vertical ? slider->getBottom() : slider->getLeft(), c.clamped);
        const auto events = withCode(target, GUIScroll::kUiSliderDragged);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FLOAT_EQ(events[0].point.value, c.fraction);
        // The integer field holds the truncated fraction: 0.5 becomes 0, and only the far end
        // gives 1. Listeners need the float for anything between.
        EXPECT_EQ(events[0].point.y, static_cast<int>(c.fraction));
    }
}

TEST_F(ScrollBarTest, WithoutATargetTheBarIgnoresInput) {
    auto b = bar(false, true, 200);
    b->setCount(5);
    auto slider = b->getSlider();
    EXPECT_FALSE(slider->hasFlags(GUIWidget::kFlagDraggableX | GUIWidget::kFlagDraggableY));
    // Far beyond the 160 px limit that a bar with a target would enforce, so a clamp would show.
    slider->setPosition(500, 0, GUIWidget::kAlignDefault);
    send(*slider, GUIWidget::kUiDragged);
    EXPECT_EQ(slider->getLeft(), 500);  // not clamped
    send(*slider, GUIWidget::kUiReleased);
    send(*slots(*b)[3], GUIWidget::kUiClicked);
    EXPECT_EQ(b->getCurrent(), 0);
    EXPECT_EQ(b->getDeferredActionCount(), 0u);  // nothing posted
}

// More pages than track pixels: slots and slider of 0 px; the page index must not divide by 0.
TEST_F(ScrollBarTest, MorePagesThanPixelsStaysInRange) {
    // 10 px over 20 pages is 0 in whole pixels, so the slots have no width and a place on the
    // track no longer identifies one page. The checks therefore ask only for a page from 0 to 19.
    auto b = bar(false, true, 10);
    b->setTarget(&target, 0);
    b->setCount(20);
    const auto s = slots(*b);
    ASSERT_EQ(s.size(), 20u);
    EXPECT_EQ(s[0]->getWidth(), 0);
    send(*s[5], GUIWidget::kUiClicked);
    EXPECT_GE(b->getCurrent(), 0);
    EXPECT_LE(b->getCurrent(), 19);
    releaseSliderAt(*b, 7);
    EXPECT_GE(b->getCurrent(), 0);
    EXPECT_LE(b->getCurrent(), 19);
    // The vertical bar counts pages from the other end, so its index is checked separately.
    auto vertical = bar(true, true, 10);
    vertical->setTarget(&target, 0);
    vertical->setCount(20);
    releaseSliderAt(*vertical, 0);
    EXPECT_GE(vertical->getCurrent(), 0);
    EXPECT_LE(vertical->getCurrent(), 19);
}

// ---- the arrow pager ---------------------------------------------------------------------------

class ArrowScrollTest : public ScrollBarTest {};

TEST_F(ArrowScrollTest, LabelShowsThePageOfTheCount) {
    auto pager = GUIArrowScroll::create(false, true);
    // Pages are zero-based in the calls and one-based in the label: page 2 reads as 3.
    pager->setPageCount(7);
    pager->setPage(2);
    EXPECT_EQ(pager->getLabel()->getStoredText(), formatString(localizeCopy("Страница %i из %i"), 3, 7));
    EXPECT_EQ(pager->getLabel()->getStoredText(), "Страница 3 из 7");
    EXPECT_EQ(pager->getScroll()->getCurrent(), 2);
    EXPECT_EQ(pager->getLabel()->getBottom(), 0);
}

TEST_F(ArrowScrollTest, ArrowsTurnThePageWithinTheRange) {
    auto pager = GUIArrowScroll::create(false, true);
    pager->setTarget(&target, 3);
    pager->setPageCount(4);
    auto left = pager->getLeftButton();
    auto right = pager->getRightButton();

    send(*left, GUIWidget::kUiClicked);  // page 0: nothing to go back to
    // The click is queued for the pager first. Its update handles the click and may post to the
    // target, so the target must be updated second.
    pager->update(0.f);
    target.update(0.f);
    EXPECT_TRUE(withCode(target, GUIScroll::kUiPositionChanged).empty());

    send(*right, GUIWidget::kUiClicked);
    pager->update(0.f);
    target.update(0.f);
    auto events = withCode(target, GUIScroll::kUiPositionChanged);
    ASSERT_EQ(events.size(), 1u);
    // The pager reports itself and its own event id, not the button that was clicked.
    EXPECT_EQ(events[0].sender, pager.get());
    EXPECT_EQ(events[0].eventId, 3);
    EXPECT_EQ(events[0].point.y, 1);
    EXPECT_EQ(pager->getLabel()->getStoredText(), "Страница 2 из 4");

    pager->setPage(3);
    target.received.clear();
    send(*right, GUIWidget::kUiClicked);  // the last page
    pager->update(0.f);
    target.update(0.f);
    // The whole record is empty, so neither the click on the last page nor the setPage() before it
    // left an event queued for the target.
    EXPECT_TRUE(target.received.empty());
    EXPECT_EQ(pager->getScroll()->getCurrent(), 3);
}

TEST_F(ArrowScrollTest, BarEventsArePassedOn) {
    auto pager = GUIArrowScroll::create(false, true);
    pager->setTarget(&target, 0);
    // The extra width goes to the bar between the arrows, giving the 5 pages a track of at least
    // 200 px.
    pager->setSize(pager->getWidth() + 200, pager->getHeight());
    pager->setPageCount(5);
    auto bar = pager->getScroll();
    ASSERT_GE(bar->getWidth(), 200);
    // Fetched after setPageCount(), because a new count can replace the slider object.
    auto slider = bar->getSlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->hasFlags(GUIWidget::kFlagDraggableX));  // the bar has the pager as target
    // A left edge at the full bar width lies beyond the track, so this also covers clamping to
    // page 4.
    releaseSliderAt(*bar, bar->getWidth());                     // the last page
    pager->update(0.f);
    target.update(0.f);
    auto events = withCode(target, GUIScroll::kUiPositionChanged);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sender, pager.get());
    EXPECT_EQ(events[0].point.y, 4);
    EXPECT_EQ(pager->getLabel()->getStoredText(), "Страница 5 из 5");

    slider->setPosition(0, 0, GUIWidget::kAlignDefault);
    send(*slider, GUIWidget::kUiDragged);
    // The drag travels from the bar to the pager to the target, and the updates run in that same
    // order.
    deliver({bar.get(), pager.get(), &target});
    EXPECT_EQ(withCode(target, GUIScroll::kUiSliderDragged).size(), 1u);
}

TEST_F(ArrowScrollTest, LayoutAndMirroredNextArrow) {
    auto pager = GUIArrowScroll::create(false, true);
    auto left = pager->getLeftButton();
    auto right = pager->getRightButton();
    ASSERT_GT(left->getWidth(), 0);
    // Arrow, bar, arrow from left to right inside the paddings.
    EXPECT_EQ(left->getLeft(), S(12));
    EXPECT_LT(left->getRight(), pager->getScroll()->getParentFrame()->getLeft());
    EXPECT_GT(right->getLeft(), pager->getScroll()->getParentFrame()->getRight());
    // getRight() is the last pixel inside the button, hence the + 1 before the padding.
    EXPECT_EQ(pager->getWidth(), right->getRight() + 1 + S(12));

    // The icons: scroll_left.png is light on its left half; the next arrow's icon is mirrored.
    pager->getLabel()->setVisible(false);  // the text may run over the arrows
    auto root = GUIFrame::create(128, 128);
    root->addChild(pager);
    render(*root, 128, 128);
    const int y = left->getBottom() + left->getHeight() / 2;
    const int lx = left->getLeft() + left->getWidth() / 2, rx = right->getLeft() + right->getWidth() / 2;
    // Samples lie 3 px to either side of the icon's middle, clear of the seam between the light
    // and dark halves. The right arrow must show the two colours swapped.
    EXPECT_EQ(at(lx - 3, y), qm::test::rgb(250, 240, 200));
    EXPECT_EQ(at(lx + 3, y), qm::test::rgb(20, 20, 20));
    EXPECT_EQ(at(rx - 3, y), qm::test::rgb(20, 20, 20));
    EXPECT_EQ(at(rx + 3, y), qm::test::rgb(250, 240, 200));

    // A vertical pager is created without children, so getScroll() is null and callers must check
    // it before use.
    auto vertical = GUIArrowScroll::create(true, true);
    EXPECT_EQ(vertical->getChildCount(), 0);
    EXPECT_EQ(vertical->getScroll(), nullptr);
    vertical->setPageCount(3);  // harmless on the empty frame
    vertical->setPage(1);
}

}  // namespace
