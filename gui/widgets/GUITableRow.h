#pragma once
// A table row: one cell per column, side by side, in column order.

#include <deque>
#include <memory>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUITableColumn.h"

class GUITableCell;

class GUITableRow : public GUIFrame {
public:
    GUITableRow(int height, const std::deque<GUITableColumn>& columns);
    ~GUITableRow() override;

    static std::shared_ptr<GUITableRow> create(int height, const std::deque<GUITableColumn>& columns);

    /// Throws std::invalid_argument "Column index is out of range" past the last column.
    const std::shared_ptr<GUITableCell>& getCell(unsigned index) const;
    std::size_t getCellCount() const { return m_cells.size(); }

protected:
    std::deque<std::shared_ptr<GUITableCell>> m_cells;
};
