// The loot page rebuilt from a party record of 100 undistributed items (half under a vote, half
// for the leader to hand out): milliseconds per rebuild.
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/party_loot/LootPage.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kPartyItems = 100;
constexpr int kLootBenchTpl = 601;

// Copies the pairs into an array-kind Amf in the order given, so a name given twice keeps its
// later value.
core::Amf lootBenchObject(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Templates go into the world before the party is filled, because the items refer to them by id.
// Without a user the function stops there and the page has no party to list.
void fillParty() {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> tpls;
    tpls[kLootBenchTpl] = ItemTpl(lootBenchObject({{"id", kLootBenchTpl}, {"title", "Трофей"}, {"quality", 1}}));
    world->setItemTpls(std::move(tpls));
    UserVO* user = world->getUserVO();
    if (!user) return;
    PartyVO& party = user->getData().m_party;
    party.setId("party-1");
    BaseUser me;
    me.m_fields[2] = user->getData().name;
    me.m_fields[15] = true;
    party.setMembers({me});
    AmfMap<PartyItem> items;
    for (int i = 0; i < kPartyItems; ++i) {
        // Starting at 1000 keeps the ids the same length, so their string order, loot-1000 to
        // loot-1099, is also their numeric order.
        const std::string id = "loot-" + std::to_string(1000 + i);
        // Even items get mode 3 and odd ones mode 2. Each has a single place entry, since an item
        // with two would get no row. Item 7, for example, is {"2": 3}.
        const std::string mode = i % 2 ? "2" : "3";
        items[id] = PartyItem(lootBenchObject(
            {{"id", id}, {"itemTplId", kLootBenchTpl}, {"place", lootBenchObject({{mode, 1 + i % 5}})}}));
    }
    party.setItems(items);
}

void BM_LootPageRebuildOf100Items(benchmark::State& state) {
    fillParty();
    auto page = std::make_shared<LootPage>("static/data/gui/icons/tabPartyLoot.png", "Распределение добычи",
                                           cocos2d::CCPoint(1000.f, 700.f));
    // Kept outside the timed loop, so only the rebuilds are measured.
    page->init();
    for (auto _ : state) {
        page->rebuild();
        benchmark::DoNotOptimize(page->getRows().size());
    }
    // Taken from the last rebuild. A figure other than 100 means the timing covers a different
    // amount of work.
    state.counters["rows"] = static_cast<double>(page->getRows().size());
}
BENCHMARK(BM_LootPageRebuildOf100Items)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "loot page bench", 1120, 720, qm::bench::Screen::kNone);
}
