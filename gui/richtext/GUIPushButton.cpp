/*
 * Builds two sprite children, hides the pressed one and from then on swaps their visibility. The
 * frame's pressed and selected states decide: both setters store the new state in the base class
 * first, because showImages reads it back, and isDown then just looks at which sprite is visible.
 */
#include "gui/richtext/GUIPushButton.h"

#include "gui/GUISprite.h"

GUIPushButton::GUIPushButton(const std::string& normalImage, const std::string& pressedImage, bool toggle)
    : m_toggle(toggle) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    setIgnoreInput(false);
    m_normalImage = GUISprite::create(normalImage);
    m_pressedImage = GUISprite::create(pressedImage);
    m_pressedImage->setVisible(false);
    addChild(m_normalImage);
    addChild(m_pressedImage);
}

GUIPushButton::~GUIPushButton() = default;

std::shared_ptr<GUIPushButton> GUIPushButton::create(const std::string& normalImage,
                                                     const std::string& pressedImage, bool toggle) {
    auto button = std::make_shared<GUIPushButton>(normalImage, pressedImage, toggle);
    button->init();
    return button;
}

void GUIPushButton::showImages() {
    if (!m_normalImage || !m_pressedImage) return;
    const bool down = isPressed() || isSelected();
    m_pressedImage->setVisible(down);
    m_normalImage->setVisible(!down);
}

void GUIPushButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    showImages();
}

void GUIPushButton::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // For a plain button a change of selection leaves the picture alone until the next setPressed.
    if (m_toggle) showImages();
}

bool GUIPushButton::isDown() const {
    return m_pressedImage && m_pressedImage->isVisible();
}
