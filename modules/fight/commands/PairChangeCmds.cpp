/*
 * Carries changes of opponents, observed fighter, target and looks from fight events into the
 * fight model. A pair change runs in two phases: execute() starts escape(), each finished
 * sub-command reports back through onEvent(), and checkProgress() moves on to enter() and then to
 * complete() whenever the shared counter is back at 0. OppNewCmd and ObsNewCmd store their data in
 * the constructor, so it is there before a queue runs them; the other commands change the model
 * only from execute() on.
 */
#include "modules/fight/commands/PairChangeCmds.h"

#include <cstdio>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/CharPair.h"
#include "protocol/events/BaseEvent.h"

namespace {

/// The pair-change trace of the client log (category 0, no message).
void trace(const char* text) {
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kGeneral, text, std::string());
}

// A text that fails to format, or needs more than 95 characters plus the terminator, is logged as
// its bare format string instead of being cut short.
void trace(const char* format, int count) {
    char text[96];
    const int length = std::snprintf(text, sizeof text, format, count);
    trace(length > 0 && length < static_cast<int>(sizeof text) ? text : format);
}

void trace(const char* format, const std::string& first, const std::string& second) {
    char text[96];
    const int length = std::snprintf(text, sizeof text, format, first.c_str(), second.c_str());
    trace(length > 0 && length < static_cast<int>(sizeof text) ? text : format);
}

const core::Amf& urgentFlags() {
    static const core::Amf flags = [] {
        core::Amf value(core::AmfKind::Array);
        value["urgent"] = true;
        return value;
    }();
    return flags;
}

/// The fighter returns to its loop at once.
void fileLoop(const std::shared_ptr<FightUserVO>& user, const char* label) {
    CommandsManager::getInstance()->applyEventFlags(std::make_shared<GotoLoopAnimCmd>(user, label),
                                                    urgentFlags(), {});
}

/// The last of the labels that the parameters hold as true; empty when none.
std::string lastLabel(const EventParams& params, const char* const (&labels)[3]) {
    std::string found;
    for (const char* label : labels) {
        auto it = params.find(label);
        if (it == params.end()) continue;
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so such a parameter counts as not set.
        const bool* value = boost::any_cast<bool>(&it->second);
        if (value && *value) found = label;
    }
    return found;
}

}  // namespace

// ---- OppNewCmd ----

OppNewCmd::OppNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (!m_event) return;
    fileByFighter("persId", m_queueNames);
    const core::Amf copy = m_event->getData();
    // "persId" names the fighter and "id" the opponent announced for it; PairChangeCmd::enter()
    // looks for this entry before it gives the observed fighter a new opponent.
    if (auto user = FightModel::getInstance()->getUsers().findUser(copy.get("persId").toInt()))
        user->storePendingOpponent(copy.get("id").toInt(), BaseEvent::create(copy, m_event->getType()));
}

void OppNewCmd::execute() {
    complete();
}

// ---- PairChangeCmd ----

PairChangeCmd::PairChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (!isValid() || !m_event) return;
    m_timeout = 8.5f;
    m_sync = false;
    m_oppId = eventValue("oppId").toInt();
    m_obsOppId = eventValue("obsOppId").toInt();
    const FightModel* fight = FightModel::getInstance();
    // A nonzero id changes its pair when it is not the current opponent's; 0 means no opponent and
    // changes the pair only if there is one to lose. With own opponent 5, m_oppId 7, m_obsOppId 0
    // and no observed opponent, pair1 is true and pair2 false, so only the first pair's queue is
    // used.
    const bool pair1 = m_oppId != 0 ? !fight->isMyOpponentId(m_oppId) : fight->getMyOpponent() != nullptr;
    const bool pair2 =
        m_obsOppId != 0 ? !fight->isObservedOpponentId(m_obsOppId) : fight->getObservedOpponent() != nullptr;
    // One changed pair replaces the queue names with its own; when both or neither change, the
    // pair queues are added to "fight".
    if (pair1 && !pair2)
        setQueueNames(CommandQueues::pair1);
    else if (pair2 && !pair1)
        setQueueNames(CommandQueues::pair2);
    else
        addQueueNames(CommandQueues::pairs);
}

void PairChangeCmd::execute() {
    // A new opponent for the observed fighter needs that fighter to attach to; without it the
    // command ends before either phase starts.
    if (m_obsOppId != 0 && !FightModel::getInstance()->getObservedUser()) {
        trace(">>> call result 1");
        complete();
        return;
    }
    escape();
}

