// The award list's item grids read from a task's award description: filled by index in the
// description's order and never more cells than one row across the list holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/quests/GUIAwardList.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Serves as table key, record id and the id given to setTask, so the three always match.
constexpr int kTask = 5;
constexpr int kListWidth = 520;

// Ids count up from 100 and the counts cycle through 1 to 7: itemList(3) is "100:1,101:2,102:3",
// and index 7 starts over with "107:1". The changing pairs reveal a cell that is shifted or holds
// the wrong count. A count of 0 gives an empty string.
std::string itemList(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(100 + i) + ":" + std::to_string(i % 7 + 1);
    return text;
}

// Stores a task with a given award description and reads the resulting grids back as plain pairs
// that can be compared.
class AwardListBoundsTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        qm::test::loadTestAtlas();
    }
    void TearDown() override {
        World::getInstance()->setTasks(AmfLongMap<Task>());
        UserModelFixture::TearDown();
    }
    static void storeTask(const std::string& impact) {
        // Each call replaces the whole table with this single task, so a case never sees the
        // description of the one before.
        AmfLongMap<Task> tasks;
        tasks[kTask] = Task(object({{"id", kTask}, {"title", "Награды"}, {"impactDescription", impact}}));
        World::getInstance()->setTasks(std::move(tasks));
    }
    /// (template, count) of each cell of the grid, in child order.
    static std::vector<std::pair<int, int>> cellsOf(const std::shared_ptr<GUIItemCells>& grid) {
        std::vector<std::pair<int, int>> out;
        // A missing grid reads as an empty list, so an expectation of no cells accepts both no
        // grid and a grid without cells.
        if (!grid) return out;
        for (int i = 0; i < grid->getChildCount(); ++i)
            if (auto cell = grid->getCellAt(i)) out.emplace_back(cell->getItemId(), cell->getCount());
        return out;
    }
};

TEST_F(AwardListBoundsTest, GridsFollowTheDescriptionUpToTheCellsOfTheList) {
    // Every case runs with a caption and without one, since the limit must hold in both layouts.
    for (const char* title : {"Основная награда:", ""}) {
        SCOPED_TRACE(title);
        auto list = std::make_shared<GUIAwardList>(kListWidth, title);
        list->init();
        const int capacity = list->awardCellCapacity();
        // The bounds keep the cases meaningful: below 3 the three-item cases would be cut short,
        // and from 100 upwards the list would no longer be small against the 1,000 items of the
        // large case.
        ASSERT_GE(capacity, 3) << "a list this wide holds three big cells";
        ASSERT_LT(capacity, 100);
        // The expected result of a cut list is its first items in order: (100, 1), (101, 2) and so
        // on, one for each cell of the capacity.
        std::vector<std::pair<int, int>> firstOfMany;
        for (int i = 0; i < capacity; ++i) firstOfMany.emplace_back(100 + i, i % 7 + 1);

        // An item without a colon counts once, so "1,3:2,4:5" is expected as (1, 1), (3, 2), (4,
        // 5).
        const struct {
            const char* what;
            std::string impact;
            std::vector<std::pair<int, int>> fixed, choice;
            bool choiceFitsBesideItsCaption = false;  // then `choice` is unused
        } cases[] = {
            {"three awards", "exp=5\nobligatedItems=1,3:2,4:5", {{1, 1}, {3, 2}, {4, 5}}, {}},
            {"three to choose", "selectableItems=7:1,8,9:3", {}, {{7, 1}, {8, 1}, {9, 3}}},
            {"one of each", "obligatedItems=1\nselectableItems=3,4:2", {{1, 1}}, {{3, 1}, {4, 2}}},
            {"1,000 awards", "obligatedItems=" + itemList(1000), firstOfMany, {}},
            {"20,000 awards of each kind", "obligatedItems=" + itemList(20000) + "\nselectableItems=" + itemList(20000),
             firstOfMany, {}, true},
            {"no awards", "text=Спасибо", {}, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            storeTask(c.impact);
            // The same list object takes every case in turn, so cells left from an earlier task
            // would show up. The case without awards comes right after the largest one and must
            // leave both grids empty.
            list->setTask(kTask, false, true, true);
            EXPECT_EQ(cellsOf(list->getFixedCells()), c.fixed);
            // The flagged case leaves its expected choice empty although a choice exists, so the
            // flag has to be counted here too.
            EXPECT_EQ(list->hasChoice(), !c.choice.empty() || c.choiceFitsBesideItsCaption);
            if (!c.choiceFitsBesideItsCaption) {
                EXPECT_EQ(cellsOf(list->getChoiceCells()), c.choice);
                continue;
            }
            // The choice shares its row with its caption: the first awards that fit beside it.
            const auto choice = cellsOf(list->getChoiceCells());
            // Stops here on an empty choice, because the comparisons below would hold for it
            // without proving anything.
            ASSERT_FALSE(choice.empty());
            EXPECT_LT(static_cast<int>(choice.size()), capacity);
            // This form of std::equal reads as many expected pairs as there are choice cells,
            // which firstOfMany can supply while the choice stays within the capacity.
            EXPECT_TRUE(std::equal(choice.begin(), choice.end(), firstOfMany.begin()));
            const auto* group = list->getChoiceCells()->getParent();
            ASSERT_TRUE(group);
            // Measures the parent group, not the grid alone, so the caption's share of the row
            // counts against the list's width less its two paddings.
            EXPECT_LE(group->getContentSize().width, static_cast<float>(kListWidth - list->getPaddingLeft() -
                                                                         list->getPaddingRight()));
        }
    }
}

}  // namespace
