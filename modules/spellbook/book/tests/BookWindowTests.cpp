// The spell book window: its tabs by the player's book, class and nephilim, one rebuild per frame
// after the watched events, the school shown again after a rebuild, the task's target spells,
// the page title with its help link, and the money label.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "modules/spellbook/book/tests/BookTestSupport.h"

namespace qm::test {
namespace {

using Gui::Book::Trend::Page;
namespace Trends = Gui::Book::Trends;

// Names a tab by the page's runtime type, so tests can compare tab lists as plain strings. The two
// overviews are told apart by isNephilim(), and a null page or one of another type gives "?",
// since both casts fail on it.
std::string describe(const std::shared_ptr<GUIPropertyPage>& page) {
    if (auto overview = std::dynamic_pointer_cast<Trends::Page>(page))
        return overview->isNephilim() ? "nephilim" : "overview";
    // A school page is named by the title in its record. The titles must therefore differ between
    // the schools of a test, or two tabs would read the same.
    if (auto school = std::dynamic_pointer_cast<Page>(page))
        return school->getDmgType()->m_fields.getString(Gui::Book::Fields::kSchoolTitle);
    return "?";
}

// Lists the tabs from left to right. A window whose sheet is not built gives an empty list, which
// no open book in these tests matches, as the class overview is expected in each of them.
std::vector<std::string> tabsOf(const Gui::Book::Window& book) {
    std::vector<std::string> tabs;
    const auto& sheet = book.getSheetIfBuilt();
    if (!sheet) return tabs;
    for (int i = 0; i < sheet->getPageCount(); ++i) tabs.push_back(describe(sheet->getPage(i)));
    return tabs;
}

// Gives an empty string when there is no sheet, which keeps a closed book distinct from the "?" of
// an unknown page.
std::string currentOf(const Gui::Book::Window& book) {
    return book.getSheetIfBuilt() ? describe(book.getSheetIfBuilt()->getCurrentPage()) : "";
}

// Builds a task target carrying the spell ids in the given order; type and subtype are both
// "learnSpell".
TargetObjectVO learnTarget(std::vector<int> ids) {
    TargetObjectVO target;
    target.setType("learnSpell");
    target.setSubType("learnSpell");
    target.setIds(ids);
    return target;
}

using BookWindow = BookTest;

// For trend 1 the expected order is "Огонь" (trends 1, equal to the player's), "Жизнь" (7, shares
// the bit) and "Вода" (2, shares none but still gets a tab). With trend 8 no school shares a bit,
// since 1, 2 and 7 all give 0, and then no school tab appears at all, just as with an empty book.
TEST_F(BookWindow, TabsFollowTheBookTheClassAndTheNephilim) {
    struct Case {
        const char* what;
        std::vector<int> book;
        int trend;
        int dragonform;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {"no learned spell", {}, 1, 0, {"overview"}},
        {"a trend sharing no bit with a school", {11}, 8, 0, {"overview"}},
        {"the class's schools in class order", {11}, 1, 0, {"overview", "Огонь", "Жизнь", "Вода"}},
        {"a nephilim", {11}, 1, 1, {"overview", "nephilim", "Огонь", "Жизнь", "Вода"}},
        {"a nephilim without learned spells", {}, 1, 3, {"overview", "nephilim"}},
    };
    for (const Case& c : cases) {
        auto& d = user()->getData();
        d.m_book = c.book;
        d.m_trend = c.trend;
        // The stored settings name "dragonform" as the attribute to read. The loop reuses one
        // user, so each case writes the value, 0 included.
        d.m_attrs["dragonform"] = c.dragonform;
        auto book = openBook();
        EXPECT_EQ(tabsOf(*book), c.tabs) << c.what;
        EXPECT_EQ(currentOf(*book), "overview") << c.what;
        // Each case opens a window of its own, so the last one is closed and taken off the screen
        // before the user data changes again.
        book->close();
        gui->removeChild(book, true);
    }
}

// Against trend 4, "trends" 4 is equal, 6 shares the bit (6 & 4 = 4) and 1 shares nothing, so the
// groups come out as equal, sharing, rest. Plain id order would put "Шесть" first.
TEST_F(BookWindow, ClassOrderKeepsTableOrderInsideEachGroup) {
    // T = 4: "trends" 6, 4 and 1 by ascending id read 4, 6, 1; hidden and attribute-less schools
    // get no tab.
    setSchools({school(1, "Шесть", 6, "m1", "#111111"), school(2, "Четыре", 4, "m2", "#222222"),
                school(3, "Один", 1, "m3", "#333333"), school(4, "Скрытая", 4, "m4", "#444444", true),
                school(5, "Безымянная", 4, "", "#555555")});
    // The trend has to be set before the book opens, because the tabs are built from the user data
    // at that moment.
    user()->getData().m_trend = 4;
    auto book = openBook();
    EXPECT_EQ(tabsOf(*book), (std::vector<std::string>{"overview", "Четыре", "Шесть", "Один"}));
}

// Events only mark the window dirty, and update() does the building. Seven events in one flush
// therefore cost one new sheet, counted here with getSheetsBuilt().
TEST_F(BookWindow, WatchedEventsRebuildOncePerFrame) {
    auto book = openBook();
    const int built = book->getSheetsBuilt();
    book->update(0.f);
    EXPECT_EQ(book->getSheetsBuilt(), built);  // no event, no rebuild
    for (int id : Gui::Book::Window::watchedEvents()) Model::getInstance()->post(id, {});
    Model::getInstance()->post(BusEvent::kSpellDisabledChanged, {});  // not watched
    flush();
    EXPECT_TRUE(book->isDirty());
    EXPECT_EQ(book->getSheetsBuilt(), built);  // nothing inside the dispatch
    book->update(0.f);
    // The second update has no new event behind it and must find the mark already cleared, so the
    // count grows by one and not by two.
    book->update(0.f);
    EXPECT_EQ(book->getSheetsBuilt(), built + 1);
    // Pins the size of the watched list; adding or removing an event means changing this number
    // too.
    EXPECT_EQ(Gui::Book::Window::watchedEvents().size(), 7u);
}

// Closing drops the sheet and stops the listening. An event that arrives afterwards must leave no
// dirty mark behind.
TEST_F(BookWindow, ClosedBookIgnoresTheEvents) {
    auto book = openBook();
    book->close();
    EXPECT_FALSE(book->getSheetIfBuilt());
    Model::getInstance()->post(BusEvent::kBookChanged, {});
    flush();
    EXPECT_FALSE(book->isDirty());
}

// A rebuild makes a new sheet, so the current tab is compared by its name and not by a page
// pointer kept from before.
TEST_F(BookWindow, RebuildShowsTheSchoolThatWasCurrent) {
    // Gives the player a nephilim, which puts its overview at index 1, right after the class
    // overview; the last part of the test selects that tab by index.
    user()->getData().m_attrs["dragonform"] = 1;
    auto book = openBook();
    ASSERT_TRUE(book->selectSchoolPage(schoolRecord(kLife)));
    EXPECT_EQ(currentOf(*book), "Жизнь");
    Model::getInstance()->post(BusEvent::kAttrsChanged, {});
    flush();
    book->update(0.f);
    EXPECT_EQ(currentOf(*book), "Жизнь");
    // Closing on it and opening again shows it again.
    book->close();
    book->open();
    EXPECT_EQ(currentOf(*book), "Жизнь");
    // From the nephilim overview a rebuild comes back to the class overview.
    book->getSheetIfBuilt()->selectPage(book->getSheetIfBuilt()->getPage(1));
    EXPECT_EQ(currentOf(*book), "nephilim");
    Model::getInstance()->post(BusEvent::kBookChanged, {});
    flush();
    book->update(0.f);
    EXPECT_EQ(currentOf(*book), "overview");
}

// A school is found by the address of its record, not by its "code" or title. A copy with equal
// fields finds no page and leaves the current tab alone, so callers must pass the pointer held by
// World.
TEST_F(BookWindow, SelectSchoolPageByRecordIdentity) {
    auto book = openBook();
    DmgType copy = *schoolRecord(kFire);
    EXPECT_EQ(book->selectSchoolPage(&copy), nullptr);
    EXPECT_EQ(currentOf(*book), "overview");
    auto page = book->selectSchoolPage(schoolRecord(kFire));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getDmgType(), schoolRecord(kFire));
}

// The page to show is chosen by tab order, not by the order of the ids: 41 is listed first, yet
// "Огонь" with 21 opens because its tab comes before "Жизнь". Ids without a record are passed
// over.
TEST_F(BookWindow, TargetSpellsSelectTheFirstSchoolAndHighlightEachPage) {
    // 41 is in "Жизнь" (tab 2 of the schools), 21 in "Огонь" (tab 1); 999 has no record.
    auto book = openBook();
    book->showQuestTarget(learnTarget({41, 999, 21}));
    EXPECT_EQ(currentOf(*book), "Огонь");
    // These are the school pages alone, without the overview, so index 0 is "Огонь", 1 "Жизнь" and
    // 2 "Вода". A page without a target spell reports 0.
    const auto& pages = book->getSchoolPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->getHighlightedSpell(), 21);
    EXPECT_EQ(pages[1]->getHighlightedSpell(), 41);
    EXPECT_EQ(pages[2]->getHighlightedSpell(), 0);
    EXPECT_TRUE(book->hasTargetSpells());
    // The same list again changes nothing, even after the player moved on.
    book->getSheetIfBuilt()->selectPage(book->getSheetIfBuilt()->getPage(0));
    book->showQuestTarget(learnTarget({41, 999, 21}));
    EXPECT_EQ(currentOf(*book), "overview");
    // A new list drops the old highlights.
    book->showQuestTarget(learnTarget({41}));
    EXPECT_EQ(pages[0]->getHighlightedSpell(), 0);
    EXPECT_EQ(pages[1]->getHighlightedSpell(), 41);
    EXPECT_EQ(currentOf(*book), "Жизнь");
    book->clearQuestTargets();
    for (const auto& page : pages) EXPECT_EQ(page->getHighlightedSpell(), 0);
    EXPECT_FALSE(book->hasTargetSpells());
}