void PairChangeCmd::addPending(const std::shared_ptr<BaseCmd>& cmd, const char* label, bool nearPair) {
    EventParams params;
    if (nearPair) params["nearPairChangeInProgress"] = true;
    params[label] = true;
    cmd->setParams(params);
    // The listener must be in place before filing, because an urgent sub-command can report its
    // result while it is being filed.
    cmd->addListener(kResultEvent, this);
    m_pending.push_back(cmd);
}

void PairChangeCmd::escape() {
    if (!isValid() || m_escapeStarted) return;
    m_escapeStarted = true;
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();
    const std::shared_ptr<FightUserVO> observed = fight->getObservedUser();

    // The own opponent leaves when another id replaces it or m_oppId is 0; the same id leaves this
    // duel alone.
    if (me && me->getOpponent() && (m_oppId == 0 || m_oppId != me->getOpponent()->getId())) {
        const std::shared_ptr<FightUserVO> old = me->getOpponent();
        // The old opponent may also be the observed fighter; it then escapes here and enter()
        // loads it again into its place in pair 2.
        m_reenterObserved = observed && old == observed;
        ++m_needToCompleteCnt;
        fight->setOppEscapeCount(fight->getOppEscapeCount() + 1);
        addPending(std::make_shared<EscapeCmd>(old), "escape_1", true);
        // enter() takes a new opponent only while the own fighter has none, so this reference has
        // to go before the next phase.
        me->clearOpponent();
        if (m_oppId == 0) sendToReserve();
    }

    const std::shared_ptr<FightUserVO> observedOpponent = fight->getObservedOpponent();
    if (observed && observedOpponent && (m_obsOppId == 0 || m_obsOppId != observedOpponent->getId())) {
        ++m_needToCompleteCnt;
        addPending(std::make_shared<EscapeCmd>(observedOpponent), "escape_2", false);
        observed->clearOpponent();
        if (m_obsOppId == 0) fileLoop(observed, "reserve");
    }

    // When the observed fighter's new opponent is the own fighter, the observed one escapes as
    // well, and enter() skips loading the own fighter as an observed opponent.
    if (m_obsOppId != 0 && fight->isMe(m_obsOppId) && observed) {
        ++m_needToCompleteCnt;
        addPending(std::make_shared<EscapeCmd>(observed), "escape_3", false);
    }

    trace(">>> escape m_needToCompleteCnt=%i\n", m_needToCompleteCnt);
    // Filing waits until every escape is counted. Counted one at a time, an escape that finishes
    // during filing would bring the counter to 0 and start enter() too early.
    if (m_needToCompleteCnt > 0)
        filePending();
    else
        checkProgress();
}

void PairChangeCmd::enter() {
    if (!isValid() || m_enterStarted) return;
    m_enterStarted = true;
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();

    // Holds after an escape and also when there was no opponent before; an opponent that stayed is
    // not loaded again.
    if (m_oppId != 0 && me && !me->getOpponent()) {
        me->takeOpponent(m_oppId);
        // Without a right place in pair 1 no load is awaited, but the opponent is still set and
        // the own fighter still goes to its idle loop.
        const std::shared_ptr<CharPair> pair = fight->getPair1();
        if (pair && pair->getRight()) {
            ++m_needToCompleteCnt;
            addPending(std::make_shared<LoadCharacterCmd>(me->getOpponent(), pair->getRight()), "enter_1",
                       true);
            fight->dispatch(BusEvent::kFightOwnDuelChanged, EventParams());
        }
        FightModel::fileItemStatus();
        fileLoop(me, "idle");
    }

    const std::shared_ptr<FightUserVO> observed = fight->getObservedUser();
    if (m_reenterObserved && observed) {
        ++m_needToCompleteCnt;
        addPending(std::make_shared<LoadCharacterCmd>(observed, fight->getPlaceInPair2(observed)), "enter_2",
                   false);
    }

    // The observed fighter gets the opponent only if an announcement for that id is stored with
    // it; otherwise this duel adds nothing to wait for.
    if (m_obsOppId != 0 && observed && observed->findPendingOpponent(m_obsOppId) &&
        !fight->isMe(m_obsOppId)) {
        ++m_needToCompleteCnt;
        // The opponent has to be taken first, since getOpponent() supplies the fighter to load and
        // its place.
        observed->takeOpponent(m_obsOppId);
        const std::shared_ptr<FightUserVO> opponent = observed->getOpponent();
        addPending(std::make_shared<LoadCharacterCmd>(opponent, fight->getPlaceInPair2(opponent)), "enter_3",
                   false);
        fileLoop(observed, "idle");
    }

    fight->dispatch(BusEvent::kFightObserveReset, EventParams());
    trace(">>> enter m_needToCompleteCnt=%i\n", m_needToCompleteCnt);
    if (m_needToCompleteCnt > 0) {
        filePending();
    } else {
        trace(">>> call result 2");
        complete();
    }
}

