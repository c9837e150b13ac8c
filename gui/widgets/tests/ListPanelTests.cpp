#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/CCDrawPrimitives.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using cocos2d::ccColor3B;
using qm::test::RecordingWidget;
using qm::test::rgb;

namespace {

const ccColor3B kItemColours[10] = {{200, 30, 30},  {30, 200, 30},  {30, 30, 200}, {200, 200, 30},
                                    {30, 200, 200}, {200, 30, 200}, {250, 130, 0}, {0, 130, 250},
                                    {130, 250, 0},  {250, 0, 130}};

class ListPanelTest : public qm::test::WidgetTest {
protected:
    /// A list of the size holding count items of the item size (extent along the scroll axis,
    /// width across).
    std::shared_ptr<GUIListPanel> list(bool horizontal, int width, int height, int count, int extent,
                                       int across = 80) {
        auto panel = GUIListPanel::create(horizontal, false);
        panel->setSize(width, height);
        for (int i = 0; i < count; ++i) {
            auto item = horizontal ? solid(kItemColours[i % 10], extent, across)
                                   : solid(kItemColours[i % 10], across, extent);
            items.push_back(item);
            panel->addItem(item);
        }
        settle(*panel);
        return panel;
    }
    /// Lets the content report its size (324) and the panel handle it.
    static void settle(GUIListPanel& panel) { deliver({panel.getContent().get(), &panel}); }

    /// Moves the content as the player's drag does and reports the move.
    static void dragBy(GUIListPanel& panel, int pixels) {
        auto content = panel.getContent();
        content->setPosition(content->getX(), content->getY() + pixels, content->getAlignment());
        panel.onWidgetEvent(content.get(), 0, GUIWidget::kUiDragged, UiEventPoint{});
    }
    static void fromContent(GUIListPanel& panel, int code, float value = 0.f) {
        panel.onWidgetEvent(panel.getContent().get(), 0, code, UiEventPoint{0, 0, value});
    }
    /// The last scroll state (331) the recorder got.
    int lastScrollState() const {
        const auto events = withCode(target, GUIListPanel::kUiScrollState);
        return events.empty() ? -1 : static_cast<int>(events.back().point.value);
    }

    std::vector<std::shared_ptr<GUIWidget>> items;
    RecordingWidget target;
};

TEST_F(ListPanelTest, EmptyListHasNoRangeAndShowsTheAlternates) {
    auto panel = list(false, 100, 100, 0, 30);
    auto startAlt = GUISprite::create("test_red.png");
    auto endAlt = GUISprite::create("test_blue.png");
    panel->setLeadingEdgeWidgets(GUISprite::create("static/data/gui/listpanel/shadow_top.png"), startAlt);
    panel->setEndShadows(GUISprite::create("static/data/gui/listpanel/shadow_bottom.png"), endAlt);
    panel->setTarget(&target, 0);
    panel->updateScroll();
    deliver({panel.get(), &target});
    EXPECT_EQ(panel->getMaxScroll(), 0);
    EXPECT_EQ(panel->getScrollPosition(), 0);
    EXPECT_FALSE(panel->getScrollBar()->isVisible());
    EXPECT_FALSE(panel->getStartShadow()->isVisible());
    EXPECT_FALSE(panel->getEndShadow()->isVisible());
    EXPECT_TRUE(startAlt->isVisible());
    EXPECT_TRUE(endAlt->isVisible());
    EXPECT_EQ(lastScrollState(), 0);
    EXPECT_EQ(panel->selectItemAt(0), -1);
}

TEST_F(ListPanelTest, ContentOnePixelLongerHasOnePosition) {
    auto panel = list(false, 100, 100, 1, 101);
    panel->setTarget(&target, 0);
    panel->updateScroll();
    deliver({panel.get(), &target});
    EXPECT_EQ(panel->getMaxScroll(), 1);
    EXPECT_EQ(panel->getScrollBar()->getCount(), 1);
    EXPECT_EQ(panel->getScrollPosition(), 0);
    EXPECT_FALSE(panel->getStartShadow()->isVisible());
    EXPECT_TRUE(panel->getEndShadow()->isVisible());
    EXPECT_EQ(lastScrollState(), 2);
    panel->scrollTo(5);  // the only position is 0
    EXPECT_EQ(panel->getScrollPosition(), 0);
}

TEST_F(ListPanelTest, ItemsStandInTheOrderTheyWereAdded) {
    auto vertical = list(false, 100, 100, 3, 20);
    EXPECT_GT(items[0]->getBottom(), items[1]->getBottom());
    EXPECT_GT(items[1]->getBottom(), items[2]->getBottom());
    // A short list stands at the top of the view.
    const auto top = vertical->getContent()->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y +
                     static_cast<float>(vertical->getContent()->getHeight());
    EXPECT_FLOAT_EQ(top, 100.f);
    items.clear();
    auto horizontal = list(true, 100, 100, 3, 20);
    EXPECT_LT(items[0]->getLeft(), items[1]->getLeft());
    EXPECT_LT(items[1]->getLeft(), items[2]->getLeft());
    EXPECT_EQ(horizontal->getContent()->getLeft(), 0);
}

TEST_F(ListPanelTest, ItemsAddedTogetherStandAsWhenAddedOneByOne) {
    // Two items first, then three more one by one or together; an empty pointer and an item of
    // another list among them are passed over.
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        const auto fill = [&](GUIListPanel& panel, bool together, std::vector<std::shared_ptr<GUIWidget>>& made) {
            for (int i = 0; i < 5; ++i) made.push_back(solid(kItemColours[i], 20, 30));
            panel.setSize(100, 100);
            panel.addItem(made[0]);
            panel.addItem(made[1]);
            if (together) {
                auto elsewhere = GUIListPanel::create(horizontal, false);
                auto taken = solid(kItemColours[9], 20, 30);
                elsewhere->addItem(taken);
                panel.addItems({made[2], nullptr, made[3], taken, made[4], made[3]});
                EXPECT_EQ(taken->getParentFrame(), elsewhere->getContent().get());
            } else {
                for (int i = 2; i < 5; ++i) panel.addItem(made[i]);
            }
            settle(panel);
        };
        auto single = GUIListPanel::create(horizontal, false);
        auto batch = GUIListPanel::create(horizontal, false);
        std::vector<std::shared_ptr<GUIWidget>> one, many;
        fill(*single, false, one);
        fill(*batch, true, many);
        ASSERT_EQ(batch->getItemCount(), 5);
        const auto& engineOne = single->getContent()->cocos2d::CCNode::getChildren();
        const auto& engineMany = batch->getContent()->cocos2d::CCNode::getChildren();
        ASSERT_EQ(engineMany.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(batch->getItemAt(i), many[std::find(one.begin(), one.end(), single->getItemAt(i)) - one.begin()]);
            EXPECT_EQ(engineMany[i], many[std::find(one.begin(), one.end(), engineOne[i]) - one.begin()]);
            EXPECT_EQ(many[i]->getLeft(), one[i]->getLeft());
            EXPECT_EQ(many[i]->getBottom(), one[i]->getBottom());
        }
        EXPECT_EQ(batch->getMaxScroll(), single->getMaxScroll());
        batch->clear();
        EXPECT_EQ(batch->getItemCount(), 0);
        EXPECT_TRUE(batch->getContent()->cocos2d::CCNode::getChildren().empty());
    }
}

