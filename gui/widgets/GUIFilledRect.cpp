/*
 * Both factories construct the object first and call init on it afterwards. Colour and opacity are
 * kept in the GUIWidget base, and draw reads them back on each call, so a later change shows at
 * the next draw.
 */
#include "gui/widgets/GUIFilledRect.h"

#include <utility>

#include "engine/gl/CCDrawPrimitives.h"

GUIFilledRect::GUIFilledRect(const cocos2d::ccColor3B& colour, std::uint8_t opacity) {
    GUIWidget::setColor(colour);
    GUIWidget::setOpacity(opacity);
}

std::shared_ptr<GUIFilledRect> GUIFilledRect::create(const cocos2d::ccColor3B& colour, std::uint8_t opacity) {
    auto rect = std::make_shared<GUIFilledRect>(colour, opacity);
    rect->init();
    return rect;
}

void GUIFilledRect::draw() {
    if (getWidth() <= 0 || getHeight() <= 0) return;
    cocos2d::setBlendMode(1);
    const cocos2d::ccColor3B colour = GUIWidget::getColor();
    cocos2d::setDrawColor(colour.r, colour.g, colour.b, GUIWidget::getOpacity());
    cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    // Blending is state that outlives this call, so it is set again for whatever draws next; the
    // early return for an empty size comes before the change.
    cocos2d::setAlphaBlending();
}

namespace Gui::Button::ActionAdapter {

template <>
std::shared_ptr<Widget<GUIFilledRect>> Widget<GUIFilledRect>::create(std::function<void()> action,
                                                                     const cocos2d::ccColor3B& colour,
                                                                     int opacity) {
    // The mask wraps, it does not clamp: 256 becomes 0 and -1 becomes 255.
    auto button = std::make_shared<Widget<GUIFilledRect>>(std::move(action), colour,
                                                          static_cast<std::uint8_t>(opacity & 0xff));
    button->init();
    return button;
}

}  // namespace Gui::Button::ActionAdapter
