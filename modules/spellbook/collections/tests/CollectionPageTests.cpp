// The collections page on its own, with a stand-in window: paging, rows made one per deferred
// action from the page's last row up, what a tab or page switch drops, the empty page, and which
// collections the filters and the target let through.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/spellbook/collections/CollectionPageItem.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"

namespace qm::test {
namespace {

using Gui::Units::S;
using Modules::Collections::LevelRange;
using Modules::Collections::Page;
using Modules::Collections::PageItem;

/// The window as the page sees it: a target, level ranges and a count of header requests.
struct StandInWindow : Modules::Collections::Detail::WindowBase {
    // Empty means that no collection is targeted; tests assign an id, and it stays set for the
    // pages made after it.
    std::optional<int> target;
    // Keyed by type id. Tests write straight into it, while getLevelRange fills in for a type with
    // no entry.
    std::map<int, LevelRange> ranges;
    int headers = 0;

    // The arguments are dropped and only the fact of the call is counted, so a test can tell that
    // a header was asked for but not what it said.
    void showTypeHeader(int, int, const std::string&, const std::string&) override { ++headers; }
    const std::optional<int>& getTargetCollection() const override { return target; }
    LevelRange getLevelRange(int typeId) const override {
        // A type without an entry gets 1 to 99. The rewards of these tests stay at level 40 or
        // below, so an unset range hides none of them.
        const auto it = ranges.find(typeId);
        return it == ranges.end() ? LevelRange{1, 99} : it->second;
    }
    void setLevelRange(int typeId, LevelRange range) override { ranges[typeId] = range; }
};

// Fixture for pages of type 1. Tests first put collections into the world, then make a page,
// because the page reads its list while it is being initialised. Rows come later, through
// update().
class CollectionPageTest : public CollectionsTest {
protected:
    // One collection in short form. The id also picks the type, and the reward template settles
    // the quality and level that sorting and filters look at.
    struct Row {
        int id;
        int reward;
        int order;
        bool adminOnly;
    };

    void SetUp() override {
        CollectionsTest::SetUp();
        // Rewards: 150 + q of quality q and level 10 q; 160 of level 0 and quality 1.
        AmfLongMap<ItemTpl> tpls;
        // The table is built from nothing, so the plain templates 101 to 110 go in beside the
        // rewards; the collections' parts and activators are looked up here too.
        for (int id = 101; id <= 110; ++id) tpls[id] = tpl(id, 1);
        // Quality and level rise together, so one reward id fixes both: 152 is quality 2 at level
        // 20, 154 is quality 4 at level 40.
        for (int q = 1; q <= 4; ++q) tpls[150 + q] = reward(150 + q, q, 10 * q);
        tpls[160] = reward(160, 1, 0);
        store(&World::setItemTpls, std::move(tpls));
        // Measured on a real pager instead of written as a number, so makePage leaves the right
        // room whatever the pager's height is.
        switcherHeight = GUIArrowScroll::create(false, true)->getHeight();
    }

