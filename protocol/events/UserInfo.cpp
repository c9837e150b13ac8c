/*
 * Reads the player's state and a clan's public data into bags of numbered fields. UserInfo runs
 * one large table of optional readers over the event; its "tasks" member leads to a nested record
 * with a table of its own. ClanPubInfoReply has a single field and fills its bag directly. Neither
 * class is registered here: "userInfo" is a row of worldEventTable and "getClanPubInfo" a row of
 * replyTable.
 */
#include "protocol/events/UserInfo.h"

namespace records {

// Has the same signature as the other field readers, so it can be named in the table below. It is
// defined here because UserInfo::Tasks is nested in UserInfo, whose header includes
// PayloadRecords.h; the shared readers there cannot depend on that type.
void readOptionalUserInfoTasks(PropertyBag& b, const core::Amf& s, std::uint8_t i, const char* k) {
    readOptionalField<UserInfo::Tasks>(b, s, i, k);
}

}  // namespace records

namespace {

using namespace records;

const FieldSpec kTasksFields[] = {
    {0, "active", readTaskDataLongMap},
    {1, "finished", readTaskDataLongMap},
    {2, "notActual", readTaskDataLongMap},
};

// Every reader here is an optional one, so users must test for an index before taking its value,
// and cannot tell a null member from an absent one. Similar names can differ in type: "agilT0" and
// "agilT1" (1, 2) are doubles, "instAgilT0" and "instAgilT1" (16, 17) are ints. Paired values may
// lie far apart, such as "rank" at 26 and "rank2" at 44.
const FieldSpec kUserInfoFields[] = {
    {0, "access", readOptionalAccessType},
    {1, "agilT0", readOptionalDouble},
    {2, "agilT1", readOptionalDouble},
    {3, "areaId", readOptionalInt},
    {4, "areaLinks", readOptionalIntLongMap},
    {5, "attrs", readOptionalIntMap},
    {6, "book", readOptionalIntLongMap},
    {7, "buffs", readOptionalBuffDataLongMap},
    {8, "customData", readOptionalStringMap},
    {9, "exp", readOptionalInt},
    {10, "gender", readOptionalInt},
    {11, "ghost", readOptionalBool},
    {12, "honor", readOptionalInt},
    {13, "hpT0", readOptionalDouble},
    {14, "hpT1", readOptionalDouble},
    {15, "id", readOptionalInt},
    {16, "instAgilT0", readOptionalInt},
    {17, "instAgilT1", readOptionalInt},
    {18, "itemSkills", readOptionalDoubleMap},
    {19, "items", readOptionalItemDataMap},
    {20, "kind", readOptionalInt},
    {21, "level", readOptionalInt},
    {22, "maxHp", readOptionalInt},
    {23, "money", readOptionalMoney},
    {24, "nick", readOptionalString},
    {25, "parts", readOptionalIntLongMap},
    {26, "rank", readOptionalInt},
    {27, "registerTime", readOptionalDouble},
    {28, "selfSkills", readOptionalDoubleMap},
    {29, "skills", readOptionalDoubleMap},
    {30, "trend", readOptionalInt},
    {31, "gag", readOptionalGagSet},
    {32, "tasks", readOptionalUserInfoTasks},
    {33, "calendar", readOptionalCalendarItemLongMap},
    {34, "dailyBonus", readOptionalBonus},
    {35, "onlineBonus", readOptionalOnlineBonus},
    {36, "npcItemGroups", readOptionalIntLongMap},
    {37, "autoUseItemTpls", readOptionalIntLongMap},
    {38, "party", readOptionalPartyData},
    {39, "mentors", readOptionalMentorsData},
    {40, "clan", readOptionalClanType},
    {41, "raid", readOptionalRaidType},
    {42, "followedQuests", readOptionalFollowedQuestTypeLongMap},
    {43, "recipes", readOptionalUserInfoRecipeLongMap},
    {44, "rank2", readOptionalInt},
    {45, "honor2", readOptionalInt},
    {46, "mounts", readOptionalIntLongMap},
    {47, "activeFarmProf", readOptionalInt},
    {48, "profChangeCnt", readOptionalInt},
    {49, "fightId", readOptionalInt},
    {50, "houses", readOptionalUserHouseLongMap},
    {51, "admin", readOptionalBool},
    {52, "userTracking", readOptionalUserTrackingLongMap},
    {53, "farmPoints", readOptionalHeroFarmPointLongMap},
    {54, "queueList", readOptionalQueueDataLongMap},
    {55, "instantKillTime", readOptionalDouble},
    {56, "action", readOptionalAction},
    {57, "outward", readOptionalAmf},
    {58, "moneyBonus", readOptionalMoneyBonus},
    {59, "mode", readOptionalMode},
    {60, "botTplId", readOptionalInt},
    {61, "userState", readOptionalBool},
    {62, "married", readOptionalBaseUser},
    {63, "invis", readOptionalBool},
    {64, "collections", readOptionalIntLongMap},
    {65, "gifts", readOptionalBaseUserGiftLongMap},
    {66, "loan", readOptionalLoan},
    {67, "maxLoan", readOptionalInt},
    {68, "availableGifts", readOptionalIntLongMap},
    {69, "availableSmiles", readOptionalStringLongMap},
    {70, "expiredOfflineItems", readOptionalExpiredOfflineItemLongMap},
    {71, "itemPresets", readOptionalPresetLongMap},
    {72, "fashionIds", readOptionalIntLongMap},
    {73, "fashionId", readOptionalInt},
    {74, "fashionBgIds", readOptionalIntLongMap},
    {75, "fashionBgId", readOptionalInt},
    {76, "freegoldStatus", readOptionalBool},
    {77, "npcItemGroupsExpiration", readOptionalDoubleLongMap},
    {78, "achievements", readOptionalDoubleLongMap},
};

}  // namespace

// Reached through field 32 of the user table; the source is the "tasks" object, so its three keys
// are looked up there and not in the event.
UserInfo::Tasks::Tasks(const core::Amf& source) {
    readFields(m_fields, source, kTasksFields);
}

UserInfo::UserInfo(const core::Amf& data) : BaseEvent(data, kType) {
    readFields(m_fields, data, kUserInfoFields);
}

ClanPubInfoReply::ClanPubInfoReply(const core::Amf& data) : BaseEvent(data, kType) {
    // The check keeps "no clan" visible as a missing index 0; without it a ClanType would be made
    // from an absent value and look like a real entry. The value is stored as a plain ClanType,
    // unlike "clan" (40) in UserInfo, which is wrapped in boost::optional, so the two need
    // different types when read back.
    if (data.hasValue("clan")) m_fields.emplace(0, ClanType(data.get("clan")));
}