TEST_F(ListPanelTest, StickModeTwoFollowsTheEndUntilTheUserScrollsAway) {
    auto panel = list(false, 100, 100, 10, 30);
    panel->setStickMode(2);
    panel->scrollTo(panel->getMaxScroll());
    panel->addItem(solid(kItemColours[0], 80, 30));
    settle(*panel);
    EXPECT_EQ(panel->getMaxScroll(), 230);
    EXPECT_EQ(panel->getScrollPosition(), 229);  // the very end reads max - 1
    EXPECT_TRUE(panel->isStuck());

    dragBy(*panel, -40);  // back towards the start
    EXPECT_FALSE(panel->isStuck());
    const int position = panel->getScrollPosition();
    panel->addItem(solid(kItemColours[0], 80, 30));
    settle(*panel);
    EXPECT_EQ(panel->getScrollPosition(), position);

    dragBy(*panel, 200);  // at the end again: follows
    EXPECT_TRUE(panel->isStuck());
    panel->addItem(solid(kItemColours[0], 80, 30));
    settle(*panel);
    EXPECT_EQ(panel->getScrollPosition(), panel->getMaxScroll() - 1);
}

TEST_F(ListPanelTest, ContentResizeIsReported) {
    auto panel = list(false, 100, 100, 2, 30);
    panel->setTarget(&target, 0);
    panel->addItem(solid(kItemColours[0], 80, 30));
    deliver({panel->getContent().get(), panel.get(), &target});
    EXPECT_EQ(withCode(target, GUIListPanel::kUiContentChanged).size(), 1u);
}

TEST_F(ListPanelTest, ReleaseGlidesAtMostAtTheMaximumAndSlowsDown) {
    auto panel = list(false, 100, 100, 40, 30);
    panel->scrollTo(100);
    for (int i = 0; i < 6; ++i) {  // 40 px every 0.05 s: 800 px/s
        dragBy(*panel, 40);
        panel->update(0.05f);
    }
    EXPECT_EQ(panel->getScrollState(), 1);
    EXPECT_FALSE(panel->getVelocitySamples().empty());
    EXPECT_LE(panel->getVelocitySamples().size(), 10u);
    fromContent(*panel, GUIWidget::kUiReleased);
    EXPECT_EQ(panel->getScrollState(), 2);
    EXPECT_FLOAT_EQ(panel->getVelocity(), 400.f);
    EXPECT_TRUE(panel->getVelocitySamples().empty());

    int position = panel->getScrollPosition();
    panel->update(0.05f);
    EXPECT_FLOAT_EQ(panel->getVelocity(), 380.f);
    EXPECT_EQ(panel->getScrollPosition(), position + 19);
    position = panel->getScrollPosition();
    panel->update(0.05f);
    EXPECT_FLOAT_EQ(panel->getVelocity(), 360.f);
    EXPECT_EQ(panel->getScrollPosition(), position + 18);

    fromContent(*panel, GUIWidget::kUiPressed);  // a press stops it at once
    EXPECT_EQ(panel->getScrollState(), 0);
    EXPECT_EQ(panel->getVelocity(), 0.f);
    position = panel->getScrollPosition();
    panel->update(0.05f);
    EXPECT_EQ(panel->getScrollPosition(), position);
}

