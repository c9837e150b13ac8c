#pragma once
// Typed reads of the server-event fields that the player's event handlers apply: one read per
// field index and value type, shared by every event whose field has that index and type. A read
// returns the stored value, or a shared empty value when the field is absent (an unset optional,
// an empty map, 0, false, ""); a field of another type throws boost::bad_any_cast.

#include <string>

#include <boost/optional.hpp>

#include "protocol/events/ClanEvents.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/Replies.h"
#include "protocol/events/TradeEvents.h"
#include "protocol/events/UserInfo.h"
#include "records/ClanRecords.h"
#include "records/MiscRecords.h"
#include "records/UserRecords.h"

namespace UserEventFields {

template <class T>
using Opt = boost::optional<T>;

/// Defines `name(event)`: field `index` of the event's bag as `Type`.
#define QM_EVENT_FIELD(name, index, ...)                        \
    template <class Event>                                      \
    const __VA_ARGS__& name(const Event& event) {               \
        return event.m_fields.template get<__VA_ARGS__>(index); \
    }

// ---- UserInfo (9) ----
QM_EVENT_FIELD(access, 0, Opt<AccessType>)
QM_EVENT_FIELD(areaLinks, 4, Opt<AmfLongMap<int>>)
QM_EVENT_FIELD(customData, 8, Opt<AmfMap<std::string>>)
QM_EVENT_FIELD(items, 19, Opt<AmfMap<ItemData>>)
QM_EVENT_FIELD(gag, 31, Opt<GagSet>)
QM_EVENT_FIELD(tasks, 32, Opt<UserInfo::Tasks>)
QM_EVENT_FIELD(calendar, 33, Opt<AmfLongMap<CalendarItem>>)
QM_EVENT_FIELD(dailyBonus, 34, Opt<Bonus>)
QM_EVENT_FIELD(onlineBonus, 35, Opt<OnlineBonus>)
QM_EVENT_FIELD(autoUseItemTpls, 37, Opt<AmfLongMap<int>>)
QM_EVENT_FIELD(party, 38, Opt<PartyData>)
QM_EVENT_FIELD(mentors, 39, Opt<MentorsData>)
QM_EVENT_FIELD(clan, 40, Opt<ClanType>)
QM_EVENT_FIELD(raid, 41, Opt<RaidType>)
QM_EVENT_FIELD(followedQuests, 42, Opt<AmfLongMap<FollowedQuestType>>)
QM_EVENT_FIELD(recipes, 43, Opt<AmfLongMap<UserInfoRecipe>>)
QM_EVENT_FIELD(mounts, 46, Opt<AmfLongMap<int>>)
QM_EVENT_FIELD(userTracking, 52, Opt<AmfLongMap<UserTracking>>)
QM_EVENT_FIELD(farmPoints, 53, Opt<AmfLongMap<HeroFarmPoint>>)
QM_EVENT_FIELD(queueList, 54, Opt<AmfLongMap<QueueData>>)
QM_EVENT_FIELD(instantKillTime, 55, Opt<double>)
QM_EVENT_FIELD(outward, 57, Opt<core::Amf>)
QM_EVENT_FIELD(moneyBonus, 58, Opt<MoneyBonus>)
QM_EVENT_FIELD(mode, 59, Opt<Mode>)
QM_EVENT_FIELD(userState, 61, Opt<bool>)
QM_EVENT_FIELD(married, 62, Opt<BaseUser>)
QM_EVENT_FIELD(gifts, 65, Opt<AmfLongMap<BaseUserGift>>)
QM_EVENT_FIELD(loan, 66, Opt<Loan>)
QM_EVENT_FIELD(maxLoan, 67, Opt<int>)
QM_EVENT_FIELD(availableSmiles, 69, Opt<AmfLongMap<std::string>>)
QM_EVENT_FIELD(expiredOfflineItems, 70, Opt<AmfLongMap<ExpiredOfflineItem>>)
QM_EVENT_FIELD(itemPresets, 71, Opt<AmfLongMap<Preset>>)

// ---- other events ----
QM_EVENT_FIELD(statues, 0, AmfLongMap<AmfLongMap<StatueData>>)  // StatuesInfo (58)
QM_EVENT_FIELD(statueData, 0, AmfLongMap<StatueData>)           // StatueUpdated (59)
QM_EVENT_FIELD(punishments, 0, AmfLongMap<PunishmentData>)      // Punishments (108)
QM_EVENT_FIELD(alliance, 8, Opt<AmfLongMap<Alliancer>>)         // ClanInfoEvent (109)
QM_EVENT_FIELD(limits, 11, Opt<Limits>)                         // ClanInfoEvent (109)
QM_EVENT_FIELD(moneyExchange, 13, Opt<ClanExchangeInfo>)        // ClanInfoEvent (109)
QM_EVENT_FIELD(stringField1, 1, std::string)     // ClanRoleInfoEvent "title", TradeInfoEvent "note"
QM_EVENT_FIELD(permissions, 2, AmfMap<bool>)     // ClanRoleInfoEvent (117)
QM_EVENT_FIELD(vote, 4, Opt<BaseUser::Vote>)     // ClanMemberUpdatedEvent (123)
QM_EVENT_FIELD(history, 0, AmfLongMap<History>)  // ClanWarHistoryReply (138)
QM_EVENT_FIELD(punishmentTpls, 0, AmfLongMap<PunishmentTpl>)  // PunishmentInfoEvent (139)
QM_EVENT_FIELD(boolField0, 0, bool)                           // FightListReply "status"
QM_EVENT_FIELD(fights, 1, AmfMap<AreaFight>)                  // FightListReply (156)
QM_EVENT_FIELD(optionalDouble1, 1,
               Opt<double>)  // RecipeUpdated, UseRecipeReply "process"; FinishRecipeReply "cooldown"
QM_EVENT_FIELD(optionalDouble2, 2, Opt<double>)               // RecipeUpdated, UseRecipeReply "cooldown"
QM_EVENT_FIELD(boolField2, 2, bool)                           // TradeInfoEvent "ready"
QM_EVENT_FIELD(boolField3, 3, bool)                           // TradeInfoEvent "confirm"
QM_EVENT_FIELD(opp, 4, Opp)                                   // TradeInfoEvent (166)
QM_EVENT_FIELD(areaFarmPoints, 0, AmfLongMap<HeroFarmPoint>)  // AreaFarmPointsInfoEvent (177)
QM_EVENT_FIELD(calendarIn, 0, AmfLongMap<CalendarItem>)       // CalendarDiffEvent (184)
QM_EVENT_FIELD(intLongMap1, 1, AmfLongMap<int>)               // CalendarDiffEvent "calendarOut"
QM_EVENT_FIELD(boolField1, 1, bool)                           // BonusInfoEvent "noMoney"
QM_EVENT_FIELD(action, 0, Action)                             // UserActionEvent (186)
QM_EVENT_FIELD(skinItems, 0, AmfMap<int>)                     // SkinReply (189)
QM_EVENT_FIELD(journal, 0, AmfLongMap<JournalRecord>)         // ShipJournalReply (204)
QM_EVENT_FIELD(actors, 1, AmfLongMap<BaseUser>)               // ShipJournalReply (204)
QM_EVENT_FIELD(roll, 1, Opt<AmfLongMap<int>>)                 // DiceRollInfo (220)
QM_EVENT_FIELD(intField3, 3, int)                             // DiceRollInfo "score"
QM_EVENT_FIELD(boolField4, 4, bool)                           // DiceRollInfo "looser"
QM_EVENT_FIELD(doubleField1, 1, double)                       // AchievementInfo "createTime"
/// Field 0 as int: "id" of MentorsTicketClosed, the recipe events, AchievementInfo and
/// AchievementDrop; "notificationId", TradeInfoEvent "money", TradeOppMoneyEvent "amount".
QM_EVENT_FIELD(intField0, 0, int)
/// Field 0 as text: BonusInfoEvent "type", the clan role "id"s, TradeOppItemDropEvent "id",
/// TradeOppNoteEvent "text", UserTrackingFinishedEvent "nick", DiceRollInfo "nick".
QM_EVENT_FIELD(stringField0, 0, std::string)

#undef QM_EVENT_FIELD

}  // namespace UserEventFields
