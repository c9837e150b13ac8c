#pragma once
// The steps the client files for itself among the server's fight commands: load the arena, bind
// a fighter to its node, walk a fighter out of its pair, return it to a resting loop, play the
// death of its mount and copy the player's hit points and mana from another message. Each one is
// a command of the fight queues, so it runs in order with the fight's events. A step holds its
// fighter weakly: a fighter that left makes its step complete without effect. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventListener.h"
#include "modules/fight/commands/BaseCmd.h"

class Arena;
class Char;
class FightUserVO;

/// A client step: in "fight" unless it says otherwise, valid while the fight model is active.
class FightCmd : public BaseCmd {
public:
    FightCmd();
    FightCmd(const std::string& name, std::shared_ptr<BaseEvent> event);

    bool isValid() override;
};

/// The fighter walks out of its pair (the node's "escape"); at completion it is unbound from its
/// node and plays its entrance at its next load. 5 s at most.
class EscapeCmd : public FightCmd, public EventListener {
public:
    explicit EscapeCmd(const std::shared_ptr<FightUserVO>& user);

    void execute() override;
    void onComplete() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    void unsubscribe(const std::shared_ptr<FightUserVO>& user);

    std::weak_ptr<FightUserVO> m_user;
};

/// The fighter returns to a resting loop ("idle", "reserve"; "stun_loop" while stunned); a dead
/// fighter keeps its death pose. In the fighter's pair queue.
class GotoLoopAnimCmd : public FightCmd {
public:
    GotoLoopAnimCmd(const std::shared_ptr<FightUserVO>& user, const std::string& label);

    void execute() override;
    const std::string& getLabel() const { return m_label; }

private:
    std::weak_ptr<FightUserVO> m_user;
    std::string m_label;
};

/// Builds the arena; holds "fight" and "fpair1" until the arena reports it is built (45).
class LoadArenaCmd : public FightCmd, public EventListener {
public:
    /// flag: 1 for a change of arena within the fight, else 0.
    LoadArenaCmd(const std::shared_ptr<Arena>& arena, int flag);

    void execute() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    std::shared_ptr<Arena> m_arena;
    int m_arenaFlag = 0;
};

/// Binds the fighter to its node and waits until its body has entered (25), the node was reset
/// (32, no binding) or 7 s passed. The binding of the player's opponent dispatches 55 on the
/// fight model.
class LoadCharacterCmd : public FightCmd, public EventListener {
public:
    LoadCharacterCmd(const std::shared_ptr<FightUserVO>& user, const std::shared_ptr<Char>& node);

    void execute() override;
    void onComplete() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    void bind();

    std::weak_ptr<FightUserVO> m_user;
    std::shared_ptr<Char> m_char;
};

/// The rider's mount dies under it ("mount_die" on its node, 5 s at most); at completion the
/// mount is dropped and 44 {"persId": the rider} goes out on the fight model. In the rider's pair
/// queue.
class MountDieCmd : public FightCmd, public EventListener {
public:
    explicit MountDieCmd(const std::shared_ptr<FightUserVO>& rider);

    void execute() override;
    void onComplete() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    void unsubscribe(const std::shared_ptr<FightUserVO>& rider);

    std::weak_ptr<FightUserVO> m_user;
};

/// The player's hit points and mana ("hp", "mp") from another message, stamped with the step's
/// sync time and id. In "fight" and "fpair1"; without the player's fighter it only completes.
class PersDataSyncCmd : public FightCmd {
public:
    explicit PersDataSyncCmd(std::shared_ptr<BaseEvent> event);

    void execute() override;
};
