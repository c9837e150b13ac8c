#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIScrollPanel.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using cocos2d::ccColor3B;

namespace {

constexpr ccColor3B kGrey{120, 120, 120};

// A vertical panel 100 wide whose inner area is 176 high between the arrows' paddings: from
// innerBottom (the bottom padding) to innerTop (panel height - top padding). A horizontal one is 200 x 100.
class ScrollPanelTest : public qm::test::WidgetTest {
protected:
    std::shared_ptr<GUIScrollPanel> panel(int count, int extent, bool horizontal = false) {
        auto p = make<GUIScrollPanel>(horizontal);
        innerBottom = p->getPaddingBottom();
        innerTop = innerBottom + 176;
        p->setSize(horizontal ? 200 : 100, horizontal ? 100 : innerTop + p->getPaddingTop());
        for (int i = 0; i < count; ++i) {
            auto item = horizontal ? solid(kGrey, extent, 80) : solid(kGrey, 80, extent);
            items.push_back(item);
            p->addItem(item);
        }
        return p;
    }
    /// Runs updates of 0.05 s until the move ends; the number of updates.
    static int runMove(GUIScrollPanel& p) {
        int updates = 0;
        while (p.isMoving() && updates < 1000) {
            p.update(0.05f);
            ++updates;
        }
        return updates;
    }
    static void click(GUIScrollPanel& p, GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        button.update(0.f);
        p.GUIWidget::update(0.f);  // deliver only: no move step
    }

    std::vector<std::shared_ptr<GUIWidget>> items;
    int innerBottom = 0;
    int innerTop = 0;
};

TEST_F(ScrollPanelTest, ArrowsAndPaddingsComeFromTheButtonImage) {
    auto p = panel(0, 60);
    ASSERT_GT(p->getNextButton()->getHeight(), 0);
    EXPECT_EQ(p->getPaddingTop(), p->getPrevButton()->getHeight());
    EXPECT_EQ(p->getPaddingBottom(), p->getNextButton()->getHeight());
    EXPECT_TRUE(p->getPrevButton()->isFlipY());
    EXPECT_FALSE(p->getNextButton()->isFlipY());
    EXPECT_GE(p->getPrevButton()->getBottom(), innerTop);  // over the top padding
    EXPECT_EQ(p->getNextButton()->getBottom(), 0);
    EXPECT_EQ(p->getNextButton()->getLeft(), (100 - p->getNextButton()->getWidth()) / 2);
    auto h = make<GUIScrollPanel>(true);
    EXPECT_TRUE(h->getNextButton()->isFlipX());
    EXPECT_FALSE(h->getPrevButton()->isFlipX());
}

TEST_F(ScrollPanelTest, ContentThatFitsIsCentredAndDoesNotMove) {
    auto p = panel(2, 60);
    auto content = p->getContent();
    EXPECT_FALSE(content->isLayoutIgnored());
    EXPECT_EQ(content->getBottom(), innerBottom + 176 / 2 - 60);
    EXPECT_EQ(p->getOffset(), 0);
    const int bottom = content->getBottom();
    p->setOffset(30);
    p->scrollToStart();
    p->scrollToEnd();
    p->snapAfterRelease(300.f);
    EXPECT_FALSE(p->isMoving());
    EXPECT_EQ(content->getBottom(), bottom);
    EXPECT_TRUE(p->getPrevButton()->isHidden());
    EXPECT_TRUE(p->getNextButton()->isHidden());
}

TEST_F(ScrollPanelTest, NoInnerAreaHidesContentAndArrows) {
    auto p = panel(5, 60);
    p->setSize(100, p->getPaddingBottom() + p->getPaddingTop());
    EXPECT_FALSE(p->getContent()->isVisible());
    EXPECT_TRUE(p->getPrevButton()->isHidden());
    EXPECT_TRUE(p->getNextButton()->isHidden());
    p->setSize(100, 200);
    EXPECT_TRUE(p->getContent()->isVisible());
}

TEST_F(ScrollPanelTest, ArrowClickMovesOneItemAtTheSpeedAndStopsAtTheEnds) {
    auto p = panel(5, 60);  // 300 px of items over 176: offsets 0 to 124
    p->scrollToStart();
    ASSERT_EQ(p->getOffset(), 0);
    EXPECT_EQ(p->getStepSize(), 60.f);
    EXPECT_TRUE(p->getPrevButton()->isHidden());
    EXPECT_FALSE(p->getNextButton()->isHidden());

    click(*p, *p->getNextButton());
    EXPECT_EQ(runMove(*p), 12);  // 100 px/s: 5 px per 0.05 s
    EXPECT_EQ(p->getOffset(), 60);
    EXPECT_FALSE(p->getPrevButton()->isHidden());
    click(*p, *p->getNextButton());
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 120);
    click(*p, *p->getNextButton());
    EXPECT_LE(runMove(*p), 2);  // only 4 px were left
    EXPECT_EQ(p->getOffset(), 124);
    EXPECT_TRUE(p->getNextButton()->isHidden());

    p->setSpeed(400.f);
    click(*p, *p->getPrevButton());
    EXPECT_EQ(runMove(*p), 3);  // 20 px per update
    EXPECT_EQ(p->getOffset(), 64);
    p->setSpeed(1.f);  // below 1 px per update: still 1 px
    click(*p, *p->getPrevButton());
    p->update(0.05f);
    EXPECT_EQ(p->getOffset(), 63);
    p->setSpeed(1000.f);
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 4);
    click(*p, *p->getPrevButton());
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 0);  // stopped at the start
    EXPECT_TRUE(p->getPrevButton()->isHidden());
}

