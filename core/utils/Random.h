#pragma once
// The project's one random source, with the Windows C library's range and generator:
// values 0..32767, so rand() / 32767.0 stays within [0, 1] on every platform.

namespace Utils {

constexpr int kRandMax = 32767;

/// Next value in 0..kRandMax (the MSVC linear congruential generator). Thread-safe.
int rand();
/// Seeds the generator (the root scene seeds it with the time at start-up).
void srand(unsigned int seed);

}  // namespace Utils
