/*
 * Pins down the arithmetic of the frame layouts, of placing a child inside its parent and of the
 * space left for a child among its siblings. Widgets of fixed size go into a frame, a layout mode,
 * padding or alignment is set, and the resulting edges are compared with numbers worked out by
 * hand. The y axis points upwards, paddings are given as left, bottom, right, top, and the right
 * and top edges name the last unit inside the widget. Most changes lay the frame out by
 * themselves, so few tests call updateLayout.
 */
#include <gtest/gtest.h>

#include <utility>

#include "gui/RemainingSpace.h"
#include "gui/tests/GuiTestSupport.h"

using qm::test::GuiTest;

namespace {

// The widget has no parent and sits at 0, 0 until a layout or setPosition moves it, which the
// ignored child of the horizontal test relies on.
std::shared_ptr<GUIWidget> box(int width, int height) {
    auto w = GUIWidget::create();
    w->setSize(width, height);
    return w;
}

using Place = std::pair<int, int>;

Place placeOf(const GUIWidget& w) {
    return {w.getLeft(), w.getBottom()};
}

/// Counts the custom layouts it runs.
class CountingFrame : public GUIFrame {
public:
    // The frame gets here when it is laid out in mode 0, so the counter shows how often a change
    // really led to a layout.
    void layoutCustom() override { ++layouts; }
    int layouts = 0;
};

/// Records every size it is given.
class SizeLog : public GUIWidget {
public:
    // Logs before passing the size on, so the order of calls and the intermediate sizes stay
    // visible, not just the final size.
    void setSize(int width, int height) override {
        sizes.emplace_back(width, height);
        GUIWidget::setSize(width, height);
    }
    std::vector<std::pair<int, int>> sizes;
};

// The default alignment centres the stack both ways. Its height is 10 + 4 + 20 = 34, so it starts
// at (100 - 34) / 2 = 33, and the second child follows at 33 + 10 + 4 = 47. Each child is centred
// on its own: (100 - 20) / 2 = 40 and (100 - 30) / 2 = 35.
TEST_F(GuiTest, VerticalLayoutStacksUpwardsFromTheAlignedStart) {
    auto frame = GUIFrame::create(100, 100);
    frame->setLayout(GUIFrame::kLayoutVertical, 4);
    auto a = box(20, 10);
    auto b = box(30, 20);
    frame->addChild(a)->addChild(b);
    EXPECT_EQ(placeOf(*a), Place(40, 33));
    EXPECT_EQ(placeOf(*b), Place(35, 47));

    frame->setPadding(5, 6, 7, 8);
    frame->setAutoHeight(true);
    // Content 34 plus bottom padding 6 and top padding 8. The width stays 100, as only the height
    // is automatic.
    EXPECT_EQ(frame->getHeight(), 48);
    EXPECT_EQ(frame->getWidth(), 100);

    // A child that grows re-lays out its parent.
    a->setSize(20, 20);
    EXPECT_EQ(frame->getHeight(), 58);

    // Without a horizontal rule the children are left where they are.
    frame->setLayoutAlign(0x20);
    a->setPosition(1, 2, 0x24);
    frame->updateLayout();
    EXPECT_EQ(placeOf(*a), Place(1, 2));
}

TEST_F(GuiTest, HorizontalLayoutFollowsFromThePaddingLeft) {
    auto frame = GUIFrame::create(100, 50);
    frame->setPadding(3, 4, 0, 0);
    frame->setLayout(GUIFrame::kLayoutHorizontal, 2);
    frame->setLayoutAlign(0x24);
    auto a = box(10, 5);
    auto b = box(20, 8);
    auto ignored = box(5, 5);
    // An ignored child takes neither width nor spacing: the next one starts at 3 + 10 + 2 = 15, as
    // if the two laid-out boxes were neighbours.
    ignored->setLayoutIgnored(true);
    frame->addChild(a)->addChild(ignored)->addChild(b);
    EXPECT_EQ(placeOf(*a), Place(3, 4));
    EXPECT_EQ(placeOf(*b), Place(15, 4));
    EXPECT_EQ(placeOf(*ignored), Place(0, 0));
    frame->setAutoWidth(true);
    EXPECT_EQ(frame->getWidth(), 3 + 32);
}

TEST_F(GuiTest, GridRowsWrapAndHangFromTheTop) {
    auto frame = GUIFrame::create(100, 100);
    frame->setLayoutAlign(0x1);
    std::vector<std::shared_ptr<GUIWidget>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(box(40, 10));
        frame->addChild(items.back());
    }
    frame->setLayout(GUIFrame::kLayoutGrid, 0);
    // Two boxes of 40 fit into 100 and a third does not, so the rows hold 2, 2 and 1. Each row is
    // centred by itself, starting at (100 - 80) / 2 = 10 or (100 - 40) / 2 = 30, and the first
    // row's bottom is at 100 - 10 = 90.
    const std::vector<Place> expected = {{10, 90}, {50, 90}, {10, 80}, {50, 80}, {30, 70}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(placeOf(*items[i]), expected[i]) << "child " << i;

    // A child wider than the frame gets a row of its own; each row is as high as its tallest.
    auto wide = box(120, 6);
    auto tall = box(40, 20);
    auto grid = GUIFrame::create(100, 100);
    grid->setLayoutAlign(0x4);
    grid->addChild(box(40, 10))->addChild(wide)->addChild(tall)->addChild(box(40, 10));
    grid->setLayout(GUIFrame::kLayoutGrid, 0);
    EXPECT_EQ(placeOf(*wide), Place(0, 84));  // the second band, 84..89
    EXPECT_EQ(placeOf(*tall), Place(0, 64));  // the third band, 64..83

    grid->setAutoHeight(true);
    EXPECT_EQ(grid->getHeight(), 10 + 6 + 20);
}

TEST_F(GuiTest, JustifiedPairsShareOneLine) {
    auto frame = GUIFrame::create(100, 40);
    frame->setLayoutAlign(0x10);
    frame->setPadding(2, 0, 3, 4);
    auto a = box(10, 10);
    auto b = box(20, 10);
    auto c = box(30, 10);
    frame->addChild(a)->addChild(b)->addChild(c);
    frame->setLayout(GUIFrame::kLayoutJustified, 0);
    // The right edge is 100 - 3 = 97 and the top edge 40 - 4 = 36, which puts the bottom of a box
    // of height 10 at 27. The third child starts again on the left of the same line, so it lands
    // on the first.
    EXPECT_EQ(placeOf(*a), Place(2, 27));
    EXPECT_EQ(b->getRight(), 97);
    EXPECT_EQ(b->getTop(), 36);
    EXPECT_EQ(placeOf(*c), placeOf(*a));
}

TEST_F(GuiTest, FrameSizeKeepsRoomForThePaddings) {
    auto frame = GUIFrame::create();
    frame->setPadding(10, 10, 10, 10);
    // A size below the paddings is raised to their sum, 10 + 10 = 20, so the inner size ends at 0
    // and not below.
    frame->setSize(0, 0);
    EXPECT_EQ(frame->getWidth(), 20);
    EXPECT_EQ(frame->getHeight(), 20);
    EXPECT_EQ(frame->getInnerWidth(), 0);
}

TEST_F(GuiTest, LayoutRunsOnlyOnChangesThatMatter) {
    auto frame = std::make_shared<CountingFrame>();
    // The new spacing is stored although no layout runs for it.
    frame->setLayout(0, 5);
    EXPECT_EQ(frame->layouts, 0);
    EXPECT_EQ(frame->getSpacing(), 5);
    frame->setPadding(0, 0, 0, 0);
    EXPECT_EQ(frame->layouts, 0);
    auto ignored = box(5, 5);
    ignored->setLayoutIgnored(true);
    frame->addChild(ignored);
    frame->removeChild(ignored, true);
    EXPECT_EQ(frame->layouts, 0);
    auto laid = box(5, 5);
    frame->addChild(laid);
    EXPECT_EQ(frame->layouts, 1);
    // Unlike a hidden child, an invisible one gives up its place, so its siblings have to be laid
    // out again.
    laid->setVisible(false);
    EXPECT_EQ(frame->layouts, 2);
    laid->setHidden(true);  // hidden widgets keep their place
    EXPECT_EQ(frame->layouts, 2);
}

TEST_F(GuiTest, PlaceInParentKeepsOverflowingContentOverTheViewport) {
    auto parent = GUIFrame::create(210, 100);
    parent->setPadding(10, 0, 0, 0);
    auto content = box(300, 50);
    parent->addChild(content);
    struct Case {
        int left;
        int expected;
    };
    // The viewport runs from 10 to 210. At left 20 the content would leave a gap on the left and
    // is pulled back to 10; at -150 it would end at 150 and is moved to 210 - 300 = -90. The
    // second case must come last, because the check after the loop needs the content still
    // covering the viewport.
    for (const Case& c : {Case{20, 10}, Case{-150, -90}}) {
        content->setPosition(c.left, 0, 0x24);
        EXPECT_TRUE(content->placeInParentX(0));
        EXPECT_EQ(content->getLeft(), c.expected);
    }
    EXPECT_FALSE(content->placeInParentX(0));  // already covering

    // Smaller than the viewport: the mode places it; a centred widget's x is its centre.
    auto small = box(20, 10);
    parent->addChild(small);
    small->setPosition(0, 0, 0x1);
    EXPECT_TRUE(small->placeInParentX(0x8));
    EXPECT_EQ(small->getRight(), 209);
    EXPECT_TRUE(small->placeInParentY(0x10));
    EXPECT_EQ(small->getTop(), 99);
    EXPECT_FALSE(box(1, 1)->placeInParentX(0x4));  // no parent
}

// ---- remaining space ---------------------------------------------------------------------------

TEST_F(GuiTest, RemainingHeightSubtractsTheLaidOutSiblings) {
    auto parent = GUIFrame::create(100, 520);
    parent->setPadding(0, 10, 0, 10);
    parent->setLayout(GUIFrame::kLayoutVertical, 10);
    auto header = box(50, 100);
    auto invisible = box(50, 40);
    invisible->setVisible(false);
    auto hidden = box(50, 30);
    auto w = box(50, 0);
    parent->addChild(header)->addChild(invisible)->addChild(w);
    // The inner height is 520 - 10 - 10 = 500. The header takes 100 and one spacing 10, and the
    // invisible sibling takes nothing: 390. The box of 30 added next costs 30 + 10 more, which
    // gives 350.
    EXPECT_EQ(Gui::getRemainingHeight(w), 390);
    parent->addChild(hidden);  // hidden in place still takes room
    EXPECT_EQ(Gui::getRemainingHeight(w), 350);
    hidden->setHidden(true);
    EXPECT_EQ(Gui::getRemainingHeight(w), 350);
    // The siblings now need more than the parent has, and the result stops at 0 instead of going
    // negative.
    header->setHeight(600);
    EXPECT_EQ(Gui::getRemainingHeight(w), 0);
    EXPECT_EQ(Gui::getRemainingWidth(w), 100);  // across a vertical parent: the inner width

    parent->setLayout(GUIFrame::kLayoutHorizontal, 10);
    EXPECT_EQ(Gui::getRemainingHeight(w), 500);
    // A grid offers no remaining space, and neither does a null widget or one without a parent.
    parent->setLayout(GUIFrame::kLayoutGrid, 10);
    EXPECT_EQ(Gui::getRemainingHeight(w), 0);
    EXPECT_EQ(Gui::getRemainingHeight(nullptr), 0);
    EXPECT_EQ(Gui::getRemainingWidth(box(5, 5)), 0);
}

TEST_F(GuiTest, FillRemainingSizeSetsTheWidthFirst) {
    auto parent = GUIFrame::create(100, 80);
    parent->setLayout(GUIFrame::kLayoutHorizontal, 0);
    parent->addChild(box(30, 10));
    auto w = make<SizeLog>();
    w->setSize(1, 1);
    parent->addChild(w);
    // Drops the entry of the setSize call above, so the log holds just what fillRemainingSize
    // does.
    w->sizes.clear();
    Gui::fillRemainingSize(w);
    ASSERT_EQ(w->sizes.size(), 2u);
    // The width, 100 - 30 = 70, is set with the old height still in place; the height, 80 across
    // the row, follows in a second call.
    EXPECT_EQ(w->sizes[0], std::make_pair(70, 1));
    EXPECT_EQ(w->sizes[1], std::make_pair(70, 80));

    // Without a parent the remaining space is 0 both ways, so the widget shrinks to nothing. It
    // does not keep its old size.
    auto orphan = box(5, 5);
    Gui::fillRemainingSize(orphan);
    EXPECT_EQ(orphan->getWidth(), 0);
    EXPECT_EQ(orphan->getHeight(), 0);
    Gui::fillRemainingSize(nullptr);
}

}  // namespace
