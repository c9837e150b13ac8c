#pragma once
// One running game event of the player: its id, whether it still runs, its finish time (server
// time, seconds) and the player's progress values by attribute name. Copies are deep.

#include <map>
#include <string>

#include "protocol/events/PayloadRecords.h"

class Event;

class ActiveEventVO final {
public:
    using Attrs = std::map<std::string, int>;

    ActiveEventVO() = default;
    /// The id (0 when absent), then each of attrs, active and finish time the info carries.
    explicit ActiveEventVO(const EventInfo& info);
    ActiveEventVO(const ActiveEventVO&) = default;
    ActiveEventVO(ActiveEventVO&&) = default;
    ActiveEventVO& operator=(const ActiveEventVO&) = default;
    ActiveEventVO& operator=(ActiveEventVO&&) = default;

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual bool isActive() const { return m_active; }
    virtual void setActive(bool active) { m_active = active; }
    virtual double getFinishTime() const { return m_finishTime; }
    virtual void setFinishTime(double time) { m_finishTime = time; }
    virtual const Attrs& getAttrs() const { return m_attrs; }
    virtual void setAttrs(const Attrs& attrs) { m_attrs = attrs; }

    /// Applies an update: the id always, the other fields only when the info carries them.
    void apply(const EventInfo& info);
    /// The attribute's value, 0 when absent.
    int getAttr(const std::string& name) const;
    /// The event's "events" template; null when the static data has none.
    const Event* getTemplate() const;
    /// The static data lists no "eventCounters" for the event.
    bool hasNoCounters() const;

private:
    int m_id = 0;
    bool m_active = false;
    double m_finishTime = 0.0;
    Attrs m_attrs;
};
