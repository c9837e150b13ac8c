// The orders of the gag page's periods and reasons.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "modules/moderation/GagOrders.h"

namespace {

// The sorters take the length through a callback, so plain local structs stand in for the game's
// records.
TEST(GagOrders, PeriodsByLengthAndReasonsByTheirPeriodsLength) {
    struct Period {
        int id;
        double length;
    };
    std::vector<Period> periods = {{1, 3600}, {2, 60}, {3, 3600}};
    Moderation::sortGagPeriods<Period>(periods, [](const Period& p) { return p.length; });
    std::vector<int> ids;
    for (const Period& p : periods) ids.push_back(p.id);
    // Periods 1 and 3 are equally long, so they keep their given order behind the 60-second one.
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));

    struct Reason {
        int id;
        int period;
    };
    const std::map<int, double> lengths = {{1, 3600}, {2, 60}};
    // An empty optional means that the reason names a period absent from the table, which is
    // different from a period of length zero.
    const auto lookUp = [&lengths](const Reason& r) -> std::optional<double> {
        auto it = lengths.find(r.period);
        return it == lengths.end() ? std::nullopt : std::optional<double>(it->second);
    };
    struct Row {
        std::vector<Reason> given;
        std::vector<int> expected;
    };
    // In the last row the lengths are 3600, 60, 3600 and none, so 13 leads, 11 follows, and 10
    // stays ahead of 12.
    const Row rows[] = {
        {{{10, 7}, {11, 8}, {12, 9}}, {10, 11, 12}},  // no period exists: the given order
        {{{10, 1}, {11, 9}, {12, 2}}, {11, 12, 10}},  // the missing one first
        {{{10, 1}, {11, 2}, {12, 1}, {13, 5}}, {13, 11, 10, 12}},
    };
    for (const Row& row : rows) {
        // The sort works in place and the table is const, so each row is sorted in a copy.
        std::vector<Reason> reasons = row.given;
        Moderation::sortGagReasons<Reason>(reasons, lookUp);
        std::vector<int> out;
        for (const Reason& r : reasons) out.push_back(r.id);
        EXPECT_EQ(out, row.expected);
    }
}

}  // namespace
