// 1,000 cached files of 64 KB read through the resource manager: the frames needed to hand them
// all back (at most 100 finished operations per frame) and the read rate in MB/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <chrono>
#include <thread>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "resources/FileCache.h"
#include "resources/ResourceManager.h"

namespace {

// With at most 100 answers per frame, 1,000 files need at least ten answering frames.
constexpr int kFiles = 1000;
constexpr std::size_t kFileBytes = 64 * 1024;

// `events` counts each answer and `answered` only the successful ones, so a failed read still
// moves the wait loops to their end and shows up afterwards as a difference from `kFiles`.
struct Counter : EventListener {
    Counter() { Model::getInstance()->addListener(BusEvent::kResourceDataRead, this); }
    void onEvent(int, EventDispatcher*, const EventParams& params) override {
        answered += boost::any_cast<bool>(params.at("success")) ? 1 : 0;
        ++events;
    }
    int answered = 0;
    int events = 0;
};

// A cache root holding kFiles files with their index.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/qm_bench_reads_XXXXXX";
        root = mkdtemp(pattern);
        const std::string cacheRoot = root + "/";
        // The lambda holds its own copy of the path, since the local string ends with this
        // constructor while the hook stays installed.
        Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
        Platform::setResourcePath(root + "/resources");
        ResourcePath::setEnterDataLookup(
            [](const std::string&) { return std::string("https://game.example.com/"); });
        const std::string block(kFileBytes, 'x');
        core::Amf index(core::AmfKind::Array);
        index["version"] = 8;
        for (int i = 0; i < kFiles; ++i) {
            texts.push_back("shared/swf/f" + std::to_string(i) + ".swf?ux=1765900000");
            const ResourcePath rp(texts.back());
            // One name serves both the file on disk and the index entry's "l", which keeps the two
            // in agreement.
            const std::string l = Engine::Resources::FileCache::getCacheFileName(rp);
            // An output stream creates the file but not its folders.
            std::filesystem::create_directories(std::filesystem::path(cacheRoot + l).parent_path());
            std::ofstream(cacheRoot + l, std::ios::binary) << block;
            core::Amf el(core::AmfKind::Array);
            el["s"] = rp.base;
            el["n"] = rp.path;
            el["v"] = rp.query;
            el["l"] = l;
            index["data"].append(el);
        }
        index.saveToFile(cacheRoot + "cache/file_cache.amf");
    }
    ~Fixture() {
        // The error code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    std::vector<std::string> texts;
};

// Built on the first call and then shared by both benchmarks, so the files are written once,
// outside the timed loops.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadCachedFiles(benchmark::State& state) {
    // The `::` is needed because the new local name already hides the function in its own
    // initializer.
    Fixture& fixture = ::fixture();
    auto manager = std::make_shared<ResourceManager>();
    Counter counter;
    double frames = 0;
    for (auto _ : state) {
        // Without the reset, a second iteration would start at 1,000 events and skip the wait
        // loop.
        counter.answered = 0;
        counter.events = 0;
        for (const auto& text : fixture.texts) manager->read(text, getDefaultLoadParams());
        // A frame that hands nothing back is the worker not being done yet: only frames that
        // deliver answers count.
        while (counter.events < kFiles) {
            const int before = counter.events;
            manager->update();
            Model::getInstance()->flush();
            if (counter.events > before) frames += 1;
        }
        if (counter.answered != kFiles) state.SkipWithError("a read failed");
    }
    // One iteration counts 1,000 * 65,536 = 65,536,000 bytes.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["answering_frames_per_1000_reads"] = frames / static_cast<double>(state.iterations());
}
// Wall time is used because the reads run on a worker, whose work this thread's CPU time would not
// show.
BENCHMARK(BM_ReadCachedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same reads with frames paced at 1/60 s, as the client runs them: the frames until every
// read is answered.
void BM_ReadCachedFilesAt60Fps(benchmark::State& state) {
    Fixture& fixture = ::fixture();
    auto manager = std::make_shared<ResourceManager>();
    Counter counter;
    double frames = 0;
    for (auto _ : state) {
        counter.answered = 0;
        counter.events = 0;
        for (const auto& text : fixture.texts) manager->read(text, getDefaultLoadParams());
        while (counter.events < kFiles) {
            // 16,667 microseconds is 1/60 s rounded up; ten such frames take at least 0.167 s.
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            manager->update();
            Model::getInstance()->flush();
            // Here a frame that delivers nothing counts too, as it would be time spent waiting in
            // the client.
            frames += 1;
        }
        if (counter.answered != kFiles) state.SkipWithError("a read failed");
    }
    // The rate includes the sleeps, so it reflects the pacing as well as the reading.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
    state.counters["frames_per_1000_reads"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadCachedFilesAt60Fps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
