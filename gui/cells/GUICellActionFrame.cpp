/*
 * Makes, places and answers for the action buttons of a hovered cell. It keeps no state: the cell
 * passes in its frames, label and target on each call. addButton makes the cell the target of the
 * new button, so later clicks and hover entries return through the cell to runDefaultClick and
 * showHint.
 */
#include "gui/cells/GUICellActionFrame.h"

#include <cstdint>

#include "core/amf/Amf.h"
#include "gui/GUILabel.h"
#include "gui/Tileset.h"

namespace cellactions {

bool runDefaultClick(GUIWidget& cell, GUIWidget* target, GUICellButton& button) {
    const core::Amf& params = button.getParams();
    const std::string action = params.hasKey("action") ? params.get("action").toString() : std::string();
    // A default button that carries an action is left to the caller, like an ordinary button.
    if (!button.isDefault() || !action.empty()) return false;
    // Without a target nothing is reported, but the click still counts as handled.
    if (target)
        GUIWidget::notifyTarget(target, cell.getSharedPtr(), cell.getEventId(), GUIWidget::kUiClicked,
                                UiEventPoint{});
    return true;
}

std::shared_ptr<GUICellButton> addButton(GUIFrame& actionsFrame, GUIWidget& cell, const core::Amf& params) {
    auto button = GUICellButton::create(params);
    if (!button) return nullptr;
    actionsFrame.addChild(button, button->isDefault() ? 0.f : 1.f, 0);
    button->setTarget(&cell, 0);
    return button;
}

void placeButton(GUICellButton& button, const GUIFrame& actionsFrame, int flags, int x, int y) {
    const int W = actionsFrame.getWidth();
    const int H = actionsFrame.getHeight();
    if (button.isOuter()) {
        if (flags & 0x10)
            button.setPosition(W / 2, H, 0x21);
        else
            button.setPosition(W / 2, 0, 0x11);
        return;
    }
    // Centring wins over an edge, and an axis without a flag keeps the caller's coordinate: in a
    // 100 x 80 frame, flags 9 give x = 50 and 0x18 gives (100, 80).
    if (flags & 1)
        x = W / 2;
    else if (flags & 8)
        x = W;
    if (flags & 2)
        y = H / 2;
    else if (flags & 0x10)
        y = H;
    button.setPosition(x, y, static_cast<std::uint32_t>(flags));
}

void showHint(const GUIWidget& cell, const GUIFrame& actionsFrame, GUIFrame& hintFrame, GUILabel& hintLabel,
              const GUICellButton& button) {
    // The plate depends on the button's colour, so the previous button's plate goes first, even if
    // the bar then stays hidden.
    hintFrame.removeDecoration(0);
    const core::Amf& params = button.getParams();
    const std::string color = params.hasKey("color") ? params.get("color").toString() : std::string("Cyan");
    const std::string title = params.hasKey("title") ? params.get("title").toString() : std::string();
    if (title.empty()) {
        hintFrame.setHidden(true);
        return;
    }
    hintLabel.setText(title);
    if (auto plate = Tileset::create(0, "static/data/gui/cells/cellButton" + color + "_", 8)) {
        hintFrame.addDecoration(plate);
        hintFrame.setHeight(plate->getBordersHeight());
    }
    hintFrame.updateLayout();
    hintFrame.setPosition(cell.getWidth() / 2, cell.getHeight() / 2,
                          GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    hintFrame.setHidden(!actionsFrame.isOpen());
}

core::Amf defaultButtonParams(int width, int height, const std::string& title, const std::string& color) {
    core::Amf params(core::AmfKind::Array);
    params["default"] = true;
    params["width"] = width;
    params["height"] = height;
    // Empty strings are left out because readers test hasKey: an empty colour stored here would
    // keep showHint from falling back to Cyan.
    if (!title.empty()) params["title"] = title;
    if (!color.empty()) params["color"] = color;
    return params;
}

}  // namespace cellactions
