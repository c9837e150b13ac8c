/*
 * Brings the server's news about the fight as a whole into the shared FightModel. A constructor
 * chooses the command's queues or makes it urgent; execute() later changes the model, and each
 * path ends in complete(), also without an event. Two constructors act before that: an own turn
 * files its data-sync step, and a valid finish is announced to the model.
 */
#include "modules/fight/commands/FightStateCmds.h"

#include <atomic>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightFinishVO.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

std::atomic<FightModeCmd::Clock> g_clock{nullptr};

int clockNow() {
    // One load serves both the test and the call, so a concurrent setClock(nullptr) cannot slip in
    // between.
    const FightModeCmd::Clock clock = g_clock.load();
    // The turn's timing needs differences of a few seconds: the low 32 bits carry them.
    return static_cast<int>(
        static_cast<std::uint32_t>(clock ? clock() : Varnok::Log::Logger::processClockMs()));
}

}  // namespace

// ---- FightStateCmd, FightInfoCmd ----

FightStateCmd::FightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
    m_sync = false;
}

// Listeners of the first event still find the old fight, those of the second the new one. Without
// an event the model stays reset and both still go out.
void FightStateCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    fight->dispatch(BusEvent::kFightStateReplacing, EventParams());
    fight->reset();
    if (m_event) fight->readPersList(m_event->getData());
    fight->dispatch(BusEvent::kFightStateRead, EventParams());
    complete();
}

FightInfoCmd::FightInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pairs);
    m_sync = false;
}

void FightInfoCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) fight->readFightInfo(m_event->getData());
    fight->dispatch(BusEvent::kFightInfoRead, EventParams());
    complete();
}

// ---- FightModeCmd ----

void FightModeCmd::setClock(Clock clock) {
    g_clock.store(clock);
}

// Asked when the command is made and again when it runs, since the model may change while it
// waits. The zero test keeps an unset own id from matching.
bool FightModeCmd::isOwn() const {
    const FightModel* fight = FightModel::getInstance();
    return fight->isActive() && m_event && fight->getMyUserId() != 0 &&
           fight->isMe(eventValue("persId").toInt());
}

FightModeCmd::FightModeCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack)
    : ServEvt(name, std::move(event)) {
    m_ticks = clockNow();
    // Another fighter's turn keeps the defaults.
    if (!isOwn()) return;
    m_ticks = clockNow();
    const int type = m_event->getType();
    // Only what comes after this very event in the batch counts. In {pairChange with "oppId",
    // attackNow, pairChange without it, pairChange with it} the first is passed over because the
    // own event is not met yet, the third lacks the key, and the fourth sets the flag.
    if (pack && type == AttackNow::kType) {
        bool met = false;
        for (const auto& other : *pack) {
            if (other == m_event) met = true;
            if (!met || !other || other->getType() != PairChange::kType) continue;
            if (other->getData().hasKey("oppId")) {
                m_pairChangeFollows = true;
                break;
            }
        }
    }
    m_attackNow = type == AttackNow::kType;
    if (type == AttackWait::kType)
        m_urgent = true;
    else
        setQueueNames(CommandQueues::pair1);
    // Filed here and not in execute(), so the step does not wait for this command's turn in its
    // queue. It takes over this command's sync id and time.
    auto sync = std::make_shared<PersDataSyncCmd>(m_event);
    sync->setSyncId(m_syncId);
    sync->setSyncTime(m_syncTime);
    CommandsManager::getInstance()->applyEventFlags(sync, core::Amf(), {});
}

void FightModeCmd::execute() {
    if (isOwn()) {
        FightModel* fight = FightModel::getInstance();
        // Unsigned difference: the clock's low bits may wrap between the two readings.
        const std::uint32_t elapsed =
            static_cast<std::uint32_t>(clockNow()) - static_cast<std::uint32_t>(m_ticks);
        // Example: made at 0xFFFFFF00 and run at 0x00000100, the difference is 0x200, so 512 ms or
        // 0.512 seconds are passed on.
        fight->applyFightMode(m_event, elapsed / 1000.0, m_pairChangeFollows);
        if (const auto& own = fight->getMyUser()) own->setActive(m_attackNow ? 1 : 0);
    }
    complete();
}

// ---- NewRoundCmd ----

NewRoundCmd::NewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}

void NewRoundCmd::execute() {
    if (m_event) FightModel::getInstance()->setUserRound(m_event->getData());
    complete();
}

// ---- FightFinishCmd ----

FightFinishCmd::FightFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    // An invalid finish gets no pair queues, sends no event and leaves the model unmarked.
    if (!isValid()) return;
    addQueueNames(CommandQueues::pairs);
    FightModel* fight = FightModel::getInstance();
    // Goes out before the flag is set, so a listener that reads the flag here still finds its
    // earlier value.
    fight->dispatch(BusEvent::kFightFinishReceived, EventParams());
    fight->setFinishAnnounced(true);
}

void FightFinishCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    const FightFinishVO finish(m_event ? m_event->getData() : core::Amf());
    fight->setFinishInfo(finish);
    const int winnerTeam = finish.getWinnerTeam();
    if (fight->getUserStateReloaded() != 0) {
        Model::getInstance()->post(BusEvent::kFightOverReconnected, EventParams());
    } else {
        // The observed fighter takes no pose: only the player's own winner does.
        const std::shared_ptr<FightUserVO> own = fight->getMyUser();
        // With winner team 2, a living own fighter of team 2 gets the step; one of team 1, a dead
        // one or a missing one gets none.
        if (own && own->isDead() == 0 && own->getTeam() == winnerTeam)
            CommandsManager::getInstance()->applyEventFlags(std::make_shared<GotoLoopAnimCmd>(own, "reserve"),
                                                            core::Amf(), CommandQueues::all);
    }
    fight->dispatch(BusEvent::kFightWinnerStored, EventParams());
    fight->dispatch(BusEvent::kFightFinished, EventParams());
    complete();
}

// ---- FightResultsCmd ----

FightResultsCmd::FightResultsCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
}

void FightResultsCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    // A null event or one of another type stores nothing, yet the event below and the zeroing
    // still follow.
    if (auto results = std::dynamic_pointer_cast<FightResults>(m_event))
        if (UserVO* user = World::getInstance()->getUserVO())
            user->getFightResults().add(results->getResult());
    // Listeners run before the carry is zeroed and can still read it.
    fight->dispatch(BusEvent::kFightResultsHanded, EventParams());
    fight->setAnimTimeCarry(0.f);
    complete();
}
