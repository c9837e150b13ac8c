#include "protocol/events/PartyEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kRaidRequestEventFields[] = {
    {0, "id", readString},
    {1, "nick", readString},
    {2, "members", readBaseUserLongMap},
    {3, "expireTime", readDouble},
};
const FieldSpec kPartyRequestEventFields[] = {
    {0, "id", readString},         {1, "nick", readString},
    {2, "level", readInt},         {3, "members", readBaseUserLongMap},
    {4, "expireTime", readDouble},
};
const FieldSpec kMentorsRequestFields[] = {
    {0, "id", readString},
    {1, "nick", readString},
    {2, "expireTime", readDouble},
    {3, "members", readBaseUserLongMap},
};
const FieldSpec kMentorsMemberInfoFields[] = {
    {0, "m_leader", readBool},
    {1, "m_mentor", readBool},
    {2, "m_level", readInt},
    {3, "m_kind", readInt},
    {4, "m_rank", readInt},
    {5, "m_rank2", readInt},
    {6, "nick", readString},
    {7, "m_gag", readBaseUserGag},
    {8, "m_clan", readBaseUserClan},
    {9, "m_injured", readBool},
    {10, "m_online", readBool},
    {11, "m_chatColor", readString},
    {12, "m_punishmentMask", readInt},
    {13, "m_roleId", readInt},
};
const FieldSpec kMentorsMemberRemovedFields[] = {
    {0, "nick", readString},
};
const FieldSpec kMentorsMemberOnlineFields[] = {
    {0, "nick", readString},
};
const FieldSpec kMentorsMemberOfflineFields[] = {
    {0, "nick", readString},
};
const FieldSpec kMentorsLeaderChangedFields[] = {
    {0, "nick", readString},
};
const FieldSpec kMentorsTicketClosedFields[] = {
    {0, "id", readInt},
};

}  // namespace

QM_BAG_EVENT_READER(RaidRequestEvent, kRaidRequestEventFields)
QM_BAG_EVENT_READER(PartyRequestEvent, kPartyRequestEventFields)
QM_BAG_EVENT_READER(MentorsRequest, kMentorsRequestFields)
QM_BAG_EVENT_READER(MentorsMemberInfo, kMentorsMemberInfoFields)
QM_BAG_EVENT_READER(MentorsMemberRemoved, kMentorsMemberRemovedFields)
QM_BAG_EVENT_READER(MentorsMemberOnline, kMentorsMemberOnlineFields)
QM_BAG_EVENT_READER(MentorsMemberOffline, kMentorsMemberOfflineFields)
QM_BAG_EVENT_READER(MentorsLeaderChanged, kMentorsLeaderChangedFields)
QM_BAG_EVENT_READER(MentorsTicketClosed, kMentorsTicketClosedFields)

namespace events {

EventTable partyEventTable() {
    static const EventEntry entries[] = {
        {"raidRequest", RaidRequestEvent::kType, makeEvent<RaidRequestEvent>},
        {"raidDissolved", RaidDissolvedEvent::kType, makeEvent<RaidDissolvedEvent>},
        {"partyRequest", PartyRequestEvent::kType, makeEvent<PartyRequestEvent>},
        {"mentorsRequest", MentorsRequest::kType, makeEvent<MentorsRequest>},
        {"mentorsMemberInfo", MentorsMemberInfo::kType, makeEvent<MentorsMemberInfo>},
        {"mentorsMemberRemoved", MentorsMemberRemoved::kType, makeEvent<MentorsMemberRemoved>},
        {"mentorsMemberOnline", MentorsMemberOnline::kType, makeEvent<MentorsMemberOnline>},
        {"mentorsMemberOffline", MentorsMemberOffline::kType, makeEvent<MentorsMemberOffline>},
        {"mentorsLeaderChanged", MentorsLeaderChanged::kType, makeEvent<MentorsLeaderChanged>},
        {"mentorsTicketClosed", MentorsTicketClosed::kType, makeEvent<MentorsTicketClosed>},
    };
    return tableOf(entries);
}

}  // namespace events
