// Costs of the diplomacy tab: the war info frame's countdown label writes per second over 10 s of
// frames, the war history filled with 200 records, and the alliance candidates of a list of 300
// clans (cells are built only for the rows the table shows). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/clans/GUIAlliancesFrame.h"
#include "modules/clans/GUIClanWarFrames.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/ClanRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

core::Amf record(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& member : members) out[member.first] = member.second;
    return out;
}

// Returns a reference into the shared user, so whatever a benchmark puts there stays after it
// ends. The clear drops what the previous one left before the id, kind, level and title are set
// again.
ClanVO& ownClan() {
    ClanVO& clan = World::getInstance()->getUserVO()->getData().m_clan;
    clan.clear();
    clan.setId(7);
    clan.setKind(1);
    clan.setLevel(3);
    clan.setTitle("Свои");
    return clan;
}

void BM_WarCountdownLabelWritesPerSecond(benchmark::State& state) {
    ClanVO& clan = ownClan();
    OppClanType enemy;
    enemy.setId(9);
    enemy.setTitle("Чужие");
    enemy.setWarOpponent(true);
    clan.getInWar() = enemy;
    long writes = 0;
    for (auto _ : state) {
        // Set afresh in each round because the frames below move the server clock by ten seconds.
        // With a single setting before the loop, the tenth round would reach the start of the war
        // and the countdown would no longer be the same one.
        clan.setClanWarStartTime(getServerTime() + 100);
        clan.setClanWarFinishTime(getServerTime() + 86400);
        auto frame = std::make_shared<GUIWarInfoFrame>(1200);
        frame->init();
        // Ten seconds of frames at 30 per second, the server clock moving with them.
        for (int i = 0; i < 300; ++i) {
            // The clock moves first, so the frame's update in the same step already sees the new
            // time.
            CommandSender::getInstance()->update(1.f / 30);
            frame->update(1.f / 30);
        }
        // Assigned, not summed: each round has its own frame, so the value is that of one
        // ten-second run, and the division by 10 below gives the rate per second whatever the
        // number of rounds.
        writes = frame->getCountdownWrites();
    }
    state.counters["label writes per s"] = static_cast<double>(writes) / 10.0;
    // Takes the war out of the shared clan again.
    clan.clear();
}
BENCHMARK(BM_WarCountdownLabelWritesPerSecond)->Unit(benchmark::kMillisecond);

void BM_HistoryFillTwoHundred(benchmark::State& state) {
    ownClan();
    AmfLongMap<History> history;
    // The records differ in every field but the kind: the winner alternates, and each start is 977
    // later than the one before, with the finish 86400 after it. Record 1 starts at 1.7e9 + 977
    // and is not won.
    for (int i = 0; i < 200; ++i)
        history[i] = History(record({{"oppClan", record({{"id", i}, {"title", "Клан " + std::to_string(i)}, {"kind", 1}})},
                                     {"winner", i % 2 == 0},
                                     {"started", 1.7e9 + i * 977.0},
                                     {"finished", 1.7e9 + i * 977.0 + 86400},
                                     {"clanWarId", "w-" + std::to_string(i)}}));
    auto frame = std::make_shared<GUIBattleHistoryFrame>(1200);
    frame->init();
    for (auto _ : state) {
        // The frame is made once outside the loop, so only the fill is timed, and from the second
        // round on it runs on a frame that has been filled before.
        frame->fill(history);
        benchmark::DoNotOptimize(frame->getRecords().size());
    }
    // Written by hand, not read from the frame; change it together with the loop bound above.
    state.counters["records"] = 200;
}
BENCHMARK(BM_HistoryFillTwoHundred)->Unit(benchmark::kMillisecond);

void BM_CandidatesOfThreeHundredClans(benchmark::State& state) {
    ownClan();
    core::Amf clans(core::AmfKind::Array);
    // The ids run from 1 to 300 and so include 7, the id ownClan gives the player's clan. The
    // counter at the end is read from the cells, so it shows how many of the 300 really became
    // candidates.
    for (int i = 1; i <= 300; ++i)
        clans[std::to_string(i)] = record({{"id", i}, {"title", "Клан " + std::to_string(i)}, {"kind", 1}, {"level", 5}});
    const AmfLongMap<ClanType> list(clans);
    auto frame = std::make_shared<GUIAlliancesFrame>(1200);
    frame->init();
    for (auto _ : state) {
        // The candidates are read straight after this, so the round counts on the frame handling
        // the event within the dispatch.
        Model::getInstance()->dispatch(BusEvent::kClanList, {{"clans", list}});
        benchmark::DoNotOptimize(frame->getCells()->getCandidates().size());
    }
    state.counters["candidates"] = static_cast<double>(frame->getCells()->getCandidates().size());
}
BENCHMARK(BM_CandidatesOfThreeHundredClans)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = qm::bench::rebuildScreen;
    // The benchmarks fill the clan of the shared user, so it is emptied once they are done.
    run.after = [] { World::getInstance()->getUserVO()->getData().m_clan.clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "clan diplomacy bench", 1600, 900, run);
}
