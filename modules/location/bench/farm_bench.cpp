// Costs of the gathering objects and the teleport offer: reconciling a location's 500 farm points
// and groups with the map (the first time, then unchanged), and the teleport offer (route search
// and alert) on the links and locations of the large generated world (400 locations, from the
// facts the content generator writes them from). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <list>
#include <map>
#include <string>

#include "engine/bench/BenchGLWindow.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/location/AreaMap.h"
#include "modules/location/FarmActions.h"
#include "modules/location/bench/GeneratedAreaLinks.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "tests/support/GeneratedWorldFacts.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// An AMF object of the members given.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kPoints = 400;
constexpr int kGroups = 100;
constexpr int kLargeAreas = 400;

/// 400 single points (a tenth of them contested) and 100 groups of three points, half drawn as
/// pictures and half as regions; the map of what the location shows.
std::map<int, std::string> storeFarmWorld() {
    World* world = World::getInstance();
    AmfMap<AmfMap<int>> enums;
    enums["farm"]["clanWar"] = 1;
    enums["farmPointState"]["grow"] = 1;
    world->setEnum(std::move(enums));
    AmfLongMap<Farm> farms;
    farms[10] = Farm(object({{"id", 10}, {"code", 10}, {"seedStatusIcon", "seed"}}));
    farms[1] = Farm(object({{"id", 1}, {"code", 1}}));
    world->setFarms(std::move(farms));
    AmfLongMap<FarmPoint> points;
    AmfLongMap<FarmPointGroup> groups;
    std::map<int, std::string> shown;
    for (int id = 1; id <= kPoints; ++id) {
        points[id] = FarmPoint(object({{"id", id}, {"farmId", id % 10 == 0 ? 1 : 10}}));
        shown[id] = "{type: swf, src: 1, x: " + std::to_string(id % 900) + ", y: 300}";
    }
    for (int g = 0; g < kGroups; ++g) {
        const int groupId = 10000 + g;
        groups[groupId] = FarmPointGroup(object({{"id", groupId}, {"farmId", 10}}));
        for (int p = 0; p < 3; ++p) {
            const int id = 20000 + g * 3 + p;
            points[id] = FarmPoint(object({{"id", id}, {"farmId", 10}, {"farmPointGroupId", groupId}}));
        }
        shown[groupId] = g % 2 ? "{type: swf, src: 1}" : "{type: map, src: 1}";
    }
    world->setFarmPoints(std::move(points));
    world->setFarmPointGroups(std::move(groups));
    return shown;
}

void BM_SyncFarmObjectsFirstTime(benchmark::State& state) {
    const std::map<int, std::string> shown = storeFarmWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto map = makeAreaMap();
        state.ResumeTiming();
        map->syncFarmObjects(shown);
        benchmark::DoNotOptimize(map->getFarmObjects().size());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.counters["points_and_groups"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_SyncFarmObjectsFirstTime)->Unit(benchmark::kMillisecond);

void BM_SyncFarmObjectsUnchanged(benchmark::State& state) {
    const std::map<int, std::string> shown = storeFarmWorld();
    auto map = makeAreaMap();
    map->syncFarmObjects(shown);
    for (auto _ : state) {
        map->syncFarmObjects(shown);
        benchmark::DoNotOptimize(map->getFarmObjects().size());
    }
    state.counters["points_and_groups"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_SyncFarmObjectsUnchanged)->Unit(benchmark::kMicrosecond);

/// The large generated world's locations (one per kind on the map) and links.
void storeLargeWorld() {
    namespace dc = qm::devcontent;
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    for (int id = 1; id <= kLargeAreas; ++id) {
        const int kind = dc::kindMapArea(1) == id ? 1 : dc::kindMapArea(2) == id ? 2 : 0;
        areas[id] = Area(object({{"id", id},
                                 {"kind", kind},
                                 {"mapPosX", kind ? 100.0 * id : 0.0},
                                 {"mapPosY", kind ? 80.0 : 0.0}}));
    }
    world->setAreas(std::move(areas));
    qm::bench::storeGeneratedAreaLinks(kLargeAreas);
}

void BM_OfferTeleportOnTheLargeWorld(benchmark::State& state) {
    storeLargeWorld();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    user->getData().m_kind = 1;
    // The farthest location of the ring from the kind's one.
    user->getData().m_areaId = kLargeAreas / 2 + 1;
    std::size_t buttons = 0;
    MainGUI::setAlertObserver([&buttons](const std::string&, const std::string&,
                                         const std::list<GUIAlertButtonWithTag>& list, bool,
                                         bool) { buttons += list.size(); });
    for (auto _ : state) offerTeleportToKindArea("Нужен ключ");
    MainGUI::setAlertObserver(nullptr);
    if (buttons != static_cast<std::size_t>(state.iterations())) state.SkipWithError("no teleport button");
    state.counters["areas"] = kLargeAreas;
}
BENCHMARK(BM_OfferTeleportOnTheLargeWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "farm bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