TEST_F(ListPanelTest, SlowDragGlidesWithItsOwnSpeedTowardsTheStart) {
    auto panel = list(false, 100, 100, 40, 30);
    panel->scrollTo(500);
    for (int i = 0; i < 12; ++i) {  // 5 px every 0.05 s towards the start: -100 px/s
        dragBy(*panel, -5);
        panel->update(0.05f);
    }
    EXPECT_EQ(panel->getVelocitySamples().size(), 10u);
    fromContent(*panel, GUIWidget::kUiReleased);
    EXPECT_NEAR(panel->getVelocity(), -100.f, 1.f);
    for (int i = 0; i < 10; ++i) panel->update(0.05f);
    EXPECT_EQ(panel->getScrollState(), 0);  // 100 px/s lasts a quarter of a second
}

// The whole road: touches on the list drag the content, the panel samples, a release glides.
TEST_F(ListPanelTest, TouchDragScrollsAndGlides) {
    auto scene = cocos2d::CCNode::create();
    auto screen = GUIFrame::create(128, 128);
    scene->addChild(screen);
    auto panel = list(false, 100, 100, 10, 30);
    panel->setPosition(10, 14, GUIWidget::kAlignDefault);
    screen->addChild(panel);
    auto content = panel->getContent();
    using qm::test::touchAt;
    using qm::test::touches;
    // Delivers the content's events without a glide step (an update of 0 s ends a glide).
    auto deliverToPanel = [&] {
        content->update(0.f);
        panel->GUIFrame::update(0.f);
    };

    ASSERT_TRUE(screen->onTouchBegan(touches(touchAt(50, 40))));
    EXPECT_TRUE(content->isPressed());
    for (float y : {50.f, 60.f, 70.f}) {  // 10 px per 0.05 s upwards: 200 px/s
        screen->onTouchMoved(touches(touchAt(50, y)));
        deliverToPanel();
        panel->update(0.05f);
    }
    EXPECT_EQ(panel->getScrollPosition(), 30);
    EXPECT_EQ(panel->getScrollState(), 1);
    screen->onTouchEnded(touches(touchAt(50, 70)));
    deliverToPanel();
    EXPECT_EQ(panel->getScrollState(), 2);
    EXPECT_GT(panel->getVelocity(), 0.f);
    EXPECT_LE(panel->getVelocity(), 200.f);
    for (int i = 0; i < 20; ++i) panel->update(0.05f);
    EXPECT_EQ(panel->getScrollState(), 0);
    EXPECT_GT(panel->getScrollPosition(), 30);

    // The wheel on the hovered content glides back towards the start.
    screen->onMouseMove(touchAt(50, 40));
    screen->onMouseWheel(touchAt(50, 40, 1.f));
    deliverToPanel();
    EXPECT_FLOAT_EQ(panel->getVelocity(), -400.f);
}

TEST_F(ListPanelTest, WheelGlidesTowardsTheStartOnVerticalListsOnly) {
    auto panel = list(false, 100, 100, 40, 30);
    panel->scrollTo(600);
    fromContent(*panel, GUIWidget::kUiWheel, 1.f);
    EXPECT_EQ(panel->getScrollState(), 2);
    EXPECT_FLOAT_EQ(panel->getVelocity(), -400.f);
    for (int i = 0; i < 20; ++i) panel->update(0.05f);
    EXPECT_EQ(panel->getScrollState(), 0);  // within one second
    EXPECT_LT(panel->getScrollPosition(), 600);
    EXPECT_GT(panel->getScrollPosition(), 350);

    fromContent(*panel, GUIWidget::kUiWheel, 0.f);
    EXPECT_EQ(panel->getScrollState(), 0);

    items.clear();
    auto horizontal = list(true, 100, 100, 40, 30);
    horizontal->scrollTo(300);
    fromContent(*horizontal, GUIWidget::kUiWheel, 1.f);
    EXPECT_EQ(horizontal->getScrollState(), 0);

    panel->setDragMode(1, 100);
    fromContent(*panel, GUIWidget::kUiWheel, -1.f);
    EXPECT_EQ(panel->getScrollState(), 0);
}

