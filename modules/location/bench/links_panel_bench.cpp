// Costs of the location links panel: rebuilding its list from the player's links (100 and 1,000
// links leaving the player's location) and showing one category over 1,000 buttons. Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// Shared by the links' fromId and by the player's own location set in main; the two must agree for
// the links to leave the place where the player is.
constexpr int kPlayerArea = 7;

const char* const kGroups[] = {"location", "npc", "sea", "store", "instance"};
// Ten icons against five groups, both picked by id, so an icon goes with one group: ids 2 and 12
// are both "tl" and "sea", and id 7 is "b" and "sea".
const char* const kIcons[] = {"t", "tr", "tl", "r", "l", "br", "bl", "b", "portal", "zoom"};

/// Stores `count` links leaving the player's area, of every group, icon and a few orders, and
/// returns the player's link map.
std::map<int, int> storeLinks(int count) {
    AmfLongMap<AreaLink> table;
    std::map<int, int> userLinks;
    for (int id = 1; id <= count; ++id) {
        core::Amf record(core::AmfKind::Array);
        record["id"] = id;
        record["fromId"] = kPlayerArea;
        // Gives 8 to 12, never the player's own 7; id 12 leads to 10.
        record["toId"] = kPlayerArea + 1 + id % 5;
        record["group"] = std::string(kGroups[id % 5]);
        // Orders 0 to 6. As 7 and 5 share no factor, each group meets every order, and with 1,000
        // links many in a group tie.
        record["order"] = id % 7;
        record["locIcon"] = std::string(kIcons[id % 10]);
        record["agilAmount"] = id % 30;
        record["title"] = "Путь " + std::to_string(id);
        table[id] = AreaLink(record);
        userLinks[id] = 0;
    }
    // The records go to World while the caller gets only the ids, so this has to run before a
    // panel is rebuilt from the returned map.
    World::getInstance()->setAreaLinks(std::move(table));
    return userLinks;
}

void BM_RebuildThePanel(benchmark::State& state) {
    const std::map<int, int> userLinks = storeLinks(static_cast<int>(state.range(0)));
    auto bar = std::make_shared<GUIAreaLinks>();
    bar->init();
    for (auto _ : state) {
        bar->getPanel()->rebuild(userLinks);
        // Ids divisible by 5 are in this group: 20 of 100 links, 200 of 1,000.
        benchmark::DoNotOptimize(bar->getPanel()->countLinks("location"));
    }
    state.counters["links"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebuildThePanel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ShowOneCategory(benchmark::State& state) {
    const std::map<int, int> userLinks = storeLinks(1000);
    auto bar = std::make_shared<GUIAreaLinks>();
    bar->init();
    // Filled once outside the loop, so only the switching between categories is timed.
    bar->getPanel()->rebuild(userLinks);
    const std::vector<std::string> kinds[] = {
        {"location", "instance", "clanhall", "sea"}, {"npc"}, {"store"}};
    int step = 0;
    for (auto _ : state) {
        bar->getPanel()->showKinds(kinds[step++ % 3]);
        benchmark::DoNotOptimize(bar->getPanel()->isOpen());
    }
    state.counters["buttons"] = 1000;
}
BENCHMARK(BM_ShowOneCategory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = [](MainGUI&) { World::getInstance()->getUserVO()->getData().m_areaId = kPlayerArea; };
    // Puts an empty table in place of the benchmark's links, so they do not stay in the shared
    // World.
    run.after = [] { World::getInstance()->setAreaLinks(AmfLongMap<AreaLink>()); };
    return qm::bench::runModuleBenchmarks(argc, argv, "links panel bench", kWidth, kHeight, run);
}
