#pragma once
// The links of the large generated world in the client's tables, for the location benchmarks.

#include <utility>

#include "tests/support/GeneratedWorldFacts.h"
#include "world/World.h"

namespace qm::bench {

/// Stores the links of the generated world of `areaCount` locations (id, ends, cost, vigour).
inline void storeGeneratedAreaLinks(int areaCount) {
    namespace dc = qm::devcontent;
    AmfLongMap<AreaLink> links;
    for (int id = 1; id <= dc::areaLinkCount(areaCount); ++id) {
        const dc::AreaLinkFacts facts = dc::areaLinkFacts(id, areaCount);
        if (facts.id == 0) continue;
        core::Amf record(core::AmfKind::Array);
        record["id"] = id;
        record["fromId"] = facts.fromId;
        record["toId"] = facts.toId;
        record["cost"] = facts.cost;
        record["agilAmount"] = facts.agilAmount;
        links[id] = AreaLink(record);
    }
    World::getInstance()->setAreaLinks(std::move(links));
}

}  // namespace qm::bench
