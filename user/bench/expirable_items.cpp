// Cost of one frame of the expiring-items manager with 5,000 timed items in the bag, none of
// them near its end (every timer is visited and decreased).

#include <benchmark/benchmark.h>

#include <string>

#include "core/amf/Amf.h"
#include "game/script/ScriptClient.h"
#include "user/ExpirableItemsManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

void BM_ExpirableItemsFrame(benchmark::State& state) {
    UserVO* user = World::getInstance()->getUserVO();
    const double now = getServerTime();
    for (int i = 0; i < 5000; ++i) {
        core::Amf source;
        source["id"] = core::Amf("i" + std::to_string(i));
        source["itemTplId"] = core::Amf(1 + i % 50);
        source["expireTime"] = core::Amf(now + 1e7 + i);
        user->getBag().addItem(ItemData(source));
    }
    ExpirableItemsManager manager;
    manager.rebuild();
    for (auto _ : state) {
        manager.update(0.016f);
        benchmark::DoNotOptimize(manager.getTimers().size());
    }
    state.counters["timers"] = static_cast<double>(manager.getTimers().size());
}
BENCHMARK(BM_ExpirableItemsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
