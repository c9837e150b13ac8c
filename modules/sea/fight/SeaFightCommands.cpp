/*
 * Plays back a sea battle's round as queued commands that read the model and draw through the
 * mediator. A fire waits for the scene if needed, starts the gun clip, then lets update count
 * first to the result and then to the end. The round's close applies the damage over time and the
 * holes at once, holds for a short timer, and its complete decides between ending the battle and
 * opening the next round. The queues are chosen in the constructors, so the model's last-round
 * flag must be right before a command is made.
 */
#include "modules/sea/fight/SeaFightCommands.h"

#include <cstdint>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"

namespace {

/// "seafight", and "main" too in the last round.
void setPlaybackQueues(BaseCmd& cmd) {
    cmd.setQueueNames(CommandQueues::seaFight);
    // Read once, at construction: a flag that changes later does not move a command already made.
    if (SeaFightModel::getInstance()->isLastRound()) cmd.addQueueNames(CommandQueues::main);
}

/// The step's ">> GAME" line only when this start runs it.
void startOnce(BaseCmd& cmd, bool& logStart) { logStart = cmd.getPendingStarts() <= 1; }

}  // namespace

// ---- one fire ----

void SeaFightFireCmd::start() {
    startOnce(*this, m_logStart);
    GameCmd::start();
}

SeaFightFireCmd::SeaFightFireCmd(const core::Amf& fire, int firingTeam)
    : GameCmd("seaFightFire"), m_fire(fire), m_firingTeam(firingTeam) {
    m_logStart = true;
    m_timeout = kTimeout;
    setPlaybackQueues(*this);
}

void SeaFightFireCmd::execute() {
    SeaFightModel* model = SeaFightModel::getInstance();
    if (model->isSceneReady()) {
        startShot();
    } else if (model->isFinished()) {
        // A finished battle has nothing left to draw, so the command ends instead of waiting for a
        // scene.
        BaseCmd::complete();
    } else {
        Model::getInstance()->addListener(BusEvent::kSeaSceneReady, this);
    }
}

void SeaFightFireCmd::onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& /*params*/) {
    // Ignores a repeated ready event, which would otherwise play the shot twice, and one that
    // arrives after the command has ended.
    if (eventId != BusEvent::kSeaSceneReady || m_shotStarted || isFinished()) return;
    Model::getInstance()->removeListener(BusEvent::kSeaSceneReady, this);
    startShot();
}

void SeaFightFireCmd::startShot() {
    // Opens the timers in update; until then no time is counted, however long the wait for the
    // scene lasts.
    m_shotStarted = true;
    SeaFightMediator::getInstance()->playShot(m_firingTeam, m_fire.get("roleIndex").toInt(), m_fire.get("part").toInt());
}

void SeaFightFireCmd::update(float dt) {
    GameCmd::update(dt);
    // Checked after the base update, so a command that ended there shows nothing more.
    if (isFinished() || !m_shotStarted) return;
    // The update that crosses the delay still returns, so the result comes one update later. With
    // dt 0.1 the timer reaches 0.5 on the fifth update and the sixth shows the result.
    if (m_shotTimer < kResultDelay) {
        m_shotTimer += dt;
        return;
    }
    if (m_resultTimer < kResultShown) {
        if (!m_resultShown) showResult();
    } else {
        BaseCmd::complete();
    }
    m_resultTimer += dt;
}

void SeaFightFireCmd::showResult() {
    SeaFightModel* model = SeaFightModel::getInstance();
    SeaFightMediator* mediator = SeaFightMediator::getInstance();
    // Teams are numbered 1 and 2, so 3 - 1 = 2 and 3 - 2 = 1 give the other ship. The subtraction
    // is done in 64 bits because an extreme team number would overflow an int.
    const int target = Utils::clampedInteger<int>(3 - std::int64_t{m_firingTeam});
    const int part = m_fire.get("part").toInt();
    const int dmg = m_fire.get("dmg").toInt();
    const int roleIndex = m_fire.get("roleIndex").toInt();
    const AmfLongMap<int> holes(m_fire.get("holes"));
    if (dmg != 0) {
        mediator->playSound("seafight_hit");
        model->applyDamage(target, dmg, false);
        // True just for the player's own shot: the gunner role, the firing team and the gun's
        // index must all match.
        const bool colorize =
            model->isGunner() && model->getTeam() == m_firingTeam && model->getRoleIndex() == roleIndex;
        mediator->showDamage(target, part, dmg, colorize);
        if (!holes.empty()) mediator->setHoles(target, holes);
    } else if (part == 0 || part == 4) {
        mediator->playSound("seafight_miss");
        mediator->showNotice(
            SeaFightMediator::centredNotice(model->getTeam() == m_firingTeam ? "miss_red" : "miss_green"));
    } else {
        mediator->playSound("seafight_shield");
        mediator->showShieldHit(target, part, m_fire.get("shieldDestroyed").toBool());
    }
    m_resultShown = true;
}

// ---- the round's close ----

SeaFightRoundFinishCmd::SeaFightRoundFinishCmd(const core::Amf& data) : GameCmd("seaFightRoundFinish"), m_data(data) {
    m_logStart = true;
    m_timeout = SeaFightFireCmd::kTimeout;
    setPlaybackQueues(*this);
}

void SeaFightRoundFinishCmd::start() {
    startOnce(*this, m_logStart);
    GameCmd::start();
}

void SeaFightRoundFinishCmd::execute() {
    SeaFightModel* model = SeaFightModel::getInstance();
    SeaFightMediator* mediator = SeaFightMediator::getInstance();
    const AmfLongMap<int> dots(m_data.get("dots"));
    mediator->clearShields();
    mediator->showDots(dots);
    model->applyDots(dots);
    model->applyRoundHoles();
    m_finishTimer = kFinishSeconds;
}

void SeaFightRoundFinishCmd::update(float dt) {
    GameCmd::update(dt);
    // The timer is 0 until execute sets it, so without the isStarted test an early update would
    // complete the round before its damage was applied.
    if (isFinished() || !isStarted()) return;
    if (m_finishTimer > 0.f) m_finishTimer -= dt;
    if (m_finishTimer <= 0.f) complete();
}

void SeaFightRoundFinishCmd::complete() {
    // Keeps a second call from posting the round's outcome again.
    if (isFinished()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    if (model->isLastRound()) {
        model->setFinished(1);
        Model::getInstance()->post(BusEvent::kSeaBattleOver, {});
    } else {
        model->showRoundBanner();
        model->updateControls();
        Model::getInstance()->post(BusEvent::kSeaRoundPlayed, {});
    }
    GameCmd::complete();
}