TEST_F(ListPanelTest, PagedDragSnapsToTheNearestPage) {
    auto panel = list(true, 150, 100, 10, 100);
    panel->setDragMode(1, 100);
    struct {
        int position, snapped;
    } cases[] = {{250, 200}, {251, 300}, {50, 0}, {51, 100}, {0, 0}, {700, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        panel->scrollTo(c.position);
        ASSERT_EQ(panel->getScrollPosition(), c.position);
        dragBy(*panel, 0);
        EXPECT_EQ(panel->getScrollState(), 0);  // no sampling in drag mode 1
        fromContent(*panel, GUIWidget::kUiReleased);
        EXPECT_EQ(panel->getScrollPosition(), c.snapped);
    }
}

TEST_F(ListPanelTest, ScrollToItemBringsItsTopToTheTop) {
    auto panel = list(false, 100, 100, 10, 30);
    panel->setSpacing(8);
    settle(*panel);
    ASSERT_EQ(panel->getContentHeight(), 10 * 30 + 9 * 8);
    const float viewTop = panel->nodeToWorld(cocos2d::CCPoint(0.f, 100.f)).y;
    auto topOf = [](GUIWidget& w) {
        return w.nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(w.getHeight()))).y;
    };
    for (int index : {3, 2, 5, 0}) {
        SCOPED_TRACE(index);
        panel->scrollToItem(items[index]);
        EXPECT_EQ(panel->getSpacing(), 8);
        EXPECT_EQ(panel->getScrollPosition(), 38 * index);
        EXPECT_FLOAT_EQ(topOf(*items[index]), viewTop);
    }
    panel->scrollToItem(items[9]);  // beyond the range: the end
    EXPECT_EQ(panel->getScrollPosition(), panel->getMaxScroll() - 1);
    const float viewBottom = panel->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
    EXPECT_FLOAT_EQ(items[9]->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y, viewBottom);

    items.clear();
    auto horizontal = list(true, 100, 100, 10, 30);
    horizontal->scrollToItem(items[5]);  // its left edge to the middle
    EXPECT_EQ(horizontal->getScrollPosition(), 150 - 50);
    horizontal->scrollToItem(items[1]);
    EXPECT_EQ(horizontal->getScrollPosition(), 0);
    horizontal->scrollToItem(nullptr);
}

TEST_F(ListPanelTest, SelectItemAtClampsTheIndex) {
    auto panel = list(false, 100, 100, 4, 30);
    struct {
        int index, selected;
    } cases[] = {{-5, 0}, {4 + 3, 3}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(panel->selectItemAt(c.index), c.selected);
        EXPECT_EQ(panel->getSelectedItem(), panel->getItemAt(c.selected));
    }
}

TEST_F(ListPanelTest, ResizeKeepsThePositionOrTheStuckEnd) {
    auto panel = list(false, 100, 100, 10, 30);
    panel->scrollTo(50);
    panel->setSize(100, 80);
    EXPECT_EQ(panel->getScrollPosition(), 50);
    EXPECT_EQ(panel->getScrollBar()->getHeight(), 80);
    EXPECT_EQ(panel->getScrollBar()->getX(), 100);  // at the right edge
    panel->setSize(120, 150);
    EXPECT_EQ(panel->getScrollPosition(), 50);
    EXPECT_EQ(panel->getScrollBar()->getX(), 120);

    panel->setStickMode(2);
    panel->scrollTo(panel->getMaxScroll());
    panel->setSize(120, 60);
    EXPECT_EQ(panel->getScrollPosition(), panel->getMaxScroll() - 1);
    EXPECT_EQ(panel->getMaxScroll(), 240);

    // The shadows are stretched over the new width.
    EXPECT_EQ(panel->getStartShadow()->getWidth(), 120);
    EXPECT_EQ(panel->getEndShadow()->getWidth(), 120);

    auto left = GUIListPanel::create(false, true);
    left->setSize(100, 100);
    EXPECT_EQ(left->getScrollBar()->getLeft(), 0);
}

TEST_F(ListPanelTest, PanelGrowsAcrossToItsWidestItem) {
    auto panel = list(false, 50, 100, 2, 30);
    EXPECT_EQ(panel->getWidth(), 80);
    panel->addItem(solid(kItemColours[0], 90, 30));
    EXPECT_EQ(panel->getWidth(), 90);
    EXPECT_EQ(panel->getItemWidth(), 90);
}

TEST_F(ListPanelTest, ClearEmptiesTheListAndTheRange) {
    auto panel = list(false, 100, 100, 10, 30);
    panel->scrollTo(100);
    panel->clear();
    EXPECT_EQ(panel->getItemCount(), 0);
    EXPECT_EQ(panel->getMaxScroll(), 0);
    EXPECT_EQ(panel->getScrollPosition(), 0);
    EXPECT_FALSE(panel->getScrollBar()->isVisible());
}

// ---- drawing: clipping, culling and shadows ----------------------------------------------------

class ListPanelDrawTest : public ListPanelTest {
protected:
    void SetUp() override {
        ListPanelTest::SetUp();
        root = GUIFrame::create(128, 128);
        panel = list(false, 100, 100, 10, 30, 100);
        panel->setPosition(10, kBottom, GUIWidget::kAlignDefault);
        root->addChild(panel);
    }
    static constexpr int kBottom = 14;
    static constexpr int kTopRow = kBottom + 99;

    std::shared_ptr<GUIFrame> root;
    std::shared_ptr<GUIListPanel> panel;
};

