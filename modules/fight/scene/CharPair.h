#pragma once
// The duels of the arena. A CharPair is one duel: the left (side 1) and the right (side 2)
// fighter node. When one fighter starts an attack the pair starts the other's stored block or
// dodge early enough that both contact frames meet; when the attacker's body reaches its contact
// frame the pair has the other play its stored reaction. Pairs holds the fight screen's two
// duels (the player's and, at scale 0.7, the observed one), carries contacts across them and
// reports to the fight model and the fight screen. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"
#include "modules/fight/scene/Char.h"

class GUIFightWidgets;

class CharPair : public cocos2d::CCNode, public EventDispatcher {
public:
    CharPair();
    ~CharPair() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<Char>& getLeft() const { return m_left; }
    const std::shared_ptr<Char>& getRight() const { return m_right; }
    /// Clears both fighters.
    virtual void clear();

    /// The last centre points reported by the left and the right body.
    const cocos2d::CCPoint& getLeftCenter() const { return m_leftCenter; }
    const cocos2d::CCPoint& getRightCenter() const { return m_rightCenter; }
    const std::shared_ptr<Char>& getActor() const { return m_actor; }
    const std::string& getCurrentAction() const { return m_currentAction; }
    bool isActorInTarget() const { return m_actorInTarget; }

private:
    void onAttackStart(EventDispatcher* sender, const EventParams& params);
    void onContact(EventDispatcher* sender);
    void onCenterPoint(EventDispatcher* sender, const EventParams& params);

    std::shared_ptr<Char> m_left;
    std::shared_ptr<Char> m_right;
    std::shared_ptr<Char> m_actor;
    std::string m_currentAction;
    bool m_actorInTarget = false;
    cocos2d::CCPoint m_leftCenter;
    cocos2d::CCPoint m_rightCenter;
};

class Pairs : public EventListener {
public:
    /// The owner is held weakly: the fight screen keeps its Pairs, not the other way round.
    explicit Pairs(const std::shared_ptr<GUIFightWidgets>& owner);
    ~Pairs() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<CharPair>& getFirstPair() const { return m_firstPair; }
    const std::shared_ptr<CharPair>& getSecondPair() const { return m_secondPair; }

private:
    void subscribe(const CharPair& pair);
    void onContact(EventDispatcher* sender);
    void notifyReactionDone();

    std::shared_ptr<CharPair> m_firstPair;
    std::shared_ptr<CharPair> m_secondPair;
    std::weak_ptr<GUIFightWidgets> m_owner;
};
