/*
 * Reads ships into field bags, reusing the item and buff readers of the item and user records for
 * the cargo and effects nested in a ship.
 */
#include "records/ShipRecords.h"

#include "records/ItemRecords.h"
#include "records/UserRecords.h"

namespace records {

QM_READER(readShipInfoDataMap, AmfMap<ShipInfoData>)

namespace {
const FieldSpec kShipInfoFields[] = {
    {0, "id", readString},         {1, "shipTplId", readInt},       {2, "title", readString},
    {3, "dockId", readInt},        {4, "items", readItemDataMap},   {5, "buffs", readBuffDataLongMap},
    {6, "prevAreaTplId", readInt}, {7, "areaTplId", readInt},       {8, "state", readInt},
    {9, "stateStart", readDouble}, {10, "pauseTime", readDouble},   {11, "stateFinish", readDouble},
    {12, "durability", readInt},   {13, "holderFullness", readInt}, {14, "captain", readString},
};
}  // namespace
}  // namespace records

// The clear keeps a reused bag free of the previous ship's values; the constructor in the header
// also goes through here.
void ShipInfoData::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    records::readFields(bag, source, records::kShipInfoFields);
}