TEST_F(ListPanelDrawTest, ClipsAndCullsTheItems) {
    panel->setLeadingEdgeWidgets(nullptr, nullptr);
    panel->setEndShadows(nullptr, nullptr);
    panel->scrollTo(59);
    render(*root, 128, 128);
    EXPECT_EQ(at(50, kTopRow), rgb(kItemColours[1]));  // item 1's last row
    EXPECT_EQ(at(50, kTopRow - 1), rgb(kItemColours[2]));
    EXPECT_EQ(at(50, kBottom), rgb(kItemColours[5]));  // rows 150 to 158 of the content
    EXPECT_TRUE(items[0]->isHidden());
    EXPECT_FALSE(items[1]->isHidden());
    EXPECT_FALSE(items[5]->isHidden());
    EXPECT_TRUE(items[6]->isHidden());  // wholly below the view
    for (int y : {0, kBottom - 1, kTopRow + 1, 127}) {
        SCOPED_TRACE(y);
        for (const ccColor3B& c : kItemColours) EXPECT_NE(at(50, y), rgb(c));
    }
    // Back at the start the first item is drawn again.
    panel->scrollTo(0);
    render(*root, 128, 128);
    EXPECT_FALSE(items[0]->isHidden());
    EXPECT_EQ(at(50, kTopRow), rgb(kItemColours[0]));
}

TEST_F(ListPanelDrawTest, CulledItemsHoldTheirChildrensUpdateUntilTheyShowAgain) {
    struct Clock : cocos2d::CCNode {
        void update(float dt) override { elapsed += dt; }
        float elapsed = 0.f;
    };
    std::vector<std::shared_ptr<Clock>> clocks;
    for (const auto& item : items) {
        clocks.push_back(std::make_shared<Clock>());
        item->cocos2d::CCNode::addChild(clocks.back());
    }
    panel->scrollTo(59);
    render(*root, 128, 128);  // items 0 and 6-9 culled
    for (int i = 0; i < 3; ++i) root->updateTree(0.5f);
    // The first frame after the culling still reaches every child; then only the shown ones.
    EXPECT_FLOAT_EQ(clocks[0]->elapsed, 0.5f);
    EXPECT_FLOAT_EQ(clocks[1]->elapsed, 1.5f);
    EXPECT_FLOAT_EQ(clocks[5]->elapsed, 1.5f);
    EXPECT_FLOAT_EQ(clocks[9]->elapsed, 0.5f);
    // In view again, the first update hands the missed time over.
    panel->scrollTo(0);
    render(*root, 128, 128);
    root->updateTree(0.25f);
    EXPECT_FLOAT_EQ(clocks[0]->elapsed, 1.75f);
    EXPECT_FLOAT_EQ(clocks[9]->elapsed, 0.5f);  // still below the view
    // Taken off the list, an item walks its children whatever it shows.
    panel->removeItem(items[9], false);
    items[9]->updateTree(0.25f);
    items[9]->updateTree(0.25f);
    EXPECT_FLOAT_EQ(clocks[9]->elapsed, 2.25f);
}

TEST_F(ListPanelDrawTest, StartShadowShowsOnlyWhileScrolled) {
    const auto shadowTop = rgb(30, 20, 60);
    const auto shadowBottom = rgb(60, 20, 30);
    panel->scrollTo(59);
    render(*root, 128, 128);
    // The shadow picture is stretched across: read inside it, away from its filtered edges.
    EXPECT_EQ(at(20, kTopRow), shadowTop);
    EXPECT_EQ(at(100, kTopRow), shadowTop);
    EXPECT_EQ(at(20, kBottom), shadowBottom);
    panel->scrollTo(0);
    render(*root, 128, 128);
    EXPECT_EQ(at(10, kTopRow), rgb(kItemColours[0]));
    EXPECT_EQ(at(20, kTopRow), rgb(kItemColours[0]));
    EXPECT_EQ(at(20, kBottom), shadowBottom);
    panel->scrollTo(panel->getMaxScroll());
    render(*root, 128, 128);
    EXPECT_EQ(at(20, kBottom), rgb(kItemColours[9]));
    EXPECT_EQ(at(20, kTopRow), shadowTop);
}

// ---- long lists: only the rows in view are walked ----------------------------------------------

/// A row that counts its updates and draws and adds up the time its updates were given.
class CountingRow : public GUIWidget {
public:
    explicit CountingRow(ccColor3B colour) : m_colour(colour) {}
    void update(float dt) override {
        ++updates;
        seen += dt;
        GUIWidget::update(dt);
    }
    void draw() override {
        ++draws;
        cocos2d::setDrawColor4B(m_colour.r, m_colour.g, m_colour.b, 255);
        cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth() + 1), static_cast<float>(getHeight() + 1));
    }
    int updates = 0;
    int draws = 0;
    float seen = 0.f;

private:
    ccColor3B m_colour;
};

/// 500 rows of 10 px (neighbours differ in colour) in a 100 x 100 view at (10, 14).
class LongListTest : public ListPanelTest {
protected:
    static constexpr int kRows = 500;
    static constexpr int kExtent = 10;
    static constexpr int kLeft = 10;
    static constexpr int kBottom = 14;
    static constexpr int kTopRow = kBottom + 99;
    static constexpr float kDt = 0.125f;

