#include "protocol/events/NotificationEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kNotificationEventFields[] = {
    {0, "notificationId", readInt},
    {1, "description", readString},
};
const FieldSpec kEventsInfoEventFields[] = {
    {0, "events", readEventInfoLongMap},
};
const FieldSpec kCalendarDiffEventFields[] = {
    {0, "calendarIn", readCalendarItemLongMap},
    {1, "calendarOut", readIntLongMap},
};
const FieldSpec kBonusInfoEventFields[] = {
    {0, "type", readString},
    {1, "noMoney", readBool},
};
const FieldSpec kUserActionEventFields[] = {
    {0, "action", readAction},
};
const FieldSpec kSocEventFields[] = {
    {0, "action", readString},
    {1, "objectType", readString},
    {2, "objectId", readString},
};
const FieldSpec kDiceInfoFields[] = {
    {0, "id", readInt},
    {1, "tplId", readInt},
    {2, "started", readOptionalDouble},
    {3, "finished", readOptionalDouble},
    {4, "fund", readOptionalInt},
    {5, "players", readOptionalDicePlayerLongMap},
};
const FieldSpec kDiceRollInfoFields[] = {
    {0, "nick", readString},
    {1, "roll", readOptionalIntLongMap},
    {2, "nextRollDices", readOptionalIntLongMap},
    {3, "score", readInt},
    {4, "looser", readBool},
};
const FieldSpec kAchievementInfoFields[] = {
    {0, "id", readInt},
    {1, "createTime", readDouble},
};
const FieldSpec kAchievementDropFields[] = {
    {0, "id", readInt},
};

}  // namespace

QM_BAG_EVENT_READER(NotificationEvent, kNotificationEventFields)
QM_BAG_EVENT_READER(EventsInfoEvent, kEventsInfoEventFields)
QM_BAG_EVENT_READER(CalendarDiffEvent, kCalendarDiffEventFields)
QM_BAG_EVENT_READER(BonusInfoEvent, kBonusInfoEventFields)
QM_BAG_EVENT_READER(UserActionEvent, kUserActionEventFields)
QM_BAG_EVENT_READER(SocEvent, kSocEventFields)
QM_BAG_EVENT_READER(DiceInfo, kDiceInfoFields)
QM_BAG_EVENT_READER(DiceRollInfo, kDiceRollInfoFields)
QM_BAG_EVENT_READER(AchievementInfo, kAchievementInfoFields)
QM_BAG_EVENT_READER(AchievementDrop, kAchievementDropFields)

namespace {
const records::FieldSpec kActionDialogFields[] = {
    {0, "title", records::readString},       {1, "token", records::readString},
    {2, "confirmTo", records::readBaseUser}, {3, "confirmationId", records::readInt},
    {4, "clientData", records::readString},  {5, "params", records::readBoolMap},
};
}  // namespace

ActionDialog::ActionDialog(const core::Amf& source) {
    records::readFields(m_fields, source, kActionDialogFields);
}

EventUpdatedEvent::EventUpdatedEvent(const core::Amf& data) : BaseEvent(data, kType) {
    records::readFields(m_info.m_fields, data, records::kEventInfoFields);
}

ActionDialogEvent::ActionDialogEvent(const core::Amf& data) : BaseEvent(data, kType) {
    ActionDialog dialog(data);
    m_dialog = std::move(dialog);
}

namespace events {

EventTable notificationEventTable() {
    static const EventEntry entries[] = {
        {"notification", NotificationEvent::kType, makeEvent<NotificationEvent>},
        {"eventsInfo", EventsInfoEvent::kType, makeEvent<EventsInfoEvent>},
        {"calendarDiff", CalendarDiffEvent::kType, makeEvent<CalendarDiffEvent>},
        {"bonusInfo", BonusInfoEvent::kType, makeEvent<BonusInfoEvent>},
        {"userAction", UserActionEvent::kType, makeEvent<UserActionEvent>},
        {"socEvent", SocEvent::kType, makeEvent<SocEvent>},
        {"diceInfo", DiceInfo::kType, makeEvent<DiceInfo>},
        {"diceRollInfo", DiceRollInfo::kType, makeEvent<DiceRollInfo>},
        {"achievementInfo", AchievementInfo::kType, makeEvent<AchievementInfo>},
        {"achievementDrop", AchievementDrop::kType, makeEvent<AchievementDrop>},
        {"eventUpdated", EventUpdatedEvent::kType, makeEvent<EventUpdatedEvent>},
        {"actionDialog", ActionDialogEvent::kType, makeEvent<ActionDialogEvent>},
    };
    return tableOf(entries);
}

}  // namespace events
