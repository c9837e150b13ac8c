/*
 * Builds the events that report changes in the world: the player's state, buffs, gifts, queues,
 * chat, friends, raids, parties, docks and ships. worldEventTable maps an event name to a class,
 * and the constructor of that class takes what it needs from the event. Four patterns recur: one
 * scalar or container taken by key, a record made from the whole event through readRecord, a
 * PropertyBag filled from a field table through readBag, and separate members read one by one. The
 * constructors work only from the data they are given, so they do not depend on one another's
 * order.
 */
#include "protocol/events/WorldEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/UserInfo.h"
#include "records/ClanRecords.h"
#include "records/FieldReaders.h"
#include "records/QuestRecords.h"

namespace {

using namespace records;

/// The record's fields read from the event object itself, into a fresh bag.
template <class Record>
Record readRecord(const core::Amf& data) {
    // Written as a conversion, so it also works with record classes whose constructor is explicit.
    return Record(data);
}

// Lets a constructor fill a bag inside its initializer list. N is deduced from the array
// reference, so the table's length travels with it; a plain pointer to the first FieldSpec would
// not compile.
template <std::size_t N>
PropertyBag readBag(const core::Amf& data, const FieldSpec (&fields)[N]) {
    PropertyBag bag;
    readFields(bag, data, fields);
    return bag;
}

// Not a prefix of the full dock table below: "dockTplId" takes index 1 there and moves the rest up
// by one. "state" is 1 here and 2 there, "parkedShipId" 4 here and 5 there, so an update cannot be
// copied into a full dock bag index by index.
const FieldSpec kDockStateFields[] = {
    {0, "id", readInt},
    {1, "state", readInt},
    {2, "stateStart", readDouble},
    {3, "stateFinish", readDouble},
    {4, "parkedShipId", readString},
};
const FieldSpec kDockFields[] = {
    {0, "id", readInt},
    {1, "dockTplId", readInt},
    {2, "state", readInt},
    {3, "stateStart", readDouble},
    {4, "stateFinish", readDouble},
    {5, "parkedShipId", readString},
    {6, "ships", readShipInfoDataMap},
};
// Read the numbers across the rows. "id" is a string, as ship ids are elsewhere in this file,
// while dock ids are ints. "state" is at 3 here, again different from both dock tables.
const FieldSpec kShipStateFields[] = {
    {0, "id", readString},          {1, "prevAreaTplId", readInt}, {2, "areaTplId", readInt},
    {3, "state", readInt},          {4, "stateStart", readDouble}, {5, "pauseTime", readDouble},
    {6, "stateFinish", readDouble}, {7, "durability", readInt},    {8, "holderFullness", readInt},
    {9, "captain", readString},
};
// "items" is a bool here, not a collection, so the dialog event itself brings no item list.
const FieldSpec kNpcDialogFields[] = {
    {0, "npcId", readInt},
    {1, "quests", readQuestDescriptionLongMap},
    {2, "items", readBool},
};

// Keep "areaId" at 1 in mind when sharing code with the expired invitation, which lacks it and has
// "clan" and "title" one index lower.
const FieldSpec kShipInviteFields[] = {
    {0, "shipId", readString},
    {1, "areaId", readInt},
    {2, "clan", readBaseUserClan},
    {3, "title", readString},
};

// "user" and "reporter" are both BaseUser values and differ only by index, 1 and 2, so exchanging
// them would go unnoticed by the compiler.
const FieldSpec kMentorsTicketFields[] = {
    {0, "id", readInt},     {1, "user", readBaseUser}, {2, "reporter", readBaseUser}, {3, "lang", readString},
    {4, "msg", readString}, {5, "time", readDouble},   {6, "key", readString},
};
// "from" is kept as a raw Amf value, so whoever uses index 1 has to interpret it, whereas "to" is
// already a map of strings. "type" is a string of the complaint itself and has nothing to do with
// the event's kType.
const FieldSpec kComplaintFields[] = {
    {0, "author", readString},
    {1, "from", readAmf},
    {2, "to", readStringLongMap},
    {3, "key", readString},
    {4, "lang", readString},
    {5, "msg", readString},
    {6, "type", readString},
    {7, "channel", readInt},
    {8, "url", readString},
    {9, "msgTime", readDouble},
    {10, "complaintTime", readDouble},
};
// "winner" and "money" have optional readers, so a missing winner is a case of its own and must
// not be treated as a lost fight. "dropItems", "damagedItems" and "attrs" are maps of ints, while
// "awards" is a map of strings with another container type.
const FieldSpec kProcessResultsFields[] = {
    {0, "type", readString},
    {1, "id", readString},
    {2, "bgTplId", readInt},
    {3, "winner", readOptionalBool},
    {4, "exp", readInt},
    {5, "honor", readInt},
    {6, "honor2", readInt},
    {7, "dropItems", readIntMap},
    {8, "damagedItems", readIntMap},
    {9, "attrs", readIntMap},
    {10, "awards", readStringLongMap},
    {11, "money", readOptionalMoney},
};

}  // namespace

