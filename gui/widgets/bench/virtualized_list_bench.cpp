// A virtualized list of 100,000 rows glided through for 10 s of frames at 60 Hz, each frame an
// update and a draw: the rows live in the content frame, the provider's getItem calls per frame
// and the milliseconds per frame are printed as counters. Also 10,000 log records per second
// through the log records provider, paused and not. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "gui/widgets/LogRecordsProvider.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

class CountingRows final : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    int getCount() override { return 100000; }
    std::shared_ptr<GUIWidget> getItem(const int& index) override {
        ++calls;
        if (index < 0 || index >= 100000) return nullptr;
        auto row = GUIWidget::create();
        row->setSize(380, 24);
        return row;
    }
    void clear() override {}
    long calls = 0;
};

void BM_GlideThroughLongList(benchmark::State& state) {
    auto root = GUIFrame::create(kWidth, kHeight);
    auto rows = std::make_shared<CountingRows>();
    auto list = GUIVirtualizedListPanel::create(rows, 24, 10, 10, false, false);
    list->setSize(400, 600);
    root->addChild(list);
    constexpr float dt = 1.f / 60.f;
    constexpr int kFrames = 600;  // 10 s
    double seconds = 0.0;
    long frames = 0;
    long liveRows = 0;
    for (auto _ : state) {
        rows->calls = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            // The pointer drags 20 px per frame, the way a long swipe does.
            list->setScrollPosition(list->getScrollPosition() + 20);
            root->updateTree(dt);
            root->visit();
            liveRows += list->getContent()->getChildCount();
        }
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += kFrames;
    }
    state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["live_rows"] =
        frames > 0 ? static_cast<double>(liveRows) / static_cast<double>(frames) : 0.0;
    state.counters["getItem_per_frame"] = static_cast<double>(rows->calls) / kFrames;
}
BENCHMARK(BM_GlideThroughLongList)->Unit(benchmark::kMillisecond);

void BM_LogRecords(benchmark::State& state) {
    auto provider = std::make_shared<LogRecordsProvider>(10000);
    provider->setPaused(state.range(0) != 0);
    auto list = GUIVirtualizedListPanel::create(provider, 10, 10, 10, false, false);
    list->setSize(400, 600);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            auto record = std::make_shared<Varnok::Log::Record>(1.0);
            record->setSourceString("bench");
            record->setMessage("a record of the benchmark");
            EventParams params;
            params["record"] = record;
            Model::getInstance()->dispatch(BusEvent::kLogRecord, params);
            if (i % 167 == 0) list->update(1.f / 60.f);  // one frame per 1/60 s of records
        }
    }
    state.counters["kept"] = provider->getCount();
}
BENCHMARK(BM_LogRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("virtualized list bench", kWidth, kHeight);
    if (!window.ok()) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
