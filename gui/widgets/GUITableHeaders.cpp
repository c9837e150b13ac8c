/*
 * Turns the column titles into labels, one per cell, on top of the cells GUITableRow has built.
 * GUITable makes it when the headers are shown and passes width changes on through setColumnWidth,
 * which resizes the cell and the label together.
 */
#include "gui/widgets/GUITableHeaders.h"

#include <stdexcept>

#include "gui/GUILabel.h"
#include "gui/widgets/GUITableCell.h"

GUITableHeaders::GUITableHeaders(int height, const std::deque<GUITableColumn>& columns,
                                 const std::string& fontPath)
    : GUITableRow(height, columns), m_font(fontPath) {
    for (const auto& cell : m_cells) {
        // Overrides the cellAlignment that the GUITableRow constructor has just applied.
        cell->setLayoutAlign(kAlignLeft | kAlignCenterY);
        cell->setAutoHeight(true);
    }
    setAutoHeight(true);
    buildLabels(columns);
}

GUITableHeaders::~GUITableHeaders() = default;

std::shared_ptr<GUITableHeaders> GUITableHeaders::create(int height,
                                                         const std::deque<GUITableColumn>& columns,
                                                         const std::string& fontPath) {
    auto headers = std::make_shared<GUITableHeaders>(height, columns, fontPath);
    headers->init();
    return headers;
}

void GUITableHeaders::buildLabels(const std::deque<GUITableColumn>& columns) {
    for (std::size_t i = 0; i < columns.size() && i < m_cells.size(); ++i) {
        const GUITableColumn& column = columns[i];
        auto label = GUILabel::create(column.title, m_font, column.width, column.headerAlignment, false);
        label->setColor(m_labelColor);
        m_labels.push_back(label);
        m_cells[i]->setContent(label);
    }
}

void GUITableHeaders::setColumnWidth(unsigned index, int width, int alignment) {
    // getCell throws on a bad index before anything has changed.
    getCell(index)->setWidth(width);
    const auto& label = getLabel(index);
    // The label was laid out for the old width, so its stored text is set again with the new one.
    label->setText(label->getStoredText(), width, alignment, false);
}

const std::shared_ptr<GUILabel>& GUITableHeaders::getLabel(unsigned index) const {
    if (index >= m_labels.size()) throw std::invalid_argument("Column index is out of range");
    return m_labels[index];
}