AreaItems::AreaItems(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("items")) {}
// Item ids are read as strings; the ids of buffs, gifts and queues below are read as ints. Keep
// the conversion in step with the type of m_value when adding a similar event.
ItemDrop::ItemDrop(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("id").toString()) {}
// The buff's fields are members of the event itself, so the whole event goes to BuffData. The
// matching drop event carries just the id, which is all that is needed to find the buff again.
AddBuff::AddBuff(const core::Amf& data) : BaseEvent(data, kType), m_value(readRecord<BuffData>(data)) {}
DropBuff::DropBuff(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("id").toInt()) {}
AddDragonBuff::AddDragonBuff(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readRecord<BuffData>(data)) {}
DropDragonBuff::DropDragonBuff(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("id").toInt()) {}
AddGift::AddGift(const core::Amf& data) : BaseEvent(data, kType), m_value(readRecord<BaseUserGift>(data)) {}
DropGift::DropGift(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("id").toInt()) {}

AddAttr::AddAttr(const core::Amf& data) : BaseEvent(data, kType), m_attrs(readAttrs(data)) {}
// Attribute names are not known in advance, so the map is made from every member of the event and
// the event's own members are taken out afterwards. An event with "evt", "seq", "time" and "str" 5
// leaves one entry, "str" with 5. It uses nothing but its argument, so calling it from the
// initializer list, before the object is complete, is fine.
AmfMap<int> AddAttr::readAttrs(const core::Amf& data) {
    AmfMap<int> attrs(data);
    // Without this step the three envelope members would appear as attributes. It also means that
    // an attribute with one of these names can never be delivered, and that a new envelope member
    // has to be added to the list.
    for (const char* envelope : {"evt", "seq", "time"}) attrs.erase(envelope);
    return attrs;
}

QueueInfo::QueueInfo(const core::Amf& data) : BaseEvent(data, kType), m_value(readRecord<QueueData>(data)) {}
QueueDeclined::QueueDeclined(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("id").toInt()) {}
QueueHidden::QueueHidden(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("id").toInt()) {}
// Has two members instead of a bag. The expiry goes through toServerDouble, as the chat message
// time does, not through the conversion used for the id.
QueueRequest::QueueRequest(const core::Amf& data)
    : BaseEvent(data, kType), m_id(data.get("id").toInt()), m_expireTime(data.get("expireTime").toServerDouble()) {}

NpcDialog::NpcDialog(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kNpcDialogFields)) {}
// The field table is not local: kTaskDataFields comes from the included headers, so changing its
// indexes also affects whatever else reads with it. The keys are looked up directly in the event.
TaskInfo::TaskInfo(const core::Amf& data) : BaseEvent(data, kType), m_value(readBag(data, kTaskDataFields)) {}
TaskGoalInfo::TaskGoalInfo(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readRecord<GoalData>(data)) {}

FightResults::FightResults(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readRecord<FightResultVO>(data)) {}

ChatUsers::ChatUsers(const core::Amf& data) : BaseEvent(data, kType), m_value(data.get("users")) {}
// Arrivals and departures stay in separate containers, and nothing here removes a user who appears
// in both; whoever applies the change decides the order.
ChatUsersDiff::ChatUsersDiff(const core::Amf& data)
    : BaseEvent(data, kType), m_usersIn(data.get("usersIn")), m_usersOut(data.get("usersOut")) {}

