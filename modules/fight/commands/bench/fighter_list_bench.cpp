// Cost of the fighter list's state words: one "persListState" of 10,000 members over a fight of
// 200 fighters (the 200 it names are untracked, so each of their words is applied and its record
// notified; the others are looked up and skipped). The log is off.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsManager.h"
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

}  // namespace

BENCHMARK_MAIN();
