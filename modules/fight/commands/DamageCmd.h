#pragma once
// "damage" and "heal": a change of a fighter's hit points. The hit is shown above the fighter's
// node, the new hit points are written into its record, the deaths of the fighter and its mount
// are handled and the events nested in the damage are released. In the queue of the fighter's
// pair; an asynchronous damage that shows a death on a node holds its queue until the node's
// death animation has ended.

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "modules/fight/commands/ServEvt.h"

class DamageCmd : public ServEvt, public EventListener {
public:
    /// `async`: the queue waits for the command (the factory passes true).
    DamageCmd(const std::string& name, std::shared_ptr<BaseEvent> event, bool async = false);

    /// The reaction to the hit: "wound", "crit", "death", "block", "magicShield", "armor",
    /// "resist", each only when the event calls for it.
    virtual core::Amf& getHitParams() { return m_hitParams; }
    virtual void setHitParams(const core::Amf& value) { m_hitParams = value; }

    void execute() override;
    /// The end of the death animation (24) of a node the command waits for.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    int getPendingAnimations() const { return m_pendingAnimations; }

    /// current + delta in 64 bits, clamped to the int range.
    static int addClamped(int current, int delta);

protected:
    int m_pendingAnimations = 0;
    core::Amf m_hitParams;
};
