// The best items for one character slot over 10,000 item templates, 5,000 shop offers and 1,000
// recipes: "cold" right after a session reset (the slot's template set is built first), "warm"
// the same call again. index:1 finds the offers through the NPC-offer index, index:0 without it
// (every offer look-up scans the table, as before the index was used).

#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/amf/Amf.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fills the World singleton with generated tables and times findBestItemsForSlots for one slot.
// storeTables writes the static tables, storeSession the settings and the user's level and trend,
// and both benchmarks need the two before the timed call. resetSession discards the offer index,
// so each benchmark builds it again after a reset when its argument is 1. The ids are plain
// arithmetic, so each run measures the same data.
constexpr int kTemplates = 10000;
constexpr int kOffers = 5000;
constexpr int kRecipes = 1000;
constexpr int kStoreNpc = 100;
constexpr int kShopNpc = 7;
constexpr int kSlotId = 3;

core::Amf member(core::Amf object, const std::string& key, core::Amf value) {
    object[key] = std::move(value);
    return object;
}

// The list's elements are const, so each value is copied into the object, and the object itself is
// copied once per member. That cost stays outside the measurements, because records are built
// before the loops or while the timer is paused.
core::Amf record(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf object(core::AmfKind::Array);
    for (const auto& entry : members) object = member(object, entry.first, entry.second);
    return object;
}

void storeSession(World& world) {
    world.setSettings(Settings(record({{"globalStoreNpc", kStoreNpc}, {"mixTrendAttr", "mixTrend"}})));
    UserVO::Data& user = world.getUserVO()->getData();
    user.m_level = 40;
    user.m_trend = 1;
}

void storeTables(World& world, bool indexed) {
    AmfLongMap<ItemTpl> tpls;
    for (int id = 1; id <= kTemplates; ++id)
        tpls[id] = ItemTpl(record({{"id", id},
                                   {"level", id % 60},
                                   {"trend", id % 3},
                                   {"tradable", id % 7 == 0},
                                   {"slotId", id % 4 == 0 ? kSlotId : id % 4}}));
    world.setItemTpls(std::move(tpls));

    AmfLongMap<Npc> npcs;
    npcs[kStoreNpc] = Npc(record({{"id", kStoreNpc}}));
    npcs[kShopNpc] = Npc(record({{"id", kShopNpc}, {"shopDescr", "Лавка"}}));
    world.setNpcs(std::move(npcs));

    // The template id is (id * 2) % 10000 + 1, which gives 5,000 different odd ids: offer 1 sells
    // 3, offer 4999 sells 9999 and offer 5000 wraps round to 1. Odd offers land on ids such as 3
    // and 7, which have slot 3, and even offers on ids such as 5 and 9, which have slot 1.
    AmfLongMap<NpcItem> offers;
    for (int id = 1; id <= kOffers; ++id)
        offers[id] = NpcItem(record({{"id", id},
                                     {"npcId", id % 2 == 0 ? kStoreNpc : kShopNpc},
                                     {"itemTplId", (id * 2) % kTemplates + 1},
                                     {"moneyType", 1}}));
    world.setNpcItems(std::move(offers));
    if (indexed) world.indexNpcItems();

    // Recipes make templates 10 to 10000 in steps of 10, so none of them shares a template with an
    // offer.
    AmfLongMap<Recipe> recipes;
    for (int id = 1; id <= kRecipes; ++id)
        recipes[id] = Recipe(record({{"id", id}, {"itemTplId", id * 10}, {"hideMissing", id % 2 == 0}}));
    world.setRecipes(std::move(recipes));
}

// The static keeps the slot alive for the whole process, since the benchmarks pass on its address.
const Slot& bodySlot() {
    static const Slot slot(record({{"id", kSlotId}, {"mask", 2}}));
    return slot;
}

void BM_Cold(benchmark::State& state) {
    World& world = *World::getInstance();
    const bool indexed = state.range(0) != 0;
    storeTables(world, indexed);
    const std::vector<const Slot*> slots{&bodySlot()};
    for (auto _ : state) {
        state.PauseTiming();
        world.resetSession();  // also drops the offer index
        storeSession(world);
        if (indexed) world.indexNpcItems();
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.findBestItemsForSlots(slots));
    }
}

void BM_Warm(benchmark::State& state) {
    World& world = *World::getInstance();
    storeTables(world, state.range(0) != 0);
    world.resetSession();
    storeSession(world);
    if (state.range(0) != 0) world.indexNpcItems();
    const std::vector<const Slot*> slots{&bodySlot()};
    benchmark::DoNotOptimize(world.findBestItemsForSlots(slots));  // fills the slot cache
    for (auto _ : state) benchmark::DoNotOptimize(world.findBestItemsForSlots(slots));
}

}  // namespace

BENCHMARK(BM_Cold)->Name("cold")->ArgName("index")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Warm)->Name("warm")->ArgName("index")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
