#pragma once
// Reply classes: the reply to each command that has one, chosen by the command name. The
// replies built from the world's records (queues, quests, store, assault, heal) are narrow here:
// number only; their fields are completed with those records.

#include "protocol/events/EventMacros.h"
#include "protocol/events/UserInfo.h"
#include "records/AuctionRecords.h"

QM_PLAIN_EVENT(QueuesInfo, 68);
QM_PLAIN_EVENT(ProcessQuestReply, 151);
/// Reply to "getClanWarHistory": 0 "history" AmfLongMap<History>.
QM_BAG_EVENT(ClanWarHistoryReply, 138);
/// Reply to "ping": 0 "status" bool.
QM_BAG_EVENT(ServerPong, 1);
QM_PLAIN_EVENT(ProcessStoreReply, 146);
QM_PLAIN_EVENT(AssaultReply, 152);
/// Reply to "complain": 0 "dummy" int.
QM_BAG_EVENT(ComplainReply, 154);
/// Reply to "setFashion": 0 "dummy" int.
QM_BAG_EVENT(SetFashionReply, 155);
/// Reply to "fightList": 0 "status" bool; 1 "fights" AmfMap<AreaFight>.
QM_BAG_EVENT(FightListReply, 156);
QM_PLAIN_EVENT(HealInfoReply, 55);
QM_PLAIN_EVENT(CastSpellReply, 157);
/// Reply to "auctionStart", "auctionBid", "auctionBuyout", "auctionCancel", "auctionGetItem" and
/// "auctionClean": the envelope only ("status" tells success).
QM_PLAIN_EVENT(AuctionCmdReply, 160);
QM_PLAIN_EVENT(SummonDragonReply, 158);
/// Reply to "useRecipe": 0 "id" int; 1 "process" double?; 2 "cooldown" double?.
QM_BAG_EVENT(UseRecipeReply, 162);
/// Reply to "finishRecipe": 0 "id" int; 1 "cooldown" double?.
QM_BAG_EVENT(FinishRecipeReply, 163);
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

/// Reply to "auctionQuery": "overflow" (more lots matched than were sent) and the lots found,
/// keyed as sent ("lots": array positions or lot ids).
class AuctionQueryReply : public BaseEvent {
public:
    static constexpr int kType = 159;
    explicit AuctionQueryReply(const core::Amf& data);
    bool getOverflow() const { return m_overflow; }
    void setOverflow(bool value) { m_overflow = value; }
    const AmfLongMap<Lot>& getLots() const { return m_lots; }
    void setLots(const AmfLongMap<Lot>& value) { m_lots = value; }

private:
    bool m_overflow = false;
    AmfLongMap<Lot> m_lots;
};

/// Reply to "getUserPubData": the player's public data, read from the reply object itself.
class UserPubDataReply : public BaseEvent {
public:
    static constexpr int kType = 164;
    explicit UserPubDataReply(const core::Amf& data);
    const BaseUser& getUser() const { return m_user; }
    void setUser(const BaseUser& value) { m_user = value; }

private:
    BaseUser m_user;
};
