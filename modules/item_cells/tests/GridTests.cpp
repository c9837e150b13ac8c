// The item cell grid: pages, auction entries of the bag, the sort order, the fight usability and
// cooldowns, hotkeys, look-ups and selections, and the settings handed to the cells.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "modules/fight/model/FightModel.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "tests/support/world/FightSeam.h"

using namespace qm::test;

namespace {

// Fills grids from the player's bag or cell by cell, then reads the single cells back. The bag
// route has two steps: filterBag collects and sorts the list, and showPage puts one slice of it
// into the cells. The fight tests share a seam that supplies the round, the cooldowns and the
// running cast; the grid takes these in when updateUsability is called. A fight is started by
// making the model active and adding the player's fighter.
class GridTest : public ItemCellTest {
protected:
    std::shared_ptr<GUIItemCells> makeGrid(int columns, int rows, const std::string& place) {
        return GUIItemCells::create(kCellBackground, columns, rows, place);
    }
    /// A fight at round 4 in which the player's fighter 7 takes part.
    void startFight(std::map<int, int> cooldowns) {
        FightModel::getInstance()->setActive(true);
        seam.addMyFighter(7, 4);
        seam.setSpellCd(std::move(cooldowns));
    }

    FightSeam seam;
};

TEST_F(GridTest, BuildLaysCellsOutRowByRowFromTheTop) {
    auto grid = makeGrid(3, 2, "bag");
    const int cw = static_cast<int>(40 * scaleToScreen(2.f));
    ASSERT_EQ(grid->getChildCount(), 6);
    EXPECT_EQ(grid->getWidth(), 3 * cw);
    EXPECT_EQ(grid->getHeight(), 2 * cw);
    EXPECT_EQ(grid->getCellAt(0)->getLeft(), 0);
    // Heights count upwards, so the first row has the highest top, 2 * cw. Cell 4 in a grid of
    // three columns is row 1, column 1: its left edge is cw and its top one row lower, also cw.
    EXPECT_EQ(grid->getCellAt(0)->getTop(), 2 * cw);
    EXPECT_EQ(grid->getCellAt(4)->getLeft(), cw);
    EXPECT_EQ(grid->getCellAt(4)->getTop(), cw);
    EXPECT_EQ(grid->getCellAt(4)->getSource(), "bag");
}

TEST_F(GridTest, PagesSliceTheListAndEmptyTheRest) {
    // The numbers start at 10 so that the ids have equal length, "i10" to "i21", and sort as text
    // in the same order as by number.
    for (int i = 0; i < 12; ++i) addToBag(item("i" + std::to_string(10 + i), kPotion, {{"bag", 1}}));
    auto grid = makeGrid(5, 2, "bag");
    // Twelve items on pages of 5 * 2 cells make two pages. Page 1 starts at list index 10, so two
    // cells are filled and eight are emptied.
    grid->filterBag(-1, 0, {});
    EXPECT_EQ(grid->getPageCount(), 2);
    grid->showPage(1);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    EXPECT_EQ(grid->getCellAt(0)->getItemData().getId(), grid->getItems()[10].getId());
    EXPECT_EQ(grid->getCellAt(1)->getItemData().getId(), grid->getItems()[11].getId());
    for (int k = 2; k < 10; ++k) EXPECT_TRUE(grid->getCellAt(k)->isEmpty()) << k;
    EXPECT_EQ(grid->countFilledCells(), 2);
    // Like the number of filled cells, the weight covers the page on show and not the twelve items
    // of the list.
    EXPECT_EQ(grid->totalWeight(), 2);
    // Out-of-range pages are clamped; an empty list empties every cell.
    grid->showPage(9);
    EXPECT_EQ(grid->getCurrentPage(), 1);
    grid->showPage(-3);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->countFilledCells(), 10);
    // Clearing the bag is not enough: the grid works from its collected list, so it has to be
    // filtered again. With no pages the current page is -1, even though page 0 was asked for.
    user()->getBag().clear();
    grid->filterBag(-1, 0, {});
    EXPECT_EQ(grid->getPageCount(), 0);
    grid->showPage(0);
    EXPECT_EQ(grid->getCurrentPage(), -1);
    EXPECT_EQ(grid->countFilledCells(), 0);
}

