// One sea battle round of 30 fires (15 of each team, shots, hits with holes, shields and misses)
// played back on the generated sea location's scene at 1920 x 1080: the command manager's update
// per frame (with the scene's update) through the whole playback, and the frames the playback
// takes at 60 frames a second. Needs a display: run under
// xvfb-run -a -s "-screen 0 1920x1080x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "records/TableRecord.h"
#include "tests/support/SwfWriter.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using core::Amf;

// Role ids shared by the role table, the player's team entry and the battle state, which must
// agree.
constexpr int kCaptain = 11, kGunner = 12, kDefender = 13, kEngineer = 14;
constexpr int kFiresPerTeam = 15;
constexpr float kFrame = 1.f / 60;

// The movie is generated and prepared on the first call only; later calls share the same
// definition.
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

Amf array() {
    Amf a;
    a.setKind(core::AmfKind::Array);
    return a;
}

/// The sea tables and the player as the gunner of team 1.
void storeTables() {
    World* world = World::getInstance();
    AmfLongMap<SeaFightTpl> tpls;
    Amf tpl;
    tpl["trueAmmo"] = false;
    tpl["defaultAmmo"] = 1;
    tpl["ammoTplIds"] = array();
    tpl["ammoTplIds"].append(Amf(1));
    // Key 1 is the tplId that battleState names, and the template's only ammo id is the key of the
    // single ammo item stored below.
    tpls[1] = SeaFightTpl(tpl);
    world->setSeaFightTpls(std::move(tpls));
    AmfLongMap<SeaFightAmmoItem> ammo;
    Amf ball;
    ball["id"] = 1;
    ball["order"] = 1;
    ammo[1] = SeaFightAmmoItem(ball);
    world->setSeaFightAmmo(std::move(ammo));
    AmfLongMap<BgRole> roles;
    for (int id : {kCaptain, kGunner, kDefender, kEngineer}) {
        Amf r;
        r["id"] = id;
        roles[id] = BgRole(r);
    }
    world->setBgRoles(std::move(roles));
    Amf settings;
    settings["shipTplId"] = 1;
    world->setSeaFightSettings(SeaFightSettings(settings));
    UserVO* user = world->getUserVO();
    user->getData().name = "Мореход";
    Amf bg;
    bg["team"] = 1;
    Amf member;
    // The nick repeats the user's name set above, so the two strings must be changed together.
    member["nick"] = std::string("Мореход");
    member["roleId"] = kGunner;
    bg["users"] = array();
    bg["users"].append(member);
    user->setBattleground(BgVO(bg));
}

// A battle already started and not finished, in round 1, with both ships at 1000 of 1000 points.
// The round played back is numbered 2, the one after it.
Amf battleState() {
    Amf s;
    s["id"] = 1;
    s["tplId"] = 1;
    s["started"] = 1;
    s["finished"] = 0;
    s["round"] = 1;
    s["team"] = 1;
    s["roleIndex"] = 1;
    s["captainRoleId"] = kCaptain;
    s["gunnerRoleId"] = kGunner;
    s["defenderRoleId"] = kDefender;
    s["engeneerRoleId"] = kEngineer;
    s["shipMaxHp"] = 1000;
    s["shipHp"]["1"] = 1000;
    s["shipHp"]["2"] = 1000;
    return s;
}

