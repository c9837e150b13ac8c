// Costs of the whole fight screen on the main screen: the frame time (the widget tree's tick, then
// the drawing) of a fight with 20 fighters a side and with 200 a side; and 50 fights started and
// reset one after the other, with the resident memory and the texture cache's count printed
// after each tenth. Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/GLEntryPoints.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "protocol/events/BaseEvent.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr float kFrame = 1.f / 60.f;

/// The resident memory of the process in kB (0 when unknown).
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::size_t textureCount() {
    return cocos2d::CCTextureCache::getInstance()->getTextures().size();
}

/// A fight of `perSide` fighters a side: the player's fighter (id 1) against the first of team 2,
/// the others paired off side by side.
void makeFight(int perSide) {
    FightModel* fight = FightModel::getInstance();
    fight->reset();
    for (int i = 0; i < 2 * perSide; ++i) {
        core::Amf entry(core::AmfKind::Array);
        entry["id"] = i + 1;
        entry["team"] = i < perSide ? 1 : 2;
        entry["nick"] = std::string(i < perSide ? "Боец " : "Волк ") + std::to_string(i);
        entry["hp"] = 100;
        entry["maxHp"] = 100;
        entry["mp"] = 50;
        entry["maxMp"] = 50;
        fight->getUsers().addUser(FightUserVO::create(BaseEvent::create(entry, 49)));
    }
    for (int i = 0; i < perSide; ++i) {
        auto mine = fight->getUsers().findUser(i + 1);
        auto theirs = fight->getUsers().findUser(perSide + i + 1);
        mine->setOpponent(theirs);
        theirs->setOpponent(mine);
    }
    auto me = fight->getUsers().findUser(1);
    me->setReady(true);
    fight->setMyUserId(1);
    fight->setMyUser(me);
    fight->setPersUser(me);
    fight->setTeam(1);
    fight->setActive(true);
}

void endFight(int perSide) {
    FightModel* fight = FightModel::getInstance();
    for (int id = 1; id <= 2 * perSide; ++id)
        if (auto fighter = fight->getUsers().findUser(id)) fighter->clearOpponent();
    for (int id = 1; id <= 2 * perSide; ++id) fight->getUsers().removeUser(id);
    fight->reset();
    fight->setMyUser(nullptr);
    fight->setPersUser(nullptr);
    fight->setMyUserId(0);
    fight->setTeam(0);
    fight->setActive(false);
    CommandsManager::getInstance()->clear();
}

/// The fight screen as a fight state starts it: the fight started, the fighter list read and
/// the arena built (the main screen in its fight state).
void startFight(MainGUI& gui) {
    FightModel* fight = FightModel::getInstance();
    fight->dispatch(BusEvent::kFightStateReplacing, EventParams());
    fight->dispatch(BusEvent::kFightStateRead, EventParams());
    fight->dispatch(BusEvent::kFightUsersListRead, EventParams());
    if (const auto& screen = gui.getFightWidgets()) screen->onArenaLoaded(false);
    Model::getInstance()->flush();
}

void frame(MainGUI& gui) {
    gui.updateTree(kFrame);
    glClear(GL_COLOR_BUFFER_BIT);
    gui.visit();
    glFinish();
}

void wholeScreenFrame(benchmark::State& state, int perSide) {
    auto gui = World::getInstance()->getMainGUI();
    makeFight(perSide);
    startFight(*gui);
    for (int i = 0; i < 30; ++i) frame(*gui);  // the columns' rows made and laid out
    for (auto _ : state) frame(*gui);
    state.counters["fighters"] = 2 * perSide;
    state.counters["budget_ms"] = 16.7;
    state.counters["main_screen_state"] = gui->getState();
    gui->onFightOver();
    Model::getInstance()->flush();
    endFight(perSide);
}

void BM_WholeScreenFrameWith20ASide(benchmark::State& state) {
    wholeScreenFrame(state, 20);
}
BENCHMARK(BM_WholeScreenFrameWith20ASide)->Unit(benchmark::kMillisecond);

void BM_WholeScreenFrameWith200ASide(benchmark::State& state) {
    wholeScreenFrame(state, 200);
}
BENCHMARK(BM_WholeScreenFrameWith200ASide)->Unit(benchmark::kMillisecond);

/// 50 fights of 20 a side, each started, shown for 10 frames and reset as the end of a fight
/// resets it (the main screen back in its world state).
void BM_FiftyFightsStartedAndReset(benchmark::State& state) {
    auto gui = World::getInstance()->getMainGUI();
    const long startKb = residentKb();
    const std::size_t startTextures = textureCount();
    std::printf("before the fights: resident %ld kB, %zu textures\n", startKb, startTextures);
    for (auto _ : state) {
        for (int n = 1; n <= 50; ++n) {
            makeFight(20);
            startFight(*gui);
            for (int i = 0; i < 10; ++i) frame(*gui);
            gui->onFightOver();
            Model::getInstance()->flush();
            endFight(20);
            frame(*gui);
            if (n % 10 == 0)
                std::printf("after %2d fights: resident %ld kB (%+ld), %zu textures\n", n, residentKb(),
                            residentKb() - startKb, textureCount());
        }
    }
    state.counters["resident_growth_kb"] = static_cast<double>(residentKb() - startKb);
    state.counters["textures_left"] = static_cast<double>(textureCount()) - static_cast<double>(startTextures);
}
BENCHMARK(BM_FiftyFightsStartedAndReset)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "fight screen frame bench", kWidth, kHeight, qm::bench::Screen::kMain,
                                          [](MainGUI& gui) { gui.setState(MainGUI::kStateWorld); });
}