TEST_F(GridTest, AuctionEntriesOfTheBagShowGreyUnlessAFilterFlagIsSet) {
    // One item with amounts in two places gives two cells, 3 from the bag and 1 from the auction,
    // and the second cell takes "auction" as its source.
    addToBag(item("s1", kSword, {{"bag", 3}, {"auction", 1}}));
    auto grid = makeGrid(4, 1, "bag");
    grid->filterBag(-1, 0, {});
    grid->showPage(0);
    auto first = grid->getCellAt(0);
    auto second = grid->getCellAt(1);
    EXPECT_EQ(first->getCount(), 3);
    EXPECT_FALSE(first->getOverlay());
    EXPECT_EQ(first->getSource(), "bag");
    EXPECT_EQ(second->getItemId(), kSword);
    EXPECT_EQ(second->getCount(), 1);
    EXPECT_EQ(second->getSource(), "auction");
    ASSERT_TRUE(second->getOverlay());
    EXPECT_EQ(rgb(second->getOverlay()->getColor()), rgb(166, 166, 166));
    EXPECT_EQ(grid->countFilledCells(), 2);

    // Any one of the three flags drops the auction cell. The remaining list entry also reports 0
    // for the auction, although the item in the player's bag still has 1 there.
    for (int flags : {1, 2, 4}) {
        grid->filterBag(-1, flags, {});
        grid->showPage(0);
        EXPECT_EQ(grid->countFilledCells(), 1) << flags;
        EXPECT_FALSE(grid->getCellAt(1)->getOverlay()) << flags;
        EXPECT_EQ(grid->getItems().front().getPlace("auction"), 0) << flags;
    }
}

TEST_F(GridTest, SortOrderTypeTrendQualityTitle) {
    putTemplate(201, {{"title", "Б"}, {"picture", "test_white.png"}, {"kindId", 10}, {"quality", 1}});
    putTemplate(202, {{"title", "А"}, {"picture", "test_white.png"}, {"kindId", 10}, {"quality", 1}});
    putTemplate(203, {{"title", "В"}, {"picture", "test_white.png"}, {"kindId", 10}, {"quality", 5}});
    putTemplate(204, {{"title", "Г"}, {"picture", "test_white.png"}, {"kindId", 10}, {"trend", 2}});
    putTemplate(205, {{"title", "Д"}, {"picture", "test_white.png"}, {"kindId", 11}});
    struct Case {
        int a, b;
        bool aFirst;
    };
    // Apart from the last two rows, a pair differs in the field under test while the fields ranked
    // above it are equal. Title order runs against the ids, 202 before 201, so sorting by id would
    // fail.
    const Case cases[] = {
        {202, 201, true},       // equal type, trend and quality: by title
        {203, 201, true},       // the better quality first
        {201, 204, true},       // trend ascending
        {204, 205, true},       // type order ascending
        {205, kUntyped, true},  // an item without a kind after every typed item
        {kUntyped, 201, false},
    };
    for (const Case& c : cases) {
        const ItemData a = item("a", c.a, {{"bag", 1}});
        const ItemData b = item("b", c.b, {{"bag", 1}});
        EXPECT_EQ(itemSortsBefore(a, b), c.aFirst) << c.a << " " << c.b;
        // The reverse call must give the opposite answer. A comparison that says true both ways is
        // no valid order for sorting.
        EXPECT_EQ(itemSortsBefore(b, a), !c.aFirst) << c.a << " " << c.b;
    }
    // filterBag skips items without a kind; setItems keeps them after the typed ones.
    std::map<std::string, ItemData> items = {{"1", item("1", kUntyped, {{"bag", 1}})},
                                             {"2", item("2", 201, {{"bag", 1}})},
                                             {"3", item("3", 202, {{"bag", 1}})},
                                             {"4", item("4", 999, {{"bag", 1}})}};
    auto grid = makeGrid(4, 1, "bag");
    // The map keys run against the expected result, so the order must come from the sort. Item 4
    // has a template nobody knows and is dropped, which leaves three of four.
    grid->setItems(items);
    ASSERT_EQ(grid->getItems().size(), 3u);
    EXPECT_EQ(grid->getItems()[0].getId(), "3");
    EXPECT_EQ(grid->getItems()[1].getId(), "2");
    EXPECT_EQ(grid->getItems()[2].getId(), "1");
}

