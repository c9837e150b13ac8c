// Cost of the buffs list in a fight: 500 effects of 50 item templates filled and rebuilt into
// one row per template (the rows made and the merges into their cells), and a rebuild on one
// item-status event (52). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24"
// with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

constexpr int kBuffs = 500;
// 500 effects over 50 templates give 10 effects to merge into each row.
constexpr int kTemplates = 50;
constexpr int kFirstTpl = 7000;

/// The templates and a main screen in its fight state.
struct Scene {
    Scene() {
        AmfLongMap<ItemTpl> tpls;
        for (int i = 0; i < kTemplates; ++i) {
            core::Amf tpl(core::AmfKind::Array);
            tpl["id"] = kFirstTpl + i;
            tpl["title"] = "Эффект " + std::to_string(i);
            tpl["description"] = std::string("Описание эффекта, которое занимает несколько слов.");
            tpl["picture"] = std::string(i % 2 == 0 ? "test_red.png" : "test_blue.png");
            tpls[kFirstTpl + i] = ItemTpl(tpl);
        }
        // The map is moved into the world, so the local one must not be read after this.
        World::getInstance()->setItemTpls(std::move(tpls));
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        gui->setState(MainGUI::kStateFight);
        for (int id = 1; id <= kBuffs; ++id) {
            GUIBuffData data;
            data.setId(id);
            // The remainder spreads the ids evenly: 1, 51 and 451 take template 7001, while 50 and
            // 500 wrap to 7000.
            data.setItemTplId(kFirstTpl + id % kTemplates);
            // Rounds run from 3 to 7. As 50 is a multiple of 5, effects of one template share
            // their round: ids 1, 51 and 101 all get 4.
            data.setDropRound(3 + id % 5);
            buffs[id] = data;
        }
    }
    // The world is a singleton that outlives the scene, so its screen and templates are taken back
    // before the next benchmark builds its own.
    ~Scene() {
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
        Model::getInstance()->flush();
    }
    std::shared_ptr<MainGUI> gui;
    std::map<int, GUIBuffData> buffs;
};

void BM_FillFiveHundredEffectsOfFiftyTemplates(benchmark::State& state) {
    // Declared before the window and so destroyed after it: the templates stay in the world for as
    // long as the window exists.
    Scene scene;
    auto window = std::make_shared<GUIBuffsList>(false);
    window->init();
    for (auto _ : state) {
        window->setBuffs(scene.buffs, false, false);
        // Kept inside the timed loop so that work the list leaves to its next tick is counted with
        // the fill.
        window->update(0.f);
        benchmark::DoNotOptimize(window->getList()->getItemCount());
    }
    state.counters["rows"] = window->getList()->getItemCount();
}
BENCHMARK(BM_FillFiveHundredEffectsOfFiftyTemplates)->Unit(benchmark::kMillisecond);

void BM_RebuildOnOneItemStatus(benchmark::State& state) {
    Scene scene;
    auto window = std::make_shared<GUIBuffsList>(false);
    window->init();
    // The first fill and its tick happen before the loop, so only the rebuilds are timed.
    window->setBuffs(scene.buffs, false, false);
    window->update(0.f);
    for (auto _ : state) {
        // The event carries no parameters, so it names no single item for the list to narrow its
        // work to.
        FightModel::getInstance()->dispatch(BusEvent::kFightItemStatus, EventParams());
        window->update(0.f);
    }
    state.counters["rows"] = window->getList()->getItemCount();
}
BENCHMARK(BM_RebuildOnOneItemStatus)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No main screen is asked of the runner, since each scene creates one and registers it with
    // the world.
    return qm::bench::runModuleBenchmarks(argc, argv, "buffs list bench", 1120, 720,
                                          qm::bench::Screen::kNone);
}
