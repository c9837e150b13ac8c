// A vertical list panel of 1,000 items scrolled by 10,000 scrollTo steps, each followed by a draw
// of the list, so that the culling pass runs over every item at every step; the milliseconds per
// frame (step and draw) are printed as a counter. Then lists of 100 to 10,000 rows that take a row
// at one end and drop one at the other, a frame each. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIListPanel.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kItems = 1000;
constexpr int kSteps = 10000;

void BM_ScrollAndCullLongList(benchmark::State& state) {
    auto root = GUIFrame::create(kWidth, kHeight);
    auto list = GUIListPanel::create(false, false);
    list->setSize(400, 600);
    list->setPosition(100, 60, 0x24);
    for (int i = 0; i < kItems; ++i) {
        auto item = GUIWidget::create();
        item->setSize(380, 24);
        list->addItem(item);
    }
    root->addChild(list);
    root->updateTree(0.f);  // the content reports its size
    const int range = list->getMaxScroll();
    double seconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            list->scrollTo((i * 37) % range);
            root->visit();
        }
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kSteps;
    }
    state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["max_scroll"] = static_cast<double>(range);
}
BENCHMARK(BM_ScrollAndCullLongList)->Unit(benchmark::kMillisecond);

/// A list that holds range(0) rows takes one new row at its end and lets its first row go, as
/// a chat line's arrival does, then draws: a vertical list (range(1) 0, the new row shown below
/// the others, the top one removed) or a horizontal one (1). The microseconds a row ("us_per_row",
/// the add, the removal and the frame's cull) must not grow with the rows held.
void BM_RowInRowOutAtTheEnds(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    const bool horizontal = state.range(1) == 1;
    auto root = GUIFrame::create(kWidth, kHeight);
    auto list = GUIListPanel::create(horizontal, false);
    list->setSize(400, 600);
    list->setPosition(100, 60, 0x24);
    list->setStickMode(2);
    const auto row = [horizontal] {
        auto item = GUIWidget::create();
        item->setSize(horizontal ? 24 : 380, horizontal ? 380 : 24);
        return item;
    };
    std::vector<std::shared_ptr<GUIWidget>> rows;
    for (int i = 0; i < held; ++i) rows.push_back(row());
    list->addItems(rows);
    rows.clear();
    root->addChild(list);
    root->updateTree(0.f);
    root->visit();
    double seconds = 0.0;
    long count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            list->addItem(row());
            list->removeItem(list->getItemAt(horizontal ? 0 : list->getItemCount() - 1), true);
            root->updateTree(1.f / 60);
            root->visit();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        count += 100;
    }
    glFinish();
    state.counters["us_per_row"] = count > 0 ? seconds * 1e6 / static_cast<double>(count) : 0.0;
    state.counters["rows"] = list->getItemCount();
    state.counters["stuck"] = list->isStuck() ? 1 : 0;
}
BENCHMARK(BM_RowInRowOutAtTheEnds)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("list panel bench", kWidth, kHeight);
    if (!window.ok()) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
