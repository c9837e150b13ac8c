/*
 * Spawns particle emitters as child nodes and also keeps each in a list, so it can be found again
 * by name or by identity. An emitter leaves both places together, through remove, on a stop call
 * or when an event reports state 0 for it.
 */
#include "effects/particles/ParticlesEffects.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/particles/MagicEmitter.h"

std::shared_ptr<ParticlesEffects> ParticlesEffects::create() {
    auto node = std::make_shared<ParticlesEffects>();
    Model::getInstance()->addListener(BusEvent::kParticleEmitterState, node.get());
    return node;
}

ParticlesEffects::~ParticlesEffects() = default;

void ParticlesEffects::play(const std::string& name, bool loop, int x, int y, float scale) {
    auto node = MagicEmitter::create(name, 0.f, 0.f);
    // A failed load returns before the node becomes a child or enters the list.
    if (!node->load()) return;
    node->setPosition(cocos2d::CCPoint(static_cast<float>(x), static_cast<float>(y)));
    node->setState(1, loop);
    node->setScale(scale);
    addChild(node, 0.f);
    m_emitters.push_back(node);
}

void ParticlesEffects::stop(const std::string& name) {
    for (const auto& node : m_emitters)
        if (node->getName() == name) {
            // The erase invalidates the loop's iterator, so the search must end here.
            remove(node);
            return;
        }
}

void ParticlesEffects::remove(const std::shared_ptr<MagicEmitter>& node) {
    const std::shared_ptr<MagicEmitter> keep = node;  // the list may hold the last reference
    removeChild(keep);
    m_emitters.remove(keep);
}

void ParticlesEffects::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kParticleEmitterState) return;
    const auto state = params.find("state");
    if (state == params.end()) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    const int* value = boost::any_cast<int>(&state->second);
    if (!value || *value != 0) return;
    const auto sender = params.find("sender");
    if (sender == params.end()) return;
    const auto* node = boost::any_cast<std::shared_ptr<MagicEmitter>>(&sender->second);
    if (!node || !*node) return;
    // Comparing pointers tells apart two effects with the same name and ignores emitters spawned
    // elsewhere.
    for (const auto& spawned : m_emitters)
        if (spawned == *node) {
            remove(spawned);
            return;
        }
}
