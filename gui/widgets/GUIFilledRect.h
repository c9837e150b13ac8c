#pragma once
// A frame that paints its whole rectangle in the widget's colour at the widget's opacity, and its
// clickable form, which runs an action when it is clicked. Main thread only.

#include <functional>
#include <memory>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"

class GUIFilledRect : public GUIFrame {
public:
    GUIFilledRect() = default;
    GUIFilledRect(const cocos2d::ccColor3B& colour, std::uint8_t opacity);

    static std::shared_ptr<GUIFilledRect> create(const cocos2d::ccColor3B& colour, std::uint8_t opacity);

    void draw() override;
};

namespace Gui::Button::ActionAdapter {
/// The clickable rectangle: its own target (id 0); only the low eight bits of the opacity count,
/// and an empty action ignores clicks.
template <>
std::shared_ptr<Widget<GUIFilledRect>> Widget<GUIFilledRect>::create(std::function<void()> action,
                                                                     const cocos2d::ccColor3B& colour,
                                                                     int opacity);
}  // namespace Gui::Button::ActionAdapter
