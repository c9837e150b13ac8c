// The schools overview of the spell book: its messages and links, the rows' heights and order,
// the spell slots with their cells, locks and arrows, the nephilim variant, the rows hidden while
// target spells are held, a row's click; the light-green tileset references.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/TrendPage.h"
#include "modules/spellbook/book/TrendsPage.h"
#include "modules/spellbook/book/tests/BookTestSupport.h"

namespace qm::test {
namespace {

namespace Trends = Gui::Book::Trends;
using Gui::Book::Detail::CheckedItemCell;

/// A window stand-in that records what the page asks.
class HostStub : public Gui::Book::Detail::WindowBase {
public:
    // The title and address are joined by "|", so one string comparison checks both; the colour is
    // dropped and no test can see it.
    void setPageTitle(const std::string& title, const std::string& address,
                      const std::optional<cocos2d::ccColor3B>&) override {
        titles.push_back(title + "|" + address);
    }
    // Keeps the record's pointer and hands back no page, so a click can be checked without a
    // school page being built.
    std::shared_ptr<Gui::Book::Trend::Page> selectSchoolPage(const DmgType* school) override {
        selected.push_back(school);
        return nullptr;
    }
    // Answers from the plain field below, which a test sets before it makes the page.
    bool hasTargetSpells() const override { return targets; }

