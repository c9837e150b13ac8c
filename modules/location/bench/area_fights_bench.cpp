// Costs of the location fights dialog: a fight list (bus 198) of 2,000 fights from the event to
// the rows shown, and a search over them (the filter applied and the rows shown anew). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kFights = 2000;

// Six nicks for six members: member m of fight i takes index (i + m) % 6, so each fight holds all
// six and only the starting one shifts.
const char* const kNicks[] = {"Светозар", "Милорада", "Всеволод", "Ярослава", "Ратибор", "Добрыня"};

/// The fight list's parameters: 2,000 fights of six members each, by key as the reply reads them.
EventParams fightList() {
    AmfMap<AreaFight> fights;
    for (int i = 0; i < kFights; ++i) {
        core::Amf record(core::AmfKind::Array);
        record["id"] = std::to_string(i);
        record["title"] = "Бой " + std::to_string(i);
        record["pvp"] = i % 3 == 0;
        record["closed"] = i % 7 == 0;
        record["started"] = 0.0;
        // A reference into the record: the members added below land in it directly, and they must
        // all be there before AreaFight is built from it.
        core::Amf& people = record["persList"];
        people.setKind(core::AmfKind::Array);
        for (int m = 0; m < 6; ++m) {
            core::Amf member(core::AmfKind::Array);
            member["id"] = m + 1;
            // As every fight has every nick, the number is what tells fights apart. It repeats
            // after 97: fights 4 and 101 both carry the suffix 4, which the first search text
            // below names.
            member["nick"] = std::string(kNicks[(i + m) % 6]) + std::to_string(i % 97);
            // Even m gives team 1 and odd m team 2, the same parity that marks bots below, so each
            // fight is three players against three bots.
            member["team"] = m % 2 + 1;
            member["level"] = (i + m) % 30 + 1;
            member["bot"] = m % 2 == 1;
            people[std::to_string(m + 1)] = member;
        }
        fights[std::to_string(i)] = AreaFight(record);
    }
    return {{"seq", 1}, {"status", true}, {"fights", fights}};
}

std::shared_ptr<GUIAreaFightsDialog> makeDialog() {
    auto dialog = std::make_shared<GUIAreaFightsDialog>();
    dialog->init();
    return dialog;
}

void BM_FightListToRowsShown(benchmark::State& state) {
    // Built once, before the loop, so the time leaves out making the 2,000 records.
    const EventParams params = fightList();
    auto dialog = makeDialog();
    for (auto _ : state) {
        // One dialog takes the same list at each pass, so every pass but the first begins with a
        // dialog that has already received it.
        dialog->onEvent(BusEvent::kFightList, nullptr, params);
        // The loop runs no frame updates, so the reload is called directly to count the rows
        // within the pass.
        dialog->getList()->reload();
        benchmark::DoNotOptimize(dialog->getList()->getContent()->getChildren().size());
    }
    state.counters["fights"] = kFights;
    state.counters["rows_shown"] = static_cast<double>(dialog->getList()->getContent()->getChildren().size());
}
BENCHMARK(BM_FightListToRowsShown)->Unit(benchmark::kMillisecond);

void BM_SearchOverTheFights(benchmark::State& state) {
    auto dialog = makeDialog();
    dialog->onEvent(BusEvent::kFightList, nullptr, fightList());
    const std::u16string texts[] = {utf8ToUtf16("ратибор4"), utf8ToUtf16("мил"), std::u16string()};
    int step = 0;
    int shown = 0;
    for (auto _ : state) {
        // The texts take turns (0, 1, 2, 0, ...), so no two passes in a row set the same filter,
        // and the reported time is a mean over the three.
        dialog->getProvider()->setFilter(texts[step++ % 3]);
        dialog->getList()->reload();
        shown = dialog->getProvider()->getCount();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["fights"] = kFights;
}
BENCHMARK(BM_SearchOverTheFights)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "area fights bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
