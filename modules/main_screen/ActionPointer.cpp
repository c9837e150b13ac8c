/*
 * Composes a hint strip from separate sprites and a label, renders them once into a texture and
 * shows that texture as a single sprite. show() lays out the parts, bakes them and sets the clock;
 * update() then derives the opacity from the time left and removes the strip when it runs out. The
 * sprite and its texture are kept and dropped as a pair, and a missing strip means there is
 * nothing to fade or tint.
 */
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

const char* const kStripLeft = "static/data/gui/follow/actionLeft.png";
const char* const kStripCentre = "static/data/gui/follow/taskPanelCenter.png";
const char* const kStripRight = "static/data/gui/follow/taskPanelRight.png";
const char* const kStripFont = "static/data/font/normal.fnt";

}  // namespace

// ---------------------------------------------------------------------------------------------
// TaskListActionPointer

TaskListActionPointer::TaskListActionPointer() = default;

TaskListActionPointer::~TaskListActionPointer() = default;

std::shared_ptr<TaskListActionPointer> TaskListActionPointer::create() {
    auto pointer = std::make_shared<TaskListActionPointer>();
    pointer->init();
    return pointer;
}

// The sprite is detached from the widget before the references go; otherwise the child list would
// still hold it. Calling this without a strip is harmless.
void TaskListActionPointer::removeStrip() {
    if (m_strip) removeChild(m_strip);
    m_strip.reset();
    m_texture.reset();
}

void TaskListActionPointer::show(int id, const std::string& iconPath, const std::string& text,
                                 float duration) {
    using Gui::Units::S;
    // Closes and clears the previous hint first, so a second call during a running hint restarts
    // cleanly with one strip.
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
    // The icon's right edge lies 10 units inside the arrow, so the icon overlaps the arrow image.
    icon->setPosition(leftWidth - S(10.f), y, kAlignRight | kAlignCenterY);
    // Stretches the centre to the text: a 200-pixel label over a 50-pixel image gives a scale of
    // 4. The check avoids dividing by zero for an image without width.
    if (centre->getImageWidth() > 0)
        centre->setScaleX(static_cast<float>(labelWidth) / static_cast<float>(centre->getImageWidth()));
    centre->setPosition(leftWidth, y, leftMiddle);
    right->setPosition(leftWidth + labelWidth - S(4.f), y, leftMiddle);
    label->setPosition(leftWidth, y, leftMiddle);

    auto canvas = GUIFrame::create(width, height);
    // Children are added from back to front, with the label last so that the background does not
    // cover it.
    canvas->addChild(left)->addChild(icon)->addChild(centre)->addChild(right)->addChild(label);
    m_texture = createRenderTexture("QUESTPOINTER", static_cast<float>(width), static_cast<float>(height),
                                    cocos2d::CCTexture2D::kFormatRGBA8888);
    if (m_texture) {
        canvas->renderContentTo(
            m_texture, cocos2d::CCRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height)));
        m_strip = GUISprite::create(m_texture->getTexture());
        m_strip->setScale(1.f);
        // Render texture content comes out upside down when drawn as a sprite, so it is flipped
        // back.
        m_strip->setFlipY(true);
        m_strip->setPosition(0, y, leftMiddle);
        // Starts invisible, so nothing flashes at full strength before the first update sets the
        // opacity.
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
        // With a duration of 10 the edge is 1. At 9.5 left, 0.5 of 1 has passed in the fade-in; at
        // 0.25 left, 0.75 of 1 has passed in the fade-out. A duration of 0 meets neither strict
        // comparison, so the zero edge is never used as a divisor.
        const float edge = 0.1f * total;
        float opacity = 1.f;
        if (t > 0.9f * total)
            opacity = Utils::interpolate(0.f, 1.f, total - t, edge);
        else if (t < edge)
            opacity = Utils::interpolate(1.f, 0.f, edge - t, edge);
        m_strip->setOpacity(static_cast<std::uint8_t>(static_cast<int>(opacity * 255.f)));
        // Time is taken off after the opacity is set, so the first update draws the very start of
        // the fade.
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
    // Reads the state back from the widget instead of using the argument, so the tint follows what
    // the base class accepted.
    if (m_strip) m_strip->setColor(ActionPointer::pressedColour(isPressed()));
}
