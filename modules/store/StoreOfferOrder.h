#pragma once
// The order of the store's offers: by their templates' quality, level and trend (higher first),
// real money first, higher price first, title (byte order, a shorter prefix first), then the
// higher offer id.

#include "records/NpcShopRecords.h"

/// True when a comes before b.
bool compareStoreOffers(const NpcItem& a, const NpcItem& b);
