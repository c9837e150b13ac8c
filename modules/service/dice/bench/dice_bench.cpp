// The dice window and the mini-game window under Mesa's software GL (run under xvfb-run): frames
// of a dice game of 40 players with 200 rolls queued on the other players' dice, and the garden
// mini-game opened from the definition cache to its first frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/dice/DiceController.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/HiddenController.h"
#include "resources/DataUrls.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/SwfWriter.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using qm::test::object;

constexpr int kPlayers = 40;
// At 2.5 s a roll, 200 rolls need 500 s, while the 600 measured frames cover 10 s. The queue
// therefore stays filled through the whole run and about four rolls get finished.
constexpr int kRolls = 200;

// Puts a movie into the definition cache under the url by which the window's loader will ask for
// it. The caller keeps the returned pointer for the length of its benchmark.
std::shared_ptr<TSWFDefinition> define(const swftest::Bytes& bytes, const std::string& url) {
    auto definition = TAnimationsManager::getInstance()->getDefinition(
        cocos2d::CCData::createWithCopy(bytes.data(), bytes.size()), url);
    definition->prepare();
    return definition;
}

void BM_DiceFramesFortyPlayersTwoHundredRolls(benchmark::State& state) {
    // The server clock is this local variable, captured by reference, so the function must be
    // taken back before the benchmark returns.
    double now = 1000;
    Utils::setServerTimeFunction([&now] { return now; });
    World* world = World::getInstance();
    // Must equal the nick of player 1 below; that is how the controller tells the player's own
    // seat from the others.
    world->getUserVO()->getData().name = "Игрок";
    AmfLongMap<DiceTpl> tpls;
    // The duration lies far beyond the 10 s simulated, so the countdown cannot close the window
    // during the run.
    tpls[1] = DiceTpl(object({{"id", 1}, {"title", "Кости"}, {"duration", 100000}, {"maxRoundScore", 15}}));
    world->setDiceTpls(std::move(tpls));
    auto movie = define(qm::devcontent::swfDiceGraphicsMovie(), makeFileUrl(DiceController::kMoviePath));

    auto window = std::make_shared<GUIDiceWindow>();
    window->init();
    // The window starts closed, so that the record below opens it through the controller as in a
    // real game.
    window->close();
    core::Amf players = object({});
    for (int i = 0; i < kPlayers; ++i)
        players[std::to_string(i + 1)] = object({{"id", i + 1}, {"nick", i == 0 ? "Игрок" : "Бот " + std::to_string(i)}});
    window->showDiceInfo(std::make_shared<DiceInfo>(
        object({{"id", 1}, {"tplId", 1}, {"started", now}, {"fund", 100}, {"players", players}})));
    // The nicks go round the 39 other players: roll 0 belongs to bot 1, roll 38 to bot 39 and roll
    // 39 to bot 1 again. No roll carries the player's own nick, so all of them queue on one side.
    // Roll 4 has the faces 5, 6 and 1, and the scores stay at 14 or less, below the round maximum
    // of 15.
    for (int i = 0; i < kRolls; ++i) {
        AmfLongMap<int> faces;
        for (int d = 0; d < 3; ++d) faces[d] = 1 + (i + d) % 6;
        Model::getInstance()->post(BusEvent::kDiceRoll, {{"nick", "Бот " + std::to_string(1 + i % (kPlayers - 1))},
                                                          {"roll", faces},
                                                          {"score", i % 15},
                                                          {"looser", false}});
    }
    // Delivers the posted rolls before the loop, so that queueing them is not part of the measured
    // time.
    Model::getInstance()->flush();
    int frames = 0;
    double worst = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // The clock moves by the same 1/60 s that the updater gets, which keeps timers on server
        // time and animations on dt in step. Events are delivered before the update, and drawing
        // comes last, so a frame shows its own changes.
        now += 1.0 / 60;
        Model::getInstance()->flush();
        Updater::getInstance()->update(1.f / 60);
        window->visit();
        // The library reports an average; the slowest frame is tracked apart, in seconds, and
        // turned into milliseconds below.
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++frames;
    }
    // The counters are read before the close, because closing resets the controller and would
    // empty what they count. They also tell whether the run was valid: open should be 1 and
    // scene_objects 7, the background and six dice.
    state.counters["players"] = kPlayers;
    state.counters["queued_rolls"] = kRolls;
    state.counters["open"] = window->isOpen() ? 1 : 0;
    state.counters["scene_objects"] = static_cast<double>(window->getController()->getObjects().size());
    state.counters["own_rolls"] = static_cast<double>(window->getController()->getOwnSide()->getRolls().size());
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["rolls_left"] = static_cast<double>(window->getController()->getOtherSide()->getRolls().size());
    // The close and its flush run while the window, the movie and the templates still exist. After
    // that the shared world, cache and clock are put back, so the next benchmark does not inherit
    // this game.
    window->close();
    Model::getInstance()->flush();
    window.reset();
    movie.reset();
    world->setDiceTpls(AmfLongMap<DiceTpl>{});
    TAnimationsManager::getInstance()->clear();
    Utils::setServerTimeFunction(nullptr);
}
// The count is fixed because the load depends on it: more frames would run further into the queue.
BENCHMARK(BM_DiceFramesFortyPlayersTwoHundredRolls)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_GardenFromTheCacheToItsFirstFrame(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<MiniGame> games;
    games[1] = MiniGame(object({{"id", 1},
                                {"title", "Сад загадок"},
                                {"swf", "swf/minigames/garden.swf"},
                                {"width", 400},
                                {"height", 300},
                                {"description", "Найдите три предмета."},
                                {"clientData", "{winAreaLink:1,hiddenHintTime:30,win:w,exit:e,replay:r}"}}));
    world->setMinigames(std::move(games));
    // The url repeats the swf field of the record above, so setup() finds the movie in the cache
    // and no download is measured.
    auto garden = define(qm::devcontent::swfMiniGameGardenMovie(), "swf/minigames/garden.swf");
    auto graphics =
        define(qm::devcontent::swfMiniGamesGraphicsMovie(), makeFileUrl(HiddenController::kGraphicsPath));
    auto window = std::make_shared<GUIMiniGameWindow>();
    window->init();
    // The timed part is the setup, one update and one draw. Closing the window and delivering its
    // events happen with the timer paused, so each pass starts from a closed window.
    for (auto _ : state) {
        window->setup(1);
        window->update(1.f / 60);
        window->visit();
        state.PauseTiming();
        window->close();
        Model::getInstance()->flush();
        state.ResumeTiming();
    }
    state.counters["starts"] = window->getStarts();
    window.reset();
    garden.reset();
    graphics.reset();
    world->setMinigames(AmfLongMap<MiniGame>{});
    TAnimationsManager::getInstance()->clear();
}
// The iteration count is left to the library, which may call the function several times; that is
// why it builds and clears its whole setup itself.
BENCHMARK(BM_GardenFromTheCacheToItsFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] {
        // Movies are parsed in the calling thread, so that a defined movie is whole at once.
        gameswf::player::set_use_separate_thread(false);
    };
    run.atlas = false;
    return qm::bench::runModuleBenchmarks(argc, argv, "dice", 1200, 800, run);
}
