#pragma once
// The game events active for the player, keyed by event id. The flag is false after
// construction and after the list is replaced.

#include <map>

#include <boost/optional.hpp>

#include "core/amf/Amf.h"
#include "core/props/PropertyBag.h"
#include "protocol/events/PayloadRecords.h"

class ActiveEvents {
public:
    /// Replaces the whole list.
    void replaceAll(const core::Amf& events) {
        (void)events;
        m_changed = false;
    }
    /// Updates one entry.
    void updateOne(const core::Amf& event) { (void)event; }
    /// Replaces the whole list with the entries of an "eventsInfo".
    void replaceAll(const AmfLongMap<EventInfo>& events) {
        m_events.clear();
        for (const auto& entry : events) m_events[entry.second.m_fields.getInt(kId)] = entry.second.m_fields;
        m_changed = false;
    }
    /// Stores one entry of an "eventUpdated"; one that says it is no longer active is removed.
    void updateOne(const EventInfo& event) {
        const PropertyBag& fields = event.m_fields;
        const auto& active = fields.get<boost::optional<bool>>(kActive);
        if (active && !*active)
            m_events.erase(fields.getInt(kId));
        else
            m_events[fields.getInt(kId)] = fields;
    }
    /// The entry of that event id, or null.
    const PropertyBag* find(int eventId) const {
        auto it = m_events.find(eventId);
        return it == m_events.end() ? nullptr : &it->second;
    }
    /// An active event frees attacks on players of that level. None does yet.
    bool hasFreeAssaultsForLevel(int level) const {
        (void)level;
        return false;
    }
    /// The running events by id, ascending.
    const std::map<int, PropertyBag>& getEvents() const { return m_events; }
    bool isChanged() const { return m_changed; }
    void setChanged(bool value) { m_changed = value; }

private:
    static constexpr PropertyBag::Field kId = 0;      // "id"
    static constexpr PropertyBag::Field kActive = 1;  // "active", optional

    std::map<int, PropertyBag> m_events;
    bool m_changed = false;
};
