#include "core/events/EventDispatcher.h"

#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/events/EventListener.h"

// One running dispatch on a dispatcher. The dispatcher's destructor marks every running frame,
// so a dispatch whose dispatcher was destroyed by a listener stops without touching it.
struct EventDispatcher::DispatchFrame {
    DispatchFrame* outer = nullptr;
    bool destroyed = false;
};

EventDispatcher::~EventDispatcher() {
    for (DispatchFrame* f = m_frames; f; f = f->outer) f->destroyed = true;
    for (auto& reg : m_registrations) {
        reg.second->m_backRefs.remove_if(
            [this](const std::pair<int, EventDispatcher*>& br) { return br.second == this; });
    }
    m_index.clear();
    m_registrations.clear();
}

void EventDispatcher::addListener(int eventId, EventListener* listener) {
    if (!listener) return;
    if (m_index.count(Registration(eventId, listener))) return;
    if (m_registrations.size() >= m_registrations.max_size()) throw std::length_error("list too long");
    m_registrations.emplace_back(eventId, listener);
    m_index.emplace(Registration(eventId, listener), std::prev(m_registrations.end()));
    for (const auto& br : listener->m_backRefs)
        if (br.first == eventId && br.second == this) return;
    if (listener->m_backRefs.size() >= listener->m_backRefs.max_size())
        throw std::length_error("list too long");
    listener->m_backRefs.emplace_back(eventId, this);
}

void EventDispatcher::removeListener(int eventId, EventListener* listener) {
    const auto found = m_index.find(Registration(eventId, listener));
    if (found == m_index.end()) return;
    listener->m_backRefs.remove_if([this, eventId](const std::pair<int, EventDispatcher*>& br) {
        return br.first == eventId && br.second == this;
    });
    m_registrations.erase(found->second);
    m_index.erase(found);
    ++m_removals;
}

void EventDispatcher::unlinkListener(int eventId, EventListener* listener) {
    const auto found = m_index.find(Registration(eventId, listener));
    if (found == m_index.end()) return;
    m_registrations.erase(found->second);
    m_index.erase(found);
    ++m_removals;
}

bool EventDispatcher::hasListener(int eventId, const EventListener* listener) const {
    return m_index.count(Registration(eventId, listener)) != 0;
}

std::size_t EventDispatcher::listenerCount(int eventId) const {
    std::size_t n = 0;
    for (const auto& reg : m_registrations)
        if (reg.first == eventId) ++n;
    return n;
}

void EventDispatcher::dispatch(int eventId, const EventParams& params) {
    // 1. The snapshot: listeners registered for the id, in registration order.
    constexpr std::size_t kInline = 16;
    EventListener* inlineBuf[kInline];
    std::vector<EventListener*> heapBuf;
    EventListener** snap = inlineBuf;
    std::size_t count = 0;
    for (const auto& reg : m_registrations) {
        if (reg.first != eventId) continue;
        if (count < kInline) {
            inlineBuf[count] = reg.second;
        } else {
            if (count == kInline) heapBuf.assign(inlineBuf, inlineBuf + kInline);
            heapBuf.push_back(reg.second);
        }
        ++count;
    }
    if (count == 0) return;
    if (count > kInline) snap = heapBuf.data();

    DispatchFrame frame;
    frame.outer = m_frames;
    m_frames = &frame;
    const unsigned removalsAtStart = m_removals;
    struct Unwind {
        EventDispatcher* self;
        DispatchFrame* frame;
        ~Unwind() {
            if (!frame->destroyed) self->m_frames = frame->outer;
        }
    } unwind{this, &frame};

    // 2. Each listener of the snapshot that is still registered for the id is called.
    for (std::size_t k = 0; k < count; ++k) {
        EventListener* listener = snap[k];
        if (m_removals != removalsAtStart && !hasListener(eventId, listener)) continue;
        listener->onEvent(eventId, this, params);
        if (frame.destroyed) return;  // a listener destroyed this dispatcher
    }
}
