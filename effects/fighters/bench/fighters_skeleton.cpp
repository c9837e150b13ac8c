// Per-tick costs of the fighters against the 16.7 ms of one frame: the slowest decoding tick of a
// 2 MB "actions.baf" (the tick of its largest action) and the slowest binding tick of a body of
// 200 parts with 2,000 records. Prints "slowest_tick_ms" per benchmark. No display needed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "effects/fighters/Skeleton.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "effects/fighters/SkeletonDecoration.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

// Low byte first, so 185 is written as B9 00. A number must fit a signed 16-bit field: the 37,000
// records of the large action would not, but their count stands per part, as 185.
void put16(Bytes& out, int value) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>(u >> 8));
}

// Writes 24 bytes of floats and 7 of small fields, 31 in all, so the size of a test file follows
// directly from its number of records.
void putRecord(Bytes& out, int step, int bodyImage) {
    const float values[6] = {1.f, 2.f, 1.f, 1.f, 1.f, 1.f};
    for (float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    out.push_back(0);  // flags
    out.push_back(0);  // decoration image
    put16(out, bodyImage);
    out.push_back(255);  // opacity
    put16(out, step);
}

/// Part names "p0".."p<parts-1>" (ids 0..), image names "img<i>.png" (ids 0..), then the actions:
/// each one track per part with recordsPerPart[action] records over that many steps.
Bytes bafFile(int parts, const std::vector<int>& recordsPerPart) {
    Bytes out;
    put16(out, static_cast<int>(recordsPerPart.size()));
    for (std::size_t a = 0; a < recordsPerPart.size(); ++a) {
        const std::string name = "action" + std::to_string(a);
        put16(out, static_cast<int>(a));
        put16(out, static_cast<int>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    // The part table and the image table have the same layout (count, then id, length and
    // characters), so one loop writes both and differs just in the name.
    for (int table = 0; table < 2; ++table) {
        put16(out, parts);
        for (int p = 0; p < parts; ++p) {
            const std::string name =
                table == 0 ? "p" + std::to_string(p) : "img" + std::to_string(p) + ".png";
            put16(out, p);
            put16(out, static_cast<int>(name.size()));
            out.insert(out.end(), name.begin(), name.end());
        }
    }
    put16(out, static_cast<int>(recordsPerPart.size()));
    for (std::size_t a = 0; a < recordsPerPart.size(); ++a) {
        put16(out, parts);
        put16(out, static_cast<int>(a));
        for (int p = 0; p < parts; ++p) {
            put16(out, recordsPerPart[a]);
            put16(out, p);
            // The part's number also serves as its image id, so part 5 shows "img5.png". The
            // binding benchmark has to provide a frame for each of these names.
            for (int r = 0; r < recordsPerPart[a]; ++r) putRecord(out, r, p);
        }
    }
    return out;
}

// The bytes are copied, so a file built as a temporary may be passed, as the binding benchmark
// does.
std::shared_ptr<cocos2d::CCData> dataOf(const Bytes& bytes) {
    return cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_DecodeSlowestTick(benchmark::State& state) {
    // 200 parts; the first action 185 records a part (37,000 records, ~1.1 MB), 15 more of 10.
    std::vector<int> perPart(16, 10);
    // 185 * 200 * 31 bytes make about 1.15 million for this action. The other 15 add 930,000,
    // which brings the file to about 2 MB.
    perPart[0] = 185;
    const Bytes file = bafFile(200, perPart);
    // Lives outside the loop, so it holds the worst tick of all iterations and not that of the
    // last one.
    double slowest = 0;
    for (auto _ : state) {
        // A new animation in each iteration, because one that is already loaded has nothing left
        // to parse.
        auto animation = SkeletonAnimation::create(dataOf(file));
        while (!animation->isLoaded()) {
            // Each call is timed alone: one call stands for one tick, and a long one would cost a
            // frame even if the average is low.
            const auto start = Clock::now();
            animation->parseNextAction();
            slowest = std::max(slowest, ms(Clock::now() - start));
        }
        // Keeps the compiler from dropping the decoding as unused work.
        benchmark::DoNotOptimize(animation->getFrames().data());
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    state.counters["slowest_tick_ms"] = slowest;
}
BENCHMARK(BM_DecodeSlowestTick)->Unit(benchmark::kMillisecond);

void BM_BindBodySlowestTick(benchmark::State& state) {
    // 200 parts of 10 records each, every record with an image of the image table.
    auto animation = SkeletonAnimation::create(dataOf(bafFile(200, {10})));
    while (!animation->isLoaded()) animation->parseNextAction();
    // Has no pixels and needs no GL context. Binding is measured here, not drawing.
    auto texture = std::make_shared<cocos2d::CCTexture2D>();
    auto frames = std::make_shared<EventParams>();
    // The names repeat the image table of bafFile. All 200 frames share one rectangle, since just
    // the lookup by name matters.
    for (int p = 0; p < 200; ++p) {
        auto f = std::make_shared<EventParams>();
        (*f)["frame"] = std::string("{{0,0},{8,8}}");
        (*frames)["img" + std::to_string(p) + ".png"] = f;
    }
    auto metadata = std::make_shared<EventParams>();
    (*metadata)["format"] = std::string("1");
    auto description = std::make_shared<EventParams>();
    (*description)["frames"] = frames;
    (*description)["metadata"] = metadata;
    // The frames have to be in the cache before the first bind, which finds the images there by
    // name.
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    BodyPartRequest request;
    request.kind = SkeletonDecoration::kBody;
    auto body = std::make_shared<SkeletonDecoration>();
    body->init(request);

    double slowest = 0;
    for (auto _ : state) {
        // Keeps the preparation out of the reported time. The slowest tick has its own clock and
        // is not affected by the pause.
        state.PauseTiming();
        auto skeleton = Skeleton::create();
        skeleton->setAnimation(animation);
        skeleton->addDecoration(body);
        // The order matters: the animation and the decoration are given first, then loading
        // starts, and the update makes the copy that the queued binds work on.
        skeleton->startLoading();
        skeleton->update(0.f);  // the copy
        state.ResumeTiming();
        // Runs until the queue is empty, as successive ticks would. The skeleton is new in each
        // iteration because binding uses the queue up.
        while (!skeleton->getBindQueue().empty()) {
            const auto start = Clock::now();
            skeleton->bindNextDecoration();
            slowest = std::max(slowest, ms(Clock::now() - start));
        }
    }
    state.counters["slowest_tick_ms"] = slowest;
    // Removes the 200 frames so they do not stay in the shared cache after this benchmark.
    cocos2d::CCSpriteFrameCache::purge();
}
BENCHMARK(BM_BindBodySlowestTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
