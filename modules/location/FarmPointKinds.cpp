#include "modules/location/FarmPointKinds.h"

#include "world/World.h"

namespace {
constexpr PropertyBag::Field kFarmPointFarmId = 2;  // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmCode = 7;         // "farms" "code"
}  // namespace

bool isSidiansFarmPoint(const FarmPoint* point) {
    if (!point) return false;
    const World* world = World::getInstance();
    const Farm* farm = world->getFarm(point->m_fields.getInt(kFarmPointFarmId));
    if (!farm) return false;
    return farm->m_fields.getInt(kFarmCode) == world->getEnumValue("farm", "sidians");
}
