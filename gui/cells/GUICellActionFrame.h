#pragma once
// The hover-only frame of action buttons with its hint bar, as the item cell and the simple cell
// share it: opening and closing with the hover, the buttons' clicks and hover entries, adding and
// placing a button, the hint of the hovered button and the default button's parameters.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/cells/GUICellButton.h"

namespace core {
class Amf;
}
class GUILabel;

namespace cellactions {

/// While the cell is hovered: the frame opened afresh with its buttons shown by `showActions`, the
/// cell brought to the front of its parent; otherwise the frame closed. The hint bar is hidden.
template <class ShowActions>
void followHover(GUIFrame& cell, GUIFrame& actionsFrame, GUIFrame& hintFrame, ShowActions showActions) {
    actionsFrame.close();
    hintFrame.setHidden(true);
    if (!cell.isHovered()) return;
    actionsFrame.open();
    showActions();
    if (GUIFrame* parent = cell.getParentFrame()) parent->bringToFront(cell.getSharedPtr());
}

/// An action button's report to its cell: a click runs the action, the pointer entering an inner
/// button shows its hint.
template <class RunAction, class ShowHint>
void onButtonEvent(GUIWidget* sender, int code, const UiEventPoint& point, RunAction runAction,
                   ShowHint showHint) {
    auto* button = dynamic_cast<GUICellButton*>(sender);
    if (!button) return;
    if (code == GUIWidget::kUiClicked)
        runAction(*button);
    else if (code == GUIWidget::kUiHoverChanged && point.value > 0 && !button->isOuter())
        showHint(*button);
}

/// The default button without an action reports a click of the cell to its target; true when
/// the button was that one.
bool runDefaultClick(GUIWidget& cell, GUIWidget* target, GUICellButton& button);

/// A button made from the parameters, added to the frame (the default one below the others) with
/// the cell as its target; null when it cannot be made. The caller places it.
std::shared_ptr<GUICellButton> addButton(GUIFrame& actionsFrame, GUIWidget& cell, const core::Amf& params);

/// Places the button in the frame by the alignment flags: an outer one centred above (0x10) or
/// below the frame; an inner one at (x, y) unless the flags centre it (1, 2) or put it on the right
/// (8) or top (0x10) edge.
void placeButton(GUICellButton& button, const GUIFrame& actionsFrame, int flags, int x = 0, int y = 0);

/// The hint bar centred on the cell with the button's title on its colour's plate (Cyan by
/// default); hidden without a title or while the frame is closed.
void showHint(const GUIWidget& cell, const GUIFrame& actionsFrame, GUIFrame& hintFrame, GUILabel& hintLabel,
              const GUICellButton& button);

/// The default button's parameters: the cell's size, and the title and colour when set.
core::Amf defaultButtonParams(int width, int height, const std::string& title, const std::string& color);

}  // namespace cellactions