    // Builds a template whose quality and level can be chosen freely, which the filter tests need.
    static ItemTpl reward(int id, int quality, int level) {
        return ItemTpl(object({{"id", id},
                               {"title", "Награда " + std::to_string(id)},
                               {"picture", "test_white.png"},
                               {"kindId", 1},
                               {"quality", quality},
                               {"level", level}}));
    }
    /// Collections of type 1 (and 2 where the id is above 100), each needing A once.
    void setRows(const std::vector<Row>& rows, const std::map<int, int>& activators = {}) {
        // The whole table is made anew on each call, so a second call in a test gives a new list
        // and does not add to the old one.
        AmfLongMap<Template::Collection> table;
        core::Amf activatorMap = object({});
        // The object is keyed by text, so template ids are turned into strings: {{B, 2}} asks for
        // B twice. The same map goes to each row of the call.
        for (const auto& [tplId, count] : activators) activatorMap[std::to_string(tplId)] = count;
        for (const Row& r : rows)
            table[r.id] = Template::Collection(object({{"id", r.id},
                                                       {"title", "Коллекция " + std::to_string(r.id)},
                                                       {"collectionType", r.id > 100 ? 2 : 1},
                                                       {"order", r.order},
                                                       {"adminOnly", r.adminOnly},
                                                       {"targetItem", r.reward},
                                                       {"items", object({{"0", A}})},
                                                       {"activators", activatorMap}}));
        store(&World::setCollections, std::move(table));
    }
    /// n collections of type 1 with ids 1..n, in id order.
    void setPlainRows(int n) {
        std::vector<Row> rows;
        // Equal order and equal reward leave only the id to sort by, which is why the list comes
        // out as 1 to n.
        for (int id = 1; id <= n; ++id) rows.push_back({id, 151, 0, false});
        setRows(rows);
    }
    /// A page of type 1 with room for the rows above its pager.
    std::shared_ptr<Page> makePage(unsigned rows, Modules::Collections::Detail::WindowBase* owner) {
        // The pager's height is added to that of the rows, so it takes no room from them: with
        // rows = 3 the page must still report three per page once its pager exists.
        auto page = std::make_shared<Page>(1600, static_cast<int>(rows) * S(420.f) + switcherHeight + 2, owner, type);
        // After init() the filtered list and the row count can already be read. Rows and pager
        // need onPageShown() as well, so tests about the list alone stop here.
        page->init();
        return page;
    }
    // Field 2 is where a collection keeps its id; the order of the page's list is left as it is.
    static std::vector<int> ids(const std::vector<const Template::Collection*>& list) {
        std::vector<int> out;
        for (const auto* c : list) out.push_back(c->m_fields.getInt(2));
        return out;
    }
    /// The rows made so far, in the order they were added.
    static std::vector<int> rowsShown(const Page& page) {
        std::vector<int> out;
        // There is no frame before the page is first shown nor after it is hidden; both read as no
        // rows.
        if (!page.getPageFrame()) return out;
        // Children stand in the order they were added, and the page adds its last collection
        // first, so a full page of 1 to 3 reads {3, 2, 1}. Children that are not rows are skipped.
        for (const auto& child : page.getPageFrame()->getChildren())
            if (auto row = std::dynamic_pointer_cast<PageItem>(child)) out.push_back(row->getCollection().m_fields.getInt(2));
        return out;
    }
    static std::string pagerText(const Page& page) {
        // Without a pager the text is empty, so a comparison fails plainly instead of going
        // through a null pointer.
        return page.getPageSwitcher() ? page.getPageSwitcher()->getLabel()->getText() : std::string();
    }
    /// Runs the page's deferred actions to the end.
    static void settle(Page& page) {
        // Each 0.05 step is long enough to bring one more row. The limit of 40 steps ends the loop
        // even if the queue never empties; the test then fails on its expectations and does not
        // hang.
        for (int i = 0; i < 40 && page.getDeferredActionCount() > 0; ++i) page.update(0.05f);
    }
    // Replaces the whole setting, not just one member. The key is the type id as text, and pages
    // made by makePage are of type 1.
    void setFilter(const core::Amf& entry) {
        user()->getData().m_collectionsFilterSettings = object({{"1", entry}});
    }
    // The choices and the admin flag sit on the user. They are put back here because a failed
    // ASSERT leaves the test body early but TearDown still runs, and before the base class takes
    // its own fixture apart.
    void TearDown() override {
        user()->getData().m_collectionsFilterSettings = core::Amf();
        user()->setAdmin(false);
        CollectionsTest::TearDown();
    }

