#pragma once
// Fighters that join, change, leave and come back to life during a fight, and the player's
// dragon.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

/// "persListChange": in "fight".
class PersListChangeCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "persListState": in "fight".
class PersListStateCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "persList": in "fight" and both pairs.
class PersListCmd : public ServEvt {
public:
    PersListCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "persListRemove": in the fighter's pair; a fighter outside both pairs goes to "main".
class PersUnboundCmd : public ServEvt {
public:
    PersUnboundCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "resurrect": awaited in the fighter's pair ("fight" outside both pairs).
class ResurrectCmd : public ServEvt {
public:
    ResurrectCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "persDragonInfo" and "dragon": urgent.
class PersDragonInfoCmd : public ServEvt {
public:
    PersDragonInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
