#pragma once
// Moderation and tracking events: punishment templates, gags, tracking of another player.

#include "protocol/events/EventMacros.h"
#include "protocol/events/PayloadRecords.h"

/// "punishmentInfo": 0 "punishments" AmfLongMap<PunishmentTpl>.
QM_BAG_EVENT(PunishmentInfoEvent, 139);
/// "userTrackingFinished": 0 "nick" string.
QM_BAG_EVENT(UserTrackingFinishedEvent, 175);

/// "gagSet": the gag's fields sit at the top level of the event object (GagSet part).
class GagSetEvent : public BaseEvent, public GagSet {
public:
    static constexpr int kType = 140;
    explicit GagSetEvent(const core::Amf& data);
};

/// "gagUnset": "reason" and "author" only (GagUnset part).
class GagUnsetEvent : public BaseEvent, public GagUnset {
public:
    static constexpr int kType = 141;
    explicit GagUnsetEvent(const core::Amf& data);
};

/// "userTrackingUpdated": the tracking record, read from the top level of the event object.
class UserTrackingUpdatedEvent : public BaseEvent {
public:
    static constexpr int kType = 174;
    explicit UserTrackingUpdatedEvent(const core::Amf& data);
    virtual const UserTracking& getTracking() const { return m_tracking; }
    virtual void setTracking(const UserTracking& tracking) { m_tracking = tracking; }

private:
    UserTracking m_tracking;
};
