#include "core/utils/ServerNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ServerNumbers, ADoubleBecomesAnIntTruncatedAndClamped) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {59.9, 59},
        {-59.9, -59},
        {2147483646.7, 2147483646},
        {2147483647.0, INT_MAX},
        {2147483647.5, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e300, INT_MAX},
        {4.6e233, INT_MAX},
        {-1e30, INT_MIN},
        {kInf, INT_MAX},
        {-kInf, INT_MIN},
        {kNaN, 0},
        {-kNaN, 0},
        {std::numeric_limits<double>::denorm_min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::serverInt(c.value), c.expected) << c.value;
}

TEST(ServerNumbers, SecondsUntilAMomentOfTheServerClock) {
    struct Case {
        double moment, now;
        int expected;
    };
    const Case cases[] = {
        {1000.0, 1000.0, 0},
        {1060.5, 1000.0, 60},
        {999.5, 1000.0, 0},
        {940.0, 1000.0, -60},
        {1e300, 1.7e9, INT_MAX},
        {-1e300, 1.7e9, INT_MIN},
        {0.0, 1.7e9, -1700000000},
        {kInf, 1.7e9, INT_MAX},
        {kInf, kInf, 0},  // inf - inf is NaN
        {kNaN, 1.7e9, 0},
        {1.7e9, kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::secondsUntil(c.moment, c.now), c.expected) << c.moment << " - " << c.now;
}

}  // namespace
