/*
 * Checks the functions that turn doubles, wide integers and decimal text into numbers within known
 * bounds. Values out of range stop at the nearest bound, fractions are cut toward zero, and NaN
 * gives a defined result. In C++ a plain cast of an out-of-range double to an integer is
 * undefined, so the tables concentrate on values at and just past the limits.
 */
#include "core/utils/ServerNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ServerNumbers, ADoubleBecomesAnIntTruncatedAndClamped) {
    struct Case {
        double value;
        int expected;
    };
    // A double holds every int exactly, so the edges are precise: 2147483647.5 and -2147483648.9
    // are in range once truncated, while 2147483648.0 and -2147483649.0 have to be clamped.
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
    // The fraction is dropped from the difference, not from each operand: 1060.5 - 1000 is 60.5
    // and gives 60, and 999.5 - 1000 is -0.5 and gives 0. A moment already past gives a negative
    // count.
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

TEST(ServerNumbers, AServerDoubleIsFiniteAndBounded) {
    // The limit has to stay far below the largest double: the product at the end of this test is
    // 2000 times its square, which is finite only up to a limit of about 3e152.
    const double limit = Utils::kServerDoubleLimit;
    const std::pair<double, double> cases[] = {
        {0.0, 0.0},       {-12.5, -12.5},  {1.7e9, 1.7e9},   {limit, limit},  {-limit, -limit},
        {1.7e308, limit}, {-1.7e308, -limit}, {kInf, limit}, {-kInf, -limit}, {kNaN, 0.0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Utils::serverDouble(value), expected) << value;
    // Sums and products of a few bounded values stay finite, so nothing after a reader is NaN.
    EXPECT_TRUE(std::isfinite((limit - -limit) * limit * 1e3));
}

TEST(ServerNumbers, AnIntegerOfAnyWidthWithinItsBounds) {
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        double value;
        std::int64_t expected;
    };
    // The largest 64-bit integer has no exact double: 9.2233720368547758e18 is 2^63, one above it,
    // so equality must clamp too, while -2^63 is exactly the minimum. Likewise
    // 9.007199254740993e15 is 2^53 + 1, which the literal itself rounds to 2^53.
    const Case wide[] = {
        {0.0, 0},         {-7.9, -7},       {9.007199254740993e15, 9007199254740992},
        {9.2233720368547758e18, i64max},   {-9.2233720368547758e18, i64min},
        {1e300, i64max},  {-kInf, i64min},  {kNaN, 0},
    };
    for (const Case& c : wide) EXPECT_EQ(Utils::serverInteger<std::int64_t>(c.value), c.expected) << c.value;
    struct Bounded {
        double value;
        int lo, hi, expected;
    };
    // NaN counts as 0 and is then brought into the bounds, so 5..10 gives 5 and -10..-5 gives -5.
    const Bounded bounded[] = {
        {-1.0, 0, 100, 0}, {250.0, 0, 100, 100}, {42.7, 0, 100, 42}, {kNaN, 5, 10, 5}, {kNaN, -10, -5, -5},
        {kInf, 0, 100, 100},
    };
    for (const Bounded& c : bounded)
        EXPECT_EQ(Utils::serverInteger<int>(c.value, c.lo, c.hi), c.expected) << c.value << " in " << c.lo;
    // Without explicit bounds the limits of the target type apply, so 300 becomes 255 instead of
    // wrapping to 44.
    EXPECT_EQ(Utils::serverInteger<unsigned char>(300.0), 255);
    EXPECT_EQ(Utils::serverInteger<unsigned char>(-3.0), 0);
}

