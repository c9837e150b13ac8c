// A task's award list filled from an "impactDescription" naming 1,000 and 20,000 items given in
// any case and as many to choose (milliseconds per fill, with the cells shown).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/GUIAwardList.h"
#include "records/AmfContainers.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

std::string itemList(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(100 + i) + ":2";
    return text;
}

void BM_AwardListFilled(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    core::Amf record(core::AmfKind::Array);
    record["id"] = 1;
    record["title"] = "Награды";
    record["impactDescription"] =
        "exp=50\nobligatedItems=" + itemList(items) + "\nselectableItems=" + itemList(items);
    AmfLongMap<Task> tasks;
    tasks[1] = Task(record);
    World::getInstance()->setTasks(std::move(tasks));
    auto list = std::make_shared<GUIAwardList>(520, "Основная награда:");
    list->init();
    for (auto _ : state) list->setTask(1, false, true, true);
    const auto& fixed = list->getFixedCells();
    const auto& choice = list->getChoiceCells();
    state.counters["cells"] =
        static_cast<double>((fixed ? fixed->getChildCount() : 0) + (choice ? choice->getChildCount() : 0));
    World::getInstance()->setTasks(AmfLongMap<Task>());
}
BENCHMARK(BM_AwardListFilled)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "award list bench", 1120, 720, qm::bench::Screen::kNone);
}
