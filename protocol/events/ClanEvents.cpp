#include "protocol/events/ClanEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kClanInfoEventFields[] = {
    {0, "clanChestSize", readOptionalInt},          {1, "clanAllianceAssault", readOptionalBool},
    {2, "dissolveTime", readOptionalDouble},        {3, "money", readOptionalMoney},
    {4, "houses", readOptionalUserHouseLongMap},    {5, "leaderVoteStarted", readOptionalBool},
    {6, "leaderVoteStartTime", readOptionalDouble}, {7, "removeTime", readOptionalDouble},
    {8, "alliance", readOptionalAlliancerLongMap},  {9, "clanAllianceEnterTime", readOptionalDouble},
    {10, "hideClanInfo", readOptionalBool},         {11, "limits", readOptionalLimits},
    {12, "exchangeRate", readOptionalDouble},       {13, "moneyExchange", readOptionalClanExchangeInfo},
    {14, "clanWarWanted", readOptionalDouble},      {15, "declaredWar", readOptionalBool},
};
const FieldSpec kClanDissolveEventFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kClanRequestEventFields[] = {
    {0, "leader", readBaseUser},
};
const FieldSpec kClanRoleInfoEventFields[] = {
    {0, "id", readString},
    {1, "title", readString},
    {2, "permissions", readBoolMap},
};
const FieldSpec kClanRoleRemovedEventFields[] = {
    {0, "id", readString},
};
const FieldSpec kClanMemberUpdatedEventFields[] = {
    {0, "nick", readString},
    {1, "areaId", readOptionalInt},
    {2, "clanId", readInt},
    {3, "clanRoleId", readOptionalString},
    {4, "vote", readOptionalBaseUserVote},
    {5, "voteAuthority", readOptionalInt},
};
const FieldSpec kClanItemDropEventFields[] = {
    {0, "id", readString},
};
const FieldSpec kClanLeaderVoteStartedFields[] = {
    {0, "leaderVoteStarted", readBool},
    {1, "leaderVoteStartTime", readDouble},
};
const FieldSpec kClanAllianceRequestEventFields[] = {
    {0, "from", readClanChatData},
    {1, "to", readClanChatData},
};
const FieldSpec kClanAllianceRequestDeclinedEventFields[] = {
    {0, "from", readClanChatData},
    {1, "to", readClanChatData},
};
const FieldSpec kClanLeaderVoteResultFields[] = {
    {0, "oldLeader", readBaseUser},
    {1, "newLeader", readBaseUser},
};

}  // namespace

QM_BAG_EVENT_READER(ClanInfoEvent, kClanInfoEventFields)
QM_BAG_EVENT_READER(ClanDissolveEvent, kClanDissolveEventFields)
QM_BAG_EVENT_READER(ClanRequestEvent, kClanRequestEventFields)
QM_BAG_EVENT_READER(ClanRoleInfoEvent, kClanRoleInfoEventFields)
QM_BAG_EVENT_READER(ClanRoleRemovedEvent, kClanRoleRemovedEventFields)
QM_BAG_EVENT_READER(ClanMemberUpdatedEvent, kClanMemberUpdatedEventFields)
QM_BAG_EVENT_READER(ClanItemDropEvent, kClanItemDropEventFields)
QM_BAG_EVENT_READER(ClanLeaderVoteStarted, kClanLeaderVoteStartedFields)
QM_BAG_EVENT_READER(ClanAllianceRequestEvent, kClanAllianceRequestEventFields)
QM_BAG_EVENT_READER(ClanAllianceRequestDeclinedEvent, kClanAllianceRequestDeclinedEventFields)
QM_BAG_EVENT_READER(ClanLeaderVoteResult, kClanLeaderVoteResultFields)

namespace events {

EventTable clanEventTable() {
    static const EventEntry entries[] = {
        {"clanInfo", ClanInfoEvent::kType, makeEvent<ClanInfoEvent>},
        {"clanDissolved", ClanDissolveEvent::kType, makeEvent<ClanDissolveEvent>},
        {"clanRequest", ClanRequestEvent::kType, makeEvent<ClanRequestEvent>},
        {"clanRoleInfo", ClanRoleInfoEvent::kType, makeEvent<ClanRoleInfoEvent>},
        {"clanRoleRemoved", ClanRoleRemovedEvent::kType, makeEvent<ClanRoleRemovedEvent>},
        {"clanMemberUpdated", ClanMemberUpdatedEvent::kType, makeEvent<ClanMemberUpdatedEvent>},
        {"clanItemDrop", ClanItemDropEvent::kType, makeEvent<ClanItemDropEvent>},
        {"clanLeaderVoteStarted", ClanLeaderVoteStarted::kType, makeEvent<ClanLeaderVoteStarted>},
        {"clanAllianceRequest", ClanAllianceRequestEvent::kType, makeEvent<ClanAllianceRequestEvent>},
        {"clanAllianceRequestDeclined", ClanAllianceRequestDeclinedEvent::kType,
         makeEvent<ClanAllianceRequestDeclinedEvent>},
        {"clanLeaderVoteResult", ClanLeaderVoteResult::kType, makeEvent<ClanLeaderVoteResult>},
    };
    return tableOf(entries);
}

}  // namespace events
