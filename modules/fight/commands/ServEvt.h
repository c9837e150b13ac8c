#pragma once
// The base of the commands made from a fight event: filed in "fight" unless its class says
// otherwise, and valid only while the fight model is active.

#include <memory>
#include <string>

#include "modules/fight/commands/BaseCmd.h"

namespace core {
class Amf;
}

class ServEvt : public BaseCmd {
public:
    ServEvt(const std::string& name, std::shared_ptr<BaseEvent> event);

    bool isValid() override;

    /// Made from an event nested in a cast.
    virtual bool isInCast() const { return m_inCast; }
    virtual void setInCast(bool value) { m_inCast = value; }
    /// Made from an event nested in a damage.
    virtual bool isInDamage() const { return m_inDamage; }
    virtual void setInDamage(bool value) { m_inDamage = value; }

protected:
    /// The event's member (undefined without an event or member).
    const core::Amf& eventValue(const char* key) const;
    /// Replaces the queue names by those of the fighter's pair (the event's integer member);
    /// fallback when the fighter is in neither pair.
    void fileByFighter(const char* idKey, const std::list<std::string>& fallback);

    bool m_inCast = false;
    bool m_inDamage = false;
};
