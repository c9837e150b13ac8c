#pragma once
// Reply classes: the reply to each command that has one, chosen by the command name. The
// replies built from the world's records that are still narrow here (assault, heal, auction,
// public user data) carry their number only; their fields come with those records.

#include "protocol/events/EventMacros.h"
#include "protocol/events/UserInfo.h"
#include "records/NpcShopRecords.h"
#include "records/AmfContainers.h"
#include "records/AreaRecords.h"

/// Reply to "getQueuesInfo": the open queues ("queueList").
class QueuesInfo : public BaseEvent {
public:
    static constexpr int kType = 68;
    explicit QueuesInfo(const core::Amf& data);
    const AmfLongMap<QueueData>& getQueueList() const { return m_queueList; }
    void setQueueList(const AmfLongMap<QueueData>& value) { m_queueList = value; }

private:
    AmfLongMap<QueueData> m_queueList;
};
/// Reply to "processQuest": the quest point now shown, read from the reply object itself:
/// 0 "pointId" int; 1 "finish" bool; 2 "key", 3 "text", 4 "description" string; 5 "quests"
/// AmfLongMap<QuestDescription>; 6 "history" AmfLongMap<QuestHistoryNode>; 7 "awards"
/// AmfLongMap<QuestAward>; 8 "subpoints" AmfLongMap<Subpoint>; 9 "simpleActive" bool;
/// 10 "goalPoint" Subpoint; 11 "goal" SimpleTaskGoal; 12 "questDescription", 13 "clientData",
/// 14 "image" string.
class ProcessQuestReply : public BaseEvent {
public:
    static constexpr int kType = 151;
    explicit ProcessQuestReply(const core::Amf& data);
    const PropertyBag& getQuest() const { return m_quest; }
    void setQuest(const PropertyBag& value) { m_quest = value; }

private:
    PropertyBag m_quest;
};
/// Reply to "getClanWarHistory": 0 "history" AmfLongMap<History>.
QM_BAG_EVENT(ClanWarHistoryReply, 138);
/// Reply to "ping": 0 "status" bool.
QM_BAG_EVENT(ServerPong, 1);
/// Reply to "processStore": the offers ("npcItems") and one integer per offer group
/// ("npcItemGroups").
class ProcessStoreReply : public BaseEvent {
public:
    static constexpr int kType = 146;
    explicit ProcessStoreReply(const core::Amf& data);
    const AmfLongMap<NpcItem>& getNpcItems() const { return m_npcItems; }
    void setNpcItems(const AmfLongMap<NpcItem>& value) { m_npcItems = value; }
    const AmfLongMap<int>& getNpcItemGroups() const { return m_npcItemGroups; }
    void setNpcItemGroups(const AmfLongMap<int>& value) { m_npcItemGroups = value; }

private:
    AmfLongMap<NpcItem> m_npcItems;
    AmfLongMap<int> m_npcItemGroups;
};
/// Reply to "assault" and "clanAssault": the assaults, keyed by the names (or positions) of
/// "assaults".
class AssaultReply : public BaseEvent {
public:
    static constexpr int kType = 152;
    explicit AssaultReply(const core::Amf& data);
    const AmfLongMap<Assault>& getAssaults() const { return m_assaults; }
    void setAssaults(const AmfLongMap<Assault>& value) { m_assaults = value; }

private:
    AmfLongMap<Assault> m_assaults;
};
/// Reply to "complain": 0 "dummy" int.
QM_BAG_EVENT(ComplainReply, 154);
/// Reply to "setFashion": 0 "dummy" int.
QM_BAG_EVENT(SetFashionReply, 155);
/// Reply to "fightList": 0 "status" bool; 1 "fights" AmfMap<AreaFight>.
QM_BAG_EVENT(FightListReply, 156);
QM_PLAIN_EVENT(HealInfoReply, 55);
QM_PLAIN_EVENT(CastSpellReply, 157);
QM_PLAIN_EVENT(AuctionQueryReply, 159);
QM_PLAIN_EVENT(AuctionCmdReply, 160);
QM_PLAIN_EVENT(SummonDragonReply, 158);
/// Reply to "useRecipe": 0 "id" int; 1 "process" double?; 2 "cooldown" double?.
QM_BAG_EVENT(UseRecipeReply, 162);
/// Reply to "finishRecipe": 0 "id" int; 1 "cooldown" double?.
QM_BAG_EVENT(FinishRecipeReply, 163);
QM_PLAIN_EVENT(UserPubDataReply, 164);
/// Reply to "getClanList": 0 "clans" AmfLongMap<ClanType>; 1 "clanExactions" AmfLongMap<int>.
QM_BAG_EVENT(ClanListReply, 111);
/// Reply to "getClanDescription": 0 "clanDescription" string.
QM_BAG_EVENT(ClanGetDescriptionReply, 114);
/// Reply to "setClanDescription": 0 "clanDescription" string.
QM_BAG_EVENT(ClanSetDescriptionReply, 113);
/// Reply to "getClanLedger": 0 "clanLedger" AmfLongMap<ClanLedgerRecord>; 1 "clanMembers"
///     AmfLongMap<BaseUser>.
QM_BAG_EVENT(ClanLedgerReply, 115);
/// Reply to "sendClanExaction": 0 "dummy" int.
QM_BAG_EVENT(ClanSendExactionReply, 136);
/// Reply to "skin": 0 "items" AmfMap<int>.
QM_BAG_EVENT(SkinReply, 189);
/// Reply to "enter": 0 "status" bool; 1 "error" string?; 2 "reset" bool; 3 "guestExceeded" bool.
QM_BAG_EVENT(EnterReply, 190);
/// Reply to "improveFarmPoint": 0 "dummy" bool.
QM_BAG_EVENT(ImproveFarmPointReply, 193);
/// Reply to "setNetOnFarmPoint": 0 "dummy" bool.
QM_BAG_EVENT(SetNetOnFarmPointReply, 194);
/// Reply to "waterFarmPoint": 0 "dummy" bool.
QM_BAG_EVENT(WaterFarmPointReply, 195);
/// Reply to "useItem": 0 "dummy" bool.
QM_BAG_EVENT(UseItemReply, 200);
/// Reply to "saveItemPreset": 0 "id" int.
QM_BAG_EVENT(SaveItemPresetReply, 201);
/// Reply to "equipItemPreset": 0 "preset" Preset.
QM_BAG_EVENT(EquipItemPresetReply, 202);
/// Reply to "removeItemPreset": 0 "dummy" int.
QM_BAG_EVENT(RemoveItemPresetReply, 203);
/// Reply to "getShipJournal": 0 "journal" AmfLongMap<JournalRecord>; 1 "actors"
///     AmfLongMap<BaseUser>.
QM_BAG_EVENT(ShipJournalReply, 204);
/// Reply to "getPunishments": 0 "punishments" AmfLongMap<PunishmentData>.
QM_BAG_EVENT(Punishments, 108);

/// Reply to "getUserFullPubData": one UserFullPubData record read from the whole response.
class UserFullPubDataReply : public BaseEvent {
public:
    static constexpr int kType = 165;
    explicit UserFullPubDataReply(const core::Amf& data);
    virtual const UserFullPubData& getData() const { return m_record; }
    virtual void setData(const UserFullPubData& record) { m_record = record; }

private:
    UserFullPubData m_record;
};
