#include "core/events/EventListener.h"

EventListener::~EventListener() {
    removeFromAllDispatchers();
}

void EventListener::removeFromAllDispatchers() {
    // Take the list first: unlinking never touches our own back references.
    std::list<std::pair<int, EventDispatcher*>> refs;
    refs.swap(m_backRefs);
    for (const auto& br : refs) br.second->unlinkListener(br.first, this);
}
