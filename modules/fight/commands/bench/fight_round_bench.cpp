// One round of a 40-fighter fight (20 a side): the player's duel and the observed duel on the
// scene with writer-made skeleton bodies, 36 fighters off the scene. Every fighter casts on its
// counterpart with one nested damage; the casts come as bus-19 batches through the factory and
// the queues. Printed: the frames until every queue is idle, the milliseconds per frame (update,
// draw and the commands' clocks; mean and worst) and the commands made. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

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
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "modules/fight/scene/bench/FightBenchSupport.h"
#include "tests/support/TestBodies.h"
#include "world/World.h"

using namespace cocos2d;
namespace {

using namespace qm::bench;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Ids 1 to 20 are team 1 and 21 to 40 team 2; counterpart(), setUpFight() and roundMessages() all
// count on this split. The ids 21 and 22 written out in setUpFight() and in onScene are the
// counterparts of 1 and 2 only while a side has 20 fighters.
constexpr int kSide = 20;
constexpr int kBotTpl = 1;
constexpr int kSpell = 500;
constexpr int kBatch = 10;  // events per server message
const char* const kBodyPath = "fighters/round_body.tar";

/// A body of five parts over "idle", "attack_1" (its contact on step 8) and "wound_1".
bodies::Bytes roundBody() {
    return skeletonBody({5, 60, 35, 90, 200, -40.f, 16.f, 60.f, 20.f},
                        {{"idle", 24, {}}, {"attack_1", 14, {{5, 0x08}, {8, 0x02}}}, {"wound_1", 8, {}}});
}

/// The counterpart a fighter casts on: i of one side on i of the other.
int counterpart(int id) {
    // The mapping is its own inverse: 3 gives 23 and 23 gives 3. Each fighter is therefore the
    // target of exactly one cast in a round.
    return id <= kSide ? id + kSide : id - kSide;
}

// All fighters share one bot template and so one body path, whose bytes are put into bodyFiles()
// rather than read from a real archive. The spell's animation string names attack_1 and wound_1,
// clips that roundBody() defines; rename them in both places.
void setUpWorld() {
    AmfLongMap<BotTpl> bots;
    bots[kBotTpl] =
        BotTpl(object({{"id", kBotTpl}, {"fightSwfMobile", kBodyPath}, {"fightPreloader", "male"}}));
    World::getInstance()->setBotTpls(std::move(bots));
    AmfLongMap<ItemTpl> items;
    items[kSpell] = ItemTpl(object({{"id", kSpell}, {"spellAnim", "attack_1/#wound_1/"}}));
    World::getInstance()->setItemTpls(std::move(items));
    bodyFiles()[kBodyPath] = roundBody();
    serveBodyFiles();
}

/// The 40 fighters: 1 the player against 21, 2 the observed fighter against 22.
void setUpFight() {
    FightModel* fight = FightModel::getInstance();
    fight->reset();
    fight->setActive(true);
    // With 1000 hp and a single damage of 7 per fighter in the round, a fighter would be left with
    // 993, so no death alters the course of the measured round.
    for (int id = 1; id <= 2 * kSide; ++id)
        fight->getUsers().addUser(FightUserVO::create(BaseEvent::create(object({{"id", id},
                                                                                {"team", id <= kSide ? 1 : 2},
                                                                                {"hp", 1000},
                                                                                {"maxHp", 1000},
                                                                                {"botTplId", kBotTpl}}),
                                                                        49)));
    auto user = [&](int id) { return fight->getUsers().findUser(id); };
    fight->setMyUserId(1);
    fight->setMyUser(user(1));
    fight->setObservedUser(user(2));
    // Opponents are linked in both directions, 1 with 21 and 2 with 22. The other 36 fighters get
    // no opponent here and no node later, which makes them the off-scene part of the load.
    for (int id : {1, 2, 21, 22}) user(id)->setOpponent(user(counterpart(id)));
}

// Advances everything by one step of dt and draws it. The model is flushed before the commands
// manager updates, so events posted since the last frame are delivered ahead of that update.
// glFinish blocks until the drawing is done, which puts its cost into the frame that caused it.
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

// A queue the manager does not have counts as idle. The final look at the live commands also
// catches those that sit in none of the four queues named here.
bool queuesIdle() {
    CommandsManager* manager = CommandsManager::getInstance();
    for (const char* name : {"main", "fight", "fpair1", "fpair2"})
        if (const CommandsQueue* queue = manager->findQueue(name))
            if (queue->getCurrent() || !queue->getWaiting().empty()) return false;
    return manager->getLive().empty();
}

/// The round's casts, each with its damage, in server messages of kBatch events.
std::vector<std::vector<std::shared_ptr<BaseEvent>>> roundMessages() {
    // The list starts with one empty message, so back() is valid from the first cast. A new
    // message is opened only when another cast needs room: 40 casts give four messages of 10 and
    // no empty one at the end.
    std::vector<std::vector<std::shared_ptr<BaseEvent>>> messages(1);
    for (int id = 1; id <= 2 * kSide; ++id) {
        const int target = counterpart(id);
        auto damage =
            BaseEvent::create(object({{"evt", "damage"}, {"targetId", target}, {"hp", -7}}), Damage::kType);
        auto cast = BaseEvent::create(
            object(
                {{"evt", "cast"}, {"persId", id}, {"targetId", target}, {"itemTplId", kSpell}, {"mp", -1}}),
            FightCast::kType);
        // The damage travels inside its cast and is not an event of the message itself, so a
        // message of 10 casts brings 10 damages on top of its 10 events.
        cast->setSubEvents(std::make_shared<BaseEventList>(1, damage));
        if (static_cast<int>(messages.back().size()) == kBatch) messages.emplace_back();
        messages.back().push_back(cast);
    }
    return messages;
}

void BM_FortyFighterRound(benchmark::State& state) {
    Varnok::Log::Logger::getInstance()->setEnabled(false);
    DuelsOnScene duels;
    FightModel::getInstance()->setPairs(duels.pairs.getFirstPair(), duels.pairs.getSecondPair());
    const auto& root = duels.root;
    const auto& nodes = duels.nodes;
    const int onScene[] = {1, 21, 2, 22};

    double frames = 0.0, meanMs = 0.0, worstMs = 0.0, commands = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        CommandsManager::getInstance()->clear();
        setUpFight();
        // Node i belongs to onScene[i], here and where setChar ties the fighter to its node; the
        // order is the player's duel first, then the observed one.
        for (int i = 0; i < 4; ++i) nodes[i]->load(onScene[i]);
        if (!duels.loadBodies([&] { frame(*root); })) state.SkipWithError("a body did not load");
        for (int i = 0; i < 4; ++i) FightModel::getInstance()->getUsers().findUser(onScene[i])->setChar(nodes[i]);
        // Half a second of fight time runs untimed, so that the first frames after loading stay
        // out of the figures.
        for (int i = 0; i < 30; ++i) frame(*root);
        const auto messages = roundMessages();
        // The counter is a running total, so only the difference from this point gives the
        // commands of the round.
        const std::size_t createdBefore = BaseCmd::getCreatedCount();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (const auto& message : messages) {
            // The events of one message share one pack, which lets a command such as EffDropCmd
            // find the later events of its own message. All four messages are posted before the
            // first frame, so the whole round arrives at once.
            auto pack = std::make_shared<BaseEventList>(message);
            for (const auto& event : message)
                Model::getInstance()->post(BusEvent::kServerData, {{"evt", event}, {"pack", pack}});
        }
        int count = 0;
        double worst = 0.0;
        // The body must run before the first test: until a frame has flushed the posted events,
        // the queues would look idle and the round would end with no frames. The cap of 100000
        // frames ends a round whose queues never empty.
        do {
            const auto at = std::chrono::steady_clock::now();
            frame(*root);
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count());
            ++count;
        } while (!queuesIdle() && count < 100000);
        // The total starts before the posting, so the mean carries that cost too, while the worst
        // value covers single frames only.
        const double total =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        frames = count;
        meanMs = total / count;
        worstMs = worst;
        commands = static_cast<double>(BaseCmd::getCreatedCount() - createdBefore);
        for (const auto& node : nodes) node->clear();
        // The timer has to run again here, because the next turn of the loop opens with
        // PauseTiming.
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["ms_per_frame_mean"] = meanMs;
    state.counters["ms_per_frame_worst"] = worstMs;
    state.counters["commands"] = commands;
    std::printf(
        "40-fighter round: %.0f frames until idle, %.2f ms per frame (worst %.2f), %.0f commands made\n",
        frames, meanMs, worstMs, commands);
    // The pairs belong to the local duels, so the fight model must let go of them before this
    // function returns.
    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->setPairs(nullptr, nullptr);
    FightModel::getInstance()->reset();
}
BENCHMARK(BM_FortyFighterRound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The window comes first because loading the atlas and drawing need its GL context; without one
// the program ends with 1 and measures nothing. The fixed seed makes the random draws repeat from
// run to run.
int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("fight round bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    Utils::setCCZInflater(&inflateCCZBuffer);
    Utils::srand(5);
    qm::test::loadTestAtlas();  // the GUI atlas with the floating numbers' frames
    setUpWorld();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // These singletons outlive main's locals, so they are emptied by hand while the window still
    // exists.
    FightModel::getInstance()->reset();
    FighterReads::setReader(nullptr);
    BinaryBattleManager::getInstance()->clear();
    return 0;
}
