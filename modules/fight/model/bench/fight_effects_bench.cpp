// Cost of a fighter's effect list read anew: 100 effects replaced by 100 others (each old one
// handed to the fighter as dropped, each new one made and inserted), and 100 effects read again
// under the same ids (each replaced by a new object, nothing dropped).

#include <benchmark/benchmark.h>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"

namespace {

constexpr int kFighterId = 7;
constexpr int kEffectCount = 100;

core::Amf object() {
    return core::Amf(core::AmfKind::Array);
}

/// A list of effect objects with the ids first .. first + kEffectCount - 1.
core::Amf effectList(int first) {
    core::Amf list = object();
    for (int i = 0; i < kEffectCount; ++i) {
        core::Amf effect = object();
        effect["id"] = first + i;
        effect["targetId"] = kFighterId;
        effect["itemTplId"] = 9000 + i % 10;
        effect["dropRound"] = 3;
        effect["expireTime"] = 1000.0;
        effect["immuns"] = i % 3 == 0 ? 4 : 0;
        effect["direct"] = true;
        effect["type"] = i % 25 == 0 ? "stuns" : "buff";
        effect["evtId"] = 100 + i;
        effect["evtTime"] = 50.0;
        list.append(effect);
    }
    return list;
}

std::shared_ptr<FightUserVO> fighter() {
    core::Amf entry = object();
    entry["id"] = kFighterId;
    entry["team"] = 2;
    entry["hp"] = 100;
    entry["maxHp"] = 100;
    auto record = FightUserVO::create(BaseEvent::create(entry, 49));
    FightModel::getInstance()->getUsers().addUser(record);
    return record;
}

void BM_SetEffectsReplacingAllOf100(benchmark::State& state) {
    const core::Amf lists[2] = {effectList(1), effectList(1 + kEffectCount)};
    auto record = fighter();
    FightEffects& effects = record->getFightEffects();
    effects.setEffects(lists[0], kFighterId);
    int next = 1;
    for (auto _ : state) {
        effects.setEffects(lists[next], kFighterId);
        next = 1 - next;
    }
    state.counters["effects"] = static_cast<double>(effects.getEffects().size());
    FightModel::getInstance()->getUsers().removeUser(kFighterId);
}
BENCHMARK(BM_SetEffectsReplacingAllOf100)->Unit(benchmark::kMicrosecond);

void BM_SetEffectsReadingTheSame100Again(benchmark::State& state) {
    const core::Amf list = effectList(1);
    auto record = fighter();
    FightEffects& effects = record->getFightEffects();
    effects.setEffects(list, kFighterId);
    for (auto _ : state) effects.setEffects(list, kFighterId);
    state.counters["effects"] = static_cast<double>(effects.getEffects().size());
    FightModel::getInstance()->getUsers().removeUser(kFighterId);
}
BENCHMARK(BM_SetEffectsReadingTheSame100Again)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
