#pragma once
// Server events whose data belong to the world's records (items, buffs, gifts, queues, friends,
// parties, raids, mentors, clan members and wars, chat, dialogs, tasks, docks and ships).
// Items, buffs, gifts, chat, docks, ships, friends, parties, raids, mentors, complaints and
// process results read their members; the other events are narrow forms (number and base only)
// whose consumers read the kept copy of the event object.

#include <string>
#include <vector>

#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventMacros.h"
#include "records/FightResultRecords.h"
#include "records/AreaRecords.h"
#include "records/ItemRecords.h"
#include "records/MiscRecords.h"
#include "records/ShipRecords.h"
#include "records/UserRecords.h"
#include "records/RecordMember.h"

/// An event with one member of its own, read by the constructor.
#define QM_ONE_MEMBER_EVENT(Name, Type, MemberType, Accessor) \
    class Name : public BaseEvent {                           \
    public:                                                   \
        static constexpr int kType = Type;                    \
        explicit Name(const core::Amf& data);                 \
        QM_PLAIN_MEMBER(MemberType, Accessor, m_value)        \
    private:                                                  \
        MemberType m_value{};                                 \
    }

// Items, buffs and gifts.
/// "areaItems": the items lying in the location, from "items" (name-keyed).
QM_ONE_MEMBER_EVENT(AreaItems, 4, AmfMap<ItemData>, Items);
/// "areaItemInfo": an item of the location (the ItemInfo fields).
QM_DERIVED_EVENT(AreaItemInfo, ItemInfo, 5);
/// "itemDrop": the item id ("id" as text).
QM_ONE_MEMBER_EVENT(ItemDrop, 57, std::string, Id);
/// "areaItemDrop": an item gone from the location.
QM_DERIVED_EVENT(AreaItemDrop, ItemDrop, 6);
/// "addBuff": the buff, read from the event object itself.
QM_ONE_MEMBER_EVENT(AddBuff, 14, BuffData, Buff);
/// "dropBuff": the buff id ("id").
QM_ONE_MEMBER_EVENT(DropBuff, 15, int, Id);
/// "addDragonBuff": the dragon's buff, read from the event object itself.
QM_ONE_MEMBER_EVENT(AddDragonBuff, 16, BuffData, Buff);
/// "dropDragonBuff": the buff id ("id").
QM_ONE_MEMBER_EVENT(DropDragonBuff, 17, int, Id);
/// "addGift": the gift, read from the event object itself (its field 6 "evt" is "addGift").
QM_ONE_MEMBER_EVENT(AddGift, 63, BaseUserGift, Gift);
/// "dropGift": the gift id ("id").
QM_ONE_MEMBER_EVENT(DropGift, 64, int, Id);

// Chat.
/// "chatUsers": every user present in the chat.
QM_ONE_MEMBER_EVENT(ChatUsers, 142, AmfLongMap<BaseUser>, Users);

/// "chatUsersDiff": users who came ("usersIn") and the ids of those who left (keys of
/// "usersOut").
class ChatUsersDiff : public BaseEvent {
public:
    static constexpr int kType = 143;
    explicit ChatUsersDiff(const core::Amf& data);
    QM_PLAIN_MEMBER(AmfLongMap<BaseUser>, UsersIn, m_usersIn)
    QM_PLAIN_MEMBER(AmfLongMap<int>, UsersOut, m_usersOut)

private:
    AmfLongMap<BaseUser> m_usersIn;
    AmfLongMap<int> m_usersOut;
};

/// "chatMessage": one chat message. The chat panel also builds local notices with the default
/// constructor. The flags from Highlighted on are local and never read from the server; Warning
/// marks the client's own warning lines.
class ChatMessage : public BaseEvent {
public:
    static constexpr int kType = 144;
    ChatMessage();
    explicit ChatMessage(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, Msg, m_msg)
    QM_PLAIN_MEMBER(double, MsgTime, m_msgTime)
    QM_PLAIN_MEMBER(std::string, From, m_from)
    QM_PLAIN_MEMBER(int, Kind, m_kind)
    QM_PLAIN_MEMBER(AmfLongMap<std::string>, To, m_to)
    QM_PLAIN_MEMBER(std::string, System, m_system)
    QM_PLAIN_MEMBER(bool, Red, m_red)
    QM_PLAIN_MEMBER(int, Channel, m_channel)
    QM_PLAIN_MEMBER(std::string, Key, m_key)
    QM_PLAIN_MEMBER(std::string, Lang, m_lang)
    QM_PLAIN_MEMBER(bool, Highlighted, m_highlighted)
    QM_PLAIN_MEMBER(bool, Flagged, m_flagged)
    QM_PLAIN_MEMBER(bool, Warning, m_warning)

private:
    std::string m_msg;
    double m_msgTime = 0.0;
    std::string m_from;
    int m_kind = 0;
    AmfLongMap<std::string> m_to;
    std::string m_system;
    bool m_red = false;
    int m_channel = 0;
    std::string m_key;
    std::string m_lang;
    bool m_highlighted = false;
    bool m_flagged = false;
    bool m_warning = false;
};

