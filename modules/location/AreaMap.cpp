#include "modules/location/AreaMap.h"

#include "game/script/ScriptClient.h"
#include "world/World.h"

void AreaMap::startAreaChangeDelay() {
    const int delay = World::getInstance()->getSettings().m_fields.getInt(34);
    m_areaChangeDelayEnd = getServerTime() + delay;
}
