// Cost of the trade window's own half following a bag update: setItemCount with a bag of 2,000
// tradable items (the bag grid refilled and its first page shown). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>

#include "modules/item_cells/GUIItemCells.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/bench/StoreBenchFixture.h"

namespace {

using namespace qm::bench::store;

void BM_TradeSetItemCountWith2000Items(benchmark::State& state) {
    fillBag(2000, false);
    auto frame = std::make_shared<GUIMyTradeFrame>(nullptr, 700, 1000);
    const ItemData* item = World::getInstance()->getUserVO()->getBag().findItem("b1");
    int count = 0;
    for (auto _ : state) {
        frame->setItemCount(*item, 1 + (count++ % 3));
        benchmark::DoNotOptimize(frame->getBagGrid()->getPageCount());
    }
    state.counters["pages"] = frame->getBagGrid()->getPageCount();
}
BENCHMARK(BM_TradeSetItemCountWith2000Items)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, "trade bench", storeItemClasses);
}
