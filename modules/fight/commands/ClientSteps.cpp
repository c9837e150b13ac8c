/*
 * Carries each client step from filing to completion. The constructor sets the name, the queues
 * and, for some, a time limit; execute then either does its work and completes at once, or
 * subscribes to a node and lets onEvent complete it. The arena step is the exception, as it
 * subscribes when it is made. Cleanup for escape, loading and mount death sits in onComplete, so
 * it also happens when no node event ended the step. Weakly held fighters are locked anew at each
 * stage, because they may leave in between.
 */
#include "modules/fight/commands/ClientSteps.h"

#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/Char.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "protocol/events/BaseEvent.h"
#include "world/World.h"

namespace {

std::string fighterName(const char* format, const FightUserVO& user) {
    return formatString(format, user.getId(), user.getLevel());
}

}  // namespace

// ---- FightCmd ----

FightCmd::FightCmd() : FightCmd(std::string(), nullptr) {}

FightCmd::FightCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    // The starting queue of a step. A derived constructor adds to it, as LoadArenaCmd does, or
    // replaces it through setQueueNames, as LoadCharacterCmd does.
    addQueueNames(CommandQueues::fight);
}

bool FightCmd::isValid() {
    return FightModel::getInstance()->isActive();
}

// ---- EscapeCmd ----

EscapeCmd::EscapeCmd(const std::shared_ptr<FightUserVO>& user) : m_user(user) {
    if (!isValid()) return;
    m_timeout = 5.f;
    if (user) m_name = fighterName("escape (id=%1% lvl=%2%)", *user);
}

void EscapeCmd::execute() {
    auto user = m_user.lock();
    if (!user) {
        complete();
        return;
    }
    // Done before the node is examined, so the opponent's panel closes even when there is no walk
    // to play.
    if (user->isMyOpponent()) {
        if (auto gui = World::getInstance()->getMainGUI())
            if (auto panel = gui->getOppPanel()) panel->close();
    }
    const std::shared_ptr<Char> node = user->getChar();
    // A fighter without a node, or a dead one, has no walk to wait for. The step ends here, and
    // onComplete still marks the entrance and resets a node that exists.
    if (!node || user->isDeathShown() || user->isDead()) {
        complete();
        return;
    }
    node->addListener(Char::kAnimationEndEvent, this);
    node->addListener(Char::kResetDoneEvent, this);
    node->escape();
}

void EscapeCmd::unsubscribe(const std::shared_ptr<FightUserVO>& user) {
    if (!user || !user->getChar()) return;
    user->getChar()->removeListener(Char::kAnimationEndEvent, this);
    user->getChar()->removeListener(Char::kResetDoneEvent, this);
}

void EscapeCmd::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    if (eventId != Char::kAnimationEndEvent && eventId != Char::kResetDoneEvent) return;
    unsubscribe(m_user.lock());
    complete();
}

void EscapeCmd::onComplete() {
    auto user = m_user.lock();
    if (!user) return;
    user->setNeedsEntrance(true);
    if (const std::shared_ptr<Char> node = user->getChar()) {
        // Unsubscribing comes before the reset, since a reset reported by the node would otherwise
        // call back into the finished step.
        unsubscribe(user);
        node->reset(false, false);
    }
}

// ---- GotoLoopAnimCmd ----

GotoLoopAnimCmd::GotoLoopAnimCmd(const std::shared_ptr<FightUserVO>& user, const std::string& label)
    : m_user(user), m_label(label) {
    if (!isValid() || !user) return;
    m_name = fighterName("gotoLoopAnim (id=%1% lvl=%2%)", *user);
    // The stun is judged when the step is filed, not when it runs; a fighter stunned later still
    // gets the label asked for.
    if (user->isStunned()) m_label = "stun_loop";
    setQueueNames(FightModel::getInstance()->getQueueNamesFor(user->getId(), getQueueNames()));
}

void GotoLoopAnimCmd::execute() {
    auto user = m_user.lock();
    if (user && user->getChar()) {
        // Only these three labels are withheld from a dead fighter; any other loop is played on it
        // too.
        const bool restingLabel = m_label == "idle" || m_label == "reserve" || m_label == "stun_loop";
        if (!(user->isDead() && restingLabel)) user->getChar()->gotoLoop(m_label);
    }
    complete();
}

// ---- LoadArenaCmd ----

LoadArenaCmd::LoadArenaCmd(const std::shared_ptr<Arena>& arena, int flag) : m_arenaFlag(flag) {
    if (!isValid()) return;
    m_name = "loadArena";
    addQueueNames(CommandQueues::pair1);
    m_arena = arena;
    if (m_arena) m_arena->addListener(BusEvent::kArenaBuilt, this);
}

void LoadArenaCmd::execute() {
    // The step stays open after this call and ends with kArenaBuilt. The listener was added in the
    // constructor, so a report made during the load is also received.
    if (m_arena) m_arena->load(m_arenaFlag != 0);
}

