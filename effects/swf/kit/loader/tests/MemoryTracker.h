#pragma once
// Heap use of the kit's tests: the test executable replaces the global operator new and delete
// with counting ones (MemoryTracker.cpp), so a test can measure the peak of what a read takes.

#include <cstddef>
#include <cstdint>

#include <zlib.h>

#include "tests/support/SwfWriter.h"

namespace swftest {

/// Bytes allocated through operator new and not yet freed (0 under ThreadSanitizer).
std::size_t liveHeapBytes();
/// Restarts the peak from the current live bytes.
void resetHeapPeak();
std::size_t heapPeak();

/// The peak heap growth of a call.
template <class F>
std::size_t peakGrowth(F&& f) {
    const std::size_t before = liveHeapBytes();
    resetHeapPeak();
    f();
    const std::size_t peak = heapPeak();
    return peak > before ? peak - before : 0;
}

/// Size of a movie's body after inflation (the bytes after the 8-byte header; a CWS body counts
/// what inflates of it, up to its declared length).
inline std::size_t inflatedSize(const Bytes& movie) {
    if (movie.size() < 8) return 0;
    if (movie[0] != 'C') return movie.size() - 8;
    const uint32_t declared =
        movie[4] | (movie[5] << 8) | (movie[6] << 16) | (static_cast<uint32_t>(movie[7]) << 24);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 0;
    z.next_in = const_cast<Bytef*>(movie.data() + 8);
    z.avail_in = static_cast<uInt>(movie.size() - 8);
    std::size_t total = 0;
    unsigned char buf[65536];
    for (;;) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        const int rc = inflate(&z, Z_NO_FLUSH);
        total += sizeof buf - z.avail_out;
        if (rc != Z_OK || total >= declared) break;
    }
    inflateEnd(&z);
    return declared >= 8 && total > declared - 8 ? declared - 8 : total;
}

}  // namespace swftest
