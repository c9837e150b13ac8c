/*
 * Drives the expandable group list through simulated clicks and direct calls, then checks group
 * state, row geometry, scrolling and rendered pixels. Each test builds a list bound to the
 * fixture's recording observer, adds groups and rows to it, and posts a click that takes effect
 * when the clicked widget is updated. The list runs in two modes: plain, where groups are its own
 * children, and panelled, where they live in a scrolling panel. Toggle reports pile up in the
 * observer in arrival order, so a test that counts them clears them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/ExpandList.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/GUISprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

using qm::test::rgb;
using qm::test::ToolkitTest;
namespace Expand = Gui::Expand;

namespace {

/// Records what a window owning a list would hear.
class RecordingListObserver : public Expand::List::Observer {
public:
    // Appends in call order, so that a test can tell which of two groups was reported first as
    // well as that both were.
    void onGroupToggled(std::shared_ptr<Expand::GroupItem::Frame> group) override {
        toggled.push_back(group);
    }
    void onItemSelected(std::shared_ptr<Expand::Item::Frame> item) override { selected.push_back(item); }
    std::vector<std::shared_ptr<Expand::GroupItem::Frame>> toggled;
    std::vector<std::shared_ptr<Expand::Item::Frame>> selected;
};

class ExpandListTest : public ToolkitTest {
protected:
    // The list is bound to the fixture's observer, which outlives it. With plain set, getPanel()
    // is null and the groups are direct children; otherwise they go into the panel.
    std::shared_ptr<Expand::List::Frame> makeList(bool plain) {
        return make<Expand::List::Frame>(&observer, 300, 400, plain);
    }
    // A new widget per call: a widget held by one frame is not taken by another, so rows and
    // headers can't share one.
    static std::shared_ptr<GUIWidget> header() {
        auto widget = make<GUIWidget>();
        widget->setSize(10, 10);
        return widget;
    }
    // Posting only queues the event; the update delivers it. Without the update the checks after a
    // click would still see the old state.
    static void click(GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll({&button});
    }
    RecordingListObserver observer;
};

TEST_F(ExpandListTest, OneGroupExpandedAtATime) {
    auto list = makeList(false);
    auto a = list->addGroup(header());
    auto b = list->addGroup(header());
    a->addItem(header());
    click(*a->getHeaderButton());
    ASSERT_TRUE(a->isExpanded());
    auto item = a->getItemAt(0);
    ASSERT_NE(item, nullptr);
    click(*item);
    EXPECT_EQ(a->getSelectedItem(), item);
    // Drops the report of the first expansion, so that the two entries counted below belong to the
    // next click alone.
    observer.toggled.clear();

    // Another header: the open group collapses first and is reported first.
    click(*b->getHeaderButton());
    ASSERT_EQ(observer.toggled.size(), 2u);
    EXPECT_EQ(observer.toggled[0], a);
    EXPECT_EQ(observer.toggled[1], b);
    EXPECT_FALSE(a->isExpanded());
    // Collapsing drops the selection on both sides: the group forgets its item and the item loses
    // its selected mark.
    EXPECT_EQ(a->getSelectedItem(), nullptr);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(b->isExpanded());
    EXPECT_EQ(list->getExpandedGroup(), b);

    // The open header again: collapsed, reported, nothing expanded.
    click(*b->getHeaderButton());
    EXPECT_FALSE(b->isExpanded());
    EXPECT_EQ(list->getExpandedGroup(), nullptr);
    EXPECT_EQ(observer.toggled.back(), b);
    EXPECT_FALSE(b->getHeaderButton()->isSelected());

    // expandGroup applies the same rule.
    list->expandGroup(a);
    // Called while the first group is open, so the second call has to collapse it just as a header
    // click does.
    list->expandGroup(b);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(list->getExpandedGroup(), b);
}

TEST_F(ExpandListTest, ItemSelectionReportsEveryClick) {
    auto list = makeList(true);
    auto group = list->addGroup(header());
    group->addItem(header());
    group->addItem(header());
    list->expandGroup(group);
    auto first = group->getItemAt(0), second = group->getItemAt(1);
    click(*first);
    // The repeated click on a selected item is deliberate: it changes no selection but is still
    // reported.
    click(*first);
    ASSERT_EQ(observer.selected.size(), 2u);
    EXPECT_EQ(observer.selected[1], first);
    EXPECT_TRUE(first->isSelected());
    click(*second);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(group->getSelectedItem(), second);
    // An empty selection deselects and reports nothing.
    group->selectItem(nullptr);
    EXPECT_FALSE(second->isSelected());
    // Three reports: two clicks on the first item and one on the second. Selecting null adds none.
    EXPECT_EQ(observer.selected.size(), 3u);
}

TEST_F(ExpandListTest, RowsCarryConnectorsAndNestedListsDoNot) {
    const int endH = GUISprite::create("static/data/gui/auction/auction_connecter_end.png")->getHeight();
    const auto tee = GUISprite::create("static/data/gui/auction/auction_connecter.png");
    // The two images must differ in height, or the height checks below could not tell which
    // connector a row got.
    ASSERT_NE(endH, tee->getHeight());
    auto list = makeList(true);
    auto group = list->addGroup(header());
    group->addItem(header());
    EXPECT_EQ(group->getBody()->getPaddingBottom(), S(4));
    EXPECT_EQ(group->getBody()->getPaddingTop(), S(4));
    EXPECT_EQ(group->getBody()->getPaddingLeft(), 0);
    auto connectors = group->getConnectors();
    ASSERT_EQ(connectors->getChildCount(), 1);
    // With a single row the connector is the end piece, and the row takes its height.
    EXPECT_EQ(connectors->getChildAt(0)->getHeight(), endH);
    EXPECT_EQ(group->getItemAt(0)->getHeight(), endH);

    auto row = make<GUIWidget>();
    group->addWidget(row);
    ASSERT_EQ(connectors->getChildCount(), 2);
    // The row added next gets the other connector image, and again row and connector agree in
    // height, which keeps the two columns aligned.
    EXPECT_EQ(connectors->getChildAt(1)->getHeight(), tee->getHeight());
    EXPECT_EQ(row->getHeight(), tee->getHeight());

    auto nested = make<Expand::List::Frame>(nullptr, 123, 45, true);
    group->addWidget(nested);
    // A nested list takes an item index but no connector: three items, two connectors. At its
    // index getListAt returns it and getItemAt gives null.
    EXPECT_EQ(connectors->getChildCount(), 2);
    EXPECT_EQ(group->getItemCount(), 3);
    EXPECT_EQ(group->getListAt(2), nested);
    EXPECT_EQ(group->getItemAt(2), nullptr);
    EXPECT_EQ(nested->getWidth(), 123);
    // The connector column is the connector image wide; the rows take the rest.
    EXPECT_EQ(connectors->getWidth(), tee->getWidth());
    EXPECT_EQ(group->getItemWidth(), group->getBody()->getInnerWidth() - tee->getWidth());
}

TEST_F(ExpandListTest, PlainListIndexesItsOwnChildrenNewestFirst) {
    auto list = makeList(true);
    auto group = list->addGroup(header());
    auto title = list->addTitle("Ремесло");
    EXPECT_EQ(list->getPanel(), nullptr);
    EXPECT_EQ(list->getChildCount(), 2);
    EXPECT_EQ(list->getGroupAt(0), nullptr);  // the title, added last
    EXPECT_EQ(list->getGroupAt(1), group);
    // The range covers both children, the title included, so code walking it meets a null group at
    // index 0.
    EXPECT_EQ(list->getGroupRange(), std::make_pair(0, 2));
    // With no panel there is nothing to scroll and no shadow to remove; both calls must leave the
    // two children alone.
    list->scrollToItem(group);
    list->removeTopShadow();
    EXPECT_EQ(list->getChildCount(), 2);
    list->clear();
    EXPECT_EQ(list->getChildCount(), 0);

    auto panelled = makeList(false);
    ASSERT_NE(panelled->getPanel(), nullptr);
    auto g = panelled->addGroup(header());
    EXPECT_EQ(panelled->getPanel()->getItemCount(), 1);
    EXPECT_EQ(g->getWidth(), panelled->getPanel()->getInnerWidth());
    EXPECT_EQ(Expand::getRowHeight(), S(140));
}

TEST_F(ExpandListTest, ObserverLinksAreClearedWithTheirOwner) {
    // Declared outside the scope so that the group outlives its list, and later the item outlives
    // its group.
    std::shared_ptr<Expand::GroupItem::Frame> group;
    std::shared_ptr<Expand::Item::Frame> item;
    {
        auto list = makeList(true);
        group = list->addGroup(header());
        group->addItem(header());
        item = group->getItemAt(0);
        EXPECT_EQ(group->getListObserver(), list.get());
    }
    // The link is a plain pointer to the list. Left set, it would dangle here and the click below
    // would call into a destroyed object.
    EXPECT_EQ(group->getListObserver(), nullptr);
    click(*group->getHeaderButton());  // no list to tell: nothing happens
    group.reset();
    // The same rule one level down: the group's end clears the item's link, so the last click
    // reports nothing.
    EXPECT_EQ(item->getObserver(), nullptr);
    click(*item);
    EXPECT_TRUE(observer.selected.empty());
}

TEST_F(ExpandListTest, ExpandedHeaderShowsTheLightGreenFace) {
    auto list = makeList(true);
    auto group = list->addGroup(header());
    const int h = group->getHeaderButton()->getHeight();
    ASSERT_GT(h, 0);
    render(*group->getHeaderButton(), 60, h);
    // Samples the middle of the face, first collapsed and then expanded; the two colours show that
    // the click changed what is drawn.
    EXPECT_EQ(at(30, h / 2), rgb(230, 200, 60));
    click(*group->getHeaderButton());
    render(*group->getHeaderButton(), 60, h);
    EXPECT_EQ(at(30, h / 2), rgb(120, 230, 120));
}

TEST_F(ExpandListTest, ContentTallerThanTheFaceMakesItsRowTaller) {
    auto list = makeList(true);
    auto small = list->addGroup(header());
    // A group with a 10 pixel header gives the face's natural height, the base that the taller
    // contents are measured against.
    const int faceHeight = small->getHeaderButton()->getHeight();
    auto tall = make<GUIWidget>();
    tall->setSize(10, faceHeight + 50);
    auto group = list->addGroup(tall);
    EXPECT_EQ(group->getHeaderButton()->getInnerHeight(), faceHeight + 50);
    EXPECT_EQ(tall->getHeight(), faceHeight + 50);
    auto row = make<GUIWidget>();
    row->setSize(10, faceHeight + 80);
    group->addItem(row);
    // The row may end up taller than its content, hence the lower bound; the content is then
    // stretched to the row's inner height.
    EXPECT_GE(group->getItemAt(0)->getHeight(), faceHeight + 80);
    EXPECT_EQ(row->getHeight(), group->getItemAt(0)->getInnerHeight());
}

TEST_F(ExpandListTest, PanelledListScrollsToAGroupAndDropsItsTopShadow) {
    auto list = makeList(false);
    auto panel = list->getPanel();
    std::vector<std::shared_ptr<Expand::GroupItem::Frame>> groups;
    // Adds groups until the content overflows the panel. The limit of 100 ends the loop if the
    // range never grows, and the assertion after it then fails.
    while (panel->getMaxScroll() == 0 && groups.size() < 100) {
        groups.push_back(list->addGroup(header()));
        updateAll({panel->getContent().get(), panel.get()});
    }
    ASSERT_GT(panel->getMaxScroll(), 0);
    list->scrollToItem(groups.back());  // the last row: the end of the range
    // The end of the range is exclusive: with a maximum of 40 the last position is 39.
    EXPECT_EQ(panel->getScrollPosition(), panel->getMaxScroll() - 1);
    list->scrollToItem(groups.front());
    EXPECT_EQ(panel->getScrollPosition(), 0);

    ASSERT_NE(panel->getStartShadow(), nullptr);
    list->removeTopShadow();
    // Only the start shadow goes; the end shadow must survive.
    EXPECT_EQ(panel->getStartShadow(), nullptr);
    EXPECT_NE(panel->getEndShadow(), nullptr);
}

}  // namespace
