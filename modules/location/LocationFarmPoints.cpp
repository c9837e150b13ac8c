/*
 * Gathers the farms open to the player first, then matches the farm points and the farm-point
 * groups of one area against them. Both scans write into the same map, so a group whose id equals
 * a point's id replaces that point's text.
 */
#include "modules/location/LocationFarmPoints.h"

#include <vector>

#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kLfpFarmProfId = 1, kLfpFarmCode = 7;                         // "farms"
constexpr PropertyBag::Field kLfpPointAreaId = 1, kLfpPointFarmId = 2, kLfpPointData = 4;  // "farmPoints"
constexpr PropertyBag::Field kLfpGroupAreaId = 2, kLfpGroupFarmId = 3,
                             kLfpGroupData = 4;  // "farmPointGroups"

}  // namespace

bool collectLocationFarmPoints(int areaId, std::map<int, std::string>& shown) {
    // Cleared before the early exit, so a false result leaves no entries of an earlier area.
    shown.clear();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    std::vector<const Farm*> farms;
    // Profession 0 means none is active; without this test, farms with a profession id of 0 would
    // match.
    if (const int prof = user->getActiveFarmProf(); prof != 0)
        for (const auto& entry : world->getFarms())
            if (entry.second.m_fields.getInt(kLfpFarmProfId) == prof) farms.push_back(&entry.second);
    if (user->getClanId() != 0) {
        std::vector<const char*> kinds{"sidians", "lighthouse"};
        // War adds a third kind of farm for as long as it lasts.
        if (user->isClanAtWar()) kinds.push_back("clanWar");
        for (const char* kind : kinds)
            if (const Farm* farm = world->getFarm(world->getEnumValue("farm", kind))) farms.push_back(farm);
    }
    // True only says that the player has a farm; the map can still be empty.
    if (farms.empty()) return false;
    for (const auto& entry : world->getFarmPoints()) {
        const PropertyBag& point = entry.second.m_fields;
        const std::string& description = point.getString(kLfpPointData);
        if (point.getInt(kLfpPointAreaId) != areaId || description.empty()) continue;
        for (const Farm* farm : farms)
            if (farm->m_fields.getInt(kLfpFarmCode) == point.getInt(kLfpPointFarmId))
                shown[entry.first] = description;
    }
    for (const auto& entry : world->getFarmPointGroups()) {
        const PropertyBag& group = entry.second.m_fields;
        // Groups get no test for an empty text, so one without a description is still entered.
        if (group.getInt(kLfpGroupAreaId) != areaId) continue;
        for (const Farm* farm : farms)
            if (farm->m_fields.getInt(kLfpFarmCode) == group.getInt(kLfpGroupFarmId))
                shown[entry.first] = group.getString(kLfpGroupData);
    }
    return true;
}
