// The bag of the character window: a rebuild with 2,000 items of 40 types (tabs, counts and the
// shown page), in milliseconds per rebuild; and how many rebuilds 500 item events in one frame
// cost (the bag only marks itself, so the counter must read 1). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/inventory/GUIBag.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kTypes = 40;
// Spread over 40 types this gives 50 items per type.
constexpr int kItems = 2000;

// Builds an Amf array with named members. They are assigned in order, so a repeated name keeps its
// last value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// 40 types, each with its subtype, kind and template, and 2,000 bag items spread over them.
void storeBag() {
    World* world = World::getInstance();
    AmfLongMap<ItemType> types;
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemKind> kinds;
    AmfLongMap<ItemTpl> tpls;
    // Each record family has its own id range, and the links run from template to type: for t = 3,
    // template 1003 names kind 203, which names subtype 103, which names type 3.
    for (int t = 1; t <= kTypes; ++t) {
        // The order runs against the ids: type 1 gets 39 and type 40 gets 0, so display order and
        // id order differ.
        types[t] = ItemType(object({{"id", t}, {"order", kTypes - t}, {"title", "Тип " + std::to_string(t)}}));
        subtypes[100 + t] = ItemSubType(object({{"id", 100 + t}, {"typeId", t}}));
        kinds[200 + t] = ItemKind(object({{"id", 200 + t}, {"subtypeId", 100 + t}}));
        tpls[1000 + t] = ItemTpl(object({{"id", 1000 + t},
                                         {"kindId", 200 + t},
                                         {"title", "Предмет " + std::to_string(t)},
                                         {"picture", "test_white.png"},
                                         {"weight", 1}}));
    }
    world->setItemTypes(std::move(types));
    world->setItemSubtypes(std::move(subtypes));
    world->setItemKinds(std::move(kinds));
    world->setItemTpls(std::move(tpls));
    UserVO* user = world->getUserVO();
    // As many places as items, so the whole load fits the stated bag size.
    user->getData().m_attrs["bagSize"] = kItems;
    // The World instance is shared by both benchmarks, and item ids restart at "i0"; without the
    // clear a second call would add to the earlier load.
    user->getBag().clear();
    // Templates are dealt out in turn: item 0 gets 1001, item 39 gets 1040, item 40 gets 1001
    // again.
    for (int i = 0; i < kItems; ++i)
        user->getBag().addItem(ItemData(object({{"id", "i" + std::to_string(i)},
                                                 {"itemTplId", 1000 + i % kTypes + 1},
                                                 {"place", object({{"bag", 1}})},
                                                 {"slot", i}})));
}

// The bag is initialised, attached to the main screen and then opened; the caller has to close and
// detach it.
std::shared_ptr<GUIBag> openBag(const std::shared_ptr<MainGUI>& gui) {
    auto bag = std::make_shared<GUIBag>(600.f, 500.f, 40);
    bag->init();
    gui->addChild(bag, 5.f, 0);
    bag->open();
    return bag;
}

void BM_BagRebuild2000Items(benchmark::State& state) {
    storeBag();
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    auto bag = openBag(gui);
    // Rebuilds directly, without events or a frame update, so the time is that of the rebuild
    // itself.
    for (auto _ : state) bag->rebuild();
    state.counters["items"] = kItems;
    state.counters["types"] = kTypes;
    state.counters["tabs"] = static_cast<double>(bag->getTabs()->getTabs().size());
    // Undoes the set-up in reverse, ending with the World's reference to the main screen, so the
    // next benchmark can install its own.
    bag->close();
    gui->removeChild(bag, false);
    World::getInstance()->setMainGUI(nullptr);
}
BENCHMARK(BM_BagRebuild2000Items)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Bag500ItemEventsInOneFrame(benchmark::State& state) {
    storeBag();
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    auto bag = openBag(gui);
    int rebuilds = 0;
    for (auto _ : state) {
        // The count runs on over the bag's life, so each iteration measures its own difference.
        const int before = bag->getRebuildCount();
        for (int k = 0; k < 500; ++k) Model::getInstance()->post(BusEvent::kBagItemChanged, EventParams());
        // One iteration plays one frame: the posted events are delivered here, and the update that
        // follows does the rebuild they made due.
        Model::getInstance()->flush();
        bag->update(0.f);
        // Overwritten on each pass, so the reported counter is that of the last iteration, not a
        // sum over all ten.
        rebuilds = bag->getRebuildCount() - before;
    }
    state.counters["rebuilds"] = rebuilds;
    bag->close();
    gui->removeChild(bag, false);
    World::getInstance()->setMainGUI(nullptr);
}
BENCHMARK(BM_Bag500ItemEventsInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("bag bench", kWidth, kHeight);
    // A window comes before the atlas, and either failure ends the program with 1 before a
    // benchmark runs.
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
