#pragma once
// Ships of the player's dock.

#include "records/FieldReaders.h"

/// One ship (bag record): 0 "id" string; 1 "shipTplId" int; 2 "title" string; 3 "dockId" int;
/// 4 "items" AmfMap<ItemData>; 5 "buffs" AmfLongMap<BuffData>; 6 "prevAreaTplId", 7 "areaTplId",
/// 8 "state" int; 9 "stateStart", 10 "pauseTime", 11 "stateFinish" double; 12 "durability",
/// 13 "holderFullness" int; 14 "captain" string.
struct ShipInfoData : records::BagRecord {
    ShipInfoData() = default;
    explicit ShipInfoData(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Empties the bag and reads the fifteen fields.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
};

namespace records {
void readShipInfoDataMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
