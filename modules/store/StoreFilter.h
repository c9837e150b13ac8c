#pragma once
// The store's filter on an NPC offer: the offer's template exists, its level lies within the
// minimum and maximum (0 leaves that bound open), its quality is in the quality set and its trend
// in the trend set (a null or empty set takes any).

#include <set>

#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "world/World.h"

inline bool isNpcItemAvailable(const NpcItem& offer, int /*storeId*/, int /*subtype*/,
                               const std::set<int>* trends, int minLevel, int maxLevel,
                               const std::set<int>* qualities, bool /*usableOnly*/,
                               bool /*visibleOnly*/) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(offer.m_fields.getInt(NpcItem::kItemTplId));
    if (!tpl) return false;
    const int level = tpl->m_fields.getInt(ItemTplBase::kLevel);
    if (minLevel != 0 && level < minLevel) return false;
    if (maxLevel != 0 && level > maxLevel) return false;
    if (qualities && !qualities->empty() && !qualities->count(tpl->m_fields.getInt(ItemTplBase::kQuality)))
        return false;
    if (trends && !trends->empty() && !trends->count(tpl->m_fields.getInt(ItemTplBase::kTrend))) return false;
    return true;
}
