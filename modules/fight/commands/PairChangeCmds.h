#pragma once
// Opponents, the observed fighter, targets and looks that change during a fight.

#include <list>
#include <memory>
#include <string>

#include "core/events/EventListener.h"
#include "modules/fight/commands/ServEvt.h"

/// "oppNew": an opponent announced ahead of its pair change; in the fighter's pair. The
/// announcement is stored with the fighter when the command is made, so that a pair change of
/// the same batch finds it whatever order the queues run in.
class OppNewCmd : public ServEvt {
public:
    OppNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "pairChange": the duels' opponents change. Leaving fighters are sent off with their escapes,
/// then the new ones are brought in with their loads; the command counts its sub-commands (each
/// filed urgent, each reporting its result event with its label) until all have finished.
/// Awaited by the queues of the pairs it changes; ends by itself after 8.5 s at the latest.
class PairChangeCmd : public ServEvt, public EventListener {
public:
    PairChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
    /// Logs ">>> result", then completes (once).
    void complete() override;
    /// A sub-command reported (56): its label is logged and the phase goes on when it was the last.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The leaving fighters escape (once).
    void escape();
    /// The new fighters are loaded (once).
    void enter();
    /// Goes on to the next phase, or completes, once no sub-command is awaited.
    void checkProgress();
    /// The own fighter has no opponent: it waits in its reserve pose.
    void sendToReserve();
    /// Files the built sub-commands urgent.
    void filePending();

protected:
    /// Turns back to the reserve pose when the own fighter has neither turn nor opponent, or
    /// announces the turn (53) when it acts.
    void onComplete() override;

    std::list<std::shared_ptr<BaseCmd>> m_pending;
    int m_oppId = 0;
    int m_obsOppId = 0;
    bool m_reenterObserved = false;
    int m_needToCompleteCnt = 0;
    bool m_escapeStarted = false;
    bool m_enterStarted = false;

private:
    /// Gives the sub-command its label bag, listens for its result and keeps it for filing.
    void addPending(const std::shared_ptr<BaseCmd>& cmd, const char* label, bool nearPair);
};

/// "obsNew": a new observed fighter; in its pair.
class ObsNewCmd : public ServEvt {
public:
    ObsNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "trgNew": a new target; urgent.
class TrgNewCmd : public ServEvt {
public:
    TrgNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "viewChange": a fighter's looks; in its pair, its queue going on without waiting.
class ViewChangeCmd : public ServEvt {
public:
    ViewChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;

    /// Kept for the command's callers; not read by the command.
    int getAuxValue() const { return m_auxValue; }
    void setAuxValue(int value) { m_auxValue = value; }

private:
    int m_auxValue = 0;
};
