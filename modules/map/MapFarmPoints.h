#pragma once
// The world map's lists of a location's farm points (header only until the world map has a
// library of its own; include it from sources only).

#include <map>
#include <vector>

#include "modules/location/FarmPointKinds.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace WorldMap {

/// The kinds of farm-point lists.
enum FarmPointListKind : int {
    kFarmPointsOfActiveProfession = 0,  // the player's active farming profession; none without one
    kFarmPointsOfClanWar = 1,
    kFarmPointsOfSidians = 2,
};

namespace detail {

constexpr PropertyBag::Field kPointAreaId = 1;  // "farmPoints" "areaId"
constexpr PropertyBag::Field kPointFarmId = 2;  // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmProfId = 1;   // "farms" "profId"

}  // namespace detail

namespace detail {

/// Calls take(id, location) for each farm point of the kind, in ascending id order, on the
/// locations that pass the filter (called first, with the point's location); none for an unknown
/// kind.
template <class LocationFilter, class Take>
void forEachFarmPointOfKind(int kind, LocationFilter&& filter, Take&& take) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    int profession = 0;
    if (kind == kFarmPointsOfActiveProfession) {
        profession = user ? user->getActiveFarmProf() : 0;
        if (profession == 0) return;
    } else if (kind == kFarmPointsOfClanWar) {
        if (!user) return;
    } else if (kind != kFarmPointsOfSidians) {
        return;
    }
    // The profession's farm: the first (by id) of that profession.
    int professionFarm = 0;
    if (kind == kFarmPointsOfActiveProfession) {
        for (const auto& entry : world->getFarms())
            if (entry.second.m_fields.getInt(detail::kFarmProfId) == profession) {
                professionFarm = static_cast<int>(entry.first);
                break;
            }
    }
    for (const auto& entry : world->getFarmPoints()) {
        const FarmPoint& point = entry.second;
        const int locationId = point.m_fields.getInt(detail::kPointAreaId);
        if (!filter(locationId)) continue;
        bool match = false;
        switch (kind) {
            case kFarmPointsOfActiveProfession: {
                const int farmId = point.m_fields.getInt(detail::kPointFarmId);
                match = farmId == professionFarm && world->getFarm(farmId);
                break;
            }
            case kFarmPointsOfClanWar:
                match = user->isClanWarFarmPoint(static_cast<int>(entry.first));
                break;
            default:
                match = isSidiansFarmPoint(&point);
                break;
        }
        if (match) take(static_cast<int>(entry.first), locationId);
    }
}

}  // namespace detail

/// The ids (ascending) of the location's farm points of the kind; empty for an unknown kind.
inline std::vector<int> locationFarmPoints(int locationId, int kind) {
    std::vector<int> ids;
    detail::forEachFarmPointOfKind(
        kind, [locationId](int location) { return location == locationId; },
        [&ids](int id, int) { ids.push_back(id); });
    return ids;
}

/// locationFarmPoints of every location at once, in one pass over the farm points: the
/// locations without a point of the kind are absent.
inline std::map<int, std::vector<int>> farmPointsByLocation(int kind) {
    std::map<int, std::vector<int>> byLocation;
    detail::forEachFarmPointOfKind(
        kind, [](int) { return true; }, [&byLocation](int id, int location) { byLocation[location].push_back(id); });
    return byLocation;
}

}  // namespace WorldMap