    void make(bool horizontal) {
        rows.clear();
        root = GUIFrame::create(128, 128);
        panel = GUIListPanel::create(horizontal, false);
        panel->setSize(100, 100);
        std::vector<std::shared_ptr<GUIWidget>> made;
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<CountingRow>(kItemColours[i % 10]);
            row->init();
            if (horizontal)
                row->setSize(kExtent, 100);
            else
                row->setSize(100, kExtent);
            rows.push_back(row);
            made.push_back(row);
        }
        panel->addItems(made);
        settle(*panel);
        panel->setLeadingEdgeWidgets(nullptr, nullptr);
        panel->setEndShadows(nullptr, nullptr);
        panel->setPosition(kLeft, kBottom, GUIWidget::kAlignDefault);
        root->addChild(panel);
    }
    /// A frame as the client runs it: the update pass, then the drawing.
    void frame() {
        root->updateTree(kDt);
        render(*root, 128, 128);
    }
    void resetCounts() {
        for (const auto& row : rows) row->updates = row->draws = 0;
    }
    /// The colours at the first and the last pixel of the view along the scroll axis.
    std::pair<std::array<int, 3>, std::array<int, 3>> viewEnds(bool horizontal) const {
        if (horizontal) return {at(kLeft, 64), at(kLeft + 99, 64)};
        return {at(50, kTopRow), at(50, kBottom)};
    }

    std::shared_ptr<GUIFrame> root;
    std::shared_ptr<GUIListPanel> panel;
    std::vector<std::shared_ptr<CountingRow>> rows;
};

TEST_F(LongListTest, RowsFarFromTheViewAreNeitherDrawnNorUpdated) {
    for (bool horizontal : {false, true}) {
        make(horizontal);
        // Offsets of the content: at the start, rows cut at both edges, whole rows, the end.
        for (int offset : {0, 2345, 2340, 2349, 10, kRows * kExtent - 100}) {
            SCOPED_TRACE(std::string(horizontal ? "horizontal " : "vertical ") + std::to_string(offset));
            panel->scrollTo(offset);
            frame();  // the cull
            frame();  // the rows it hid are walked once more
            resetCounts();
            frame();
            frame();
            const int first = offset / kExtent;
            const int last = (offset + 99) / kExtent;
            const auto ends = viewEnds(horizontal);
            EXPECT_EQ(ends.first, rgb(kItemColours[first % 10]));
            EXPECT_EQ(ends.second, rgb(kItemColours[last % 10]));
            int walkedOutside = 0;
            for (int i = 0; i < kRows; ++i) {
                const CountingRow& row = *rows[static_cast<std::size_t>(i)];
                if (i >= first && i <= last) {
                    EXPECT_FALSE(row.isHidden()) << i;
                    EXPECT_EQ(row.draws, 2) << i;
                    EXPECT_EQ(row.updates, 2) << i;
                } else if (i < first - 1 || i > last + 1) {
                    EXPECT_TRUE(row.isHidden()) << i;
                    if (row.draws != 0 || row.updates != 0) ++walkedOutside;
                }
            }
            EXPECT_EQ(walkedOutside, 0);
        }
    }
}

