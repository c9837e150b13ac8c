// Costs of the fight model's readers: a full fight state of 200 fighters read into the model
// (the model reset first, as the fight-state command does), and 10,000 updates of one record
// (hit points and mana stamped, the state word, the pair-state flag).

#include <benchmark/benchmark.h>

#include <string>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"

namespace {

core::Amf object() {
    return core::Amf(core::AmfKind::Array);
}

core::Amf fighter(int id, int team) {
    core::Amf entry = object();
    entry["id"] = id;
    entry["team"] = team;
    entry["nick"] = "fighter " + std::to_string(id);
    entry["level"] = 10;
    entry["hp"] = 100;
    entry["maxHp"] = 100;
    entry["mp"] = 50;
    entry["maxMp"] = 50;
    entry["state"] = 100 | (100 << 7);
    entry["dead"] = 0;
    entry["ready"] = false;
    return entry;
}

void BM_ReadPersListOf200(benchmark::State& state) {
    core::Amf fightState = object();
    fightState["id"] = 1;
    fightState["title"] = "bench";
    core::Amf& list = fightState["persList"];
    list = object();
    for (int id = 1; id <= 200; ++id) list[std::to_string(id)] = fighter(id, id % 2 + 1);
    core::Amf self = fighter(2, 1);
    core::Amf pair = object();
    pair["active"] = true;
    pair["remained"] = 30;
    pair["opp"] = fighter(1, 2);
    self["pairState"] = pair;
    fightState["persSelf"] = self;
    FightModel* fight = FightModel::getInstance();
    for (auto _ : state) {
        fight->reset();
        fight->readPersList(fightState);
    }
    state.counters["fighters"] = fight->getUsers().count();
    fight->reset();
}
BENCHMARK(BM_ReadPersListOf200)->Unit(benchmark::kMicrosecond);

void BM_TenThousandUpdates(benchmark::State& state) {
    auto record = FightUserVO::create(BaseEvent::create(fighter(7, 2), 49));
    auto event = BaseEvent::create(fighter(7, 2), 28);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            event->setTime(i);
            record->update(event);
        }
    }
    state.counters["hp"] = record->getHp();
}
BENCHMARK(BM_TenThousandUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
