#include "modules/main_screen/ActionPointer.h"

#include <cmath>

#include "core/utils/Format.h"
#include "engine/base/CCGeometry.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "resources/RenderTextureFactory.h"

namespace {

const char* const kArrowRight = "static/data/gui/follow/actionRight.png";
const char* const kArrowBottom = "static/data/gui/follow/actionBottom.png";
const char* const kArrowBottomSelected = "static/data/gui/follow/actionBottomSelected.png";
const char* const kStripLeft = "static/data/gui/follow/actionLeft.png";
const char* const kStripCentre = "static/data/gui/follow/taskPanelCenter.png";
const char* const kStripRight = "static/data/gui/follow/taskPanelRight.png";
const char* const kStripFont = "static/data/font/normal.fnt";

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

cocos2d::ccColor3B pressedColour(bool pressed) {
    const std::uint8_t v = pressed ? 192 : 255;
    return cocos2d::ccColor3B{v, v, v};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionPointer

ActionPointer::ActionPointer(int direction, float scale) : m_direction(direction), m_scale(scale) {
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
    m_arrow->cocos2d::CCNode::addChild(m_icon, 2.f);
    placeIcon();
}

ActionPointer::~ActionPointer() = default;

std::shared_ptr<ActionPointer> ActionPointer::create(int direction, float scale) {
    auto pointer = std::make_shared<ActionPointer>(direction, scale);
    pointer->init();
    return pointer;
}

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
    if (m_animating && m_arrow && isVisible() && !isHidden()) {
        m_phase += dt * m_speed;
        if (m_phase > 360.f) m_phase -= 360.f;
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
    const cocos2d::ccColor3B colour = pressedColour(isPressed());
    if (m_arrow) m_arrow->setColor(colour);
    if (m_icon) m_icon->setColor(colour);
}

void ActionPointer::setIcon(const std::string& path) {
    m_icon->setImage(path, false);
    placeIcon();
}

void ActionPointer::startAnimation() {
    m_animating = true;
}

void ActionPointer::stopAnimation() {
    m_animating = false;
}

void ActionPointer::setSelected(bool on) {
    m_selected = on;
    if (m_direction != 2 || !m_arrow) return;
    m_arrow->setImage(on ? kArrowBottomSelected : kArrowBottom, false);
}

void ActionPointer::setSpritesOpacity(int opacity) {
    const auto value = static_cast<std::uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity));
    if (m_arrow) m_arrow->setOpacity(value);
    if (m_icon) m_icon->setOpacity(value);
}

// ---------------------------------------------------------------------------------------------
// TaskListActionPointer

TaskListActionPointer::TaskListActionPointer() = default;

TaskListActionPointer::~TaskListActionPointer() = default;

std::shared_ptr<TaskListActionPointer> TaskListActionPointer::create() {
    auto pointer = std::make_shared<TaskListActionPointer>();
    pointer->init();
    return pointer;
}

void TaskListActionPointer::removeStrip() {
    if (m_strip) removeChild(m_strip);
    m_strip.reset();
    m_texture.reset();
}

void TaskListActionPointer::show(int id, const std::string& iconPath, const std::string& text,
                                 float duration) {
    using Gui::Units::S;
    close();
    m_id = id;
    removeStrip();

    auto left = GUISprite::create(kStripLeft);
    auto centre = GUISprite::create(kStripCentre);
    auto right = GUISprite::create(kStripRight);
    auto icon = GUISprite::create(iconPath);
    auto label = GUILabel::create(text, kStripFont, 0, 0, false);
    label->setColor(32, 16, 8);

    const int leftWidth = left->getWidth();
    const int labelWidth = label->getWidth();
    m_textLeft = leftWidth;
    m_textWidth = labelWidth;
    const int width = leftWidth + labelWidth + right->getWidth();
    const int height = left->getHeight();
    setSize(width, height);
    const int y = height / 2;
    const std::uint32_t leftMiddle = kAlignLeft | kAlignCenterY;
    left->setPosition(0, y, leftMiddle);
    icon->setPosition(leftWidth - S(10.f), y, kAlignRight | kAlignCenterY);
    if (centre->getImageWidth() > 0)
        centre->setScaleX(static_cast<float>(labelWidth) / static_cast<float>(centre->getImageWidth()));
    centre->setPosition(leftWidth, y, leftMiddle);
    right->setPosition(leftWidth + labelWidth - S(4.f), y, leftMiddle);
    label->setPosition(leftWidth, y, leftMiddle);

    auto canvas = GUIFrame::create(width, height);
    canvas->addChild(left)->addChild(icon)->addChild(centre)->addChild(right)->addChild(label);
    m_texture = createRenderTexture("QUESTPOINTER", static_cast<float>(width), static_cast<float>(height),
                                    cocos2d::CCTexture2D::kFormatRGBA8888);
    if (m_texture) {
        canvas->renderContentTo(
            m_texture, cocos2d::CCRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)));
        m_strip = GUISprite::create(m_texture->getTexture());
        m_strip->setScale(1.f);
        m_strip->setFlipY(true);
        m_strip->setPosition(0, y, leftMiddle);
        m_strip->setOpacity(0);
        addChild(m_strip);
        open();
    }
    m_timeLeft = duration;
    m_duration = duration;
}

void TaskListActionPointer::update(float dt) {
    if (isOpen() && m_strip) {
        const float total = m_duration;
        const float t = m_timeLeft;
        const float edge = 0.1f * total;
        float opacity = 1.f;
        if (t > 0.9f * total)
            opacity = Utils::interpolate(0.f, 1.f, total - t, edge);
        else if (t < edge)
            opacity = Utils::interpolate(1.f, 0.f, edge - t, edge);
        m_strip->setOpacity(static_cast<std::uint8_t>(static_cast<int>(opacity * 255.f)));
        m_timeLeft -= dt;
        if (m_timeLeft < 0.f) {
            m_timeLeft = 0.f;
            removeStrip();
            close();
        }
    }
    GUIWidget::update(dt);
}

void TaskListActionPointer::setPressed(bool on) {
    GUIWidget::setPressed(on);
    if (m_strip) m_strip->setColor(pressedColour(isPressed()));
}
