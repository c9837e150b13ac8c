// The fight scene: one frame of 50 live floating numbers (their update and draw), and one frame of
// the two duels with four bodies drawn through their canvases (update and draw). The bodies are
// named bodies written by the body-file writer and served from memory as the resource manager
// would serve them (bus event 293). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/utils/Random.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/textures/ZipUtils.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "tests/support/TestAtlas.h"
#include "modules/fight/scene/bench/FightBenchSupport.h"
#include "tests/support/TestBodies.h"
#include "world/World.h"

using namespace cocos2d;
namespace {

using namespace qm::bench;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSymbols = 50;
constexpr int kBotTpl = 1;
const char* const kBodyPath = "fighters/bench_body.tar";

/// A body of five parts over "idle" (24 steps) and "attack_1" (14).
bodies::Bytes benchBody() {
    return skeletonBody({5, 60, 35, 90, 200, -40.f, 16.f, 60.f, 20.f}, {{"idle", 24, {}}, {"attack_1", 14, {}}});
}

void setUpWorld() {
    AmfLongMap<BotTpl> bots;
    bots[kBotTpl] = BotTpl(object({{"id", kBotTpl}, {"fightSwfMobile", kBodyPath}, {"fightPreloader", "male"}}));
    World::getInstance()->setBotTpls(std::move(bots));
    bodyFiles()[kBodyPath] = benchBody();
    serveBodyFiles();
    for (int id = 1; id <= 4; ++id)
        FightModel::getInstance()->getUsers().addUser(
            FightUserVO::create(BaseEvent::create(object({{"id", id}, {"team", 1 + id % 2}, {"botTplId", kBotTpl}}), 49)));
}

void frame(CCNode& root) {
    BackgroundTasks::getInstance()->update(1.f / 60.f);
    Updater::getInstance()->update(1.f / 60.f);
    Model::getInstance()->flush();
    root.updateTree(1.f / 60.f);
}

void BM_FiftyFloatingNumbers(benchmark::State& state) {
    Utils::srand(11);
    auto root = CCNode::create();
    std::vector<std::shared_ptr<FlightSymbols>> symbols;
    core::Amf hit = object({{"hp", -1234}, {"evt", "damage"}, {"targetId", 7}});
    for (int i = 0; i < kSymbols; ++i) {
        auto symbol = FlightSymbols::create(hit, i % 2 == 0 ? 1 : -1, 200.f);
        symbol->setPosition(200 + 12 * i, 100, 33);
        root->addChild(symbol);
        symbols.push_back(symbol);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        root->updateTree(1.f / 60.f);
        root->visit();
        glFinish();
        state.PauseTiming();
        for (auto& symbol : symbols)
            if (symbol->isFinished()) {
                root->removeChild(symbol);
                symbol = FlightSymbols::create(hit, 1, 200.f);
                root->addChild(symbol);
            }
        state.ResumeTiming();
    }
    FlightSymbols::clearCounts();
}
BENCHMARK(BM_FiftyFloatingNumbers)->Unit(benchmark::kMicrosecond);

void BM_TwoDuelsOfFourBodies(benchmark::State& state) {
    DuelsOnScene duels;
    const auto& root = duels.root;
    const auto& nodes = duels.nodes;
    for (int i = 0; i < 4; ++i) nodes[i]->load(i + 1);
    if (!duels.loadBodies([&] { frame(*root); })) state.SkipWithError("a body did not load");
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        root->updateTree(1.f / 60.f);
        root->visit();
        glFinish();
    }
    for (const auto& node : nodes) node->clear();
}
BENCHMARK(BM_TwoDuelsOfFourBodies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("fight scene bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    Utils::setCCZInflater(&inflateCCZBuffer);
    qm::test::loadTestAtlas();  // the GUI atlas with the floating numbers' frames
    setUpWorld();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    FightModel::getInstance()->reset();
    FighterReads::setReader(nullptr);
    BinaryBattleManager::getInstance()->clear();
    return 0;
}
