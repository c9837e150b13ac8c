#pragma once
// What the store benchmarks share: records made from field lists, the item classes of the auction
// filters, a bag of generated items, and the program around the benchmarks (a 1120x720 window with
// the test atlas and a main screen). Needs a display: run under xvfb-run -a -s "-screen 0
// 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::bench::store {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
/// The item classes `storeItemClasses` enters.
constexpr int kItemCategories = 10;
constexpr int kItemKinds = 500;

inline core::Amf record(std::initializer_list<std::pair<const char*, core::Amf>> fields) {
    core::Amf r(core::AmfKind::Array);
    for (const auto& [key, value] : fields) r[key] = value;
    return r;
}

/// Templates 1 to `count`, each the record `fields` makes of its id.
inline void storeItemTpls(int count, const std::function<core::Amf(int)>& fields) {
    AmfLongMap<ItemTpl> tpls;
    for (int id = 1; id <= count; ++id) tpls[id] = ItemTpl(fields(id));
    World::getInstance()->setItemTpls(std::move(tpls));
}

/// One type, one subtype, 500 kinds in 10 categories and 50 templates spread over the kinds.
inline void storeItemClasses() {
    World* world = World::getInstance();
    AmfLongMap<ItemType> types;
    types[1] = ItemType(record({{"id", 1}, {"order", 1}, {"title", "Всё"}}));
    world->setItemTypes(std::move(types));
    AmfLongMap<ItemSubType> subtypes;
    subtypes[1] = ItemSubType(record({{"id", 1}, {"typeId", 1}}));
    world->setItemSubtypes(std::move(subtypes));
    AmfLongMap<ItemCategory> categoryMap;
    for (int id = 1; id <= kItemCategories; ++id)
        categoryMap[id] = ItemCategory(record({{"id", id}, {"title", "Раздел " + std::to_string(id)}}));
    world->setItemCategories(std::move(categoryMap));
    AmfLongMap<ItemKind> kindMap;
    for (int id = 1; id <= kItemKinds; ++id)
        kindMap[id] = ItemKind(record({{"id", id},
                                       {"title", "Вид " + std::to_string(id)},
                                       {"subtypeId", 1},
                                       {"categoryId", 1 + id % kItemCategories}}));
    world->setItemKinds(std::move(kindMap));
    storeItemTpls(50, [](int id) {
        return record({{"id", id},
                       {"title", "Предмет " + std::to_string(id)},
                       {"picture", id % 2 ? "test_white.png" : "test_red.png"},
                       {"kindId", 1 + id * 7 % kItemKinds},
                       {"price", 10 * id},
                       {"quality", 1}});
    });
}

/// The player's bag refilled with `count` items "b0", "b1", … of the 50 templates over five bag
/// pages; all tradable and none a clan's, or with `mixed` every ninth untradable and every
/// thirteenth a clan's.
inline void fillBag(int count, bool mixed) {
    Bag& bag = World::getInstance()->getUserVO()->getBag();
    bag.clear();
    for (int i = 0; i < count; ++i) {
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1 + i % 5;
        bag.addItem(ItemData(record({{"id", "b" + std::to_string(i)},
                                     {"itemTplId", 1 + i % 50},
                                     {"place", place},
                                     {"tradable", !mixed || i % 9 != 0},
                                     {"clanItem", mixed && i % 13 == 0 ? 3 : 0}})));
    }
}

/// The program: the window titled `title`, the test atlas and a main screen, the tables `tables`
/// enters, then the benchmarks; the bag and the main screen are dropped after them.
inline int runBenchmarks(int argc, char** argv, const char* title, const std::function<void()>& tables) {
    BenchGLWindow window(title, kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    World::getInstance()->setMainGUI(MainGUI::create());
    tables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::getInstance()->getUserVO()->getBag().clear();
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}

}  // namespace qm::bench::store
