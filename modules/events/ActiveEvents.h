#pragma once
// The game events active for the player. Narrow form: the list is not kept yet, so find
// answers none; the flag is false after construction and after the list is replaced.

#include "core/amf/Amf.h"
#include "core/props/PropertyBag.h"

class ActiveEvents {
public:
    /// Replaces the whole list.
    void replaceAll(const core::Amf& events) {
        (void)events;
        m_changed = false;
    }
    /// Updates one entry.
    void updateOne(const core::Amf& event) { (void)event; }
    /// The entry of that event id, or null.
    const PropertyBag* find(int eventId) const {
        (void)eventId;
        return nullptr;
    }
    bool isChanged() const { return m_changed; }
    void setChanged(bool value) { m_changed = value; }

private:
    bool m_changed = false;
};
