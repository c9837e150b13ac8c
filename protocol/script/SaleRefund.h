#pragma once
// What a sale of items pays back, read by the item card's sale window (the price it shows) and by
// the development server (the money it pays), so that the two cannot differ: the settings'
// "refundRate" share of the whole price, for a broken item multiplied further by its
// "brokenItemMult" to the fourth power, computed in double and kept as a float, then truncated;
// a sale of a priced item pays at least 1.

#include <cmath>

#include "core/utils/ServerNumbers.h"

namespace Varnok {
namespace Network {
namespace Logic {

/// The refund share of `amount` (the price of every unit sold), before truncation.
inline float refundValue(double amount, double refundRate, double brokenItemMult, bool broken) {
    float result = static_cast<float>(refundRate * amount);
    if (broken) result = static_cast<float>(result * std::pow(brokenItemMult, 4));
    return result;
}

/// The money a sale of units priced `amount` in all pays: the truncated refund, at least 1; a
/// sale of units without a price (an amount below 1) pays nothing.
inline int saleRefund(double amount, double refundRate, double brokenItemMult, bool broken) {
    if (!(amount >= 1)) return 0;
    const int paid = Utils::serverInt(refundValue(amount, refundRate, brokenItemMult, broken));
    return paid < 1 ? 1 : paid;
}

}  // namespace Logic
}  // namespace Network
}  // namespace Varnok
