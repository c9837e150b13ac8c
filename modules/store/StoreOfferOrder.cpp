/*
 * Turns each offer and the template it names into a flat key, then compares keys field by field
 * until two differ. The two-offer comparison and the bulk ordering share the key builder and the
 * comparator, so they agree on the order. Both read World's tables while the keys are built, and
 * the bulk form sorts positions instead of moving offers.
 */
#include "modules/store/StoreOfferOrder.h"

#include <algorithm>
#include <numeric>

#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

int realMoneyType() { return World::getInstance()->getEnumValue("moneyType", "real"); }

}  // namespace

StoreOfferKey StoreOfferKey::of(const NpcItem& offer, int realMoneyType) {
    // Static because the key keeps only a pointer to it after the function returns; the comparator
    // dereferences titles without a null check.
    static const std::string kNoTitle;
    StoreOfferKey key;
    const PropertyBag& f = offer.m_fields;
    key.real = f.getInt(NpcItem::kMoneyType) == realMoneyType;
    key.price = f.getInt(NpcItem::kPrice);
    key.id = f.getInt(NpcItem::kId);
    key.title = &kNoTitle;
    // An offer whose template is not found keeps quality, level and trend 0 and the empty title,
    // so it sorts after offers of positive quality.
    if (const ItemTpl* tpl = World::getInstance()->getItemTpl(f.getInt(NpcItem::kItemTplId))) {
        const PropertyBag& t = tpl->m_fields;
        key.quality = t.getInt(ItemTplBase::kQuality);
        key.level = t.getInt(ItemTplBase::kLevel);
        key.trend = t.getInt(ItemTplBase::kTrend);
        key.title = &t.getString(ItemTplBase::kTitle);
    }
    return key;
}

bool compareStoreOfferKeys(const StoreOfferKey& a, const StoreOfferKey& b) {
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.level != b.level) return a.level > b.level;
    if (a.trend != b.trend) return a.trend > b.trend;
    if (a.real != b.real) return a.real;
    if (a.price != b.price) return a.price > b.price;
    const int titles = a.title->compare(*b.title);
    if (titles != 0) return titles < 0;
    // Equal ids give false both ways, as the strict ordering that sorting requires demands.
    return a.id > b.id;
}

bool compareStoreOffers(const NpcItem& a, const NpcItem& b) {
    const int real = realMoneyType();
    return compareStoreOfferKeys(StoreOfferKey::of(a, real), StoreOfferKey::of(b, real));
}

std::vector<std::uint32_t> storeOfferOrder(const std::vector<const NpcItem*>& offers) {
    const int real = realMoneyType();
    std::vector<StoreOfferKey> keys;
    keys.reserve(offers.size());
    for (const NpcItem* offer : offers) keys.push_back(StoreOfferKey::of(*offer, real));
    std::vector<std::uint32_t> order(offers.size());
    std::iota(order.begin(), order.end(), 0u);
    // Prices 10, 30, 20 on otherwise equal offers give the positions 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        return compareStoreOfferKeys(keys[a], keys[b]);
    });
    return order;
}
