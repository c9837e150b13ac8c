// The fight stage: a build of an arena with 200 layers (from the held atlas and description, as
// a change of location rebuilds it), 50 cycles of an archive arriving and the arena being reset
// (the texture cache's size and the resident memory printed after every tenth), and 1,000 gain
// symbols stepped through their 42 steps. The archive arrives as the resource manager would hand
// it over (bus event 293). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24"
// with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/CCTextureCache.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "records/AmfContainers.h"
#include "tests/support/TestBodies.h"
#include "world/World.h"

namespace {

namespace bodies = qm::test::bodies;

// Area 1 names an archive, so loading it waits for the download event. Area 2 names none, so
// loading it builds at once from whatever the arena already holds.
constexpr int kArchiveArea = 1;
constexpr int kPlainArea = 2;
const char* const kArchivePath = "arena/bench.tar";
// The 200 layers cycle through the 10 frames, so each frame is shared by 20 layers.
constexpr int kLayers = 200;
constexpr int kFrames = 10;

std::shared_ptr<cocos2d::CCData> benchArchive() {
    std::vector<qm::devcontent::AtlasFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        // The largest value is 20 * 9 = 180. From a 14th frame on (20 * 13 = 260) the colour would
        // wrap around in the byte.
        const unsigned char c = static_cast<unsigned char>(20 * i);
        frames.push_back({"bench_" + std::to_string(i) + ".png", 100, 60, {c, 100, 50}, {c, 100, 50}});
    }
    // Every second entry is "objects", so 200 layers give 100 objects and 25 each of floor, sky,
    // bg1 and bg2.
    const char* types[] = {"objects", "floor", "objects", "sky", "objects", "bg1", "objects", "bg2"};
    std::string xml = "<Arena width=\"1060\" height=\"500\">";
    for (int i = 0; i < kLayers; ++i)
        xml += "<Layer file=\"bench_" + std::to_string(i % kFrames) + ".png\" type=\"" + types[i % 8] + "\" x=\"" +
               std::to_string(i * 5) + "\" y=\"" + std::to_string(100 + i % 350) + "\" anchorX=\"3\" anchorY=\"4\"/>";
    xml += "</Arena>";
    const bodies::AtlasFiles atlas = bodies::atlasFiles(frames);
    const bodies::Bytes tar =
        bodies::ustarArchive({{"./arena.c4bpp.pvr.ccz", atlas.texture},
                              {"./arena.c4bpp.pvr.plist", bodies::Bytes(atlas.plist.begin(), atlas.plist.end())},
                              {"./arena.xml", bodies::Bytes(xml.begin(), xml.end())}});
    // The data takes its own copy, because tar is a local that dies on return.
    return cocos2d::CCData::createWithCopy(tar.data(), tar.size());
}

// Replaces the world's areas with the two used here and installs a read hook that ignores the
// path. The answer to a read is the event that loadArchive posts.
void storeAreas() {
    AmfLongMap<Area> areas;
    core::Amf record(core::AmfKind::Array);
    record["id"] = kArchiveArea;
    record["arenaAndroid"] = std::string(kArchivePath);
    areas[kArchiveArea] = Area(record);
    core::Amf plain(core::AmfKind::Array);
    plain["id"] = kPlainArea;
    areas[kPlainArea] = Area(plain);
    World::getInstance()->setAreas(std::move(areas));
    Arena::setReadHook([](const std::string&) {});
}

/// Loads the archive's arena, the archive arriving at once.
void loadArchive(Arena& arena, const std::shared_ptr<cocos2d::CCData>& archive) {
    // The area must be set before load, which picks the archive by it. The url posted below must
    // equal the path that load is waiting for, or the arena ignores the event; flush then delivers
    // what post has queued.
    FightModel::getInstance()->setAreaId(kArchiveArea);
    arena.load(false);
    Model::getInstance()->post(BusEvent::kResourceDataRead,
                               EventParams{{"url", std::string(kArchivePath)}, {"success", true}, {"data", archive}});
    Model::getInstance()->flush();
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm counts resident pages, hence the multiplication by the page
        // size below. An unreadable file or a short line gives 0 MB.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_BuildTwoHundredLayers(benchmark::State& state) {
    storeAreas();
    auto arena = Arena::create(cocos2d::CCNode::create(), cocos2d::CCNode::create());
    loadArchive(*arena, benchArchive());
    // The archive is loaded once, outside the timed loop. Switching to the area without an archive
    // lets each load(true) rebuild from the held atlas with no download.
    FightModel::getInstance()->setAreaId(kPlainArea);
    for (auto _ : state) {
        // A change of location: the scene is cleared and built again from what is held.
        arena->load(true);
        benchmark::DoNotOptimize(arena->getObjects().size());
    }
    state.counters["objects"] = static_cast<double>(arena->getObjects().size());
    // This drops the pointer and with it the arena, unlike arena->reset(), which empties the arena
    // and keeps it usable.
    arena.reset();
    Model::getInstance()->flush();
}
BENCHMARK(BM_BuildTwoHundredLayers)->Unit(benchmark::kMicrosecond);

void BM_LoadAndResetCycles(benchmark::State& state) {
    storeAreas();
    // One archive serves every cycle, so making it adds nothing to the timing or to the memory
    // growth.
    const auto archive = benchArchive();
    for (auto _ : state) {
        auto arena = Arena::create(cocos2d::CCNode::create(), cocos2d::CCNode::create());
        for (int cycle = 1; cycle <= 50; ++cycle) {
            loadArchive(*arena, archive);
            arena->reset();
            // Prints five lines, for cycles 10 to 50. Figures that climb from line to line would
            // mean that resets leave something behind.
            if (cycle % 10 == 0)
                std::printf("cycle %2d: %zu textures cached, %.1f MB resident\n", cycle,
                            cocos2d::CCTextureCache::getInstance()->getTextures().size(), residentMegabytes());
        }
        arena.reset();
        Model::getInstance()->flush();
    }
}
// A single iteration is fixed because the function already loops 50 times; otherwise the library
// would repeat it to settle the timing and print the lines again.
BENCHMARK(BM_LoadAndResetCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThousandSymbolsFortyTwoSteps(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::shared_ptr<FlightSymbolSmall>> symbols;
        symbols.reserve(1000);
        // Creating the symbols is part of the measured time, along with the 42,000 updates.
        for (int i = 0; i < 1000; ++i) symbols.push_back(FlightSymbolSmall::create(i, i % 2 == 0));
        for (int step = 0; step < 42; ++step)
            for (const auto& symbol : symbols) symbol->update(FlightSymbolSmall::kStepTime);
        benchmark::DoNotOptimize(symbols.back()->isFinished());
    }
}
BENCHMARK(BM_ThousandSymbolsFortyTwoSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window comes first, since the arena's textures need its GL context, and it lives until
    // main returns.
    qm::bench::BenchGLWindow window("arena bench", 1024, 768);
    if (!window.ok()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Arena::setReadHook(nullptr);
    return 0;
}