TEST_F(ScrollPanelTest, WheelMovesByOneStep) {
    auto p = panel(5, 60);
    p->scrollToStart();
    p->onWidgetEvent(p->getContent().get(), 0, GUIWidget::kUiWheel, UiEventPoint{50, 100, -1.f});
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 60);
    p->onWidgetEvent(p->getContent().get(), 0, GUIWidget::kUiWheel, UiEventPoint{50, 100, 1.f});
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 0);
}

// The item at the top edge after a release: past it on a fast flick, else by its middle.
TEST_F(ScrollPanelTest, ReleaseSnapsToAnItemEdge) {
    struct {
        int offset;
        float velocity;
        int snapped;
    } cases[] = {
        {20, 350.f, 60},  // flick toward the end: past the item
        {20, 50.f, 0},    // two thirds shown: back to the whole item
        {40, 50.f, 60},   // a third shown: past it
        {40, -350.f, 0},  // flick toward the start: the whole item
        {30, 0.f, 30},    // middle on the edge: stays
        {60, 350.f, 60},  // no item straddles the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << " " << c.velocity);
        items.clear();
        auto p = panel(5, 60);
        p->setOffset(c.offset);
        ASSERT_EQ(p->getOffset(), c.offset);
        p->snapAfterRelease(c.velocity);
        runMove(*p);
        EXPECT_EQ(p->getOffset(), c.snapped);
    }
}

TEST_F(ScrollPanelTest, OnlyTheLastTenSamplesCount) {
    auto p = panel(5, 60);
    p->scrollToStart();
    auto content = p->getContent();
    for (int i = 0; i < 12; ++i) {  // two fast samples (400 px/s), then ten slow ones (20 px/s)
        content->setPosition(content->getLeft(), content->getBottom() + (i < 2 ? 20 : 1),
                             GUIWidget::kAlignDefault);
        p->onWidgetEvent(content.get(), 0, GUIWidget::kUiDragged, UiEventPoint{});
        EXPECT_TRUE(p->isDragging());
        p->update(0.05f);
    }
    ASSERT_EQ(p->getVelocitySamples().size(), 10u);
    p->onWidgetEvent(content.get(), 0, GUIWidget::kUiReleased, UiEventPoint{});
    EXPECT_FALSE(p->isDragging());
    EXPECT_NEAR(p->getReleaseVelocity(), 20.f, 0.01f);
    EXPECT_TRUE(p->getVelocitySamples().empty());
}

TEST_F(ScrollPanelTest, ItemsFadeTowardTheEdges) {
    auto p = panel(5, 60);
    p->setOffset(30);  // the top item half out
    EXPECT_FALSE(items[0]->isHidden());
    EXPECT_EQ(items[0]->getOpacity(), 0);
    EXPECT_EQ(items[1]->getOpacity(), 255);
    p->setOffset(31);
    EXPECT_TRUE(items[0]->isHidden());
    p->setOffset(0);
    EXPECT_FALSE(items[0]->isHidden());
    EXPECT_EQ(items[0]->getOpacity(), 255);
    // The third item: 4 px below the bottom padding, its middle 26 px above it.
    EXPECT_EQ(items[2]->getOpacity(), 26 * 255 / 30);
    EXPECT_TRUE(items[3]->isHidden());
}

// Items of one pixel have no half to fade over: shown fully while their middle is inside.
TEST_F(ScrollPanelTest, OnePixelItemsAtTheEdges) {
    auto p = panel(300, 1);
    p->setOffset(50);  // item j spans innerTop + 49 - j to innerTop + 50 - j
    ASSERT_EQ(p->getOffset(), 50);
    EXPECT_FALSE(items[49]->isHidden());  // bottom on the top edge, top above it
    EXPECT_EQ(items[49]->getOpacity(), 255);
    EXPECT_TRUE(items[48]->isHidden());
    EXPECT_FALSE(items[50]->isHidden());
    EXPECT_FALSE(items[225]->isHidden());  // bottom on the bottom padding
    EXPECT_TRUE(items[226]->isHidden());
    p->snapAfterRelease(0.f);
    EXPECT_FALSE(p->isMoving());  // no item straddles an edge
}

TEST_F(ScrollPanelTest, HorizontalPanelScrollsSideways) {
    auto p = panel(5, 60, true);  // 300 px over 200
    EXPECT_TRUE(p->getContent()->isLayoutIgnored());
    p->scrollToStart();
    EXPECT_EQ(p->getContent()->getLeft(), 0);
    EXPECT_EQ(p->getContent()->getBottom(), (100 - 80) / 2);
    EXPECT_LT(items[0]->getLeft(), items[1]->getLeft());
    click(*p, *p->getNextButton());
    runMove(*p);
    EXPECT_EQ(p->getOffset(), 60);
    p->scrollToEnd();
    EXPECT_EQ(p->getOffset(), 100);
    EXPECT_TRUE(p->getNextButton()->isHidden());
    EXPECT_FALSE(p->getPrevButton()->isHidden());
    p->setOffset(90);  // item 1 from 60 to 120: its middle 0 px inside -> faded out
    EXPECT_EQ(items[1]->getOpacity(), 0);
    EXPECT_TRUE(items[0]->isHidden());
}

}  // namespace
