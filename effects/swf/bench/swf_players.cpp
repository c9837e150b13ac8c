// The SWF player nodes under Mesa's software GL (run under xvfb-run): frames per second with 50
// playing players, the time from a load to its callback for "shapes.swf" (a definition already
// cached, and fresh bytes parsed inline), and the resident memory after 100 cycles of loading and
// purging one definition (it must not grow).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/CCTextureCache.h"
#include "tests/support/SwfWriter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const char* const kUrl = "swf/test/shapes.swf";

// Resident memory in kB, or 0 when the field is not found. The six characters of the key are cut
// off and stol skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

/// Hands the bytes to the loaders the way the resource manager does.
void deliver(const swftest::Bytes& bytes) {
    EventParams params;
    params["url"] = std::string(kUrl);
    params["success"] = true;
    params["data"] = cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
    Model::getInstance()->post(BusEvent::kResourceDataRead, params);
    // The waiting loop in loadFresh neither posts nor flushes, so the event has to be sent on its
    // way here.
    Model::getInstance()->flush();
}

/// Loads the URL from fresh bytes; returns when the callback ran.
std::shared_ptr<TSWFDefinition> loadFresh(const swftest::Bytes& bytes) {
    TSWFLoader loader;
    bool done = false;
    // The callback is set before load because load runs it at once when the definition is already
    // cached; the update loop is then skipped.
    loader.setCallback([&done] { done = true; });
    loader.load(kUrl);
    deliver(bytes);
    while (!done) loader.update();
    // The returned pointer keeps the definition alive after the local loader is gone.
    return loader.getDefinition();
}

void BM_FiftyPlayingPlayers(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    auto definition = loadFresh(qm::devcontent::swfShapesMovie());
    std::vector<std::shared_ptr<TSWFPlayer>> players;
    for (int i = 0; i < 50; ++i) {
        auto p = TSWFPlayer::create(definition, "Shapes", "", "");
        // Ten columns and five rows: player 23 lands in column 3, row 2, at (250, 280). The last
        // one, at (670, 460), is still inside the window.
        p->setPosition(cocos2d::CCPoint(static_cast<float>(40 + (i % 10) * 70),
                                        static_cast<float>(100 + (i / 10) * 90)));
        p->play();
        players.push_back(p);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        manager->update();
        for (const auto& p : players) {
            // A fixed step keeps the animation work per frame the same however fast the machine
            // draws.
            p->update(1.f / 31);
            p->visit();
        }
        // Waits until the frame is really rendered; otherwise the clock would measure little more
        // than the queuing of commands.
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    // The players hold animations made from the definition, so they go first, then the definition,
    // then what the manager keeps.
    players.clear();
    definition.reset();
    manager->clear();
}
BENCHMARK(BM_FiftyPlayingPlayers)->Unit(benchmark::kMillisecond);

void BM_LoadToCallbackCached(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    // Holding this reference keeps the definition in use for the whole loop, so each load finds it
    // cached.
    auto held = loadFresh(qm::devcontent::swfShapesMovie());
    for (auto _ : state) {
        TSWFLoader loader;
        bool done = false;
        loader.setCallback([&done] { done = true; });
        benchmark::DoNotOptimize(loader.load(kUrl));
        // A callback that has not run by now means the load took the slow path, and the time would
        // not be that of a cache hit.
        if (!done) state.SkipWithError("the cached definition did not call back inside load");
    }
    held.reset();
    manager->clear();
}
BENCHMARK(BM_LoadToCallbackCached)->Unit(benchmark::kMicrosecond);

void BM_LoadToCallbackFreshBytes(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    const swftest::Bytes bytes = qm::devcontent::swfShapesMovie();
    for (auto _ : state) {
        auto definition = loadFresh(bytes);
        benchmark::DoNotOptimize(definition.get());
        // The purge is kept out of the measured time. It is needed in each round: a definition
        // left in the cache would make the next load call back at once, without parsing the bytes.
        state.PauseTiming();
        definition.reset();
        manager->update();  // purged
        cocos2d::CCTextureCache::getInstance()->removeUnusedTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToCallbackFreshBytes)->Unit(benchmark::kMicrosecond);

void BM_HundredLoadPurgeCycles(benchmark::State& state) {
    auto manager = TAnimationsManager::getInstance();
    const swftest::Bytes bytes = qm::devcontent::swfShapesMovie();
    auto cycle = [&] {
        auto definition = loadFresh(bytes);
        definition.reset();
        manager->update();
        cocos2d::CCTextureCache::getInstance()->removeUnusedTextures();
    };
    // The first cycles fill pools and caches that stay allocated; counted, they would look like
    // growth.
    for (int i = 0; i < 20; ++i) cycle();  // warm the allocator
    long before = 0, after = 0;
    for (auto _ : state) {
        before = residentKb();
        for (int i = 0; i < 100; ++i) cycle();
        after = residentKb();
    }
    state.counters["rss_before_kb"] = static_cast<double>(before);
    state.counters["rss_after_kb"] = static_cast<double>(after);
    state.counters["growth_kb"] = static_cast<double>(after - before);
    state.counters["definitions_left"] = static_cast<double>(manager->getDefinitionCount());
}
// One iteration only, because each one overwrites the before and after readings. With 41000 kB
// before and 41200 kB after, growth_kb is 200.
BENCHMARK(BM_HundredLoadPurgeCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The window comes first, as the players need its GL context, and as a local it outlives the
    // manager destroyed below.
    qm::bench::BenchGLWindow window("swf players", kWidth, kHeight);
    if (!window.ok()) return 1;
    gameswf::player::set_use_separate_thread(false);
    // The empty hook swallows every read request, so the only bytes a loader gets are those from
    // deliver.
    TSWFLoader::setReadHook([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TSWFLoader::setReadHook(nullptr);
    TAnimationsManager::destroyInstance();
    return 0;
}
