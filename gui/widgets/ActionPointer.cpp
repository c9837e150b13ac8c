/*
 * Draws a direction arrow with an icon on it and moves the arrow along its axis on a sine wave.
 * The icon is a child of the arrow, so it follows the bobbing without being moved itself. Pressed
 * tint and opacity are applied to both sprites, whereas the selected picture affects only the
 * downward arrow.
 */
#include "gui/widgets/ActionPointer.h"

#include <cmath>
#include <cstdint>

#include "engine/base/CCGeometry.h"
#include "gui/GUISprite.h"

namespace {

const char* const kArrowRight = "static/data/gui/follow/actionRight.png";
const char* const kArrowBottom = "static/data/gui/follow/actionBottom.png";
const char* const kArrowBottomSelected = "static/data/gui/follow/actionBottomSelected.png";

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionPointer

ActionPointer::ActionPointer(int direction, float scale) : m_direction(direction), m_scale(scale) {
    // Any direction other than 1, 3 or 4 gets the downward arrow unmirrored, matching the default
    // case in placeIcon.
    const bool sideways = direction == 1 || direction == 3;
    m_arrow = GUISprite::create(sideways ? kArrowRight : kArrowBottom);
    m_arrow->setScale(scale);
    if (direction == 3) m_arrow->setFlipX(true);
    if (direction == 4) m_arrow->setFlipY(true);
    setSize(m_arrow->getWidth(), m_arrow->getHeight());
    m_arrow->setPosition(0, 0, kAlignLeft | kAlignBottom);
    addChild(m_arrow, 0.f, 0);
    m_icon = GUISprite::create();
    m_icon->setScale(scale);
    // The qualified call picks CCNode's addChild over any the sprite class declares.
    m_arrow->cocos2d::CCNode::addChild(m_icon, 2.f);
    // Needs both sprites, so it comes last.
    placeIcon();
}

ActionPointer::~ActionPointer() = default;

std::shared_ptr<ActionPointer> ActionPointer::create(int direction, float scale) {
    auto pointer = std::make_shared<ActionPointer>(direction, scale);
    pointer->init();
    return pointer;
}

// Shifts the icon towards the arrow's tail, away from the tip. At scale 2 the lift is 10, so on an
// arrow 100 high the icon centre is at 60 when pointing down and 40 when pointing up.
void ActionPointer::placeIcon() {
    const int w = m_arrow->getWidth();
    const int h = m_arrow->getHeight();
    const int side = static_cast<int>(4.f * m_scale);
    const int lift = static_cast<int>(5.f * m_scale);
    switch (m_direction) {
        case 1:
            m_icon->setPosition(side, h / 2, kAlignLeft | kAlignCenterY);
            break;
        case 3:
            m_icon->setPosition(w - side, h / 2, kAlignRight | kAlignCenterY);
            break;
        case 4:
            m_icon->setPosition(w / 2, h / 2 - lift, kAlignCenterX | kAlignCenterY);
            break;
        default:
            m_icon->setPosition(w / 2, h / 2 + lift, kAlignCenterX | kAlignCenterY);
            break;
    }
}

void ActionPointer::update(float dt) {
    // A hidden pointer does not advance its phase, so it resumes the bob where it left off.
    if (m_animating && m_arrow && isVisible() && !isHidden()) {
        // The phase is in degrees and the speed in degrees per second, so 360 gives one full bob a
        // second.
        m_phase += dt * m_speed;
        if (m_phase > 360.f) m_phase -= 360.f;
        // With amplitude 10, a phase of 90 gives offset 10 and 270 gives -10. Vertical arrows
        // therefore move between 0 and 20, and the others between -20 and 0.
        const float offset = std::sin(m_phase * kDegreesToRadians) * m_amplitude;
        if (m_direction == 2 || m_direction == 4)
            m_arrow->setPosition(0, static_cast<int>(std::lround(m_amplitude + offset)),
                                 kAlignLeft | kAlignBottom);
        else
            m_arrow->setPosition(static_cast<int>(std::lround(offset - m_amplitude)), 0,
                                 kAlignLeft | kAlignBottom);
    }
    GUIFrame::update(dt);
}

void ActionPointer::setPressed(bool on) {
    GUIFrame::setPressed(on);
    // Asks the base for the state instead of using the argument, so the tint matches what the base
    // has stored.
    const cocos2d::ccColor3B colour = pressedColour(isPressed());
    if (m_arrow) m_arrow->setColor(colour);
    if (m_icon) m_icon->setColor(colour);
}

void ActionPointer::setIcon(const std::string& path) {
    m_icon->setImage(path, false);
    // The new image may differ in size, so the alignment is applied again.
    placeIcon();
}

void ActionPointer::startAnimation() {
    m_animating = true;
}

void ActionPointer::stopAnimation() {
    // The phase is kept, so a later start continues the same wave.
    m_animating = false;
}

void ActionPointer::setSelected(bool on) {
    // Stored for every direction, even those whose picture does not change.
    m_selected = on;
    if (m_direction != 2 || !m_arrow) return;
    m_arrow->setImage(on ? kArrowBottomSelected : kArrowBottom, false);
}

void ActionPointer::setSpritesOpacity(int opacity) {
    // Clamped before narrowing, as 300 would otherwise wrap to 44.
    const auto value = static_cast<std::uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity));
    if (m_arrow) m_arrow->setOpacity(value);
    if (m_icon) m_icon->setOpacity(value);
}

cocos2d::ccColor3B ActionPointer::pressedColour(bool pressed) {
    const std::uint8_t v = pressed ? 192 : 255;
    return cocos2d::ccColor3B{v, v, v};
}
