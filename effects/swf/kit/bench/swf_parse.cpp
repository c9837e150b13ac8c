// Movie reading: the parse time of a 5 MB movie of 2,000 shapes and 200 bitmaps, the time from
// load_movie_from_buffer to the loaded mark for a 200 KB movie, and the peak heap of both
// (operator new; the engine images' pixels are malloc'd and reported apart as decoded bytes).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "tests/support/SwfWriter.h"

namespace {

// Bytes now allocated through operator new, and the highest value seen. They are atomic because
// the loader thread allocates too, and they need no run-time initialisation, so allocations made
// before main are counted correctly.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* counted(std::size_t size) {
    // The 16 bytes in front hold the size for release and keep the alignment malloc gives. A
    // request for 100 bytes takes 116 from malloc and adds 100 to g_live.
    auto* p = static_cast<unsigned char*>(std::malloc(size + 16));
    if (!p) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(p) = size;
    const std::size_t live = g_live.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has stored one at least as high.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {}
    return p + 16;
}

// Takes only pointers made by counted, since it reads the size 16 bytes before them.
void release(void* ptr) {
    if (!ptr) return;
    auto* p = static_cast<unsigned char*>(ptr) - 16;
    g_live.fetch_sub(*reinterpret_cast<std::size_t*>(p));
    std::free(p);
}

tu_file* noFile(const char*) {
    return nullptr;
}

swftest::Bytes noisyRgba(int w, int h, unsigned seed) {
    swftest::Bytes px(static_cast<std::size_t>(w) * h * 4);
    // The added 1 gives seed 0 a non-zero start; this shift generator would stay at zero for ever.
    // Noise hardly compresses, so the bitmaps keep the movie near its intended size.
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : px) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return px;
}

/// `shapes` shapes with curves and bitmap fills, `bitmaps` lossless bitmaps of the given side.
swftest::Bytes makeMovie(int shapes, int bitmaps, int side) {
    using namespace swftest;
    SwfWriter w;
    for (int b = 0; b < bitmaps; ++b)
        w.lossless2Rgba(1 + b, side, side, noisyRgba(side, side, static_cast<unsigned>(b)));
    for (int s = 0; s < shapes; ++s) {
        std::vector<Record> records{Record::moveTo(0, 0, -1, 1, 1)};
        for (int e = 0; e < 24; ++e) records.push_back(Record::curveTo(40 + e, 30, 20, -10 - e));
        // Bitmaps are numbered from 1, the sprite is 999 and shapes start at 1000, so at most 998
        // bitmaps fit without a clash. With 200 bitmaps, shape 203 is filled with bitmap 4; the
        // max avoids a division by zero when there are none.
        w.shape(1000 + s, Rect{0, 4000, -500, 500},
                {Fill::solid(1, 2, 3), Fill::bitmap(1 + s % std::max(1, bitmaps))}, {Line()}, records, 3);
    }
    Tags clip;
    clip.placeAt(1, 1000);
    clip.showFrame();
    w.sprite(999, clip);
    w.exportAssets({{999, "Clip"}});
    w.showFrame();
    return w.finish(true);
}

void BM_Parse5MBMovie(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count. The pixels alone are 200 x 80 x 80 x 4 = 5,120,000 bytes.
    static const swftest::Bytes movie = makeMovie(2000, 200, 80);
    gameswf::register_file_opener_callback(noFile);
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    gameswf::player::set_use_separate_thread(false);
    std::size_t peak = 0;
    for (auto _ : state) {
        auto owner = std::make_shared<gameswf::player>();
        const std::size_t before = g_live.load();
        // The peak restarts from what is live now, so the difference taken below belongs to this
        // parse alone.
        g_peak.store(before);
        auto m = gameswf::load_movie_from_buffer(owner, movie.data(), movie.size(), "bench.swf");
        if (!m->is_loaded()) state.SkipWithError("the movie did not load");
        peak = std::max(peak, g_peak.load() - before);
    }
    state.counters["movie_bytes"] = static_cast<double>(movie.size());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    // Worked out from the makeMovie arguments above, and has to change with them.
    state.counters["decoded_pixel_bytes"] = 200.0 * 80 * 80 * 4;
    gameswf::player::set_use_separate_thread(true);
    // The handler is a local, so it is unregistered before it goes out of scope.
    gameswf::set_render_handler(nullptr);
}
BENCHMARK(BM_Parse5MBMovie)->Unit(benchmark::kMillisecond);

void BM_LoadToLoadedMark200KB(benchmark::State& state) {
    static const swftest::Bytes movie = makeMovie(200, 16, 56);
    gameswf::register_file_opener_callback(noFile);
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    std::size_t peak = 0;
    for (auto _ : state) {
        auto owner = std::make_shared<gameswf::player>();
        const std::size_t before = g_live.load();
        g_peak.store(before);
        // Here the loader thread stays in use, so the call can return while the movie is still
        // loading. The wait ends on any state other than LOADING, a failed one included.
        auto m = gameswf::load_movie_from_buffer(owner, movie.data(), movie.size(), "bench.swf");
        while (m->get_load_state() == gameswf::movie_def_impl::LOADING) std::this_thread::yield();
        peak = std::max(peak, g_peak.load() - before);
    }
    state.counters["movie_bytes"] = static_cast<double>(movie.size());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    gameswf::shutdown_loader();
    gameswf::set_render_handler(nullptr);
}
// Wall time is used because the parsing thread's work does not show in this thread's CPU time.
BENCHMARK(BM_LoadToLoadedMark200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// These replacements serve the whole program and must stay a matched set: a block from counted
// that reached plain free would be passed with an address 16 bytes too high.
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
// The size argument is not needed, as the block carries its own.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

BENCHMARK_MAIN();
