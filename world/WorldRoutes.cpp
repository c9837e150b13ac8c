// The area-link index and the cheapest route between two areas (by money or by stamina).

#include <climits>

#include "world/World.h"

namespace {

/// What a route search knows of one area: the link it was reached by and the summed weight.
struct RouteBestEntry {
    int viaLinkId = 0;
    int total = 0;
};

/// a + b for a >= 0 and b >= 1, held at INT_MAX instead of overflowing.
int addRouteWeight(int total, int weight) {
    return total > INT_MAX - weight ? INT_MAX : total + weight;
}

}  // namespace

void World::indexAreaLinks() {
    m_data.m_areaLinksByArea.clear();
    for (const auto& entry : m_data.areaLinks) {
        const AreaLink& link = entry.second;
        if (link.getToId() != 0 && (link.getAgilAmount() > 0 || link.getCost() > 0))
            m_data.m_areaLinksByArea[link.getFromId()].push_back(entry.first);
    }
}

int World::findAreaPathByCost(int startAreaId, int targetAreaId, int kind, std::list<int>& path) const {
    return findAreaPath(startAreaId, targetAreaId, kind, path, true);
}

int World::findAreaPathByAgilAmount(int startAreaId, int targetAreaId, int kind, std::list<int>& path) const {
    return findAreaPath(startAreaId, targetAreaId, kind, path, false);
}

int World::findAreaPath(int startAreaId, int targetAreaId, int kind, std::list<int>& path,
                        bool byCost) const {
    // Label-correcting relaxation over a FIFO queue: an area is queued again whenever a strictly
    // cheaper way to it is found, so on a tie the route found first stays.
    path.clear();
    std::list<int> queue{startAreaId};
    std::map<int, RouteBestEntry> best;
    best[startAreaId] = RouteBestEntry{startAreaId, 0};
    while (!queue.empty()) {
        const int area = queue.front();
        queue.pop_front();
        if (area == targetAreaId) continue;
        auto outgoing = m_data.m_areaLinksByArea.find(area);
        if (outgoing == m_data.m_areaLinksByArea.end()) continue;
        const int reached = best[area].total;
        for (int linkId : outgoing->second) {
            auto found = m_data.areaLinks.find(linkId);
            if (found == m_data.areaLinks.end()) continue;
            const AreaLink& link = found->second;
            const int weight = byCost ? link.getCost() : link.getAgilAmount();
            if (weight < 1) continue;
            if (link.getKind() != 0 && link.getKind() != kind) continue;
            const int next = addRouteWeight(reached, weight);
            auto known = best.find(link.getToId());
            if (known == best.end()) {
                best.emplace(link.getToId(), RouteBestEntry{linkId, next});
            } else if (next < known->second.total) {
                known->second = RouteBestEntry{linkId, next};
            } else {
                continue;
            }
            queue.push_back(link.getToId());
        }
    }
    auto target = best.find(targetAreaId);
    if (target == best.end()) return 0;
    const int total = target->second.total;
    if (startAreaId == targetAreaId) return total;
    // Back from the target along the links the areas were reached by; no route is longer than
    // the number of areas reached.
    int current = targetAreaId;
    for (std::size_t steps = 0; steps < best.size(); ++steps) {
        auto entry = best.find(current);
        if (entry == best.end()) break;
        path.push_front(entry->second.viaLinkId);
        auto link = m_data.areaLinks.find(entry->second.viaLinkId);
        if (link == m_data.areaLinks.end()) break;
        current = link->second.getFromId();
        if (current == startAreaId) break;
    }
    return total;
}
