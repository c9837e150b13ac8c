/*
 * Relays fight events between the fighter nodes, so that one fighter's attack draws an answer from
 * the others. A CharPair hears its own two fighters: an attack start comes from the Char node,
 * contacts and centre points from that node's body, and the sender tells which side is meant. The
 * attack start stores the action and the in-target flag that the later contact and centre point
 * handlers read. Pairs listens to the bodies of both duels as well, passes a contact on to the
 * other duel, and turns node events into calls on the fight screen or a message to the fight
 * model.
 */
#include "modules/fight/scene/CharPair.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightWidgets.h"

namespace {

// Falls back both when the key is missing and when the stored type differs, since the pointer form
// of any_cast gives null instead of throwing. The type must match exactly: a number stored as
// unsigned is not read as an int.
template <class T>
T param(const EventParams& params, const char* key, T fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    const T* value = boost::any_cast<T>(&it->second);
    return value ? *value : fallback;
}

// Body events carry the body as their sender, not the Char, so contacts and centre points are
// matched against this pointer.
EventDispatcher* bodyOf(const Char& node) {
    return node.getModel().get();
}

}  // namespace

// ---- CharPair --------------------------------------------------------------------------------

CharPair::CharPair() : m_left(std::make_shared<Char>(1)), m_right(std::make_shared<Char>(2)) {
    setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    for (const auto& node : {m_left, m_right}) {
        node->addListener(Char::kAttackStartEvent, this);
        node->getModel()->addListener(ModelMc::kContactEvent, this);
        node->getModel()->addListener(ModelMc::kCenterPointEvent, this);
    }
    addChild(m_left, 0.f);
    addChild(m_right, 0.f);
}

CharPair::~CharPair() = default;

void CharPair::clear() {
    m_left->clear();
    m_right->clear();
}

void CharPair::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == Char::kAttackStartEvent)
        onAttackStart(sender, params);
    else if (eventId == ModelMc::kContactEvent)
        onContact(sender);
    else if (eventId == ModelMc::kCenterPointEvent)
        onCenterPoint(sender, params);
    else
        CCNode::onEvent(eventId, sender, params);
}

void CharPair::onAttackStart(EventDispatcher* sender, const EventParams& params) {
    // Cleared first, so an unknown sender leaves the pair without an actor while the action and
    // the flag of the last attack stay.
    m_actor.reset();
    if (sender == static_cast<EventDispatcher*>(m_left.get()))
        m_actor = m_left;
    else if (sender == static_cast<EventDispatcher*>(m_right.get()))
        m_actor = m_right;
    else
        return;
    m_currentAction = param<std::string>(params, "currentAction", std::string());
    const int framesToContact = param<int>(params, "framesToContact", 0);
    m_actorInTarget = param<bool>(params, "actorInTarget", false);
    const std::shared_ptr<Char> other = m_actor == m_left ? m_right : m_left;
    // Keep the attacker alive even if a listener drops the pair's reference.
    const std::shared_ptr<Char> actor = m_actor;
    // The new attack's state is stored before this call, so whatever runs inside it already sees
    // that state.
    other->syncAvoidance(framesToContact);
    actor->setZOrder(0.f);
}

void CharPair::onContact(EventDispatcher* sender) {
    std::shared_ptr<Char> striker, other;
    if (sender == bodyOf(*m_left)) {
        striker = m_left;
        other = m_right;
    } else if (sender == bodyOf(*m_right)) {
        striker = m_right;
        other = m_left;
    } else {
        return;
    }
    // From the contact until the next attack start, the actor is the fighter that was hit.
    m_actor = other;
    // The flag is not cleared here, so it holds for each further contact of the same attack.
    if (m_actorInTarget) striker->playReaction(striker->getPersId());
    other->playReaction(striker->getPersId());
}

void CharPair::onCenterPoint(EventDispatcher* sender, const EventParams& params) {
    // Spell actions leave the stored centres alone. For the rest the current centre is the
    // fallback, so an event without a usable point changes nothing.
    if (m_currentAction.find("spell") != std::string::npos) return;
    if (sender == bodyOf(*m_left))
        m_leftCenter = param<cocos2d::CCPoint>(params, "centerPoint", m_leftCenter);
    else if (sender == bodyOf(*m_right))
        m_rightCenter = param<cocos2d::CCPoint>(params, "centerPoint", m_rightCenter);
}

// ---- Pairs -----------------------------------------------------------------------------------

Pairs::Pairs(const std::shared_ptr<GUIFightWidgets>& owner) : m_owner(owner) {
    m_firstPair = std::make_shared<CharPair>();
    subscribe(*m_firstPair);
    for (const auto& node : {m_firstPair->getLeft(), m_firstPair->getRight()})
        node->addListener(Char::kReactionStartEvent, this);
    m_secondPair = std::make_shared<CharPair>();
    subscribe(*m_secondPair);
    for (const auto& node : {m_secondPair->getLeft(), m_secondPair->getRight()}) {
        node->addListener(Char::kLoadedEvent, this);
        node->addListener(Char::kResetStartEvent, this);
        node->addListener(Char::kEscapedEvent, this);
    }
    m_secondPair->setScale(0.7f);
}

Pairs::~Pairs() = default;

void Pairs::subscribe(const CharPair& pair) {
    for (const auto& node : {pair.getLeft(), pair.getRight()})
        node->getModel()->addListener(ModelMc::kContactEvent, this);
}

void Pairs::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Contacts come from bodies, which match neither Char compared below, so they are handled
    // before that test.
    if (eventId == ModelMc::kContactEvent) {
        onContact(sender);
        return;
    }
    const bool firstPair = sender == static_cast<EventDispatcher*>(m_firstPair->getLeft().get()) ||
                           sender == static_cast<EventDispatcher*>(m_firstPair->getRight().get());
    if (eventId == Char::kReactionStartEvent) {
        if (firstPair) notifyReactionDone();
        return;
    }
    if (firstPair) return;
    const std::shared_ptr<GUIFightWidgets> owner = m_owner.lock();
    // Without a fighter id (-1), or once the fight screen is gone, there is no avatar to show or
    // hide.
    const int persId = param<int>(params, "persId", -1);
    if (!owner || persId == -1) return;
    if (eventId == Char::kLoadedEvent)
        owner->showPairAvatar(persId);
    else if (eventId == Char::kResetStartEvent || eventId == Char::kEscapedEvent)
        owner->hidePairAvatar(persId);
}

void Pairs::onContact(EventDispatcher* sender) {
    // Each pair answers its own contacts; the other pair's fighters answer too.
    const std::shared_ptr<CharPair> first = m_firstPair;
    const std::shared_ptr<CharPair> second = m_secondPair;
    std::shared_ptr<Char> striker;
    std::shared_ptr<CharPair> others;
    if (sender == bodyOf(*first->getRight())) {
        striker = first->getRight();
        others = second;
    } else if (sender == bodyOf(*first->getLeft())) {
        striker = first->getLeft();
        others = second;
    } else if (sender == bodyOf(*second->getRight())) {
        striker = second->getRight();
        others = first;
    } else {
        // Any other sender is taken for the second pair's left body. This holds because subscribe
        // registers on just these four bodies; a fifth source would need a branch of its own.
        striker = second->getLeft();
        others = first;
    }
    const int persId = striker->getPersId();
    others->getLeft()->playReaction(persId);
    others->getRight()->playReaction(persId);
}

// Sent as a reaction of the first pair starts, with no parameters.
void Pairs::notifyReactionDone() {
    FightModel::getInstance()->dispatch(BusEvent::kFightOwnDuelChanged, EventParams());
}
