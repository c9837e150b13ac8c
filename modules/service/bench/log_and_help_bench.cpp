// Costs of the log window and the help window: log records written at the store's bound with the
// list shown and paused, the log's text of 9,999 records, and the help window's init over 50
// parts of 20 chapters. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/help/GUIHelpWindow.h"
#include "modules/service/log/LogWindow.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

// The capacity given to the record store, and the number of records written to fill it.
constexpr int kBound = 10000;

// Writes exactly count records, whatever the store already holds. Levels run 1, 2, 3, 1 and so on
// over 17 source names, and the flush makes the delivery of the queued events part of the cost.
void fillToTheBound(int count) {
    for (int i = 0; i < count; ++i)
        Varnok::Log::Logger::getInstance()->write(1 + i % 3, "Source" + std::to_string(i % 17),
                                                  "record " + std::to_string(i) + " of the benchmark");
    Model::getInstance()->flush();
}

/// Writes batches of 1,000 records into a store already at its bound; prints records per second.
void runInserts(benchmark::State& state, bool paused) {
    auto records = std::make_shared<LogRecordsProvider>(kBound);
    auto window = std::make_shared<Modules::Log::Window>(records, 1120, 630);
    Model::getInstance()->post(BusEvent::kLogWindowShortcut, EventParams());
    Model::getInstance()->flush();
    window->toggleExpanded();
    if (paused) window->togglePause();
    // Fills the store before the timing starts, so that the measured writes meet a full store.
    fillToTheBound(kBound);
    double seconds = 0;
    long written = 0;
    for (auto _ : state) {
        // A separate clock runs beside the library's, because the printed figure is records per
        // second and not time per iteration.
        const auto start = std::chrono::steady_clock::now();
        fillToTheBound(1000);
        // One frame of a thirtieth of a second is counted with each batch, so the window's own
        // work after the writes is included.
        window->update(1.f / 30);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        written += 1000;
    }
    std::printf("log inserts at the bound, list %s: %.0f records/s\n", paused ? "paused" : "shown",
                seconds > 0 ? written / seconds : 0.0);
}

void BM_LogInsertsShown(benchmark::State& state) { runInserts(state, false); }
BENCHMARK(BM_LogInsertsShown)->Unit(benchmark::kMillisecond);

void BM_LogInsertsPaused(benchmark::State& state) { runInserts(state, true); }
BENCHMARK(BM_LogInsertsPaused)->Unit(benchmark::kMillisecond);

void BM_LogText(benchmark::State& state) {
    auto records = std::make_shared<LogRecordsProvider>(kBound);
    auto window = std::make_shared<Modules::Log::Window>(records, 1120, 630);
    // Five records more than the capacity, so the text is taken from a store that has already
    // passed its bound.
    fillToTheBound(kBound + 5);
    double total = 0;
    int runs = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string text = window->getText();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        size = text.size();
        ++runs;
    }
    std::printf("getText of 9,999 records (%zu bytes): %.2f ms\n", size, runs ? total / runs : 0.0);
}
BENCHMARK(BM_LogText)->Unit(benchmark::kMillisecond);

core::Amf helpRecord() { return core::Amf(core::AmfKind::Array); }

// Times init() of the help window over data placed in the world beforehand. The world is used
// without a null test, so main() has to enter the world state first.
void BM_HelpInit(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<HelpPart> parts;
    AmfLongMap<HelpChapter> chapters;
    for (int p = 1; p <= 50; ++p) {
        core::Amf part = helpRecord();
        part["id"] = p;
        part["title"] = "Раздел " + std::to_string(p);
        // The order runs against the ids: part 1 gets 49 and part 50 gets 0, so id order is not
        // display order.
        part["order"] = 50 - p;
        part["picture"] = std::string();
        parts[p] = HelpPart(part);
        for (int c = 1; c <= 20; ++c) {
            // Ids do not collide between parts: part 1 has 1021 to 1040, part 2 starts at 1041 and
            // part 50 ends at 2020.
            const int id = 1000 + p * 20 + c;
            core::Amf chapter = helpRecord();
            chapter["id"] = id;
            chapter["title"] = "Глава " + std::to_string(c);
            // Twenty chapters share five order values, four chapters to each, so the data contains
            // ties.
            chapter["order"] = c % 5;
            chapter["helpPartId"] = p;
            chapter["caption"] = "Подпись";
            chapter["description"] = "Текст <b>главы</b>";
            chapter["icon"] = std::string();
            chapters[id] = HelpChapter(chapter);
        }
    }
    world->setHelpParts(std::move(parts));
    world->setHelpChapters(std::move(chapters));
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto window = std::make_shared<GUIHelpWindow>();
        // Started after the construction, so the printed average covers init() alone.
        const auto start = std::chrono::steady_clock::now();
        window->init();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Destroying the window and delivering the events it leaves behind are kept out of the
        // library's timing.
        state.PauseTiming();
        window.reset();
        Model::getInstance()->flush();
        state.ResumeTiming();
    }
    std::printf("help window init (50 parts of 20 chapters): %.2f ms\n", runs ? total / runs : 0.0);
    // Puts empty maps back, so the help data does not outlive this benchmark.
    world->setHelpParts(AmfLongMap<HelpPart>());
    world->setHelpChapters(AmfLongMap<HelpChapter>());
}
BENCHMARK(BM_HelpInit)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs the benchmarks on the main screen at 1600 by 900, entering the world state before them and
// tearing the main screen down after.
int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = qm::bench::enterWorldState;
    run.after = [] { World::getInstance()->getMainGUI()->setState(MainGUI::kStateTornDown); };
    return qm::bench::runModuleBenchmarks(argc, argv, "log and help bench", 1600, 900, run);
}