TEST_F(GridTest, FightUsabilityAndCooldowns) {
    putTemplate(301, {{"title", "Бальзам"},
                      {"picture", "test_white.png"},
                      {"usable", true},
                      {"fightUsable", true},
                      {"kindId", 11}});
    addToBag(item("p1", kPotion, {{"belt", 2}}));
    auto grid = makeGrid(3, 1, "belt");
    grid->filterBag(-1, 0, {});
    grid->showPage(0);
    auto cell = grid->getCellAt(0);
    ASSERT_EQ(cell->getItemId(), kPotion);
    EXPECT_TRUE(cell->isActive());

    // The cooldown lasts until round 7 and the fight is at round 4, so the cell shows 7 - 4 = 3
    // and turns grey.
    startFight({{7, 7}});
    grid->updateUsability();
    EXPECT_EQ(cell->getCenterLabel()->getText(), "3");
    EXPECT_FALSE(cell->isActive());

    // The cast still running makes the cell grey without a number when it is otherwise free.
    seam.setSpellCd({});
    seam.setCastItemTplId(kPotion);
    grid->updateUsability();
    EXPECT_FALSE(cell->isActive());
    EXPECT_EQ(cell->getCenterLabel()->getText(), "");
    // The cast is reset so that the last step depends only on the cooldown. That cooldown would
    // block the potion in a fight, but outside one the count of 2 decides.
    seam.setCastItemTplId(0);

    // Outside the fight a cell is coloured when its count is positive.
    FightModel::getInstance()->setActive(false);
    seam.setSpellCd({{7, 7}});
    grid->updateUsability();
    EXPECT_TRUE(cell->isActive());
    EXPECT_EQ(cell->getCenterLabel()->getText(), "");
}

TEST_F(GridTest, ACellThatNeverReachesTheCooldownTestShowsNoNumber) {
    putTemplate(301, {{"title", "Бальзам"},
                      {"picture", "test_white.png"},
                      {"usable", true},
                      {"fightUsable", true},
                      {"kindId", 11}});
    startFight({{7, 7}});
    const ItemData potion = item("p1", kPotion, {{"belt", 2}});
    const ItemData balm = item("b1", 301, {{"belt", 2}});
    auto grid = makeGrid(4, 1, "belt");
    // The order of the four cells is the point. Cell 1 follows one that shows 3, and cell 3
    // follows a free one; with a count of 0 neither gets as far as the cooldown, and neither may
    // take over a number from the cell before it.
    grid->putItemAt(0, potion, 2, "", 0.f);  // on cooldown
    grid->putItemAt(1, potion, 0, "", 0.f);  // count 0, same blocked group
    grid->putItemAt(2, balm, 2, "", 0.f);    // free
    grid->putItemAt(3, potion, 0, "", 0.f);  // count 0 after a free cell
    grid->updateUsability();
    EXPECT_EQ(grid->getCellAt(0)->getCenterLabel()->getText(), "3");
    EXPECT_EQ(grid->getCellAt(1)->getCenterLabel()->getText(), "");
    EXPECT_FALSE(grid->getCellAt(1)->isActive());
    EXPECT_EQ(grid->getCellAt(2)->getCenterLabel()->getText(), "");
    EXPECT_TRUE(grid->getCellAt(2)->isActive());
    EXPECT_EQ(grid->getCellAt(3)->getCenterLabel()->getText(), "");
}

TEST_F(GridTest, HotkeysForBeltsAndActivation) {
    // Twelve cells are two more than there are digits. Index 0 has '1', index 8 has '9' and index
    // 9 has '0'; from index 10 on the character is 0, which means no key, and the sprite stays
    // hidden.
    auto grid = makeGrid(12, 1, "belt");
    grid->setHotkeysVisible(true);
    EXPECT_TRUE(grid->areHotkeysVisible());
    const char expected[] = "1234567890";
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(grid->getCellAt(k)->getHotkeyChar(), expected[k]) << k;
        EXPECT_FALSE(grid->getCellAt(k)->getHotkeySprite()->isHidden()) << k;
    }
    for (int k : {10, 11}) {
        EXPECT_EQ(grid->getCellAt(k)->getHotkeyChar(), 0) << k;
        EXPECT_TRUE(grid->getCellAt(k)->getHotkeySprite()->isHidden()) << k;
    }
    // A place that is not a belt has no key, even at index 0.
    EXPECT_EQ(quickSlotHotkeyChar("bag", 0), 0);

    grid->putItemAt(9, item("p1", kPotion, {{"belt", 1}}), 1, "", 0.f);
    // The last report is wiped before each check that nothing arrives, or an earlier one would
    // still be found. Key '0' then reaches the potion in cell 9.
    gui->showItemInfo(EventParams());
    grid->activateByHotkey('1');  // the first cell is empty
    EXPECT_TRUE(gui->getLastItemInfo().empty());
    grid->activateByHotkey('0');
    EXPECT_EQ(getParam<int>(gui->getLastItemInfo(), "itemTplId", 0), kPotion);

    grid->setHotkeysVisible(false);
    EXPECT_TRUE(grid->getCellAt(0)->getHotkeySprite()->isHidden());
    gui->showItemInfo(EventParams());
    // Hiding the hotkeys also switches them off: the potion is still in its cell, but the key no
    // longer opens it.
    grid->activateByHotkey('0');
    EXPECT_TRUE(gui->getLastItemInfo().empty());
}

