#pragma once
// Whether an NPC offer can be shown and bought in the global store, and the class, level and
// quality tests that the store window's filter pass shares with it. Condition expressions are
// evaluated for the signed-in player; an absent expression holds.

#include <list>
#include <set>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "data/AchievementToItemRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "user/UserFieldAccess.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace StoreFilter {

constexpr PropertyBag::Field kTplRecomendedTrend = 48;  // "recomendedTrend"
constexpr PropertyBag::Field kKindSubtypeId = 2;       // ItemKind "subtypeId"

/// True when the expression is absent or evaluates to non-zero.
inline bool holds(const ExpressionTree& condition, ExpressionContext& context) {
    return condition.kind == ExpressionTree::KindNone || condition.evaluate(context) != 0.0;
}

/// The class test: an empty list passes; otherwise the first value that is 0, the template's
/// "trend" or its non-zero "recomendedTrend" passes.
template <class Codes>
bool classPasses(const PropertyBag& tpl, const Codes& codes) {
    if (codes.empty()) return true;
    const int trend = tpl.getInt(ItemTplBase::kTrend);
    const int recommended = tpl.getInt(kTplRecomendedTrend);
    for (int code : codes)
        if (code == 0 || code == trend || (recommended != 0 && code == recommended)) return true;
    return false;
}

/// The level test: a template of level 0 passes; else at least the minimum and, for a positive
/// maximum, at most it.
inline bool levelPasses(const PropertyBag& tpl, int minLevel, int maxLevel) {
    const int level = tpl.getInt(ItemTplBase::kLevel);
    if (level == 0) return true;
    return level >= minLevel && (maxLevel <= 0 || level <= maxLevel);
}

template <class Codes>
bool qualityPasses(const PropertyBag& tpl, const Codes& qualities) {
    if (qualities.empty()) return true;
    const int quality = tpl.getInt(ItemTplBase::kQuality);
    for (int code : qualities)
        if (code == quality) return true;
    return false;
}

inline int globalStoreNpc() {
    return World::getInstance()->getSettings().m_fields.getInt(UserFieldAccess::kSettingsGlobalStoreNpc);
}

}  // namespace StoreFilter

/// Whether the global store shows and sells the offer: not hidden (unless includeHidden), the
/// store is the global store, "condVisible" holds, the template, its kind and subtype exist (the
/// subtype equal to the given one when that is not 0), it passes the class, level (a negative
/// maximum is the player's level, 0 no bound) and quality tests (a null or empty set takes any),
/// purchases are left, and, unless ignoreBuyCondition, the player can buy it now ("condBuy" for
/// a global-store offer, no "restricted" text for another NPC's).
inline bool isNpcItemAvailable(const NpcItem& offer, int storeId, int subtype, const std::set<int>* trends,
                               int minLevel, int maxLevel, const std::set<int>* qualities,
                               bool ignoreBuyCondition, bool includeHidden) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (maxLevel < 0) maxLevel = user ? user->getLevel() : 0;
    const PropertyBag& f = offer.m_fields;
    if (!includeHidden && f.getBool(NpcItem::kHidden)) return false;
    const int global = StoreFilter::globalStoreNpc();
    if (storeId != global) return false;
    ExpressionContext context(user, user, 0);
    if (!StoreFilter::holds(f.getExpression(NpcItem::kCondVisible), context)) return false;
    const ItemTpl* tpl = world->getItemTpl(f.getInt(NpcItem::kItemTplId));
    if (!tpl) return false;
    static const std::set<int> kAny;
    if (!StoreFilter::classPasses(tpl->m_fields, trends ? *trends : kAny)) return false;
    if (!StoreFilter::levelPasses(tpl->m_fields, minLevel, maxLevel)) return false;
    if (!StoreFilter::qualityPasses(tpl->m_fields, qualities ? *qualities : kAny)) return false;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    if (!kind) return false;
    const ItemSubType* sub = world->getItemSubType(kind->m_fields.getInt(StoreFilter::kKindSubtypeId));
    if (!sub) return false;
    if (subtype != 0 && sub->getId() != subtype) return false;
    if (user && user->getPurchasesLeft(offer) == 0) return false;
    if (ignoreBuyCondition) return true;
    if (f.getInt(NpcItem::kNpcId) != global) return f.getString(NpcItem::kRestricted).empty();
    return StoreFilter::holds(f.getExpression(NpcItem::kCondBuy), context);
}
