/*
 * Turns the decoded answer to a command into a typed reply object. replyTable pairs a command name
 * with a type number and a makeEvent instance, and the chosen class reads its payload while it is
 * constructed. Replies with flat layouts go through the FieldSpec tables, where the number is the
 * index a value gets in the PropertyBag, the string is the key in the response and the function
 * decides the stored type. The remaining readers hand one member, or the whole response, to a
 * container or record class. Code that takes values out of a bag depends on these indexes and
 * types, so they must change together.
 */
#include "protocol/events/Replies.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"
#include "records/QuestRecords.h"

namespace {

using namespace records;

// The keys are looked up at the top level of the response, because the constructor passes the
// response itself to readFields. "description" (4) and "questDescription" (12) are separate
// strings and must not be swapped. Add new fields after 14: renumbering would make existing users
// of an index find another value.
const FieldSpec kProcessQuestReplyFields[] = {
    {0, "pointId", readInt},
    {1, "finish", readBool},
    {2, "key", readString},
    {3, "text", readString},
    {4, "description", readString},
    {5, "quests", readQuestDescriptionLongMap},
    {6, "history", readQuestHistoryNodeLongMap},
    {7, "awards", readQuestAwardLongMap},
    {8, "subpoints", readSubpointLongMap},
    {9, "simpleActive", readBool},
    {10, "goalPoint", readSubpoint},
    {11, "goal", readSimpleTaskGoal},
    {12, "questDescription", readString},
    {13, "clientData", readString},
    {14, "image", readString},
};
const FieldSpec kClanWarHistoryReplyFields[] = {
    {0, "history", readHistoryLongMap},
};
const FieldSpec kServerPongFields[] = {
    {0, "status", readBool},
};
// The reader decides what type sits at index 0. Here "dummy" is an int, while the farm point
// replies and the useItem reply read a key of the same name as a bool, so these one-field tables
// cannot stand in for each other.
const FieldSpec kComplainReplyFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kSetFashionReplyFields[] = {
    {0, "dummy", readInt},
};
// "fights" becomes an AmfMap, whereas the clan, ledger and journal collections in this file become
// AmfLongMap; code that takes it out of the bag has to name the matching container.
const FieldSpec kFightListReplyFields[] = {
    {0, "status", readBool},
    {1, "fights", readAreaFightMap},
};
const FieldSpec kUseRecipeReplyFields[] = {
    {0, "id", readInt},
    {1, "process", readOptionalDouble},
    {2, "cooldown", readOptionalDouble},
};
// Indexes are local to a table. "cooldown" is 1 here but 2 in the useRecipe reply, where "process"
// holds 1, so code handling both replies cannot share one index for it.
const FieldSpec kFinishRecipeReplyFields[] = {
    {0, "id", readInt},
    {1, "cooldown", readOptionalDouble},
};
const FieldSpec kClanListReplyFields[] = {
    {0, "clans", readClanTypeLongMap},
    {1, "clanExactions", readIntLongMap},
};
const FieldSpec kClanGetDescriptionReplyFields[] = {
    {0, "clanDescription", readString},
};
// Same layout as the table for the get command, yet kept apart because the replies are distinct
// classes with distinct numbers: 113 for set, 114 for get.
const FieldSpec kClanSetDescriptionReplyFields[] = {
    {0, "clanDescription", readString},
};
const FieldSpec kClanLedgerReplyFields[] = {
    {0, "clanLedger", readClanLedgerRecordLongMap},
    {1, "clanMembers", readBaseUserLongMap},
};
const FieldSpec kClanSendExactionReplyFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kSkinReplyFields[] = {
    {0, "items", readIntMap},
};
// "error" is the one field here with an optional reader, so a reply without an error text is an
// expected case and users of index 1 have to allow for no value.
const FieldSpec kEnterReplyFields[] = {
    {0, "status", readBool},
    {1, "error", readOptionalString},
    {2, "reset", readBool},
    {3, "guestExceeded", readBool},
};
const FieldSpec kImproveFarmPointReplyFields[] = {
    {0, "dummy", readBool},
};
const FieldSpec kSetNetOnFarmPointReplyFields[] = {
    {0, "dummy", readBool},
};
const FieldSpec kWaterFarmPointReplyFields[] = {
    {0, "dummy", readBool},
};
const FieldSpec kUseItemReplyFields[] = {
    {0, "dummy", readBool},
};
const FieldSpec kSaveItemPresetReplyFields[] = {
    {0, "id", readInt},
};
const FieldSpec kEquipItemPresetReplyFields[] = {
    {0, "preset", readPreset},
};
const FieldSpec kRemoveItemPresetReplyFields[] = {
    {0, "dummy", readInt},
};
const FieldSpec kShipJournalReplyFields[] = {
    {0, "journal", readJournalRecordLongMap},
    {1, "actors", readBaseUserLongMap},
};
const FieldSpec kPunishmentsFields[] = {
    {0, "punishments", readPunishmentDataLongMap},
};

}  // namespace

