#include "modules/main_screen/ActionPointer.h"

#include "gui/GUISprite.h"

ActionPointer::ActionPointer(int direction, float scale) : m_direction(direction) {
    const bool sideways = direction == 1 || direction == 3;
    m_arrow = GUISprite::create(sideways ? "static/data/gui/follow/actionRight.png"
                                         : "static/data/gui/follow/actionBottom.png");
    m_arrow->setScale(scale);
    if (direction == 3) m_arrow->setFlipX(true);
    if (direction == 4) m_arrow->setFlipY(true);
    const int w = static_cast<int>(m_arrow->getImageWidth() * scale);
    const int h = static_cast<int>(m_arrow->getImageHeight() * scale);
    setSize(w, h);
    m_arrow->setPosition(0, 0, kAlignLeft | kAlignBottom);
    addChild(m_arrow, 0.f, 0);
    m_icon = GUISprite::create();
    m_icon->setScale(scale);
    m_icon->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_icon, 1.f, 0);
}

ActionPointer::~ActionPointer() = default;

std::shared_ptr<ActionPointer> ActionPointer::create(int direction, float scale) {
    auto pointer = std::make_shared<ActionPointer>(direction, scale);
    pointer->init();
    return pointer;
}

void ActionPointer::setIcon(const std::string& path) {
    m_icon->setImage(path, false);
    m_icon->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

void ActionPointer::startAnimation() {
    m_animating = true;
}

void ActionPointer::stopAnimation() {
    m_animating = false;
}
