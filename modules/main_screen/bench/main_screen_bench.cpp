// Costs of the main screen's window registry with its 119 world windows: the world pass of the
// state change 3 -> 4, the teardown of 4 -> 3, and the HUD refresh of 4 -> 5. Each reports its
// time in milliseconds and in frames of 1/60 s ("frames"). BM_IdleWorldUpdate times the update
// pass of an idle world frame. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "world/World.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

/// Times the change from `from` to `to` (set up again before every round).
template <class Setup, class Change>
void timeChange(benchmark::State& state, Setup setup, Change change) {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    double seconds = 0.0;
    for (auto _ : state) {
        setup(*gui);
        const auto start = std::chrono::steady_clock::now();
        change(*gui);
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    state.counters["frames"] = benchmark::Counter(seconds * 60.0, benchmark::Counter::kAvgIterations);
    gui->setState(MainGUI::kStateTornDown);
    World::getInstance()->setMainGUI(nullptr);
}

void BM_WorldPass(benchmark::State& state) {
    timeChange(
        state, [](MainGUI& gui) { gui.setState(MainGUI::kStateLoading); },
        [](MainGUI& gui) { gui.setState(MainGUI::kStateWorld); });
}
BENCHMARK(BM_WorldPass)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WorldTeardown(benchmark::State& state) {
    timeChange(
        state,
        [](MainGUI& gui) {
            gui.setState(MainGUI::kStateLoading);
            gui.setState(MainGUI::kStateWorld);
        },
        [](MainGUI& gui) { gui.setState(MainGUI::kStateLoading); });
}
BENCHMARK(BM_WorldTeardown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RefreshHudEnteringAFight(benchmark::State& state) {
    timeChange(
        state,
        [](MainGUI& gui) {
            if (gui.getState() != MainGUI::kStateWorld) {
                gui.setState(MainGUI::kStateLoading);
                gui.setState(MainGUI::kStateWorld);
            }
        },
        [](MainGUI& gui) {
            gui.setState(MainGUI::kStateFight);
            gui.setState(MainGUI::kStateWorld);
        });
}
BENCHMARK(BM_RefreshHudEnteringAFight)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The update pass of one idle frame of the world state, every window closed but the HUD's.
void BM_IdleWorldUpdate(benchmark::State& state) {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    for (int i = 0; i < 10; ++i) gui->updateTree(1.f / 60.f);  // the openings' follow-ups settle
    for (auto _ : state) gui->updateTree(1.f / 60.f);
    gui->setState(MainGUI::kStateTornDown);
    World::getInstance()->setMainGUI(nullptr);
}
BENCHMARK(BM_IdleWorldUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] {
        // No directory fetch leaves the machine.
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
    };
    run.atlas = false;
    return qm::bench::runModuleBenchmarks(argc, argv, "main screen bench", kWidth, kHeight, run);
}
