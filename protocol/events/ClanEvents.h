#pragma once
// Clan events: the clan's own data, roles, members, requests, the leader vote and alliances.

#include "protocol/events/EventMacros.h"

/// "clanInfo": 0 "clanChestSize" int?; 1 "clanAllianceAssault" bool?; 2 "dissolveTime" double?; 3
///     "money" optional<Money>; 4 "houses" optional<AmfLongMap<UserHouse>>; 5 "leaderVoteStarted"
///     bool?; 6 "leaderVoteStartTime" double?; 7 "removeTime" double?; 8 "alliance"
///     optional<AmfLongMap<Alliancer>>; 9 "clanAllianceEnterTime" double?; 10 "hideClanInfo" bool?;
///     11 "limits" optional<Limits>; 12 "exchangeRate" double?; 13 "moneyExchange"
///     optional<ClanExchangeInfo>; 14 "clanWarWanted" double?; 15 "declaredWar" bool?.
QM_BAG_EVENT(ClanInfoEvent, 109);
/// "clanDissolved": 0 "dummy" int.
QM_BAG_EVENT(ClanDissolveEvent, 110);
/// "clanRequest": 0 "leader" BaseUser.
QM_BAG_EVENT(ClanRequestEvent, 116);
/// "clanRoleInfo": 0 "id" string; 1 "title" string; 2 "permissions" AmfMap<bool>.
QM_BAG_EVENT(ClanRoleInfoEvent, 117);
/// "clanRoleRemoved": 0 "id" string.
QM_BAG_EVENT(ClanRoleRemovedEvent, 118);
/// "clanMemberUpdated": 0 "nick" string; 1 "areaId" int?; 2 "clanId" int; 3 "clanRoleId" string?; 4
///     "vote" optional<BaseUser::Vote>; 5 "voteAuthority" int?.
QM_BAG_EVENT(ClanMemberUpdatedEvent, 123);
/// "clanItemDrop": 0 "id" string.
QM_BAG_EVENT(ClanItemDropEvent, 125);
/// "clanLeaderVoteStarted": 0 "leaderVoteStarted" bool; 1 "leaderVoteStartTime" double.
QM_BAG_EVENT(ClanLeaderVoteStarted, 131);
/// "clanAllianceRequest": 0 "from" ClanChatData; 1 "to" ClanChatData.
QM_BAG_EVENT(ClanAllianceRequestEvent, 132);
/// "clanAllianceRequestDeclined": 0 "from" ClanChatData; 1 "to" ClanChatData.
QM_BAG_EVENT(ClanAllianceRequestDeclinedEvent, 133);
/// "clanLeaderVoteResult": 0 "oldLeader" BaseUser; 1 "newLeader" BaseUser.
QM_BAG_EVENT(ClanLeaderVoteResult, 137);
