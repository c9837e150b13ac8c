#pragma once
// Reply classes: the reply to each command that has one, chosen by the command name. The
// replies built from the world's records (queues, quests, store, assault, heal, auction, public
// user data) are narrow here: number only; their fields are completed with those records.

#include "protocol/events/EventMacros.h"
#include "protocol/events/UserInfo.h"
#include "records/AmfContainers.h"
#include "records/AreaRecords.h"

QM_PLAIN_EVENT(QueuesInfo, 68);
QM_PLAIN_EVENT(ProcessQuestReply, 151);
/// Reply to "getClanWarHistory": 0 "history" AmfLongMap<History>.
QM_BAG_EVENT(ClanWarHistoryReply, 138);
/// Reply to "ping": 0 "status" bool.
QM_BAG_EVENT(ServerPong, 1);
QM_PLAIN_EVENT(ProcessStoreReply, 146);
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
