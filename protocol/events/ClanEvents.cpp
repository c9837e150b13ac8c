/*
 * Builds the typed clan events from the AMF objects the server sends. An "evt" name finds its row
 * of clanEventTable through the index in EventFactory.cpp, and the row's creator runs the class
 * constructor, which hands the object and kType to BaseEvent before reading anything of its own.
 * Classes declared with QM_BAG_EVENT fill m_fields from a field table; the others read named
 * members or build a record from the object. This reading happens once, so later edits to the kept
 * copy through getValue do not reach the typed values.
 */
#include "protocol/events/ClanEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/WorldEvents.h"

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
const FieldSpec kClanRoleRemovedEventFields[] = {
    {0, "id", readString},
};
// "nick" and "clanId" use plain readers and the other four optional ones, so code using this bag
// must allow for those four holding no value.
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
// The same two names sit at 5 and 6 with optional readers in kClanInfoEventFields; here they are 0
// and 1 and not optional, so an index for one bag does not fit the other.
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

// The macro runs the BaseEvent constructor, then records::readFields into m_fields, so the class
// must come from QM_BAG_EVENT, which declares both that member and kType.
QM_BAG_EVENT_READER(ClanInfoEvent, kClanInfoEventFields)
QM_BAG_EVENT_READER(ClanDissolveEvent, kClanDissolveEventFields)
QM_BAG_EVENT_READER(ClanRequestEvent, kClanRequestEventFields)
QM_BAG_EVENT_READER(ClanRoleInfoEvent, kClanRoleFields)
QM_BAG_EVENT_READER(ClanRoleRemovedEvent, kClanRoleRemovedEventFields)
QM_BAG_EVENT_READER(ClanMemberUpdatedEvent, kClanMemberUpdatedEventFields)
QM_BAG_EVENT_READER(ClanItemDropEvent, kClanItemDropEventFields)
QM_BAG_EVENT_READER(ClanLeaderVoteStarted, kClanLeaderVoteStartedFields)
QM_BAG_EVENT_READER(ClanAllianceRequestEvent, kClanAllianceRequestEventFields)
QM_BAG_EVENT_READER(ClanAllianceRequestDeclinedEvent, kClanAllianceRequestDeclinedEventFields)
QM_BAG_EVENT_READER(ClanLeaderVoteResult, kClanLeaderVoteResultFields)

ClanMemberInfoEvent::ClanMemberInfoEvent(const core::Amf& data) : BaseEvent(data, kType), m_member(data) {}
ClanMemberRemovedEvent::ClanMemberRemovedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_nick(data.get("nick").toString()) {}
// Unlike "clanMemberUpdated", where "areaId" is optional, an absent id here reads as 0 and cannot
// be told from a sent 0.
ClanMemberOnlineEvent::ClanMemberOnlineEvent(const core::Amf& data)
    : BaseEvent(data, kType),
      m_nick(data.get("nick").toString()),
      m_areaId(data.get("areaId").toInt()),
      m_clanId(data.get("clanId").toInt()) {}
ClanMemberOfflineEvent::ClanMemberOfflineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_nick(data.get("nick").toString()), m_clanId(data.get("clanId").toInt()) {}

ClanWarDeclared::ClanWarDeclared(const core::Amf& data)
    : BaseEvent(data, kType), m_clanWarStartTime(data.get("clanWarStartTime").toServerDouble()) {}
// "oppClan" and "alliance" are nested objects turned into records of their own. The initializers
// follow the declaration order in the header, which is the order C++ runs them in.
ClanWarStarted::ClanWarStarted(const core::Amf& data)
    : BaseEvent(data, kType),
      m_clanWarFinishTime(data.get("clanWarFinishTime").toServerDouble()),
      m_oppClan(data.get("oppClan")),
      m_alliance(data.get("alliance")),
      m_alliancer(data.get("alliancer").toInt()) {}
// An absent "alliancer" reads as 0, the same value that stands for the player's own clan.
ClanWarFinished::ClanWarFinished(const core::Amf& data)
    : BaseEvent(data, kType), m_winner(data.get("winner")), m_alliancer(data.get("alliancer").toInt()) {}
ClanWarScoreUpdated::ClanWarScoreUpdated(const core::Amf& data)
    : BaseEvent(data, kType), m_score(data.get("score")) {}

// Shares its reader with AddAttr, so a change to the member names skipped there alters both
// events.
ClanInstanceAddAttr::ClanInstanceAddAttr(const core::Amf& data)
    : BaseEvent(data, kType), m_attrs(AddAttr::readAttrs(data)) {}

ClanExactionEvent::ClanExactionEvent(const core::Amf& data) : BaseEvent(data, kType), m_user(data) {}
ClanExactionDeclinedEvent::ClanExactionDeclinedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_user(data) {}

namespace events {

EventTable clanEventTable() {
    // Must stay static: eventIndex keeps pointers to these rows for the rest of the program. A new
    // event class needs a row here, or createServerEvent returns null for its name.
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
        {"clanMemberInfo", ClanMemberInfoEvent::kType, makeEvent<ClanMemberInfoEvent>},
        {"clanMemberRemoved", ClanMemberRemovedEvent::kType, makeEvent<ClanMemberRemovedEvent>},
        {"clanMemberOnline", ClanMemberOnlineEvent::kType, makeEvent<ClanMemberOnlineEvent>},
        {"clanMemberOffline", ClanMemberOfflineEvent::kType, makeEvent<ClanMemberOfflineEvent>},
        {"clanWarDeclared", ClanWarDeclared::kType, makeEvent<ClanWarDeclared>},
        {"clanWarStarted", ClanWarStarted::kType, makeEvent<ClanWarStarted>},
        {"clanWarFinished", ClanWarFinished::kType, makeEvent<ClanWarFinished>},
        {"clanWarScoreUpdated", ClanWarScoreUpdated::kType, makeEvent<ClanWarScoreUpdated>},
        {"clanInstanceAddAttr", ClanInstanceAddAttr::kType, makeEvent<ClanInstanceAddAttr>},
        {"clanExaction", ClanExactionEvent::kType, makeEvent<ClanExactionEvent>},
        {"clanExactionDeclined", ClanExactionDeclinedEvent::kType, makeEvent<ClanExactionDeclinedEvent>},
    };
    return tableOf(entries);
}

}  // namespace events
