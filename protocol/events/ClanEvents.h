#pragma once
// Clan events: the clan's own data, roles, members, requests, the leader vote and alliances.

#include "protocol/events/EventMacros.h"

/// "clanInfo": 0 "clanChestSize" OptionalInt; 1 "clanAllianceAssault" OptionalBool; 2 "dissolveTime" OptionalDouble; 3 "money" OptionalMoney; 4 "houses" OptionalUserHouseLongMap; 5 "leaderVoteStarted" OptionalBool; 6 "leaderVoteStartTime" OptionalDouble; 7 "removeTime" OptionalDouble; 8 "alliance" OptionalAlliancerLongMap; 9 "clanAllianceEnterTime" OptionalDouble; 10 "hideClanInfo" OptionalBool; 11 "limits" OptionalLimits; 12 "exchangeRate" OptionalDouble; 13 "moneyExchange" OptionalClanExchangeInfo; 14 "clanWarWanted" OptionalDouble; 15 "declaredWar" OptionalBool
QM_BAG_EVENT(ClanInfoEvent, 109);
/// "clanDissolved": 0 "dummy" Int
QM_BAG_EVENT(ClanDissolveEvent, 110);
/// "clanRequest": 0 "leader" BaseUser
QM_BAG_EVENT(ClanRequestEvent, 116);
/// "clanRoleInfo": 0 "id" String; 1 "title" String; 2 "permissions" BoolMap
QM_BAG_EVENT(ClanRoleInfoEvent, 117);
/// "clanRoleRemoved": 0 "id" String
QM_BAG_EVENT(ClanRoleRemovedEvent, 118);
/// "clanMemberUpdated": 0 "nick" String; 1 "areaId" OptionalInt; 2 "clanId" Int; 3 "clanRoleId" OptionalString; 4 "vote" OptionalBaseUserVote; 5 "voteAuthority" OptionalInt
QM_BAG_EVENT(ClanMemberUpdatedEvent, 123);
/// "clanItemDrop": 0 "id" String
QM_BAG_EVENT(ClanItemDropEvent, 125);
/// "clanLeaderVoteStarted": 0 "leaderVoteStarted" Bool; 1 "leaderVoteStartTime" Double
QM_BAG_EVENT(ClanLeaderVoteStarted, 131);
/// "clanAllianceRequest": 0 "from" ClanChatData; 1 "to" ClanChatData
QM_BAG_EVENT(ClanAllianceRequestEvent, 132);
/// "clanAllianceRequestDeclined": 0 "from" ClanChatData; 1 "to" ClanChatData
QM_BAG_EVENT(ClanAllianceRequestDeclinedEvent, 133);
/// "clanLeaderVoteResult": 0 "oldLeader" BaseUser; 1 "newLeader" BaseUser
QM_BAG_EVENT(ClanLeaderVoteResult, 137);
