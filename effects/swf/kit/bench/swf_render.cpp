// Drawing movies: the tessellation of one shape of 10,000 edges, and one frame displaying 1,000
// small shapes through the render handler under llvmpipe with the draw calls it makes. Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/bench/BenchGLWindow.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_tesselate.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "tests/support/SwfWriter.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"

namespace {

// The window and the movie share this size, so the grid of the display benchmark, whose last
// square ends at 790 x 500 pixels, stays in view.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Opens nothing. The movie comes from memory, yet load_movie_from_buffer answers null while no
// opener is registered.
tu_file* noFile(const char*) {
    return nullptr;
}

/// A star of 5,000 points: 10,000 straight edges, a concave outline.
void BM_TessellateShapeOf10000Edges(benchmark::State& state) {
    gameswf::smart_ptr<gameswf::shape_character_def> shape(new gameswf::shape_character_def(1));
    gameswf::path p;
    p.m_fill1 = 1;
    constexpr int kPoints = 5000;
    // Runs one step past the last point: i = 0 sets the start (6000, 0) and adds no edge, and i =
    // 10,000 rounds to that same point, so the 10,000 edges close the outline.
    for (int i = 0; i <= 2 * kPoints; ++i) {
        const double a = 2 * M_PI * i / (2 * kPoints);
        const double r = i % 2 ? 4000 : 6000;
        const auto x = static_cast<float>(std::lround(r * std::cos(a))),
                   y = static_cast<float>(std::lround(r * std::sin(a)));
        if (i == 0) {
            p.m_ax = x;
            p.m_ay = y;
            continue;
        }
        gameswf::edge e;
        // A control point equal to the end point makes the edge straight.
        e.m_cx = e.m_ax = x;
        e.m_cy = e.m_ay = y;
        p.m_edges.push_back(e);
    }
    // Copies the path, so p still has its edges for the counter after the timed loop.
    shape->m_paths.push_back(p);
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = gameswf::tesselate_shape(*shape);
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["edges"] = static_cast<double>(p.m_edges.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TessellateShapeOf10000Edges)->Unit(benchmark::kMillisecond);

/// 1,000 squares of 10 x 10 pixels in a grid, solid and gradient filled, some outlined.
void BM_DisplayThousandSmallShapes(benchmark::State& state) {
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    swftest::SwfWriter w(kWidth, kHeight);
    using swftest::Fill;
    using swftest::Record;
    Fill gradient = Fill::gradient(0x10, {{0, 0xFF0000FF}, {255, 0x0000FFFF}});
    // A gradient runs from -16384 to 16384 in its own space; this scale takes 16384 to 100,
    // matching the square drawn from -100 to 100.
    gradient.matrix.a = gradient.matrix.d = 200.0 / 32768.0;
    w.shape(1, swftest::Rect{0, 200, 0, 200}, {Fill::solid(200, 100, 50)}, {swftest::Line()},
            {Record::moveTo(0, 0, -1, 1, 1), Record::lineTo(200, 0), Record::lineTo(0, 200),
             Record::lineTo(-200, 0), Record::lineTo(0, -200)});
    w.rectShape(2, -100, -100, 200, 200, gradient);
    // 40 columns by 25 rows at a pitch of 400 twips, which is 20 pixels. Odd i places the outlined
    // solid square, even i the gradient one.
    for (int i = 0; i < 1000; ++i)
        w.placeAt(i + 1, i % 2 ? 1 : 2, (i % 40) * 20 * 20, (i / 40) * 20 * 20 + 200);
    w.showFrame();
    const swftest::Bytes bytes = w.finish();
    auto owner = std::make_shared<gameswf::player>();
    // Set before the load, because is_loaded is asked right after it and a loader thread might
    // still be parsing then.
    gameswf::player::set_use_separate_thread(false);
    auto movie = gameswf::load_movie_from_buffer(owner, bytes.data(), bytes.size(), "bench.swf");
    if (!movie || !movie->is_loaded()) {
        state.SkipWithError("movie did not load");
        return;
    }
    auto root = movie->create_instance();
    root->set_background_alpha(0);
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    // Both matrix stacks are pushed here and popped after the loop, leaving the shared GL state as
    // it was found.
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    gl.pushMatrix();
    gl.loadIdentity();
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    gl.pushMatrix();
    gl.loadIdentity();
    long calls = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        // The handler's counter keeps growing, so one frame's calls are a difference; the last
        // frame's figure is reported.
        const long before = handler.get_draw_calls();
        root->display();
        // Waits for the rasteriser, so the measured time covers drawing and not just issuing the
        // calls.
        glFinish();
        calls = handler.get_draw_calls() - before;
    }
    gl.popMatrix();
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    gl.popMatrix();
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    state.counters["draw_calls"] = static_cast<double>(calls);
    // The instance and the movie go first, so their teardown still runs with a render handler
    // installed.
    root.reset();
    movie = nullptr;
    gameswf::set_render_handler(nullptr);
}
BENCHMARK(BM_DisplayThousandSmallShapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window comes before any benchmark because the display benchmark issues GL calls.
    qm::bench::BenchGLWindow window("swf bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    gameswf::register_file_opener_callback(noFile);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    gameswf::register_file_opener_callback(nullptr);
    return 0;
}
