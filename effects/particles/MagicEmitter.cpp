/*
 * Keeps a scene node and its own emitter copy in step. load duplicates the manager's emitter and
 * links the copy back to the node, update advances it and posts when its state has changed, and
 * unload or forgetEmitter cut the link. m_state is the last state the node took over, so a
 * difference from the emitter's own state marks a change.
 */
#include "effects/particles/MagicEmitter.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/particles/ParticleDevice.h"

std::shared_ptr<MagicEmitter> MagicEmitter::create(const std::string& name, float width, float height) {
    auto node = std::make_shared<MagicEmitter>();
    node->m_name = name;
    node->setContentSize(cocos2d::CCSize(width, height));
    node->load();
    return node;
}

MagicEmitter::~MagicEmitter() {
    unload();
}

bool MagicEmitter::load() {
    if (m_emitter) return true;
    MP_Manager& manager = MP_Manager::getInstance();
    auto* loaded = dynamic_cast<MP_Emitter_Wrap*>(manager.findLoadedEmitter(m_name));
    if (!loaded) return false;
    auto copy = std::dynamic_pointer_cast<MP_Emitter_Wrap>(
        manager.getEmitter(manager.duplicateEmitter(loaded->getId())));
    if (!copy) return false;
    m_emitter = copy;
    copy->m_owner = this;
    copy->setState(m_state);
    return true;
}

void MagicEmitter::unload() {
    // The name is cleared even when nothing is attached, so setEffect must store the new one after
    // this call.
    m_name.clear();
    if (!m_emitter) return;
    m_state = 0;
    // The copy is detached from the node before the manager deletes it, so the deletion cannot
    // call back into a node that may be in its destructor.
    const std::shared_ptr<MP_Emitter_Wrap> copy = std::move(m_emitter);
    m_emitter.reset();
    copy->m_owner = nullptr;
    // At exit the manager may be gone before the last emitter (its map with it).
    if (MP_Manager::isAlive()) MP_Manager::getInstance().deleteEmitter(copy->getId());
}

void MagicEmitter::forgetEmitter(MP_Emitter_Wrap* emitter) {
    // A notice from an emitter the node no longer holds is ignored.
    if (!m_emitter || m_emitter.get() != emitter) return;
    m_emitter->m_owner = nullptr;
    m_state = 0;
    m_emitter.reset();
}

void MagicEmitter::setEffect(const std::string& name) {
    unload();
    m_name = name;
}

void MagicEmitter::setState(int state, bool loop) {
    if (!m_emitter || state == m_emitter->getState()) return;
    m_state = state;
    m_loop = loop;
    m_emitter->setState(state);
    postState();
}

void MagicEmitter::update(float dt) {
    if (!m_emitter) return;
    const float ms = dt * 1000.0f;
    m_emitter->update(static_cast<double>(ms));
    const int state = m_emitter->getState();
    if (state == m_state) return;
    // A looping effect that ran out is restarted silently: m_state stays 1 and nothing is posted.
    if (m_loop && m_state == 1 && state == 0) {
        m_emitter->setState(1);
        return;
    }
    m_state = state;
    postState();
}

void MagicEmitter::draw() {
    if (m_emitter) m_emitter->render();
}

void MagicEmitter::postState() {
    EventParams params;
    // shared_from_this needs a living shared owner, so this must not be reached from the
    // destructor; unload therefore does not post.
    params["sender"] = std::static_pointer_cast<MagicEmitter>(shared_from_this());
    params["state"] = m_state;
    Model::getInstance()->post(BusEvent::kParticleEmitterState, params);
}