    // Titles in the order of the calls. The list is not emptied between pages, so a test that
    // makes several reads the last one.
    std::vector<std::string> titles;
    std::vector<const DmgType*> selected;
    bool targets = false;
};

/// What a slot shows: "cell:<spell id>" (with "+arrow"), "locked" or "?".
std::string slotKind(const std::shared_ptr<GUIWidget>& slot) {
    auto column = std::dynamic_pointer_cast<GUIFrame>(slot);
    if (!column) return "?";
    // A lock is a column whose single child is the picture; a learned spell's column has two
    // children, its name at 0 and the cell's frame at 1. A slot of another shape gives "?", which
    // no expected list contains, so a changed structure fails the comparison.
    if (column->getChildCount() == 1 && std::dynamic_pointer_cast<GUILazySprite>(column->getChildAt(0)))
        return "locked";
    if (column->getChildCount() != 2) return "?";
    auto cellFrame = std::dynamic_pointer_cast<GUIFrame>(column->getChildAt(1));
    if (!cellFrame || cellFrame->getChildCount() < 1) return "?";
    auto cell = std::dynamic_pointer_cast<CheckedItemCell>(cellFrame->getChildAt(0));
    if (!cell) return "?";
    std::string text = "cell:" + std::to_string(cell->getSpell()->m_fields.getInt(Gui::Book::Fields::kSpellId));
    // The arrow is known only by being a second child beside the cell; its type is not looked at.
    if (cellFrame->getChildCount() == 2) text += "+arrow";
    return text;
}

// The kinds follow the child order of the slot container, so a comparison checks the order of the
// slots as well as their content.
std::vector<std::string> slotsOf(const Trends::PageItem& row) {
    std::vector<std::string> kinds;
    for (const auto& slot : row.getSpellSlots()->getChildren()) kinds.push_back(slotKind(slot));
    return kinds;
}

// The fixture owns the host stub and pages get a bare pointer to it. Tests change the user and the
// records first and call showPage afterwards.
class BookOverview : public BookTest {
protected:
    // Makes a new page on each call, which is why a test that changes data calls it again. The
    // size is given before onPageShown, because the rows' heights come from the height the list
    // has.
    std::shared_ptr<Trends::Page> showPage(bool nephilim = false) {
        auto page = make<Trends::Page>(&host, nephilim);
        page->setSize(1000, 640);
        page->onPageShown();
        return page;
    }
    HostStub host;
};

TEST_F(BookOverview, NoLearnedSpellShowsOnlyTheMentorMessage) {
    // With no learned spell the trend does not matter: the fixture's trend is left as it is and
    // the mentor message still comes up.
    user()->getData().m_book.clear();
    auto page = showPage();
    EXPECT_EQ(page->getMessage(), "Чтобы выучить первые заклинания, поговорите с вашим наставником в Академии Войны.");
    EXPECT_FALSE(page->getInfoLinks());
    EXPECT_TRUE(page->getRows().empty());
    // The body is the page's single child here, so the school list must not have been added, not
    // even empty.
    ASSERT_EQ(page->getChildCount(), 1);
    EXPECT_EQ(page->getChildAt(0), page->getBody());
    // One child in the body means the message stands there without the frame of links.
    EXPECT_EQ(page->getBody()->getChildCount(), 1);
    EXPECT_EQ(host.titles, (std::vector<std::string>{"Список доступных (классовых) заклинаний героя|/info/magic"}));
}

TEST_F(BookOverview, NoSchoolOfTheClassShowsTheMessageWithTwoEqualLinks) {
    // The learned spells stay, so this reaches the second message: there is something to cast, but
    // no school that fits the player's class.
    user()->getData().m_trend = 0;
    auto page = showPage();
    EXPECT_EQ(page->getMessage(),
              "Для использования заклинаний на вас должна быть надета хотя бы одна вещь, имеющая принадлежность к "
              "одному из трех классов.");
    const auto links = page->getInfoLinks();
    ASSERT_TRUE(links);
    ASSERT_EQ(links->getChildCount(), 2);
    // Added from the bottom: "Подробнее о магии" first, so "Подробнее о классах" is above it.
    auto magic = std::dynamic_pointer_cast<Gui::Default::Button::Detail::ButtonWithTextImplFrame>(links->getChildAt(0));
    auto classes = std::dynamic_pointer_cast<Gui::Default::Button::Detail::ButtonWithTextImplFrame>(links->getChildAt(1));
    ASSERT_TRUE(magic && classes);
    EXPECT_EQ(magic->getLabel()->getText(), "Подробнее о магии");
    EXPECT_EQ(classes->getLabel()->getText(), "Подробнее о классах");
    EXPECT_EQ(magic->getLabel()->getFontPath(), "static/data/font/small_gradient.fnt");
    EXPECT_EQ(magic->getWidth(), classes->getWidth());
    // Both buttons take the width the longer caption needs, with S(20) on either side of it.
    // Comparing with the maximum of the two labels keeps the test independent of which text is
    // longer.
    const int wider = std::max(magic->getLabel()->getWidth(), classes->getLabel()->getWidth()) + 2 * S(20.f);
    EXPECT_EQ(magic->getWidth(), wider);
    // In cocos2d y grows upwards, so the smaller y of the first child means it is drawn below the
    // second.
    EXPECT_LT(magic->getPosition().y, classes->getPosition().y);
    // The body: the links under the message.
    ASSERT_EQ(page->getBody()->getChildCount(), 2);
    EXPECT_EQ(page->getBody()->getChildAt(0), links);
    // The click goes straight to the button's handler with the button as its own sender, so no
    // touch position is involved.
    magic->onWidgetEvent(magic.get(), 0, GUIWidget::kUiClicked, {});
    classes->onWidgetEvent(classes.get(), 0, GUIWidget::kUiClicked, {});
    // The addresses come in the order of the clicks, magic before classes, each with the site's
    // root put before the path.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://site.org/info/magic", "https://site.org/info/class"}));
}

TEST_F(BookOverview, RowsShareTheListHeightFromTheHighestCode) {
    user()->getData().m_trend = 7;  // all three schools
    auto page = make<Trends::Page>(&host, false);
    const int padding = S(16.f);
    // The padding is added on top of 600 so that the usable height is exactly 600 whatever S
    // gives; the next checks rely on that round number.
    page->setSize(1000, 600 + 2 * padding);
    page->onPageShown();
    auto list = page->getSchoolList();
    ASSERT_EQ(list->getUsableHeight(), 600);
    ASSERT_EQ(list->getSpacing(), S(10.f));
    const auto& rows = page->getRows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<int> codes;
    for (const auto& row : rows) {
        // Three rows have two gaps between them, and the rest is shared by integer division. Were
        // S(10) equal to 10, a row would get 580 / 3 = 193 and one pixel would stay unused.
        EXPECT_EQ(row->getHeight(), (600 - 2 * S(10.f)) / 3);
        EXPECT_EQ(row->getWidth(), list->getInnerWidth() - 2 * padding);
        codes.push_back(world->getDmgTypes().begin()->second.m_fields.getInt(0));
    }
    // Finds a row's school by its header, as the title begins with the school's name and goes on
    // with the rank. Calling rfind with position 0 is a prefix test. The 0 returned without a
    // match is not among the expected codes, so a wrong title fails the comparison.
    auto codeOfRow = [&](int i) {
        for (const auto& entry : world->getDmgTypes())
            if (rows[i]->getHeader()) {
                auto title = std::dynamic_pointer_cast<GUILabel>(rows[i]->getHeader()->getChildAt(0));
                if (title && title->getText().rfind(entry.second.m_fields.getString(1), 0) == 0)
                    return entry.second.m_fields.getInt(0);
            }
        return 0;
    };
    // The highest code comes first in getRows, so the list is filled in the reverse of the code
    // order.
    EXPECT_EQ((std::vector<int>{codeOfRow(0), codeOfRow(1), codeOfRow(2)}), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(page->getChildAt(0), list);
}

TEST_F(BookOverview, RowHeaderReadsTitleRankAndMastery) {
    auto page = showPage();
    // Row 1 is therefore fire in this fixture; the other tests that index getRows()[1] depend on
    // the same order.
    ASSERT_EQ(page->getRows().size(), 2u);  // "Жизнь" (3) added first, then "Огонь" (1)
    auto header = page->getRows()[1]->getHeader();
    ASSERT_EQ(header->getChildCount(), 4);
    auto title = std::dynamic_pointer_cast<GUILabel>(header->getChildAt(0));
    auto mastery = std::dynamic_pointer_cast<GUILabel>(header->getChildAt(2));
    ASSERT_TRUE(title && mastery);
    EXPECT_EQ(title->getText(), "Огонь I");
    EXPECT_EQ(mastery->getText(), "Мастерство: 50/100");
    // The school's orange #FF6600, darkened in its hue to read on the row's cream face.
    EXPECT_EQ(title->getColor(), (cocos2d::ccColor3B{0x9F, 0x3F, 0x00}));
    // The mastery label shares the title's colour. The channels fall by one ratio, which keeps the
    // hue: 255 becomes 159, and 102 becomes 102 * 159 / 255 = 63.6, cut to 63.
    EXPECT_EQ(mastery->getColor(), title->getColor());
    EXPECT_TRUE(header->getChildAt(3)->isLayoutIgnored());  // the bar, centred on the header
    // A school without mastery still shows its figure, starting from 0, instead of leaving the
    // label out.
    auto life = std::dynamic_pointer_cast<GUILabel>(page->getRows()[0]->getHeader()->getChildAt(2));
    EXPECT_EQ(life->getText(), "Мастерство: 0/100");
}

// Every title, mastery figure and spell name of a row reads on the row's face as drawn, whatever
// the school's colour: the light green and orange of the served schools are darkened in their hue,
// a colour that reads already is kept.
TEST_F(BookOverview, EveryTextOfARowReadsOnItsFace) {
    // The flag tells whether the colour must come through unchanged; the other cases are only held
    // to being readable.
    struct Case {
        const char* colour;
        bool kept;
    };
    const Case cases[] = {{"#33AA33", false}, {"#FF6600", false}, {"#FFEE88", false}, {"#1B455D", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // Replacing the schools leaves fire alone, so the page has one row and its index is 0
        // here, not 1.
        setSchools({school(kFire, "Огонь", 1, "masteryFire", c.colour)});
        auto page = showPage();
        ASSERT_EQ(page->getRows().size(), 1u);
        auto& row = *page->getRows()[0];
        std::vector<std::shared_ptr<GUILabel>> texts;
        for (int i : {0, 2}) texts.push_back(std::dynamic_pointer_cast<GUILabel>(row.getHeader()->getChildAt(i)));
        // Locks carry no text, so only the slots with a cell add a label, the name at child 0 of
        // their column.
        for (const auto& slot : row.getSpellSlots()->getChildren())
            if (slotKind(slot).rfind("cell:", 0) == 0) {
                auto column = std::dynamic_pointer_cast<GUIFrame>(slot);
                texts.push_back(std::dynamic_pointer_cast<GUILabel>(column->getChildAt(0)));
            }
        // The count guards the loop below: a label that was not found in the tree would otherwise
        // go unchecked.
        ASSERT_EQ(texts.size(), 4u);  // the title, the mastery and the two learned spells' names
        for (const auto& text : texts) {
            ASSERT_TRUE(text);
            expectReadable(row, *text, row.getWidth(), row.getHeight(), text->getText());
            if (c.kept) EXPECT_EQ(text->getColor(), (cocos2d::ccColor3B{0x1B, 0x45, 0x5D})) << text->getText();
        }
    }
}

TEST_F(BookOverview, StartedChainsGiveCellsTheRestLocks) {
    auto page = showPage();
    const auto& fire = *page->getRows()[1];
    // Two chains are started, so two cells come first and three locks fill the row up to five
    // slots.
    EXPECT_EQ(slotsOf(fire), (std::vector<std::string>{"cell:11", "cell:21", "locked", "locked", "locked"}));
    // Seven chains: seven slots, each a fifth of the width.
    std::vector<core::Amf> spells;
    // The third argument equals the spell's own id and the next one is 0, so each of the seven
    // spells is a chain of its own with no successor.
    for (int i = 1; i <= 7; ++i) spells.push_back(spell(100 + i, kFire, 100 + i, 0, i, 1));
    setSpells(spells);
    user()->getData().m_book = {101, 102};
    page = showPage();
    const auto& row = *page->getRows()[1];
    EXPECT_EQ(slotsOf(row).size(), 7u);
    // The divisor stays 5 with seven slots, so together they are wider than the container, about
    // seven fifths of it, instead of shrinking to fit.
    for (const auto& slot : row.getSpellSlots()->getChildren())
        EXPECT_EQ(slot->getWidth(), row.getSpellSlots()->getInnerWidth() / 5);
}

TEST_F(BookOverview, ArrowWhenTheNextRankCanBeLearned) {
    struct Case {
        const char* what;
        int mastery;
        int level;
        int nextRank;  // the "rank" of spell 12
        bool arrow;
    };
    const Case cases[] = {
        {"school rank below the next rank", 50, 10, 2, false},
        {"next rank reached", 150, 10, 2, true},
        {"school rank beyond the next rank", 350, 10, 1, true},
        {"level below the rank's level", 150, 2, 2, false},
        {"level reached", 150, 3, 2, true},
        {"no rank record", 150, 10, 0, false},
    };
    // The cases read each triple as mastery needed, rank, level needed. Mastery 50 gives rank 1,
    // 150 gives rank 2 and 350 gives rank 3; ranks 2 and 3 also ask for level 3.
    setRanks({{0, 1, 1}, {100, 2, 3}, {300, 3, 3}});
    for (const Case& c : cases) {
        // Spell 12 continues the chain that 11 starts, and its rank comes from the case. With rank
        // 2, mastery 150 and level 3 the arrow shows; level 2 hides it, and rank 0 matches none of
        // the records.
        setSpells({spell(11, kFire, 11, 12, 1, 1), spell(12, kFire, 11, 0, 1, c.nextRank)});
        user()->getData().m_book = {11};
        user()->getData().m_attrs["masteryFire"] = c.mastery;
        user()->getData().m_level = c.level;
        auto page = showPage();
        // Both spells share one chain and so one slot, the first; the case's text names the row of
        // the table that failed.
        EXPECT_EQ(slotsOf(*page->getRows()[1])[0], c.arrow ? "cell:11+arrow" : "cell:11") << c.what;
    }
    // A complete chain has no next rank.
    user()->getData().m_book = {12};
    auto page = showPage();
    EXPECT_EQ(slotsOf(*page->getRows()[1])[0], "cell:12") << "no next rank";
}

TEST_F(BookOverview, NephilimPageShowsOnlyDragonFormSpells) {
    // The last argument marks 51 as a dragon-form spell; 11 goes without it. Both are learned, so
    // a difference between the two pages comes from the filter alone.
    setSpells({spell(11, kFire, 11, 0, 1, 1), spell(51, kFire, 51, 0, 2, 1, true)});
    user()->getData().m_book = {11, 51};
    auto page = showPage(true);  // no dragon-form item: the player's own trend
    ASSERT_EQ(page->getRows().size(), 2u);
    // Spell 11 leaves no trace: its chain gives neither a cell nor a gap, and 51 takes the first
    // slot although its chain comes second.
    EXPECT_EQ(slotsOf(*page->getRows()[1]), (std::vector<std::string>{"cell:51", "locked", "locked", "locked", "locked"}));
    EXPECT_EQ(host.titles.back(), "Список доступных (классовых) заклинаний нефилима|/info/magic");
    auto classPage = showPage(false);
    // The same data on the class page puts 11 first, which shows that the page's flag makes the
    // choice and not the book.
    EXPECT_EQ(slotsOf(*classPage->getRows()[1])[0], "cell:11");
}

TEST_F(BookOverview, TargetSpellsHideTheRows) {
    host.targets = true;
    auto page = showPage();
    // The rows are still built and can be asked for; hiding them means that the page has no child
    // at all.
    EXPECT_EQ(page->getRows().size(), 2u);
    EXPECT_EQ(page->getChildCount(), 0);
}

TEST_F(BookOverview, RowClickSelectsTheSchool) {
    auto page = showPage();
    auto row = page->getRows()[1];
    row->onWidgetEvent(row.get(), 0, GUIWidget::kUiClicked, {});
    // Pointers are compared, so the row must pass on the world's own record and not a copy of it.
    EXPECT_EQ(host.selected, (std::vector<const DmgType*>{schoolRecord(kFire)}));
}

TEST_F(BookOverview, RowClickInTheBookSelectsTheTabOrNothing) {
    auto book = openBook();
    auto overview = std::dynamic_pointer_cast<Trends::Page>(book->getSheetIfBuilt()->getCurrentPage());
    ASSERT_TRUE(overview);
    auto fire = overview->getRows()[1];
    fire->onWidgetEvent(fire.get(), 0, GUIWidget::kUiClicked, {});
    // Fire is row 1 but school page 0: the two lists are not indexed alike, so a row's index must
    // not be used to pick a page.
    EXPECT_EQ(book->getSheetIfBuilt()->getCurrentPage(), book->getSchoolPages()[0]);
    // Without learned spells there are no school pages: a click changes nothing.
    book->close();
    // The book is closed before the spells change and opened again after, and the overview is then
    // fetched anew from the sheet.
    user()->getData().m_book = {};
    book->open();
    overview = std::dynamic_pointer_cast<Trends::Page>(book->getSheetIfBuilt()->getCurrentPage());
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->getRows().empty());
}

TEST_F(BookOverview, LockedAndLearnedSlotsOnScreen) {
    // The row stands alone with no host, which is enough for drawing; this test sends it no click.
    auto row = make<Trends::ClickablePageItem>(nullptr, schoolRecord(kFire), 600, 0, false);
    for (int i = 0; i < 5; ++i) updateAll({row.get()});
    render(*row, row->getWidth(), row->getHeight());
    // The slots lie several frames deep, so a widget's centre goes to world coordinates and back
    // into the row's own, the space in which the row is drawn and its pixels are read.
    auto centreOf = [&row](const std::shared_ptr<GUIWidget>& widget) {
        const cocos2d::CCPoint world =
            widget->nodeToWorld(cocos2d::CCPoint(widget->getWidth() / 2.f, widget->getHeight() / 2.f));
        return row->worldToNode(world);
    };
    const auto& slots = row->getSpellSlots()->getChildren();
    ASSERT_EQ(slots.size(), 5u);
    // Slot 3 is one of the three locks, so its column's only child is the lock's picture.
    auto locked = std::dynamic_pointer_cast<GUIFrame>(slots[3])->getChildAt(0);
    const cocos2d::CCPoint lockedAt = centreOf(locked);
    EXPECT_EQ(at(static_cast<int>(lockedAt.x), static_cast<int>(lockedAt.y)), rgb(92, 84, 96));
    auto cellFrame = std::dynamic_pointer_cast<GUIFrame>(std::dynamic_pointer_cast<GUIFrame>(slots[0])->getChildAt(1));
    const cocos2d::CCPoint cellAt = centreOf(cellFrame->getChildAt(0));
    // Differing from both the lock's colour and the row's frame shows that something of the cell
    // itself was drawn there, without fixing which picture.
    EXPECT_NE(at(static_cast<int>(cellAt.x), static_cast<int>(cellAt.y)), rgb(92, 84, 96));
    EXPECT_NE(at(static_cast<int>(cellAt.x), static_cast<int>(cellAt.y)), rgb(240, 225, 165));  // the row's frame
}

TEST_F(BookOverview, LightGreenTilesetReferences) {
    const std::string& shadow = Gui::Default::getLightGreenShadowButtonTilesetRef();
    const std::string& pressed = Gui::Default::getLightGreenPressedButtonTilesetRef();
    // Equal addresses over two calls show that the getter returns one lasting string, so a caller
    // may keep the reference.
    EXPECT_EQ(&shadow, &Gui::Default::getLightGreenShadowButtonTilesetRef());
    EXPECT_EQ(&pressed, &Gui::Default::getLightGreenPressedButtonTilesetRef());
    EXPECT_EQ(shadow, "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_");
    EXPECT_EQ(shadow.size(), 68u);
    // One character more than the other prefix, as "pressed" is one letter longer than "shadow".
    EXPECT_EQ(pressed.size(), 69u);
    EXPECT_EQ(shadow, Gui::Default::getLightGreenShadowButtonTileset());
    EXPECT_EQ(pressed, Gui::Default::getLightGreenPressedButtonTileset());
    EXPECT_EQ(&Trends::getRowFrameTilesetPrefix(), &Trends::getRowFrameTilesetPrefix());
}

}  // namespace
}  // namespace qm::test
