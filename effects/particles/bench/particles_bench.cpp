// One frame of 100 playing particle effects of 500 particles each (update, then render through
// the OpenGL device), with the draw calls it takes. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "effects/particles/MagicEmitter.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/engine/PtcFile.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kEffects = 100;
constexpr int kParticles = 500;

/// The device, counting its draw calls.
class CountingDevice : public MP_Device_WRAP {
public:
    using MP_Device_WRAP::MP_Device_WRAP;
    void drawTriangles(int firstIndex, int indexCount) override {
        ++draws;
        MP_Device_WRAP::drawTriangles(firstIndex, indexCount);
    }
    long long draws = 0;
};

/// An endless effect that bursts its 500 untextured particles at once and keeps them for a minute.
particles::PtcFile benchFile() {
    particles::PtcFile file;
    particles::PtcEmitter e;
    e.name = "bench";
    e.blend = 1;
    particles::PtcType t;
    t.burst = kParticles;
    t.maxAlive = kParticles;
    t.lifeMin = t.lifeMax = 60.f;
    t.speedMin = 5.f;
    t.speedMax = 40.f;
    t.spread = 360.f;
    t.sizeStart = 6.f;
    t.sizeEnd = 2.f;
    t.spin = 90.f;
    t.colorStart = {{255, 200, 80, 200}};
    t.colorEnd = {{255, 60, 20, 0}};
    e.types.push_back(t);
    file.emitters.push_back(e);
    return file;
}

void BM_ParticleFrame(benchmark::State& state) {
    CountingDevice device(kWidth, kHeight);
    device.create();
    MP_Manager& manager = MP_Manager::getInstance();
    manager.clear();
    manager.configure(&device);
    manager.loadFile(benchFile());
    manager.closeFiles();
    auto root = CCNode::create();
    for (int i = 0; i < kEffects; ++i) {
        auto node = MagicEmitter::create("bench", 0, 0);
        node->setPosition(
            CCPoint(static_cast<float>((i * 97) % kWidth), static_cast<float>((i * 61) % kHeight)));
        node->setState(1, false);
        root->addChild(node);
    }
    root->updateTree(1.f / 60.f);  // the bursts
    device.draws = 0;
    for (auto _ : state) {
        root->updateTree(1.f / 60.f);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        glFinish();
    }
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(device.draws) / static_cast<double>(state.iterations()));
    state.counters["particles"] = benchmark::Counter(kEffects * kParticles);
    state.SetItemsProcessed(state.iterations() * kEffects * kParticles);
    root.reset();
    device.destroy();
    manager.clear();
}

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("particles bench", kWidth, kHeight);
    if (!window.ok()) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    return 0;
}
