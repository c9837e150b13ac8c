#pragma once
// Numbers the server sends as doubles (moments of its clock, sizes, counts) turned into ints.
// Every such cast goes through these two: the value is clamped to the int range while still a
// double, so no input (huge, negative, infinite, NaN) reaches an undefined conversion.

namespace Utils {

/// The double truncated toward zero and clamped to [INT_MIN, INT_MAX]; NaN gives 0.
int serverInt(double value);

/// The whole seconds from now until the moment (both on the server clock), truncated toward
/// zero and clamped as serverInt: negative once the moment has passed, 0 for a NaN.
int secondsUntil(double moment, double now);

}  // namespace Utils
