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
    for (auto& entry : m_byId) {
        for (const Registered& registered : entry.second) {
            registered.listener->m_backRefs.remove_if(
                [this](const std::pair<int, EventDispatcher*>& br) { return br.second == this; });
        }
    }
    m_index.clear();
    m_byId.clear();
}

void EventDispatcher::addListener(int eventId, EventListener* listener) {
    if (!listener) return;
    if (m_index.count(Registration(eventId, listener))) return;
    Listeners& listeners = m_byId[eventId];
    if (listeners.size() >= listeners.max_size()) throw std::length_error("list too long");
    listeners.push_back(Registered{listener, listener->m_identity});
    try {
        m_index.emplace(Registration(eventId, listener), Place{&listeners, std::prev(listeners.end())});
    } catch (...) {
        listeners.pop_back();
        if (listeners.empty()) m_byId.erase(eventId);
        throw;
    }
    for (const auto& br : listener->m_backRefs)
        if (br.first == eventId && br.second == this) return;
    if (listener->m_backRefs.size() >= listener->m_backRefs.max_size())
        throw std::length_error("list too long");
    listener->m_backRefs.emplace_back(eventId, this);
}

void EventDispatcher::erase(Index::iterator found) {
    const int eventId = found->first.first;
    Listeners* listeners = found->second.listeners;
    listeners->erase(found->second.at);
    m_index.erase(found);
    if (listeners->empty()) m_byId.erase(eventId);
    ++m_removals;
}

void EventDispatcher::removeListener(int eventId, EventListener* listener) {
    const auto found = m_index.find(Registration(eventId, listener));
    if (found == m_index.end()) return;
    listener->m_backRefs.remove_if([this, eventId](const std::pair<int, EventDispatcher*>& br) {
        return br.first == eventId && br.second == this;
    });
    erase(found);
}

void EventDispatcher::unlinkListener(int eventId, EventListener* listener) {
    const auto found = m_index.find(Registration(eventId, listener));
    if (found != m_index.end()) erase(found);
}

bool EventDispatcher::stillHolds(int eventId, const Registered& registered) const {
    const auto found = m_index.find(Registration(eventId, registered.listener));
    return found != m_index.end() && found->second.at->identity == registered.identity;
}

bool EventDispatcher::hasListener(int eventId, const EventListener* listener) const {
    return m_index.count(Registration(eventId, listener)) != 0;
}

std::size_t EventDispatcher::listenerCount(int eventId) const {
    const auto found = m_byId.find(eventId);
    return found == m_byId.end() ? 0 : found->second.size();
}

void EventDispatcher::dispatch(int eventId, const EventParams& params) {
    // 1. The snapshot: the id's registrations, in registration order.
    const auto found = m_byId.find(eventId);
    if (found == m_byId.end()) return;
    const Listeners& listeners = found->second;
    constexpr std::size_t kInline = 16;
    Registered inlineBuf[kInline];
    std::vector<Registered> heapBuf;
    Registered* snap = inlineBuf;
    const std::size_t count = listeners.size();
    if (count > kInline) {
        heapBuf.assign(listeners.begin(), listeners.end());
        snap = heapBuf.data();
    } else {
        std::size_t k = 0;
        for (const Registered& registered : listeners) inlineBuf[k++] = registered;
    }

    DispatchFrame frame;
    frame.outer = m_frames;
    m_frames = &frame;
    const std::uint64_t removalsAtStart = m_removals;
    struct Unwind {
        EventDispatcher* self;
        DispatchFrame* frame;
        ~Unwind() {
            if (!frame->destroyed) self->m_frames = frame->outer;
        }
    } unwind{this, &frame};

    // 2. Each registration of the snapshot that still stands is called (without a removal since
    //    the snapshot, every one does): a listener removed during the dispatch is skipped, and so
    //    is one made and registered during it where a removed one lived.
    for (std::size_t k = 0; k < count; ++k) {
        const Registered& registered = snap[k];
        if (m_removals != removalsAtStart && !stillHolds(eventId, registered)) continue;
        registered.listener->onEvent(eventId, this, params);
        if (frame.destroyed) return;  // a listener destroyed this dispatcher
    }
}
