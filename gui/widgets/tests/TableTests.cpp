// The table: fitted column widths, the column index checks, rows added with widgets, the shading
// that follows the header row, and clearing.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/Tileset.h"
#include "gui/tests/ToolkitTestContext.h"
#include "gui/widgets/GUITable.h"
#include "gui/widgets/GUITableCell.h"
#include "gui/widgets/GUITableHeaders.h"
#include "gui/widgets/GUITableRow.h"

using qm::test::ToolkitTest;

namespace {

class TableTest : public ToolkitTest {
protected:
    // Both columns ask for 100, 200 in total. The inner widths chosen in the tests are to be read
    // against that sum: less forces shrinking, more leaves a rest to hand out.
    static std::deque<GUITableColumn> twoColumns() {
        return {{100, 0, "Дата", 0, 6}, {100, 0, "Итог", 1, 6}};
    }
    /// A table whose inner width is the given one.
    static std::shared_ptr<GUITable> table(int innerWidth, int rows, bool headers) {
        // The frame pads its content by S(6) on both sides, so this is added here to let tests
        // state the width that the columns really share.
        const float width = static_cast<float>(innerWidth + 2 * S(6.f));
        return GUITable::create(cocos2d::CCSize(width, 200.f), rows, twoColumns(), headers, 20, 0);
    }
    // Returns -1 when the row has no tileset background, a value that no expected shade can match,
    // so a missing background fails the comparison.
    static int opacity(const GUITableRow& row) {
        auto background = std::dynamic_pointer_cast<Tileset>(row.getDecoration(0));
        return background ? background->getOpacity() : -1;
    }
    static std::shared_ptr<GUIWidget> widget() { return GUIFrame::create(10, 10); }
};

TEST_F(TableTest, ColumnsKeepWhatFitsShrinkWhatOverflowsAndTheLastTakesTheRest) {
    struct Case {
        int inner;
        int first, second;
    };
    // Widths are handed out from the left. With 150, the first column keeps its 100 and the last
    // is cut to 50; with 260, the last grows to 160; with 60, the first is itself cut to 60 and
    // nothing remains for the last.
    for (const Case& c : {Case{150, 100, 50}, Case{260, 100, 160}, Case{200, 100, 100}, Case{60, 60, 0}}) {
        SCOPED_TRACE(c.inner);
        auto t = table(c.inner, 2, true);
        EXPECT_EQ(t->getColumnWidth(0), c.first);
        EXPECT_EQ(t->getColumnWidth(1), c.second);
        if (c.second == 0) continue;  // a cell is never narrower than its paddings
        for (const auto& row : t->getRows()) {
            EXPECT_EQ(row->getCell(0)->getWidth(), c.first);
            EXPECT_EQ(row->getCell(1)->getWidth(), c.second);
        }
        EXPECT_EQ(t->getHeaders()->getCell(1)->getWidth(), c.second);
    }
}

TEST_F(TableTest, ANarrowerColumnGivesItsRoomToTheLast) {
    auto t = table(260, 1, false);
    // The 60 given up by the first column goes to the last one: 260 - 40 = 220. The columns
    // together go on filling the inner width.
    t->setColumnWidth(0, 40);
    EXPECT_EQ(t->getColumnWidth(0), 40);
    EXPECT_EQ(t->getColumnWidth(1), 220);
}

TEST_F(TableTest, AFrameNarrowerThanItsPaddingsDoesNotLoop) {
    // A width of 2 is less than the two paddings, so the room for columns would be negative. Both
    // widths must end at 0, and create() must return at all.
    auto t = GUITable::create(cocos2d::CCSize(2.f, 50.f), 1, twoColumns(), false, 20, 0);
    EXPECT_EQ(t->getColumnWidth(0), 0);
    EXPECT_EQ(t->getColumnWidth(1), 0);
}

TEST_F(TableTest, AColumnIndexPastTheLastThrows) {
    auto t = table(200, 1, true);
    // The message is compared as well as the type, because another invalid_argument could
    // otherwise pass for the index check. Index 2 is the first invalid one for two columns.
    auto expectOutOfRange = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Column index is out of range");
        }
    };
    expectOutOfRange([&] { t->getColumnWidth(2); });
    expectOutOfRange([&] { t->setColumnWidth(2, 10); });
    expectOutOfRange([&] { t->getRows().front()->getCell(2); });
    expectOutOfRange([&] { t->getHeaders()->getLabel(2); });
    // The rejected setColumnWidth call must not have altered the widths.
    EXPECT_EQ(t->getColumnWidth(1), 100);
}

