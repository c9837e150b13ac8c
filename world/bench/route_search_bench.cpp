// Area route searches per second on a world of 1,000 areas and 5,000 links, between random
// start and target areas, by money and by stamina.

#include <list>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "world/World.h"

namespace {

// Times the two area route searches over one generated link table, which both benchmarks share
// through the World singleton. The links are stored by whichever benchmark runs first, and
// runSearches then cycles through a fixed list of area pairs. Constant seeds repeat the same
// random sequence in each run.
constexpr int kAreas = 1000;
constexpr int kLinks = 5000;

void storeRandomLinks() {
    static bool stored = false;
    if (stored) return;
    stored = true;
    std::mt19937 random(7);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    AmfLongMap<AreaLink> links;
    for (int id = 1; id <= kLinks; ++id) {
        AreaLink& link = links[id];
        link.setId(id);
        link.setFromId(uniform(1, kAreas));
        link.setToId(uniform(1, kAreas));
        link.setCost(uniform(0, 50));
        link.setAgilAmount(uniform(0, 20));
        // About one link in ten gets kind 1 or 2 and the rest get 0. The searches pass kind 1, so
        // the links of kind 2 make them check the restriction too.
        link.setKind(uniform(0, 9) == 0 ? uniform(1, 2) : 0);
    }
    World::getInstance()->setAreaLinks(std::move(links));
}

void runSearches(benchmark::State& state, bool byCost) {
    storeRandomLinks();
    World* world = World::getInstance();
    std::mt19937 random(11);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 1024; ++i)
        pairs.emplace_back(std::uniform_int_distribution<int>(1, kAreas)(random),
                           std::uniform_int_distribution<int>(1, kAreas)(random));
    std::list<int> path;
    std::size_t next = 0;
    for (auto _ : state) {
        // The index wraps after 1,024 searches, so drawing random numbers is no part of the timed
        // loop.
        const auto& [start, target] = pairs[next++ % pairs.size()];
        const int total = byCost ? world->findAreaPathByCost(start, target, 1, path)
                                 : world->findAreaPathByAgilAmount(start, target, 1, path);
        benchmark::DoNotOptimize(total);
    }
    // kIsRate divides the count by the elapsed time, which turns it into searches per second.
    state.counters["searches/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RouteSearchByCost(benchmark::State& state) {
    runSearches(state, true);
}
void BM_RouteSearchByAgilAmount(benchmark::State& state) {
    runSearches(state, false);
}

}  // namespace

BENCHMARK(BM_RouteSearchByCost);
BENCHMARK(BM_RouteSearchByAgilAmount);
BENCHMARK_MAIN();
