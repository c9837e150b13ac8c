// A ship journal of 10,000 voyage records: the rows rebuilt from the reply, and the rows of the
// first screen built as the list shows them. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/shipyard/GUIShipJournalPage.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "world/World.h"

namespace {

// Times the journal's row provider on a generated reply: rebuilding the rows, building the first
// screen after a rebuild, and scrolling a virtualized list from top to bottom. makeReply returns
// the actors and records but also stores areas and action codes in World, so it has to run before
// the provider is used. The reply is made outside the timed loops and reused unchanged by each
// iteration.
constexpr int kRecords = 10000;
constexpr int kActors = 50;
constexpr int kScreenRows = 12;
// Records count back from this time: key 1 lies 7200 seconds before it, key 12 lies 86400, a full
// day. A fixed value instead of the clock gives each run the same input.
constexpr double kFirstTime = 1772409570.0;

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& [key, member] : members) value[key] = member;
    return value;
}

// The two tables that setRecords takes together; a record's "uid" refers to a key of actors.
struct JournalReply {
    AmfLongMap<BaseUser> actors;
    AmfLongMap<JournalRecord> journal;
};

/// Records two hours apart (a header every twelve), alternating departures and arrivals.
JournalReply makeReply() {
    World* world = World::getInstance();
    // Areas 1 and 2 are the "from" and "to" of every record below.
    AmfLongMap<Area> areas;
    areas[1].m_fields[25] = std::string("Туманная гавань");
    areas[2].m_fields[25] = std::string("Пепельный лес");
    world->setAreas(std::move(areas));
    // These codes have to agree with key % 2 + 1 below: key 1 gets 2, "sailFinished", and key 2
    // gets 1, "sailStarted".
    world->setSeaportSettings(
        SeaportSettings(object({{"actCode", object({{"sailStarted", 1}, {"sailFinished", 2}})}})));
    JournalReply reply;
    for (int uid = 1; uid <= kActors; ++uid)
        reply.actors[uid] = BaseUser(object({{"id", uid}, {"nick", "Моряк" + std::to_string(uid)}}));
    for (int key = 1; key <= kRecords; ++key)
        reply.journal[key] = JournalRecord(object({{"uid", key % kActors + 1},
                                                   {"time", kFirstTime - 7200.0 * key},
                                                   {"actCode", key % 2 + 1},
                                                   {"params", object({{"from", 1}, {"to", 2}, {"holderFullness", key}})}}));
    return reply;
}

void BM_JournalSetRecords(benchmark::State& state) {
    const JournalReply reply = makeReply();
    ShipJournalProvider provider(600);
    for (auto _ : state) {
        provider.setRecords(reply.actors, reply.journal);
        benchmark::DoNotOptimize(provider.getCount());
    }
    state.counters["records"] = kRecords;
    state.counters["rows"] = provider.getCount();
}
BENCHMARK(BM_JournalSetRecords)->Unit(benchmark::kMillisecond);

// The time includes setRecords, so the cost of the twelve rows alone is the difference from
// BM_JournalSetRecords.
void BM_JournalFirstScreen(benchmark::State& state) {
    const JournalReply reply = makeReply();
    ShipJournalProvider provider(600);
    for (auto _ : state) {
        provider.setRecords(reply.actors, reply.journal);
        // The returned pointer is dropped at once; this loop keeps no row.
        for (int i = 0; i < kScreenRows; ++i) benchmark::DoNotOptimize(provider.getItem(i));
    }
    state.counters["screenRows"] = kScreenRows;
}
BENCHMARK(BM_JournalFirstScreen)->Unit(benchmark::kMillisecond);

/// Counts the row widgets the list asks for.
class CountingProvider : public ShipJournalProvider {
public:
    using ShipJournalProvider::ShipJournalProvider;
    // Counts requests, not distinct rows: asking for the same index twice adds two.
    std::shared_ptr<GUIWidget> getItem(const int& index) override {
        ++built;
        return ShipJournalProvider::getItem(index);
    }
    long long built = 0;
};

void BM_JournalScroll(benchmark::State& state) {
    const JournalReply reply = makeReply();
    constexpr int kRowHeight = 40;
    auto provider = std::make_shared<CountingProvider>(600);
    // Done once before the loop, so unlike the other two benchmarks this one does not time the
    // rebuild.
    provider->setRecords(reply.actors, reply.journal);
    auto list = GUIVirtualizedListPanel::create(provider, kRowHeight, 1, kScreenRows, false, false);
    list->setSize(620, kRowHeight * kScreenRows);
    const int rows = provider->getCount();
    for (auto _ : state) {
        // A screen at a time from the top to the bottom.
        for (int position = 0; position < rows * kRowHeight; position += kRowHeight * kScreenRows) {
            list->setScrollPosition(position);
            // No main loop drives the list here, so it is updated by hand after each move, with no
            // time passing.
            list->update(0.f);
        }
    }
    state.counters["rows"] = rows;
    // kAvgIterations divides the total by the iterations: 30,000 requests over 3 iterations are
    // reported as 10,000. The total also includes requests made before the loop, while the list
    // was set up.
    state.counters["rowWidgetsBuilt"] =
        benchmark::Counter(static_cast<double>(provider->built), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JournalScroll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.atlas = false;
    // Areas and settings are all that makeReply leaves in World; the reply itself is local to each
    // benchmark.
    run.after = [] {
        World::getInstance()->setAreas(AmfLongMap<Area>());
        World::getInstance()->setSeaportSettings(SeaportSettings());
        Model::getInstance()->flush();
    };
    return qm::bench::runModuleBenchmarks(argc, argv, "ship journal bench", 1600, 900, run);
}
