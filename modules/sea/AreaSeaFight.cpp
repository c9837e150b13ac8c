#include "modules/sea/AreaSeaFight.h"

AreaSeaFight::~AreaSeaFight() = default;

void AreaSeaFight::setup(const std::shared_ptr<TSWFDefinition>& definition) {
    m_definition = definition;
    m_touches.clear();
    m_ready = true;
}

void AreaSeaFight::reset() {
    clearObjects();
    m_definition.reset();
    m_ready = false;
}

void AreaSeaFight::clearObjects() {
    ++m_clearCount;
    m_touches.clear();
}

void AreaSeaFight::handleTouch(const cocos2d::CCPoint& point) {
    m_touches.push_back(point);
}
