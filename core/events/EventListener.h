#pragma once
// A receiver of events. Subscribe with dispatcher->addListener(id, this).
// The destructor removes every registration naming this listener.

#include <list>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "core/events/EventParams.h"

class EventListener {
public:
    EventListener() = default;
    /// A copy starts without registrations.
    EventListener(const EventListener&) : EventListener() {}
    /// Assignment keeps the target's own registrations.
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
};
