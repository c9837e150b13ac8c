/*
 * Exercises a tab panel through its public interface: how tags are assigned, which tab holds the
 * selection, how overlapping tabs are stacked, which window of tabs shows between the scroll
 * buttons, and where the hint pointer sits. A shared fixture builds panels with uniform tabs,
 * computes panel widths from measured parts and turns visibility into comparable lists. Input is
 * simulated by posting UI events and then delivering them by hand from the sender towards the
 * receiver, so an expectation on the outcome of an event has to come after that delivery. Geometry
 * is checked by coordinates and, in one case, by rendered pixels as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/GUISprite.h"
#include "gui/widgets/ActionPointer.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using qm::test::RecordingWidget;

namespace {

class TabPanelTest : public qm::test::WidgetTest {
protected:
    // The 10 by 10 content is far below the minimum tab width, so tabs made here come out equally
    // wide, which the width arithmetic below depends on. Tag 0 asks the panel to number the tab
    // itself, and the zero delay gives it its faces at once.
    std::shared_ptr<GUITab> addTab(GUITabPanel& panel, int tag = 0) {
        return panel.addTab(solid({0, 0, 200}, 10, 10), tag, false, 0.f);
    }
    void addTabs(GUITabPanel& panel, int count) {
        for (int i = 0; i < count; ++i) addTab(panel);
    }
    /// The width of a big panel whose room fits exactly n tabs (overlapping by s(40)) between
    /// its scroll buttons.
    int widthFor(int n) {
        // Measures a real tab and the real buttons instead of repeating their sizes here, so a
        // change of artwork or scale carries through to the tests that use this width. The probe
        // panel is discarded afterwards.
        auto probe = GUITabPanel::createBig(4000);
        const int tab = addTab(*probe)->getWidth();
        const int buttons = probe->getLeftButton()->getWidth() + probe->getRightButton()->getWidth();
        // n tabs share n - 1 overlaps, and the strip may also reach S(40) further at both ends,
        // hence the last subtraction. With illustrative sizes of 200 for a tab, 40 for S(40) and
        // 120 for both buttons together, n = 4 gives 800 - 120 + 120 - 80 = 720.
        return n * tab - (n - 1) * S(40) + buttons - 2 * S(40);
    }
    // One flag per tab in panel order, so that a single comparison with window() covers both the
    // tabs that must show and those that must not.
    static std::vector<bool> visibility(const GUITabPanel& panel) {
        std::vector<bool> out;
        for (const auto& tab : panel.getTabs()) out.push_back(tab->isVisible());
        return out;
    }
    // Builds the expected visibility list: window(10, 6, 4) is false for indices 0 to 5 and true
    // for 6 to 9. A window running past count is simply cut off.
    static std::vector<bool> window(int count, int first, int size) {
        std::vector<bool> out;
        for (int i = 0; i < count; ++i) out.push_back(i >= first && i < first + size);
        return out;
    }
    /// Delivers what the tabs and buttons have queued (their first resizes re-select the selected
    /// tab, which scrolls it into view).
    static void settle(GUITabPanel& panel) {
        // Handling one event can queue another, for example a tab's resize leading to a new
        // selection in the panel, so one pass might leave work behind. Tabs and buttons go before
        // the panel because their events are addressed to it. The buttons are null on a panel made
        // without scrolling, hence the check inside.
        for (int round = 0; round < 3; ++round) {
            for (const auto& tab : panel.getTabs()) tab->update(0.f);
            for (const auto& button : {panel.getLeftButton(), panel.getRightButton(),
                                       panel.getLeftActiveButton(), panel.getRightActiveButton()})
                if (button) button->update(0.f);
            panel.update(0.f);
        }
    }
    // Posts the click straight to the button without any touch, so a button that is hidden at the
    // moment can be clicked as well. The panel reacts only once the event is delivered, which is
    // why the button and then the panel are handed to deliver().
    static void click(GUITabPanel& panel, const std::shared_ptr<GUIWidget>& button) {
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        deliver({button.get(), &panel});
    }
    // False both for a face that is hidden and for one that has not been created yet. A test that
    // must tell these apart has to look at the decorations themselves.
    static bool faceShown(const GUITab& tab, int key) {
        auto face = tab.getDecoration(key);
        return face && face->isVisible();
    }
};

// Tags 0, 0 and 7 are requested and 0, 1 and 7 result: zero is replaced by the tab's index while
// other values are kept. Looking up a tag nobody has gives -1. The first tab added becomes
// selected without a call to selectTab.
TEST_F(TabPanelTest, TheFirstTabIsSelectedAndZeroTagsBecomeIndices) {
    auto panel = GUITabPanel::createSmall(0, false);
    auto first = addTab(*panel);
    auto second = addTab(*panel);
    auto tagged = addTab(*panel, 7);
    EXPECT_EQ(first->getTag(), 0);
    EXPECT_EQ(second->getTag(), 1);
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(panel->getSelectedTab(), first);
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    // Exactly one of the two faces may show on a tab, so both are checked on the selected tab and
    // on an unselected one.
    EXPECT_TRUE(faceShown(*first, GUITab::kSelectedFace));
    EXPECT_FALSE(faceShown(*first, GUITab::kUnselectedFace));
    EXPECT_TRUE(faceShown(*second, GUITab::kUnselectedFace));
    EXPECT_FALSE(faceShown(*second, GUITab::kSelectedFace));
    EXPECT_EQ(panel->getTab(7), tagged);
    EXPECT_EQ(panel->indexOfTag(7), 2);
    EXPECT_EQ(panel->indexOfTag(3), -1);
    // Earlier tabs lie over later ones (the selected one on top of all).
    EXPECT_GT(second->getZOrder(), tagged->getZOrder());
    EXPECT_GT(first->getZOrder(), second->getZOrder());

    // A tab that is selected when it is inserted takes the selection.
    auto preselected = GUITab::create(solid({0, 0, 200}, 10, 10));
    preselected->setSelected(true);
    panel->insertTab(preselected, 0, true, 0.f);
    // The automatic tag is the number of tabs present before the insertion, here 3, and not the
    // position: the tab ends up first in the list and still gets 3. Numbering by position would
    // have collided with the tag 0 already in use.
    EXPECT_EQ(preselected->getTag(), 3);
    EXPECT_EQ(panel->getTabs().front(), preselected);
    EXPECT_EQ(panel->getSelectedTab(), preselected);
    EXPECT_FALSE(first->isSelected());
    // The strip's children must follow the same order as the list of tabs, since the list alone
    // does not decide where a tab is laid out.
    EXPECT_EQ(panel->getStrip()->getChildAt(0), preselected);
}

TEST_F(TabPanelTest, NoTabCoversTheCaptionOfItsNeighbour) {
    // Captions wider than the spacer fill their tabs between the paddings; whichever tab is
    // selected (raised over both neighbours), each caption stays clear of the tabs beside it.
    auto panel = GUITabPanel::createBig(2000);
    std::vector<std::shared_ptr<GUITab>> tabs;
    // S(160) is above the minimum of S(100), so the caption, not the minimum, decides the tab's
    // width and there is no slack left to hide an overlap.
    for (int i = 0; i < 3; ++i) tabs.push_back(panel->addTab(solid({200, 0, 0}, S(160), 10), 0, false, 0.f));
    for (const auto& selected : tabs) {
        ASSERT_TRUE(panel->selectTab(selected->getTag(), false));
        // The layout is run by hand because positions are read immediately afterwards, with no
        // frame in between.
        panel->getStrip()->updateLayout();
        for (std::size_t i = 0; i + 1 < tabs.size(); ++i) {
            const auto& caption = tabs[i]->getContent();
            const auto& nextCaption = tabs[i + 1]->getContent();
            // A caption's left is relative to its tab, so the tab's own left is added to compare
            // both in the strip's space. This check covers the right end of a caption against the
            // next tab, and the one after it covers the left end of the next caption against this
            // tab.
            EXPECT_LE(tabs[i]->getLeft() + caption->getLeft() + caption->getWidth(), tabs[i + 1]->getLeft())
                << "tab " << i << " under the tab after it, tab " << selected->getTag() << " selected";
            EXPECT_GE(tabs[i + 1]->getLeft() + nextCaption->getLeft(), tabs[i]->getLeft() + tabs[i]->getWidth())
                << "tab " << i + 1 << " under the tab before it, tab " << selected->getTag() << " selected";
        }
    }
}

TEST_F(TabPanelTest, TabsAreAtLeastAHundredScaledPixelsWideAndTakeTheirFacesAfterTheDelay) {
    auto panel = GUITabPanel::createBig(2000);
    auto probe = Tileset::create(0, GUITabPanel::kBigUnselectedPrefix, 8);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(panel->getHeight(), probe->getBordersHeight());

    auto now = addTab(*panel);
    // The side paddings clear the 40 scaled pixels the tab before covers and the raised
    // selected tab after it covers.
    const int left = std::max(probe->getLeftBorder(), S(40) + S(4));
    const int right = std::max(probe->getRightBorder(), S(40) + S(4));
    // The content is only 10 wide, so the inner part is the S(100) minimum, and the paddings come
    // on top of it. Each padding is the larger of the face's border and S(40) + S(4), so a thin
    // border cannot let a neighbour reach the caption.
    EXPECT_EQ(now->getWidth(), S(100) + left + right);
    EXPECT_EQ(now->getHeight(), S(4) + probe->getBordersHeight());

    auto later = panel->addTab(solid({0, 0, 200}, 10, 10), 0, false, 0.5f);
    EXPECT_TRUE(later->getDecorations().empty());
    // Two steps of 0.25 add up to exactly 0.5 in binary floating point, so the second update
    // reaches the delay without rounding. After the first one the tab must still have no face at
    // all, not merely a hidden one.
    later->update(0.25f);
    EXPECT_TRUE(later->getDecorations().empty());
    later->update(0.25f);
    EXPECT_TRUE(faceShown(*later, GUITab::kUnselectedFace));
    EXPECT_FALSE(faceShown(*later, GUITab::kSelectedFace));

    // Not interactive: both faces tinted grey, and selecting it does nothing (the tag exists).
    later->setInteractive(false);
    for (int key : {GUITab::kUnselectedFace, GUITab::kSelectedFace}) {
        auto face = std::dynamic_pointer_cast<Tileset>(later->getDecoration(key));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(qm::test::rgb(face->getColor()), qm::test::rgb(128, 128, 128));
    }
    // The result tells whether the tag exists, not whether the selection changed: a tab that is
    // not interactive gives true and leaves the selection alone, while the unknown tag 42 gives
    // false.
    EXPECT_TRUE(panel->selectTab(later->getTag(), false));
    EXPECT_EQ(panel->getSelectedTab(), now);
    EXPECT_FALSE(panel->selectTab(42, false));
    EXPECT_EQ(panel->getSelectedTab(), now);
}

TEST_F(TabPanelTest, PressesPostTheSelectionOrTheRepeatWithTheTag) {
    auto panel = GUITabPanel::createSmall(0, false);
    auto owner = std::make_shared<RecordingWidget>();
    panel->setTarget(owner.get(), 4);
    auto first = addTab(*panel, 5);
    auto second = addTab(*panel, 9);
    // Packs two counts into one number: selections times 1000 plus repeated presses. 1000
    // therefore means one selection and no repeat, and 1 means one repeat and no selection.
    // Earlier events are cleared first so that only this press is counted.
    auto press = [&](const std::shared_ptr<GUITab>& tab) {
        owner->received.clear();
        tab->postUiEvent(GUIWidget::kUiPressed, UiEventPoint{3, 3, 0.f});
        // Listed along the path of the event: the tab tells the panel, and the panel tells its
        // owner.
        deliver({tab.get(), panel.get(), owner.get()});
        return withCode(*owner, GUITabPanel::kUiTabSelected).size() * 1000 +
               withCode(*owner, GUITabPanel::kUiSelectedTabPressed).size();
    };
    EXPECT_EQ(press(second), 1000u);
    // The tag travels in the y of the event's point. The press itself was at 3, 3, so reading 9
    // here also shows that the touch position is not passed through.
    EXPECT_EQ(owner->received.back().point.y, 9);
    EXPECT_EQ(owner->received.back().sender, panel.get());
    EXPECT_EQ(panel->getSelectedTab(), second);
    EXPECT_EQ(press(second), 1u);
    EXPECT_EQ(owner->received.back().point.y, 9);
    EXPECT_EQ(press(first), 1000u);
    EXPECT_EQ(owner->received.back().point.y, 5);

    // Other senders and codes change nothing.
    first->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    auto stranger = GUITab::create(nullptr);
    // This tab sends the right code to the right receiver but was never added to the panel, so a
    // handler that checked only the code would wrongly react to it.
    stranger->setTarget(panel.get(), 0);
    stranger->postUiEvent(GUIWidget::kUiPressed, UiEventPoint{});
    owner->received.clear();
    deliver({first.get(), stranger.get(), panel.get(), owner.get()});
    EXPECT_TRUE(withCode(*owner, GUITabPanel::kUiTabSelected).empty());
    EXPECT_EQ(panel->getSelectedTab(), first);
}

TEST_F(TabPanelTest, ScrollButtonsMoveTheWindowOnlyWithinTheTabs) {
    auto panel = GUITabPanel::createBig(widthFor(4));
    addTabs(*panel, 10);
    EXPECT_EQ(panel->getVisibleCount(), 4);
    EXPECT_EQ(panel->getFirstVisible(), 0);
    EXPECT_EQ(visibility(*panel), window(10, 0, 4));
    // At the start: the dim left button and the bright right one.
    EXPECT_TRUE(panel->getLeftButton()->isVisible());
    EXPECT_FALSE(panel->getLeftActiveButton()->isVisible());
    EXPECT_TRUE(panel->getRightActiveButton()->isVisible());
    EXPECT_FALSE(panel->getRightButton()->isVisible());

    // Has to come before setRange: a resize event still queued would select the first tab again
    // and scroll the window back to it in the middle of the clicks below.
    settle(*panel);
    panel->setRange(6, 4);
    EXPECT_EQ(panel->getFirstVisible(), 6);
    // With 10 tabs and a window of 4, the last valid start is 10 - 4 = 6, so neither of the right
    // buttons may move it. Both the dim and the bright one are clicked because the limit must not
    // depend on which of them is showing.
    for (const auto& right : {panel->getRightButton(), panel->getRightActiveButton()}) {
        click(*panel, right);
        EXPECT_EQ(panel->getFirstVisible(), 6);
    }
    click(*panel, panel->getLeftActiveButton());
    EXPECT_EQ(panel->getFirstVisible(), 5);
    EXPECT_EQ(panel->getVisibleCount(), 4);
    EXPECT_EQ(visibility(*panel), window(10, 5, 4));
    click(*panel, panel->getLeftButton());
    EXPECT_EQ(panel->getFirstVisible(), 4);
}

TEST_F(TabPanelTest, ResizingRefitsTheWindowAndClampsItsStart) {
    auto panel = GUITabPanel::createBig(widthFor(3));
    addTabs(*panel, 10);
    panel->setRange(7, 3);
    ASSERT_EQ(panel->getFirstVisible(), 7);
    ASSERT_EQ(panel->getVisibleCount(), 3);

    // Growing from 3 to 5 visible tabs at start 7 would need tabs 7 to 11, but the last index is
    // 9. The start is pulled back to 10 - 5 = 5 so that the window stays full.
    panel->setSize(widthFor(5), panel->getHeight());
    EXPECT_EQ(panel->getVisibleCount(), 5);
    EXPECT_EQ(panel->getFirstVisible(), 5);
    EXPECT_EQ(visibility(*panel), window(10, 5, 5));
    // The selected first tab, scrolled out, keeps its selection.
    EXPECT_EQ(panel->getSelectedTab(), panel->getTabs().front());

    // Wide enough for all: every tab and no button shows.
    panel->setSize(widthFor(12), panel->getHeight());
    EXPECT_EQ(visibility(*panel), std::vector<bool>(10, true));
    for (const auto& button : {panel->getLeftButton(), panel->getRightButton(), panel->getLeftActiveButton(),
                               panel->getRightActiveButton()})
        EXPECT_FALSE(button->isVisible());
}

TEST_F(TabPanelTest, WithoutScrollButtonsEveryTabShowsAndTheWidthFollowsThem) {
    auto panel = GUITabPanel::createSmall(50, false);
    EXPECT_TRUE(panel->isAutoWidth());
    addTabs(*panel, 10);
    EXPECT_EQ(visibility(*panel), std::vector<bool>(10, true));
    // Without scroll buttons there is no window, and the visible count stays 0 even though all
    // tabs show. Code using that count must not take 0 to mean that nothing is visible.
    EXPECT_EQ(panel->getVisibleCount(), 0);
    EXPECT_EQ(panel->getWidth(), panel->getStrip()->getWidth());
    const int tab = panel->getTabs().front()->getWidth();
    // Ten tabs in a row have nine overlaps. The panel takes this width from its strip, so the 50
    // passed at creation does not limit it.
    EXPECT_EQ(panel->getStrip()->getWidth(), 10 * tab - 9 * S(40));
    EXPECT_EQ(panel->getLeftButton(), nullptr);

    // A selection far along does not hide anything either.
    EXPECT_TRUE(panel->selectTab(9, false));
    EXPECT_EQ(visibility(*panel), std::vector<bool>(10, true));
}

TEST_F(TabPanelTest, SelectingAHiddenTabScrollsUnlessTheStripIsKept) {
    auto panel = GUITabPanel::createBig(widthFor(4));
    addTabs(*panel, 10);
    ASSERT_EQ(panel->getVisibleCount(), 4);

    // With the second argument true the selection moves but the window does not, so the selected
    // tab may be out of view.
    EXPECT_TRUE(panel->selectTab(8, true));
    EXPECT_EQ(panel->getSelectedTab(), panel->getTab(8));
    EXPECT_EQ(panel->getFirstVisible(), 0);
    EXPECT_FALSE(panel->getTab(8)->isVisible());

    // With false the window moves until the tab is inside it. The start of 6 shows tabs 6 to 9 and
    // is also the furthest start possible for 10 tabs and a window of 4.
    EXPECT_TRUE(panel->selectTab(7, false));
    EXPECT_EQ(panel->getFirstVisible(), 6);
    EXPECT_EQ(visibility(*panel), window(10, 6, 4));
    EXPECT_TRUE(panel->getTab(7)->isSelected());

    // A resize keeps the strip where it is only when asked to.
    panel->setRange(0, 4);
    panel->setKeepStripOnResize(true);
    panel->getTab(7)->postUiEvent(GUIWidget::kUiSizeChanged, UiEventPoint{});
    deliver({panel->getTab(7).get(), panel.get()});
    EXPECT_EQ(panel->getFirstVisible(), 0);
    panel->setKeepStripOnResize(false);
    panel->getTab(7)->postUiEvent(GUIWidget::kUiSizeChanged, UiEventPoint{});
    deliver({panel->getTab(7).get(), panel.get()});
    EXPECT_EQ(panel->getFirstVisible(), 6);
}

TEST_F(TabPanelTest, RemovingAndClearingTabs) {
    auto panel = GUITabPanel::createSmall(0, false);
    addTabs(*panel, 3);
    auto selected = panel->getSelectedTab();
    // Removing the selected tab leaves the panel with no selection instead of passing it to a
    // neighbour. The remaining tabs keep tags 1 and 2, so tag 0 finds nothing until renumberTabs()
    // hands out 0 and 1.
    panel->removeTab(selected);
    EXPECT_EQ(panel->getTabCount(), 2);
    EXPECT_EQ(panel->getSelectedTab(), nullptr);
    EXPECT_EQ(panel->getStrip()->getChildCount(), 2);
    EXPECT_EQ(panel->getTab(0), nullptr);
    panel->renumberTabs();
    EXPECT_EQ(panel->getTabs()[0]->getTag(), 0);
    EXPECT_EQ(panel->getTabs()[1]->getTag(), 1);
    EXPECT_EQ(panel->selectFirst(), panel->getTabs()[0]);
    EXPECT_EQ(panel->getSelectedTab(), panel->getTabs()[0]);

    panel->clearTabs();
    EXPECT_EQ(panel->getTabCount(), 0);
    EXPECT_EQ(panel->getSelectedTab(), nullptr);
    EXPECT_EQ(panel->getStrip()->getChildCount(), 0);
    // On an empty panel there is nothing to select and the result is null, so callers have to
    // check it.
    EXPECT_EQ(panel->selectFirst(), nullptr);
}

TEST_F(TabPanelTest, TheHintPointsAtAnUnselectedTabAndFollowsItsTab) {
    auto panel = GUITabPanel::createSmall(0, false);
    addTabs(*panel, 3);
    panel->showHint(2, false);
    auto pointer = panel->getHintPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_TRUE(pointer->isLayoutIgnored());
    EXPECT_EQ(pointer->getDirection(), 1);
    const auto& tab = panel->getTab(2);
    // The tab lies in the strip while the pointer is placed in the panel, so the middle of the
    // tab's right edge is converted through world space before the two are compared.
    const cocos2d::CCPoint edge = panel->worldToNode(tab->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(tab->getWidth()), static_cast<float>(tab->getHeight() / 2))));
    EXPECT_EQ(pointer->getX(), static_cast<int>(edge.x));
    EXPECT_EQ(pointer->getY(), static_cast<int>(edge.y));

    // The hint hides while its tab is selected and comes back when another tab takes the
    // selection, so it stays set in the meantime and is not dropped.
    panel->selectTab(2, false);
    EXPECT_FALSE(pointer->isVisible());
    panel->selectTab(1, false);
    EXPECT_TRUE(pointer->isVisible());

    // The first tab (tag 0) can be hinted too.
    panel->showHint(0, true);
    // Showing another hint moves the existing pointer instead of creating a second one, which
    // would leave the first on the panel.
    EXPECT_EQ(panel->getHintPointer(), pointer);
    EXPECT_EQ(pointer->getX(), panel->getTab(0)->getRight() + 1);
    EXPECT_TRUE(pointer->isVisible());
    // Renumbering after a removal keeps the hint on its tab.
    panel->showHint(2, false);
    auto hinted = panel->getTab(2);
    panel->removeTab(panel->getTab(0));
    panel->renumberTabs();
    // Removing tag 0 turns tags 1 and 2 into 0 and 1, so the stored hint tag has to change from 2
    // to 1. If it kept its old value it would name no tab at all.
    EXPECT_EQ(panel->getHintTag(), 1);
    EXPECT_EQ(panel->getTab(1), hinted);

    panel->hideHint();
    EXPECT_EQ(panel->getHintPointer(), nullptr);
    // The local pointer keeps the widget alive here, which makes it possible to see that it was
    // detached from the panel and not just forgotten.
    EXPECT_EQ(pointer->getParent(), nullptr);
}

// Neighbouring tabs overlap and the earlier one lies on top: every caption, narrow or wider than
// the tab's minimum, stays clear of the faces drawn over its tab, in both looks and whichever tab
// is selected.
TEST_F(TabPanelTest, NoTabCoversTheCaptionOfAnother) {
    const cocos2d::ccColor3B colours[] = {{0, 0, 200}, {200, 0, 200}, {0, 200, 200}, {0, 200, 0}};
    // Two captions are wider than the S(100) minimum, one is narrower and one matches it exactly.
    // The colours differ so that a sampled pixel identifies its caption.
    const int widths[] = {S(140), S(20), S(160), S(100)};
    for (bool big : {true, false}) {
        // Tab 0 has a neighbour on one side only, while tab 2 is raised over one on either side.
        for (int selected : {0, 2}) {
            SCOPED_TRACE(std::string(big ? "big" : "small") + ", selected " + std::to_string(selected));
            auto panel = big ? GUITabPanel::createBig(4000) : GUITabPanel::createSmall(0, false);
            std::vector<std::shared_ptr<GUIWidget>> captions;
            for (int i = 0; i < 4; ++i) {
                captions.push_back(solid(colours[i], widths[i], S(20)));
                panel->addTab(captions.back(), 0, false, 0.f);
            }
            panel->selectTab(selected, false);
            // Leaves 200 to spare beyond the strip so the scroll buttons stay hidden and do not
            // cover any tab in the rendered picture. The small panel sizes itself.
            if (big) panel->setSize(panel->getStrip()->getWidth() + 200, panel->getHeight());
            ASSERT_FALSE(panel->getLeftButton() && panel->getLeftButton()->isVisible());
            ASSERT_GT(panel->getWidth(), 0);

            // In the panel's space: a caption's box lies in its own tab and in no tab above it.
            auto box = [&](GUIWidget& w) {
                const cocos2d::CCPoint a = panel->worldToNode(w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f)));
                const cocos2d::CCPoint b = panel->worldToNode(w.nodeToWorld(
                    cocos2d::CCPoint(static_cast<float>(w.getWidth()), static_cast<float>(w.getHeight()))));
                return cocos2d::CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
            };
            const auto& tabs = panel->getTabs();
            for (std::size_t i = 0; i < tabs.size(); ++i) {
                const cocos2d::CCRect caption = box(*captions[i]);
                const cocos2d::CCRect own = box(*tabs[i]);
                EXPECT_GE(caption.getMinX(), own.getMinX()) << "tab " << i;
                EXPECT_LE(caption.getMaxX(), own.getMaxX()) << "tab " << i;
                for (std::size_t j = 0; j < tabs.size(); ++j) {
                    // Only a tab with a higher z order can be drawn over this caption, so tabs at
                    // the same level or below are skipped.
                    if (j == i || tabs[j]->getZOrder() <= tabs[i]->getZOrder()) continue;
                    const cocos2d::CCRect above = box(*tabs[j]);
                    EXPECT_TRUE(caption.getMaxX() <= above.getMinX() || caption.getMinX() >= above.getMaxX())
                        << "tab " << j << " covers the caption of tab " << i;
                }
            }

            // What is drawn: each caption's first and last columns show its own colour.
            render(*panel, panel->getWidth(), panel->getHeight());
            for (std::size_t i = 0; i < tabs.size(); ++i) {
                const cocos2d::CCRect caption = box(*captions[i]);
                const int y = static_cast<int>(caption.getMinY() + caption.getMaxY()) / 2;
                // Samples one pixel inside each edge, so that truncating a fractional coordinate
                // cannot land on the neighbouring column. A caption from x 10 to 30 fills columns
                // 10 to 29 and is read at 11 and 28.
                EXPECT_EQ(at(static_cast<int>(caption.getMinX()) + 1, y), qm::test::rgb(colours[i]))
                    << "the left edge of the caption of tab " << i;
                EXPECT_EQ(at(static_cast<int>(caption.getMaxX()) - 2, y), qm::test::rgb(colours[i]))
                    << "the right edge of the caption of tab " << i;
            }
        }
    }
}

TEST_F(TabPanelTest, TheCaptionBarIsAsHighAsItsFace) {
    for (bool title : {true, false}) {
        auto face = Tileset::create(0,
                                    title ? "static/data/gui/tilesets/tabpanel/big_tab_title"
                                          : "static/data/gui/tilesets/tabpanel/big_caption_panel",
                                    8);
        ASSERT_NE(face, nullptr);
        auto caption = createTabCaption(300, title);
        EXPECT_EQ(caption->getWidth(), 300);
        // The bar's height comes from the borders of its face alone. Only the width is passed in,
        // so both looks are compared with their own tileset.
        EXPECT_EQ(caption->getHeight(), face->getBordersHeight());
        EXPECT_NE(caption->getDecoration(0), nullptr);
    }
}

}  // namespace
