// The healer dialog filled from a "healInfo" reply of 200 injuries (milliseconds per fill), and
// one row toggled with its sums, asked sum and profit rebuilt (milliseconds per toggle).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "modules/service/healing/InjuryCheckBox.h"
#include "records/AmfContainers.h"
#include "records/FightResultRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kInjuries = 200;

// Builds a record keyed by member name; a name given twice keeps the later value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// Ten injury templates of qualities 1 to 3, one rank of quality 2, and 200 injuries of them.
AmfLongMap<Injury> storeWorld() {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> items;
    AmfLongMap<Template::InjuryTpl> injuryTpls;
    // The quality is id % 3 + 1, so ids 1, 2 and 3 get 2, 3 and 1. Over ten ids that makes three
    // templates of quality 1, four of quality 2 and three of quality 3.
    for (int id = 1; id <= 10; ++id) {
        items[900 + id] = ItemTpl(
            object({{"id", 900 + id}, {"title", "Травма " + std::to_string(id)}, {"quality", id % 3 + 1}}));
        injuryTpls[id] = Template::InjuryTpl(object({{"id", id}, {"injuryHealK", 1.5}}));
    }
    world->setItemTpls(std::move(items));
    world->setInjuries(std::move(injuryTpls));
    AmfLongMap<HealRank> ranks;
    // A rank of quality 2 leaves out the templates of quality 3, so 140 of the 200 rows can be
    // treated and start selected while 60 are dimmed. Both kinds of row are thus part of the
    // measured fill.
    ranks[1] = HealRank(object({{"id", 1}, {"quality", 2}, {"itemTplId", 0}}));
    world->setHealRanks(std::move(ranks));
    world->setSettings(Settings(object({{"injuryHealBaseCost", 10}, {"injuryHealTax", 10.9}})));
    // Has to be above 0, since without this skill the costs of every row would be 0.
    world->getUserVO()->getData().m_skills["injuryHealMult"] = 120.0;
    AmfLongMap<Injury> injuries;
    // The injury and item ids advance together, so injury template 3 goes with item 903 and each
    // pair occurs 20 times. 11520 s are 3.2 hours, charged as 4, and the price holds for the first
    // 720 s of a run before it drops to 3 hours.
    for (int i = 0; i < kInjuries; ++i)
        injuries[i] = Injury(object({{"id", 1000 + i},
                                     {"injuryId", i % 10 + 1},
                                     {"itemTplId", 900 + i % 10 + 1},
                                     {"createTime", 0.0},
                                     {"expireTime", Utils::serverTime() + 11520.0},
                                     {"initNick", "Медведь"},
                                     {"targetNick", "Пациент"}}));
    return injuries;
}

// The request has to come first because it sets the sequence number that the reply must repeat.
// The flush delivers the posted reply before this returns, which keeps the fill inside the
// caller's timing.
void reply(GUIHealerDialog& dialog, const AmfLongMap<Injury>& injuries) {
    dialog.requestHealInfo(BaseUser(object({{"nick", "Пациент"}})));
    Model::getInstance()->post(BusEvent::kHealInfo, {{"seq", dialog.getHealInfoSeq()},
                                                     {"status", true},
                                                     {"healMult", 50},
                                                     {"healRank", 1},
                                                     {"myHealRank", 1},
                                                     {"injuries", injuries}});
    Model::getInstance()->flush();
}

void BM_FillTwoHundredInjuries(benchmark::State& state) {
    const AmfLongMap<Injury> injuries = storeWorld();
    auto dialog = std::make_shared<GUIHealerDialog>();
    dialog->init();
    for (auto _ : state) {
        // The dialog is not closed between passes, so from the second pass on the time also covers
        // replacing the 200 rows of the pass before.
        reply(*dialog, injuries);
        benchmark::DoNotOptimize(dialog->getEntries().size());
    }
    // Should read 200; a lower number means that the reply was not taken and the timing is
    // worthless.
    state.counters["rows"] = static_cast<double>(dialog->getEntries().size());
}
BENCHMARK(BM_FillTwoHundredInjuries)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ToggleOneRow(benchmark::State& state) {
    const AmfLongMap<Injury> injuries = storeWorld();
    auto dialog = std::make_shared<GUIHealerDialog>();
    dialog->init();
    // Filled once outside the timed loop, so that only the toggles are measured.
    reply(*dialog, injuries);
    // The first row the healer may treat.
    std::shared_ptr<InjuryCheckBox> row;
    // Treatable rows start selected, so a checked row is one that accepts presses. The shared
    // pointer keeps it alive for the loop below.
    for (const auto& entry : dialog->getEntries())
        if (entry.second.row->isChecked()) {
            row = entry.second.row;
            break;
        }
    if (!row) {
        state.SkipWithError("no selectable row");
        return;
    }
    for (auto _ : state) {
        // Calls the handler directly with the sender and event id that a press on the row would
        // bring, which leaves hit testing out of the time.
        dialog->onWidgetEvent(row->getInner().get(), InjuryCheckBox::kRowEventId, GUIWidget::kUiClicked,
                              UiEventPoint{});
        benchmark::DoNotOptimize(dialog->getCosts());
    }
    state.counters["costs"] = dialog->getCosts();
}
// An even number of toggles leaves the row selected as it began, so the "costs" counter shows the
// sum of all treatable rows.
BENCHMARK(BM_ToggleOneRow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // The sink takes the commands the dialog sends, so no server is needed; it is removed again
    // after the run.
    run.setUp = [](MainGUI&) { CommandSender::setSendSink([](const core::Amf&, bool) { return 1; }); };
    run.after = [] { CommandSender::setSendSink(nullptr); };
    return qm::bench::runModuleBenchmarks(argc, argv, "healer dialog bench", kWidth, kHeight, run);
}
