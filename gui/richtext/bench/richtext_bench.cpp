// setText of a rich-text view: a 200-byte chat line holding a user, an item and a money element,
// and a 5 KB text of plain words and tags. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/PlatformFiles.h"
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
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);  // bitmap fonts
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display (run under xvfb-run): %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("rich text bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    Platform::setResourcePath(Platform::getExecutableFolder());
    if (loadGLEntryPoints() != 0) {
        std::fprintf(stderr, "GL entry points missing\n");
        return 1;
    }
    CCDirector::getInstance()->setWinSize(CCSize(kWidth, kHeight));
    CCGLState& gl = CCGLState::getInstance();
    glViewport(0, 0, kWidth, kHeight);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gl.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return 0;
}
