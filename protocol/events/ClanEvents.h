#pragma once
// Clan events: the clan's own data, roles, members, requests, the leader vote, alliances, wars,
// instance attributes and exactions.

#include <string>

#include "protocol/events/EventMacros.h"
#include "records/ClanRecords.h"
#include "records/RecordMember.h"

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

/// "clanMemberInfo": the member's public data, read from the event object itself.
class ClanMemberInfoEvent : public BaseEvent {
public:
    static constexpr int kType = 119;
    explicit ClanMemberInfoEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(BaseUser, Member, m_member)

private:
    BaseUser m_member;
};

/// "clanMemberRemoved": the nick of the member who left.
class ClanMemberRemovedEvent : public BaseEvent {
public:
    static constexpr int kType = 120;
    explicit ClanMemberRemovedEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, Nick, m_nick)

private:
    std::string m_nick;
};

/// "clanMemberOnline": "nick", "areaId" and "clanId".
class ClanMemberOnlineEvent : public BaseEvent {
public:
    static constexpr int kType = 121;
    explicit ClanMemberOnlineEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, Nick, m_nick)
    QM_PLAIN_MEMBER(int, AreaId, m_areaId)
    QM_PLAIN_MEMBER(int, ClanId, m_clanId)

private:
    std::string m_nick;
    int m_areaId = 0;
    int m_clanId = 0;
};

/// "clanMemberOffline": "nick" and "clanId".
class ClanMemberOfflineEvent : public BaseEvent {
public:
    static constexpr int kType = 122;
    explicit ClanMemberOfflineEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, Nick, m_nick)
    QM_PLAIN_MEMBER(int, ClanId, m_clanId)

private:
    std::string m_nick;
    int m_clanId = 0;
};

/// "clanWarDeclared": when the declared war starts ("clanWarStartTime", server clock).
class ClanWarDeclared : public BaseEvent {
public:
    static constexpr int kType = 126;
    explicit ClanWarDeclared(const core::Amf& data);
    QM_PLAIN_MEMBER(double, ClanWarStartTime, m_clanWarStartTime)

private:
    double m_clanWarStartTime = 0.0;
};

/// "clanWarStarted": the war's end, the opposing clan, the alliance taking part and the allied
/// clan concerned ("alliancer", 0 for the player's own clan).
class ClanWarStarted : public BaseEvent {
public:
    static constexpr int kType = 127;
    explicit ClanWarStarted(const core::Amf& data);
    QM_PLAIN_MEMBER(double, ClanWarFinishTime, m_clanWarFinishTime)
    QM_PLAIN_MEMBER(OppClanType, OppClan, m_oppClan)
    QM_PLAIN_MEMBER(AmfLongMap<Alliancer>, Alliance, m_alliance)
    QM_PLAIN_MEMBER(int, Alliancer, m_alliancer)

private:
    double m_clanWarFinishTime = 0.0;
    OppClanType m_oppClan;
    AmfLongMap<Alliancer> m_alliance;
    int m_alliancer = 0;
};

/// "clanWarFinished": the winning clan and the allied clan concerned (0 for the player's own).
class ClanWarFinished : public BaseEvent {
public:
    static constexpr int kType = 128;
    explicit ClanWarFinished(const core::Amf& data);
    QM_PLAIN_MEMBER(OppClanType, Winner, m_winner)
    QM_PLAIN_MEMBER(int, Alliancer, m_alliancer)

private:
    OppClanType m_winner;
    int m_alliancer = 0;
};

/// "clanWarScoreUpdated": the war score per clan id ("score").
class ClanWarScoreUpdated : public BaseEvent {
public:
    static constexpr int kType = 129;
    explicit ClanWarScoreUpdated(const core::Amf& data);
    QM_PLAIN_MEMBER(AmfLongMap<int>, Score, m_score)

private:
    AmfLongMap<int> m_score;
};

/// "clanInstanceAddAttr": the clan instance attributes added, read as "addAttr" reads its own:
/// every member of the event but "evt", "seq" and "time", as an integer.
class ClanInstanceAddAttr : public BaseEvent {
public:
    static constexpr int kType = 130;
    explicit ClanInstanceAddAttr(const core::Amf& data);
    QM_PLAIN_MEMBER(AmfMap<int>, Attrs, m_attrs)

private:
    AmfMap<int> m_attrs;
};

/// "clanExaction": the user who demands the exaction, read from the event object itself.
class ClanExactionEvent : public BaseEvent {
public:
    static constexpr int kType = 134;
    explicit ClanExactionEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(BaseUser, User, m_user)

private:
    BaseUser m_user;
};

/// "clanExactionDeclined": the user who refused the exaction, read from the event object itself.
class ClanExactionDeclinedEvent : public BaseEvent {
public:
    static constexpr int kType = 135;
    explicit ClanExactionDeclinedEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(BaseUser, User, m_user)

private:
    BaseUser m_user;
};
