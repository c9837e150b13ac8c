#pragma once
// The main layer's node that plays short particle effects at screen points by name (bus event
// 393 through the world); it forgets an effect when its emitter reports the stopped state.

#include <list>
#include <memory>
#include <string>

#include "engine/nodes/CCNode.h"

class MagicEmitter;

class ParticlesEffects : public cocos2d::CCNode {
public:
    /// The node, listening to the emitters' state event.
    static std::shared_ptr<ParticlesEffects> create();
    ~ParticlesEffects() override;

    /// Spawns the named effect at (x, y) with the scale; an unknown name spawns nothing.
    void play(const std::string& name, bool loop, int x, int y, float scale);
    /// Removes the oldest spawned effect of that name.
    void stop(const std::string& name);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::list<std::shared_ptr<MagicEmitter>>& getEmitters() const { return m_emitters; }

private:
    void remove(const std::shared_ptr<MagicEmitter>& node);

    std::list<std::shared_ptr<MagicEmitter>> m_emitters;
};
