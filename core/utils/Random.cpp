/*
 * Advances one shared 32-bit state; equal seeds repeat the sequence.
 */
#include "core/utils/Random.h"

#include <atomic>
#include <cstdint>

namespace Utils {

namespace {
std::atomic<uint32_t> g_state{1};
}

int rand() {
    uint32_t cur = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        // A failed exchange reloads cur, so next is computed again. From state 1 the sum is
        // 2745024, and bits 16 to 30 return 41.
        next = cur * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(cur, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void srand(unsigned int seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

}  // namespace Utils
