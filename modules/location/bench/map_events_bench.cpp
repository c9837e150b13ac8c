// Costs of the map's server events: 300 new roaming bots arriving at once on one zone file (event
// 281), and the battleground slots filled from 500 location users over 50 slots (the users'
// sorting alone, and the whole recomputation). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/location/AreaMap.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// An AMF object with the members.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    // The member order decides on a repeated name: the later value replaces the earlier one.
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

// Ties the area record, the bots' "areaId" and the map's setArea together. A bot record with
// another id would not belong to the map under test.
constexpr int kArea = 7;
constexpr int kBots = 300;
constexpr int kUsers = 500;
constexpr int kSlots = 50;

/// One area with a zone file, and kBots "areaBots" records on it.
void storeBotTables() {
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    areas[kArea] = Area(object({{"id", kArea}, {"zones", "zones/bench.amf"}}));
    world->setAreas(std::move(areas));
    AmfLongMap<AreaBot> bots;
    // "botTplId" cycles through three templates: ids 1, 2 and 3 give 2, 3 and 1.
    for (int id = 1; id <= kBots; ++id)
        bots[id] =
            AreaBot(object({{"id", id}, {"areaId", kArea}, {"botTplId", id % 3 + 1}, {"zone", "north"}}));
    world->setAreaBots(std::move(bots));
}

void BM_ThreeHundredNewBotsOnOneZoneFile(benchmark::State& state) {
    storeBotTables();
    AmfLongMap<AreaBotInfo> records;
    // The bots' own ids run from 1001 to 1300, apart from the "areaBots" ids 1 to 300 they refer
    // to through "areaBotId". An empty "fightId" and "npc" 0 describe idle bots that are no NPCs.
    for (int id = 1; id <= kBots; ++id)
        records[id] =
            AreaBotInfo(object({{"id", 1000 + id}, {"areaBotId", id}, {"fightId", ""}, {"npc", 0}}));
    const EventParams params{{"bots", records}};
    for (auto _ : state) {
        // Every iteration needs a fresh map: on a used one the same 300 records would no longer be
        // new arrivals. Making the map and destroying it stay outside the measured time.
        state.PauseTiming();
        auto map = makeAreaMap();
        map->setArea(kArea);
        map->applyLinks({});
        state.ResumeTiming();
        // The handler is called directly, so the event queue's own cost is not part of the result.
        map->onEvent(BusEvent::kAreaBots, nullptr, params);
        benchmark::DoNotOptimize(map->getBots().size());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.counters["bots"] = kBots;
}
BENCHMARK(BM_ThreeHundredNewBotsOnOneZoneFile)->Unit(benchmark::kMillisecond);

/// The player in the ancient capital battleground on team 1 with 500 users on the location: a
/// tenth flag carriers, a third in fights, every fourth on the player's team.
void storeBattleground() {
    World* world = World::getInstance();
    AmfLongMap<BgPhase> phases;
    // Key 3 is the "phaseId" of the battleground record below; the two have to match for the
    // player's phase to be found.
    phases[3].m_fields[3] = std::string("ancientCapitalPanel");
    world->setBgPhases(std::move(phases));
    // The colour is the same string that every tenth user gets as "chatColor" below. Key "1" is
    // the player's team.
    world->setSettings(Settings(object({{"flagmanChatColors", object({{"1", "#FF0000"}})}})));
    core::Amf team(core::AmfKind::Array);
    std::map<int, BaseUser> users;
    // Of the 500 users 125 are on the team list, 166 have a fight and 50 have the flag colour. The
    // groups overlap: id 60 is in all three. The fight names repeat through id % 40, so the 166
    // users share 40 fights.
    for (int id = 1; id <= kUsers; ++id) {
        const std::string nick = "user" + std::to_string(id);
        if (id % 4 == 0) team.append(object({{"id", id}, {"nick", nick}}));
        users[id] = BaseUser(object({{"id", id},
                                     {"nick", nick},
                                     {"fightId", id % 3 == 0 ? "fight" + std::to_string(id % 40) : ""},
                                     {"chatColor", id % 10 == 0 ? "#FF0000" : "#FFFFFF"}}));
    }
    UserVO* user = world->getUserVO();
    user->getData().m_battleground =
        BgVO(object({{"phaseId", 3}, {"tplId", 4}, {"team", 1}, {"users", team}}));
    user->getChat().setUsers(users);
}

// A slot whose kind follows from its index, so that a run of slots covers the flag kinds evenly.
class Slot : public SwfObject2 {
public:
    Slot(AreaMap* map, int i) : SwfObject2(map) {
        // Exactly one flag is set for each index. Over 50 slots the first two kinds get 13 slots
        // and the last two 12.
        setBattlegroundFlags(i % 4 == 0, i % 4 == 1, i % 4 == 2, i % 4 == 3);
        // Every fifth slot, 10 of the 50, gets team 2; the others keep 0.
        setTeam(i % 5 == 0 ? 2 : 0);
    }
};

void BM_CollectBattlegroundUsers(benchmark::State& state) {
    storeBattleground();
    auto map = makeAreaMap();
    for (auto _ : state) {
        // The containers are made anew in each iteration because the call fills them through
        // references; reused ones would carry the previous iteration's users along. Their
        // construction and destruction are therefore part of the time.
        std::vector<BaseUser> users;
        std::vector<BaseUser> flagmen;
        std::set<std::string> fights;
        std::set<std::string> flagFights;
        map->collectBattlegroundUsers(users, flagmen, fights, flagFights);
        benchmark::DoNotOptimize(users.size() + flagmen.size() + fights.size() + flagFights.size());
    }
    state.counters["users"] = kUsers;
}
BENCHMARK(BM_CollectBattlegroundUsers)->Unit(benchmark::kMicrosecond);

void BM_RecomputeFiftySlots(benchmark::State& state) {
    storeBattleground();
    auto map = makeAreaMap();
    // The slots are made once and stay for all iterations, so from the second one on the call
    // works on slots it has already gone over.
    for (int i = 0; i < kSlots; ++i) map->getSwfObjects().push_back(std::make_shared<Slot>(map.get(), i));
    for (auto _ : state) {
        map->recomputeBattlegroundSlots();
        benchmark::DoNotOptimize(map->isBgSlotsDirty());
    }
    state.counters["users"] = kUsers;
    state.counters["slots"] = kSlots;
}
BENCHMARK(BM_RecomputeFiftySlots)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "map events bench", 640, 480, qm::bench::Screen::kNone);
}
