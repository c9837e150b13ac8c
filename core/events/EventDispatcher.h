#pragma once
// A source of events. Delivery is synchronous and safe against listeners that add
// or remove listeners (or destroy themselves, or destroy this dispatcher) during delivery.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

#include "core/events/EventParams.h"

class EventListener;

class EventDispatcher {
public:
    EventDispatcher() = default;
    /// A copy starts without registrations (registrations belong to one object).
    EventDispatcher(const EventDispatcher&) : EventDispatcher() {}
    /// Assignment keeps the target's own registrations.
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }
    /// Removes every back reference naming this dispatcher from its listeners.
    virtual ~EventDispatcher();

    /// Registers the listener for that id (no-op when already registered or listener is null).
    void addListener(int eventId, EventListener* listener);
    /// Unregisters that pair on both sides (no-op when absent).
    void removeListener(int eventId, EventListener* listener);
    /// Calls onEvent(eventId, this, params) on every listener registered for the id, in
    /// registration order, on a snapshot: a listener removed during the dispatch is skipped, one
    /// added during it is not called by it (also when it was made where a removed one lived).
    virtual void dispatch(int eventId, const EventParams& params);

    /// Additions: queries.
    bool hasListener(int eventId, const EventListener* listener) const;
    std::size_t listenerCount(int eventId) const;
    std::size_t registrationCount() const { return m_index.size(); }

private:
    friend class EventListener;
    struct DispatchFrame;
    using Registration = std::pair<int, const EventListener*>;
    struct RegistrationHash {
        std::size_t operator()(const Registration& r) const {
            return std::hash<const void*>()(r.second) ^
                   (static_cast<std::size_t>(r.first) * 0x9e3779b97f4a7c15ull);
        }
    };
    /// A registration of one id: the listener and its identity when it registered (a listener
    /// made later at the same address has another).
    struct Registered {
        EventListener* listener;
        std::uint64_t identity;
    };
    /// The listeners of one id, in registration order.
    using Listeners = std::list<Registered>;

    /// Drops the registration of that pair from this side only (EventListener teardown).
    void unlinkListener(int eventId, EventListener* listener);
    /// A registration's place: its id's listeners (an element of m_byId, which stays where it is
    /// while it exists) and its entry there.
    struct Place {
        Listeners* listeners;
        Listeners::iterator at;
    };
    /// Each registration's place, for look-ups and removals in constant time.
    using Index = std::unordered_map<Registration, Place, RegistrationHash>;
    /// Drops a registration of the index from its id's listeners and from the index.
    void erase(Index::iterator found);
    /// Whether that registration of the id still stands (the same listener, not one made since
    /// where it lived).
    bool stillHolds(int eventId, const Registered& registered) const;

    /// The registrations by id: a dispatch walks its own id's listeners only. An id without
    /// listeners has no entry.
    std::unordered_map<int, Listeners> m_byId;
    Index m_index;
    std::uint64_t m_removals = 0;       // bumped by every removal; lets dispatch skip re-checks
    DispatchFrame* m_frames = nullptr;  // dispatches running on this object (innermost first)
};
