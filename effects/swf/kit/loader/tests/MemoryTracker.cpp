/*
 * Replaces the global operator new and delete so that each block carries its size in a 16-byte
 * prefix, from which freeing subtracts exactly what allocating added. Two relaxed atomics hold the
 * live total and its highest value, and the swftest functions read them or restart the peak. Under
 * ThreadSanitizer the replacements drop out and both counters stay 0.
 */
#include "effects/swf/kit/loader/tests/MemoryTracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

// ThreadSanitizer brings its own operator new and delete: under it nothing is counted (the
// memory checks run in the other builds).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QM_NO_HEAP_COUNT 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QM_NO_HEAP_COUNT 1
#endif

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

#ifndef QM_NO_HEAP_COUNT
constexpr std::size_t kPrefix = 16;  // keeps the block aligned for any fundamental type

void* counted(std::size_t size) {
    auto* p = static_cast<unsigned char*>(std::malloc(size + kPrefix));
    if (!p) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = size;
    const std::size_t live = g_live.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread has stored its value or
    // another has stored one at least as high.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {}
    return p + kPrefix;
}

void release(void* ptr) {
    // Deleting null is legal, and there is no prefix in front of it to read.
    if (!ptr) return;
    auto* p = static_cast<unsigned char*>(ptr) - kPrefix;
    g_live.fetch_sub(*reinterpret_cast<std::size_t*>(p), std::memory_order_relaxed);
    std::free(p);
}
#endif

}  // namespace

#ifndef QM_NO_HEAP_COUNT
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
#endif

namespace swftest {

std::size_t liveHeapBytes() {
    return g_live.load(std::memory_order_relaxed);
}

void resetHeapPeak() {
    g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

std::size_t heapPeak() {
    return g_peak.load(std::memory_order_relaxed);
}

}  // namespace swftest