    // Its id 1 is what a collection's collectionType must equal to be listed.
    Template::CollectionType type{object({{"id", 1}, {"title", "Древности"}})};
    int switcherHeight = 0;
};

// Seven on three rows split as 3 + 3 + 1. Page numbers are zero-based in the code and one-based in
// the pager's text, so page 2 is "Страница 3" and holds only collection 7.
TEST_F(CollectionPageTest, SevenCollectionsOnThreeRowsMakeThreePagesAndAShrunkListMovesToTheLast) {
    setPlainRows(7);
    // No window is given: a page must build and turn without an owner.
    auto page = makePage(3, nullptr);
    page->onPageShown();
    ASSERT_EQ(page->getRowsPerPage(), 3u);
    EXPECT_EQ(pagerText(*page), "Страница 1 из 3");

    page->showPage(2);
    // Rows are made by deferred actions, so without this step the list of rows would still be
    // empty.
    settle(*page);
    EXPECT_EQ(page->getCurrentPage(), 2u);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{7}));
    // Index 3 would be a fourth page. Both the index and the rows already on screen must stay.
    page->showPage(3);
    settle(*page);
    EXPECT_EQ(page->getCurrentPage(), 2u) << "a page past the end is ignored";
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{7}));

    // The pager's 320 turns the page.
    page->onWidgetEvent(page->getPageSwitcher().get(), 0, 320, UiEventPoint{0, 1, 0.f});
    settle(*page);
    EXPECT_EQ(page->getCurrentPage(), 1u);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{6, 5, 4}));

    // Goes to the last page and does not wait for its row, so the shorter list arrives while the
    // page still has work queued.
    page->showPage(2);
    // Four on three rows make two pages, so index 2 no longer exists and the page has to step back
    // to 1.
    setPlainRows(4);
    // The table changed under a page that was already built, so it is marked before being shown
    // again; the build then reads the four collections.
    page->setDirty(true);
    page->onPageShown();
    settle(*page);
    EXPECT_EQ(page->getCurrentPage(), 1u) << "the last page of the shorter list";
    EXPECT_EQ(pagerText(*page), "Страница 2 из 2");
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{4}));
}

TEST_F(CollectionPageTest, RowsAppearFromTheBottomUpAFrameStepApart) {
    setPlainRows(3);
    StandInWindow window;
    // A window is passed here because a page without one has nowhere to send its header request.
    auto page = makePage(3, &window);
    page->onPageShown();
    EXPECT_GT(window.headers, 0) << "the page names its type in the header";
    EXPECT_TRUE(rowsShown(*page).empty()) << "no row is made inside the build";
    // The first row is due at once, so an update in which no time passes already makes it.
    page->update(0.f);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{3})) << "the page's last collection first";
    page->update(0.03f);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{3}));
    // Time adds up over updates: 0.03 + 0.03 reaches the step that 0.03 alone did not.
    page->update(0.03f);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{3, 2}));
    page->update(0.05f);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{3, 2, 1}));
    // One action per row and nothing left over, so settle() can take an empty queue as the end.
    EXPECT_EQ(page->getDeferredActionCount(), 0u);

    // On screen the rows read in list order from the top.
    page->getPageFrame()->updateLayout();
    // Positions are gathered by collection id because the children are in bottom-up order.
    std::map<int, int> top;
    for (const auto& child : page->getPageFrame()->getChildren())
        if (auto row = std::dynamic_pointer_cast<PageItem>(child))
            top[row->getCollection().m_fields.getInt(2)] = row->getTop();
    // getTop() grows upwards, so the larger value is the higher row: collection 1 stands above 2
    // although it was made last.
    EXPECT_GT(top[1], top[2]);
    EXPECT_GT(top[2], top[3]);
}

// Queued row actions belong to one build of the page. Any that outlived a switch would add old
// collections to the new frame or work on a page that has none.
TEST_F(CollectionPageTest, ASwitchMidwayDropsTheRowsNotYetMade) {
    setPlainRows(6);
    auto page = makePage(3, nullptr);
    page->onPageShown();
    page->update(0.f);
    ASSERT_EQ(rowsShown(*page), (std::vector<int>{3}));

    // Another page while the first still appears: only the new page's rows.
    page->showPage(1);
    settle(*page);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{6, 5, 4}));

    // The tab hidden midway: nothing more is made, and showing it again rebuilds the page.
    page->showPage(0);
    // Makes one row and leaves two queued, so hiding has something to drop.
    page->update(0.f);
    page->onPageHidden();
    EXPECT_EQ(page->getDeferredActionCount(), 0u);
    EXPECT_FALSE(page->getPageFrame());
    // 0.2 would be ample for the two remaining rows if their actions had survived.
    page->update(0.2f);
    // Hiding takes away the pager too, not only the frame with the rows.
    EXPECT_TRUE(page->getChildren().empty());
    page->onPageShown();
    settle(*page);
    // The page number outlives hiding, although the widgets do not.
    EXPECT_EQ(page->getCurrentPage(), 0u);
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{3, 2, 1}));
}

