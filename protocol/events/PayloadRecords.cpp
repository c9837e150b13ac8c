#include "protocol/events/PayloadRecords.h"

namespace records {

QM_READER(readStatueDataLongMapLongMap, AmfLongMap<AmfLongMap<StatueData>>)
QM_READER(readStatueDataLongMap, AmfLongMap<StatueData>)
QM_READER(readCalendarItemLongMap, AmfLongMap<CalendarItem>)
QM_OPTIONAL_READER(readOptionalCalendarItemLongMap, AmfLongMap<CalendarItem>)
QM_READER(readClanLedgerRecordLongMap, AmfLongMap<ClanLedgerRecord>)
QM_READER(readEventInfoLongMap, AmfLongMap<EventInfo>)
QM_READER(readHistoryLongMap, AmfLongMap<History>)
QM_READER(readJournalRecordLongMap, AmfLongMap<JournalRecord>)
QM_READER(readJournalRecordParams, JournalRecordParams)
QM_READER(readPersListItemLongMap, AmfLongMap<PersListItem>)
QM_READER(readPresetItemLongMap, AmfLongMap<PresetItem>)
QM_READER(readPreset, Preset)
QM_OPTIONAL_READER(readOptionalPresetLongMap, AmfLongMap<Preset>)
QM_READER(readPunishmentDataLongMap, AmfLongMap<PunishmentData>)
QM_READER(readPunishmentTplLongMap, AmfLongMap<PunishmentTpl>)
QM_READER(readShipDetectedDataLongMap, AmfLongMap<ShipDetectedData>)
QM_READER(readTaskDataLongMap, AmfLongMap<TaskData>)
QM_READER(readAreaFightMap, AmfMap<AreaFight>)
QM_READER(readOpp, Opp)
QM_OPTIONAL_READER(readOptionalExpiredOfflineItemLongMap, AmfLongMap<ExpiredOfflineItem>)
QM_OPTIONAL_READER(readOptionalFollowedQuestTypeLongMap, AmfLongMap<FollowedQuestType>)
QM_OPTIONAL_READER(readOptionalUserInfoRecipeLongMap, AmfLongMap<UserInfoRecipe>)
QM_OPTIONAL_READER(readOptionalUserTrackingLongMap, AmfLongMap<UserTracking>)
QM_OPTIONAL_READER(readOptionalAccessType, AccessType)
QM_OPTIONAL_READER(readOptionalBonus, Bonus)
QM_OPTIONAL_READER(readOptionalClanExchangeInfo, ClanExchangeInfo)
QM_OPTIONAL_READER(readOptionalGagSet, GagSet)
QM_OPTIONAL_READER(readOptionalLimits, Limits)
QM_OPTIONAL_READER(readOptionalLoan, Loan)
QM_OPTIONAL_READER(readOptionalMentorsData, MentorsData)
QM_OPTIONAL_READER(readOptionalMode, Mode)
QM_OPTIONAL_READER(readOptionalMoneyBonus, MoneyBonus)
QM_OPTIONAL_READER(readOptionalOnlineBonus, OnlineBonus)
QM_OPTIONAL_READER(readOptionalPartyData, PartyData)

const FieldSpec kGagSetFields[4] = {
    {0, "period", readInt},
    {1, "reason", readString},
    {2, "author", readString},
    {3, "time", readDouble},
};
const FieldSpec kGagUnsetFields[2] = {{0, "reason", readString}, {1, "author", readString}};
const FieldSpec kEventInfoFields[4] = {
    {0, "id", readInt},
    {1, "active", readOptionalBool},
    {2, "finishTime", readOptionalDouble},
    {3, "attrs", readOptionalIntMap},
};
const FieldSpec kUserTrackingFields[5] = {
    {0, "target", readBaseUser}, {1, "finishTime", readDouble}, {2, "areaId", readInt},
    {3, "fight", readBool},      {4, "online", readBool},
};
const FieldSpec kTaskDataFields[7] = {
    {0, "taskId", readInt},
    {1, "finish", readOptionalBool},
    {2, "finished", readOptionalBool},
    {3, "assignTime", readOptionalDouble},
    {4, "expireTime", readOptionalDouble},
    {5, "notActual", readOptionalBool},
    {6, "goals", readOptionalGoalDataLongMap},
};

namespace {

const FieldSpec kAccessTypeFields[] = {
    {0, "gameModerator", readBool}, {1, "gameSuperModerator", readBool}, {2, "guard", readBool},
    {3, "superGuard", readBool},    {4, "moderator", readBool},          {5, "superModerator", readBool},
    {6, "reporter", readBool},      {7, "ulAccess", readBool},           {8, "ulAct", readBool},
    {9, "ulCommerc", readBool},     {10, "ulConfisc", readBool},         {11, "ulFull", readBool},
    {12, "ulOp", readBool},
};
const FieldSpec kAreaFightFields[] = {
    {0, "id", readString},        {1, "title", readString},     {2, "level", readInt},
    {3, "finished", readBool},    {4, "started", readDouble},   {5, "pvp", readBool},
    {6, "areaId", readInt},       {7, "arenaAreaId", readInt},  {8, "notClosable", readBool},
    {9, "assaultId", readInt},    {10, "deathmatch", readBool}, {11, "epic", readBool},
    {12, "closed", readBool},     {13, "iconId", readInt},      {14, "persList", readPersListItemLongMap},
    {15, "farmPointId", readInt},
};
const FieldSpec kBonusFields[] = {{0, "id", readInt}, {1, "time", readDouble}};
const FieldSpec kCalendarItemFields[] = {
    {0, "id", readInt},
    {1, "next", readInt},
    {2, "inProgress", readBool},
    {3, "areas", readIntLongMap},
};
const FieldSpec kClanLedgerRecordFields[] = {
    {0, "time", readDouble},     {1, "uid", readInt},          {2, "nick", readString},
    {3, "normNick", readString}, {4, "registerLang", readInt}, {5, "actCode", readInt},
    {6, "moneyType", readInt},   {7, "itemTplId", readInt},    {8, "amount", readInt},
    {9, "areaId", readInt},      {10, "houseId", readInt},
};
const FieldSpec kExpiredOfflineItemFields[] = {{0, "itemTplId", readInt}, {1, "cnt", readInt}};
const FieldSpec kFollowedQuestTypeFields[] = {
    {0, "questId", readInt},   {1, "title", readString}, {2, "level", readInt},
    {3, "reusable", readBool}, {4, "hint", readString},  {5, "reached", readBool},
};
const FieldSpec kHistoryFields[] = {
    {0, "oppClan", readClanChatData},     {1, "winner", readBool},
    {2, "started", readDouble},           {3, "finished", readDouble},
    {4, "clanWarId", readOptionalString},
};
const FieldSpec kJournalRecordFields[] = {
    {0, "uid", readInt},
    {1, "time", readDouble},
    {2, "actCode", readInt},
    {3, "params", readJournalRecordParams},
};
const FieldSpec kJournalRecordParamsFields[] = {
    {0, "from", readInt},
    {1, "to", readInt},
    {2, "holderFullness", readInt},
};
const FieldSpec kLoanFields[] = {
    {0, "amount", readInt},         {1, "max", readInt},
    {2, "time", readDouble},        {3, "expireTime", readDouble},
    {4, "reminderTaskId", readInt}, {5, "emailReminderTaskId", readInt},
};
const FieldSpec kMentorsDataFields[] = {{0, "id", readString}, {1, "members", readBaseUserLongMap}};
const FieldSpec kModeFields[] = {
    {0, "chatPersonal", readBool}, {1, "noHelmet", readBool},  {2, "noAutoObsDragon", readBool},
    {3, "langs", readInt},         {4, "pushFilter", readInt}, {5, "hideClanInfo", readBool},
};
const FieldSpec kMoneyBonusFields[] = {
    {0, "bonus", readInt}, {1, "expireTime", readDouble}, {2, "limit", readOptionalInt}};
const FieldSpec kOnlineBonusFields[] = {{0, "time", readDouble}, {1, "id", readInt}};
const FieldSpec kOppFields[] = {
    {0, "user", readUser},
    {1, "money", readInt},
    {2, "note", readString},
    {3, "confirm", readBool},
};
const FieldSpec kPartyDataFields[] = {
    {0, "id", readString},          {1, "tplId", readInt},     {2, "level", readInt},
    {3, "dropMode", readInt},       {4, "instance", readBool}, {5, "members", readBaseUserLongMap},
    {6, "items", readPartyItemMap},
};
const FieldSpec kPersListItemFields[] = {
    {0, "id", readInt},       {1, "bot", readBool},
    {2, "botTplId", readInt}, {3, "clan", readBaseUserClan},
    {4, "kind", readInt},     {5, "nick", readString},
    {6, "level", readInt},    {7, "rank", readInt},
    {8, "rank2", readInt},    {9, "team", readInt},
    {10, "dead", readBool},   {11, "state", readHMState},
    {12, "ownerId", readInt}, {13, "unbound", readBool},
    {14, "invis", readBool},
};
const FieldSpec kPresetFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "place", readString},
    {3, "items", readPresetItemLongMap},
};
const FieldSpec kPresetItemFields[] = {
    {0, "slot", readInt}, {1, "itemId", readString}, {2, "itemTplId", readInt}};
