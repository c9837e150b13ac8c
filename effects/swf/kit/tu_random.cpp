/*
 * Holds one xorshift128 state for the process. Both public functions lock its mutex before
 * touching the four words, and a first draw without a seed takes one from the clock.
 */
#include "effects/swf/kit/tu_random.h"

#include <chrono>
#include <mutex>

namespace tu_random {
namespace {

struct generator {
    std::mutex mutex;
    uint32_t s[4] = {0, 0, 0, 0};
    bool seeded = false;

    void seed(uint32_t value) {
        // splitmix32 spreads the seed over the four words (never all zero).
        uint32_t z = value;
        for (uint32_t& w : s) {
            z += 0x9E3779B9u;
            uint32_t x = z;
            x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
            x = (x ^ (x >> 13)) * 0xC2B2AE35u;
            w = x ^ (x >> 16);
        }
        // From an all-zero state the shifts and XORs could only ever give zero.
        if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
        seeded = true;
    }
};

generator& instance() {
    static generator g;
    return g;
}

}  // namespace

uint32_t next_random() {
    generator& g = instance();
    std::lock_guard<std::mutex> lock(g.mutex);
    // A call to seed_random beforehand sets seeded, so the clock cannot replace a fixed seed.
    if (!g.seeded) {
        g.seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    uint32_t t = g.s[3];
    const uint32_t s0 = g.s[0];
    g.s[3] = g.s[2];
    g.s[2] = g.s[1];
    g.s[1] = s0;
    t ^= t << 11;
    t ^= t >> 8;
    g.s[0] = t ^ s0 ^ (s0 >> 19);
    return g.s[0];
}

void seed_random(uint32_t seed) {
    generator& g = instance();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.seed(seed);
}

}  // namespace tu_random
