// A pair change in which both pairs change, on the scene: the player's opponent and the observed
// fighter's opponent stand on their nodes (writer-made skeleton bodies with "idle", "escape" and
// "enter"); the server's message announces both newcomers and names them in one "pairChange".
// Printed: the frames (1/60 s) from its filing to its completion (">>> result"): the escapes,
// then the loads, which wait for the newcomers' entrance when they are not ready (argument 0) and
// bind at once when they are (argument 1, as the double sends its bots); the milliseconds per
// frame. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/log/Logger.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/utils/Random.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/textures/ZipUtils.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/PairChangeCmds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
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
constexpr int kBotTpl = 1;
const char* const kBodyPath = "fighters/pair_body.tar";
// The player (1) and the observed ally (2) against 21 and 22; 23 and 24 come in.
constexpr int kMe = 1, kObserved = 2, kMyOld = 21, kTheirOld = 22, kMyNew = 23, kTheirNew = 24;

/// A body of three parts over "idle", "escape" and "enter".
bodies::Bytes pairBody() {
    return skeletonBody({3, 80, 50, 120, 90, -30.f, 20.f, 60.f, 24.f},
                        {{"idle", 24, {}}, {"escape", 16, {}}, {"enter", 16, {}}});
}

void setUpWorld() {
    AmfLongMap<BotTpl> bots;
    bots[kBotTpl] =
        BotTpl(object({{"id", kBotTpl}, {"fightSwfMobile", kBodyPath}, {"fightPreloader", "male"}}));
    World::getInstance()->setBotTpls(std::move(bots));
    bodyFiles()[kBodyPath] = pairBody();
    serveBodyFiles();
}

// The same fields serve two purposes: setUpFight() turns them into a listed fighter, and
// changeMessage() adds the event name and persId to make an announcement of them.
core::Amf entry(int id, bool ready) {
    return object({{"id", id},
                   {"team", id < 10 ? 1 : 2},
                   {"hp", 100},
                   {"maxHp", 100},
                   {"botTplId", kBotTpl},
                   {"ready", ready}});
}

void setUpFight() {
    FightModel* fight = FightModel::getInstance();
    fight->reset();
    fight->setActive(true);
    fight->setTeam(1);
    // All six fighters are listed as ready, the newcomers too, whatever the benchmark's argument
    // is. Only the announcement in changeMessage() carries the readiness under test.
    for (int id : {kMe, kObserved, kMyOld, kTheirOld, kMyNew, kTheirNew})
        fight->getUsers().addUser(FightUserVO::create(BaseEvent::create(entry(id, true), 49)));
    auto user = [&](int id) { return fight->getUsers().findUser(id); };
    fight->setMyUserId(kMe);
    fight->setMyUser(user(kMe));
    fight->setPersUser(user(kMe));
    fight->setObservedUser(user(kObserved));
    // The old opponents are linked here, while 23 and 24 stay without a link until the pair change
    // names them.
    user(kMe)->setOpponent(user(kMyOld));
    user(kObserved)->setOpponent(user(kTheirOld));
}

// Both the loading and the measured wait go through this step, so a frame means 1/60 s of fight
// time in either. The drawing is finished before it returns, and the time per frame includes it.
void frame(CCNode& root, float dt = 1.f / 60.f) {
    BackgroundTasks::getInstance()->update(dt);
    Updater::getInstance()->update(dt);
    Model::getInstance()->flush();
    root.updateTree(dt);
    CommandsManager::getInstance()->update(dt);
    glClear(GL_COLOR_BUFFER_BIT);
    root.visit();
    glFinish();
}

/// The message: both newcomers announced, then the change naming them.
std::vector<std::shared_ptr<BaseEvent>> changeMessage(bool ready) {
    std::vector<std::shared_ptr<BaseEvent>> message;
    // This gives three events in a fixed order: oppNew for 1 with 23, oppNew for 2 with 24, then
    // pairChange with 23 and 24. The announcements stand first so that the change names fighters
    // whose readiness has already been told.
    for (const auto& [persId, id] : {std::pair{kMe, kMyNew}, std::pair{kObserved, kTheirNew}}) {
        core::Amf announced = entry(id, ready);
        announced["evt"] = "oppNew";
        announced["persId"] = persId;
        message.push_back(BaseEvent::create(announced, OppNew::kType));
    }
    message.push_back(BaseEvent::create(
        object({{"evt", "pairChange"}, {"oppId", kMyNew}, {"obsOppId", kTheirNew}}), PairChange::kType));
    return message;
}