const FieldSpec kPunishmentDataFields[] = {
    {0, "id", readInt},        {1, "author", readString}, {2, "time", readDouble},   {3, "type", readInt},
    {4, "reason", readString}, {5, "buyout", readInt},    {6, "moneyType", readInt},
};
const FieldSpec kPunishmentTplFields[] = {
    {0, "id", readInt},     {1, "type", readInt},      {2, "reason", readString},
    {3, "buyout", readInt}, {4, "moneyType", readInt},
};
const FieldSpec kShipDetectedDataFields[] = {
    {0, "id", readInt}, {1, "kind", readInt}, {2, "cargoLoaded", readInt}};
const FieldSpec kStatueDataFields[] = {
    {0, "createTime", readDouble}, {1, "viewId", readInt}, {2, "chatData", readBaseUser}};
const FieldSpec kUserInfoRecipeFields[] = {
    {0, "id", readInt}, {1, "process", readDouble}, {2, "cooldown", readDouble}};

}  // namespace
}  // namespace records

using records::readFields;

#define QM_BAG_RECORD_READER(Name, table)             \
    Name::Name(const core::Amf& source) {             \
        readFields(m_fields, source, records::table); \
    }

QM_BAG_RECORD_READER(AccessType, kAccessTypeFields)
QM_BAG_RECORD_READER(AreaFight, kAreaFightFields)
QM_BAG_RECORD_READER(Bonus, kBonusFields)
QM_BAG_RECORD_READER(CalendarItem, kCalendarItemFields)
QM_BAG_RECORD_READER(ClanExchangeInfo, kClanExchangeInfoFields)
QM_BAG_RECORD_READER(ClanLedgerRecord, kClanLedgerRecordFields)
QM_BAG_RECORD_READER(EventInfo, kEventInfoFields)
QM_BAG_RECORD_READER(ExpiredOfflineItem, kExpiredOfflineItemFields)
QM_BAG_RECORD_READER(FollowedQuestType, kFollowedQuestTypeFields)
QM_BAG_RECORD_READER(GagSet, kGagSetFields)
QM_BAG_RECORD_READER(History, kHistoryFields)
QM_BAG_RECORD_READER(JournalRecordParams, kJournalRecordParamsFields)
QM_BAG_RECORD_READER(JournalRecord, kJournalRecordFields)
QM_BAG_RECORD_READER(Limits, kLimitsFields)
QM_BAG_RECORD_READER(Loan, kLoanFields)
QM_BAG_RECORD_READER(MentorsData, kMentorsDataFields)
QM_BAG_RECORD_READER(Mode, kModeFields)
QM_BAG_RECORD_READER(MoneyBonus, kMoneyBonusFields)
QM_BAG_RECORD_READER(OnlineBonus, kOnlineBonusFields)
QM_BAG_RECORD_READER(Opp, kOppFields)
QM_BAG_RECORD_READER(PartyData, kPartyDataFields)
QM_BAG_RECORD_READER(PersListItem, kPersListItemFields)
QM_BAG_RECORD_READER(PresetItem, kPresetItemFields)
QM_BAG_RECORD_READER(Preset, kPresetFields)
QM_BAG_RECORD_READER(PunishmentData, kPunishmentDataFields)
QM_BAG_RECORD_READER(PunishmentTpl, kPunishmentTplFields)
QM_BAG_RECORD_READER(ShipDetectedData, kShipDetectedDataFields)
QM_BAG_RECORD_READER(StatueData, kStatueDataFields)
QM_BAG_RECORD_READER(TaskData, kTaskDataFields)
QM_BAG_RECORD_READER(UserInfoRecipe, kUserInfoRecipeFields)
QM_BAG_RECORD_READER(UserTracking, kUserTrackingFields)
QM_BAG_RECORD_READER(GagUnset, kGagUnsetFields)
