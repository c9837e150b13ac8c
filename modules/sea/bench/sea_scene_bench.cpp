// The sea battle scene on the generated sea location's movie at 1920 x 1080: one set-up of the
// scene, and one frame (update and draw) of the full scene: 30 + 30 holes in their states, every
// gun, target, shield button and shield, and the 18 blows and 3 enemy shields playing. Needs a
// display: run under xvfb-run -a -s "-screen 0 1920x1080x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/CCData.h"
#include "core/events/Model.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "tests/support/SwfWriter.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"

namespace {

// The definition sits in a function static, so the movie's bytes are generated and prepared on the
// first successful call and both benchmarks then share the result.
std::shared_ptr<TSWFDefinition> seaMovie() {
    static std::shared_ptr<TSWFDefinition> definition;
    if (!definition) {
        const auto bytes = qm::devcontent::swfSeaBattleMovie();
        definition = TAnimationsManager::getInstance()->getDefinition(
            cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()), "swf/areas/sea_battle.swf");
        definition->prepare();
    }
    return definition;
}

// Restarts just the blows and shields that are absent or have finished. One still in progress runs
// on, so a call before each update keeps the whole set playing without cutting an animation short.
// Indices start at 1, and the null test has to come before the look at the animation.
void playEverything(AreaSeaFight& scene) {
    for (int i = 1; i <= AreaSeaFight::BLOW_COUNT; ++i) {
        if (auto blow = scene.getPlayerBlow(i); !blow || blow->getAnimation()->isFinished()) scene.playPlayerBlow(i);
        if (auto blow = scene.getEnemyBlow(i); !blow || blow->getAnimation()->isFinished()) scene.playEnemyBlow(i);
    }
    for (int i = 1; i <= AreaSeaFight::PART_COUNT; ++i)
        if (auto shield = scene.getEnemyShield(i); !shield || shield->getAnimation()->isFinished())
            scene.playEnemyShield(i);
}

void BM_SeaSceneSetup(benchmark::State& state) {
    auto scene = std::make_shared<AreaSeaFight>();
    scene->init();
    // The same scene is set up again on each iteration, so from the second one on the time is that
    // of a scene that has been set up before.
    for (auto _ : state) scene->setup(seaMovie());
}
BENCHMARK(BM_SeaSceneSetup)->Unit(benchmark::kMillisecond);

void BM_SeaSceneFrame(benchmark::State& state) {
    auto scene = std::make_shared<AreaSeaFight>();
    scene->init();
    scene->setSize(1920, 1080);
    scene->setup(seaMovie());
    const char* const states[] = {"small", "medium", "large", "damp", "empty"};
    for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i) {
        // The offset of 2 gives the two ships different states at the same index: hole 1 is
        // "medium" for the player and "damp" for the enemy, hole 5 is "small" and "large".
        scene->getPlayerHole(i)->setState(states[i % 5], false);
        scene->getEnemyHole(i)->setState(states[(i + 2) % 5], false);
    }
    for (int i = 1; i <= AreaSeaFight::PART_COUNT; ++i) {
        scene->getTarget(i)->setShown(true);
        scene->getTarget(i)->setActive(true);
        scene->getShieldButton(i)->setShown(true);
        scene->getShieldButton(i)->setActive(true);
        scene->getPlayerShield(i)->activate();
    }
    scene->showRepairIcons();
    for (auto _ : state) {
        playEverything(*scene);
        // The step is a constant 1/60 however long the frame took, so the animations advance with
        // the iteration count and not with the speed of the machine.
        scene->update(1.f / 60);
        scene->draw();
        // glFinish() blocks until the GL commands are complete; without it the time could cover
        // little more than queueing them.
        glFinish();
    }
}
BENCHMARK(BM_SeaSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] { gameswf::player::set_use_separate_thread(false); };
    run.atlas = false;
    run.after = [] { Model::getInstance()->flush(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "sea scene bench", 1920, 1080, run);
}