// The window keeps the target ids while it has no pages and applies them once open() has built the
// sheet, both the highlight and the choice of tab.
TEST_F(BookWindow, TargetsSetWhileClosedApplyAtTheNextOpening) {
    auto book = make<Gui::Book::Window>();
    gui->addChild(book);
    book->showQuestTarget(learnTarget({41}));
    EXPECT_TRUE(book->getSchoolPages().empty());
    book->open();
    EXPECT_EQ(currentOf(*book), "Жизнь");
    EXPECT_EQ(book->getSchoolPages()[1]->getHighlightedSpell(), 41);
}

TEST_F(BookWindow, PageTitleAndItsHelpLink) {
    auto book = openBook();
    const auto caption = book->getSheetIfBuilt()->getCaption();
    // Returns the label only if the caption holds exactly one column with exactly one label. A
    // title added beside the old one instead of replacing it would therefore give null and fail
    // the test.
    auto labelOf = [&caption]() -> std::shared_ptr<GUILabel> {
        if (caption->getChildCount() != 1) return nullptr;
        auto column = std::dynamic_pointer_cast<GUIFrame>(caption->getChildAt(0));
        return column && column->getChildCount() == 1 ? std::dynamic_pointer_cast<GUILabel>(column->getChildAt(0))
                                                      : nullptr;
    };
    auto more = book->getTitleButton(book->getMoreButtonIndex());
    ASSERT_TRUE(more);
    // The class overview titles the book in "standart" and links to "info_magic".
    auto label = labelOf();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Список доступных (классовых) заклинаний героя");
    EXPECT_EQ(label->getFontPath(), "static/data/font/large_bold.fnt");
    EXPECT_EQ(label->getColor(), Gui::getNamedColor("standart"));
    // The click is handed straight to the button's handler. The address opened is the session's
    // info domain joined with the path stored for "info_magic".
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://site.org/info/magic"}));
    // A title with a colour, twice: one label; an empty address opens nothing.
    book->setPageTitle("Огонь I", "", cocos2d::ccColor3B{255, 102, 0});
    book->setPageTitle("Огонь I", "", cocos2d::ccColor3B{255, 102, 0});
    label = labelOf();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getColor(), (cocos2d::ccColor3B{255, 102, 0}));
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    // Still the one address from the first click; the second click added none.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BookWindow, MoneyLabelInTheTitleBandListensWhileOpen) {
    auto book = openBook();
    // Taken as a copy of the shared pointer, so the label outlives the window's own reference and
    // its address can still be looked up among the listeners after close().
    const auto label = book->getMoneyLabelIfBuilt();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isLayoutIgnored());
    EXPECT_EQ(label->getAlignment(), GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kUserInfoApplied, label.get()));
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kUserInfoApplied, book.get()));
    book->close();
    EXPECT_FALSE(book->getMoneyLabelIfBuilt());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kUserInfoApplied, label.get()));
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kUserInfoApplied, book.get()));
}

// The title button exists before the first opening, but no page has set a title or an address yet,
// so a click on it opens nothing.
TEST_F(BookWindow, WindowFrame) {
    auto book = make<Gui::Book::Window>();
    EXPECT_EQ(book->getName(), "book");
    EXPECT_EQ(book->getKind(), 2);
    EXPECT_TRUE(book->isHelpEnabled());
    EXPECT_FALSE(book->getSheetIfBuilt());  // built when it opens
    auto more = book->getTitleButton(book->getMoreButtonIndex());
    ASSERT_TRUE(more);
    more->onWidgetEvent(more.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace qm::test
