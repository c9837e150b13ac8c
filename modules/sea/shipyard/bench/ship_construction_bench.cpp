// The construction list filled with 200 buildable templates of five ingredients each, and the ship
// card rebuilt for a dock ship of 50 skills. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "records/AmfContainers.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Times the construction list and the ship card against a made-up shipyard. This helper turns key
// and value pairs into an AMF record, and storeShipyard builds templates, ingredients, kinds, the
// dock and its ship from such records and puts them into the World singleton. Each benchmark
// stores the data itself before its timed loop, so either can run alone. The hook in main empties
// the same tables again.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

constexpr int kTemplates = 200;
constexpr int kIngredientsEach = 5;
constexpr int kSkills = 50;

// Whole tables are replaced, not added to, so repeated calls leave the same state; the benchmark
// library may call a benchmark function several times to settle the iteration count. World must
// already have a user, because its dock is written without a check.
void storeShipyard() {
    World* world = World::getInstance();
    AmfLongMap<ShipTpl> tpls;
    AmfLongMap<ShipIngredient> ingredients;
    for (int id = 1; id <= kTemplates; ++id) {
        core::Amf skills = object({});
        // Only template 1 gets the fifty skills, with values 1 to 50, and it is the template of
        // the dock ship "s1" that the card shows. The other templates carry just "maxDurability".
        if (id == 1)
            for (int s = 0; s < kSkills; ++s) skills["skill" + std::to_string(s)] = static_cast<double>(s + 1);
        skills["maxDurability"] = 120.0;
        // The "order" values repeat, so sorting meets ties: templates 1, 8 and 15 all have order
        // 1.
        tpls[id] = ShipTpl(object({{"id", id},
                                   {"title", "Шхуна " + std::to_string(id)},
                                   {"order", id % 7},
                                   {"kind", 1},
                                   {"moneyType", 1},
                                   {"price", 100 + id},
                                   {"buildDuration", 7200.0},
                                   {"picture", "files/ships/1.png"},
                                   {"skills", skills}}));
        for (int k = 0; k < kIngredientsEach; ++k) {
            // Ids stay unique while a template has at most ten ingredients: template 1 takes 10 to
            // 14, template 2 takes 20 to 24. With more than ten, the ranges would overlap and
            // overwrite each other.
            const int ingredientId = id * 10 + k;
            ingredients[ingredientId] = ShipIngredient(object({{"id", ingredientId},
                                                               {"shipTplId", id},
                                                               {"order", k % 2},
                                                               {"itemTplId", 900 + k},
                                                               {"amount", k + 1}}));
        }
    }
    world->setShipTpls(std::move(tpls));
    world->setShipIngredients(std::move(ingredients));
    AmfLongMap<ShipKind> kinds;
    kinds[1] = ShipKind(object({{"id", 1}, {"title", "Шлюпы"}, {"sectionsCnt", 1}}));
    world->setShipKinds(std::move(kinds));
    AmfLongMap<DockTpl> docks;
    docks[1] = DockTpl(object({{"id", 1}, {"maxSectionsCnt", 10}}));
    world->setDockTpls(std::move(docks));

    std::map<std::string, ShipVO> ships;
    ShipVO& ship = ships["s1"];
    ship.setId("s1");
    ship.setTitle("Чайка");
    ship.setShipTplId(1);
    ship.setDurability(45);
    DockVO& dock = world->getUserVO()->getData().m_dock;
    dock.setId(1);
    dock.setDockTplId(1);
    dock.setShips(ships);
}

void BM_CreationListFill(benchmark::State& state) {
    storeShipyard();
    GUICreateShipFrame frame(700, 500);
    frame.init();
    for (auto _ : state) {
        frame.fill("");
        benchmark::DoNotOptimize(frame.getList()->getItemCount());
    }
    state.counters["templates"] = kTemplates;
    state.counters["ingredients"] = kTemplates * kIngredientsEach;
    // After the timed loop, so the teardown is not measured, and while the frame still exists.
    frame.getList()->clear();
    Model::getInstance()->flush();
}
BENCHMARK(BM_CreationListFill)->Unit(benchmark::kMillisecond);

void BM_ShipCardOfFiftySkills(benchmark::State& state) {
    storeShipyard();
    auto block = GUIShipInfoBlock::create(600);
    for (auto _ : state) {
        // The arguments are the same each time, so the figure depends on setShip rebuilding the
        // card; a shortcut for an unchanged ship would leave almost nothing to measure.
        block->setShip(1, "s1", true);
        benchmark::DoNotOptimize(block->getChildCount());
    }
    state.counters["skills"] = kSkills;
}
BENCHMARK(BM_ShipCardOfFiftySkills)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.atlas = false;
    // The World singleton outlives the benchmark functions, so their data is taken out here. The
    // dock goes first, as its ship refers to template 1.
    run.after = [] {
        World* world = World::getInstance();
        world->getUserVO()->getData().m_dock.clear();
        world->setShipTpls({});
        world->setShipIngredients({});
        world->setShipKinds({});
        world->setDockTpls({});
        Model::getInstance()->flush();
    };
    return qm::bench::runModuleBenchmarks(argc, argv, "ship construction bench", 1600, 900, run);
}
