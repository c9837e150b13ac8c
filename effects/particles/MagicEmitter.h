#pragma once
// A scene-graph node that plays one named particle effect: it holds its own copy of the loaded
// emitter, advances it every frame and draws it in the node's space. State changes go out as bus
// event 301 {"sender": the node, "state": int}. Always made with std::make_shared.

#include <memory>
#include <string>

#include "engine/nodes/CCNode.h"

class MP_Emitter_Wrap;

class MagicEmitter : public cocos2d::CCNode {
public:
    /// A node named `name` of content size (width, height), loaded if the name is known.
    static std::shared_ptr<MagicEmitter> create(const std::string& name, float width, float height);

    ~MagicEmitter() override;

    /// Attaches a copy of the named emitter; true when one is attached.
    bool load();
    /// Detaches and deletes the copy; posts nothing.
    void unload();
    /// unload, then the new name (the caller loads and sets the state).
    void setEffect(const std::string& name);
    /// Changes the copy's state (0 stopped, 1 playing, 2 interrupted, 3 shown) and the loop flag.
    void setState(int state, bool loop);
    const std::string& getName() const { return m_name; }
    int getState() const { return m_state; }
    bool isLoop() const { return m_loop; }
    bool isLoaded() const { return m_emitter != nullptr; }
    const std::shared_ptr<MP_Emitter_Wrap>& getEmitter() const { return m_emitter; }

    void update(float dt) override;
    void draw() override;

    /// The copy goes away (the manager was cleared): the node behaves as unloaded.
    void forgetEmitter(MP_Emitter_Wrap* emitter);

private:
    void postState();

    std::shared_ptr<MP_Emitter_Wrap> m_emitter;
    int m_state = 0;
    bool m_loop = false;
    std::string m_name;
};