// Docks and ships.
/// "dockStateChanged": 0 "id", 1 "state" int; 2 "stateStart", 3 "stateFinish" double;
/// 4 "parkedShipId" string.
QM_ONE_MEMBER_EVENT(DockStateChanged, 205, PropertyBag, Dock);
/// "dockInfo": 0 "id", 1 "dockTplId", 2 "state" int; 3 "stateStart", 4 "stateFinish" double;
/// 5 "parkedShipId" string; 6 "ships" AmfMap<ShipInfoData>.
QM_ONE_MEMBER_EVENT(DockInfo, 206, PropertyBag, Dock);
/// "shipStateChanged": 0 "id" string; 1 "prevAreaTplId", 2 "areaTplId", 3 "state" int;
/// 4 "stateStart", 5 "pauseTime", 6 "stateFinish" double; 7 "durability", 8 "holderFullness"
/// int; 9 "captain" string.
QM_ONE_MEMBER_EVENT(ShipStateChanged, 207, PropertyBag, Ship);
/// "shipInfo": the ship (ShipInfoData fields), read from the event object itself.
QM_ONE_MEMBER_EVENT(ShipInfo, 208, PropertyBag, Ship);
/// "shipInvite": 0 "shipId" string; 1 "areaId" int; 2 "clan" BaseUser::Clan; 3 "title" string.
QM_ONE_MEMBER_EVENT(ShipInvite, 214, PropertyBag, Invite);

/// "shipItemInfo": an item of a ship (the ItemInfo fields) and the ship's id.
class ShipItemInfo : public ItemInfo {
public:
    static constexpr int kType = 210;
    explicit ShipItemInfo(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, ShipId, m_shipId)

private:
    std::string m_shipId;
};

/// "addShipBuff": the ship ("shipId") and its new buff, read from the event object itself.
class AddShipBuff : public BaseEvent {
public:
    static constexpr int kType = 217;
    explicit AddShipBuff(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, ShipId, m_shipId)
    QM_PLAIN_MEMBER(BuffData, Buff, m_buff)

private:
    std::string m_shipId;
    BuffData m_buff;
};

// Friends, mentors and complaints.
/// "friendRequest": the asking player, read from the event object itself.
QM_ONE_MEMBER_EVENT(FriendRequest, 74, BaseUser, User);
/// "friendList": the whole friends list ("friends").
class FriendListEvent : public BaseEvent {
public:
    static constexpr int kType = 75;
    explicit FriendListEvent(const core::Amf& data);
    AmfLongMap<BaseUser> m_friends;
};
/// "friendInfo": one friend, read from the event object itself.
QM_ONE_MEMBER_EVENT(FriendInfoEvent, 76, BaseUser, Friend);
/// "friendRemoved", "friendOnline", "friendOffline": the friend's "nick".
QM_ONE_MEMBER_EVENT(FriendRemovedEvent, 77, std::string, Nick);
QM_ONE_MEMBER_EVENT(FriendOnlineEvent, 78, std::string, Nick);
QM_ONE_MEMBER_EVENT(FriendOfflineEvent, 79, std::string, Nick);
/// "mentorsInfo": 0 "id" string; 1 "members" AmfLongMap<BaseUser> (the MentorsData fields).
QM_ONE_MEMBER_EVENT(MentorsInfo, 100, PropertyBag, Mentors);
/// "mentorsTicketAdded": 0 "id" int; 1 "user", 2 "reporter" BaseUser; 3 "lang", 4 "msg" string;
/// 5 "time" double; 6 "key" string.
QM_ONE_MEMBER_EVENT(MentorsTicketAdded, 106, PropertyBag, Ticket);
/// "complaint": 0 "author" string; 1 "from" core::Amf (a copy, only when it has a value);
/// 2 "to" AmfLongMap<string>; 3 "key", 4 "lang", 5 "msg", 6 "type" string; 7 "channel" int;
/// 8 "url" string; 9 "msgTime", 10 "complaintTime" double.
QM_ONE_MEMBER_EVENT(Complaint, 153, PropertyBag, Complaint);

