// One keystroke into a multi-line text field holding 2,000 UTF-16 units: the insertion, the
// label's new layout and its caret. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/platform/Platform.h"
#include "gui/richtext/GUIRichTextEdit.h"

using namespace cocos2d;

namespace {

// The window is made with the size below before any benchmark runs, because the field is created
// with a bitmap font inside the benchmark body.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr std::size_t kUnits = 2000;

std::u16string content() {
    const char16_t* words[] = {u"Старый ", u"мост ", u"через ", u"реку ", u"давно ", u"не ", u"чинили. "};
    std::u16string text;
    // One round of the seven words is 40 units, so 50 rounds reach 2000 exactly; resize cuts the
    // excess only when kUnits is no multiple of that.
    for (int i = 0; text.size() < kUnits; ++i) text += words[i % 7];
    text.resize(kUnits);
    return text;
}

void BM_KeystrokeIntoMultiLineField(benchmark::State& state) {
    auto edit = GUIRichTextEdit::create("static/data/font/normal.fnt", 600, 0);
    edit->applyPanelStyle();
    edit->attachWithIME();
    const std::u16string base = content();
    auto ime = CCIMEDispatcher::getInstance();
    for (auto _ : state) {
        // The reset stays out of the timing, and without it each pass would insert into a text one
        // unit longer than the last.
        state.PauseTiming();
        edit->setWideText(base);
        state.ResumeTiming();
        // The length is in bytes: this letter takes two in UTF-8 but adds one UTF-16 unit.
        ime->dispatchInsertText("ж", 2);
        benchmark::DoNotOptimize(edit->getCaret());
    }
    // Read after the last insertion with no reset in between, so an accepted letter makes it 2001.
    state.counters["units"] = static_cast<double>(edit->getWideText().size());
    edit->detachWithIME();
}
BENCHMARK(BM_KeystrokeIntoMultiLineField)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LC_ALL", "ru_RU.UTF-8", 1);  // bitmap fonts
    qm::bench::BenchGLWindow window("rich text bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
