#pragma once
// A receiver of events. Subscribe with dispatcher->addListener(id, this).
// The destructor removes every registration naming this listener.

#include <cstdint>
#include <list>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "core/events/EventParams.h"

class EventListener {
public:
    EventListener();
    /// A copy starts without registrations (and is another listener).
    EventListener(const EventListener&) : EventListener() {}
    /// Assignment keeps the target's own registrations and identity.
    EventListener& operator=(const EventListener&) { return *this; }
    virtual ~EventListener();

    /// Every listener class implements it and tells the events apart by id (and by sender).
    virtual void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) = 0;

    /// Removes every registration of this listener, on every dispatcher, for every id.
    void removeFromAllDispatchers();

    /// Addition: number of (id, dispatcher) back references.
    std::size_t backReferenceCount() const { return m_backRefs.size(); }

private:
    friend class EventDispatcher;
    std::list<std::pair<int, EventDispatcher*>> m_backRefs;
    /// Unique among the listeners of the process: a listener made where a destroyed one lived
    /// is told apart from it (a dispatch calls only the listeners of its snapshot).
    const std::uint64_t m_identity;
};
