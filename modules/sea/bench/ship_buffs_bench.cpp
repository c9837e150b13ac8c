// The ship buffs window's available panel rebuilt over 30,000 item templates, 30 of them ship
// buffs of three kinds, ten sold at the global store. Prints the time of one rebuild. Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/GUIShipBuffs.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {

/// An AMF object with the given members.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

constexpr int kTemplates = 30000;
constexpr int kGroup = 7;
// Ties two tables together: the settings name this NPC as the global store, and field 1 of each
// offer carries the same number.
constexpr int kStoreNpc = 90;

void storeTemplates() {
    World* world = World::getInstance();
    AmfLongMap<ItemSubType> subtypes;
    subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
    world->setItemSubtypes(std::move(subtypes));
    AmfLongMap<ItemKind> kinds;
    for (int kind = 1; kind <= 4; ++kind)
        kinds[kind] = ItemKind(object({{"id", kind}, {"title", "Вид"}, {"subtypeId", 1}}));
    world->setItemKinds(std::move(kinds));
    world->setSettings(Settings(object({{"globalStoreNpc", kStoreNpc}})));
    AmfLongMap<ItemTpl> tpls;
    AmfLongMap<NpcItem> offers;
    for (int id = 1; id <= kTemplates; ++id) {
        const bool buff = id % 1000 == 0;
        // Every 1000th template is a buff, and the buffs take kinds 1 to 3 in turn: id 1000 gives
        // 1 % 3 + 1 = 2, id 2000 gives 3, id 3000 gives 1. The other templates are of kind 4.
        tpls[id] = ItemTpl(object({{"id", id},
                                   {"kindId", buff ? id / 1000 % 3 + 1 : 4},
                                   {"quality", id % 5},
                                   {"level", 1},
                                   {"buffGroupId", buff ? kGroup : id % 11},
                                   {"picture", "files/items/1.png"}}));
        // Multiples of 3000 up to 30,000 give the ten offers. Since 3000 / 1000 % 3 is 0, the
        // buffs on sale are all of kind 1.
        if (buff && id % 3000 == 0) {
            // operator[] creates the entry, and its fields are then set in place by index; the
            // offer's id is the same number as its template's.
            NpcItem& offer = offers[id];
            offer.m_fields.setInt(0, id);
            offer.m_fields.setInt(1, kStoreNpc);
            offer.m_fields.setInt(2, id);
            offer.m_fields.setInt(3, 10);
            offer.m_fields.setInt(4, 1);
        }
    }
    world->setItemTpls(std::move(tpls));
    world->setNpcItems(std::move(offers));
    // The index is built from the stored offers, so this call has to follow setNpcItems().
    world->indexNpcItems();
    world->setSeaportSettings(SeaportSettings(object({{"buffGroupId", kGroup}})));
}

void BM_AvailableBuffsRebuild(benchmark::State& state) {
    // Filling the world happens before the timed loop, so the cost of building 30,000 records is
    // not in the result.
    storeTemplates();
    auto panel = std::make_shared<GUIAvailableBuffsPanel>(900);
    panel->init();
    for (auto _ : state) panel->rebuild();
    state.counters["templates"] = kTemplates;
    // Read after the loop, so it counts the panel's direct children as the last rebuild left them.
    // A changed count next to a changed time shows that the rebuild did a different amount of
    // work.
    state.counters["lines"] = static_cast<double>(panel->getChildren().size());
}
BENCHMARK(BM_AvailableBuffsRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.atlas = false;
    // The two large tables are replaced by empty ones, and the offers are indexed again so that
    // the index matches the emptied table. Kinds, subtypes and settings stay as they were.
    run.after = [] {
        World* world = World::getInstance();
        world->setItemTpls({});
        world->setNpcItems({});
        world->indexNpcItems();
        Model::getInstance()->flush();
    };
    return qm::bench::runModuleBenchmarks(argc, argv, "ship buffs bench", 1600, 900, run);
}
