#include "modules/location/FarmPointKinds.h"

#include "world/World.h"

namespace {

constexpr PropertyBag::Field kFarmPointFarmId = 2;  // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmCode = 7;         // "farms" "code"

bool hasFarmCode(const FarmPoint* point, const char* code) {
    if (!point) return false;
    const World* world = World::getInstance();
    const Farm* farm = world->getFarm(point->m_fields.getInt(kFarmPointFarmId));
    const int farmCode = farm ? farm->m_fields.getInt(kFarmCode) : 0;
    return farmCode == world->getEnumValue("farm", code);
}

}  // namespace

bool isSidiansFarmPoint(const FarmPoint* point) {
    return hasFarmCode(point, "sidians");
}

bool isClanWarFarmPoint(const FarmPoint* point) {
    return hasFarmCode(point, "clanWar");
}

bool isLighthouseFarmPoint(const FarmPoint* point) {
    return hasFarmCode(point, "lighthouse");
}
