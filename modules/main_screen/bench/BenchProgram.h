#pragma once
// The program around a module's benchmarks: a window titled for them with the test atlas and,
// where they need one, a main screen set on the world for their run and dropped after it. Needs
// a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace qm::bench {

enum class Screen { kNone, kMain };

/// What a module's benchmarks need around their run, in the order it happens.
struct ModuleRun {
    /// Right after the window opens (hooks, GL call wrappers, world tables).
    std::function<void()> before;
    /// The test atlas is loaded (the program ends with 1 when it cannot be).
    bool atlas = true;
    Screen screen = Screen::kNone;
    /// Sees the main screen before the benchmarks start (only with Screen::kMain).
    std::function<void(MainGUI&)> setUp;
    /// After the benchmarks, while the main screen is still set.
    std::function<void()> after;
};

/// Runs the benchmarks named on the command line around `run`; 1 when the window or the atlas
/// cannot be made.
inline int runModuleBenchmarks(int argc, char** argv, const char* title, int width, int height,
                               const ModuleRun& run) {
    BenchGLWindow window(title, width, height);
    if (!window.ok()) return 1;
    if (run.before) run.before();
    if (run.atlas && !qm::test::loadTestAtlas()) return 1;
    std::shared_ptr<MainGUI> gui;
    if (run.screen == Screen::kMain) {
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        if (run.setUp) run.setUp(*gui);
    }
    Model::getInstance()->flush();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (run.after) run.after();
    if (gui) {
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        Model::getInstance()->flush();
    }
    return 0;
}

/// The same with the test atlas and, with Screen::kMain, the main screen that `setUp` sees.
inline int runModuleBenchmarks(int argc, char** argv, const char* title, int width, int height, Screen screen,
                               const std::function<void(MainGUI&)>& setUp = {}) {
    ModuleRun run;
    run.screen = screen;
    run.setUp = setUp;
    return runModuleBenchmarks(argc, argv, title, width, height, run);
}

/// The main screen's world state made current, as the game does when it enters (loading, then the
/// world).
inline void enterWorldState(MainGUI& gui) {
    gui.setState(MainGUI::kStateLoading);
    gui.setState(MainGUI::kStateWorld);
}

/// The registry of the main screen's windows rebuilt and its bars drawn, as after an entry.
inline void rebuildScreen(MainGUI& gui) {
    gui.rebuildRegistry();
    gui.refreshHud();
}

}  // namespace qm::bench
