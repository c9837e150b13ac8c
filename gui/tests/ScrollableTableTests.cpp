/*
 * Checks a two-row table that scrolls by columns: which cells show, how the arrows step and
 * repeat, when the highlight is seen and which pixels are drawn. Each case takes a table from
 * makeTable and fills it with addCells. Cells go in column by column from the top, so cell i lies
 * in column i / 2, and seven cells make four columns of which three fit. The first column can thus
 * run from 0 to the number of columns less three, and the cases check both ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/GUILazySprite.h"
#include "gui/ScrollableTable.h"
#include "gui/Tileset.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

using Gui::ScrollableTable::Widget;
using qm::test::rgb;
using qm::test::SolidWidget;
using qm::test::ToolkitTest;
using qm::test::touchAt;
using qm::test::touches;

namespace {

class ScrollableTableTest : public ToolkitTest {
protected:
    /// rows 2 and three columns of 60 x 40 shown (a highlight 60 + S(20) by 40 + S(10)).
    std::shared_ptr<Widget> makeTable() {
        auto panel = Tileset::create(0, "static/data/gui/tilesets/double_colored/double_colored_back_", 8);
        borders = panel->getLeftBorder();
        const int width = panel->getLeftBorder() + panel->getRightBorder() + 200;
        // The table calls this for each highlight it needs, so the counter shows when one is made
        // anew. It captures the fixture and must not be called after the case.
        auto table = std::make_shared<Widget>(width, 2, [this] {
            ++highlightsMade;
            auto h = make<SolidWidget>(cocos2d::ccColor3B{255, 255, 255});
            h->setSize(60 + S(20), 40 + S(10));
            return h;
        });
        table->init();
        return table;
    }
    std::vector<std::shared_ptr<GUIWidget>> addCells(Widget& table, int count) {
        std::vector<std::shared_ptr<GUIWidget>> cells;
        for (int i = 0; i < count; ++i) {
            auto cell = make<SolidWidget>(colour(i));
            table.addItem(cell);
            cells.push_back(cell);
        }
        return cells;
    }
    static cocos2d::ccColor3B colour(int i) {
        // Red tells the cells apart: 30 for cell 0, 210 for cell 6. From i = 8 the cast wraps (270
        // becomes 14), still distinct for the 14 cells used here.
        return cocos2d::ccColor3B{static_cast<unsigned char>(30 * (i + 1)), 0,
                                  static_cast<unsigned char>(100)};
    }
    int highlightsMade = 0;
    int borders = 0;
};

TEST_F(ScrollableTableTest, ScrollingClampsAndShowsTheColumnsInRange) {
    auto table = makeTable();
    ASSERT_EQ(table->getVisibleColumns(), 3);
    EXPECT_EQ(table->getTable()->getChildCount(), 0);  // the measuring highlight is gone
    auto cells = addCells(*table, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cells[i]->isVisible(), i < 6) << i;
    EXPECT_TRUE(table->getLeftButton()->isDisabled());
    EXPECT_FALSE(table->getRightButton()->isDisabled());

    EXPECT_TRUE(table->scrollBy(1));
    EXPECT_EQ(table->getFirstColumn(), 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cells[i]->isVisible(), i >= 2) << i;
    EXPECT_TRUE(table->getRightButton()->isDisabled());
    EXPECT_FALSE(table->getLeftButton()->isDisabled());
    // The seventh cell is alone at the top of the third shown column.
    EXPECT_NEAR(cells[6]->getX(), cells[2]->getX() + 2 * table->cellWidth(), 1.0);
    EXPECT_EQ(cells[6]->getY(), cells[2]->getY());

    EXPECT_FALSE(table->scrollBy(5));
    EXPECT_EQ(table->getFirstColumn(), 1);
    // The result tells whether the asked column was in range, not whether the table moved: -3 from
    // column 1 aims at -2, gives false and still lands on 0.
    EXPECT_FALSE(table->scrollBy(-3));
    EXPECT_EQ(table->getFirstColumn(), 0);
    EXPECT_TRUE(table->scrollTo(1));
    EXPECT_EQ(table->getFirstColumn(), 1);
}

TEST_F(ScrollableTableTest, HeldArrowRepeatsEveryQuarterSecondUntilTheEnd) {
    auto table = makeTable();
    addCells(*table, 14);  // seven columns: the last first column is 4
    gui->addChild(table);
    table->setPosition(0, 0, GUIWidget::kAlignDefault);
    auto right = table->getRightButton();
    // The touch is given in world coordinates, so the arrow's centre is converted once the table
    // has its place in the screen frame.
    const cocos2d::CCPoint centre = right->nodeToWorld(cocos2d::CCPoint(
        static_cast<float>(right->getWidth() / 2), static_cast<float>(right->getHeight() / 2)));
    ASSERT_TRUE(right->onTouchBegan(touches(touchAt(centre.x, centre.y))));
    std::vector<int> columns;
    for (int i = 0; i < 14; ++i) {
        right->update(0.125f);
        columns.push_back(table->getFirstColumn());
    }
    // The first step comes on the fourth update (0.5 s), the next ones every second update (0.25
    // s), up to column 4 on the tenth. 0.125 is exact in binary, so the sums carry no rounding
    // error.
    const std::vector<int> expected = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4};
    EXPECT_EQ(columns, expected);
    EXPECT_FALSE(right->isHolding());
    EXPECT_TRUE(right->isDisabled());
}

TEST_F(ScrollableTableTest, ReleaseAndMovementEndTheHold) {
    auto table = makeTable();
    addCells(*table, 14);
    auto right = table->getRightButton();
    // Events go straight to the arrow here, so the table needs no place on the screen. The long
    // press itself makes the first step.
    right->onWidgetEvent(right.get(), 0, GUIWidget::kUiLongPress, UiEventPoint{});
    EXPECT_EQ(table->getFirstColumn(), 1);
    EXPECT_TRUE(right->isHolding());
    // A click while holding ends the hold without a step.
    right->onWidgetEvent(right.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(right->isHolding());
    EXPECT_EQ(table->getFirstColumn(), 1);
    // A plain click steps once.
    right->onWidgetEvent(right.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(table->getFirstColumn(), 2);
    right->onWidgetEvent(right.get(), 0, GUIWidget::kUiLongPress, UiEventPoint{});
    right->onWidgetEvent(right.get(), 0, GUIWidget::kUiReleased, UiEventPoint{});
    // A full second would bring several repeats if the hold were still on. Column 3 comes from the
    // long press alone, and column 4 was still free.
    right->update(1.f);
    EXPECT_EQ(table->getFirstColumn(), 3);
}

TEST_F(ScrollableTableTest, HighlightFollowsTheSelectedCell) {
    auto table = makeTable();
    auto cells = addCells(*table, 7);
    auto highlight = table->getHighlight();
    EXPECT_EQ(table->getTable()->getChildAt(0), highlight);
    EXPECT_FALSE(highlight->isVisible());
    table->selectItem(make<GUIWidget>());  // not a cell of the table
    EXPECT_EQ(table->getSelected(), nullptr);

    table->selectItem(cells[0]);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getX(), cells[0]->getX());
    table->scrollBy(1);
    // Cell 0 has left the view and the highlight hides with it; the selection is kept, so
    // scrolling back shows it again.
    EXPECT_FALSE(highlight->isVisible());
    table->scrollBy(-1);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getY(), cells[0]->getY());

    const int made = highlightsMade;
    table->clear();
    EXPECT_EQ(table->getTable()->getChildCount(), 0);
    auto fresh = make<SolidWidget>(colour(0));
    table->addItem(fresh);
    EXPECT_EQ(highlightsMade, made + 1);
    EXPECT_NE(table->getTable()->getChildAt(0), highlight);
    EXPECT_EQ(table->getTable()->getChildAt(0), table->getHighlight());
}

TEST_F(ScrollableTableTest, ShownCellsDrawAtTheirCentres) {
    auto table = makeTable();
    addCells(*table, 7);
    table->scrollBy(1);
    render(*table, table->getWidth(), table->getHeight());
    const float u = table->cellWidth(), b = table->cellHeight();
    // Cells 3 to 7 from the top of the first shown column down, then the next column.
    for (int n = 1; n <= 5; ++n) {
        const int column = (n + 1) / 2;
        const int x = borders + static_cast<int>(S(20) + column * u - u / 2);
        // y runs upwards: odd n is the top row at 1.5 b, even n the bottom row at 0.5 b. For the
        // column, n = 3 gives 2 and a centre at 1.5 u.
        const int y = static_cast<int>((2 - ((n - 1) % 2) - 1) * b + b / 2 + S(20));
        EXPECT_EQ(at(x, y), rgb(colour(n + 1))) << n;
    }
    // The hidden cells are drawn nowhere: the sixth slot is empty.
    const int x = borders + static_cast<int>(S(20) + 3 * u - u / 2);
    const int y = static_cast<int>(b / 2 + S(20));
    for (int hidden : {0, 1}) EXPECT_NE(at(x, y), rgb(colour(hidden)));
}

}  // namespace
