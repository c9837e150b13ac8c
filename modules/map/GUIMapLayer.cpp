#include "modules/map/GUIMapLayer.h"

#include "engine/gl/CCDrawBatch.h"
#include "gui/GuiUnits.h"

namespace {

/// How far outside the viewport a marker may stand and still be drawn: the parts of a marker
/// (a tick, a clock) may reach a little beyond its frame.
constexpr float kDrawMargin = 100.f;

}  // namespace

std::shared_ptr<GUIMapLayer> GUIMapLayer::create() {
    auto layer = std::make_shared<GUIMapLayer>();
    layer->init();
    return layer;
}

void GUIMapLayer::visitChildren() {
    const GUIFrame* view = getParentFrame();
    if (!view) {
        cocos2d::CCDrawBatch::Scope batch;
        GUIFrame::visitChildren();
        return;
    }
    // The viewport's inner area in this layer's space, widened by the margin.
    const int margin = Gui::Units::S(kDrawMargin);
    const int left = view->getPaddingLeft() - getLeft() - margin;
    const int right = view->getWidth() - view->getPaddingRight() - getLeft() + margin;
    const int bottom = view->getPaddingBottom() - getBottom() - margin;
    const int top = view->getHeight() - view->getPaddingTop() - getBottom() + margin;
    const auto inView = [&](const cocos2d::CCNode* node) {
        const auto* widget = dynamic_cast<const GUIWidget*>(node);
        if (!widget) return true;
        const int x = widget->getLeft(), y = widget->getBottom();
        return (x <= right && x + widget->getWidth() >= left && y <= top && y + widget->getHeight() >= bottom) ||
               m_keptDrawn.count(widget) > 0;
    };
    m_drawnChildren = 0;
    // The pictures, titles and markers join one batch: a call per run of equal state, not one
    // per title.
    cocos2d::CCDrawBatch::Scope batch;
    sortAllChildren();
    const auto& children = getChildren();
    // As the widget's own pass: the children below zero, the layer, then the others.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!(children[i]->getZOrder() < 0.f) || !inView(children[i].get())) continue;
        std::shared_ptr<cocos2d::CCNode> child = children[i];
        ++m_drawnChildren;
        child->visit();
    }
    draw();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->getZOrder() < 0.f || !inView(children[i].get())) continue;
        std::shared_ptr<cocos2d::CCNode> child = children[i];
        ++m_drawnChildren;
        child->visit();
    }
}