TEST_F(CollectionPageTest, AnEmptyListSaysSoOnOnePage) {
    setRows({{101, 151, 0, false}});  // of the other type only
    auto page = makePage(2, nullptr);
    page->onPageShown();
    settle(*page);
    EXPECT_TRUE(rowsShown(*page).empty());
    // An empty list still counts as one page, so the pager never reads 0.
    EXPECT_EQ(pagerText(*page), "Страница 1 из 1");
    // The label must be both present and visible, since a hidden one would tell the player
    // nothing.
    bool said = false;
    for (const auto& child : page->getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child))
            said = said || (label->getText() == "Коллекции отсутствуют" && label->isVisible());
    EXPECT_TRUE(said);
}

// S(300) is less than the S(420) of one row, so no row fits whole. Counting one anyway keeps the
// page count sensible: two collections, two pages.
TEST_F(CollectionPageTest, APageTooLowForARowStillHoldsOne) {
    setPlainRows(2);
    auto page = std::make_shared<Page>(1600, S(300.f), nullptr, type);
    page->init();
    EXPECT_EQ(page->getRowsPerPage(), 1u);
    page->onPageShown();
    settle(*page);
    // Asked again after showing, because the pager then takes part of a height that was too small
    // already.
    EXPECT_EQ(page->getRowsPerPage(), 1u);
    EXPECT_EQ(pagerText(*page), "Страница 1 из 2");
    EXPECT_EQ(rowsShown(*page), (std::vector<int>{1}));
}

