#pragma once
// The global bus. post() queues; flush() (once per frame, by the World's service
// tick, and between frames with the other threads' work when the main thread posted nothing
// since the frame's flush, World::serviceBetweenFrames; never from a listener) delivers the
// queue in order, including events posted meanwhile.
// Main thread only; other threads use MainThreadQueue::postEvent.

#include <cstddef>
#include <list>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "core/events/EventListener.h"

class Model : public EventDispatcher {
public:
    /// The global bus, created on first call (std::make_shared, kept in a process-wide holder
    /// that is released after the other instance holders).
    static Model* getInstance();

    Model() = default;
    ~Model() override;

    /// Appends (eventId, a copy of params) to the queue; nothing is delivered now.
    void post(int eventId, const EventParams& params);
    /// Delivers the queue through dispatch() until it is empty. Not re-entrant.
    void flush();

    /// Addition: number of queued events.
    std::size_t queuedCount() const { return m_queue.size(); }

private:
    std::list<std::pair<int, EventParams>> m_queue;
};
