#pragma once
// "cast": a fighter's spell at a target. It plays the caster's attack and the target's reaction
// on their nodes and, at the moment of the hit (the target's reaction starts), releases what the
// cast brought: the damage numbers, the effects, a reflected copy of itself, the caster's mana,
// the player's fight counters and the refresh of the player's items. A cast of a duel on the
// scene holds its pair queue until both animations have ended (6.5 s at most); a cast of
// fighters off the scene passes at once.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventListener.h"
#include "modules/fight/commands/ServEvt.h"

class FightUserVO;

class CastCmd : public ServEvt, public EventListener {
public:
    CastCmd(const std::string& name, std::shared_ptr<BaseEvent> event);

    void execute() override;
    void onComplete() override;
    /// Node events: 28 the hit landed (flush), 24 and 32 an animation ended.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Files the commands the cast made and applies its counters; a second run finds nothing.
    void flush();

    int getPendingAnimations() const { return m_pendingAnimations; }
    bool isReflected() const { return m_reflected; }
    const std::vector<std::shared_ptr<BaseCmd>>& getSubCommands() const { return m_subCommands; }

protected:
    std::weak_ptr<FightUserVO> m_actor;
    std::weak_ptr<FightUserVO> m_target;
    std::vector<std::shared_ptr<BaseCmd>> m_subCommands;
    bool m_reflected = false;
    bool m_meInvolved = false;
    int m_pendingAnimations = 0;
    int m_mp = 0;
    int m_dmg = 0;
    int m_killedUsers = 0;
    std::list<std::function<void()>> m_steps;

private:
    /// A damage command of the object, made at the cast's moment and urgent, kept for the flush.
    void addDamage(const core::Amf& data);
};
