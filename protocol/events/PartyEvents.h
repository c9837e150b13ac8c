#pragma once
// Party, raid and mentor events: invitations and the members of a mentor group.

#include "protocol/events/EventMacros.h"

/// "raidRequest": 0 "id" String; 1 "nick" String; 2 "members" BaseUserLongMap; 3 "expireTime" Double
QM_BAG_EVENT(RaidRequestEvent, 81);
QM_PLAIN_EVENT(RaidDissolvedEvent, 86);
/// "partyRequest": 0 "id" String; 1 "nick" String; 2 "level" Int; 3 "members" BaseUserLongMap; 4 "expireTime" Double
QM_BAG_EVENT(PartyRequestEvent, 89);
/// "mentorsRequest": 0 "id" String; 1 "nick" String; 2 "expireTime" Double; 3 "members" BaseUserLongMap
QM_BAG_EVENT(MentorsRequest, 99);
/// "mentorsMemberInfo": 0 "m_leader" Bool; 1 "m_mentor" Bool; 2 "m_level" Int; 3 "m_kind" Int; 4 "m_rank" Int; 5 "m_rank2" Int; 6 "nick" String; 7 "m_gag" BaseUserGag; 8 "m_clan" BaseUserClan; 9 "m_injured" Bool; 10 "m_online" Bool; 11 "m_chatColor" String; 12 "m_punishmentMask" Int; 13 "m_roleId" Int
QM_BAG_EVENT(MentorsMemberInfo, 101);
/// "mentorsMemberRemoved": 0 "nick" String
QM_BAG_EVENT(MentorsMemberRemoved, 102);
/// "mentorsMemberOnline": 0 "nick" String
QM_BAG_EVENT(MentorsMemberOnline, 103);
/// "mentorsMemberOffline": 0 "nick" String
QM_BAG_EVENT(MentorsMemberOffline, 104);
/// "mentorsLeaderChanged": 0 "nick" String
QM_BAG_EVENT(MentorsLeaderChanged, 105);
/// "mentorsTicketClosed": 0 "id" Int
QM_BAG_EVENT(MentorsTicketClosed, 107);
