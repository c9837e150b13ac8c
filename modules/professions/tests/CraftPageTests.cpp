// The crafting page's recipe tree: groups by "order" over three levels, recipes by falling
// "order", who sees which recipe, the search, the selection restored through the group path,
// collapsing, the rebuilds of the state table and the header with the rank and progress.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/ExpandList.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/professions/craft/CraftGroupRow.h"
#include "modules/professions/craft/CraftInfo.h"
#include "modules/professions/craft/CraftRecipeRow.h"
#include "modules/professions/craft/ProfessionPages.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"

namespace qm::test {
namespace {

namespace Craft = Gui::Professions::Craft;
using Gui::Expand::GroupItem::Frame;

// Checks the alchemist's crafting page against a recipe tree built in SetUp(), with groups nested
// up to four deep and recipes that differ in order, flags and profession. A page starts with an
// empty tree and fills it on onWindowOpened(), so tests open it before they read rows. Static
// helpers turn the widget rows back into group and recipe ids, which are compared with the
// expected order. Most tests use a page without a window; the search and the header's place need a
// real window with the page selected in it.
class CraftPageTest : public ProfessionsTest {
protected:
    // Groups: 100 (2.0), 101 (0.5), 102 (1.5, sub-groups only) > 103 > 105 > 106, 102 > 104 > 107.
    enum { kElixirs = 100, kTinctures = 101, kBasics = 102, kBrews = 103, kPowders = 104, kDeep = 105,
           kDeeper = 106, kFine = 107 };
    // kSecret carries the "admin" flag and kHidden "hideMissing", kLost points to a group without
    // a record, and kCrown belongs to the smith although it sits in a group of the alchemist's
    // tree.
    enum { kStrength = 601, kAgility = 602, kSecret = 603, kHidden = 604, kMint = 605, kRoot = 606,
           kDeepBrew = 607, kLost = 608, kCrown = 609, kDeepest = 610, kFinePowder = 611 };

