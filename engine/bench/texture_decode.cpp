// Decode costs of the texture sources: PNG and JPEG images, CCZ containers, memory inflation and
// PVR level listing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexturePVR.h"
#include "engine/textures/ZipUtils.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

namespace {

// Red follows x and green follows y, each cut to a byte, so a side of 1024 repeats the gradient
// every 256 pixels: x = 300 is stored as 44.
Bytes gradientPNG(int side) {
    std::vector<Bytes> rows;
    for (int y = 0; y < side; ++y) {
        Bytes r;
        for (int x = 0; x < side; ++x)
            r.insert(r.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 90, 255});
        rows.push_back(r);
    }
    return qm::test::makePNG(side, side, PNG_COLOR_TYPE_RGBA, 8, rows);
}

void BM_DecodePNG(benchmark::State& state) {
    // The argument is the side in pixels; encoding happens once, outside the timed loop.
    const Bytes png = gradientPNG(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CCImage img;
        benchmark::DoNotOptimize(
            img.initWithImageData(png.data(), static_cast<int>(png.size()), CCImage::PNG));
    }
}
BENCHMARK(BM_DecodePNG)->Arg(256)->Arg(1024);

void BM_DecodeJPEG(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // Three bytes per pixel without alpha: a side of 1024 needs 3,145,728 bytes of pattern.
    const Bytes jpeg = qm::test::makeJPEG(
        side, side, 3, qm::test::pattern(static_cast<std::size_t>(side * side * 3)), JCS_YCbCr);
    for (auto _ : state) {
        CCImage img;
        benchmark::DoNotOptimize(
            img.initWithImageData(jpeg.data(), static_cast<int>(jpeg.size()), CCImage::JPEG));
    }
}
BENCHMARK(BM_DecodeJPEG)->Arg(256)->Arg(1024);

void BM_InflateCCZ(benchmark::State& state) {
    const Bytes payload(static_cast<std::size_t>(state.range(0)), 7);
    const Bytes ccz = qm::test::makeCCZ(payload);
    for (auto _ : state) {
        // The inflater hands over a buffer that the caller must release with free. Starting from
        // null keeps that call harmless if nothing was allocated.
        unsigned char* out = nullptr;
        benchmark::DoNotOptimize(inflateCCZBuffer(ccz.data(), static_cast<int>(ccz.size()), &out));
        std::free(out);
    }
    // Throughput counts the inflated bytes, not the smaller compressed input.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_InflateCCZ)->Arg(1 << 20)->Arg(16 << 20);

void BM_InflateMemory(benchmark::State& state) {
    // One repeated byte compresses extremely well, so this case is mostly about producing output,
    // with little input to read.
    const Bytes payload(static_cast<std::size_t>(state.range(0)), 7);
    const Bytes gz = qm::test::gzipCompress(payload);
    for (auto _ : state) {
        unsigned char* out = nullptr;
        benchmark::DoNotOptimize(inflateMemory(gz.data(), static_cast<int>(gz.size()), &out));
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_InflateMemory)->Arg(1 << 20)->Arg(16 << 20);

void BM_UnpackPVR(benchmark::State& state) {
    // At four bytes a pixel, the levels from 2048 x 2048 down to 1 x 1 take 22,369,620 bytes. The
    // factor 4/3 with integer division, plus 4, gives 22,369,625, so the rounding never leaves the
    // data short.
    const Bytes pvr = qm::test::makePVR(2048, 2048, 0x12, Bytes(2048u * 2048u * 4u * 4u / 3u + 4u, 0));
    for (auto _ : state) {
        CCTexturePVR t;
        benchmark::DoNotOptimize(t.unpackPVRData(pvr.data(), pvr.size()));
    }
}
BENCHMARK(BM_UnpackPVR);

}  // namespace

BENCHMARK_MAIN();
