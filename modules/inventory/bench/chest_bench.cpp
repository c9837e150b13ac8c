// The chest window's set-ups under a burst of item events: 100 bus 145 events in one frame with
// 200 items in the bag and 200 in the rented room's chest; the bag side and the room panel each
// re-run their set-up once per event. Milliseconds per burst. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/inventory/GUIChest.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/ClanRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
// The one template that all 400 items share.
constexpr int kTpl = 500;

// Turns name and value pairs into an Amf array; a later pair with the same name replaces the
// earlier one.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// The records form the shortest full chain, template 500 to kind 1 to subtype 1 to type 1, so the
// load lies in the number of items and events and not in the variety of types.
void BM_ChestBurstOf145(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> tpls;
    tpls[kTpl] = ItemTpl(object({{"id", kTpl}, {"title", "Клинок"}, {"picture", "test_white.png"}, {"kindId", 1}}));
    world->setItemTpls(std::move(tpls));
    AmfLongMap<ItemKind> kinds;
    kinds[1] = ItemKind(object({{"id", 1}, {"subtypeId", 1}}));
    world->setItemKinds(std::move(kinds));
    AmfLongMap<ItemSubType> subtypes;
    subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
    world->setItemSubtypes(std::move(subtypes));
    AmfLongMap<ItemType> types;
    types[1] = ItemType(object({{"id", 1}, {"order", 1}, {"title", "Оружие"}}));
    world->setItemTypes(std::move(types));
    AmfLongMap<House> houses;
    // The "chest" name ties the room to its content: items whose place has the key "room1" belong
    // to it. Changing one name without the other would leave the room's chest without items.
    houses[1] = House(object({{"id", 1}, {"title", "Комната"}, {"chest", "room1"}, {"chestSize", 25},
                              {"rentPeriod", 604800}, {"rentPrice", 100}, {"buyPrice", 800}}));
    world->setHouses(std::move(houses));
    UserVO* user = world->getUserVO();
    // Items i0 to i199 are placed in the bag and i200 to i399 in the room.
    for (int i = 0; i < 400; ++i) {
        const std::string id = "i" + std::to_string(i);
        user->getBag().addItem(ItemData(object(
            {{"id", id}, {"itemTplId", kTpl}, {"place", object({{i < 200 ? "bag" : "room1", 1}})}})));
    }
    AmfLongMap<UserHouse> own;
    // Stored under the room's own id, 1, the number that is also passed when the chest is opened.
    own[1] = UserHouse(object({{"bought", 1.0}}));
    user->setHouses(own);
    auto gui = MainGUI::create();
    // The main screen is installed and its registry and HUD are prepared before the chest window
    // is created and attached.
    world->setMainGUI(gui);
    gui->rebuildRegistry();
    gui->refreshHud();
    auto chest = std::make_shared<GUIChest>();
    chest->init();
    gui->addChild(chest, 5.f, 0);
    chest->open(1, false);
    for (auto _ : state) {
        // The timed part is posting and delivery. There is no update call in the loop, so the
        // measured set-ups are those that run while the events are delivered.
        for (int i = 0; i < 100; ++i) Model::getInstance()->post(BusEvent::kBagItemChanged, {});
        Model::getInstance()->flush();
    }
    state.counters["events"] = 100;
    state.counters["bagItems"] = 200;
    state.counters["chestItems"] = 200;
    chest->close();
    gui->removeChild(chest, false);
    world->setMainGUI(nullptr);
    // The user outlives this function, and a further run would add the same ids again, so the bag
    // is emptied.
    user->getBag().clear();
}
BENCHMARK(BM_ChestBurstOf145)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The runner gets the window's title and size; the main screen is created inside the
    // benchmark.
    return qm::bench::runModuleBenchmarks(argc, argv, "chest bench", kWidth, kHeight, qm::bench::Screen::kNone);
}