void PairChangeCmd::filePending() {
    // An urgent sub-command may finish while it is filed and start the next phase, which builds
    // its own list.
    std::list<std::shared_ptr<BaseCmd>> pending;
    pending.swap(m_pending);
    for (const auto& cmd : pending) CommandsManager::getInstance()->applyEventFlags(cmd, urgentFlags(), {});
}

void PairChangeCmd::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    trace(">>> onEvent");
    if (eventId != kResultEvent) return;
    static const char* const kEscapes[3] = {"escape_1", "escape_2", "escape_3"};
    static const char* const kEnters[3] = {"enter_1", "enter_2", "enter_3"};
    trace(">>> onEvent escape=%s, enter=%s\n", lastLabel(params, kEscapes), lastLabel(params, kEnters));
    // Dropping the listener makes each sub-command count down once only, even if it reported
    // again.
    if (sender) sender->removeListener(kResultEvent, this);
    if (!isValid()) return;
    --m_needToCompleteCnt;
    checkProgress();
}

void PairChangeCmd::checkProgress() {
    // With two escapes the first result leaves the counter at 1 and stops here; the second brings
    // it to 0 and starts enter(). The flags tell the phases apart, so m_enterStarted is tested
    // first: m_escapeStarted stays true in both.
    if (!isValid() || m_needToCompleteCnt != 0) return;
    if (m_enterStarted) {
        trace(">>> call result 3");
        complete();
    } else if (m_escapeStarted) {
        enter();
    }
}

void PairChangeCmd::complete() {
    trace(">>> result");
    ServEvt::complete();
}

void PairChangeCmd::onComplete() {
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();
    if (!me) return;
    // A turn that is already running takes precedence, because sendToReserve() would reset it to
    // 0.
    if (me->getActive() != 0)
        fight->dispatch(BusEvent::kFightTurnAfterPairChange, EventParams());
    else if (!me->getOpponent())
        sendToReserve();
}

// With m_oppId 0 this can run in escape() and again from onComplete(); it sets the same state both
// times. The active flag and the mode are set before the dispatch, so listeners see the waiting
// state.
void PairChangeCmd::sendToReserve() {
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();
    if (!isValid() || !me) return;
    me->setActive(0);
    fight->setFightMode(33);  // "oppWait"
    fight->dispatch(BusEvent::kFightPairsChanged, EventParams());
    FightModel::fileItemStatus();
    fileLoop(me, "reserve");
}

// ---- ObsNewCmd, TrgNewCmd, ViewChangeCmd ----

ObsNewCmd::ObsNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (!isValid() || !m_event) return;
    fileByFighter("id", m_queueNames);
    // The fighter's record is updated on creation, so it is current by the time execute() makes
    // this fighter the observed one.
    FightModel::getInstance()->getUsers().updateUser(m_event);
}

void ObsNewCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) {
        // The model switches first; both events that follow are meant for listeners that read the
        // new observed fighter.
        fight->setObserved(m_event->getData(), true);
        fight->dispatch(BusEvent::kFightObservedSet, EventParams{{"amf", core::Amf(m_event->getData())}});
        fight->dispatch(BusEvent::kFightObserveReset, EventParams());
    }
    complete();
}

TrgNewCmd::TrgNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}

void TrgNewCmd::execute() {
    if (m_event) {
        // The target is read before the item refresh is filed, so the refresh works with the new
        // target.
        FightModel::getInstance()->readTarget(m_event->getData(), true);
        FightModel::fileItemStatus();
    }
    complete();
}

ViewChangeCmd::ViewChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_sync = false;
    if (m_event) fileByFighter("id", m_queueNames);
}

void ViewChangeCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) {
        // Unlike ObsNewCmd, the record changes only when the queue gets here, so earlier steps in
        // the queue still use the old looks.
        fight->getUsers().updateUser(m_event);
        fight->dispatch(BusEvent::kFighterViewChanged, EventParams{{"amf", core::Amf(m_event->getData())}});
    }
    complete();
}
