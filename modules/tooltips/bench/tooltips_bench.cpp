// Costs of the tooltips: 1,000 show and hide cycles of a text tooltip on the main screen's
// manager, and 10,000 follow-the-pointer updates of a shown one; with the installed GUI atlas, so
// that the panel is built as in the game. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/bench/BenchGLWindow.h"
#include "gui/bench/InstalledGuiAtlas.h"
#include "base/CCData.h"
#include "core/utils/Plist.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/nodes/CCTouch.h"
#include "gui/Tileset.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

const EventParams& hint() {
    static const EventParams params{{"type", std::string("text")},
                                    {"text", std::string("Щит героя северных гор: защита 12, вес 3")}};
    return params;
}

void BM_ShowAndHideTextTooltip(benchmark::State& state) {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->refreshHud();
    auto anchor = GUIWidget::create();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int number = gui->showAlt(anchor.get(), hint());
            gui->hideAlt(number);
        }
    }
    World::getInstance()->setMainGUI(nullptr);
}
BENCHMARK(BM_ShowAndHideTextTooltip)->Unit(benchmark::kMillisecond);

void BM_FollowThePointer(benchmark::State& state) {
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    gui->refreshHud();
    gui->showAlt(nullptr, hint());
    auto alt = gui->getAltManager()->getAlt();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            World::getInstance()->onTouchHover(std::make_shared<CCTouch>(
                static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight)));
            alt->update(1.f / 60.f);
        }
        benchmark::DoNotOptimize(alt->getLeft());
    }
    World::getInstance()->setMainGUI(nullptr);
}
BENCHMARK(BM_FollowThePointer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LC_ALL", "ru_RU.UTF-8", 1);  // bitmap fonts
    qm::bench::BenchGLWindow window("tooltips bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::bench::loadInstalledGuiAtlas()) {
        std::fprintf(stderr, "the GUI atlas is missing\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
