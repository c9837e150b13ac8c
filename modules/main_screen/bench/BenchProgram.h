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

/// Runs the benchmarks named on the command line; `setUp` sees the main screen before they start
/// (only with Screen::kMain). 1 when the window or the atlas cannot be made.
inline int runModuleBenchmarks(int argc, char** argv, const char* title, int width, int height, Screen screen,
                               const std::function<void(MainGUI&)>& setUp = {}) {
    BenchGLWindow window(title, width, height);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    std::shared_ptr<MainGUI> gui;
    if (screen == Screen::kMain) {
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        if (setUp) setUp(*gui);
    }
    Model::getInstance()->flush();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gui) {
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        Model::getInstance()->flush();
    }
    return 0;
}

}  // namespace qm::bench
