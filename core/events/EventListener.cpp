#include "core/events/EventListener.h"

#include <atomic>

namespace {
// Listeners may be made on any thread.
std::atomic<std::uint64_t> g_nextListenerIdentity{1};
}  // namespace

EventListener::EventListener() : m_identity(g_nextListenerIdentity.fetch_add(1, std::memory_order_relaxed)) {}

EventListener::~EventListener() {
    removeFromAllDispatchers();
}

void EventListener::removeFromAllDispatchers() {
    // Take the list first: unlinking never touches our own back references.
    std::list<std::pair<int, EventDispatcher*>> refs;
    refs.swap(m_backRefs);
    for (const auto& br : refs) br.second->unlinkListener(br.first, this);
}
