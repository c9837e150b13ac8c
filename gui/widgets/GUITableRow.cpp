/*
 * Builds one cell per column from the column list and keeps them in m_cells, where GUITable and
 * GUITableHeaders reach them by index to fill or resize them.
 */
#include "gui/widgets/GUITableRow.h"

#include <stdexcept>

#include "gui/widgets/GUITableCell.h"

GUITableRow::GUITableRow(int height, const std::deque<GUITableColumn>& columns) {
    setLayout(kLayoutHorizontal, 0);
    for (const GUITableColumn& column : columns) {
        // The cell starts without content and copies the width, so a later change to the column
        // must be passed on through getCell.
        auto cell = GUITableCell::create(
            cocos2d::CCSize(static_cast<float>(column.width), static_cast<float>(height)), nullptr);
        cell->setLayoutAlign(static_cast<std::uint32_t>(column.cellAlignment));
        m_cells.push_back(cell);
        addChild(cell, 0.f, 0);
    }
    setHeight(height);
    setAutoWidth(true);
}

GUITableRow::~GUITableRow() = default;

std::shared_ptr<GUITableRow> GUITableRow::create(int height, const std::deque<GUITableColumn>& columns) {
    auto row = std::make_shared<GUITableRow>(height, columns);
    row->init();
    return row;
}

const std::shared_ptr<GUITableCell>& GUITableRow::getCell(unsigned index) const {
    if (index >= m_cells.size()) throw std::invalid_argument("Column index is out of range");
    return m_cells[index];
}
