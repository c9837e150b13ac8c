// Event bus: synchronous dispatch to 100 listeners, and post + flush through the global bus.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"

namespace {

struct Counter : EventListener {
    long long calls = 0;
    void onEvent(int, EventDispatcher*, const EventParams&) override { ++calls; }
};

void BM_DispatchTo100Listeners(benchmark::State& state) {
    EventDispatcher d;
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(std::make_unique<Counter>());
        d.addListener(7, listeners.back().get());
        d.addListener(8 + i % 5, listeners.back().get());  // other ids on the same dispatcher
    }
    const EventParams params{{"time", boost::any(0.016f)}};
    for (auto _ : state) d.dispatch(7, params);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_DispatchTo100Listeners);

void BM_PostAndFlush100Listeners(benchmark::State& state) {
    Model bus;
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(std::make_unique<Counter>());
        bus.addListener(19, listeners.back().get());
    }
    const EventParams params{{"evt", boost::any(1)}, {"pack", boost::any(2)}};
    for (auto _ : state) {
        bus.post(19, params);
        bus.flush();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_PostAndFlush100Listeners);

}  // namespace

BENCHMARK_MAIN();