// Creates a message without a received event. An empty Amf stands in for the data, and the type
// number is the same as for a received message, so both are handled alike by type.
ChatMessage::ChatMessage() : BaseEvent(core::Amf(), kType) {}
// Most members are converted one by one, but m_to is built from the raw "to" member, so its own
// class decides how the recipients are read.
ChatMessage::ChatMessage(const core::Amf& data)
    : BaseEvent(data, kType),
      m_msg(data.get("msg").toString()),
      m_msgTime(data.get("msgTime").toServerDouble()),
      m_from(data.get("from").toString()),
      m_kind(data.get("kind").toInt()),
      m_to(data.get("to")),
      m_system(data.get("system").toString()),
      m_red(data.get("red").toBool()),
      m_channel(data.get("channel").toInt()),
      m_key(data.get("key").toString()),
      m_lang(data.get("lang").toString()) {}

DockStateChanged::DockStateChanged(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kDockStateFields)) {}
DockInfo::DockInfo(const core::Amf& data) : BaseEvent(data, kType), m_value(readBag(data, kDockFields)) {}
ShipStateChanged::ShipStateChanged(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kShipStateFields)) {}
// Uses the ShipInfoData record only to read the fields and keeps just its bag. The bag is taken
// over before the temporary record is destroyed at the end of the expression, so no reference to
// it remains.
ShipInfo::ShipInfo(const core::Amf& data) : BaseEvent(data, kType), m_value(ShipInfoData(data).m_fields) {}
ShipInvite::ShipInvite(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kShipInviteFields)) {}

// An item event with a ship id added: the base class reads the item from the same object, and
// "shipId" lies beside the item's fields.
ShipItemInfo::ShipItemInfo(const core::Amf& data) : ItemInfo(data), m_shipId(data.get("shipId").toString()) {
    // The ItemInfo constructor takes only the data, so this class cannot pass its own number up.
    // Without this call the event would keep the number set by the base class and be handled as an
    // ordinary item event.
    setType(kType);
}
// The buff's fields and "shipId" share the top level of the event, so the id is taken by key and
// the whole event is still given to BuffData.
AddShipBuff::AddShipBuff(const core::Amf& data)
    : BaseEvent(data, kType), m_shipId(data.get("shipId").toString()), m_buff(readRecord<BuffData>(data)) {}

AreaBotsEvent::AreaBotsEvent(const core::Amf& data) : BaseEvent(data, kType), m_bots(data.get("bots")) {}

// Copies the ids into a vector in the order received; duplicates are kept, and an empty list gives
// an empty vector.
AreaBotsDead::AreaBotsDead(const core::Amf& data)
    : BaseEvent(data, kType), m_areaId(data.get("areaId").toInt()) {
    const core::Amf& ids = data.get("ids");
    const int count = ids.size();
    // reserve takes an unsigned size, so a negative count would turn into a huge request and
    // throw. With a count of -1 this reserves 0 and the loop below does not run; with 3 it
    // reserves 3 and adds indexes 0, 1 and 2.
    m_ids.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) m_ids.push_back(ids.get(i).toInt());
}

// The friend value is built from the whole event. The removed, online and offline events below
// read only "nick", so their receiver has to find the friend by that name.
FriendRequest::FriendRequest(const core::Amf& data) : BaseEvent(data, kType), m_value(data) {}
FriendListEvent::FriendListEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_friends(data.get("friends")) {}
FriendInfoEvent::FriendInfoEvent(const core::Amf& data) : BaseEvent(data, kType), m_value(data) {}
FriendRemovedEvent::FriendRemovedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
FriendOnlineEvent::FriendOnlineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
FriendOfflineEvent::FriendOfflineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
MentorsInfo::MentorsInfo(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kMentorsDataFields)) {}
MentorsTicketAdded::MentorsTicketAdded(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kMentorsTicketFields)) {}
Complaint::Complaint(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kComplaintFields)) {}

// Reads a member from whatever object it is given, and sets no event type. That lets an event
// class use it as a second base and supply the type itself. "gag" and "clan" are passed on as raw
// members for their own classes to read; the other values are converted here.
GroupMemberInfo::GroupMemberInfo(const core::Amf& data)
    : m_leader(data.get("leader").toBool()),
      m_mentor(data.get("mentor").toBool()),
      m_level(data.get("level").toInt()),
      m_kind(data.get("kind").toInt()),
      m_rank(data.get("rank").toInt()),
      m_rank2(data.get("rank2").toInt()),
      m_nick(data.get("nick").toString()),
      m_gag(data.get("gag")),
      m_clan(data.get("clan")),
      m_injured(data.get("injured").toBool()),
      m_online(data.get("online").toBool()),
      m_chatColor(data.get("chatColor").toString()),
      m_punishmentMask(data.get("punishmentMask").toInt()) {}

