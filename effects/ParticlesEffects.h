#pragma once
// The node that plays named particle effects on request (bus event 393 through the world).

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/CCNode.h"

class ParticlesEffects : public cocos2d::CCNode {
public:
    /// One emitter the node keeps: the effect's name and where and how it plays.
    struct Emitter {
        std::string name;
        bool loop = false;
        int x = 0;
        int y = 0;
        float scale = 1.f;
    };

    static std::shared_ptr<ParticlesEffects> create();

    /// Creates an emitter for the named effect at (x, y) and keeps it.
    void play(const std::string& name, bool loop, int x, int y, float scale);
    /// Removes the first emitter of that name.
    void stop(const std::string& name);

    const std::vector<Emitter>& getEmitters() const { return m_emitters; }

private:
    std::vector<Emitter> m_emitters;
};
