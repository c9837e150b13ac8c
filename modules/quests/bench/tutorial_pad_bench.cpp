// A main screen frame (update and draw, milliseconds) with the tutorial pad shown: its 1120 x 720
// mask and three pulsing blocks, against the same screen without the pad. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/GUITutorialPad.h"
#include "modules/quests/TutorialManager.h"
#include "records/Settings.h"
#include "records/Tutorial.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

void frame(MainGUI& gui) {
    gui.updateTree(1.f / 60);
    gui.visit();
}

void BM_MainScreenFrame(benchmark::State& state) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const bool withPad = state.range(0) != 0;
    if (withPad) {
        TutorialManager::getInstance()->startTutorial("bench", true);
        for (int i = 0; i < 120; ++i) frame(*gui);  // every block revealed
    }
    for (auto _ : state) frame(*gui);
    state.counters["blocks"] = withPad ? static_cast<double>(gui->getTutorialPad()->getBlocks().size()) : 0.0;
    TutorialManager::getInstance()->stop();
}
BENCHMARK(BM_MainScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

/// The tutorial and its three tips (the chat, the bottom panel, the button panel) in the world.
void setUpTutorials() {
    World* world = World::getInstance();
    Settings settings;
    settings.m_fields[92] = 0.7;
    world->setSettings(std::move(settings));
    AmfMap<Tutorial> tutorials;
    tutorials.emplace("bench", Tutorial(object({{"description", "Три цели"}, {"relativeX", 0.5}, {"relativeY", 0.5}})));
    world->setClientTutorials(std::move(tutorials));
    AmfMap<TutorialTip> tips;
    const char* targets[] = {"chat", "bottomPanel", "buttonPanel"};
    for (int i = 0; i < 3; ++i) {
        const std::string code = "tip" + std::to_string(i);
        tips.emplace(code, TutorialTip(object({{"code", code}, {"tutorialId", "bench"}, {"order", i},
                                               {"targetCode", targets[i]}, {"clientData", "animate:true, glow:1"}})));
    }
    world->setClientTutorialTips(std::move(tips));
}

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] { setUpTutorials(); };
    run.screen = qm::bench::Screen::kMain;
    run.setUp = qm::bench::enterWorldState;
    return qm::bench::runModuleBenchmarks(argc, argv, "tutorial pad bench", kWidth, kHeight, run);
}
