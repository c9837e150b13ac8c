// Costs of the store window over 5,000 and 50,000 global-store offers in 40 subtypes: the filter
// pass of one keystroke, a whole keystroke in the open window's search field (the filter pass, the
// tab list and the shown tab's slots), opening the store (grouping the offers, sorting the shown
// tab's, the tab list and the slots of the first tab) and the frame that follows the opening. These
// two also give the main thread's own processor time ("main thread ms"; the cpu_time of the frame's
// benchmark is the whole iteration's, the opening included). Needs a display: run under xvfb-run -a
// -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchClocks.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/bench/StoreBenchFixture.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"

namespace {

using namespace qm::bench::store;

constexpr int kNpc = 2;
constexpr int kSubtypes = 40;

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
}

/// The global store's offers become `count` offers of the 400 templates.
void storeOffers(int count) {
    World* world = World::getInstance();
    AmfLongMap<NpcItem> offers;
    for (int i = 1; i <= count; ++i)
        offers[i] = NpcItem(record({{"id", i}, {"npcId", kNpc}, {"itemTplId", 1 + i % 400}, {"price", 10 + i % 50},
                                    {"moneyType", 1}}));
    world->setNpcItems(std::move(offers));
    world->indexNpcItems();
}

void frame(GUIStore& store) {
    store.updateTree(1.f / 60.f);
    glClear(GL_COLOR_BUFFER_BIT);
    store.visit();
    glFinish();
}

void BM_FilterPassPerKeystroke(benchmark::State& state) {
    storeOffers(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_FilterPassPerKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

/// One letter typed into the open window's search field, as the field reports it: the window
/// filters, lists its tabs and shows the selected tab's slots again.
void BM_KeystrokeInTheOpenStore(benchmark::State& state) {
    storeOffers(static_cast<int>(state.range(0)));
    auto store = std::make_shared<GUIStore>();
    store->init();
    store->openNpc(kNpc);
    // Past its opening animation, which draws the window into a picture on every update.
    store->updateTree(1.f);
    for (int i = 0; i < 3; ++i) frame(*store);
    const auto& search = store->getSearchField();
    const std::vector<std::string> typed = {"п", "пр", "пре", "пред", "предм", "предме", "предмет", "предмет 1"};
    std::size_t i = 0;
    for (auto _ : state) {
        search->setText(typed[i++ % typed.size()]);
        // The field reports the change on its update, the window takes it on its own.
        search->update(0.f);
        store->update(0.f);
        benchmark::DoNotOptimize(store->getCells()->getOffers().size());
    }
    state.counters["shown"] = static_cast<double>(store->getCells()->getOffers().size());
    store->close();
}
BENCHMARK(BM_KeystrokeInTheOpenStore)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_OpeningGroupsAndSorts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    storeOffers(count);
    auto store = std::make_shared<GUIStore>();
    store->init();
    double threadTime = 0;
    for (auto _ : state) {
        const double start = qm::bench::threadSeconds();
        store->openNpc(kNpc);
        threadTime += qm::bench::threadSeconds() - start;
        benchmark::DoNotOptimize(store->getTabIds().size());
        store->close();
    }
    state.counters["offers"] = count;
    state.counters["main thread ms"] = threadTime * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpeningGroupsAndSorts)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The first frame (update and draw) after the store opened; the opening itself is not timed.
void BM_FrameAfterOpening(benchmark::State& state) {
    storeOffers(static_cast<int>(state.range(0)));
    auto store = std::make_shared<GUIStore>();
    store->init();
    double threadTime = 0;
    for (auto _ : state) {
        store->openNpc(kNpc);
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = qm::bench::threadSeconds();
        frame(*store);
        threadTime += qm::bench::threadSeconds() - threadStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        store->close();
    }
    state.counters["main thread ms"] = threadTime * 1000.0 / static_cast<double>(state.iterations());
    state.counters["shown"] = static_cast<double>(store->getCells()->getOffers().size());
}
BENCHMARK(BM_FrameAfterOpening)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "store window bench", storeTables); }
