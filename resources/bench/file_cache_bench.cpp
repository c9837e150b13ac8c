// The file-cache index at 100,000 entries: loading and saving "cache/file_cache.amf", and
// 100,000 read decisions (hits) against it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/utils/Hooks.h"
#include "resources/FileCache.h"

using namespace Engine::Resources::FileCache;

namespace {

// The fixture and the checks of all three benchmarks use this count, so they stay in step when it
// changes.
constexpr int kEntries = 100000;

// A temporary cache root with an index of kEntries entries, made once.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/qm_bench_cache_XXXXXX";
        // mkdtemp writes the final name into its argument, which is why pattern is a writable
        // array and not a string literal.
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/cache");
        const std::string cacheRoot = root + "/";
        // The root has to be set before the Index below is used, so that it works in the temporary
        // directory.
        Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
        Platform::setResourcePath(root + "/resources");  // no precache
        for (int i = 0; i < kEntries; ++i) {
            const std::string path = "static/swf/items/item_" + std::to_string(i) + ".swf";
            const std::string query = "ux=" + std::to_string(1765900000 + i);
            requests.emplace_back(path, query, "https://game.example.com/");
        }
        Index index;
        for (const auto& r : requests) index.add(Entry{r.base, r.path, r.query, getCacheFileName(r)});
        index.save();
        indexBytes = std::filesystem::file_size(root + "/cache/file_cache.amf");
    }
    ~Fixture() {
        // With an error code, a file system error during the removal does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    std::vector<ResourcePath> requests;
    std::uintmax_t indexBytes = 0;
};

// Built by the first benchmark that asks for it and shared by the later ones; the directory is
// removed at program exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The fixture comes first because reload needs its saved file. The size check catches a load that
// is fast only because it dropped entries.
void BM_IndexLoad(benchmark::State& state) {
    Fixture& f = fixture();
    Index index;
    for (auto _ : state) {
        index.reload();
        if (index.size() != static_cast<std::size_t>(kEntries)) state.SkipWithError("load lost entries");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["index_bytes"] = static_cast<double>(f.indexBytes);
}
BENCHMARK(BM_IndexLoad)->Unit(benchmark::kMillisecond);

void BM_IndexSave(benchmark::State& state) {
    // Called for its effect alone: it sets the cache root and saves the large index.
    fixture();
    Index index;
    for (auto _ : state) {
        index.add(Entry{"https://game.example.com/", "x", "ux=1", "cache/x"});  // something to save
        if (!index.save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_IndexSave)->Unit(benchmark::kMillisecond);

void BM_PrepareRead100k(benchmark::State& state) {
    Fixture& f = fixture();
    Index index;
    std::size_t hits = 0;
    for (auto _ : state) {
        // which() gives the number of the variant's alternative, and the check below relies on 1
        // for a hit and 0 for a miss. Three iterations must therefore add up to 300,000.
        for (const auto& r : f.requests) hits += index.prepareRead(r).which();
    }
    if (hits != state.iterations() * f.requests.size()) state.SkipWithError("a request missed");
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_PrepareRead100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
