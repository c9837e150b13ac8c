#pragma once
// The fight's state, turns and rounds, its finish and its results.

#include <cstdint>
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

/// "fightInfo": awaited in "fight" and both pairs; 75 on the model.
class FightInfoCmd : public ServEvt {
public:
    FightInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "attackWait" and "attackNow" of the player's own fighter: the first urgent, the second in
/// "fpair1"; the event's type tells them apart. Made with the whole batch of its event, so that
/// an "attackNow" knows whether a pair change naming a new opponent follows it (the turn is then
/// announced by that change). At construction it files the data-sync step of the event's "hp"
/// and "mp". The turn's remaining time loses the milliseconds the command waited in its queue.
class FightModeCmd : public ServEvt {
public:
    using EventPack = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;
    /// The millisecond clock the command reads.
    using Clock = std::int64_t (*)();

    FightModeCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack);
    void execute() override;

    /// Replaces the clock (null: the process's monotonic clock again); for tests.
    static void setClock(Clock clock);

    bool isPairChangeFollowing() const { return m_pairChangeFollows; }
    bool isAttackNow() const { return m_attackNow; }

protected:
    /// The event is about the player's own fighter of an active fight.
    bool isOwn() const;

    int m_ticks = 0;
    bool m_pairChangeFollows = false;
    bool m_attackNow = false;
};

/// "newRound": urgent.
class NewRoundCmd : public ServEvt {
public:
    NewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "fightFinish": in "fight" and both pairs. When it is made, 60 goes out and the model marks the
/// finish as received (the fight screen sends no more requests); when it runs, the finish is
/// stored (the fight is over), the player goes back to the world view when its user state came
/// during the fight (366 on the bus), else a living own winner takes its "reserve" pose; then
/// 36 and 76 on the model.
class FightFinishCmd : public ServEvt {
public:
    FightFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "fightResults": waits for every queue. Always valid. The result goes to the player's results
/// list, then 77 on the model and the animation carry is zeroed.
class FightResultsCmd : public ServEvt {
public:
    FightResultsCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    bool isValid() override { return true; }
    void execute() override;
};
