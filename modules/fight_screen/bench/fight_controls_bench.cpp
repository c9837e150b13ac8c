// Costs of the fight controls: 1,000 turn cycles (the player's turn, then waiting for an
// opponent) on a person control, and 100 replacements of the control (each detaching the one
// before). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/bench/FightBenchFixture.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "world/World.h"

namespace {

using qm::bench::fight::Duel;
using qm::bench::fight::object;

/// The stances and a duel of the player's fighter on its turn.
struct StancesDuel {
    StancesDuel() {
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> consts;
        consts["spellSrcType"]["personal"] = 2;
        consts["standType"]["attack"] = 1;
        consts["standType"]["defend"] = 2;
        consts["standType"]["magic"] = 3;
        world->setFightConst(std::move(consts));
        core::Amf stands = object();
        for (int id = 1; id <= 3; ++id) {
            core::Amf stand = object();
            stand["id"] = id;
            stand["type"] = id;
            stand["bonus"] = std::string("+10%");
            stands[std::to_string(id)] = stand;
        }
        world->setStands(AmfLongMap<FightStand>(stands));
        duel = std::make_unique<Duel>();
        duel->me->setActive(1);
        FightModel::getInstance()->setNextStands({{101, 1}, {102, 2}, {103, 3}});
    }
    ~StancesDuel() {
        duel.reset();
        World::getInstance()->setStands(AmfLongMap<FightStand>());
    }
    std::unique_ptr<Duel> duel;
};

void BM_ThousandTurnCycles(benchmark::State& state) {
    StancesDuel duel;
    auto controls = GUIFightControls::create(1120, 720);
    controls->build();
    controls->createControl();
    FightModel* fight = FightModel::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            fight->setFightMode(27);
            fight->dispatch(BusEvent::kFightOwnModeSet, EventParams());
            fight->setFightMode(33);
            fight->dispatch(BusEvent::kFightOwnModeSet, EventParams());
        }
        benchmark::DoNotOptimize(controls->getControl()->isActive());
    }
    state.counters["cycles"] = 1000;
}
BENCHMARK(BM_ThousandTurnCycles)->Unit(benchmark::kMillisecond);

void BM_HundredControlsReplaced(benchmark::State& state) {
    StancesDuel duel;
    auto controls = GUIFightControls::create(1120, 720);
    controls->build();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) controls->createControl();
        benchmark::DoNotOptimize(controls->getControl().get());
    }
    state.counters["controls"] = 100;
    // Every replaced control let go of the fighter: one control's listener remains.
    state.counters["fighter listeners left"] =
        static_cast<double>(duel.duel->me->listenerCount(BusEvent::kFighterChanged));
}
BENCHMARK(BM_HundredControlsReplaced)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "fight controls bench", 1120, 720,
                                          qm::bench::Screen::kNone);
}