RaidInfoEvent::RaidInfoEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_id(data.get("id").toString()), m_members(data.get("members")) {}
// This event and the three after it have the same content, one nick, and differ only in type
// number. For the leader change the nick names the new leader's entry, and the old leader is not
// mentioned.
RaidMemberRemovedEvent::RaidMemberRemovedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
RaidMemberOnlineEvent::RaidMemberOnlineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
RaidMemberOfflineEvent::RaidMemberOfflineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
RaidLeaderChangedEvent::RaidLeaderChangedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}

PartyInfo::PartyInfo(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kPartyDataFields)) {}
// The same event object is used three times: by BaseEvent with the type number, by GroupMemberInfo
// for the common member fields, and for "roleId", which is a party field and not part of the
// common base.
PartyMemberInfoEvent::PartyMemberInfoEvent(const core::Amf& data)
    : BaseEvent(data, kType), GroupMemberInfo(data), m_roleId(data.get("roleId").toInt()) {}
PartyMemberRemovedEvent::PartyMemberRemovedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
PartyMemberOnlineEvent::PartyMemberOnlineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
PartyMemberOfflineEvent::PartyMemberOfflineEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
PartyLeaderChangedEvent::PartyLeaderChangedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("nick").toString()) {}
// Carries an int under "dropMode", unlike the neighbouring party events that carry a nick, so they
// cannot share a handler that expects a string.
PartyDropModeChangedEvent::PartyDropModeChangedEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(data.get("dropMode").toInt()) {}
// The item is made from the complete event, since its fields are not wrapped in a member.
PartyItemInfoEvent::PartyItemInfoEvent(const core::Amf& data) : BaseEvent(data, kType), m_value(data) {}

// Everything about the result stays in the bag, so its users work with the indexes of
// kProcessResultsFields; for example "exp" is 4 and "money" is 11.
ProcessResultsEvent::ProcessResultsEvent(const core::Amf& data)
    : BaseEvent(data, kType), m_value(readBag(data, kProcessResultsFields)) {}