TEST_F(TableTest, RowsToTheBottomTakeOneWidgetPerColumnOrLeaveTheTableUnchanged) {
    auto t = table(200, 1, false);
    auto a = widget();
    auto b = widget();
    t->addRowToBottom({a, b});
    ASSERT_EQ(t->getRows().size(), 2u);
    const auto& last = t->getRows().back();
    EXPECT_EQ(last->getCell(0)->getContent(), a);
    EXPECT_EQ(last->getCell(1)->getContent(), b);
    EXPECT_EQ(a->getParentFrame(), last->getCell(0).get());
    EXPECT_EQ(last->getHeight(), 20);
    // The y axis points up, so a row further down has the smaller y.
    EXPECT_LT(last->getY(), t->getRows().front()->getY());  // below the rows before it

    try {
        t->addRowToBottom({widget(), widget(), widget()});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "addRowToBottom widgets.size() must be equal to table columns count");
    }
    // Three widgets for two columns are refused before anything is added: there are still two
    // rows, and no half-built row is left among the children.
    EXPECT_EQ(t->getRows().size(), 2u);
    EXPECT_EQ(t->getChildCount(), 2);
}

TEST_F(TableTest, DataRowsAlternateFromTheDarkerShadeBelowTheHeaderRow) {
    auto t = table(200, 3, true);
    ASSERT_NE(t->getHeaders(), nullptr);
    // The header takes the first, full shade in the alternation, so data row 0 starts at 128.
    // Without a header data row 0 is itself the first and gets 255.
    EXPECT_EQ(opacity(*t->getRows()[0]), 128);
    EXPECT_EQ(opacity(*t->getRows()[1]), 255);
    EXPECT_EQ(opacity(*t->getRows()[2]), 128);
    // The header row sits above every data row.
    EXPECT_GT(t->getHeaders()->getY(), t->getRows()[0]->getY());
    EXPECT_EQ(t->getHeaders()->getLabel(0)->getStoredText(), "Дата");

    t->setHeadersVisible(false);
    EXPECT_EQ(t->getHeaders(), nullptr);
    // Taking the header away shifts the alternation by one, so existing rows have to be shaded
    // again. The row added next has index 3, which is odd and therefore gets 128.
    EXPECT_EQ(opacity(*t->getRows()[0]), 255);
    EXPECT_EQ(opacity(*t->getRows()[1]), 128);
    t->addRow(20);
    EXPECT_EQ(opacity(*t->getRows()[3]), 128);

    auto plain = table(200, 2, false);
    EXPECT_EQ(opacity(*plain->getRows()[0]), 255);
    EXPECT_EQ(opacity(*plain->getRows()[1]), 128);
}

TEST_F(TableTest, ClearingKeepsTheHeaderRowAndTheColumns) {
    auto t = table(150, 3, true);
    t->clearRows();
    EXPECT_TRUE(t->getRows().empty());
    ASSERT_NE(t->getHeaders(), nullptr);
    // The one child left is the header row.
    EXPECT_EQ(t->getChildCount(), 1);
    EXPECT_EQ(t->getColumnWidth(0), 100);
    EXPECT_EQ(t->getColumnWidth(1), 50);
    t->addRowToBottom({widget(), widget()});
    // The new row is shaded as the first one below a header, so clearing must not lose track of
    // the header being there.
    EXPECT_EQ(opacity(*t->getRows()[0]), 128);
    EXPECT_LT(t->getRows()[0]->getY(), t->getHeaders()->getY());
}

}  // namespace
