#pragma once
// The fight's state, turns and rounds, its finish and its results.

#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/ServEvt.h"

/// "fightState": the whole fight; waits for every queue and holds them until it completes. It
/// replaces the fight model by the state (69 before, 74 after, both on the model).
/// Always valid.
class FightStateCmd : public ServEvt {
public:
    FightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    bool isValid() override { return true; }
    void execute() override;
};

/// "fightInfo": awaited in "fight" and both pairs.
class FightInfoCmd : public ServEvt {
public:
    FightInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "attackWait" and "attackNow" of the player's own fighter: the first urgent, the second in
/// "fpair1"; the event's type tells them apart.
class FightModeCmd : public ServEvt {
public:
    using EventPack = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;
    FightModeCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack);
    void execute() override;

protected:
    EventPack m_pack;
    bool m_attackNow = false;
};

/// "newRound": urgent.
class NewRoundCmd : public ServEvt {
public:
    NewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "fightFinish": in "fight" and both pairs.
class FightFinishCmd : public ServEvt {
public:
    FightFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "fightResults": waits for every queue. Always valid.
class FightResultsCmd : public ServEvt {
public:
    FightResultsCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    bool isValid() override { return true; }
    void execute() override;
};
