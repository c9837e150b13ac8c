// Costs of the fight screen's team columns and lines: 40 fighters' columns (20 a side) filled,
// then a frame after 100 fighter events; 200 a side with 500 events in one frame; a search over
// 1,000 fighters; 1,000 user lines built and rebuilt; 1,000 effects pushed to an effects list
// with two observers. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIFightTeamUsers.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

// Sets up fighters, chat users and effects, then times the list code over them with Google
// Benchmark. Whatever stands before a `for (auto _ : state)` loop is preparation and stays out of
// the measured time. The fight cases share the FightModel singleton, so makeFight resets it on
// entry and the cases reset it again at their end. The effects case does the same with the item
// templates held by World. The constants give the size that main passes to the runner.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;

/// A fight of `perSide` fighters a side, the player's own fighter (id 1) on team 1.
void makeFight(int perSide) {
    FightModel* fight = FightModel::getInstance();
    // The singleton outlives a benchmark, and the next one uses the same ids again from 1, so the
    // fight is reset before fighters are added.
    fight->reset();
    // Ids are i + 1, and the first half goes to team 1: with perSide 20, ids 1 to 20 are on team 1
    // and 21 to 40 on team 2.
    for (int i = 0; i < 2 * perSide; ++i) {
        core::Amf entry(core::AmfKind::Array);
        entry["id"] = i + 1;
        entry["team"] = i < perSide ? 1 : 2;
        entry["nick"] = std::string(i % 2 ? "Волк " : "Медведь ") + std::to_string(i);
        entry["hp"] = 100;
        entry["maxHp"] = 100;
        fight->getUsers().addUser(FightUserVO::create(BaseEvent::create(entry, 49)));
    }
    fight->setMyUserId(1);
    // Looks up fighter 1 among those just added, so it must come after the loop, and perSide must
    // be at least 1.
    fight->setMyUser(fight->getUsers().findUser(1));
    fight->setTeam(1);
    fight->setActive(true);
}

/// A fighter event of each kind the columns follow: a death or a revival.
void toggleDeath(int persId) {
    auto fighter = FightModel::getInstance()->getUsers().findUser(persId);
    // Flips the state, so two calls on one id cancel out; an id with no fighter is skipped.
    if (fighter) fighter->setDead(fighter->isDead() ? 0 : 1);
}

// Both columns are created and updated once before the timed loop, so the first fill is not
// measured. An iteration then stands for one frame: a batch of events followed by a single update
// of each column. perSide must be positive, since the ids are taken modulo 2 * perSide.
void fillColumns(int perSide, int events, benchmark::State& state) {
    makeFight(perSide);
    auto my = GUIFightTeam::create("my", 0, 0, kHeight);
    auto opp = GUIFightTeam::create("opp", 0, 0, kHeight);
    FightModel::getInstance()->dispatch(BusEvent::kFightUsersListRead, EventParams());
    my->getUsers()->update(0.f);
    opp->getUsers()->update(0.f);
    int next = 0;
    for (auto _ : state) {
        // `next` runs on across iterations. With 40 fighters and 100 events the first frame
        // toggles ids 1 to 20 three times and 21 to 40 twice, and the second frame starts at id
        // 21.
        for (int i = 0; i < events; ++i) toggleDeath(1 + (next++ % (2 * perSide)));
        my->getUsers()->update(0.f);
        opp->getUsers()->update(0.f);
        benchmark::DoNotOptimize(opp->getUsers()->getRebuildCount());
    }
    state.counters["fighters"] = 2 * perSide;
    state.counters["events_per_frame"] = events;
    FightModel::getInstance()->reset();
}

void BM_ColumnsOf40FightersThenAFrameOf100Events(benchmark::State& state) {
    fillColumns(20, 100, state);
}
BENCHMARK(BM_ColumnsOf40FightersThenAFrameOf100Events)->Unit(benchmark::kMillisecond);

void BM_FrameOf500EventsWith200ASide(benchmark::State& state) {
    // 500 events over 400 fighters: the first frame reaches each fighter once and ids 1 to 100 a
    // second time.
    fillColumns(200, 500, state);
}
BENCHMARK(BM_FrameOf500EventsWith200ASide)->Unit(benchmark::kMillisecond);

