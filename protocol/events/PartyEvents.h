#pragma once
// Party, raid and mentor events: invitations and the members of a mentor group.

#include "protocol/events/EventMacros.h"

/// "raidRequest": 0 "id" string; 1 "nick" string; 2 "members" AmfLongMap<BaseUser>; 3 "expireTime"
///     double.
QM_BAG_EVENT(RaidRequestEvent, 81);
QM_PLAIN_EVENT(RaidDissolvedEvent, 86);
/// "partyRequest": 0 "id" string; 1 "nick" string; 2 "level" int; 3 "members" AmfLongMap<BaseUser>;
///     4 "expireTime" double.
QM_BAG_EVENT(PartyRequestEvent, 89);
/// "mentorsRequest": 0 "id" string; 1 "nick" string; 2 "expireTime" double; 3 "members"
///     AmfLongMap<BaseUser>.
QM_BAG_EVENT(MentorsRequest, 99);
/// "mentorsMemberInfo": 0 "m_leader" bool; 1 "m_mentor" bool; 2 "m_level" int; 3 "m_kind" int; 4
///     "m_rank" int; 5 "m_rank2" int; 6 "nick" string; 7 "m_gag" BaseUser::Gag; 8 "m_clan"
///     BaseUser::Clan; 9 "m_injured" bool; 10 "m_online" bool; 11 "m_chatColor" string; 12
///     "m_punishmentMask" int; 13 "m_roleId" int.
QM_BAG_EVENT(MentorsMemberInfo, 101);
/// "mentorsMemberRemoved": 0 "nick" string.
QM_BAG_EVENT(MentorsMemberRemoved, 102);
/// "mentorsMemberOnline": 0 "nick" string.
QM_BAG_EVENT(MentorsMemberOnline, 103);
/// "mentorsMemberOffline": 0 "nick" string.
QM_BAG_EVENT(MentorsMemberOffline, 104);
/// "mentorsLeaderChanged": 0 "nick" string.
QM_BAG_EVENT(MentorsLeaderChanged, 105);
/// "mentorsTicketClosed": 0 "id" int.
QM_BAG_EVENT(MentorsTicketClosed, 107);
