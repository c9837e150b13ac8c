/*
 * Gives rows of cells a shared set of column widths and keeps the widths, the header row and the
 * row shading in step. The columns are fitted before setup adds the first rows, because a row
 * takes its cell widths from m_columns when it is made. Later width changes go through
 * setColumnWidth, which updates the stored column, the cells and the header and then calls
 * fitColumns; the two call each other until the widths suit the inner width.
 */
#include "gui/widgets/GUITable.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Platform.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUITableCell.h"
#include "gui/widgets/GUITableHeaders.h"
#include "gui/widgets/GUITableRow.h"

namespace {
const char* const kTableFrame = "static/data/gui/panels/ListFrame";
const char* const kTableRowBackground = "static/data/gui/panels/tableBackground.png";
const char* const kTableHeaderFont = "static/data/font/normal_bold.fnt";
// Rows carry their background under this key, so addRow and shadeRows can find it again with
// getDecoration.
constexpr int kTableBackgroundKey = 0;

int tableScaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}
}  // namespace

GUITable::GUITable(const cocos2d::CCSize& size, const std::deque<GUITableColumn>& columns, int rowHeight,
                   int extra)
    : GUIFrame(size), m_rowHeight(rowHeight), m_extra(extra), m_columns(columns) {}

GUITable::~GUITable() = default;

std::shared_ptr<GUITable> GUITable::create(const cocos2d::CCSize& size, int rowCount,
                                           const std::deque<GUITableColumn>& columns, bool showHeaders,
                                           int rowHeight, int extra) {
    auto table = std::make_shared<GUITable>(size, columns, rowHeight, extra);
    table->setup(rowCount, rowHeight, showHeaders);
    table->init();
    return table;
}

void GUITable::setup(int rowCount, int rowHeight, bool showHeaders) {
    // The paddings must be set before fitColumns, which measures the inner width they leave.
    setPadding(tableScaled(6.f), tableScaled(4.f), tableScaled(6.f), tableScaled(4.f));
    fitColumns();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    if (auto frame = Tileset::create(kTableBackgroundKey, kTableFrame, 8)) addDecoration(frame);
    for (int i = 0; i < rowCount; ++i) addRow(rowHeight);
    setHeadersVisible(showHeaders);
}

void GUITable::decorateRow(GUIWidget& row) {
    if (auto background = Tileset::createWithPiece(kTableBackgroundKey, 5, kTableRowBackground, 8))
        row.addDecoration(background);
}

// Row 0 gets 255 without headers and 128 with them, and the rows after it alternate, so showing or
// hiding the headers flips the value of every row.
int GUITable::rowOpacity(std::size_t index) const {
    const bool even = index % 2 == 0;
    if (m_headersVisible) return even ? 128 : 255;
    return even ? 255 : 128;
}

void GUITable::addRow(int height) {
    auto row = GUITableRow::create(height, m_columns);
    decorateRow(*row);
    addChild(row, 0.f, getChildCount());
    m_rows.push_back(row);
    // The row is already in m_rows, so its index is the size less one.
    if (auto background = std::dynamic_pointer_cast<Tileset>(row->getDecoration(kTableBackgroundKey)))
        background->setOpacity(rowOpacity(m_rows.size() - 1), false);
}

void GUITable::addRowToBottom(const std::vector<std::shared_ptr<GUIWidget>>& widgets) {
    addRowToBottom(m_rowHeight, widgets);
}

void GUITable::addRowToBottom(int height, const std::vector<std::shared_ptr<GUIWidget>>& widgets) {
    if (widgets.size() != m_columns.size())
        throw std::invalid_argument("addRowToBottom widgets.size() must be equal to table columns count");
    addRow(height);
    const auto& row = m_rows.back();
    for (unsigned i = 0; i < m_columns.size(); ++i) row->getCell(i)->setContent(widgets[i]);
}

void GUITable::clearRows() {
    for (const auto& row : m_rows) removeChild(row, true);
    m_rows.clear();
}

void GUITable::checkColumn(unsigned index) const {
    if (index >= m_columns.size()) throw std::invalid_argument("Column index is out of range");
}

int GUITable::getColumnWidth(unsigned index) const {
    checkColumn(index);
    return m_columns[index].width;
}

void GUITable::setColumnWidth(unsigned index, int width) {
    checkColumn(index);
    m_columns[index].width = width;
    for (const auto& row : m_rows) row->getCell(index)->setWidth(width);
    if (m_headers) m_headers->setColumnWidth(index, width, m_columns[index].headerAlignment);
    // The refit may change widths again: with an inner width of 300 and three columns of 100,
    // narrowing the last to 50 leaves 50 over, which goes straight back to it.
    fitColumns();
}

// Walks the columns from the left, handing out the room. With an inner width of 300 and widths
// 150, 100 and 100, the third finds 50 left and shrinks to 50; a column that finds none left gets
// 0.
void GUITable::fitColumns() {
    int available = getInnerWidth();
    for (unsigned i = 0; i < m_columns.size(); ++i) {
        // Compared with the current width, so that a negative inner width cannot recurse for ever.
        const int fitted = std::max(available, 0);
        if (available < m_columns[i].width && fitted != m_columns[i].width) setColumnWidth(i, fitted);
        available -= m_columns[i].width;
    }
    if (available >= 1 && !m_columns.empty()) {
        const auto last = static_cast<unsigned>(m_columns.size() - 1);
        setColumnWidth(last, m_columns[last].width + available);
    }
}

void GUITable::setHeadersVisible(bool show) {
    if (show != m_headersVisible) {
        m_headersVisible = show;
        if (show) {
            // Built from the current m_columns, so widths changed while the headers were hidden
            // are picked up.
            m_headers = GUITableHeaders::create(m_rowHeight, m_columns, kTableHeaderFont);
            decorateRow(*m_headers);
            // Order 0 files it after every data row: the vertical layout puts it on top.
            addChild(m_headers, 0.f, 0);
        } else if (m_headers) {
            removeChild(m_headers, true);
            m_headers.reset();
        }
    }
    shadeRows();
}

void GUITable::shadeRows() {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (auto background =
                std::dynamic_pointer_cast<Tileset>(m_rows[i]->getDecoration(kTableBackgroundKey)))
            background->setOpacity(rowOpacity(i), false);
}
