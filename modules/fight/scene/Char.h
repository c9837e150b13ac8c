#pragma once
// One fighter on the arena: the node that owns the fighter's body (ModelMc) and stands on one
// side of a duel (side 1 left; the right one is mirrored). The fight commands ask it to load a
// fighter, attack, take a hit, stun, escape, die or play an item's animation; it turns each
// request into body labels, keeps the reaction to a hit until the attacker's blow lands, plays
// the fighter's sounds, shows floating numbers and reports progress as events on itself, each
// with "persId". The fighter is looked up in the fight's fighter list on every use.
// Main thread only.

#include <list>
#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/EventDispatcher.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "engine/nodes/CCNode.h"

class FightUserVO;
class FlightSymbols;
class ItemTpl;
class ModelMc;

class Char : public cocos2d::CCNode, public EventDispatcher {
public:
    /// Events dispatched on the node (not bus ids); each carries "persId" while bound.
    static constexpr int kAnimationEndEvent = 24;  // {"animation"} a label ended, or {"anim": "die"}
    static constexpr int kEnteredEvent = 25;
    static constexpr int kLoadedEvent = 26;
    static constexpr int kResetStartEvent = 27;
    static constexpr int kReactionStartEvent = 28;
    static constexpr int kEscapedEvent = 29;
    static constexpr int kAttackStartEvent = 31;   // {"currentAction", "framesToContact", "actorInTarget"}
    static constexpr int kResetDoneEvent = 32;

    /// Side 1 stands left at (-150, 0); any other side right at (150, 0), mirrored.
    explicit Char(int side = 1);
    ~Char() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    /// Adds "persId" while a fighter is bound.
    void dispatch(int eventId, const EventParams& params) override;

    /// Binds and shows the fighter; true when its body is ready at once.
    bool load(int persId);
    /// Unbinds the fighter; a second reset without a load in between does nothing.
    void reset(bool silent, bool fullModelReset);
    /// A reset that is not silent, with a full body reset.
    virtual void clear();
    void attack(const ItemTpl* spell, int targetId);
    void react(const core::Amf& hit, const ItemTpl* spell, int attackerId);
    void playReaction(int attackerId);
    void syncAvoidance(int framesToContact);
    void showHit(const core::Amf& hit);
    virtual void stun();
    virtual void mountDie();
    virtual void refreshPose();
    void escape();
    void gotoLoop(const std::string& label);
    void playItemAnimation(int itemTplId);
    void onLabelEnd(const std::string& label);
    void die();

    /// Whether the spell's own animations apply between the actor and the target (false when
    /// they face each other and the spell has an opponent animation).
    bool usesSpellAnim(int actorId, int targetId, const ItemTpl* spell) const;

    const std::shared_ptr<ModelMc>& getModel() const { return m_model; }
    int getPersId() const { return m_persId; }
    int getSide() const { return m_side; }
    int getAttackerId() const { return m_attackerId; }
    bool isEntered() const { return m_entered; }
    bool isEscaped() const { return m_escaped; }
    const std::string& getCurrentReaction() const { return m_currentReaction; }
    float getReactionDelay() const { return m_reactionDelay; }
    float getReactionTimer() const { return m_reactionTimer; }
    float getIdleTimer() const { return m_idleTimer; }
    float getFadeTimer() const { return m_fadeTimer; }
    const std::list<std::shared_ptr<FlightSymbols>>& getHitSymbols() const { return m_hitSymbols; }
    AudioEffectsPlayer& getSounds() { return m_sounds; }

private:
    std::shared_ptr<FightUserVO> fighter() const;
    /// Frames cut from the start of "enter" and from the end of "escape" for the fighter.
    static int entranceFrames(const FightUserVO& user);
    void playSounds(const std::string& label);
    void removeSymbol(const std::shared_ptr<FlightSymbols>& symbol);

    std::shared_ptr<ModelMc> m_model;
    int m_persId = 0;
    int m_attackerId = 0;
    int m_side = 1;
    bool m_entered = false;
    bool m_escaped = false;
    bool m_resetDone = false;
    const ItemTpl* m_spell = nullptr;
    std::string m_currentReaction;
    float m_reactionDelay = 0.f;
    float m_reactionTimer = 0.f;
    float m_idleTimer = 0.f;
    float m_fadeTimer = 0.f;
    std::list<std::shared_ptr<FlightSymbols>> m_hitSymbols;
    AudioEffectsPlayer m_sounds;
};