// Measures one pair change per turn, from the posting of the message until the command reports
// that it is finished. Each turn rebuilds the fight and loads the old opponents again, since the
// change before it has replaced them.
void BM_PairChangeOfBothPairs(benchmark::State& state) {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    const bool ready = state.range(0) != 0;
    DuelsOnScene duels;
    Pairs& pairs = duels.pairs;
    const auto& root = duels.root;
    const auto& nodes = duels.nodes;
    const int onScene[] = {kMe, kMyOld, kObserved, kTheirOld};

    double frames = 0.0, meanMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        CommandsManager::getInstance()->clear();
        setUpFight();
        FightModel::getInstance()->setPairs(pairs.getFirstPair(), pairs.getSecondPair());
        for (int i = 0; i < 4; ++i) nodes[i]->load(onScene[i]);
        // The bodies load over several frames, so the loader is handed frame() to keep the
        // background tasks and the updater going while it waits.
        if (!duels.loadBodies([&] { frame(*root); })) state.SkipWithError("a body did not load");
        for (int i = 0; i < 4; ++i) FightModel::getInstance()->getUsers().findUser(onScene[i])->setChar(nodes[i]);
        for (int i = 0; i < 30; ++i) frame(*root);
        const auto message = changeMessage(ready);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        auto pack = std::make_shared<BaseEventList>(message);
        for (const auto& event : message)
            Model::getInstance()->post(BusEvent::kServerData, {{"evt", event}, {"pack", pack}});
        // Flushing by hand files the commands before any frame has run. The pair change can then
        // be picked out of the live list before the manager's next update, and the frame count
        // starts from its filing.
        Model::getInstance()->flush();
        // The shared pointer keeps the command alive after the manager has dropped it, so
        // isFinished() can still be asked once it has completed.
        std::shared_ptr<BaseCmd> change;
        for (const auto& cmd : CommandsManager::getInstance()->getLive())
            if (std::dynamic_pointer_cast<PairChangeCmd>(cmd)) change = cmd;
        if (!change) state.SkipWithError("no pair change filed");
        int count = 0;
        // The loop is skipped when no change was filed or when it finished during the flush. The
        // cap of 100000 frames, about 28 minutes of fight time, stops a change that never
        // completes.
        while (change && !change->isFinished() && count < 100000) {
            frame(*root);
            ++count;
        }
        const double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        // A finished command alone does not prove the change, so the player's opponent must now be
        // 23; otherwise the time is reported as an error. The observed pair is not checked here.
        if (FightModel::getInstance()->getMyOpponentId() != kMyNew)
            state.SkipWithError("the opponent did not change");
        frames = count;
        // With no frame run there is nothing to divide by, and the whole time stands in for the
        // mean.
        meanMs = count > 0 ? total / count : total;
        for (const auto& node : nodes) node->clear();
        // The opponent link of every listed fighter is dropped, with the timer stopped, before the
        // next turn resets the list and links new fighters.
        for (const auto& [id, user] : FightModel::getInstance()->getUsers().getAll()) user->clearOpponent();
        state.ResumeTiming();
    }
    // These variables are overwritten in each turn, so the counters and the printed line show the
    // last of the three.
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = meanMs;
    std::printf(
        "pair change of both pairs (newcomers %s): %.0f frames from its filing to its result, %.2f ms per "
        "frame\n",
        ready ? "ready" : "not ready", frames, meanMs);
    // The commands go first, then the pairs, which live in the local duels and end with this
    // function.
    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->setPairs(nullptr, nullptr);
    FightModel::getInstance()->reset();
}
// Each argument is a run of its own with a new scene: 0 for newcomers who are not ready, 1 for
// ready ones. The fixed three turns keep the untimed loading short.
BENCHMARK(BM_PairChangeOfBothPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("pair change bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    Utils::setCCZInflater(&inflateCCZBuffer);
    Utils::srand(5);
    qm::test::loadTestAtlas();
    setUpWorld();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Besides the reset, the player's id and team are set back to 0, the two values that
    // setUpFight() gave the model directly.
    FightModel::getInstance()->reset();
    FightModel::getInstance()->setMyUserId(0);
    FightModel::getInstance()->setTeam(0);
    FighterReads::setReader(nullptr);
    BinaryBattleManager::getInstance()->clear();
    return 0;
}
