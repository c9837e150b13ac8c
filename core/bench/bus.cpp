// Event bus: synchronous dispatch to 100 listeners, one event among many listeners of other ids
// (the bus of the main screen), and post + flush through the global bus.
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

/// One event with 3 listeners on a dispatcher that also holds range(0) registrations of 400
/// other ids, its own registered in the middle of them (the main screen's bus holds about 800):
/// a dispatch pays for its own 3 listeners.
void BM_DispatchAmongOtherIds(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    EventDispatcher d;
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < others + 3; ++i) listeners.push_back(std::make_unique<Counter>());
    for (int i = 0; i < others; ++i) {
        if (i == others / 2)
            for (int k = 0; k < 3; ++k) d.addListener(7, listeners[static_cast<std::size_t>(others + k)].get());
        d.addListener(1000 + i % 400, listeners[static_cast<std::size_t>(i)].get());
    }
    if (others == 0)
        for (int k = 0; k < 3; ++k) d.addListener(7, listeners[static_cast<std::size_t>(k)].get());
    const EventParams params{{"itemId", boost::any(1)}};
    for (auto _ : state) d.dispatch(7, params);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["registrations"] = static_cast<double>(d.registrationCount());
}
BENCHMARK(BM_DispatchAmongOtherIds)->Arg(0)->Arg(800)->Arg(4000);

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