void LoadArenaCmd::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    if (eventId != BusEvent::kArenaBuilt) return;
    if (m_arena) m_arena->removeListener(BusEvent::kArenaBuilt, this);
    complete();
}

// ---- LoadCharacterCmd ----

LoadCharacterCmd::LoadCharacterCmd(const std::shared_ptr<FightUserVO>& user,
                                   const std::shared_ptr<Char>& node)
    : m_user(user), m_char(node) {
    m_timeout = 7.f;
    if (!user) return;
    m_name = fighterName("loadChar (id=%1% lvl=%2%)", *user);
    setQueueNames(FightModel::getInstance()->getQueueNamesFor(user->getId(), CommandQueues::fight));
}

void LoadCharacterCmd::execute() {
    auto user = m_user.lock();
    if (!user || !m_char) {
        complete();
        return;
    }
    m_char->addListener(Char::kEnteredEvent, this);
    // Read before the load, so the choice below does not depend on what loading does to the
    // fighter.
    const bool ready = user->isReady();
    m_char->load(user->getId());
    // The node may have reported its entrance within the load.
    if (isFinished()) return;
    // A fighter that was ready beforehand is bound at once, without waiting for kEnteredEvent.
    if (ready) {
        bind();
        complete();
        return;
    }
    // Added only after the load, so a reset reported during the load does not end the step
    // unbound.
    m_char->addListener(Char::kResetDoneEvent, this);
}

void LoadCharacterCmd::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    if (eventId == Char::kEnteredEvent) {
        bind();
        complete();
    } else if (eventId == Char::kResetDoneEvent) {
        complete();
    }
}

void LoadCharacterCmd::bind() {
    auto user = m_user.lock();
    if (!user) return;
    Varnok::Log::Logger::getInstance()->write(
        Varnok::Log::Category::kGeneral,
        formatString("!!! userSharedPtr->setChar(...) userId=%i\n", user->getId()), std::string());
    user->setChar(m_char);
    // Dispatched after setChar, so listeners find the opponent already on its node.
    if (user->isMyOpponent())
        FightModel::getInstance()->dispatch(BusEvent::kFightOpponentBound, EventParams());
}

// Runs for every way the step can end, so the node keeps no listener of a finished step.
void LoadCharacterCmd::onComplete() {
    if (!m_char) return;
    m_char->removeListener(Char::kEnteredEvent, this);
    m_char->removeListener(Char::kResetDoneEvent, this);
}

// ---- MountDieCmd ----

MountDieCmd::MountDieCmd(const std::shared_ptr<FightUserVO>& rider) : m_user(rider) {
    if (!isValid()) return;
    m_timeout = 5.f;
    m_name = "mountDie";
    if (!rider) return;
    m_name += fighterName(" (id=%1% lvl=%2%)", *rider);
    setQueueNames(FightModel::getInstance()->getQueueNamesFor(rider->getId(), getQueueNames()));
}

void MountDieCmd::execute() {
    auto rider = m_user.lock();
    if (!rider || !rider->getChar()) {
        complete();
        return;
    }
    // Subscribed before the death starts, so an end reported at once is not missed.
    rider->getChar()->addListener(Char::kAnimationEndEvent, this);
    rider->getChar()->addListener(Char::kResetDoneEvent, this);
    rider->playMountDeath();
}

void MountDieCmd::unsubscribe(const std::shared_ptr<FightUserVO>& rider) {
    if (!rider || !rider->getChar()) return;
    rider->getChar()->removeListener(Char::kAnimationEndEvent, this);
    rider->getChar()->removeListener(Char::kResetDoneEvent, this);
}

void MountDieCmd::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    if (eventId != Char::kAnimationEndEvent && eventId != Char::kResetDoneEvent) return;
    unsubscribe(m_user.lock());
    complete();
}

void MountDieCmd::onComplete() {
    auto rider = m_user.lock();
    if (!rider) return;
    // The listeners are removed before the mount is dropped, and the event goes out last, so its
    // receivers see the rider without the mount. This also happens when the rider had no node;
    // only a rider that has left stops it.
    unsubscribe(rider);
    rider->dropMount();
    FightModel::getInstance()->dispatch(BusEvent::kFightMountDied, EventParams{{"persId", rider->getId()}});
}

// ---- PersDataSyncCmd ----

PersDataSyncCmd::PersDataSyncCmd(std::shared_ptr<BaseEvent> event)
    : FightCmd("PersDataSync", std::move(event)) {
    if (isValid()) addQueueNames(CommandQueues::pair1);
}

void PersDataSyncCmd::execute() {
    const std::shared_ptr<FightUserVO>& user = FightModel::getInstance()->getMyUser();
    if (user && m_event) {
        const core::Amf& data = m_event->getData();
        // Both values carry the same stamp, taken from the step's sync fields and not from the
        // event's own time and index. The state is refreshed once, after both are set.
        user->setHpStamped(data.get("hp").toInt(), m_syncTime, m_syncId, false);
        user->setMpStamped(data.get("mp").toInt(), m_syncTime, m_syncId, false);
        user->refreshState();
    }
    complete();
}
