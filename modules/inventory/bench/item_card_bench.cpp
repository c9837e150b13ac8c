// The item card's rebuild for a template with 40 skills, an item with 10 enchantments, an
// auction lot and a buff: every section made anew (properties, bonuses, upgrades, texts, charge,
// durability, healing), in milliseconds per rebuild. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AuctionRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kTpl = 500;
// The template that stands behind all ten enchantments of the item.
constexpr int kStone = 501;

// Assigns the pairs one by one to a new Amf array, so the last value wins when a name occurs
// twice.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

void BM_ItemCardRebuild(benchmark::State& state) {
    World* world = World::getInstance();
    core::Amf skills(core::AmfKind::Array);
    // Distinct names and values: skill0 is 1 and skill39 is 40.
    for (int i = 0; i < 40; ++i) skills["skill" + std::to_string(i)] = 1.0 + i;
    AmfLongMap<ItemTpl> tpls;
    // The template carries the limits and the item below the current values, so the card has both
    // halves to show: durability 20 of 40 and charge 4 of 10.
    tpls[kTpl] = ItemTpl(object({{"id", kTpl},
                                 {"title", "Клинок"},
                                 {"picture", "test_white.png"},
                                 {"level", 5},
                                 {"price", 100},
                                 {"weight", 2},
                                 {"maxDurability", 40},
                                 {"maxCharge", 10},
                                 {"validity", 3600.0},
                                 {"description", "Старый клинок."},
                                 {"effectDescription", "Режет всё."},
                                 {"skills", skills}}));
    tpls[kStone] = ItemTpl(object({{"id", kStone}, {"title", "Камень"}}));
    world->setItemTpls(std::move(tpls));
    core::Amf enchants(core::AmfKind::Array);
    // Ten different slots name the same template, 501, which is stored above so that each
    // enchantment can be resolved.
    for (int i = 0; i < 10; ++i) enchants["slot" + std::to_string(i)] = kStone;
    // The "auction" place goes with the "auction" place and the lot passed to the card further
    // down.
    const ItemData item(object({{"id", "i1"},
                                {"itemTplId", kTpl},
                                {"durability", 20},
                                {"charge", 4},
                                {"tradable", true},
                                {"enchantsInfo", object({{"enchants", enchants}})},
                                {"place", object({{"auction", 5}})}}));
    const Lot lot(object({{"user", object({{"nick", "Продавец"}})}, {"price", 500}, {"buyout", 1000}}));
    GUIBuffData buff;
    buff.setId(1);
    buff.setExpireTime(1e12);
    auto gui = MainGUI::create();
    world->setMainGUI(gui);
    gui->rebuildRegistry();
    gui->refreshHud();
    // The card belongs to the main screen, so it is fetched after the registry has been built and
    // is closed at the end, not detached.
    auto card = gui->getItemInfo();
    if (!card) {
        // SkipWithError marks the run as failed but does not leave the function, so the return is
        // needed to keep the null card from being used.
        state.SkipWithError("no item card");
        return;
    }
    // Filled once, outside the loop: the timing covers making the sections, not handing over the
    // data.
    card->fill({{"itemTplId", kTpl}, {"itemData", item}, {"place", std::string("auction")}, {"lot", lot},
                {"buff", buff}});
    for (auto _ : state) card->rebuild(GUIItemInfoState::Info);
    state.counters["skills"] = 40;
    state.counters["enchantments"] = 10;
    card->close();
    world->setMainGUI(nullptr);
}
BENCHMARK(BM_ItemCardRebuild)->Unit(benchmark::kMillisecond)->Iterations(100);

// The button bar of a bag item whose template 20,000 NPC offers sell (the sellers' search).
void BM_ItemCardButtons(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> tpls;
    // "usable" and "toBelt" are set because this benchmark measures the button bar, which depends
    // on what can be done with the item.
    tpls[kTpl] = ItemTpl(object({{"id", kTpl}, {"title", "Клинок"}, {"picture", "test_white.png"}, {"price", 100},
                                 {"usable", true}, {"toBelt", true}}));
    world->setItemTpls(std::move(tpls));
    AmfLongMap<Npc> npcs;
    for (int id = 1; id <= 100; ++id) npcs[id] = Npc(object({{"id", id}, {"shopDescr", "Лавка"}}));
    world->setNpcs(std::move(npcs));
    AmfLongMap<NpcItem> offers;
    // The offers are spread evenly, 200 per NPC: offer 1 goes to NPC 2, offer 99 to NPC 100 and
    // offer 100 to NPC 1, so each npcId matches one of the 100 records stored above.
    for (int id = 1; id <= 20000; ++id)
        offers[id] = NpcItem(object({{"id", id}, {"npcId", id % 100 + 1}, {"itemTplId", kTpl}, {"price", 5}}));
    world->setNpcItems(std::move(offers));
    // Indexing is a separate step from storing, so it has to follow each setNpcItems call;
    // otherwise the index would still describe the former offers.
    world->indexNpcItems();
    const ItemData item(object({{"id", "i1"}, {"itemTplId", kTpl}, {"place", object({{"bag", 2}})}}));
    auto gui = MainGUI::create();
    world->setMainGUI(gui);
    gui->rebuildRegistry();
    gui->refreshHud();
    auto card = gui->getItemInfo();
    if (!card) {
        state.SkipWithError("no item card");
        return;
    }
    card->fill({{"itemTplId", kTpl}, {"itemData", item}, {"place", std::string("bag")}});
    // Rebuilds the buttons alone; the other sections of the card are not asked for in the loop.
    for (auto _ : state) card->rebuildButtons();
    state.counters["offers"] = 20000;
    // Read back from the card after the loop, so the counter shows what the search found and not
    // what the set-up intended.
    state.counters["sellers"] = static_cast<double>(card->getSellerNpcIds().size());
    card->close();
    world->setMainGUI(nullptr);
    // The World instance is shared, so the 20,000 offers are taken out again and the index is
    // rebuilt to match the empty store.
    world->setNpcItems(AmfLongMap<NpcItem>());
    world->indexNpcItems();
}
BENCHMARK(BM_ItemCardButtons)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    // The runner receives the window's size; both benchmarks create and install their own main
    // screen.
    return qm::bench::runModuleBenchmarks(argc, argv, "item card bench", kWidth, kHeight, qm::bench::Screen::kNone);
}