TEST_F(GridTest, LookUpsAndSelections) {
    auto grid = makeGrid(3, 1, "bag");
    grid->putItemAt(0, item("s1", kSword, {{"bag", 1}}), 1, "", 0.f);
    // The sword holds cell 0, so the first empty cell is 1. Cell 2 stays free for the look-up with
    // id 0, which finds an empty cell.
    grid->putTemplateInFirstEmpty(kPotion, 4);
    EXPECT_EQ(grid->getCellAt(1)->getItemId(), kPotion);
    EXPECT_EQ(grid->getCellAt(1)->getCount(), 4);
    EXPECT_EQ(grid->findCellByItemId(0), grid->getCellAt(2));
    EXPECT_EQ(grid->findCellByItemId(kPotion), grid->getCellAt(1));
    EXPECT_FALSE(grid->findCellByItemId(555));

    grid->selectCellByItemId(kSword);
    EXPECT_TRUE(grid->getCellAt(0)->getSelectedFrame());
    // Here 0 means no selection, so the empty cell 2 is not marked, although findCellByItemId(0)
    // would return it. In the list version below, 0 does match the empty cell.
    grid->selectCellByItemId(0);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(grid->getCellAt(k)->getSelectedFrame()) << k;
    grid->selectCellsByItemIds({0, kPotion});
    EXPECT_FALSE(grid->getCellAt(0)->getSelectedFrame());
    EXPECT_TRUE(grid->getCellAt(1)->getSelectedFrame());
    EXPECT_TRUE(grid->getCellAt(2)->getSelectedFrame());
    grid->clearSelection();
    EXPECT_FALSE(grid->getCellAt(1)->getSelectedFrame());

    // This fills cell 2, the last free one, so the next call has no room and returns false.
    EXPECT_TRUE(grid->putItemInFirstEmpty(item("p2", kPotion, {{"bag", 1}}), 1, "", 0.f));
    EXPECT_FALSE(grid->putItemInFirstEmpty(item("p3", kPotion, {{"bag", 1}}), 1, "", 0.f));
    grid->showPointerAt(1);
    EXPECT_TRUE(grid->getCellAt(1)->getPointer());
    grid->hidePointerAt(1);
    EXPECT_FALSE(grid->getCellAt(1)->getPointer());
    grid->resetCells();
    EXPECT_EQ(grid->countFilledCells(), 0);
}

TEST_F(GridTest, SettingsReachEveryCell) {
    auto grid = makeGrid(2, 2, "bag");
    grid->setActionMask(0x40);
    grid->setHideEmpty(true);
    auto target = GUIFrame::create();
    grid->setCellsTarget(target.get());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(grid->getCellAt(k)->getActionMask(), 0x40);
        // The grid has no items yet, so hiding the empty cells hides the whole grid's content.
        EXPECT_TRUE(grid->getCellAt(k)->isHidden());
        EXPECT_EQ(grid->getCellAt(k)->getCellTarget(), target.get());
        EXPECT_EQ(grid->getCellAt(k)->getEventId(), -17);
    }
    // The frame is destroyed here, and the cells must lose their pointer to it without the grid
    // being told.
    target.reset();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(grid->getCellAt(k)->getCellTarget(), nullptr);
    // A rebuild replaces the four cells by three. The mask was set before it, so the grid has to
    // remember its settings and hand them on to the new cells.
    grid->build(3, 1);
    EXPECT_EQ(grid->getChildCount(), 3);
    EXPECT_EQ(grid->getCellAt(2)->getActionMask(), 0x40);
    grid->setHideEmpty(false);
    EXPECT_FALSE(grid->getCellAt(0)->isHidden());

    user()->getData().m_autoUseItemTpls = {{0, kPotion}};
    grid->putItemAt(0, item("p1", kPotion, {{"bag", 1}}), 1, "", 0.f);
    grid->putItemAt(1, item("s1", kSword, {{"bag", 1}}), 1, "", 0.f);
    // The player's list of automatically used templates is read on refresh. The potion is on it
    // and gets the tick; for the sword no sprite is made at all.
    grid->refreshCells();
    ASSERT_TRUE(grid->getCellAt(0)->getCheckSprite());
    EXPECT_TRUE(grid->getCellAt(0)->getCheckSprite()->isVisible());
    EXPECT_FALSE(grid->getCellAt(1)->getCheckSprite());
    // The list belongs to the player's data and not to the grid, so the test empties it again
    // itself.
    user()->getData().m_autoUseItemTpls.clear();
}

}  // namespace
