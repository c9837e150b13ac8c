// Farm look-ups: what fits a farm point, which animals can be hunted there, and where an item
// can be gathered.
#include <list>

#include "world/World.h"

namespace {
// FarmPoint fields.
constexpr PropertyBag::Field kPointAreaId = 1;
constexpr PropertyBag::Field kPointFarmId = 2;
constexpr PropertyBag::Field kPointTypeId = 3;
constexpr PropertyBag::Field kPointResourceId = 7;
// Farm fields.
constexpr PropertyBag::Field kFarmCode = 7;
// FarmSeed and FarmImprove fields (the same indexes).
constexpr PropertyBag::Field kOfFarmId = 1;
constexpr PropertyBag::Field kOfPointTypeId = 4;
constexpr PropertyBag::Field kSeedResourceTplId = 6;
// FarmBot fields.
constexpr PropertyBag::Field kBotId = 0;
constexpr PropertyBag::Field kBotFarmId = 1;
constexpr PropertyBag::Field kBotTplId = 2;
constexpr PropertyBag::Field kBotQuality = 3;
constexpr PropertyBag::Field kBotPointTypeId = 4;
constexpr PropertyBag::Field kBotNoHunter = 5;
// FarmResource fields.
constexpr PropertyBag::Field kResourceItemTplId = 2;
constexpr PropertyBag::Field kResourcePointTypeId = 4;

/// Rows of the point's farm whose type is 0 (any) or the point's.
template <class Table, class Row>
void appendFitting(const FarmPoint* point, const Table& table, std::list<const Row*>& out) {
    // Without a point the list stays as the caller passed it, since nothing here clears it.
    if (!point) return;
    const int farmId = point->m_fields.getInt(kPointFarmId);
    const int typeId = point->m_fields.getInt(kPointTypeId);
    // The pointers put in the list refer to the table's own entries, so they hold only while those
    // entries stay in the table.
    for (const auto& entry : table) {
        const PropertyBag& row = entry.second.m_fields;
        if (row.getInt(kOfFarmId) != farmId) continue;
        const int rowType = row.getInt(kOfPointTypeId);
        // With a point of type 3, rows of its farm with type 0 or 3 pass and a row with type 5 is
        // left out.
        if (rowType == 0 || rowType == typeId) out.push_back(&entry.second);
    }
}
}  // namespace

// Appends to the list without clearing it, so a caller that reuses a list must empty it first.
void World::findFarmSeeds(const FarmPoint* point, std::list<const FarmSeed*>& out) const {
    appendFitting(point, getFarmSeeds(), out);
}

void World::findFarmImproves(const FarmPoint* point, std::list<const FarmImprove*>& out) const {
    appendFitting(point, getFarmImproves(), out);
}

// Appends copies, so changing a result leaves the table alone. The type must match exactly: a bot
// row with type 0 fits only a point of type 0, unlike the seed and improvement rows above.
void World::findFarmBots(const FarmPoint& point, std::list<FarmBot>& out) const {
    const auto& areaBots = getAreaBotTplIds();
    auto area = areaBots.find(point.m_fields.getInt(kPointAreaId));
    // An area without an entry in the index has no animals to hunt, and the list is then left
    // unsorted as well.
    if (area == areaBots.end()) return;
    const int farmId = point.m_fields.getInt(kPointFarmId);
    const int typeId = point.m_fields.getInt(kPointTypeId);
    for (const auto& entry : getFarmBots()) {
        const PropertyBag& bot = entry.second.m_fields;
        // A bot also needs its template among those of the point's area; matching the farm and
        // type is not enough.
        if (bot.getBool(kBotNoHunter) || area->second.count(bot.getInt(kBotTplId)) == 0) continue;
        if (bot.getInt(kBotFarmId) == farmId && bot.getInt(kBotPointTypeId) == typeId)
            out.push_back(entry.second);
    }
    // std::list::sort is a stable merge sort.
    out.sort([](const FarmBot& a, const FarmBot& b) {
        // Lowest quality first, with the id settling ties: (quality 2, id 5), (1, 9), (2, 3) come
        // out as (1, 9), (2, 3), (2, 5). The sort covers the whole list, including entries the
        // caller had in it before.
        const int qa = a.m_fields.getInt(kBotQuality);
        const int qb = b.m_fields.getInt(kBotQuality);
        if (qa != qb) return qa < qb;
        return a.m_fields.getInt(kBotId) < b.m_fields.getInt(kBotId);
    });
}

// Appends copies in table order and keeps what the list already holds.
void World::findFarmPointsByType(int farmPointTypeId, std::list<FarmPoint>& out) const {
    for (const auto& entry : getFarmPoints())
        if (entry.second.m_fields.getInt(kPointTypeId) == farmPointTypeId) out.push_back(entry.second);
}

// Replaces the list, unlike the look-ups above, and returns pointers into the farm point table. A
// point is added once per matching seed or resource row, so the same pointer can occur more than
// once.
void World::findFarmPointsForItem(int itemTplId, std::list<const FarmPoint*>& out) const {
    out.clear();
    const int gardening = getEnumValue("farm", "farmer");
    for (const auto& entry : getFarmPoints()) {
        const FarmPoint& point = entry.second;
        const Farm* farm = getFarm(point.m_fields.getInt(kPointFarmId));
        if (!farm) continue;
        // A non-zero resource id decides alone: the continue below keeps such a point from being
        // matched by type, even when its resource is not found or gives another item.
        if (const int resourceId = point.m_fields.getInt(kPointResourceId)) {
            const FarmResource* resource = getFarmResource(resourceId);
            if (resource && resource->m_fields.getInt(kResourceItemTplId) == itemTplId) out.push_back(&point);
            continue;
        }
        const int typeId = point.m_fields.getInt(kPointTypeId);
        // The farm's code picks the table: seeds for a farm with the gardening code, resources for
        // the others. Type 0 is no wildcard in either loop.
        if (farm->m_fields.getInt(kFarmCode) == gardening) {
            for (const auto& seed : getFarmSeeds())
                if (seed.second.m_fields.getInt(kSeedResourceTplId) == itemTplId &&
                    seed.second.m_fields.getInt(kOfPointTypeId) == typeId)
                    out.push_back(&point);
        } else {
            for (const auto& resource : getFarmResources())
                if (resource.second.m_fields.getInt(kResourceItemTplId) == itemTplId &&
                    resource.second.m_fields.getInt(kResourcePointTypeId) == typeId)
                    out.push_back(&point);
        }
    }
}