// Parties and raids.
/// The summary of a party or raid member; "gag" and "clan" are read from their members (empty
/// records when missing or null).
class GroupMemberInfo {
public:
    explicit GroupMemberInfo(const core::Amf& data);
    QM_PLAIN_MEMBER(bool, Leader, m_leader)
    QM_PLAIN_MEMBER(bool, Mentor, m_mentor)
    QM_PLAIN_MEMBER(int, Level, m_level)
    QM_PLAIN_MEMBER(int, Kind, m_kind)
    QM_PLAIN_MEMBER(int, Rank, m_rank)
    QM_PLAIN_MEMBER(int, Rank2, m_rank2)
    QM_PLAIN_MEMBER(std::string, Nick, m_nick)
    QM_PLAIN_MEMBER(BaseUser::Gag, Gag, m_gag)
    QM_PLAIN_MEMBER(BaseUser::Clan, Clan, m_clan)
    QM_PLAIN_MEMBER(bool, Injured, m_injured)
    QM_PLAIN_MEMBER(bool, Online, m_online)
    QM_PLAIN_MEMBER(std::string, ChatColor, m_chatColor)
    QM_PLAIN_MEMBER(int, PunishmentMask, m_punishmentMask)

private:
    bool m_leader = false;
    bool m_mentor = false;
    int m_level = 0;
    int m_kind = 0;
    int m_rank = 0;
    int m_rank2 = 0;
    std::string m_nick;
    BaseUser::Gag m_gag;
    BaseUser::Clan m_clan;
    bool m_injured = false;
    bool m_online = false;
    std::string m_chatColor;
    int m_punishmentMask = 0;
};

/// "raidInfo": the raid's "id" and "members".
class RaidInfoEvent : public BaseEvent {
public:
    static constexpr int kType = 80;
    explicit RaidInfoEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(std::string, Id, m_id)
    QM_PLAIN_MEMBER(AmfLongMap<BaseUser>, Members, m_members)

private:
    std::string m_id;
    AmfLongMap<BaseUser> m_members;
};
/// "raidMemberInfo": one raid member's summary.
class RaidMemberInfoEvent : public BaseEvent, public GroupMemberInfo {
public:
    static constexpr int kType = 82;
    explicit RaidMemberInfoEvent(const core::Amf& data) : BaseEvent(data, kType), GroupMemberInfo(data) {}
};
/// "raidMemberRemoved", "raidMemberOnline", "raidMemberOffline": the member's "nick";
/// "raidLeaderChanged": the new leader's.
QM_ONE_MEMBER_EVENT(RaidMemberRemovedEvent, 83, std::string, Nick);
QM_ONE_MEMBER_EVENT(RaidMemberOnlineEvent, 84, std::string, Nick);
QM_ONE_MEMBER_EVENT(RaidMemberOfflineEvent, 85, std::string, Nick);
QM_ONE_MEMBER_EVENT(RaidLeaderChangedEvent, 87, std::string, Nick);

/// "partyInfo": the party (the PartyData fields 0 "id" ... 6 "items"), read from the event
/// object itself.
QM_ONE_MEMBER_EVENT(PartyInfo, 88, PropertyBag, Party);
/// "partyMemberInfo": one party member's summary and its party role ("roleId").
class PartyMemberInfoEvent : public BaseEvent, public GroupMemberInfo {
public:
    static constexpr int kType = 90;
    explicit PartyMemberInfoEvent(const core::Amf& data);
    QM_PLAIN_MEMBER(int, RoleId, m_roleId)

private:
    int m_roleId = 0;
};
/// "partyMemberRemoved", "partyMemberOnline", "partyMemberOffline": the member's "nick";
/// "partyLeaderChanged": the new leader's.
QM_ONE_MEMBER_EVENT(PartyMemberRemovedEvent, 91, std::string, Nick);
QM_ONE_MEMBER_EVENT(PartyMemberOnlineEvent, 92, std::string, Nick);
QM_ONE_MEMBER_EVENT(PartyMemberOfflineEvent, 93, std::string, Nick);
QM_ONE_MEMBER_EVENT(PartyLeaderChangedEvent, 95, std::string, Nick);
/// "partyDropModeChanged": the new "dropMode".
QM_ONE_MEMBER_EVENT(PartyDropModeChangedEvent, 96, int, DropMode);
/// "partyItemInfo": an item of the loot pool (the item read from the event object itself) and
/// its "vote".
QM_ONE_MEMBER_EVENT(PartyItemInfoEvent, 97, PartyItem, Item);

