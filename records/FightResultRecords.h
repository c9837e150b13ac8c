#pragma once
// The player's result of a finished fight (plain record, kept by fight id) and the injuries it
// lists. A missing or null member reads 0, false, "" or an empty map.

#include <string>

#include "records/AmfContainers.h"
#include "records/RecordMember.h"

/// One injury: its template, the item that brought it, its time span and the two nicks.
class Injury {
public:
    Injury() = default;
    explicit Injury(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, InjuryId, m_injuryId)
    QM_PLAIN_MEMBER(int, ItemTplId, m_itemTplId)
    QM_PLAIN_MEMBER(double, CreateTime, m_createTime)
    QM_PLAIN_MEMBER(double, ExpireTime, m_expireTime)
    QM_PLAIN_MEMBER(std::string, InitNick, m_initNick)
    QM_PLAIN_MEMBER(std::string, TargetNick, m_targetNick)

private:
    int m_id = 0;
    int m_injuryId = 0;
    int m_itemTplId = 0;
    double m_createTime = 0.0;
    double m_expireTime = 0.0;
    std::string m_initNick;
    std::string m_targetNick;
};

/// The player's result of one fight. Only a default-constructed record is empty; one read from
/// AMF never is, even without any keys.
class FightResultVO {
public:
    FightResultVO() = default;
    explicit FightResultVO(const core::Amf& source);

    /// Adds the dropped item unless its name is already there (an existing count stays).
    void addDropItem(const std::string& name, int count) { m_dropItems.emplace(name, count); }

    QM_PLAIN_MEMBER(std::string, FightId, m_fightId)
    QM_PLAIN_MEMBER(std::string, NextFightId, m_nextFightId)
    QM_PLAIN_MEMBER(std::string, FightTitle, m_fightTitle)
    QM_PLAIN_MEMBER(bool, Empty, m_empty)
    QM_PLAIN_MEMBER(bool, Finish, m_finish)
    QM_PLAIN_MEMBER(int, AreaId, m_areaId)
    QM_PLAIN_MEMBER(bool, Pvp, m_pvp)
    QM_PLAIN_MEMBER(bool, InterracialPvp, m_interracialPvp)
    QM_PLAIN_MEMBER(int, WinnerTeam, m_winnerTeam)
    QM_PLAIN_MEMBER(int, Dmg, m_dmg)
    QM_PLAIN_MEMBER(int, Team, m_team)
    QM_PLAIN_MEMBER(bool, RestoreHp, m_restoreHp)
    QM_PLAIN_MEMBER(int, KillCnt, m_killCnt)
    QM_PLAIN_MEMBER(int, DeathCnt, m_deathCnt)
    QM_PLAIN_MEMBER(int, Exp, m_exp)
    QM_PLAIN_MEMBER(int, Honor, m_honor)
    QM_PLAIN_MEMBER(int, Honor2, m_honor2)
    QM_PLAIN_MEMBER(int, Money, m_money)
    QM_PLAIN_MEMBER(bool, DecMoney, m_decMoney)
    QM_PLAIN_MEMBER(bool, Resurrected, m_resurrected)
    QM_PLAIN_MEMBER(AmfLongMap<int>, EliminatedBots, m_eliminatedBots)
    QM_PLAIN_MEMBER(AmfMap<int>, DamagedItems, m_damagedItems)
    /// Never read from AMF: filled only through its setter.
    QM_PLAIN_MEMBER(AmfLongMap<int>, DamagedItemsById, m_damagedItemsById)
    QM_PLAIN_MEMBER(AmfLongMap<std::string>, Awards, m_awards)
    QM_PLAIN_MEMBER(AmfMap<int>, Attrs, m_attrs)
    QM_PLAIN_MEMBER(AmfMap<int>, DropItems, m_dropItems)
    QM_PLAIN_MEMBER(AmfMap<int>, PartyItems, m_partyItems)
    QM_PLAIN_MEMBER(AmfLongMap<Injury>, Injuries, m_injuries)
    QM_PLAIN_MEMBER(AmfLongMap<Injury>, AppliedInjuries, m_appliedInjuries)
    QM_PLAIN_MEMBER(AmfLongMap<int>, SkinnerProducts, m_skinnerProducts)
    QM_PLAIN_MEMBER(double, SkinnerProductsTime, m_skinnerProductsTime)
    QM_PLAIN_MEMBER(std::string, ToolItemId, m_toolItemId)

private:
    std::string m_fightId;
    std::string m_nextFightId;
    std::string m_fightTitle;
    bool m_empty = true;
    bool m_finish = false;
    int m_areaId = 0;
    bool m_pvp = false;
    bool m_interracialPvp = false;
    int m_winnerTeam = 0;
    int m_dmg = 0;
    int m_team = 0;
    bool m_restoreHp = false;
    int m_killCnt = 0;
    int m_deathCnt = 0;
    int m_exp = 0;
    int m_honor = 0;
    int m_honor2 = 0;
    int m_money = 0;
    bool m_decMoney = false;
    bool m_resurrected = false;
    AmfLongMap<int> m_eliminatedBots;
    AmfMap<int> m_damagedItems;
    AmfLongMap<int> m_damagedItemsById;
    AmfLongMap<std::string> m_awards;
    AmfMap<int> m_attrs;
    AmfMap<int> m_dropItems;
    AmfMap<int> m_partyItems;
    AmfLongMap<Injury> m_injuries;
    AmfLongMap<Injury> m_appliedInjuries;
    AmfLongMap<int> m_skinnerProducts;
    double m_skinnerProductsTime = 0.0;
    std::string m_toolItemId;
};
