// The miner window over a mine of 100 points, a third of them mined by the player, a third by
// others: one setup, then 100 events 142 and 100 events 143 for its points, each row changing its
// tab (milliseconds, printed, not checked). Needs a display: run under xvfb-run -a -s
// "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/professions/farm/MinerWindow.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The window size handed to runModuleBenchmarks() in main().
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kPoints = 100;
// The one group the points belong to; setup() is called with the same id.
constexpr int kGroup = 1;

// Builds a string-keyed AMF record from name and value pairs, later duplicates replacing earlier
// ones.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Fills the chain a row's data hangs on: a point names its group and resource 1, and the resource
// names item template 1 with its title and picture. All ids must match, and each table is replaced
// whole.
void fillMine() {
    World* world = World::getInstance();
    AmfLongMap<Farm> farms;
    farms[1] = Farm(object({{"id", 1}, {"code", 1}}));
    world->setFarms(std::move(farms));
    AmfLongMap<FarmPointGroup> groups;
    groups[kGroup] = FarmPointGroup(object({{"id", kGroup}, {"title", "Жила"}, {"farmId", 1}}));
    world->setFarmPointGroups(std::move(groups));
    AmfLongMap<FarmPoint> points;
    for (int id = 1; id <= kPoints; ++id)
        points[id] = FarmPoint(object({{"id", id}, {"farmId", 1}, {"farmPointGroupId", kGroup}, {"resourceId", 1}}));
    world->setFarmPoints(std::move(points));
    AmfLongMap<FarmResource> resources;
    resources[1] = FarmResource(object({{"id", 1}, {"farmId", 1}, {"itemTplId", 1}, {"quality", 0}}));
    world->setFarmResources(std::move(resources));
    AmfLongMap<ItemTpl> tpls;
    tpls[1] = ItemTpl(object({{"id", 1}, {"title", "Руда"}, {"picture", "test_white.png"}}));
    world->setItemTpls(std::move(tpls));
}

// Makes a fresh user record; the caller decides by the map it goes into whether the point is the
// player's or somebody else's.
std::shared_ptr<UserFarmPointVO> record(int id, int state) {
    auto r = std::make_shared<UserFarmPointVO>();
    r->setId(id);
    r->setState(state);
    return r;
}

void BM_MinerWindowSetupAndMoves(benchmark::State& state) {
    fillMine();
    auto& d = World::getInstance()->getUserVO()->getData();
    auto window = std::make_shared<GUIMinerWindow>();
    window->init();
    // The window is attached to the main GUI once and reused, so creating it is outside both
    // timings.
    World::getInstance()->getMainGUI()->addChild(window);
    double setupMs = 0, eventsMs = 0;
    for (auto _ : state) {
        d.m_farmPoints.clear();
        d.m_areaFarmPoints.clear();
        for (int id = 1; id <= kPoints; ++id) {
            // With ids 1 to 100 the remainder 0 gives 33 points of the player in state 2, the
            // remainder 1 gives 34 points of others in state 1, and the remainder 2 leaves 33
            // points free.
            if (id % 3 == 0) d.m_farmPoints[id] = record(id, 2);
            if (id % 3 == 1) d.m_areaFarmPoints[id] = record(id, 1);
        }
        // Closed before the clock starts, so that setup() begins with a closed window in each
        // iteration.
        window->close();
        auto start = std::chrono::steady_clock::now();
        window->setup(kGroup);
        auto middle = std::chrono::steady_clock::now();
        // Every point changes: the mined ones are taken, the others' are freed, the free ones mined.
        for (int id = 1; id <= kPoints; ++id) {
            // The data is changed before the event is posted, since the event carries just the id
            // and a listener has to look the state up. Point 3 loses its record here, point 5
            // gains one, and point 4 stays with its owner until the second round.
            if (id % 3 == 0) d.m_farmPoints.erase(id);
            if (id % 3 == 2) d.m_farmPoints[id] = record(id, 2);
            Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", id}});
        }
        // Delivers the first round before the area records change, so the two rounds are handled
        // one after the other.
        Model::getInstance()->flush();
        for (int id = 1; id <= kPoints; ++id) {
            // Frees the 34 points of others. The event goes out for all 100 ids, so 66 of them
            // report a point whose area record did not change.
            if (id % 3 == 1) d.m_areaFarmPoints.erase(id);
            Model::getInstance()->post(BusEvent::kAreaFarmPointChanged, {{"id", id}});
        }
        Model::getInstance()->flush();
        auto end = std::chrono::steady_clock::now();
        setupMs += std::chrono::duration<double, std::milli>(middle - start).count();
        // This span also holds the small cost of editing the maps and making the records, beside
        // the rows' moves.
        eventsMs += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["setup_ms"] = setupMs / runs;
    state.counters["events_ms"] = eventsMs / runs;
    // The page count is read while the window is still open, after the last round of events.
    state.counters["tabs"] = window->getSheet()->getPageCount();
    window->close();
    // Both maps belong to the shared user data and would otherwise outlast the benchmark.
    d.m_farmPoints.clear();
    d.m_areaFarmPoints.clear();
}
// Three iterations exactly, which is also the divisor of the averages above.
BENCHMARK(BM_MinerWindowSetupAndMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "miner bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
