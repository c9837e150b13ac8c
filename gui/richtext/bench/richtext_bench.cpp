// setText of a rich-text view: a 200-byte chat line holding a user, an item and a money element,
// and a 5 KB text of plain words and tags. Needs a display: run under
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
#include "engine/platform/Platform.h"
#include "gui/richtext/GUIRichTextView.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

std::string chatLine() {
    std::string line =
        "<b>{user Ратибор,0,0xA40001}</b>: *#163384 продаю {item 1204} за {money 125050}, торг у фонтана "
        "до вечера, пишите в приват";
    while (line.size() < 200) line += " да";
    return line.substr(0, 200);
}

std::string longText() {
    std::string text;
    const char* pieces[] = {
        "Старый ", "<b>мост</b> ", "через ", "реку ",     "<font color=#7E3B30>давно</font> ",
        "не ",     "чинили, ",     "и ",     "караваны ", "идут ",
        "в ",      "обход.\n"};
    for (int i = 0; text.size() < 5 * 1024; ++i) text += pieces[i % 12];
    return text;
}

void setTextLoop(benchmark::State& state, const std::string& text) {
    auto view = GUICustomRichTextView::create(400.f, 0.f);
    for (auto _ : state) {
        view->setText(text, 0, true);
        benchmark::DoNotOptimize(view->getContent());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_SetTextChatLine(benchmark::State& state) {
    setTextLoop(state, chatLine());
}
BENCHMARK(BM_SetTextChatLine)->Unit(benchmark::kMicrosecond);

void BM_SetTextLongPlainAndTags(benchmark::State& state) {
    setTextLoop(state, longText());
}
BENCHMARK(BM_SetTextLongPlainAndTags)->Unit(benchmark::kMillisecond);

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