    // The base set-up runs first because the maps stored here take the place of whatever it put in
    // the world.
    void SetUp() override {
        ProfessionsTest::SetUp();
        AmfLongMap<Prof> profs;
        profs[kAlchemist] = Prof(object({{"id", kAlchemist}, {"title", "Алхимик"}, {"type", "craft"}, {"order", 1},
                                         {"reputationId", 40}, {"link", "/wiki/alchemy"}, {"collectionId", 7}}));
        profs[kSmith] = Prof(object({{"id", kSmith}, {"title", "Кузнец"}, {"type", "craft"}, {"order", 2}}));
        store(&World::setProfs, std::move(profs));
        AmfLongMap<RecipeGroup> groups;
        // A parent of 0 marks a top-level group. The order is a double, so values such as 0.5 and
        // 1.5 can fall between whole ones.
        auto group = [&](int id, const char* title, double order, int parent) {
            groups[id] = RecipeGroup(object({{"id", id}, {"title", title}, {"order", order}, {"parentGroupId", parent}}));
        };
        group(10, "Зелья", 1.0, 0);
        group(20, "Клинки", 1.0, 0);
        // The orders run against the ids on purpose: sorting by id would give 10, 100, 101, 102,
        // while sorting by order gives 101, 10, 102, 100.
        group(kElixirs, "Эликсиры", 2.0, 0);
        group(kTinctures, "Настойки", 0.5, 0);
        group(kBasics, "Основы", 1.5, 0);
        group(kBrews, "Отвары", 1.0, kBasics);
        group(kPowders, "Порошки", 2.0, kBasics);
        group(kDeep, "Глубокие", 1.0, kBrews);
        group(kDeeper, "Глубже", 1.0, kDeep);
        group(kFine, "Тонкие", 1.0, kPowders);
        store(&World::setRecipeGroups, std::move(groups));
        AmfLongMap<Recipe> recipes;
        recipes[kPotionRecipe] = recipe(kPotionRecipe, kAlchemist, kPotion, 3, 0, 1, 20, 30, kPotionScheme);
        recipes[kBladeRecipe] = recipe(kBladeRecipe, kSmith, kBlade, 1, 50, 1, 100, 100, kBladeScheme);
        auto add = [&](int id, const char* title, int groupId, int order, int prof = kAlchemist,
                       const char* flag = nullptr) {
            core::Amf record = object({{"id", id}, {"title", title}, {"order", order}, {"itemTplId", kPotion},
                                       {"itemCnt", 1}, {"recipeGroupId", groupId}, {"profId", prof}});
            // A flagged recipe is built again as a whole, with the flag's name as a key set to
            // true and the ring as its product instead of the potion.
            if (flag) record = object({{"id", id}, {"title", title}, {"order", order}, {"itemTplId", kRing},
                                       {"itemCnt", 1}, {"recipeGroupId", groupId}, {"profId", prof}, {flag, true}});
            recipes[id] = Recipe(record);
        };
        // The four elixirs have orders 1, 5, 3 and 2, so neither the insertion order nor the id
        // order matches the falling order expected in the list.
        add(kStrength, "Эликсир силы", kElixirs, 1);
        add(kAgility, "Эликсир ловкости", kElixirs, 5);
        add(kSecret, "Тайный эликсир", kElixirs, 3, kAlchemist, "admin");
        add(kHidden, "Скрытый эликсир", kElixirs, 2, kAlchemist, "hideMissing");
        add(kMint, "Настойка мяты", kTinctures, 1);
        add(kRoot, "Отвар корня", kPowders, 1);
        add(kDeepBrew, "Глубокий отвар", kDeep, 1);
        // No group 999 is stored; this recipe shows what the index does with a dangling group id.
        add(kLost, "Потерянный отвар", 999, 1);
        add(kCrown, "Железный венец", kTinctures, 1, kSmith);
        add(kDeepest, "Бездонный настой", kDeeper, 1);
        // Together with kRoot this gives kPowders both a recipe row and a nested list, the mix
        // that the restore test needs.
        add(kFinePowder, "Тонкий порошок", kFine, 1);
        store(&World::setRecipes, std::move(recipes));
        AmfLongMap<Reputation> reputations;
        // "attr" names the user attribute that holds the reputation's points; the header test sets
        // it to choose the rank.
        reputations[40] = Reputation(object({{"id", 40}, {"title", "Алхимия"}, {"attr", "repAlchemy"}}));
        store(&World::setReputations, std::move(reputations));
        store(&World::setReputationRanks,
              ReputationRanks::readFromAmf(object({
                  {"401", object({{"id", 401}, {"title", "Ученик"}, {"attrValue", 100}, {"reputationId", 40}})},
                  {"402", object({{"id", 402}, {"title", "Подмастерье"}, {"attrValue", 500}, {"reputationId", 40}})},
                  {"403", object({{"id", 403}, {"title", "Мастер"}, {"attrValue", 2000}, {"reputationId", 40}})},
              })));
        flush();
    }
    // The reputation points are dropped before the base tear-down, while the fixture's user is
    // still there to be reached.
    void TearDown() override {
        user()->getData().m_attrs.clear();
        ProfessionsTest::TearDown();
    }

