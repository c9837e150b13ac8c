#pragma once
// Opponents, the observed fighter, targets and looks that change during a fight.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

/// "oppNew": an opponent announced ahead of its pair change; in the fighter's pair.
class OppNewCmd : public ServEvt {
public:
    OppNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "pairChange": the duels' opponents change. Awaited by the queues of the pairs it changes;
/// ends by itself after 8.5 s at the latest.
class PairChangeCmd : public ServEvt {
public:
    PairChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;

protected:
    int m_oppId = 0;
    int m_obsOppId = 0;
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

/// "viewChange": a fighter's looks; awaited in its pair.
class ViewChangeCmd : public ServEvt {
public:
    ViewChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
