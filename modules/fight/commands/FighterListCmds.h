#pragma once
// Fighters that join, change, leave and come back to life during a fight, and the player's
// dragon.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

/// "persListChange": in "fight". A fighter other than the own one joins or changes; the first human
/// enemy makes the fight PvP (39), the first human ally other than the person is announced (35).
class PersListChangeCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "persListState": in "fight". Members named by persId hold packed state words: hp percent in
/// bits 0-6, mp percent in bits 7-13. Fighters the fight screen tracks keep their exact values.
class PersListStateCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "persList": in "fight" and both pairs. Rebuilds the list, keeping the own record as the same
/// object; 51, then 86.
class PersListCmd : public ServEvt {
public:
    PersListCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "persListRemove": in the fighter's pair; a fighter outside both pairs goes to "main". The fighter
/// stops being a target or the observed one (43), leaves the list ("delete") or is unbound; 90.
class PersUnboundCmd : public ServEvt {
public:
    PersUnboundCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "resurrect": awaited in the fighter's pair ("fight" outside both pairs); 84 {"amf"}.
class ResurrectCmd : public ServEvt {
public:
    ResurrectCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "persDragonInfo" and "dragon": urgent. The player fights as the dragon from now on; 83, then 48.
class PersDragonInfoCmd : public ServEvt {
public:
    PersDragonInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
