#include "gui/widgets/GUISimpleGear.h"

#include "gui/GUISprite.h"

GUISimpleGear::GUISimpleGear(float speed) : m_speed(speed) {
    m_wheel = GUISprite::create("static/data/gui/loading/gear.png");
    setSize(m_wheel->getWidth(), m_wheel->getHeight());
    m_wheel->setLayoutIgnored(true);
    m_wheel->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_wheel);
}

GUISimpleGear::~GUISimpleGear() = default;

std::shared_ptr<GUISimpleGear> GUISimpleGear::create(float speed) {
    auto gear = std::make_shared<GUISimpleGear>(speed);
    gear->init();
    return gear;
}

void GUISimpleGear::update(float dt) {
    if (isOpen() && isVisible()) {
        float angle = m_wheel->getRotation() + m_speed * dt;
        while (angle >= 360.f) angle -= 360.f;
        m_wheel->setRotation(angle);
    }
    GUIFrame::update(dt);
}
