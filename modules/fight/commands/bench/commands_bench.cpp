// Costs of the fight's command system: the manager's frame update with 1,000 live commands over
// the six queues; 10,000 server events through the factory and the queues; 10,000 sync commands
// released behind one awaited command, with the stack span they ran in. The log is off: these are
// the costs of the queues themselves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsManager.h"
#include "protocol/events/BaseEvent.h"

namespace {

const char* const kQueues[] = {"main", "fight", "seafight", "fpair1", "fpair2", "foremost"};

/// A command that runs and stays running until told; it notes the stack frame it ran in.
class HeldCmd : public BaseCmd {
public:
    HeldCmd(bool sync, std::uintptr_t* lowest, std::uintptr_t* highest)
        : BaseCmd("held"), m_lowest(lowest), m_highest(highest) {
        setSync(sync);
    }
    [[gnu::noinline]] void execute() override {
        if (!m_lowest) return;
        const auto at = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        *m_lowest = std::min(*m_lowest, at);
        *m_highest = std::max(*m_highest, at);
    }

private:
    std::uintptr_t* m_lowest;
    std::uintptr_t* m_highest;
};

void quiet() {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
}

void BM_UpdateWithLiveCommands(benchmark::State& state) {
    quiet();
    CommandsManager* manager = CommandsManager::getInstance();
    manager->clear();
    // Each queue's head is awaited and never completes; the rest wait behind it.
    for (int i = 0; i < 1000; ++i) {
        auto cmd = std::make_shared<HeldCmd>(false, nullptr, nullptr);
        manager->fileCommand(cmd, {kQueues[i % 6]});
    }
    for (auto _ : state) manager->update(1.f / 60);
    state.counters["live"] = static_cast<double>(manager->getLive().size());
    manager->clear();
}
BENCHMARK(BM_UpdateWithLiveCommands)->Unit(benchmark::kMicrosecond);

void BM_ServerEventsThroughFactoryAndQueues(benchmark::State& state) {
    quiet();
    CommandsManager* manager = CommandsManager::getInstance();
    FightModel::getInstance()->setActive(true);
    // The fight's usual traffic: casts, damage, mana, turns and rounds, effects.
    const struct {
        int type;
        const char* evt;
    } kinds[] = {{23, "cast"},   {24, "damage"},  {28, "mana"}, {27, "attackNow"}, {66, "newRound"},
                 {60, "effAdd"}, {61, "effDrop"}, {21, "rage"}, {54, "heal"},      {62, "fightInfo"}};
    std::vector<std::shared_ptr<BaseEvent>> events;
    for (int i = 0; i < 10000; ++i) {
        core::Amf data(core::AmfKind::Array);
        data["evt"] = kinds[i % 10].evt;
        data["persId"] = 1 + i % 4;
        data["targetId"] = 1 + (i + 1) % 4;
        data["hp"] = -3;
        events.push_back(BaseEvent::create(data, kinds[i % 10].type));
    }
    auto pack = std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>(events);
    for (auto _ : state) {
        for (const auto& event : events) manager->handleServerEvent(event, pack);
        manager->update(1.f / 60);
        benchmark::DoNotOptimize(manager->getLive().size());
    }
    state.counters["events"] = 10000;
    state.counters["live_after_frame"] = static_cast<double>(manager->getLive().size());
    manager->clear();
    FightModel::getInstance()->reset();
}
BENCHMARK(BM_ServerEventsThroughFactoryAndQueues)->Unit(benchmark::kMillisecond);

void BM_SyncCommandsReleasedBehindOneAwaited(benchmark::State& state) {
    quiet();
    CommandsManager* manager = CommandsManager::getInstance();
    std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager->clear();
        auto holder = std::make_shared<HeldCmd>(false, nullptr, nullptr);
        manager->fileCommand(holder, {"fight"});
        for (int i = 0; i < 10000; ++i)
            manager->fileCommand(std::make_shared<HeldCmd>(true, &lowest, &highest), {"fight"});
        state.ResumeTiming();
        holder->complete();
        manager->update(1.f / 60);
    }
    state.counters["commands"] = 10000;
    state.counters["stack_span_bytes"] = static_cast<double>(highest - lowest);
    manager->clear();
}
// Filing the 10,000 commands (untimed) costs far more than releasing them: a fixed number of
// rounds keeps the run short.
BENCHMARK(BM_SyncCommandsReleasedBehindOneAwaited)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
