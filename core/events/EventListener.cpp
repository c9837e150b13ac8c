#include "core/events/EventListener.h"

EventListener::~EventListener() {
    removeFromAllDispatchers();
}

void EventListener::removeFromAllDispatchers() {
    // Take the list first: unlinking never touches our own back references.
    std::list<std::pair<int, EventDispatcher*>> refs;
    refs.swap(m_backRefs);
    EventDispatcher* last = nullptr;
    for (const auto& br : refs) {
        if (br.second == last) continue;  // consecutive ids of one dispatcher: one unlink is enough
        br.second->unlinkListener(this);
        last = br.second;
    }
}
