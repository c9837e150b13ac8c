#pragma once
// The kit's 32-bit random numbers (xorshift128). One generator per process, guarded by a mutex.

#include <cstdint>

namespace tu_random {

/// The next 32-bit number of the sequence.
uint32_t next_random();
/// Restarts the sequence from a seed (tests fix it to repeat a sequence).
void seed_random(uint32_t seed);

}  // namespace tu_random
