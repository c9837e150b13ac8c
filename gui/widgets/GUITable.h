#pragma once
// A framed grid of fixed columns and a growing list of rows, with an optional header row of
// column titles. Data rows are shaded alternately; column widths are fitted to the inner width.

#include <deque>
#include <memory>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUITableColumn.h"

class GUITableHeaders;
class GUITableRow;

class GUITable : public GUIFrame {
public:
    GUITable(const cocos2d::CCSize& size, const std::deque<GUITableColumn>& columns, int rowHeight,
             int extra);
    ~GUITable() override;

    static std::shared_ptr<GUITable> create(const cocos2d::CCSize& size, int rowCount,
                                            const std::deque<GUITableColumn>& columns, bool showHeaders,
                                            int rowHeight, int extra);

    void setup(int rowCount, int rowHeight, bool showHeaders);
    /// Appends an empty row.
    void addRow(int height);
    /// Appends a row of the default height with widget i in cell i. Throws std::invalid_argument
    /// when the widget count is not the column count; the table is then unchanged.
    void addRowToBottom(const std::vector<std::shared_ptr<GUIWidget>>& widgets);
    void addRowToBottom(int height, const std::vector<std::shared_ptr<GUIWidget>>& widgets);
    /// Removes every data row; the header row and the columns stay.
    void clearRows();
    /// Both throw std::invalid_argument "Column index is out of range" past the last column.
    int getColumnWidth(unsigned index) const;
    void setColumnWidth(unsigned index, int width);
    void setHeadersVisible(bool show);
    /// Keeps the widths that fit the inner width, shrinks the overflowing ones and gives the
    /// room left to the last column.
    void fitColumns();
    void shadeRows();

    bool areHeadersVisible() const { return m_headersVisible; }
    int getRowHeight() const { return m_rowHeight; }
    const std::deque<GUITableColumn>& getColumns() const { return m_columns; }
    const std::deque<std::shared_ptr<GUITableRow>>& getRows() const { return m_rows; }
    const std::shared_ptr<GUITableHeaders>& getHeaders() const { return m_headers; }
    /// The opacity of a data row's background by its index and the header row.
    int rowOpacity(std::size_t index) const;

private:
    void checkColumn(unsigned index) const;
    void decorateRow(GUIWidget& row);

    bool m_headersVisible = false;
    int m_rowHeight;
    [[maybe_unused]] int m_extra;
    std::deque<GUITableColumn> m_columns;
    std::deque<std::shared_ptr<GUITableRow>> m_rows;
    std::shared_ptr<GUITableHeaders> m_headers;
};
