/*
 * Keeps a list of playing effects in the order they were requested; the same name may appear more
 * than once.
 */
#include "effects/ParticlesEffects.h"

#include <algorithm>

std::shared_ptr<ParticlesEffects> ParticlesEffects::create() {
    return std::make_shared<ParticlesEffects>();
}

void ParticlesEffects::play(const std::string& name, bool loop, int x, int y, float scale) {
    m_emitters.push_back(Emitter{name, loop, x, y, scale});
}

void ParticlesEffects::stop(const std::string& name) {
    auto it = std::find_if(m_emitters.begin(), m_emitters.end(),
                           [&](const Emitter& emitter) { return emitter.name == name; });
    // With two emitters of one name the older goes; an unknown name changes nothing.
    if (it != m_emitters.end()) m_emitters.erase(it);
}