TEST_F(CollectionPageTest, FiltersAndTheTargetDecideWhatIsListed) {
    // 1: quality 2, level 20 · 2: quality 3, level 30 · 3: level 0 · 4: quality 4, level 40
    // 5: admin only · 101: of type 2
    setRows({{1, 152, 0, false}, {2, 153, 0, false}, {3, 160, 0, false}, {4, 154, 0, false}, {5, 151, 0, true},
             {101, 151, 0, false}});
    StandInWindow window;
    // The stored entry and the window's level range are separate inputs. The listed ids are in
    // page order.
    struct Case {
        const char* name;
        core::Amf filter;
        LevelRange range;
        std::vector<int> listed;
    };
    // With equal order the list sorts by reward quality and then id: 3 (1), 1 (2), 2 (3), 4 (4).
    // Range 25 to 35 keeps level 30 and drops 20 and 40, while level 0 passes any range. An empty
    // quality list filters nothing. Collections 5 and 101 appear in no case.
    const std::vector<Case> cases = {
        {"no stored choice", core::Amf(), {1, 99}, {3, 1, 2, 4}},
        {"qualities 3 and 4", object({{"quality", core::Amf(std::vector<core::Amf>{3, 4})}}), {1, 99}, {2, 4}},
        {"an empty quality list", object({{"quality", core::Amf(std::vector<core::Amf>{})}}), {1, 99}, {3, 1, 2, 4}},
        {"levels 25 to 35: level 0 stays", core::Amf(), {25, 35}, {3, 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An undefined entry stands for a player who never saved, so the whole setting is emptied
        // and no undefined member is put under "1".
        if (test.filter.isUndefined())
            user()->getData().m_collectionsFilterSettings = core::Amf();
        else
            setFilter(test.filter);
        window.ranges[1] = test.range;
        // Each case gets a new page, so the list is read afresh from the filter and range just
        // set.
        auto page = makePage(3, &window);
        EXPECT_EQ(ids(page->getCollections()), test.listed);
    }

    // The target passes whatever the filters, but stays of its type and admin-only for players.
    setFilter(object({{"quality", core::Amf(std::vector<core::Amf>{4})}}));
    // The last case left 25 to 35 behind, which would hide collection 4 at level 40.
    window.ranges[1] = LevelRange{1, 99};
    // Quality 4 alone lets through only collection 4. Target 1 joins it in spite of its quality 2
    // and sorts first; 101 is of another type and 5 is for admins, so these two add nothing.
    for (const auto& [target, listed] : std::vector<std::pair<int, std::vector<int>>>{
             {1, {1, 4}}, {101, {4}}, {5, {4}}}) {
        SCOPED_TRACE(target);
        window.target = target;
        EXPECT_EQ(ids(makePage(3, &window)->getCollections()), listed);
    }
    // For an admin the target 5 is let in past the quality filter, and its reward of quality 1
    // puts it before 4.
    user()->setAdmin(true);
    window.target = 5;
    EXPECT_EQ(ids(makePage(3, &window)->getCollections()), (std::vector<int>{5, 4}));
    user()->setAdmin(false);

    // Only the target's row is highlighted.
    window.target = 1;
    auto page = makePage(3, &window);
    page->onPageShown();
    settle(*page);
    // An ASSERT, since the loop below would pass without checking anything if no rows had been
    // made. The list is 1, 4 and the rows are added from its end.
    ASSERT_EQ(rowsShown(*page), (std::vector<int>{4, 1}));
    for (const auto& child : page->getPageFrame()->getChildren())
        if (auto row = std::dynamic_pointer_cast<PageItem>(child))
            EXPECT_EQ(row->getPointer()->isVisible(), row->getCollection().m_fields.getInt(2) == 1);
}

// Which place counts depends on the question: "not collected" looks at rewards kept in
// collections, "available" at the parts and activators held.
TEST_F(CollectionPageTest, NotCollectedAndAvailableReadThePlayersPlaces) {
    // Both need A once and the activator B twice; 1 rewards 152, 2 rewards 153.
    setRows({{1, 152, 0, false}, {2, 153, 0, false}}, {{B, 2}});
    // No target and the default range, so the checkbox under test is the only thing that decides.
    StandInWindow window;
    // Passed straight to own(): pieces in the bag, then pieces kept in collections.
    struct Holding {
        int tpl, bag, collections;
    };
    struct Case {
        const char* name;
        core::Amf filter;
        std::vector<Holding> held;
        std::vector<int> listed;
    };
    // Kept pieces count only if the bag has none. B with 1 in the bag and 5 kept counts as 1,
    // short of the 2 needed, so nothing is listed; with 0 and 2 it counts as 2 and both are. A
    // reward lying only in the bag does not make its collection collected. The flags are read from
    // 1 as well as from true.
    const std::vector<Case> cases = {
        {"not collected: 152 kept in collections", object({{"notCollectedIsChecked", 1}}), {{152, 0, 1}}, {2}},
        {"not collected: 152 only in the bag", object({{"notCollectedIsChecked", 1}}), {{152, 1, 0}}, {1, 2}},
        {"available: nothing held", object({{"availableForCollectIsChecked", true}}), {}, {}},
        {"available: parts in the bag", object({{"availableForCollectIsChecked", true}}), {{A, 1, 0}, {B, 2, 0}},
         {1, 2}},
        {"available: the bag's one activator hides the kept ones",
         object({{"availableForCollectIsChecked", true}}), {{A, 1, 0}, {B, 1, 5}}, {}},
        {"available: activators only kept", object({{"availableForCollectIsChecked", true}}), {{A, 0, 1}, {B, 0, 2}},
         {1, 2}},
        {"available: one activator short", object({{"availableForCollectIsChecked", true}}), {{A, 1, 0}, {B, 1, 0}},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one player, so pieces of the case before would otherwise count in this
        // one.
        user()->getData().m_bag.clear();
        for (const Holding& h : test.held) own(h.tpl, h.bag, h.collections);
        setFilter(test.filter);
        EXPECT_EQ(ids(makePage(3, &window)->getCollections()), test.listed);
    }
}

}  // namespace
}  // namespace qm::test