TEST_F(LongListTest, TouchesAndSelectionReachTheRowsAtTheEdgesOfTheView) {
    using qm::test::touchAt;
    using qm::test::touches;
    make(false);
    for (const auto& row : rows) row->setIgnoreInput(false);
    panel->scrollTo(2345);
    frame();
    struct {
        float y;
        int pressed;  // -1: none
    } cases[] = {{kTopRow, 234}, {kBottom, 244}, {kTopRow - 5, 235}, {kTopRow + 2, -1}, {kBottom - 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        root->onTouchBegan(touches(touchAt(50, c.y)));
        for (int i = 0; i < kRows; ++i)
            EXPECT_EQ(rows[static_cast<std::size_t>(i)]->isPressed(), i == c.pressed) << i;
        root->onTouchEnded(touches(touchAt(50, c.y)));
        frame();
    }
    // The last row selected and brought into view is drawn at the bottom; then the first at the top.
    EXPECT_GE(panel->selectItem(rows.back()), 0);
    panel->scrollToItem(rows.back());
    frame();
    EXPECT_EQ(panel->getSelectedItem(), rows.back());
    EXPECT_TRUE(rows.back()->isSelected());
    EXPECT_FALSE(rows.back()->isHidden());
    EXPECT_TRUE(rows.front()->isHidden());
    EXPECT_EQ(at(50, kBottom), rgb(kItemColours[(kRows - 1) % 10]));
    EXPECT_GE(panel->selectItem(rows.front()), 0);
    panel->scrollToItem(rows.front());
    frame();
    EXPECT_FALSE(rows.back()->isSelected());
    EXPECT_FALSE(rows.front()->isHidden());
    EXPECT_TRUE(rows.back()->isHidden());
    EXPECT_EQ(at(50, kTopRow), rgb(kItemColours[0]));
}

TEST_F(LongListTest, RowsOutOfViewRunWhatTheyQueueAndGetTheTimeTheyMissed) {
    make(false);
    frame();
    frame();
    // A row far below the view delivers what it posts and runs its delayed action on time.
    RecordingWidget recorder;
    CountingRow& far = *rows[300];
    far.setTarget(&recorder, 0);
    far.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    bool ran = false;
    far.addDeferredAction(2.5f * kDt, [&ran] { ran = true; });
    frame();
    recorder.update(0.f);  // the hop to the target runs in the target's update
    EXPECT_EQ(recorder.codes(), std::vector<int>{GUIWidget::kUiClicked});
    frame();
    EXPECT_FALSE(ran);
    frame();
    EXPECT_TRUE(ran);
    resetCounts();
    frame();  // its queue is empty: left alone again
    EXPECT_EQ(far.updates, 0);
    EXPECT_EQ(far.draws, 0);

    // Scrolled away and back, a row's updates have been given all the time that passed.
    panel->scrollTo(2000);
    resetCounts();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(rows[0]->updates, 2);  // the frame's update before the cull, and the walk after it
    panel->scrollTo(0);
    frame();  // shown by this frame's cull, after its update
    EXPECT_FLOAT_EQ(rows[0]->seen, 8 * kDt);
    frame();
    EXPECT_FLOAT_EQ(rows[0]->seen, 13 * kDt);
    EXPECT_FLOAT_EQ(rows[5]->seen, 13 * kDt);
    // Taken off the list, a row hands the time it missed to its children.
    auto clock = std::make_shared<CountingRow>(kItemColours[0]);
    CountingRow& gone = *rows[400];
    gone.cocos2d::CCNode::addChild(clock);
    frame();
    frame();
    panel->removeItem(rows[400], false);
    gone.updateTree(kDt);
    EXPECT_FLOAT_EQ(clock->seen, 14 * kDt);  // hidden since the second frame
}

TEST_F(LongListTest, ARowThatGrowsOrShrinksMovesTheOthersInAndOutOfView) {
    make(false);
    frame();
    EXPECT_FALSE(rows[9]->isHidden());
    rows[0]->setSize(100, 60);  // rows 1-4 follow it down to 99, the rest below the view
    frame();
    EXPECT_EQ(at(50, kTopRow), rgb(kItemColours[0]));
    EXPECT_EQ(at(50, kBottom), rgb(kItemColours[4]));
    EXPECT_TRUE(rows[6]->isHidden());
    EXPECT_TRUE(rows[9]->isHidden());
    rows[0]->setSize(100, kExtent);
    frame();
    EXPECT_FALSE(rows[9]->isHidden());
    EXPECT_EQ(at(50, kBottom), rgb(kItemColours[9]));
    // A row added at the end while the view is there shows at once.
    panel->scrollTo(panel->getMaxScroll());
    frame();
    auto added = std::make_shared<CountingRow>(ccColor3B{255, 255, 255});
    added->init();
    added->setSize(100, kExtent);
    panel->addItem(added);
    panel->scrollTo(panel->getMaxScroll());
    frame();
    EXPECT_FALSE(added->isHidden());
    EXPECT_EQ(added->draws, 1);
    EXPECT_EQ(at(50, kBottom), rgb(255, 255, 255));
}

// ---- one row in, one row out: the same list as a full layout gives ------------------------------

/// Rows of 8 to 16 px along the list in a 100 x 100 view at (10, 14), with paddings and spacing,
/// that take rows at one end and lose them at the other as a chat does; each state is compared
/// with what a full layout of the same rows gives.
class ListStepTest : public LongListTest {
protected:
    static constexpr int kHeld = 40;

    void make(bool horizontal, int stickMode) {
        rows.clear();
        made = 0;
        m_horizontal = horizontal;
        root = GUIFrame::create(128, 128);
        panel = GUIListPanel::create(horizontal, false);
        panel->setSize(100, 100);
        panel->setPadding(3, 4, 5, 6);
        panel->setSpacing(2);
        for (int i = 0; i < kHeld; ++i) panel->addItem(newRow(90));
        settle(*panel);
        panel->setLeadingEdgeWidgets(nullptr, nullptr);
        panel->setEndShadows(nullptr, nullptr);
        panel->setPosition(kLeft, kBottom, GUIWidget::kAlignDefault);
        panel->setStickMode(stickMode);
        root->addChild(panel);
        frame();
    }
    std::shared_ptr<CountingRow> newRow(int across) {
        auto row = std::make_shared<CountingRow>(kItemColours[made % 10]);
        row->init();
        const int extent = 8 + (made * 5) % 9;
        if (m_horizontal)
            row->setSize(extent, across);
        else
            row->setSize(across, extent);
        ++made;
        rows.push_back(row);
        return row;
    }
    /// The row that came first: the top of a vertical list, the left end of a horizontal one.
    std::shared_ptr<GUIWidget> oldest() const {
        return panel->getItemAt(m_horizontal ? 0 : panel->getItemCount() - 1);
    }
    /// Scrolls as the player's drag does, so that the stuck end follows the position.
    void dragTo(int position) {
        panel->scrollTo(position);
        fromContent(*panel, GUIWidget::kUiDragged);
        frame();
    }
    /// A chat line's arrival: a row at the end, the first one gone, a frame.
    void rowInRowOut(int across = 90) {
        panel->addItem(newRow(across));
        panel->removeItem(oldest(), true);
        frame();
    }

    /// What can be seen of the list once it has settled (the panel follows the content's new
    /// size a frame later, and the rows that this hides are walked once more the frame after):
    /// each item's box, whether it is hidden, drawn and updated in the last frame, the content's
    /// box, the scroll state and the pixels.
    std::vector<std::string> shot() {
        for (int i = 0; i < 3; ++i) frame();
        resetCounts();
        frame();
        std::vector<std::string> out;
        const auto content = panel->getContent();
        for (int i = 0; i < panel->getItemCount(); ++i) {
            const auto item = panel->getItemAt(i);
            const auto* row = dynamic_cast<const CountingRow*>(item.get());
            out.push_back("item " + std::to_string(i) + ": " + std::to_string(item->getLeft()) + "," +
                          std::to_string(item->getBottom()) + " " + std::to_string(item->getWidth()) + "x" +
                          std::to_string(item->getHeight()) + (item->isHidden() ? " hidden" : "") +
                          (row && row->draws > 0 ? " drawn" : "") + (row && row->updates > 0 ? " updated" : ""));
        }
        out.push_back("content " + std::to_string(content->getLeft()) + "," + std::to_string(content->getBottom()) +
                      " " + std::to_string(content->getWidth()) + "x" + std::to_string(content->getHeight()));
        out.push_back("scroll " + std::to_string(panel->getScrollPosition()) + " of " +
                      std::to_string(panel->getMaxScroll()) + (panel->isStuck() ? " stuck" : "") + " bar " +
                      std::to_string(panel->getScrollBar()->getCurrent()) + "/" +
                      std::to_string(panel->getScrollBar()->getCount()));
        for (int k = 0; k < 100; k += 3) {
            const auto c = m_horizontal ? at(kLeft + k, 64) : at(50, kBottom + k);
            out.push_back("pixel " + std::to_string(k) + ": " + std::to_string(c[0]) + "," + std::to_string(c[1]) +
                          "," + std::to_string(c[2]));
        }
        return out;
    }
    /// The list as it stands, then after a full layout of the same rows.
    void expectAsLaidOutInFull() {
        const auto stepped = shot();
        panel->relayout();
        const auto full = shot();
        EXPECT_EQ(stepped, full);
    }

    int made = 0;
    bool m_horizontal = false;
};

TEST_F(ListStepTest, RowsInAndOutStandAsAFullLayoutPlacesThem) {
    enum Where { kStart, kMiddle, kEnd };
    struct Case {
        bool horizontal;
        Where where;
    } cases[] = {{false, kEnd}, {false, kMiddle}, {false, kStart}, {true, kEnd}, {true, kMiddle}, {true, kStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "vertical ") +
                     (c.where == kStart ? "at the start" : c.where == kMiddle ? "in the middle" : "at the end"));
        make(c.horizontal, 2);
        dragTo(c.where == kEnd ? panel->getMaxScroll() : c.where == kMiddle ? panel->getMaxScroll() / 2 : 0);
        const int before = panel->getScrollPosition();
        for (int i = 0; i < 25; ++i) rowInRowOut();
        EXPECT_EQ(panel->getItemCount(), kHeld);
        // Stuck to the end, the list follows it; elsewhere the position is kept.
        if (c.where == kEnd) {
            EXPECT_TRUE(panel->isStuck());
            EXPECT_EQ(panel->getScrollPosition(), panel->getMaxScroll() - 1);
        } else {
            EXPECT_FALSE(panel->isStuck());
            EXPECT_EQ(panel->getScrollPosition(), std::min(before, panel->getMaxScroll() - 1));
        }
        expectAsLaidOutInFull();
    }
}

