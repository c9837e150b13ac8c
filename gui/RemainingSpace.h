#pragma once
// The room a widget's parent frame has left along its layout direction, and the setters that
// give it to the widget. An empty widget or one without a parent frame gets 0.

#include <memory>

class GUIWidget;

namespace Gui {

int getRemainingHeight(const std::shared_ptr<GUIWidget>& widget);
int getRemainingWidth(const std::shared_ptr<GUIWidget>& widget);
void fillRemainingHeight(const std::shared_ptr<GUIWidget>& widget);
void fillRemainingWidth(const std::shared_ptr<GUIWidget>& widget);
/// The width first, then the height.
void fillRemainingSize(const std::shared_ptr<GUIWidget>& widget);

}  // namespace Gui
