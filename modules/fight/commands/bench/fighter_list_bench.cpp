// Costs of the fighter list and the pair change: one "persListState" of 10,000 members over a
// fight of 200 fighters (the 200 it names are untracked, so each of their words is applied and
// its record notified; the others are looked up and skipped); a pair change in which both pairs change (the player's opponent and the
// observed fighter's), from its filing to its ">>> result", with the frames it took. The fighters
// stand on no node, so the escapes and loads end as they are filed: the figure is the command's
// own work, the animations' frames are the scene's. The log is off.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/PairChangeCmds.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"

namespace {

core::Amf object() {
    return core::Amf(core::AmfKind::Array);
}

std::shared_ptr<FightUserVO> addFighter(int id, int team) {
    core::Amf entry = object();
    entry["id"] = id;
    entry["team"] = team;
    entry["hp"] = 100;
    entry["maxHp"] = 100;
    return FightModel::getInstance()->getUsers().updateUser(BaseEvent::create(entry, PersList::kType));
}

void BM_PersListStateOverTwoHundredFighters(benchmark::State& state) {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    FightModel* fight = FightModel::getInstance();
    fight->reset();
    fight->setActive(true);
    for (int id = 1; id <= 200; ++id) addFighter(id, 2);
    core::Amf data = object();
    data["evt"] = "persListState";
    // Members 1 to 10,000; the first 200 are the fight's fighters, the rest are looked up in vain.
    for (int i = 1; i <= 10000; ++i) data[std::to_string(i)] = (i % 100) | (i % 128) << 7;
    auto event = BaseEvent::create(data, PersListState::kType);
    CommandsManager* manager = CommandsManager::getInstance();
    for (auto _ : state) {
        auto cmd = manager->createCommand("persListState", event, nullptr);
        manager->applyEventFlags(cmd, core::Amf(), {});
        benchmark::DoNotOptimize(cmd->isFinished());
        manager->update(0.f);
    }
    state.counters["members"] = static_cast<double>(data.members().size() - 1);
    state.counters["fighters"] = fight->getUsers().count();
    manager->clear();
    fight->reset();
}
BENCHMARK(BM_PersListStateOverTwoHundredFighters)->Unit(benchmark::kMillisecond);

void BM_PairChangeOfBothPairs(benchmark::State& state) {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    FightModel* fight = FightModel::getInstance();
    CommandsManager* manager = CommandsManager::getInstance();
    fight->reset();
    fight->setActive(true);
    fight->setTeam(1);
    std::shared_ptr<FightUserVO> me = addFighter(1, 1);
    fight->setMyUserId(1);
    fight->setMyUser(me);
    fight->setPersUser(me);
    std::shared_ptr<FightUserVO> ally = addFighter(2, 1);
    for (int id = 10; id < 14; ++id) addFighter(id, 2);
    long frames = 0;
    long changes = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The player faces 10 or 12, the observed ally 11 or 13; the change swaps both.
        const int mine = 10 + 2 * (round % 2);
        const int theirs = 11 + 2 * (round % 2);
        const int nextMine = 10 + 2 * ((round + 1) % 2);
        const int nextTheirs = 11 + 2 * ((round + 1) % 2);
        ++round;
        me->setOpponent(fight->getUsers().findUser(mine));
        fight->setObservedUser(ally);
        ally->setOpponent(fight->getUsers().findUser(theirs));
        for (const auto& [persId, announcedFor] : {std::pair{nextMine, 1}, std::pair{nextTheirs, 2}}) {
            core::Amf entry = object();
            entry["persId"] = announcedFor;
            entry["id"] = persId;
            entry["team"] = 2;
            manager->applyEventFlags(
                manager->createCommand("oppNew", BaseEvent::create(entry, OppNew::kType), nullptr),
                core::Amf(), {});
        }
        core::Amf change = object();
        change["evt"] = "pairChange";
        change["oppId"] = nextMine;
        change["obsOppId"] = nextTheirs;
        state.ResumeTiming();
        auto cmd =
            manager->createCommand("pairChange", BaseEvent::create(change, PairChange::kType), nullptr);
        manager->applyEventFlags(cmd, core::Amf(), {});
        while (!cmd->isFinished()) {
            manager->update(1.f / 60);
            ++frames;
        }
        manager->update(0.f);
        ++changes;
    }
    state.counters["frames_per_change"] = changes ? static_cast<double>(frames) / changes : 0.0;
    for (const auto& [id, user] : fight->getUsers().getAll()) user->clearOpponent();
    manager->clear();
    fight->setMyUserId(0);
    fight->setTeam(0);
    fight->reset();
}
BENCHMARK(BM_PairChangeOfBothPairs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
