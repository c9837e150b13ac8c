#include "modules/clans/TableRow.h"

#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"

using Gui::Units::S;

namespace {

const char* const kRowSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kColumnSeparator = "static/data/gui/separators/vertical_yellow.png";
const char* const kHeaderBackground = "static/data/gui/clans/table_header_selected.png";
constexpr std::uint32_t kCellCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;

}  // namespace

TableRow::TableRow(std::vector<int> widths, int height, bool header) : m_widths(std::move(widths)), m_header(header) {
    int total = 0;
    for (int width : m_widths) total += width;
    setSize(total, height);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    const int cellHeight = height - S(4.f);
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        auto cell = GUIFrame::create(m_widths[i], cellHeight);
        cell->setLayout(kLayoutHorizontal, 0);
        cell->setLayoutAlign(kCellCentred);
        if (m_header) {
            auto background = GUISprite::create(kHeaderBackground);
            background->setLayoutIgnored(true);
            background->setVisible(false);
            cell->cocos2d::CCNode::addChild(background, -1);
            m_backgrounds.push_back(background);
            cell->setTarget(this, static_cast<int>(i));
        }
        addChild(cell);
        m_cells.push_back(cell);
        if (i + 1 < m_widths.size()) {
            auto line = GUISprite::create(kColumnSeparator);
            line->setLayoutIgnored(true);
            cocos2d::CCNode::addChild(line, 1);
        }
    }
    auto bottom = GUISprite::create(kRowSeparator);
    bottom->setLayoutIgnored(true);
    cocos2d::CCNode::addChild(bottom, 1);
    updateLayout();
}

TableRow::~TableRow() = default;

void TableRow::selectColumn(int index) {
    m_selected = index;
    for (std::size_t i = 0; i < m_backgrounds.size(); ++i)
        m_backgrounds[i]->setVisible(static_cast<int>(i) == index);
}

void TableRow::clickColumn(int index) {
    if (m_header && index >= 0 && index < static_cast<int>(m_cells.size())) m_pendingClick = index;
}

void TableRow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (m_header && code == kUiClicked) {
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i].get() == sender) clickColumn(static_cast<int>(i));
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void TableRow::update(float dt) {
    GUIFrame::update(dt);
    if (m_pendingClick < 0) return;
    const int index = m_pendingClick;
    m_pendingClick = -1;
    if (m_onColumnClick) m_onColumnClick(index);
}
