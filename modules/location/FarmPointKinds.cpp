#include "modules/location/FarmPointKinds.h"

#include "world/World.h"

namespace {

constexpr PropertyBag::Field kFarmPointFarmId = 2;  // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmCode = 7;         // "farms" "code"

bool hasFarmCode(const FarmPoint* point, const char* code) {
    if (!point) return false;
    const World* world = World::getInstance();
    // A missing farm is no kind: read as code 0 it would match every constant the world lacks.
    const Farm* farm = world->getFarm(point->m_fields.getInt(kFarmPointFarmId));
    return farm && farm->m_fields.getInt(kFarmCode) == world->getEnumValue("farm", code);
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
