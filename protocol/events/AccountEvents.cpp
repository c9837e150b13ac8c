#include "protocol/events/AccountEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kResetFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kGuestExceededFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kItemInfoFields[] = {
    {0, "id", readString},
    {1, "itemTplId", readInt},
    {2, "slot", readInt},
    {3, "place", readItemPlaceType},
    {4, "createTime", readDouble},
    {5, "expireTime", readDouble},
    {6, "durability", readInt},
    {7, "broken", readBool},
    {8, "bindOnEquip", readBool},
    {9, "trade", readInt},
    {10, "clanItem", readInt},
    {11, "enchantsInfo", readEnchantsInfo},
    {12, "charge", readInt},
    {13, "target", readOptionalItemTarget},
    {14, "tradable", readOptionalBool},
};

}  // namespace

QM_BAG_EVENT_READER(Reset, kResetFields)
QM_BAG_EVENT_READER(GuestExceeded, kGuestExceededFields)
QM_BAG_EVENT_READER(ItemInfo, kItemInfoFields)

DragonRecord::DragonRecord(const core::Amf& source) {
    records::readFields(m_fields, source, records::kDragonFields);
}

void records::readOptionalDragonRecord(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<DragonRecord>(b, s, i, k);
}

DragonInfo::DragonInfo(const core::Amf& data) : BaseEvent(data, kType) {
    DragonRecord dragon(data);
    m_dragon = std::move(dragon);
}

namespace events {

EventTable accountEventTable() {
    static const EventEntry entries[] = {
        {"newLogin", NewLogin::kType, makeEvent<NewLogin>},
        {"reset", Reset::kType, makeEvent<Reset>},
        {"guestExceeded", GuestExceeded::kType, makeEvent<GuestExceeded>},
        {"itemInfo", ItemInfo::kType, makeEvent<ItemInfo>},
        {"dragonInfo", DragonInfo::kType, makeEvent<DragonInfo>},
    };
    return tableOf(entries);
}

}  // namespace events
