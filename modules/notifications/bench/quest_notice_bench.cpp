// The quest notice reader with a text of 1,000 and 20,000 "{QUESTITEM n,c}" tags: the tags taken
// out of the text (one pass), and the whole notice built from it (milliseconds per text).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/events/Model.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/notifications/NotificationKinds.h"
#include "tests/support/TestAtlas.h"

namespace {

namespace N = Modules::Notifications;

std::string questText(int tags) {
    std::string text = "Награда за поручение:";
    for (int i = 0; i < tags; ++i) text += " {QUESTITEM " + std::to_string(1000 + i % 9000) + ",2}";
    return text;
}

PropertyBag questRecord() {
    core::Amf record(core::AmfKind::Array);
    record["type"] = "quest";
    record["clientTitle"] = "Поручение";
    record["timeOut"] = 0;
    return Notification(record).m_fields;
}

void BM_QuestTagsTakenOut(benchmark::State& state) {
    const std::string text = questText(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        std::string copy = text;
        std::vector<std::string> tags;
        N::Quests::extractQuestItems(copy, tags);
        found = tags.size();
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["tags"] = static_cast<double>(found);
    state.counters["text KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_QuestTagsTakenOut)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_QuestNoticeBuilt(benchmark::State& state) {
    const std::string text = questText(static_cast<int>(state.range(0)));
    const PropertyBag record = questRecord();
    std::size_t cells = 0;
    for (auto _ : state) {
        auto notice = std::make_shared<N::Quests::ItemFrame>(record, text);
        notice->init();
        cells = notice->getCellsRow()->getChildren().size();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_QuestNoticeBuilt)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "quest notice bench", 1120, 720, qm::bench::Screen::kNone);
}