TEST_F(ListStepTest, TheFirstRowLeavesWhileItIsInView) {
    // Scrolled to the start, the row that goes is the one shown there: the next one takes its place.
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        make(horizontal, 0);
        panel->scrollTo(0);
        frame();
        const auto second = panel->getItemAt(horizontal ? 1 : panel->getItemCount() - 2);
        panel->removeItem(oldest(), true);
        frame();
        EXPECT_EQ(panel->getScrollPosition(), 0);
        EXPECT_FALSE(second->isHidden());
        // Past the content's start padding the view begins with the second row.
        EXPECT_EQ(horizontal ? at(kLeft + 4, 64) : at(50, kTopRow - 7), rgb(kItemColours[1]));
        expectAsLaidOutInFull();
        for (int i = 0; i < 5; ++i) {
            panel->removeItem(oldest(), true);
            frame();
        }
        expectAsLaidOutInFull();
    }
}

TEST_F(ListStepTest, RowsOfAnotherSizeAcrossOrHiddenAndInsertionsInside) {
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        make(horizontal, 2);
        dragTo(panel->getMaxScroll());
        rowInRowOut(120);  // wider than the others: the content grows across
        expectAsLaidOutInFull();
        rowInRowOut(60);  // narrower
        // The widest row goes: the content shrinks back across.
        auto widest = rows[static_cast<std::size_t>(kHeld)];
        panel->removeItem(widest, true);
        frame();
        expectAsLaidOutInFull();
        // A hidden item is passed over by the layout; the rows after it follow the ones before.
        const auto hidden = panel->getItemAt(3);
        hidden->setVisible(false);
        rowInRowOut();
        expectAsLaidOutInFull();
        hidden->setVisible(true);
        // One row inserted by order (before the rows of a lower order) and one taken out of the middle.
        panel->insertItem(newRow(90), 5);
        frame();
        expectAsLaidOutInFull();
        panel->removeItem(panel->getItemAt(panel->getItemCount() / 2), true);
        frame();
        expectAsLaidOutInFull();
        // A row that grows after it came is laid out with the others.
        panel->addItem(newRow(90));
        rows.back()->setSize(horizontal ? 30 : 90, horizontal ? 90 : 30);
        frame();
        expectAsLaidOutInFull();
    }
}

}  // namespace
