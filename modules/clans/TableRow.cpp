/*
 * Builds the whole row in the constructor: frames in a horizontal layout, with separator lines
 * placed over them outside that layout. In a header row the frames send their events to the row,
 * so a click reaches onWidgetEvent, is matched to its column and waits as one pending index until
 * update hands it to the callback. Selection is separate state: selectColumn changes only the
 * highlights' opacity, and a click selects nothing unless the callback does so.
 */
#include "modules/clans/TableRow.h"

#include "gui/GUIFrameButton.h"
#include "gui/Tileset.h"
#include "gui/GuiUnits.h"

using Gui::Units::S;

namespace {

const char* const kRowSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kColumnSeparator = "static/data/gui/separators/vertical_yellow.png";
// A light face: the header captions are dark ("standart").
const char* const kHighlight = "static/data/gui/clans/table_header_selected.png";
constexpr std::uint32_t kCellCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
// The header cells' event id at the row, and the key of a cell's highlight.
constexpr int kHeaderCellEvent = -221;
constexpr int kHighlightKey = 0;

}  // namespace

namespace {

/// A separator line out of the layout, its bottom-left corner at (x, y).
void addSeparator(GUIFrame& row, const char* image, bool vertical, int x, int y, int length) {
    auto line = GUISeparator::create(image, 0, vertical);
    if (!line) return;
    // Without this the horizontal layout would give the line a place among the cells and shift the
    // columns.
    line->setLayoutIgnored(true);
    line->setPosition(x, y, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    row.addChild(line, 1.f);
    line->setLength(length);
}

}  // namespace

TableRow::TableRow(std::vector<int> widths, int height, bool header) : m_widths(std::move(widths)), m_header(header) {
    const int cellHeight = height - S(4.f);
    int x = 0;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        auto cell = GUIFrame::create(m_widths[i], cellHeight);
        cell->setLayout(kLayoutHorizontal, 0);
        cell->setLayoutAlign(kCellCentred);
        cell->setTag(static_cast<int>(i));
        if (m_header) {
            cell->setTarget(this, kHeaderCellEvent);
            // The sorted column's highlight, hidden until selected.
            if (auto highlight = Tileset::createSingle(kHighlightKey, kHighlight, 1)) {
                highlight->setOpacity(0, false);
                cell->addDecoration(highlight);
                m_highlights.push_back(highlight);
            } else {
                // The null keeps this list in step with m_cells, so that index i means the same
                // column in both; selectColumn skips it.
                m_highlights.push_back(nullptr);
            }
        }
        addSeparator(*this, kColumnSeparator, true, x, 0, height);
        addChild(cell);
        m_cells.push_back(cell);
        x += m_widths[i];
    }
    // Each cell draws the line on its left, so the last one needs a closing line. Widths {100, 50}
    // give lines at 0, 100 and 150, and a row 150 wide.
    if (!m_widths.empty()) addSeparator(*this, kColumnSeparator, true, x, 0, height);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setSize(x, height);
    addSeparator(*this, kRowSeparator, false, 0, 0, x);
    if (m_header) addSeparator(*this, kRowSeparator, false, 0, height - S(4.f), x);
    updateLayout();
}

TableRow::~TableRow() = default;

void TableRow::selectColumn(int index) {
    if (!m_header) return;
    // An index outside the columns becomes -1, which matches no highlight and so hides them all.
    m_selected = index >= 0 && index < static_cast<int>(m_cells.size()) ? index : -1;
    for (std::size_t i = 0; i < m_highlights.size(); ++i)
        if (m_highlights[i]) m_highlights[i]->setOpacity(static_cast<int>(i) == m_selected ? 255 : 0, false);
}

void TableRow::clickColumn(int index) {
    // There is one slot: a second click before the next update replaces the first.
    if (m_header && index >= 0 && index < static_cast<int>(m_cells.size())) m_pendingClick = index;
}

void TableRow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (m_header && code == kUiClicked) {
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i].get() == sender && eventId == kHeaderCellEvent) clickColumn(static_cast<int>(i));
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void TableRow::update(float dt) {
    GUIFrame::update(dt);
    if (m_pendingClick < 0) return;
    const int index = m_pendingClick;
    // Cleared before the call, so a click the callback itself makes is kept for the following
    // update.
    m_pendingClick = -1;
    if (m_onColumnClick) m_onColumnClick(index);
}
