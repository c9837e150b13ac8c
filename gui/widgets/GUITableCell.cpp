/*
 * Pads one widget inside a frame that GUITableRow creates empty and setContent fills later.
 */
#include "gui/widgets/GUITableCell.h"

#include "engine/platform/Platform.h"

GUITableCell::GUITableCell(const cocos2d::CCSize& size, const std::shared_ptr<GUIWidget>& content)
    : GUIFrame(size) {
    const int pad = static_cast<int>(scaleToScreen(10.f));
    setPadding(pad, pad, pad, pad);
    m_content = content;
    if (m_content) addChild(m_content, 0.f, 0);
    setLayout(kLayoutHorizontal, 0);
    // A default; GUITableRow replaces it with the column's own alignment.
    setLayoutAlign(kAlignLeft | kAlignCenterY);
}

GUITableCell::~GUITableCell() = default;

std::shared_ptr<GUITableCell> GUITableCell::create(const cocos2d::CCSize& size,
                                                   const std::shared_ptr<GUIWidget>& content) {
    auto cell = std::make_shared<GUITableCell>(size, content);
    cell->init();
    return cell;
}

void GUITableCell::setContent(const std::shared_ptr<GUIWidget>& content) {
    // Goes by the children rather than by m_content, so a widget added to the cell by other means
    // is removed as well.
    removeAllChildren(false);
    m_content = content;
    if (m_content) addChild(m_content, 0.f, 0);
}
