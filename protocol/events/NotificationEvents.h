#pragma once
// Notification, game-event, calendar, bonus, action, dialog, social, dice and achievement events.

#include "protocol/events/EventMacros.h"
#include "protocol/events/PayloadRecords.h"

/// "notification": 0 "notificationId" int; 1 "description" string.
QM_BAG_EVENT(NotificationEvent, 180);
/// "eventsInfo": 0 "events" AmfLongMap<EventInfo>.
QM_BAG_EVENT(EventsInfoEvent, 182);
/// "calendarDiff": 0 "calendarIn" AmfLongMap<CalendarItem>; 1 "calendarOut" AmfLongMap<int>.
QM_BAG_EVENT(CalendarDiffEvent, 184);
/// "bonusInfo": 0 "type" string; 1 "noMoney" bool.
QM_BAG_EVENT(BonusInfoEvent, 185);
/// "userAction": 0 "action" Action.
QM_BAG_EVENT(UserActionEvent, 186);
/// "socEvent": 0 "action" string; 1 "objectType" string; 2 "objectId" string.
QM_BAG_EVENT(SocEvent, 192);
/// "diceInfo": 0 "id" int; 1 "tplId" int; 2 "started" double?; 3 "finished" double?; 4 "fund" int?;
///     5 "players" optional<AmfLongMap<DicePlayer>>.
QM_BAG_EVENT(DiceInfo, 219);
/// "diceRollInfo": 0 "nick" string; 1 "roll" optional<AmfLongMap<int>>; 2 "nextRollDices"
///     optional<AmfLongMap<int>>; 3 "score" int; 4 "looser" bool.
QM_BAG_EVENT(DiceRollInfo, 220);
/// "achievementInfo": 0 "id" int; 1 "createTime" double.
QM_BAG_EVENT(AchievementInfo, 221);
/// "achievementDrop": 0 "id" int.
QM_BAG_EVENT(AchievementDrop, 222);

/// "eventUpdated": one game event's state, read from the top level of the event object.
class EventUpdatedEvent : public BaseEvent {
public:
    static constexpr int kType = 183;
    explicit EventUpdatedEvent(const core::Amf& data);
    virtual const EventInfo& getInfo() const { return m_info; }
    virtual void setInfo(const EventInfo& info) { m_info = info; }

private:
    EventInfo m_info;
};

/// A dialog asking the player to confirm: 0 "title", 1 "token" string; 2 "confirmTo" BaseUser;
/// 3 "confirmationId" int; 4 "clientData" string; 5 "params" AmfMap<bool>.
struct ActionDialog : records::BagRecord {
    ActionDialog() = default;
    explicit ActionDialog(const core::Amf& source);
};

/// "actionDialog": the dialog record, read from the top level of the event object.
class ActionDialogEvent : public BaseEvent {
public:
    static constexpr int kType = 187;
    explicit ActionDialogEvent(const core::Amf& data);
    virtual const ActionDialog& getDialog() const { return m_dialog; }
    virtual void setDialog(const ActionDialog& dialog) { m_dialog = dialog; }

private:
    ActionDialog m_dialog;
};
