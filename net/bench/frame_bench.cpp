// Frame parsing throughput of the TCP stream: 10 KB and 1 MB frames arriving in reads of
// 4,096 bytes, unframed alone and unframed plus AMF3-decoded as the TCP session does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "net/tcp/FrameReader.h"

namespace {

constexpr std::size_t kRead = 4096;

// `count` frames, each holding one AMF3 string of about `bodySize` bytes.
std::vector<char> makeStream(std::size_t bodySize, int count) {
    // The value is encoded once and the same bytes are repeated for each frame, so encoding cost
    // stays out of the timed loop.
    core::Amf value(std::string(bodySize, 'q'));
    core::AmfOutputBuffer out;
    value.encode(out);
    std::vector<char> body(static_cast<std::size_t>(out.size()));
    out.copyTo(body.data());
    std::vector<char> stream;
    for (int i = 0; i < count; ++i) {
        // The prefix is four bytes, most significant first, and counts the body without itself: a
        // body of 10,244 bytes (0x2804) is preceded by 00 00 28 04.
        const auto length = static_cast<std::uint32_t>(body.size());
        stream.push_back(static_cast<char>(length >> 24));
        stream.push_back(static_cast<char>(length >> 16));
        stream.push_back(static_cast<char>(length >> 8));
        stream.push_back(static_cast<char>(length));
        stream.insert(stream.end(), body.begin(), body.end());
    }
    return stream;
}

template <bool Decode>
void BM_FrameParse(benchmark::State& state) {
    const auto bodySize = static_cast<std::size_t>(state.range(0));
    // Larger bodies get fewer frames to bound the stream: 10 KB gives 64 frames, about 640 KB,
    // while 1 MB gives 4 frames, about 4 MB.
    const int count = bodySize >= (1u << 20) ? 4 : 64;
    const std::vector<char> stream = makeStream(bodySize, count);
    std::size_t frames = 0;
    for (auto _ : state) {
        // A new reader for each iteration starts with no buffered bytes, so its setup and buffer
        // growth are part of the measured time.
        Varnok::Network::FrameReader reader;
        for (std::size_t offset = 0; offset < stream.size(); offset += kRead) {
            // The last read takes only what remains: a stream of 10,000 bytes is fed as 4,096,
            // 4,096 and 1,808.
            const std::size_t n = std::min(kRead, stream.size() - offset);
            reader.feed(stream.data() + offset, n, [&](const char* body, std::size_t length) {
                if (Decode) {
                    core::Amf message;
                    benchmark::DoNotOptimize(message.decode(body, static_cast<int>(length)));
                } else {
                    benchmark::DoNotOptimize(body);
                }
                ++frames;
                return true;
            });
        }
    }
    // The byte total includes the length prefixes. The frame count runs over all iterations, and
    // kIsRate divides it by the elapsed time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_FrameParse, false)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FrameParse, true)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
