// Costs of the fight screen's widgets: a fill of the spells bar with 60 book spells (each cell's
// icon cut to its mask once: one merge into an offscreen texture each), a refresh of its 60 cells
// on one item-status event, and 100 mana gains arriving in one frame (the frames until the last
// symbol has risen and gone are printed). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/GUIFightStands.h"
#include "modules/fight_screen/bench/FightBenchFixture.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

constexpr int kSpells = 60;
constexpr int kFirstTpl = 5000;
using qm::bench::fight::Duel;
using qm::bench::fight::object;

/// The world's tables and a duel whose fighter has kSpells book spells at the opponent.
struct Fight {
    Fight() {
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> consts;
        consts["spellSrcType"]["book"] = 1;
        consts["spellTargetType"]["self"] = 1;
        consts["spellTargetType"]["opp"] = 2;
        world->setFightConst(std::move(consts));
        core::Amf groups = object();
        for (int g = 1; g <= 6; ++g) {
            core::Amf group = object();
            group["id"] = g;
            groups[std::to_string(g)] = group;
        }
        world->setSpellGroups(AmfLongMap<SpellGroup>(groups));
        AmfLongMap<ItemTpl> tpls;
        core::Amf spells = object();
        for (int i = 0; i < kSpells; ++i) {
            const int id = kFirstTpl + i;
            core::Amf tpl = object();
            tpl["id"] = id;
            tpl["title"] = "Заклинание " + std::to_string(i);
            tpl["level"] = 1;
            tpl["spellTargetType"] = 2;
            tpl["spellFinishTurn"] = i % 2 == 0;
            tpl["spellManaCost"] = 5 + i % 7;
            core::Amf group = object();
            group[std::to_string(i % 6 + 1)] = 1 + i % 3;
            tpl["spellGroup"] = group;
            tpl["pictureSpell"] = std::string(i % 2 == 0 ? "test_red.png" : "test_blue.png");
            tpls[id] = ItemTpl(tpl);
            core::Amf row = object();
            row["id"] = i + 1;
            row["title"] = tpl.get("title");
            row["itemTplId"] = id;
            row["orderInFight"] = i % 3;
            row["order"] = i;
            row["rank"] = 1 + i % 3;
            row["dmgType"] = 1;
            spells[std::to_string(i + 1)] = row;
        }
        world->setItemTpls(std::move(tpls));
        world->setSpells(AmfLongMap<Spell>(spells));
        FightModel::getInstance()->resetSpellGroups();
        duel = std::make_unique<Duel>();
        me = duel->me;
        FightUserVO::Spells book;
        for (int i = 0; i < kSpells; ++i) {
            SpellSrc source;
            source.setSrcType(1);
            source.setItemTplId(kFirstTpl + i);
            book[1][std::to_string(kFirstTpl + i)] = source;
        }
        me->setSpells(book);
        me->setReady(true);
    }
    ~Fight() {
        me.reset();
        duel.reset();
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSpells(AmfLongMap<Spell>());
    }
    std::unique_ptr<Duel> duel;
    std::shared_ptr<FightUserVO> me;
};

void BM_FillSixtySpells(benchmark::State& state) {
    Fight fight;
    auto bar = GUIFightSpellsBar::create();
    for (auto _ : state) {
        bar->fillSpells(0, 1000);
        benchmark::DoNotOptimize(bar->getCellCount());
    }
    // Every picture is an atlas frame: each cell's icon is cut to its mask during the fill.
    state.counters["cells"] = bar->getCellCount();
    bar->clearSpells();
}
BENCHMARK(BM_FillSixtySpells)->Unit(benchmark::kMillisecond);

void BM_RefreshSixtyCellsOnOneItemStatus(benchmark::State& state) {
    Fight fight;
    auto bar = GUIFightSpellsBar::create();
    bar->fillSpells(0, 1000);
    for (auto _ : state) FightModel::getInstance()->dispatch(BusEvent::kFightItemStatus, EventParams());
    state.counters["cells"] = bar->getCellCount();
    bar->clearSpells();
}
BENCHMARK(BM_RefreshSixtyCellsOnOneItemStatus)->Unit(benchmark::kMicrosecond);

void BM_HundredGainsInOneFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        auto panel = GUIFightStands::create();
        for (int i = 0; i < 100; ++i)
            FightModel::getInstance()->dispatch(BusEvent::kFightManaGained, EventParams{{"mp", i + 1}});
        frames = 0;
        while (!panel->getPendingSymbols().empty() && frames < 100000) {
            panel->updateTree(FlightSymbolSmall::kStepTime);
            ++frames;
        }
    }
    state.counters["frames until the last is gone"] = frames;
    std::printf("100 gains in one frame: the last symbol is gone after %d frames\n", frames);
}
BENCHMARK(BM_HundredGainsInOneFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "fight screen bench", 1120, 720,
                                          qm::bench::Screen::kNone);
}
