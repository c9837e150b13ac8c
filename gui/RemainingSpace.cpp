/*
 * Measures the room that a widget's laid-out siblings leave in its parent frame and can set the
 * widget's width or height to it.
 */
#include "gui/RemainingSpace.h"

#include "gui/GUIFrame.h"

namespace Gui {

namespace {

// The parent's inner extent along the axis minus the other laid-out children and a spacing
// each, when the parent stacks along that axis; its whole inner extent across it; else 0.
int remaining(const std::shared_ptr<GUIWidget>& widget, bool vertical) {
    if (!widget) return 0;
    GUIFrame* parent = widget->getParentFrame();
    if (!parent) return 0;
    const int along = vertical ? GUIFrame::kLayoutVertical : GUIFrame::kLayoutHorizontal;
    const int across = vertical ? GUIFrame::kLayoutHorizontal : GUIFrame::kLayoutVertical;
    const int inner = vertical ? parent->getInnerHeight() : parent->getInnerWidth();
    const int mode = parent->getLayoutMode();
    if (mode == across) return inner;
    if (mode != along) return 0;
    const int count = parent->getChildCount();
    if (count == 0) return 0;
    int sum = 0, n = 0;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<GUIWidget> child = parent->getChildAt(i);
        // The widget's own size is left out, so filling it again with the same parent extent and
        // siblings gives the same result. Hidden and layout-ignored siblings take no room.
        if (!child || child == widget || child->isLayoutIgnored() || !child->isVisible()) continue;
        sum += vertical ? child->getHeight() : child->getWidth();
        ++n;
    }
    // The n counted siblings and the widget itself have n gaps between them. An inner width of 300
    // with siblings of 80 and 60 and a spacing of 10 leaves 300 - (140 + 20) = 140.
    const int left = inner - (sum + n * parent->getSpacing());
    return left < 0 ? 0 : left;
}

}  // namespace

int getRemainingHeight(const std::shared_ptr<GUIWidget>& widget) {
    return remaining(widget, true);
}

int getRemainingWidth(const std::shared_ptr<GUIWidget>& widget) {
    return remaining(widget, false);
}

void fillRemainingHeight(const std::shared_ptr<GUIWidget>& widget) {
    // A widget that is in no frame yet is set to 0, so add it to its parent first.
    if (widget) widget->setHeight(getRemainingHeight(widget));
}

void fillRemainingWidth(const std::shared_ptr<GUIWidget>& widget) {
    if (widget) widget->setWidth(getRemainingWidth(widget));
}

void fillRemainingSize(const std::shared_ptr<GUIWidget>& widget) {
    fillRemainingWidth(widget);
    fillRemainingHeight(widget);
}

}  // namespace Gui
