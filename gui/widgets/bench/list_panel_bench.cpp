// A vertical list panel of 1,000 items scrolled by 10,000 scrollTo steps, each followed by a draw
// of the list, so that the culling pass runs over every item at every step; the milliseconds per
// frame (step and draw) are printed as a counter. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/PlatformFiles.h"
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

}  // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display (run under xvfb-run): %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("list panel bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    gl.setMatrixMode(CCGLState::kProjection);
    gl.loadIdentity();
    gl.ortho(0, kWidth, 0, kHeight, -1, 1);
    gl.setMatrixMode(CCGLState::kModelView);
    gl.loadIdentity();
    gl.setDefaultBlendFunc();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    gl.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return 0;
}
