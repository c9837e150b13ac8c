/*
 * Checks the property sheet: a strip of tabs, an optional caption bar and an area in which one
 * page is open at a time. Recording pages write their shown and hidden hooks to a shared log,
 * which the tests compare as a whole to catch wrong order as well as extra calls. Presses travel
 * by queued events from the tab to the strip to the sheet, so a test must deliver them in that
 * order before it looks at the result. Other tests cover the layout, removal of pages, and a
 * window that ties the current page to its own opening and closing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/widgets/ActionPointer.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

namespace {

using Log = std::vector<std::string>;

/// A page that logs its hooks, with whether it was open when they ran.
class RecordingPage : public GUIPropertyPage {
public:
    // The id is kept apart from the title given to the base, so a page can be told apart in the
    // log while its title stays empty.
    RecordingPage(std::string id, std::shared_ptr<Log> log, const std::string& icon = "",
                  const std::string& title = "")
        : GUIPropertyPage(icon, title, nullptr), m_id(std::move(id)), m_log(std::move(log)) {}
    // The suffix marks the unusual case. Plain "shown:A" means the hook ran while the page was
    // still closed, and "shown:A open" that it was open already.
    void onPageShown() override { m_log->push_back("shown:" + m_id + (isOpen() ? " open" : "")); }
    // The other way round: plain "hidden:A" means the page was still open when the hook ran.
    void onPageHidden() override { m_log->push_back("hidden:" + m_id + (isOpen() ? "" : " closed")); }

private:
    std::string m_id;
    std::shared_ptr<Log> m_log;
};

/// A window that shows its sheet's page when it opens and hides it when it closes.
class SheetWindow : public GUIWindow2 {
public:
    SheetWindow() : GUIWindow2("sheet_window", 1, 10) {}
    // The sheet is made here and not in the constructor, so it does not exist until init has run.
    void init() override {
        GUIWindow2::init();
        sheet = GUIPropertySheet::create(cocos2d::CCSize(400.f, 300.f), true, 0, 0, 0, 0);
        addChild(sheet, 0.f, 0);
    }
    void onOpen() override {
        GUIWindow2::onOpen();
        sheet->showCurrentPage();
    }
    // The reverse of onOpen: the page is hidden while the window has not yet gone through its own
    // closing.
    void onClose() override {
        sheet->hideCurrentPage();
        GUIWindow2::onClose();
    }
    std::shared_ptr<GUIPropertySheet> sheet;
};

class PropertySheetTest : public qm::test::WidgetTest {
protected:
    // The page's name is set to the id as well, because the sheet builds the tab's name from it.
    std::shared_ptr<RecordingPage> page(const std::string& id, const std::string& icon = "",
                                        const std::string& title = "") {
        auto p = make<RecordingPage>(id, log, icon, title);
        p->setName(id);
        return p;
    }
    std::shared_ptr<GUIPropertySheet> sheet(bool caption = true) {
        return GUIPropertySheet::create(cocos2d::CCSize(400.f, 300.f), caption, 0, 0, 0, 0);
    }
    /// A press on the page's tab, delivered to the sheet.
    static void pressTab(GUIPropertySheet& sheet, const std::shared_ptr<GUIPropertyPage>& page) {
        auto tab = sheet.findTab(page);
        // A failed assertion leaves this helper but not the calling test, which then goes on
        // without a press.
        ASSERT_NE(tab, nullptr);
        tab->postUiEvent(GUIWidget::kUiPressed, UiEventPoint{});
        // The tab passes the press to the strip and the strip to the sheet; in another order the
        // press would still be waiting in a queue when the test looks.
        deliver({tab.get(), sheet.getTabs().get(), &sheet});
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(PropertySheetTest, PagesStartClosedAndTheFirstAddedIsShownAtOnce) {
    auto a = page("A");
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(a->isVisible());

    auto s = sheet();
    auto b = page("B");
    s->addPage(a, 0, "", 0.f);
    s->addPage(b, 0, "", 0.f);
    // The log has no entry for b: a page added while another is current stays closed and its hook
    // does not run.
    EXPECT_EQ(*log, Log{"shown:A"});  // the hook runs right before the page opens
    EXPECT_TRUE(a->isOpen());
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isOpen());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(s->getCurrentPage(), a);
    EXPECT_EQ(s->getPageCount(), 2);
    EXPECT_EQ(s->getPage(0), a);
    EXPECT_EQ(s->getPage(1), b);
    // Indexes outside 0 to count - 1 give null.
    EXPECT_EQ(s->getPage(2), nullptr);
    EXPECT_EQ(s->getPage(-1), nullptr);
    EXPECT_EQ(s->getTabs()->getSelectedTab(), s->findTab(a));
    EXPECT_EQ(s->findTab(a)->getPage(), a);
}

TEST_F(PropertySheetTest, TheStripTheCaptionAndThePageAreaStackFromTheTop) {
    auto s = sheet();
    const auto& strip = s->getTabs();
    const auto& caption = s->getCaption();
    ASSERT_NE(caption, nullptr);
    // Tops are counted as the last row inside a widget, so a sheet 300 high has its top at 299.
    // For the same reason the part below starts one row under its neighbour's bottom.
    EXPECT_EQ(strip->getTop(), s->getHeight() - 1);
    EXPECT_EQ(caption->getTop(), strip->getBottom() - 1);
    EXPECT_EQ(s->getContent()->getTop(), caption->getBottom() - 1);
    // The page area gets what the strip and the caption bar leave of the 300.
    EXPECT_EQ(s->getPages()->getHeight(), 300 - strip->getHeight() - caption->getHeight());
    EXPECT_EQ(s->getPages()->getWidth(), 400);
    EXPECT_EQ(strip->getWidth(), 400);
    EXPECT_EQ(sheet(false)->getCaption(), nullptr);

    // A caption width lets the page area reach 12 scaled pixels up under the caption bar.
    auto wide = GUIPropertySheet::create(cocos2d::CCSize(400.f, 300.f), true, 0, 0, 200, 0);
    EXPECT_EQ(wide->getCaption()->getWidth(), 200);
    EXPECT_EQ(wide->getPages()->getHeight(), s->getPages()->getHeight() + S(12));
    // The padding is negative, so the content reaches up past its own top by the same S(12) that
    // the page area gained.
    EXPECT_EQ(wide->getContent()->getPaddingTop(), -S(12));

    // A resize reaches the strip, the page area and every page.
    auto a = page("A");
    auto b = page("B");
    s->addPage(a, 0, "", 0.f);
    s->addPage(b, 0, "", 0.f);
    s->setSize(500, 360);
    EXPECT_EQ(strip->getWidth(), 500);
    EXPECT_EQ(caption->getWidth(), 500);
    const int free = 360 - strip->getHeight() - caption->getHeight();
    EXPECT_EQ(s->getPages()->getHeight(), free);
    // Page b is closed, yet it is resized too, so it already fits when its tab is chosen.
    for (const auto& p : {a, b}) {
        EXPECT_EQ(p->getWidth(), 500);
        EXPECT_EQ(p->getHeight(), free);
    }
}

TEST_F(PropertySheetTest, PressingATabSwitchesPagesThroughTheHooks) {
    auto s = sheet();
    auto a = page("A");
    auto b = page("B");
    s->addPage(a, 0, "", 0.f);
    s->addPage(b, 0, "", 0.f);
    log->clear();

    pressTab(*s, a);  // the current page's tab: nothing changes
    EXPECT_TRUE(log->empty());

    pressTab(*s, b);
    // One page is hidden before the next is shown, so at no time are two pages open.
    EXPECT_EQ(*log, (Log{"hidden:A", "shown:B"}));
    EXPECT_EQ(s->getCurrentPage(), b);
    EXPECT_FALSE(a->isOpen());
    EXPECT_TRUE(b->isOpen());
    // The page fills the area inside the padding, not the area's outer size.
    EXPECT_EQ(b->getWidth(), s->getPages()->getInnerWidth());
    EXPECT_EQ(b->getHeight(), s->getPages()->getInnerHeight());

    // selectPage does the same from code and moves the strip's selection; unknown pages do nothing.
    log->clear();
    s->selectPage(a);
    EXPECT_EQ(*log, (Log{"hidden:B", "shown:A"}));
    EXPECT_EQ(s->getTabs()->getSelectedTab(), s->findTab(a));
    // Neither an unknown page nor null may close the current one, so both have to be turned down
    // before it is hidden.
    s->selectPage(page("stranger"));
    s->selectPage(nullptr);
    EXPECT_EQ(s->getCurrentPage(), a);
}

TEST_F(PropertySheetTest, APressOnTheScreenSelectsTheTab) {
    // The sheet is put under a frame that takes touches, so this press has to find the tab by its
    // position instead of being posted to it.
    auto root = cocos2d::CCNode::create();
    auto screen = GUIFrame::create(kWidth, kHeight);
    root->addChild(screen);
    auto s = GUIPropertySheet::create(cocos2d::CCSize(120.f, 100.f), false, 0, 0, 0, 0);
    screen->addChild(s, 0.f, 0);
    auto a = page("A");
    auto b = page("B");
    s->addPage(a, 0, "", 0.f);
    s->addPage(b, 0, "", 0.f);
    auto tab = s->findTab(b);
    // A point S(20) in from the tab's right edge and halfway up, turned into world coordinates. It
    // keeps away from the left side, where the first tab is the neighbour.
    const cocos2d::CCPoint centre = tab->nodeToWorld(cocos2d::CCPoint(
        static_cast<float>(tab->getWidth() - S(20)), static_cast<float>(tab->getHeight() / 2)));
    // The touch must land inside the screen, or the test would fail for a reason that has nothing
    // to do with tabs.
    ASSERT_LT(centre.x, kWidth);
    screen->onTouchBegan(qm::test::touches(qm::test::touchAt(centre.x, centre.y)));
    deliver({tab.get(), s->getTabs().get(), s.get()});
    EXPECT_EQ(s->getCurrentPage(), b);
    // Ends the touch, so that the press does not stay open when the test is over.
    screen->onTouchEnded(qm::test::touches(qm::test::touchAt(centre.x, centre.y)));
}

TEST_F(PropertySheetTest, HidingAndShowingRunTheHooksOnTheSamePage) {
    auto s = sheet();
    auto a = page("A");
    s->addPage(a, 0, "", 0.f);
    log->clear();
    // Hiding closes the page but does not forget it, which is why showCurrentPage can open the
    // same one again.
    s->hideCurrentPage();
    EXPECT_FALSE(a->isOpen());
    s->showCurrentPage();
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(*log, (Log{"hidden:A", "shown:A"}));
    EXPECT_EQ(s->getCurrentPage(), a);

    auto empty = sheet();
    // With no page added there is no current one, and both calls must do nothing.
    empty->showCurrentPage();
    empty->hideCurrentPage();
    EXPECT_EQ(empty->getCurrentPage(), nullptr);
}

TEST_F(PropertySheetTest, TabFacesAndNames) {
    auto s = sheet();
    // Made without the page helper, so no name is set and its tab is called just "tab_".
    auto blank = make<RecordingPage>("", log);
    auto titled = page("bank", "static/data/gui/icons/expIcon.png", "Кредит");
    s->addPage(blank, 0, "", 0.f);
    s->addPage(titled, 0, "подсказка", 0.f);

    auto blankTab = s->findTab(blank);
    EXPECT_EQ(blankTab->getName(), "tab_");
    ASSERT_NE(blankTab->getContent(), nullptr);
    // A page with neither icon nor title still gets content, S(64) wide, so its tab does not
    // shrink to nothing.
    EXPECT_EQ(blankTab->getContent()->getWidth(), S(64));

    auto tab = s->findTab(titled);
    EXPECT_EQ(tab->getName(), "tab_bank");
    EXPECT_EQ(s->getTabs()->getStrip()->findChildByName("tab_bank", false, false), tab);
    auto face = std::dynamic_pointer_cast<GUIFrame>(tab->getContent());
    ASSERT_NE(face, nullptr);
    // The icon comes first and the title second. Without an icon the title moves to index 0, as
    // the later caption tests rely on.
    ASSERT_EQ(face->getChildCount(), 2);
    auto icon = std::dynamic_pointer_cast<GUILazySprite>(face->getChildAt(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPath(), "static/data/gui/icons/expIcon.png");
    auto title = std::dynamic_pointer_cast<GUILabel>(face->getChildAt(1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStoredText(), "Кредит");
    EXPECT_EQ(qm::test::rgb(title->getColor()), qm::test::rgb(64, 32, 0));
    // The hint text given to addPage ends up in the tab's extra parameters, with a string under
    // "type". The blank page had no hint text and its tab has none of them.
    EXPECT_EQ(tab->getAltParams().at("type").type(), typeid(std::string));
    EXPECT_TRUE(blankTab->getAltParams().empty());
}

// The selected tab is raised over its earlier neighbour's right side: that neighbour's caption, a
// title wider than a tab's least width, still ends before the raised tab begins.
TEST_F(PropertySheetTest, ATitledTabsCaptionEndsBeforeTheRaisedNextTab) {
    auto s = sheet();
    auto first = page("first", "", "Общие настройки");
    auto second = page("second", "", "Настройки сети");
    s->addPage(first, 0, "", 0.f);
    s->addPage(second, 0, "", 0.f);
    // The second tab has to be the selected one, since the selected tab is the one raised over its
    // neighbour.
    s->selectPage(second);
    auto firstTab = s->findTab(first);
    auto secondTab = s->findTab(second);
    ASSERT_TRUE(firstTab && secondTab);
    auto face = std::dynamic_pointer_cast<GUIFrame>(firstTab->getContent());
    ASSERT_TRUE(face);
    auto caption = std::dynamic_pointer_cast<GUILabel>(face->getChildAt(0));
    ASSERT_TRUE(caption);
    // Guards the test's own condition: a short title would end early anyway and prove nothing
    // about the overlap.
    ASSERT_GT(caption->getWidth(), S(100));
    // The caption and the second tab have different parents, so both edges are turned into world
    // coordinates before they are compared.
    const float captionRight = caption->nodeToWorld(cocos2d::CCPoint(caption->getWidth(), 0.f)).x;
    const float raisedLeft = secondTab->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).x;
    EXPECT_LE(captionRight, raisedLeft);
}

// Captions wrapped to two lines (narrow tabs, as the auction's "Просмотр аукциона"): fitted, the
// tabs and the strip hold them whole and the page area starts under the strip and still ends at
// the sheet's bottom; unfitted, the page area would cut their second lines.
TEST_F(PropertySheetTest, FittedTabsHoldTwoLineCaptionsAndThePageAreaGivesUpTheHeight) {
    auto s = GUIPropertySheet::create(cocos2d::CCSize(900.f, 400.f), false, 0, 0, 0, 0);
    auto search = page("search", "", "Просмотр аукциона");
    auto lots = page("lots", "", "Мои лоты");
    const int narrow = S(150);
    s->insertPage(search, narrow, "", 0.f);
    s->insertPage(lots, narrow, "", 0.f);
    s->selectPage(search);
    s->updateLayout();
    // The height before fitting. It must be read after the layout is up to date and before
    // fitTabsToCaptions changes it.
    const int faceHeight = s->findTab(search)->getHeight();
    s->fitTabsToCaptions();
    // Turns a height inside a widget into a world height, so widgets with different parents can be
    // compared.
    const auto worldY = [](GUIWidget& w, int y) { return w.nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(y))).y; };
    // A short caption used as a measure of one line; it is not added to the sheet.
    auto oneLine = GUILabel::create("Мои", "static/data/font/normal_bold.fnt", 0, 0, false);
    GUIWidget& strip = *s->getTabs();
    GUIFrame& pages = *s->getPages();
    for (const auto& p : {search, lots}) {
        auto tab = s->findTab(p);
        ASSERT_TRUE(tab);
        EXPECT_GT(tab->getHeight(), faceHeight) << p->getName();
        auto face = std::dynamic_pointer_cast<GUIFrame>(tab->getContent());
        ASSERT_TRUE(face);
        auto caption = std::dynamic_pointer_cast<GUILabel>(face->getChildAt(0));
        ASSERT_TRUE(caption);
        // Makes sure the caption really wrapped. If one line is 20 high, the caption must be
        // higher than 30, which a single line cannot be.
        ASSERT_GT(caption->getHeight(), oneLine->getHeight() * 3 / 2) << p->getName() << ": one line";
        // Checks both ends: the caption may stick out neither below the strip nor above it.
        EXPECT_GE(worldY(*caption, 0), worldY(strip, 0)) << p->getName();
        EXPECT_LE(worldY(*caption, caption->getHeight()), worldY(strip, strip.getHeight())) << p->getName();
    }
    EXPECT_LE(worldY(pages, pages.getHeight()), worldY(strip, 0));
    // The bottom stays where it was, so the height the strip gained is taken from the top of the
    // page area.
    EXPECT_EQ(worldY(pages, 0), worldY(*s, s->getPaddingBottom()));
    // The open page has to follow the smaller area, or it would reach in under the strip.
    EXPECT_EQ(search->getHeight(), pages.getInnerHeight());
}

TEST_F(PropertySheetTest, RemovingTheCurrentPageSelectsTheFirstRemainingOne) {
    auto s = sheet();
    auto a = page("A");
    auto b = page("B");
    auto c = page("C");
    for (const auto& p : {a, b, c}) s->addPage(p, 0, "", 0.f);
    s->selectPage(b);
    log->clear();

    // The removed page was current, so the first remaining page takes over, in the strip as well.
    // Page a was closed before, so it gets its shown hook.
    s->removePage(b);
    EXPECT_EQ(*log, Log{"shown:A"});  // the removed page gets no hook
    EXPECT_EQ(s->getCurrentPage(), a);
    EXPECT_EQ(s->getTabs()->getSelectedTab(), s->findTab(a));
    EXPECT_EQ(s->findTab(b), nullptr);
    EXPECT_EQ(s->getPageCount(), 2);

    s->removePage(b);  // unknown now: nothing
    // Each of these removes the current page: a hands over to c, and after c there is none left.
    s->removePage(a);
    s->removePage(c);
    EXPECT_EQ(s->getPageCount(), 0);
    EXPECT_EQ(s->getCurrentPage(), nullptr);
    EXPECT_EQ(s->getPages()->getChildCount(), 0);
}

TEST_F(PropertySheetTest, AfterARemovalTabIHoldsPageIAgain) {
    auto s = sheet();
    auto a = page("A");
    auto b = page("B");
    auto c = page("C");
    for (const auto& p : {a, b, c}) s->addPage(p, 0, "", 0.f);
    // Removing the first page shifts the others down by one: b moves from index 1 to 0 and c from
    // 2 to 1. Tabs and pages must shift together, or choosing c below would open the wrong page.
    s->removePage(a);
    EXPECT_EQ(s->getPage(0), b);
    EXPECT_EQ(s->getPage(1), c);
    EXPECT_EQ(s->getCurrentPage(), b);
    s->selectPage(c);
    EXPECT_EQ(s->getCurrentPage(), c);
    EXPECT_EQ(s->getTabs()->getSelectedTab(), s->findTab(c));
    s->showTabHint(b, false);
    // The hint is tied to a tab by its tag, so the tag has to be the one the tab carries after the
    // removal.
    EXPECT_EQ(s->getTabs()->getHintTag(), s->findTab(b)->getTag());
    ASSERT_NE(s->getTabs()->getHintPointer(), nullptr);
    EXPECT_TRUE(s->getTabs()->getHintPointer()->isVisible());
    s->hideTabHint();
    EXPECT_EQ(s->getTabs()->getHintPointer(), nullptr);

    // New pages are numbered on from the remaining ones.
    auto d = page("D");
    // Two pages are left at 0 and 1, so the new one must get 2 and not a number that is already
    // taken.
    s->addPage(d, 0, "", 0.f);
    EXPECT_EQ(s->getPage(2), d);
}

TEST_F(PropertySheetTest, ClearForgetsEverythingWithoutHooks) {
    auto s = sheet();
    auto a = page("A");
    s->addPage(a, 0, "", 0.f);
    s->addPage(page("B"), 0, "", 0.f);
    log->clear();
    // Unlike a switch, this drops the current page without its hidden hook.
    s->clear();
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(s->getPageCount(), 0);
    EXPECT_EQ(s->getCurrentPage(), nullptr);
    EXPECT_EQ(s->getPages()->getChildCount(), 0);
    s->showCurrentPage();
    EXPECT_TRUE(log->empty());

    auto c = page("C");
    s->addPage(c, 0, "", 0.f);
    // After clear the sheet counts as empty, so the next page added is again shown at once.
    EXPECT_EQ(*log, Log{"shown:C"});
}

TEST_F(PropertySheetTest, AWindowShowsSwitchesAndHidesItsPages) {
    auto window = make<SheetWindow>();
    // Starts from a closed window, so the open below is a real change and runs onOpen.
    window->close();
    auto a = page("A");
    auto b = page("B");
    window->sheet->addPage(a, 0, "", 0.f);
    window->sheet->addPage(b, 0, "", 0.f);
    // Drops the entry that page a wrote when it was added, which leaves the window's own calls in
    // the log.
    log->clear();

    window->open();
    EXPECT_TRUE(a->isOpen());
    pressTab(*window->sheet, b);
    window->close();
    EXPECT_FALSE(b->isOpen());
    // The choice outlives the closing: the window comes back with b, not with the first page.
    window->open();
    EXPECT_TRUE(b->isOpen());
    EXPECT_FALSE(a->isOpen());
    // The first page was opened when it was added, before the window.
    EXPECT_EQ(*log, (Log{"shown:A open", "hidden:A", "shown:B", "hidden:B", "shown:B"}));
}

TEST_F(PropertySheetTest, AddedTabsShowNothingUntilSelectedAndCaptionFromTheTitle) {
    auto s = sheet();
    auto a = page("a", "", "Своя");
    auto b = page("b", "", "Вторая");
    // Unlike addPage, addTab does not open the first page, so the sheet has tabs but no current
    // page until one is selected.
    s->addTab(a, 120, "", 0);
    s->addTab(b, 120, "Другая", 0);
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(s->getCurrentPage(), nullptr);
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(s->getPageCount(), 2);
    auto caption = [&](const std::shared_ptr<GUIPropertyPage>& p) {
        auto face = std::dynamic_pointer_cast<GUIFrame>(s->findTab(p)->getContent());
        auto label = face ? std::dynamic_pointer_cast<GUILabel>(face->getChildAt(0)) : nullptr;
        return label ? label->getStoredText() : std::string("<none>");
    };
    EXPECT_EQ(caption(a), "Своя");  // an empty title takes the page's own
    EXPECT_EQ(caption(b), "Другая");
    s->selectPage(b);
    EXPECT_EQ(s->getCurrentPage(), b);
    // No page was open before, so there is one shown entry and no hidden one.
    ASSERT_EQ(log->size(), 1u);
    // A search that may match at position 0 alone, which makes it a test of the beginning; a
    // suffix such as " open" is accepted.
    EXPECT_EQ(log->front().rfind("shown:b", 0), 0u);
    EXPECT_TRUE(b->isOpen());
}

}  // namespace
