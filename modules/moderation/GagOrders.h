#pragma once
// The orders in which the gag page lists the "gagPeriods" and "gagReasons" tables.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace Moderation {

/// Gag periods by their length, ascending; equal lengths keep their order.
template <class Period>
void sortGagPeriods(std::vector<Period>& periods, const std::function<double(const Period&)>& length) {
    std::stable_sort(periods.begin(), periods.end(),
                     [&length](const Period& a, const Period& b) { return length(a) < length(b); });
}

/// Gag reasons by the length of their period (none when the period does not exist): reasons
/// without a period first, then ascending; equal lengths keep their order.
template <class Reason>
void sortGagReasons(std::vector<Reason>& reasons,
                    const std::function<std::optional<double>(const Reason&)>& periodLength) {
    std::stable_sort(reasons.begin(), reasons.end(), [&periodLength](const Reason& a, const Reason& b) {
        const std::optional<double> la = periodLength(a);
        const std::optional<double> lb = periodLength(b);
        if (la && lb) return *la < *lb;
        return !la && lb;
    });
}

}  // namespace Moderation
