#include "protocol/events/ModerationEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kPunishmentInfoEventFields[] = {
    {0, "punishments", readPunishmentTplLongMap},
};
const FieldSpec kUserTrackingFinishedEventFields[] = {
    {0, "nick", readString},
};

}  // namespace

QM_BAG_EVENT_READER(PunishmentInfoEvent, kPunishmentInfoEventFields)
QM_BAG_EVENT_READER(UserTrackingFinishedEvent, kUserTrackingFinishedEventFields)

GagSetEvent::GagSetEvent(const core::Amf& data) : BaseEvent(data, kType) {
    records::readFields(GagSet::m_fields, data, records::kGagSetFields);
}

GagUnsetEvent::GagUnsetEvent(const core::Amf& data) : BaseEvent(data, kType) {
    records::readFields(GagUnset::m_fields, data, records::kGagUnsetFields);
}

UserTrackingUpdatedEvent::UserTrackingUpdatedEvent(const core::Amf& data) : BaseEvent(data, kType) {
    UserTracking tracking(data);
    m_tracking = std::move(tracking);
}

namespace events {

EventTable moderationEventTable() {
    static const EventEntry entries[] = {
        {"punishmentInfo", PunishmentInfoEvent::kType, makeEvent<PunishmentInfoEvent>},
        {"userTrackingFinished", UserTrackingFinishedEvent::kType, makeEvent<UserTrackingFinishedEvent>},
        {"gagSet", GagSetEvent::kType, makeEvent<GagSetEvent>},
        {"gagUnset", GagUnsetEvent::kType, makeEvent<GagUnsetEvent>},
        {"userTrackingUpdated", UserTrackingUpdatedEvent::kType, makeEvent<UserTrackingUpdatedEvent>},
    };
    return tableOf(entries);
}

}  // namespace events
