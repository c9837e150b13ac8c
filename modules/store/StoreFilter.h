#pragma once
// The store's filter on an NPC offer. Least form: the offer's template exists and its level is
// at most the maximum level; the other criteria are not applied yet.

#include <set>

#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "world/World.h"

inline bool isNpcItemAvailable(const NpcItem& offer, int /*storeId*/, int /*subtype*/,
                               const std::set<int>* /*kinds*/, int /*minLevel*/, int maxLevel,
                               const std::set<int>* /*qualities*/, bool /*usableOnly*/,
                               bool /*visibleOnly*/) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(offer.m_fields.getInt(NpcItem::kItemTplId));
    return tpl && tpl->m_fields.getInt(ItemTplBase::kLevel) <= maxLevel;
}
