#pragma once
// The order of the store's offers: by their templates' quality, level and trend (higher first),
// real money first, higher price first, title (byte order, a shorter prefix first), then the
// higher offer id.

#include <cstdint>
#include <string>
#include <vector>

#include "records/NpcShopRecords.h"

/// True when a comes before b.
bool compareStoreOffers(const NpcItem& a, const NpcItem& b);

/// What the order reads of an offer and its template, read once. The title points into the
/// template table (or at an empty string): the keys live no longer than the tables.
struct StoreOfferKey {
    int quality = 0;
    int level = 0;
    int trend = 0;
    bool real = false;
    int price = 0;
    const std::string* title = nullptr;
    int id = 0;

    /// realMoneyType: the "moneyType" enumeration's value of "real".
    static StoreOfferKey of(const NpcItem& offer, int realMoneyType);
};

/// compareStoreOffers on the keys.
bool compareStoreOfferKeys(const StoreOfferKey& a, const StoreOfferKey& b);

/// The positions of the offers in store order (a stable sort: equal offers keep their places);
/// each template is looked up once per offer, not once per comparison.
std::vector<std::uint32_t> storeOfferOrder(const std::vector<const NpcItem*>& offers);