    // The page is initialised but not opened, so its tree is still empty on return. With the
    // default null window it works alone.
    std::shared_ptr<Craft::Page> makePage(Gui::Professions::WindowBase* window = nullptr) {
        auto page = std::make_shared<Craft::Page>(window, 1000, 600, world->getProf(kAlchemist),
                                                  std::make_shared<Gui::Professions::IngredientIndex>());
        page->init();
        return page;
    }
    // Returns -1 for a row whose header is not a craft group or holds no group, so such a row
    // shows up in a comparison instead of crashing it.
    static int groupIdOf(const std::shared_ptr<Frame>& row) {
        auto content = std::dynamic_pointer_cast<Craft::List::GroupItem>(row->getHeader());
        return content && content->getGroup() ? content->getGroup()->m_fields.getInt(0) : -1;
    }
    static std::vector<int> groupsOf(const Gui::Expand::List::Frame& list) {
        std::vector<int> out;
        // Rows are indexed from the last added (the lowest shown).
        for (int i = list.getGroupRange().second - 1; i >= 0; --i) out.push_back(groupIdOf(list.getGroupAt(i)));
        return out;
    }
    // Looks through one list level only. A nested group has to be searched in its parent's
    // getListAt() list, and a missing one gives null.
    static std::shared_ptr<Frame> rowOf(const Gui::Expand::List::Frame& list, int groupId) {
        for (int i = 0; i < list.getGroupRange().second; ++i)
            if (groupIdOf(list.getGroupAt(i)) == groupId) return list.getGroupAt(i);
        return nullptr;
    }
    // Null for an empty position and for an item whose content is not a recipe row, such as a
    // nested list.
    static std::shared_ptr<Craft::List::Item> recipeRow(const Frame& row, int index) {
        auto item = row.getItemAt(index);
        return item ? std::dynamic_pointer_cast<Craft::List::Item>(item->getContent()) : nullptr;
    }
    // Nested lists are skipped, so the result can be shorter than getItemCount(): kPowders has two
    // items but one recipe.
    static std::vector<int> recipesOf(const Frame& row) {
        std::vector<int> out;
        for (int i = 0; i < row.getItemCount(); ++i)
            if (auto content = recipeRow(row, i)) out.push_back(content->getRecipe()->m_fields.getInt(0));
        return out;
    }
    /// Expands the top group and returns its row.
    static std::shared_ptr<Frame> expand(Gui::Expand::List::Frame& list, int groupId) {
        auto row = rowOf(list, groupId);
        if (row) list.expandGroup(row);
        return row;
    }
};

TEST_F(CraftPageTest, GroupsRiseByOrderRecipesFallAndOnlyVisibleOnesAreListed) {
    auto page = makePage();
    EXPECT_EQ(page->getList()->getGroupRange().second, 0) << "the tree waits for the first show";
    page->onWindowOpened();
    auto& list = *page->getList();
    // Group 20 is missing from the expected rows, although a record for it is stored.
    EXPECT_EQ(groupsOf(list), (std::vector<int>{kTinctures, 10, kBasics, kElixirs}));
    // The index holds a recipe's group and two ancestors; the group record 999 is missing.
    EXPECT_TRUE(page->recipesOf(kDeeper) && page->recipesOf(kDeep) && page->recipesOf(kBrews));
    // Asserted, because the pointer is dereferenced next. The index takes the group id from the
    // recipe itself, so no group record is needed.
    ASSERT_TRUE(page->recipesOf(999));
    EXPECT_EQ(page->recipesOf(999)->size(), 1u);

    auto elixirs = expand(list, kElixirs);
    ASSERT_TRUE(elixirs);
    // With neither admin rights nor a learned kHidden, two of the four elixirs are left out.
    EXPECT_EQ(recipesOf(*elixirs), (std::vector<int>{kAgility, kStrength}));

    user()->getData().m_admin = true;
    learn(kHidden);
    // The page is open, so refresh() rebuilds the tree at once with the new rights and the learned
    // recipe.
    page->refresh();
    page->onWindowOpened();
    // Looked up again, since the earlier pointer belongs to the tree from before the rebuild.
    elixirs = rowOf(list, kElixirs);
    ASSERT_TRUE(elixirs && elixirs->isExpanded()) << "the expanded group is restored";
    // All four elixirs now, by falling order: 5, 3, 2, 1.
    EXPECT_EQ(recipesOf(*elixirs), (std::vector<int>{kAgility, kSecret, kHidden, kStrength}));
    // The known recipe shows no overlay over its product, the unknown ones the white one.
    for (int i = 0; i < elixirs->getItemCount(); ++i) {
        auto row = recipeRow(*elixirs, i);
        const bool known = row->getRecipe()->m_fields.getInt(0) == kHidden;
        auto overlay = row->getCell()->getOverlay();
        // A missing overlay and a hidden one both count as "no overlay", so the known recipe
        // passes either way.
        EXPECT_EQ(overlay && overlay->isVisible(), !known) << row->getRecipe()->m_fields.getInt(0);
    }
}

TEST_F(CraftPageTest, TheSearchKeepsMatchingGroupsAndRows) {
    // The filter text belongs to the window, so this test takes the page from a real one instead
    // of makePage().
    auto window = make<Gui::Professions::Window>(false);
    gui->addChild(window);
    window->open();
    std::shared_ptr<Craft::Page> page;
    for (const auto& p : window->getCraftPages())
        if (p->getProf()->m_fields.getInt(0) == kAlchemist) page = p;
    ASSERT_TRUE(page);
    window->getSheetIfBuilt()->selectPage(page);
    struct Case {
        const char* text;
        std::vector<int> groups;
        int expanded;
        std::vector<int> rows;
        std::vector<int> nested;
    };
    // The capitals in one case check that Cyrillic letters are matched without regard to case. The
    // empty text comes last and must bring back all four top groups after the narrower searches.
    const Case cases[] = {
        // A smith's recipe below the tinctures shows the group, which opens without rows.
        {"венец", {kTinctures}, kTinctures, {}, {}},
        // The group of sub-groups nests the matching ones after its (no) rows.
        {"отвар", {kBasics}, kBasics, {}, {kBrews, kPowders}},
        {"порошок", {kBasics}, kBasics, {}, {kPowders}},
        {"ЭЛИКСИР", {kElixirs}, kElixirs, {kAgility, kStrength}, {}},
        {"", {kTinctures, 10, kBasics, kElixirs}, kTinctures, {kMint}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->setFilterText(c.text);
        // The groups are read after the update passes, once the new text has had the chance to
        // reach the tree.
        window->update(0.f);
        window->update(0.f);
        auto& list = *page->getList();
        EXPECT_EQ(groupsOf(list), c.groups);
        auto row = expand(list, c.expanded);
        ASSERT_TRUE(row);
        EXPECT_EQ(recipesOf(*row), c.rows);
        std::vector<int> nested;
        // getItemCount() includes the nested list, so trying every index with getListAt() finds
        // it; plain recipe rows give null.
        for (int i = 0; i < row->getItemCount(); ++i)
            if (auto sub = row->getListAt(i)) nested = groupsOf(*sub);
        EXPECT_EQ(nested, c.nested);
        // Closed again, so that the next case starts from a collapsed row.
        row->collapse();
    }
    window->close();
}

TEST_F(CraftPageTest, ASelectionMadeWhileHiddenIsRestoredThroughThreeLevels) {
    auto page = makePage();
    // No tree exists yet, so the page can only remember the recipe and its group; opening the
    // window then walks down to it.
    page->selectRecipe(kDeepBrew);
    EXPECT_EQ(page->getCurrentGroupId(), kDeep);
    page->onWindowOpened();
    auto basics = rowOf(*page->getList(), kBasics);
    ASSERT_TRUE(basics && basics->isExpanded());
    // kBasics has no recipes of its own, so its nested list is item 0; the same holds for kBrews
    // below.
    auto brews = rowOf(*basics->getListAt(0), kBrews);
    ASSERT_TRUE(brews && brews->isExpanded());
    auto deep = rowOf(*brews->getListAt(0), kDeep);
    ASSERT_TRUE(deep && deep->isExpanded());
    ASSERT_TRUE(deep->getSelectedItem());
    EXPECT_EQ(page->getInfo()->getRecipe(), world->getRecipe(kDeepBrew));

    // Closing and opening again comes back to the same recipe.
    page->onWindowClosed();
    // Closing empties the panel but keeps the remembered recipe, which the next opening selects
    // again.
    EXPECT_EQ(page->getInfo()->getRecipe(), nullptr);
    page->onWindowOpened();
    EXPECT_EQ(page->getInfo()->getRecipe(), world->getRecipe(kDeepBrew));

    // A group holding rows and a sub-list stops the descent: the recipe below is not selected.
    auto other = makePage();
    // The path is kBasics, kPowders, kFine. The walk opens kPowders but goes no further, because
    // kRoot's row stands beside the nested list.
    other->selectRecipe(kFinePowder);
    other->onWindowOpened();
    auto powders = rowOf(*rowOf(*other->getList(), kBasics)->getListAt(0), kPowders);
    ASSERT_TRUE(powders && powders->isExpanded());
    EXPECT_EQ(powders->getItemCount(), 2) << "the root's row and the nested list";
    EXPECT_EQ(other->getInfo()->getRecipe(), nullptr);
    EXPECT_EQ(other->getSelectedRecipeId(), kFinePowder) << "the remembered values stay";

    other->selectRecipe(12345);
    EXPECT_EQ(other->getSelectedRecipeId(), kFinePowder) << "an unknown recipe changes nothing";
}

TEST_F(CraftPageTest, CollapsingForgetsTheSelectionAndRowsAreMadeOnce) {
    auto page = makePage();
    page->onWindowOpened();
    auto& list = *page->getList();
    auto elixirs = expand(list, kElixirs);
    ASSERT_TRUE(elixirs);
    // Item 0 is kAgility, which has the highest order of the visible elixirs.
    elixirs->selectItem(elixirs->getItemAt(0));
    EXPECT_EQ(page->getInfo()->getRecipe(), world->getRecipe(kAgility));
    EXPECT_EQ(page->getSelectedRecipeId(), kAgility);
    list.expandGroup(rowOf(list, kTinctures));  // collapses the elixirs first
    EXPECT_FALSE(page->getSelectedRecipeId());
    EXPECT_EQ(page->getInfo()->getRecipe(), nullptr);
    EXPECT_EQ(page->getCurrentGroupId(), kTinctures);
    // The row pointer from the start is still good, as nothing has rebuilt the tree in between.
    list.expandGroup(elixirs);
    EXPECT_EQ(elixirs->getItemCount(), 2) << "a second expansion adds no rows";

    // The state table, counted by rebuilds.
    const int shownRebuilds = page->getRebuildCount();
    page->refresh();
    EXPECT_EQ(page->getRebuildCount(), shownRebuilds + 1) << "shown: at once";
    page->onWindowClosed();
    page->refresh();
    // Neither update() nor invalidate() may rebuild a hidden page; together with refresh() they
    // add up to the one rebuild made on opening.
    page->update();
    page->invalidate();
    EXPECT_EQ(page->getRebuildCount(), shownRebuilds + 1) << "hidden: waits";
    EXPECT_TRUE(page->isDirty());
    page->onWindowOpened();
    EXPECT_EQ(page->getRebuildCount(), shownRebuilds + 2);
    page->onWindowOpened();
    EXPECT_EQ(page->getRebuildCount(), shownRebuilds + 2) << "clean: no rebuild";
}

TEST_F(CraftPageTest, TheHeaderNamesTheRankAndCarriesTheProgress) {
    // 600 lies between the thresholds 500 and 2000, so the rank is the second of the three.
    user()->getData().m_attrs["repAlchemy"] = 600;
    auto page = makePage();
    page->onWindowOpened();
    ASSERT_TRUE(page->getRankLabel() && page->getHeader());
    EXPECT_EQ(page->getRankLabel()->getText(), " (Подмастерье)");
    EXPECT_EQ(page->getRankText(), " (Подмастерье)");
    EXPECT_TRUE(page->getRankLabel()->isVisible());
    EXPECT_EQ(page->getHeader()->getChildren().size(), 2u) << "the title row and the progress widget";

    auto window = make<Gui::Professions::Window>(false);
    gui->addChild(window);
    window->open();
    std::shared_ptr<Craft::Page> shown;
    for (const auto& p : window->getCraftPages())
        if (p->getProf()->m_fields.getInt(0) == kAlchemist) shown = p;
    ASSERT_TRUE(shown);
    window->getSheetIfBuilt()->selectPage(shown);
    auto header = window->getHeaderFrame();
    ASSERT_TRUE(header);
    bool holdsHeader = false;
    // A std::function, because the lambda has to call itself by name to go down through the child
    // frames.
    std::function<void(const GUIWidget&)> walk = [&](const GUIWidget& w) {
        // Compares addresses: the window must hold this page's own header widget, not one that
        // merely looks the same.
        if (&w == shown->getHeader().get()) holdsHeader = true;
        if (auto frame = dynamic_cast<const GUIFrame*>(&w))
            for (const auto& child : frame->getChildren()) walk(*child);
    };
    walk(*header);
    EXPECT_TRUE(holdsHeader);
    window->close();
}

}  // namespace
}  // namespace qm::test