// Built for two commands, "assault" and "clanAssault". Both produce type 152, so the number alone
// does not tell which of them was answered.
AssaultReply::AssaultReply(const core::Amf& data)
    : BaseEvent(data, kType), m_assaults(data.get("assaults")) {}

// Ties each bag reply declared in the header to its table above. Any FieldSpec table would compile
// in the second place, so a wrong pairing shows up only at run time, as missing or misplaced
// fields; check the names on both sides when adding a line.
QM_BAG_EVENT_READER(ClanWarHistoryReply, kClanWarHistoryReplyFields)
QM_BAG_EVENT_READER(ServerPong, kServerPongFields)
QM_BAG_EVENT_READER(ComplainReply, kComplainReplyFields)
QM_BAG_EVENT_READER(SetFashionReply, kSetFashionReplyFields)
QM_BAG_EVENT_READER(FightListReply, kFightListReplyFields)
QM_BAG_EVENT_READER(UseRecipeReply, kUseRecipeReplyFields)
QM_BAG_EVENT_READER(FinishRecipeReply, kFinishRecipeReplyFields)
QM_BAG_EVENT_READER(ClanListReply, kClanListReplyFields)
QM_BAG_EVENT_READER(ClanGetDescriptionReply, kClanGetDescriptionReplyFields)
QM_BAG_EVENT_READER(ClanSetDescriptionReply, kClanSetDescriptionReplyFields)
QM_BAG_EVENT_READER(ClanLedgerReply, kClanLedgerReplyFields)
QM_BAG_EVENT_READER(ClanSendExactionReply, kClanSendExactionReplyFields)
QM_BAG_EVENT_READER(SkinReply, kSkinReplyFields)
QM_BAG_EVENT_READER(EnterReply, kEnterReplyFields)
QM_BAG_EVENT_READER(ImproveFarmPointReply, kImproveFarmPointReplyFields)
QM_BAG_EVENT_READER(SetNetOnFarmPointReply, kSetNetOnFarmPointReplyFields)
QM_BAG_EVENT_READER(WaterFarmPointReply, kWaterFarmPointReplyFields)
QM_BAG_EVENT_READER(UseItemReply, kUseItemReplyFields)
QM_BAG_EVENT_READER(SaveItemPresetReply, kSaveItemPresetReplyFields)
QM_BAG_EVENT_READER(EquipItemPresetReply, kEquipItemPresetReplyFields)
QM_BAG_EVENT_READER(RemoveItemPresetReply, kRemoveItemPresetReplyFields)
QM_BAG_EVENT_READER(ShipJournalReply, kShipJournalReplyFields)
QM_BAG_EVENT_READER(Punishments, kPunishmentsFields)

QueuesInfo::QueuesInfo(const core::Amf& data) : BaseEvent(data, kType), m_queueList(data.get("queueList")) {}

// Written by hand because the class exposes the bag as one value, through getQuest and setQuest.
// The fields are gathered in a local bag first and then handed to the member.
ProcessQuestReply::ProcessQuestReply(const core::Amf& data) : BaseEvent(data, kType) {
    PropertyBag quest;
    records::readFields(quest, data, kProcessQuestReplyFields);
    // The local bag is not used again, so its contents can be moved instead of copying the quest
    // maps.
    m_quest = std::move(quest);
}

// The offers and the group integers come from two separate members of the response and stay two
// separate containers; nothing here checks that their keys agree.
ProcessStoreReply::ProcessStoreReply(const core::Amf& data)
    : BaseEvent(data, kType), m_npcItems(data.get("npcItems")), m_npcItemGroups(data.get("npcItemGroups")) {}

// The record's fields lie directly in the response, with no wrapping member, so the whole response
// is passed on. The record is assigned in the body, which means UserFullPubData must stay default
// constructible and assignable.
UserFullPubDataReply::UserFullPubDataReply(const core::Amf& data) : BaseEvent(data, kType) {
    m_record = UserFullPubData(data);
}

