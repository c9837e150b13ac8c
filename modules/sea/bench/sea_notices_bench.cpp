// The sea battle's HUD layer with 200 floating notices alive at once (damage digits and banners,
// each finished one replaced by a new one) on a 1920 x 1080 main screen: the layer's update per
// frame at 60 frames a second, and the frame's drawing. Needs a display: run under
// xvfb-run -a -s "-screen 0 1920x1080x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "tests/support/TestAtlas.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr std::size_t kAlive = 200;
constexpr float kFrame = 1.f / 60;

/// The i-th notice: damage digits (white, yellow, burning) or one of the banners.
core::Amf notice(int i) {
    core::Amf n;
    n.setKind(core::AmfKind::Array);
    n["x"] = 100 + (i * 37) % (kWidth - 200);
    n["y"] = 100 + (i * 53) % (kHeight - 200);
    switch (i % 5) {
        case 0: n["dmg"] = 100 + i % 900; break;
        case 1: n["dmg"] = 60; n["colorize"] = true; break;
        case 2: n["dmg"] = 5; n["dot"] = true; break;
        case 3: n["picture"] = "target"; break;
        default: n["picture"] = "round"; n["digits"] = std::to_string(i % 12 + 1); break;
    }
    return n;
}

void BM_SeaNoticesUpdate(benchmark::State& state) {
    auto layer = std::make_shared<GUISeaFightWidgets>();
    layer->init();
    int next = 0;
    for (std::size_t i = 0; i < kAlive; ++i) layer->updateProgress(notice(next++));
    double updateSeconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        layer->updateTree(kFrame);
        updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
        state.PauseTiming();
        while (layer->getNotices()->getChildren().size() < kAlive) layer->updateProgress(notice(next++));
        state.ResumeTiming();
    }
    state.counters["notices"] = static_cast<double>(layer->getNotices()->getChildren().size());
    state.counters["update_us_per_frame"] = frames ? updateSeconds * 1e6 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SeaNoticesUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SeaNoticesDraw(benchmark::State& state) {
    auto layer = std::make_shared<GUISeaFightWidgets>();
    layer->init();
    for (std::size_t i = 0; i < kAlive; ++i) layer->updateProgress(notice(static_cast<int>(i)));
    layer->updateTree(kFrame * 6);  // visible
    for (auto _ : state) layer->visit();
}
BENCHMARK(BM_SeaNoticesDraw)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = [](MainGUI& gui) {
        gui.setSize(kWidth, kHeight);
        CommandSender::setSendSink([](const core::Amf&, bool) { return 1; });
    };
    run.after = [] { CommandSender::setSendSink(nullptr); };
    return qm::bench::runModuleBenchmarks(argc, argv, "sea notices bench", kWidth, kHeight, run);
}