// Process results.
/// "processResults": 0 "type", 1 "id" string; 2 "bgTplId" int; 3 "winner" optional<bool>;
/// 4 "exp", 5 "honor", 6 "honor2" int; 7 "dropItems", 8 "damagedItems", 9 "attrs" AmfMap<int>;
/// 10 "awards" AmfLongMap<string>; 11 "money" optional<Money>.
QM_ONE_MEMBER_EVENT(ProcessResultsEvent, 181, PropertyBag, Results);

// Fight results.
/// "fightResults": the player's result, read from the event object itself.
QM_ONE_MEMBER_EVENT(FightResults, 53, FightResultVO, Result);

// Attributes.
/// "addAttr": the changed attributes (see readAttrs).
class AddAttr : public BaseEvent {
public:
    static constexpr int kType = 46;
    explicit AddAttr(const core::Amf& data);
    /// Every named member of the event object through the integer view, without "evt", "seq"
    /// and "time" ("status" and any other name is an attribute).
    static AmfMap<int> readAttrs(const core::Amf& data);
    QM_PLAIN_MEMBER(AmfMap<int>, Attrs, m_attrs)

private:
    AmfMap<int> m_attrs;
};

// Queues.
/// "queueInfo": the queue, read from the event object itself.
QM_ONE_MEMBER_EVENT(QueueInfo, 69, QueueData, Queue);
/// "queueUpdated": a queueInfo of its own number.
/// "queueDeclined": the queue ("id").
QM_ONE_MEMBER_EVENT(QueueDeclined, 71, int, Id);
/// "queueHidden": the queue ("id").
QM_ONE_MEMBER_EVENT(QueueHidden, 72, int, Id);

/// "queueRequest": the request to accept or decline ("id") and when it lapses ("expireTime").
class QueueRequest : public BaseEvent {
public:
    static constexpr int kType = 73;
    explicit QueueRequest(const core::Amf& data);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(double, ExpireTime, m_expireTime)

private:
    int m_id = 0;
    double m_expireTime = 0.0;
};

// NPC dialogs and tasks.
/// "npcDialog", read from the event object itself: 0 "npcId" int; 1 "quests"
/// AmfLongMap<QuestDescription>; 2 "items" bool.
QM_ONE_MEMBER_EVENT(NpcDialog, 147, PropertyBag, Dialog);
/// "taskInfo", read from the event object itself with the TaskData fields: 0 "taskId" int;
/// 1 "finish", 2 "finished" bool?; 3 "assignTime", 4 "expireTime" double?; 5 "notActual" bool?;
/// 6 "goals" optional<AmfLongMap<GoalData>>.
QM_ONE_MEMBER_EVENT(TaskInfo, 148, PropertyBag, Task);
/// "taskGoalInfo": the goal's progress, read from the event object itself.
QM_ONE_MEMBER_EVENT(TaskGoalInfo, 149, GoalData, Goal);

#undef QM_ONE_MEMBER_EVENT

/// "areaBots": the monsters of the location, keyed by the names (or positions) of "bots".
class AreaBotsEvent : public BaseEvent {
public:
    static constexpr int kType = 2;
    explicit AreaBotsEvent(const core::Amf& data);
    const AmfLongMap<AreaBotInfo>& getBots() const { return m_bots; }
    void setBots(const AmfLongMap<AreaBotInfo>& value) { m_bots = value; }

private:
    AmfLongMap<AreaBotInfo> m_bots;
};
/// "areaBotsDead": the monsters that left the location "areaId" ("ids", in element order).
class AreaBotsDead : public BaseEvent {
public:
    static constexpr int kType = 3;
    explicit AreaBotsDead(const core::Amf& data);
    int getAreaId() const { return m_areaId; }
    void setAreaId(int value) { m_areaId = value; }
    const std::vector<int>& getIds() const { return m_ids; }
    void setIds(const std::vector<int>& value) { m_ids = value; }

private:
    int m_areaId = 0;
    std::vector<int> m_ids;
};
QM_DERIVED_EVENT(QueueUpdated, QueueInfo, 70);
QM_PLAIN_EVENT(PartyDissolvedEvent, 94);
QM_DERIVED_EVENT(PartyItemDropEvent, ItemDrop, 98);
QM_DERIVED_EVENT(ClanItemInfoEvent, ItemInfo, 124);