namespace events {

// A new reply needs a row here besides its class and its reader. The name must match the command
// exactly. Several names may share a class: the six commands from "auctionStart" to "auctionClean"
// all yield AuctionCmdReply with type 160. "getClanPubInfo" is listed here although its
// constructor is in UserInfo.cpp.
EventTable replyTable() {
    // Static storage builds the rows once and keeps them alive after the function returns, so a
    // table that refers to them stays valid.
    static const EventEntry entries[] = {
        {"getQueuesInfo", QueuesInfo::kType, makeEvent<QueuesInfo>},
        {"processQuest", ProcessQuestReply::kType, makeEvent<ProcessQuestReply>},
        {"getClanWarHistory", ClanWarHistoryReply::kType, makeEvent<ClanWarHistoryReply>},
        {"ping", ServerPong::kType, makeEvent<ServerPong>},
        {"processStore", ProcessStoreReply::kType, makeEvent<ProcessStoreReply>},
        {"assault", AssaultReply::kType, makeEvent<AssaultReply>},
        {"clanAssault", AssaultReply::kType, makeEvent<AssaultReply>},
        {"complain", ComplainReply::kType, makeEvent<ComplainReply>},
        {"setFashion", SetFashionReply::kType, makeEvent<SetFashionReply>},
        {"fightList", FightListReply::kType, makeEvent<FightListReply>},
        {"healInfo", HealInfoReply::kType, makeEvent<HealInfoReply>},
        {"castSpell", CastSpellReply::kType, makeEvent<CastSpellReply>},
        {"auctionQuery", AuctionQueryReply::kType, makeEvent<AuctionQueryReply>},
        {"auctionStart", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"auctionBid", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"auctionBuyout", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"auctionCancel", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"auctionGetItem", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"auctionClean", AuctionCmdReply::kType, makeEvent<AuctionCmdReply>},
        {"summonDragon", SummonDragonReply::kType, makeEvent<SummonDragonReply>},
        {"useRecipe", UseRecipeReply::kType, makeEvent<UseRecipeReply>},
        {"finishRecipe", FinishRecipeReply::kType, makeEvent<FinishRecipeReply>},
        {"getUserPubData", UserPubDataReply::kType, makeEvent<UserPubDataReply>},
        {"getClanList", ClanListReply::kType, makeEvent<ClanListReply>},
        {"getClanDescription", ClanGetDescriptionReply::kType, makeEvent<ClanGetDescriptionReply>},
        {"setClanDescription", ClanSetDescriptionReply::kType, makeEvent<ClanSetDescriptionReply>},
        {"getClanLedger", ClanLedgerReply::kType, makeEvent<ClanLedgerReply>},
        {"sendClanExaction", ClanSendExactionReply::kType, makeEvent<ClanSendExactionReply>},
        {"skin", SkinReply::kType, makeEvent<SkinReply>},
        {"enter", EnterReply::kType, makeEvent<EnterReply>},
        {"improveFarmPoint", ImproveFarmPointReply::kType, makeEvent<ImproveFarmPointReply>},
        {"setNetOnFarmPoint", SetNetOnFarmPointReply::kType, makeEvent<SetNetOnFarmPointReply>},
        {"waterFarmPoint", WaterFarmPointReply::kType, makeEvent<WaterFarmPointReply>},
        {"useItem", UseItemReply::kType, makeEvent<UseItemReply>},
        {"saveItemPreset", SaveItemPresetReply::kType, makeEvent<SaveItemPresetReply>},
        {"equipItemPreset", EquipItemPresetReply::kType, makeEvent<EquipItemPresetReply>},
        {"removeItemPreset", RemoveItemPresetReply::kType, makeEvent<RemoveItemPresetReply>},
        {"getShipJournal", ShipJournalReply::kType, makeEvent<ShipJournalReply>},
        {"getPunishments", Punishments::kType, makeEvent<Punishments>},
        {"getUserFullPubData", UserFullPubDataReply::kType, makeEvent<UserFullPubDataReply>},
        {"getClanPubInfo", ClanPubInfoReply::kType, makeEvent<ClanPubInfoReply>},
    };
    // The array itself is passed and no count is written by hand, so adding or removing a row
    // needs no other edit in this function.
    return tableOf(entries);
}

}  // namespace events
