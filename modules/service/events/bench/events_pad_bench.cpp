// The events pad refreshed with 50 counted events of 20 calendar areas each, the route searches
// included (milliseconds per refresh), and a storm of 100 event updates delivered in one flush
// (milliseconds per storm).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/events/GUIEventsPad.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "records/GameEventRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Measures the pad and the active events model on a made-up world. Each benchmark first calls
// storeWorld, which fills the shared World and its user with areas, links, events and counters,
// and flushes the model before timing starts. The first then times refreshes of one pad; the
// second creates no pad and times updates of the user's events together with the flush that
// delivers them.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kEvents = 50;
constexpr int kAreas = 60;

// Builds a keyed record from the pairs; a key given twice keeps the later value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// A ring of areas with links both ways; 50 events, each held in 20 of the areas, with a
/// progress and a timer counter each; all of them running.
void storeWorld() {
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    AmfLongMap<AreaLink> links;
    for (int id = 1; id <= kAreas; ++id) {
        areas[id] = Area(object({{"id", id}, {"mapPosX", 10.0 * id}, {"mapPosY", 10.0}}));
        // Wraps the ring: area 1 leads to 2, and area 60 back to 1.
        const int next = id % kAreas + 1;
        // Two link ids per area keep them unique: area 1 takes 1 and 2, area 60 takes 119 and 120.
        // The counters below are numbered the same way.
        links[2 * id - 1] = AreaLink(object({{"id", 2 * id - 1}, {"fromId", id}, {"toId", next}, {"cost", 1}}));
        links[2 * id] = AreaLink(object({{"id", 2 * id}, {"fromId", next}, {"toId", id}, {"cost", 1}}));
    }
    world->setAreas(std::move(areas));
    world->setAreaLinks(std::move(links));
    AmfLongMap<Event> events;
    AmfLongMap<EventCounter> counters;
    AmfLongMap<EventInfo> running;
    for (int id = 1; id <= kEvents; ++id) {
        core::Amf calendar(core::AmfKind::Array);
        // Steps of 3 over 20 rounds span 0 to 57, less than the ring of 60, so no area comes
        // twice. Event 1 gets 8, 11, 14 and so on, wrapping round to 5 as its last.
        for (int i = 0; i < 20; ++i) calendar[std::to_string(i)] = (id * 7 + i * 3) % kAreas + 1;
        events[id] = Event(object({{"id", id}, {"title", "Событие " + std::to_string(id)}, {"calendarAreas", calendar}}));
        counters[2 * id - 1] = EventCounter(object(
            {{"id", 2 * id - 1}, {"eventId", id}, {"type", "progress"}, {"title", "Очки"}, {"attr", "points"}, {"maxValue", 10}}));
        counters[2 * id] = EventCounter(object({{"id", 2 * id}, {"eventId", id}, {"type", "timer"}, {"title", "До конца"}}));
        // Finish times rise with the id, so sorting by finish time gives the order of the ids.
        running[id] = EventInfo(object({{"id", id}, {"active", true}, {"finishTime", 1e9 + id}}));
    }
    world->setEvents(std::move(events));
    world->setEventCounters(std::move(counters));
    UserVO* user = world->getUserVO();
    user->getData().m_areaId = 1;
    user->getData().m_activeEvents.replaceAll(running);
    // Delivers what the setup has posted, which would otherwise fall into the first timed flush.
    Model::getInstance()->flush();
}

void BM_PadRefreshFiftyEvents(benchmark::State& state) {
    storeWorld();
    auto pad = GUIEventsPad::create();
    // Creates the panels outside the timing, so the loop measures refreshes that find them in
    // place and rebind them.
    pad->refresh();
    for (auto _ : state) {
        pad->refresh();
        benchmark::DoNotOptimize(pad->getItemCount());
    }
    state.counters["panels"] = pad->getItemCount();
}
// The fixed ten iterations replace the library's own choice of a count, which keeps the run short
// with such slow rounds.
BENCHMARK(BM_PadRefreshFiftyEvents)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HundredUpdatesInOneFlush(benchmark::State& state) {
    storeWorld();
    UserVO* user = World::getInstance()->getUserVO();
    int points = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // With 50 events, 100 rounds reach each event twice per storm. The record carries just
            // the id and the attributes, so the active flag and finish time stay as stored.
            core::Amf info = object({{"id", i % kEvents + 1}});
            // The points run 1 to 9, then 0, and so stay below the counter's maximum of 10.
            info["attrs"]["points"] = ++points % 10;
            user->getData().m_activeEvents.updateOne(EventInfo(info));
        }
        Model::getInstance()->flush();
    }
    state.counters["events"] = static_cast<double>(user->getActiveEvents().getEvents().size());
}
BENCHMARK(BM_HundredUpdatesInOneFlush)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "events pad bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
