/*
 * Builds the spinner from two pictures centred in a frame sized to the back one, then turns the
 * back by elapsed time in update, so the speed does not depend on the frame rate.
 */
#include "gui/widgets/GUISimpleGear.h"

#include "gui/GUISprite.h"

namespace {
const char* const kGearBackImage = "static/data/gui/loader/loader_small_back.png";
const char* const kGearCenterImage = "static/data/gui/loader/loader_small_center.png";
}  // namespace

GUISimpleGear::GUISimpleGear(float degreesPerSecond) : m_degreesPerSecond(degreesPerSecond) {
    m_backSprite = GUISprite::create(kGearBackImage);
    setSize(m_backSprite->getWidth(), m_backSprite->getHeight());
    m_backSprite->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_backSprite, 0.f);

    m_centerSprite = GUISprite::create(kGearCenterImage);
    m_centerSprite->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_centerSprite, 0.f);
}

GUISimpleGear::~GUISimpleGear() = default;

std::shared_ptr<GUISimpleGear> GUISimpleGear::create(float degreesPerSecond) {
    auto gear = std::make_shared<GUISimpleGear>(degreesPerSecond);
    gear->init();
    return gear;
}

void GUISimpleGear::update(float dt) {
    if (isInteractive() && isVisible() && !isHidden()) {
        m_angle += dt * m_degreesPerSecond;
        // At 180 degrees a second, 350 plus a 0.1 s frame gives 368, wrapped to 8. One subtraction
        // is enough while a frame adds no more than a full turn.
        if (m_angle > 360.f) m_angle -= 360.f;
        m_backSprite->setRotation(m_angle);
    }
    GUIFrame::update(dt);
}
