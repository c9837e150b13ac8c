#pragma once
// Small records carried inside server events and replies. Each is a bag record: one
// PropertyBag filled from the record's AMF object by a fixed field list (index "key" type);
// read the fields back with PropertyBag::get<T> of exactly the stored type.
//
// Readers follow one naming rule: read, then Optional when the stored type is a
// boost::optional, then the innermost type, then LongMap / Map per map level from the inside
// out (readOptionalCalendarItemLongMap stores boost::optional<AmfLongMap<CalendarItem>>).

#include "records/ClanRecords.h"
#include "records/FieldReaders.h"
#include "records/ItemRecords.h"
#include "records/MiscRecords.h"
#include "records/UserRecords.h"

#define QM_BAG_RECORD(Name)                     \
    struct Name : records::BagRecord {          \
        Name() = default;                       \
        explicit Name(const core::Amf& source); \
    }

/// 0 "gameModerator", 1 "gameSuperModerator", 2 "guard", 3 "superGuard", 4 "moderator",
/// 5 "superModerator", 6 "reporter", 7 "ulAccess", 8 "ulAct", 9 "ulCommerc", 10 "ulConfisc",
/// 11 "ulFull", 12 "ulOp": bool.
QM_BAG_RECORD(AccessType);
/// 0 "id" string; 1 "title" string; 2 "level" int;
/// 3 "finished" bool; 4 "started" double; 5 "pvp" bool; 6 "areaId", 7 "arenaAreaId" int;
/// 8 "notClosable" bool; 9 "assaultId" int; 10 "deathmatch", 11 "epic", 12 "closed" bool;
/// 13 "iconId" int; 14 "persList" AmfLongMap<PersListItem>; 15 "farmPointId" int.
QM_BAG_RECORD(AreaFight);
/// 0 "id" int; 1 "time" double.
QM_BAG_RECORD(Bonus);
/// 0 "id", 1 "next" int; 2 "inProgress" bool; 3 "areas" AmfLongMap<int>.
QM_BAG_RECORD(CalendarItem);
/// 0 "moneyType", 1 "amount", 2 "myAmount" int.
QM_BAG_RECORD(ClanExchangeInfo);
/// 0 "time" double; 1 "uid" int; 2 "nick", 3 "normNick" string; 4 "registerLang",
/// 5 "actCode", 6 "moneyType", 7 "itemTplId", 8 "amount", 9 "areaId", 10 "houseId" int.
QM_BAG_RECORD(ClanLedgerRecord);
/// 0 "id" int; 1 "active" bool?; 2 "finishTime" double?; 3 "attrs" optional<AmfMap<int>>.
QM_BAG_RECORD(EventInfo);
/// 0 "itemTplId", 1 "cnt" int.
QM_BAG_RECORD(ExpiredOfflineItem);
/// 0 "questId" int; 1 "title" string; 2 "level" int; 3 "reusable" bool; 4 "hint" string;
/// 5 "reached" bool.
QM_BAG_RECORD(FollowedQuestType);
/// 0 "period" int; 1 "reason", 2 "author" string; 3 "time" double.
QM_BAG_RECORD(GagSet);
/// 0 "oppClan" ClanChatData; 1 "winner" bool; 2 "started", 3 "finished" double;
/// 4 "clanWarId" string?.
QM_BAG_RECORD(History);
/// 0 "from", 1 "to", 2 "holderFullness" int.
QM_BAG_RECORD(JournalRecordParams);
/// 0 "uid" int; 1 "time" double; 2 "actCode" int; 3 "params" JournalRecordParams.
QM_BAG_RECORD(JournalRecord);
/// 0 "money" Money.
QM_BAG_RECORD(Limits);
/// 0 "amount", 1 "max" int; 2 "time", 3 "expireTime" double; 4 "reminderTaskId",
/// 5 "emailReminderTaskId" int.
QM_BAG_RECORD(Loan);
/// 0 "id" string; 1 "members" AmfLongMap<BaseUser>.
QM_BAG_RECORD(MentorsData);
/// 0 "chatPersonal", 1 "noHelmet", 2 "noAutoObsDragon" bool; 3 "langs", 4 "pushFilter" int;
/// 5 "hideClanInfo" bool.
QM_BAG_RECORD(Mode);
/// 0 "bonus" int; 1 "expireTime" double; 2 "limit" int?.
QM_BAG_RECORD(MoneyBonus);
/// 0 "time" double; 1 "id" int.
QM_BAG_RECORD(OnlineBonus);
/// 0 "user" User; 1 "money" int; 2 "note" string; 3 "confirm" bool.
QM_BAG_RECORD(Opp);
/// 0 "id" string; 1 "tplId", 2 "level", 3 "dropMode" int; 4 "instance" bool;
/// 5 "members" AmfLongMap<BaseUser>; 6 "items" AmfMap<PartyItem>.
QM_BAG_RECORD(PartyData);
/// 0 "id" int; 1 "bot" bool; 2 "botTplId" int; 3 "clan" BaseUser::Clan; 4 "kind" int;
/// 5 "nick" string; 6 "level", 7 "rank", 8 "rank2", 9 "team" int; 10 "dead" bool;
/// 11 "state" HMState; 12 "ownerId" int; 13 "unbound", 14 "invis" bool.
QM_BAG_RECORD(PersListItem);
/// 0 "slot" int; 1 "itemId" string; 2 "itemTplId" int.
QM_BAG_RECORD(PresetItem);
/// 0 "id" int; 1 "title", 2 "place" string; 3 "items" AmfLongMap<PresetItem>.
QM_BAG_RECORD(Preset);
/// 0 "id" int; 1 "author" string; 2 "time" double; 3 "type" int; 4 "reason" string;
/// 5 "buyout", 6 "moneyType" int.
QM_BAG_RECORD(PunishmentData);
/// 0 "id", 1 "type" int; 2 "reason" string; 3 "buyout", 4 "moneyType" int.
QM_BAG_RECORD(PunishmentTpl);
/// 0 "id", 1 "kind", 2 "cargoLoaded" int.
QM_BAG_RECORD(ShipDetectedData);
/// 0 "createTime" double; 1 "viewId" int; 2 "chatData" BaseUser.
QM_BAG_RECORD(StatueData);
/// 0 "taskId" int; 1 "finish", 2 "finished" bool?; 3 "assignTime", 4 "expireTime" double?;
/// 5 "notActual" bool?; 6 "goals" optional<AmfLongMap<GoalData>>.
QM_BAG_RECORD(TaskData);
/// 0 "id" int; 1 "process", 2 "cooldown" double.
QM_BAG_RECORD(UserInfoRecipe);
/// 0 "target" BaseUser; 1 "finishTime" double; 2 "areaId" int; 3 "fight", 4 "online" bool.
QM_BAG_RECORD(UserTracking);

/// A gag lifted: 0 "reason", 1 "author" string.
QM_BAG_RECORD(GagUnset);

namespace records {
void readStatueDataLongMapLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readStatueDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readCalendarItemLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalCalendarItemLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readClanLedgerRecordLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readEventInfoLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readHistoryLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readJournalRecordLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readJournalRecordParams(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPersListItemLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPresetItemLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPreset(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalPresetLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPunishmentDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPunishmentTplLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readShipDetectedDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readTaskDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readAreaFightMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOpp(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalExpiredOfflineItemLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalFollowedQuestTypeLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalUserInfoRecipeLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalUserTrackingLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalAccessType(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBonus(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalClanExchangeInfo(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalGagSet(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalLimits(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalLoan(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalMentorsData(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalMode(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalMoneyBonus(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalOnlineBonus(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalPartyData(PropertyBag&, const core::Amf&, std::uint8_t, const char*);

/// Field lists shared by a record and an event that reads its own object with them.
extern const FieldSpec kGagSetFields[4];
extern const FieldSpec kGagUnsetFields[2];
extern const FieldSpec kEventInfoFields[4];
extern const FieldSpec kUserTrackingFields[5];
extern const FieldSpec kTaskDataFields[7];
}  // namespace records