namespace events {

// Add a row here for each new event class, or its name will not lead to it from this table. The
// template argument and the kType in a row must name the same class: the compiler accepts a mixed
// pair, but the table would then announce one number and build an object with another. "userInfo"
// is listed here although its class is read in UserInfo.cpp.
EventTable worldEventTable() {
    static const EventEntry entries[] = {
        {"userInfo", UserInfo::kType, makeEvent<UserInfo>},
        {"areaBots", AreaBotsEvent::kType, makeEvent<AreaBotsEvent>},
        {"areaBotsDead", AreaBotsDead::kType, makeEvent<AreaBotsDead>},
        {"areaItems", AreaItems::kType, makeEvent<AreaItems>},
        {"areaItemInfo", AreaItemInfo::kType, makeEvent<AreaItemInfo>},
        {"itemDrop", ItemDrop::kType, makeEvent<ItemDrop>},
        {"areaItemDrop", AreaItemDrop::kType, makeEvent<AreaItemDrop>},
        {"addBuff", AddBuff::kType, makeEvent<AddBuff>},
        {"dropBuff", DropBuff::kType, makeEvent<DropBuff>},
        {"addDragonBuff", AddDragonBuff::kType, makeEvent<AddDragonBuff>},
        {"dropDragonBuff", DropDragonBuff::kType, makeEvent<DropDragonBuff>},
        {"addAttr", AddAttr::kType, makeEvent<AddAttr>},
        {"fightResults", FightResults::kType, makeEvent<FightResults>},
        {"addGift", AddGift::kType, makeEvent<AddGift>},
        {"dropGift", DropGift::kType, makeEvent<DropGift>},
        {"queueInfo", QueueInfo::kType, makeEvent<QueueInfo>},
        {"queueUpdated", QueueUpdated::kType, makeEvent<QueueUpdated>},
        {"queueDeclined", QueueDeclined::kType, makeEvent<QueueDeclined>},
        {"queueHidden", QueueHidden::kType, makeEvent<QueueHidden>},
        {"queueRequest", QueueRequest::kType, makeEvent<QueueRequest>},
        {"friendRequest", FriendRequest::kType, makeEvent<FriendRequest>},
        {"friendList", FriendListEvent::kType, makeEvent<FriendListEvent>},
        {"friendInfo", FriendInfoEvent::kType, makeEvent<FriendInfoEvent>},
        {"friendRemoved", FriendRemovedEvent::kType, makeEvent<FriendRemovedEvent>},
        {"friendOnline", FriendOnlineEvent::kType, makeEvent<FriendOnlineEvent>},
        {"friendOffline", FriendOfflineEvent::kType, makeEvent<FriendOfflineEvent>},
        {"raidInfo", RaidInfoEvent::kType, makeEvent<RaidInfoEvent>},
        {"raidMemberInfo", RaidMemberInfoEvent::kType, makeEvent<RaidMemberInfoEvent>},
        {"raidMemberRemoved", RaidMemberRemovedEvent::kType, makeEvent<RaidMemberRemovedEvent>},
        {"raidMemberOnline", RaidMemberOnlineEvent::kType, makeEvent<RaidMemberOnlineEvent>},
        {"raidMemberOffline", RaidMemberOfflineEvent::kType, makeEvent<RaidMemberOfflineEvent>},
        {"raidLeaderChanged", RaidLeaderChangedEvent::kType, makeEvent<RaidLeaderChangedEvent>},
        {"partyInfo", PartyInfo::kType, makeEvent<PartyInfo>},
        {"partyMemberInfo", PartyMemberInfoEvent::kType, makeEvent<PartyMemberInfoEvent>},
        {"partyMemberRemoved", PartyMemberRemovedEvent::kType, makeEvent<PartyMemberRemovedEvent>},
        {"partyMemberOnline", PartyMemberOnlineEvent::kType, makeEvent<PartyMemberOnlineEvent>},
        {"partyMemberOffline", PartyMemberOfflineEvent::kType, makeEvent<PartyMemberOfflineEvent>},
        {"partyDissolved", PartyDissolvedEvent::kType, makeEvent<PartyDissolvedEvent>},
        {"partyLeaderChanged", PartyLeaderChangedEvent::kType, makeEvent<PartyLeaderChangedEvent>},
        {"partyDropModeChanged", PartyDropModeChangedEvent::kType, makeEvent<PartyDropModeChangedEvent>},
        {"partyItemInfo", PartyItemInfoEvent::kType, makeEvent<PartyItemInfoEvent>},
        {"partyItemDrop", PartyItemDropEvent::kType, makeEvent<PartyItemDropEvent>},
        {"mentorsInfo", MentorsInfo::kType, makeEvent<MentorsInfo>},
        {"mentorsTicketAdded", MentorsTicketAdded::kType, makeEvent<MentorsTicketAdded>},
        {"clanItemInfo", ClanItemInfoEvent::kType, makeEvent<ClanItemInfoEvent>},
        {"chatUsers", ChatUsers::kType, makeEvent<ChatUsers>},
        {"chatUsersDiff", ChatUsersDiff::kType, makeEvent<ChatUsersDiff>},
        {"chatMessage", ChatMessage::kType, makeEvent<ChatMessage>},
        {"npcDialog", NpcDialog::kType, makeEvent<NpcDialog>},
        {"taskInfo", TaskInfo::kType, makeEvent<TaskInfo>},
        {"taskGoalInfo", TaskGoalInfo::kType, makeEvent<TaskGoalInfo>},
        {"complaint", Complaint::kType, makeEvent<Complaint>},
        {"processResults", ProcessResultsEvent::kType, makeEvent<ProcessResultsEvent>},
        {"dockStateChanged", DockStateChanged::kType, makeEvent<DockStateChanged>},
        {"dockInfo", DockInfo::kType, makeEvent<DockInfo>},
        {"shipStateChanged", ShipStateChanged::kType, makeEvent<ShipStateChanged>},
        {"shipInfo", ShipInfo::kType, makeEvent<ShipInfo>},
        {"shipItemInfo", ShipItemInfo::kType, makeEvent<ShipItemInfo>},
        {"shipInvite", ShipInvite::kType, makeEvent<ShipInvite>},
        {"addShipBuff", AddShipBuff::kType, makeEvent<AddShipBuff>},
    };
    return tableOf(entries);
}

}  // namespace events
