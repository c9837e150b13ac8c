#pragma once
// Numbers the server sends as doubles (moments of its clock, sizes, counts, ratios) made sound
// for the client's arithmetic. A reader stores a server double as serverDouble() gives it (finite,
// within ±kServerDoubleLimit); a conversion to an integer goes through serverInteger() (or its
// int forms serverInt and secondsUntil): the value is clamped while still a double, so no input
// (huge, negative, infinite, NaN) reaches an undefined conversion. Sums and products of server
// integers are computed in 64 bits and brought back through clampedInteger() once at the end, so
// that a count at the top of its range never overflows the next sum.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace Utils {

/// The largest magnitude a server double keeps in the client: far beyond any clock moment,
/// amount or size, small enough that sums and products of a few such values stay finite.
constexpr double kServerDoubleLimit = 1e15;

/// The server double as stored by the client's readers: NaN gives 0, everything else is clamped
/// to [-kServerDoubleLimit, kServerDoubleLimit].
double serverDouble(double value);

/// The double truncated toward zero and clamped to [lo, hi] (by default the whole range of Int);
/// NaN gives 0, or the bound nearest to it when 0 lies outside [lo, hi].
template <class Int>
Int serverInteger(double value, Int lo = std::numeric_limits<Int>::min(),
                  Int hi = std::numeric_limits<Int>::max()) {
    static_assert(std::is_integral<Int>::value, "an integer type");
    if (std::isnan(value)) value = 0.0;
    if (value <= static_cast<double>(lo)) return lo;
    // The bound may round up as a double (2^63 for int64): a value below it truncates in range.
    if (value >= static_cast<double>(hi)) return hi;
    return static_cast<Int>(value);
}

/// The result of arithmetic on server integers done in 64 bits (any sum of a few ints, the
/// product of two) clamped to [lo, hi] (by default the whole range of Int).
template <class Int>
Int clampedInteger(std::int64_t value, Int lo = std::numeric_limits<Int>::min(),
                   Int hi = std::numeric_limits<Int>::max()) {
    static_assert(std::is_integral<Int>::value && (std::is_signed<Int>::value || sizeof(Int) < sizeof(value)),
                  "an integer type whose range int64 holds");
    if (value <= static_cast<std::int64_t>(lo)) return lo;
    if (value >= static_cast<std::int64_t>(hi)) return hi;
    return static_cast<Int>(value);
}

/// The double truncated toward zero and clamped to [INT_MIN, INT_MAX]; NaN gives 0.
int serverInt(double value);

/// The leading decimal integer of a text as std::atoi reads it (blanks, a sign, digits; 0 without
/// digits), clamped to [INT_MIN, INT_MAX] where atoi's result would be undefined.
int textInt(const std::string& text);

/// The whole seconds from now until the moment (both on the server clock), truncated toward
/// zero and clamped as serverInt: negative once the moment has passed, 0 for a NaN.
int secondsUntil(double moment, double now);

/// A value that grows linearly from 0 at t0 to `full` at t1 (health, vigour), as of now: always
/// in [0, full] (0 for a full below 0 or not a number), also for reversed or equal times and
/// moments that are not numbers. Up to t0 it is 0, from t1 on it is full.
double growingValue(double now, double t0, double t1, double full);

}  // namespace Utils