void BM_SearchOver1000Fighters(benchmark::State& state) {
    makeFight(500);
    TeamUsersProvider provider("opp");
    // "Медведь" nicks have an even i, so "Медведь 9" occurs in those numbered 90 to 98 and 900 to
    // 998.
    const std::string texts[] = {"Вол", "Медведь 9", ""};
    int step = 0;
    for (auto _ : state) {
        // The text changes on each pass, so no search repeats the one just before it.
        provider.setSearchText(texts[step++ % 3]);
        benchmark::DoNotOptimize(provider.getCount());
    }
    state.counters["fighters"] = 1000;
    FightModel::getInstance()->reset();
}
BENCHMARK(BM_SearchOver1000Fighters)->Unit(benchmark::kMillisecond);

void BM_1000UserLinesBuiltAndRebuilt(benchmark::State& state) {
    std::vector<BaseUser> users;
    for (int i = 0; i < 1000; ++i) {
        core::Amf record(core::AmfKind::Array);
        record["nick"] = "Игрок" + std::to_string(i);
        // Levels cycle through 1 to 40 and kinds through 1 and 2; users 0, 3, 6 and so on are
        // offline.
        record["level"] = i % 40 + 1;
        record["kind"] = i % 2 + 1;
        record["online"] = i % 3 != 0;
        users.emplace_back(record);
    }
    for (auto _ : state) {
        // Declared inside the loop, so destroying the thousand lines is timed along with building
        // them.
        std::vector<std::shared_ptr<GUIChatUser>> lines;
        lines.reserve(users.size());
        for (const BaseUser& user : users)
            lines.push_back(GUIChatUser::create(user, 0, "static/data/font/normal.fnt", 400, 0));
        // Line i takes user i + 1 and the last line wraps to user 0, so a line is never rebuilt
        // with the user it was created for.
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->setUser(users[(i + 1) % users.size()], false);
        benchmark::DoNotOptimize(lines.back()->getNickLabel());
    }
    state.counters["lines"] = 1000;
}
BENCHMARK(BM_1000UserLinesBuiltAndRebuilt)->Unit(benchmark::kMillisecond);

struct CountingObserver final : GUIEffectsListListener {
    void onEffectAdded(const FightEffectVO*) override { ++calls; }
    void onEffectRemoved(const FightEffectVO*) override { ++calls; }
    void onEffectChanged(const FightEffectVO*) override { ++calls; }
    long calls = 0;
};

void BM_1000EffectsPushedWithTwoObservers(benchmark::State& state) {
    AmfLongMap<ItemTpl> tpls;
    // The first `tpls[9120]` inserts the record and the next line fills the same one. The effects
    // below refer to it by this id.
    tpls[9120].m_fields.setInt(0, 9120);
    tpls[9120].m_fields[21] = std::string("test_red.png");  // "picture"
    World::getInstance()->setItemTpls(std::move(tpls));
    std::map<int, std::shared_ptr<FightEffectVO>> effects;
    for (int id = 1; id <= 1000; ++id) {
        auto effect = std::make_shared<FightEffectVO>();
        effect->setId(id);
        effect->setItemTplId(9120);
        effect->setTargetId(7);
        effects[id] = effect;
    }
    auto strip = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
    auto list = GUIEffectsList::create(strip);
    auto first = std::make_shared<CountingObserver>();
    auto second = std::make_shared<CountingObserver>();
    list->addListener(first);
    list->addListener(second);
    for (auto _ : state) {
        // The same map is pushed in each iteration, and nothing here empties the list in between.
        list->showEffects(effects, true);
        benchmark::DoNotOptimize(strip->getBuffCount());
    }
    state.counters["effects"] = 1000;
    // Read after the loop, so this is the total over the iterations of the run, not a figure for
    // one push.
    state.counters["observer_calls"] = static_cast<double>(first->calls + second->calls);
    World::getInstance()->setItemTpls(AmfLongMap<ItemTpl>());
}
BENCHMARK(BM_1000EffectsPushedWithTwoObservers)->Unit(benchmark::kMillisecond);

}  // namespace

// The BENCHMARK macros registered the cases during static initialisation, before main starts the
// runner.
int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "team lists bench", kWidth, kHeight,
                                          qm::bench::Screen::kMain);
}
