/*
 * Reads the ship events whose payload is a flat list of fields and lists them by event name for
 * dispatch. shipEventTable leads from a name to a class, and that class fills its bag from the
 * table bound to it by QM_BAG_EVENT_READER. Index, key and reader in a row must fit both the
 * payload and the code that uses the bag.
 */
#include "protocol/events/ShipEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kShipDropFields[] = {
    {0, "shipId", readString},
};
const FieldSpec kShipItemDropFields[] = {
    {0, "shipId", readString},
    {1, "id", readString},
};
const FieldSpec kShipsDetectedFields[] = {
    {0, "ships", readShipDetectedDataLongMap},
};
// The ids are ints inside a map, while "shipId" in the other tables here is a string, so comparing
// the two needs a conversion.
const FieldSpec kShipsDisappearedFields[] = {
    {0, "ids", readIntLongMap},
};
// "clan" is 1 and "title" is 2 here; the shipInvite event also has "areaId" at 1, which puts them
// at 2 and 3 there.
const FieldSpec kShipInviteExpiredFields[] = {
    {0, "shipId", readString},
    {1, "clan", readBaseUserClan},
    {2, "title", readString},
};
const FieldSpec kShipInviteDeclinedFields[] = {
    {0, "shipId", readString},
    {1, "nick", readString},
};
const FieldSpec kDropShipBuffFields[] = {
    {0, "shipId", readString},
    {1, "id", readInt},
};

}  // namespace

QM_BAG_EVENT_READER(ShipDrop, kShipDropFields)
QM_BAG_EVENT_READER(ShipItemDrop, kShipItemDropFields)
QM_BAG_EVENT_READER(ShipsDetected, kShipsDetectedFields)
QM_BAG_EVENT_READER(ShipsDisappeared, kShipsDisappearedFields)
QM_BAG_EVENT_READER(ShipInviteExpired, kShipInviteExpiredFields)
QM_BAG_EVENT_READER(ShipInviteDeclined, kShipInviteDeclinedFields)
QM_BAG_EVENT_READER(DropShipBuff, kDropShipBuffFields)

namespace events {

EventTable shipEventTable() {
    static const EventEntry entries[] = {
        {"shipDrop", ShipDrop::kType, makeEvent<ShipDrop>},
        {"shipItemDrop", ShipItemDrop::kType, makeEvent<ShipItemDrop>},
        {"shipsDetected", ShipsDetected::kType, makeEvent<ShipsDetected>},
        {"shipsDisappeared", ShipsDisappeared::kType, makeEvent<ShipsDisappeared>},
        {"shipInviteExpired", ShipInviteExpired::kType, makeEvent<ShipInviteExpired>},
        {"shipInviteDeclined", ShipInviteDeclined::kType, makeEvent<ShipInviteDeclined>},
        {"dropShipBuff", DropShipBuff::kType, makeEvent<DropShipBuff>},
    };
    return tableOf(entries);
}

}  // namespace events
