// Costs of the store's offer grid: a rebuild of the slot grid over 2,000 offers, and sorting
// 5,000 offers in the store's order. Needs a display: run under xvfb-run -a -s "-screen 0
// 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>

#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/StoreOfferOrder.h"
#include "modules/store/bench/StoreBenchFixture.h"
#include "records/NpcShopRecords.h"

namespace {

using namespace qm::bench::store;

void storeTables() {
    // Quality, level and trend repeat together every 60 ids: templates 1 and 61 both have quality
    // 2, level 1 and trend 1, so comparing their offers goes on to money type, price and title.
    storeItemTpls(100, [](int id) {
        return record({{"id", id},
                       {"title", "Предмет " + std::to_string(id % 37)},
                       {"picture", id % 2 ? "test_white.png" : "test_red.png"},
                       {"level", id % 20},
                       {"quality", 1 + id % 3},
                       {"trend", id % 4}});
    });
    AmfLongMap<Quality> qualities;
    // The ids 1 to 3 cover the qualities the templates take from 1 + id % 3.
    for (int id = 1; id <= 3; ++id) qualities[id] = Quality(record({{"id", id}, {"code", id}, {"color", "#808080"}}));
    World::getInstance()->setQualities(std::move(qualities));
}

// Offers 100 apart share template, price and money type: 1 and 101 both have template 2, price 11
// and money type 2, so only the id separates them in the sort.
std::list<NpcItem> offers(int count) {
    std::list<NpcItem> out;
    for (int i = 1; i <= count; ++i)
        out.emplace_back(record({{"id", i},
                                 {"npcId", 2},
                                 {"itemTplId", 1 + i % 100},
                                 {"price", 10 + i % 50},
                                 {"moneyType", 1 + i % 2}}));
    return out;
}

void BM_StoreGridRebuildOf2000Offers(benchmark::State& state) {
    auto grid = std::make_shared<GUIStoreCells>(static_cast<int>(Gui::Units::S(2300.f)), 900);
    grid->init();
    // Filled once before the loop, so the timing covers the rebuild alone.
    grid->getOffers() = offers(2000);
    for (auto _ : state) {
        grid->rebuild();
        benchmark::DoNotOptimize(grid->getList()->getItemCount());
    }
    state.counters["rows"] = grid->getList()->getItemCount();
}
BENCHMARK(BM_StoreGridRebuildOf2000Offers)->Unit(benchmark::kMillisecond);

void BM_SortOf5000Offers(benchmark::State& state) {
    const std::list<NpcItem> source = offers(5000);
    for (auto _ : state) {
        // Sorting works in place, so each iteration needs a fresh unsorted copy; the copying is
        // part of the measured time.
        std::list<NpcItem> list = source;
        // Each comparison builds both keys anew, template lookups included, unlike
        // storeOfferOrder, which builds one key per offer.
        list.sort(compareStoreOffers);
        benchmark::DoNotOptimize(list.front());
    }
    state.counters["offers"] = 5000;
}
BENCHMARK(BM_SortOf5000Offers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "store cells bench", storeTables); }
