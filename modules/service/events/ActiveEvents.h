#pragma once
// The game events running for the player, held by the user model. Events with display counters
// ("eventCounters") and events without are kept apart; the free-assault flag tells whether some
// counted event whose level range held the player's level when it was added frees attacks.
// Both changes post bus event 221 (queued). Main thread only.

#include <map>
#include <vector>

#include "modules/service/events/ActiveEventVO.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"

class ActiveEvents {
public:
    ActiveEvents() = default;
    ActiveEvents(const ActiveEvents&) = default;
    ActiveEvents& operator=(const ActiveEvents&) = default;
    virtual ~ActiveEvents() = default;

    virtual bool hasFreeAssaults() const { return m_hasFreeAssaults; }
    virtual void setHasFreeAssaults(bool value) { m_hasFreeAssaults = value; }

    /// Replaces the running events by the full list of an "eventsInfo" (the free-assault entries
    /// of the earlier list go too).
    void replaceAll(const AmfLongMap<EventInfo>& events);
    /// Applies one "eventUpdated": a held event takes the fields it carries and leaves once it is
    /// no longer active; an unknown id is added whatever its active flag says.
    void updateOne(const EventInfo& info);

    /// The record of a counted event; null when none.
    const ActiveEventVO* find(int id) const;
    /// The record of an event without counters; null when none.
    const ActiveEventVO* findWithoutCounters(int id) const;
    const std::map<int, ActiveEventVO>& getEvents() const { return m_events; }
    const std::map<int, ActiveEventVO>& getEventsWithoutCounters() const { return m_eventsWithoutCounters; }
    /// Some listed free-assault event admits the level.
    bool hasFreeAssaultsForLevel(int level) const;
    const std::map<int, bool>& getFreeAssaults() const { return m_freeAssaults; }

    /// Copies of the counted events, earliest finish time first.
    std::vector<ActiveEventVO> sortedByFinishTime() const;

private:
    /// Adds the event's free-assault entry (when the player's level lies in its range) or removes
    /// it, then recomputes the flag.
    void updateFreeAssaults(const ActiveEventVO& record, bool add);
    static void postChanged();

    std::map<int, bool> m_freeAssaults;
    std::map<int, ActiveEventVO> m_events;
    std::map<int, ActiveEventVO> m_eventsWithoutCounters;
    bool m_hasFreeAssaults = false;
};
