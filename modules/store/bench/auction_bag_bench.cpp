// Costs of the auction's my-lots tab and search filters: the auction bag refilled from a bag of
// 2,000 items, and the category filter built over 500 item kinds. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>

#include "modules/item_cells/GUIItemCells.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIFilterCatagories.h"
#include "modules/store/bench/StoreBenchFixture.h"

namespace {

using namespace qm::bench::store;

void BM_AuctionBagRefreshOf2000Items(benchmark::State& state) {
    fillBag(2000, true);
    auto bag = std::make_shared<GUIAuctionBag>(640, 640);
    bag->init();
    for (auto _ : state) {
        bag->refresh();
        benchmark::DoNotOptimize(bag->getCells()->getPageCount());
    }
    state.counters["pages"] = bag->getCells()->getPageCount();
}
BENCHMARK(BM_AuctionBagRefreshOf2000Items)->Unit(benchmark::kMillisecond);

void BM_CategoryFilterOf500Kinds(benchmark::State& state) {
    for (auto _ : state) {
        auto filter = GUIFilterCatagories::create(440);
        benchmark::DoNotOptimize(filter->categoryButtons().size());
    }
    state.counters["kinds"] = kItemKinds;
}
BENCHMARK(BM_CategoryFilterOf500Kinds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, "auction bag bench", storeItemClasses);
}
