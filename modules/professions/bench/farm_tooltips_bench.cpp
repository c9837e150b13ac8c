// The farm point tooltips of 100 points in one container: one fillContainer, then 100 events 142
// and 100 events 143 for its points, each tooltip rebuilding (milliseconds, printed, not
// checked). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <list>
#include <memory>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/professions/farm/ProfAlt.h"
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

// Builds a string-keyed AMF record of the kind the record constructors below read. A name given
// twice keeps its last value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Puts one farm, one point type and 100 points into the world. The points refer to farm 1 and type
// 1, so those ids must agree across the three tables.
void fillFarm() {
    World* world = World::getInstance();
    AmfLongMap<Farm> farms;
    farms[1] = Farm(object({{"id", 1}, {"code", 1}, {"seedAltCaption", "Свободно"}, {"seedItemsCaption", "Ресурсы"},
                            {"growAltCaption", "Растёт"}, {"watering", true}}));
    world->setFarms(std::move(farms));
    AmfLongMap<FarmPointType> types;
    types[1] = FarmPointType(object({{"id", 1}, {"title", "Грядка"}, {"icon", "test_white.png"}}));
    world->setFarmPointTypes(std::move(types));
    AmfLongMap<FarmPoint> points;
    for (int id = 1; id <= kPoints; ++id)
        points[id] = FarmPoint(object({{"id", id}, {"farmId", 1}, {"farmPointTypeId", 1}}));
    world->setFarmPoints(std::move(points));
}

void BM_FarmTooltipsFillAndRebuild(benchmark::State& state) {
    fillFarm();
    // A reference to the shared user data: the records written through it are what the tooltips
    // find.
    auto& d = World::getInstance()->getUserVO()->getData();
    double fillMs = 0, eventsMs = 0;
    int shown = 0;
    for (auto _ : state) {
        // Each iteration starts from the same records.
        d.m_farmPoints.clear();
        // Odd ids get a user record in state 1, even ids none, so 50 tooltips are built with a
        // record and 50 without.
        for (int id = 1; id <= kPoints; id += 2) {
            auto r = std::make_shared<UserFarmPointVO>();
            r->setId(id);
            r->setState(1);
            r->setProcessTime(100000);
            d.m_farmPoints[id] = r;
        }
        auto frame = GUIFrame::create();
        std::list<int> ids;
        for (int id = 1; id <= kPoints; ++id) ids.push_back(id);
        // The clock starts after the records, the frame and the id list are ready, so fill_ms
        // covers fillContainer() alone. The time the library itself reports includes that
        // preparation.
        auto start = std::chrono::steady_clock::now();
        GUIProfAlt::fillContainer(frame, ids);
        auto middle = std::chrono::steady_clock::now();
        for (int id = 1; id <= kPoints; ++id) Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", id}});
        // Flushed inside the timed stretch, so that the handling of the posted events counts in
        // events_ms and none are left for the second round.
        Model::getInstance()->flush();
        for (int id = 1; id <= kPoints; ++id)
            Model::getInstance()->post(BusEvent::kAreaFarmPointChanged, {{"id", id}});
        Model::getInstance()->flush();
        auto end = std::chrono::steady_clock::now();
        fillMs += std::chrono::duration<double, std::milli>(middle - start).count();
        eventsMs += std::chrono::duration<double, std::milli>(end - middle).count();
        // Read after the events, so the counter also shows whether tooltips were lost or doubled
        // by the rebuilding. It holds the last iteration's value, not a sum.
        shown = frame->getChildCount();
    }
    const double runs = static_cast<double>(state.iterations());
    // The sums are divided by the number of iterations, giving milliseconds for one pass.
    state.counters["fill_ms"] = fillMs / runs;
    state.counters["events_ms"] = eventsMs / runs;
    state.counters["tooltips"] = shown;
    // The user data outlives the benchmark, so its records are taken out again.
    d.m_farmPoints.clear();
}
// The fixed count of 3 keeps the library from choosing its own number of repetitions.
BENCHMARK(BM_FarmTooltipsFillAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "farm tooltips bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