TEST(ServerNumbers, SumsAndProductsOfServerIntegersClampOnceInto64BitRange) {
    // The operands are 64-bit so that the arithmetic itself cannot overflow: INT_MAX squared is
    // about 4.6e18, below the 64-bit maximum of about 9.2e18.
    constexpr std::int64_t kMax = INT_MAX, kMin = INT_MIN;
    struct Case {
        std::int64_t value;
        int lo, hi, expected;
    };
    // Clamping belongs after the whole expression: kMax + 1 - 1 gives INT_MAX, but clamping after
    // the addition would give 2147483646.
    const Case cases[] = {
        {kMax + kMax, INT_MIN, INT_MAX, INT_MAX},
        {kMax * kMax, INT_MIN, INT_MAX, INT_MAX},
        {kMin * kMax, INT_MIN, INT_MAX, INT_MIN},
        {kMin + kMin, INT_MIN, INT_MAX, INT_MIN},
        {kMax + kMin, INT_MIN, INT_MAX, -1},
        {kMax + 1 - 1, INT_MIN, INT_MAX, INT_MAX},
        {250, 0, 100, 100},
        {-1, 0, 100, 0},
        {42, 0, 100, 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::clampedInteger<int>(c.value, c.lo, c.hi), c.expected) << c.value;
    EXPECT_EQ(Utils::clampedInteger<short>(kMax), SHRT_MAX);
    // A negative value becomes 0 for an unsigned target, where a plain conversion would wrap to
    // 4294967291.
    EXPECT_EQ(Utils::clampedInteger<unsigned>(-5), 0u);
    EXPECT_EQ(Utils::clampedInteger<unsigned>(kMax * 4), UINT_MAX);
    EXPECT_EQ(Utils::clampedInteger<std::int64_t>(std::numeric_limits<std::int64_t>::min()),
              std::numeric_limits<std::int64_t>::min());
}

TEST(ServerNumbers, AGrowingValueStaysBetweenZeroAndItsFull) {
    struct Case {
        const char* what;
        double now, t0, t1, full, expected;
    };
    // Between the two times the result is full * (now - t0) / (t1 - t0): 50 * 50 / 100 = 25. The
    // start takes precedence over the end, so with reversed times a now of 150 before the start of
    // 200 gives 0, although the end of 100 has passed. A NaN start or now counts as not begun and
    // gives 0; a NaN end counts as over and gives the full value. A negative or NaN full gives 0.
    const Case cases[] = {
        {"half way", 150, 100, 200, 50, 25},
        {"before", 50, 100, 200, 50, 0},
        {"at the start", 100, 100, 200, 50, 0},
        {"at the end", 200, 100, 200, 50, 50},
        {"after", 250, 100, 200, 50, 50},
        {"equal times", 150, 100, 100, 50, 50},
        {"reversed times", 150, 200, 100, 50, 0},
        {"reversed, after both", 250, 200, 100, 50, 50},
        {"overflowing span", 1.7e9, -1.7e308, 1.7e308, 100, 0},
        {"bounded span", 1.7e9, -1e15, 1e15, 100, 50.000085},
        {"infinite span", 1.7e9, -kInf, kInf, 100, 0},
        {"infinite end", 1.7e9, 0, kInf, 100, 0},
        {"NaN start", 1.7e9, kNaN, 2e9, 100, 0},
        {"NaN end", 1.7e9, 0, kNaN, 100, 100},
        {"NaN now", kNaN, 0, 2e9, 100, 0},
        {"negative full", 150, 100, 200, -50, 0},
        {"NaN full", 150, 100, 200, kNaN, 0},
        {"infinite full", 250, 100, 200, kInf, Utils::kServerDoubleLimit},
    };
    for (const Case& c : cases) {
        const double value = Utils::growingValue(c.now, c.t0, c.t1, c.full);
        // The comparison allows a few units in the last place, because quotients such as the one
        // behind 50.000085 are rounded.
        EXPECT_DOUBLE_EQ(value, c.expected) << c.what;
    }
}

TEST(ServerNumbers, ADecimalTextReadsAsAtoiDoesClampedToInt) {
    // Leading blanks and one sign are accepted, reading stops at the first other character, and a
    // text without digits gives 0. Unlike atoi, whose behaviour is undefined when the value does
    // not fit, digits past the int range give INT_MAX or INT_MIN by sign.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"17", 17},
        {"  -42", -42},
        {"+8", 8},
        {"12abc", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::textInt(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
