// The comparison of two 20,000-file data-file lists (1,000 files left the list, 1,000 are new)
// against a file cache whose index holds half of the current files: the sorts and the cache
// look-ups of one comparison. Prints the time per comparison; times nothing as a test.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Hooks.h"
#include "game/sender/BackgroundDownloader.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/FileCache.h"
#include "resources/ResourceManager.h"

using namespace Engine::Resources::FileCache;

namespace {

constexpr int kFiles = 20000;
constexpr int kChanged = 1000;

std::string fileName(int i) {
    return "data/files/file_" + std::to_string(i) + ".bin?ux=" + std::to_string(1765900000 + i);
}

// Temporary roots, an index naming every other current file (each with its local copy), and the
// two lists; made once.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/qm_bench_compare_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/cache");
        std::filesystem::create_directories(root + "/home");
        setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        const std::string cacheRoot = root + "/";
        Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
        Platform::setResourcePath(root + "/resources");  // no precache
        Index index;
        for (int i = kChanged; i < kFiles + kChanged; i += 2) {
            const ResourcePath path(fileName(i));
            const std::string local = getCacheFileName(path);
            index.add(Entry{path.base, path.path, path.query, local});
            const std::string full = Utils::cachePath(local);
            std::filesystem::create_directories(std::filesystem::path(full).parent_path());
            std::ofstream(full) << "x";
        }
        index.save();
        for (int i = 0; i < kFiles; ++i) stored.emplace_back(fileName(i), ResourcesNeedData::No{}, 100);
        for (int i = kFiles + kChanged - 1; i >= kChanged; --i)
            current.emplace_back(fileName(i), ResourcesNeedData::No{}, 100);
        // The end of each step's life hands nothing to a real download.
        auto* downloader = Varnok::Network::BackgroundDownloader::getInstance();
        downloader->setReadFunction([](const std::string&, const ResourcesNeedData&) {});
        downloader->setCachedFunction([](const std::string&) { return true; });
        ResourceManager::getInstance();
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
    std::vector<LoadFileInfo> stored;
    std::vector<LoadFileInfo> current;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CompareTwentyThousandFiles(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto step =
            std::make_shared<CompareDataFilesLoader>(std::make_shared<std::vector<LoadFileInfo>>(f.stored),
                                                     std::make_shared<std::vector<LoadFileInfo>>(f.current));
        state.ResumeTiming();
        step->compare();
        queued = step->getTotalFiles();
        state.PauseTiming();
        step.reset();
        state.ResumeTiming();
    }
    if (queued != static_cast<std::size_t>(kFiles / 2))
        state.SkipWithError(("unexpected count of queued files: " + std::to_string(queued)).c_str());
    state.counters["queued"] = static_cast<double>(queued);
}
BENCHMARK(BM_CompareTwentyThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
