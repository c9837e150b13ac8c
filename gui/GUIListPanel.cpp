/*
 * Keeps the items in an inner frame that fills the panel, while the edge overlays are children of
 * the panel itself. Item calls, padding and size are passed on to the inner frame, so clearing or
 * counting items does not touch the overlays.
 */
#include "gui/GUIListPanel.h"

GUIListPanel::GUIListPanel(bool horizontal, bool /*secondFlag*/) : m_horizontal(horizontal) {
    m_content = GUIFrame::create();
    m_content->setLayout(horizontal ? kLayoutHorizontal : kLayoutVertical, 0);
    m_content->setLayoutAlign(kAlignLeft | kAlignTop);
    // The panel's own layout must not move the content; it stays at the fixed position below.
    m_content->setLayoutIgnored(true);
    m_content->setPosition(0, 0, kAlignDefault);
    addChild(m_content);
}

GUIListPanel::~GUIListPanel() = default;

std::shared_ptr<GUIListPanel> GUIListPanel::create(bool horizontal, bool secondFlag) {
    auto panel = std::make_shared<GUIListPanel>(horizontal, secondFlag);
    panel->init();
    return panel;
}

void GUIListPanel::addItem(const std::shared_ptr<GUIWidget>& item) {
    if (!item || !m_content) return;
    // The last argument depends on the orientation, so an index given to getItemAt need not match
    // the order in which items were added.
    m_content->addChild(item, 0.f, m_horizontal ? 0 : -1);
}

void GUIListPanel::clear() {
    if (m_content) m_content->removeAllChildren(true);
}

std::shared_ptr<GUIWidget> GUIListPanel::getItemAt(int index) const {
    return m_content ? m_content->getChildAt(index) : nullptr;
}

int GUIListPanel::getItemCount() const {
    return m_content ? m_content->getChildCount() : 0;
}

void GUIListPanel::scrollToItem(const std::shared_ptr<GUIWidget>& /*item*/) {}

GUIFrame* GUIListPanel::setPadding(int left, int bottom, int right, int top) {
    if (m_content) m_content->setPadding(left, bottom, right, top);
    return this;
}

void GUIListPanel::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    if (m_content) m_content->setSize(width, height);
}

void GUIListPanel::setLeadingEdgeWidgets(const std::shared_ptr<GUIWidget>& first,
                                         const std::shared_ptr<GUIWidget>& second) {
    // Walks over the addresses of the members, so reset empties the members themselves and not
    // copies.
    for (auto* slot : {&m_edgeFirst, &m_edgeSecond}) {
        if (*slot) removeChild(*slot, true);
        slot->reset();
    }
    m_edgeFirst = first;
    m_edgeSecond = second;
    for (const auto& edge : {m_edgeFirst, m_edgeSecond}) {
        if (!edge) continue;
        edge->setLayoutIgnored(true);
        addChild(edge);
        // The overlay spans the panel across its direction, using the size at this moment; setSize
        // does not resize overlays, so size the panel first.
        if (m_horizontal)
            edge->setHeight(getHeight());
        else
            edge->setWidth(getWidth());
    }
}
