// Cost of the trade window's own half following a bag update: setItemCount with a bag of 2,000
// tradable items (the bag grid refilled and its first page shown). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/bench/BenchGLWindow.h"
#include "gui/cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kCategories = 10;
constexpr int kKinds = 500;

core::Amf record(std::initializer_list<std::pair<const char*, core::Amf>> fields) {
    core::Amf r(core::AmfKind::Array);
    for (const auto& [key, value] : fields) r[key] = value;
    return r;
}

/// Types, subtypes, 500 kinds in 10 categories and 50 templates spread over the kinds.
void storeTables() {
    World* world = World::getInstance();
    AmfLongMap<ItemType> types;
    types[1] = ItemType(record({{"id", 1}, {"order", 1}, {"title", "Всё"}}));
    world->setItemTypes(std::move(types));
    AmfLongMap<ItemSubType> subtypes;
    subtypes[1] = ItemSubType(record({{"id", 1}, {"typeId", 1}}));
    world->setItemSubtypes(std::move(subtypes));
    AmfLongMap<ItemCategory> categories;
    for (int id = 1; id <= kCategories; ++id)
        categories[id] = ItemCategory(record({{"id", id}, {"title", "Раздел " + std::to_string(id)}}));
    world->setItemCategories(std::move(categories));
    AmfLongMap<ItemKind> kinds;
    for (int id = 1; id <= kKinds; ++id)
        kinds[id] = ItemKind(record({{"id", id},
                                     {"title", "Вид " + std::to_string(id)},
                                     {"subtypeId", 1},
                                     {"categoryId", 1 + id % kCategories}}));
    world->setItemKinds(std::move(kinds));
    AmfLongMap<ItemTpl> tpls;
    for (int id = 1; id <= 50; ++id)
        tpls[id] = ItemTpl(record({{"id", id},
                                   {"title", "Предмет " + std::to_string(id)},
                                   {"picture", id % 2 ? "test_white.png" : "test_red.png"},
                                   {"kindId", 1 + id * 7 % kKinds},
                                   {"price", 10 * id},
                                   {"quality", 1}}));
    world->setItemTpls(std::move(tpls));
}

void fillBag(int count) {
    Bag& bag = World::getInstance()->getUserVO()->getBag();
    bag.clear();
    for (int i = 0; i < count; ++i) {
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1 + i % 5;
        bag.addItem(ItemData(record({{"id", "b" + std::to_string(i)},
                                     {"itemTplId", 1 + i % 50},
                                     {"place", place},
                                     {"tradable", true},
                                     {"clanItem", 0}})));
    }
}

void BM_TradeSetItemCountWith2000Items(benchmark::State& state) {
    fillBag(2000);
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
    qm::bench::BenchGLWindow window("trade bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    World::getInstance()->setMainGUI(MainGUI::create());
    storeTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::getInstance()->getUserVO()->getBag().clear();
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}
