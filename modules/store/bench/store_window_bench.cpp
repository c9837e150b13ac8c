// Costs of the store window over 5,000 global-store offers in 40 subtypes: the filter pass of one
// keystroke in the search field, and opening the store (grouping and sorting the offers, the tab
// list and the slots of the first tab). Needs a display: run under xvfb-run -a -s "-screen 0
// 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/store/GUIStore.h"
#include "modules/store/bench/StoreBenchFixture.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"

namespace {

using namespace qm::bench::store;

constexpr int kNpc = 2;
constexpr int kSubtypes = 40;
constexpr int kOffers = 5000;

void storeTables() {
    World* world = World::getInstance();
    world->setSettings(Settings(record({{"globalStoreNpc", kNpc}, {"levelCap", 10}})));
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemKind> kinds;
    for (int id = 1; id <= kSubtypes; ++id) {
        subtypes[id] = ItemSubType(record({{"id", id}, {"order", id % 7}, {"title", "Вид " + std::to_string(id)}}));
        kinds[id] = ItemKind(record({{"id", id}, {"subtypeId", id}}));
    }
    world->setItemSubtypes(std::move(subtypes));
    world->setItemKinds(std::move(kinds));
    storeItemTpls(400, [](int id) {
        return record({{"id", id},
                       {"title", "Предмет " + std::to_string(id % 37)},
                       {"picture", "test_white.png"},
                       {"kindId", 1 + id % kSubtypes},
                       {"level", id % 10},
                       {"quality", 1 + id % 3},
                       {"trend", id % 3}});
    });
    AmfLongMap<NpcItem> offers;
    for (int i = 1; i <= kOffers; ++i)
        offers[i] = NpcItem(record({{"id", i}, {"npcId", kNpc}, {"itemTplId", 1 + i % 400}, {"price", 10 + i % 50},
                                    {"moneyType", 1}}));
    world->setNpcItems(std::move(offers));
    world->indexNpcItems();
}

void BM_FilterPassPerKeystrokeOver5000Offers(benchmark::State& state) {
    auto store = std::make_shared<GUIStore>();
    store->init();
    store->openNpc(kNpc);
    const GUIStore::OfferGroups groups = store->getOffersBySubtype();
    store->close();
    const std::vector<std::string> typed = {"п", "пр", "пре", "пред", "предмет 1"};
    GUIStore::OfferGroups out;
    std::size_t i = 0;
    for (auto _ : state) {
        GUIStore::filterOffers(typed[i++ % typed.size()], groups, {0}, 1, 10, {}, false, out);
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["subtypes"] = static_cast<double>(groups.size());
}
BENCHMARK(BM_FilterPassPerKeystrokeOver5000Offers)->Unit(benchmark::kMillisecond);

void BM_OpeningGroupsAndSorts5000Offers(benchmark::State& state) {
    auto store = std::make_shared<GUIStore>();
    store->init();
    for (auto _ : state) {
        store->openNpc(kNpc);
        benchmark::DoNotOptimize(store->getOffersBySubtype().size());
        store->close();
    }
    state.counters["offers"] = kOffers;
}
BENCHMARK(BM_OpeningGroupsAndSorts5000Offers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "store window bench", storeTables); }