/// A round of 15 fires a team: hits with a hole, shield stops, shots falling short and over.
Amf roundOf30Fires() {
    Amf round;
    round["round"] = 2;
    round["lastRound"] = false;
    for (int team = 1; team <= 2; ++team)
        for (int i = 0; i < kFiresPerTeam; ++i) {
            Amf f;
            // The five kinds repeat three times in a team's 15 fires. Kinds 0 to 4 give parts 1,
            // 2, 3, 0 and 4. Only kinds 0 and 1 do damage: six hits of 10, or 60 a team, far below
            // the ships' 1000 points.
            const int kind = i % 5;
            f["part"] = kind == 3 ? 0 : kind == 4 ? 4 : kind % 3 + 1;
            f["dmg"] = kind < 2 ? 10 : 0;
            f["roleIndex"] = i % 2 + 1;
            // The key is present only on kind 2; the other fires leave it out altogether.
            if (kind == 2) f["shieldDestroyed"] = false;
            Amf holes;
            // Hole numbers stay within 1..30 and do not repeat in the round: team 1 gets 16, 17,
            // 21, 22, 26 and 27, team 2 gets 1, 2, 6, 7, 11 and 12.
            if (kind < 2) holes[std::to_string((team * kFiresPerTeam + i) % 30 + 1)] = 1;
            f["holes"] = holes;
            round["fires"][std::to_string(team)][std::to_string(i)] = f;
        }
    return round;
}

void BM_SeaRoundOf30Fires(benchmark::State& state) {
    // The tables go in before the scene and the model are used, since the battle state refers to
    // their ids.
    storeTables();
    auto scene = std::make_shared<AreaSeaFight>();
    scene->init();
    scene->setSize(1920, 1080);
    scene->setup(seaMovie());
    SeaFightMediator* mediator = SeaFightMediator::getInstance();
    mediator->setScene(scene);
    // Notices, sounds and outgoing commands end in stub sinks, so their real handling is not part
    // of the measured time.
    mediator->setNoticeSink([](const Amf&) {});
    mediator->setSoundSink([](const std::string&) {});
    CommandSender::setSendSink([](const Amf&, bool) { return 1; });
    CommandsManager* commands = CommandsManager::getInstance();
    SeaFightModel* model = SeaFightModel::getInstance();
    const Amf round = roundOf30Fires();
    long frames = 0;
    double updateSeconds = 0;
    for (auto _ : state) {
        // Queue and model are cleared on every iteration, so each playback starts from the same
        // state and the same round, which was built once outside the loop.
        commands->clear();
        model->reset();
        model->readState(battleState());
        model->onSceneReady();
        model->startNewRound(round);
        long played = 0;
        // At most ten minutes of playback: a stuck queue shows as 36000 frames.
        while (played < 36000) {
            // The queue is looked up anew each frame. Playback is over when it is gone, or when it
            // has neither a current command nor waiting ones.
            const CommandsQueue* queue = commands->findQueue("seafight");
            if (!queue || (!queue->getCurrent() && queue->getWaiting().empty())) break;
            // This clock covers just the two updates, commands first and then the scene. The
            // benchmark's own time also includes the reset, the round's start, the queue lookups
            // and the flush.
            const auto start = std::chrono::steady_clock::now();
            commands->update(kFrame);
            scene->update(kFrame);
            updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++played;
        }
        frames += played;
        // Delivers events still pending from this playback, so they do not run into the next
        // iteration.
        Model::getInstance()->flush();
    }
    // The frame total is divided by the iterations: 3600 frames over 3 runs show as 1200. The
    // update time is divided by all frames instead, so 0.072 s over those 3600 gives 20
    // microseconds; zero frames give 0.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["update_us_per_frame"] = frames ? updateSeconds * 1e6 / static_cast<double>(frames) : 0.0;
    // The manager, model and mediator are singletons that outlive this function, so the scene and
    // the stub sinks are taken out of them before the locals go.
    commands->clear();
    model->reset();
    mediator->setScene(nullptr);
    mediator->setNoticeSink(nullptr);
    mediator->setSoundSink(nullptr);
    CommandSender::setSendSink(nullptr);
}
// The iteration count is fixed because one iteration is already a whole round's playback.
BENCHMARK(BM_SeaRoundOf30Fires)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    // Turns off gameswf's separate thread before the run, so its work is not split off from the
    // thread being timed.
    run.before = [] { gameswf::player::set_use_separate_thread(false); };
    run.atlas = false;
    run.after = [] { Model::getInstance()->flush(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "sea round bench", 1920, 1080, run);
}
