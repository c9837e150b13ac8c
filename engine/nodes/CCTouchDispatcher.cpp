/*
 * Delivers touch sets to registered delegates in ascending order of priority. The public touch
 * calls all funnel into one function, which walks a copy of the handler list with the lock flag
 * set. Registrations changed meanwhile wait in two lists and are applied after the walk: removals,
 * then additions, then a requested clearing. Broadcasts walk a copy too but set no lock
 * themselves, so outside a dispatch, changes made by their callbacks take effect at once.
 */
#include "engine/nodes/CCTouchDispatcher.h"

#include <algorithm>

namespace cocos2d {

bool CCTouchHandler::initWithDelegate(const std::shared_ptr<CCTouchDelegate>& delegate, int priority) {
    m_delegate = delegate;
    m_priority = priority;
    m_enabledSelectors = 0;
    return true;
}

bool CCStandardTouchHandler::initWithDelegate(const std::shared_ptr<CCTouchDelegate>& delegate,
                                              int priority) {
    return CCTouchHandler::initWithDelegate(delegate, priority);
}

std::shared_ptr<CCStandardTouchHandler> CCStandardTouchHandler::create(
    const std::shared_ptr<CCTouchDelegate>& delegate, int priority) {
    auto handler = std::make_shared<CCStandardTouchHandler>();
    if (!handler->initWithDelegate(delegate, priority)) return nullptr;
    return handler;
}

std::shared_ptr<CCTouchDispatcher> CCTouchDispatcher::getInstance() {
    static std::shared_ptr<CCTouchDispatcher> instance = std::make_shared<CCTouchDispatcher>();
    return instance;
}

CCTouchDispatcher::CCTouchDispatcher() = default;
CCTouchDispatcher::~CCTouchDispatcher() = default;

void CCTouchDispatcher::forceAddHandler(const std::shared_ptr<CCTouchHandler>& handler, HandlerList& list) {
    if (!handler) return;
    // Compares handlers, not delegates: registering one delegate twice creates two handlers, and
    // both are kept.
    if (std::find(list.begin(), list.end(), handler) != list.end()) return;
    list.push_back(handler);
    // Handlers of equal priority stay in the order of registration. Adding a second 0 to
    // priorities 0 and 5 puts it between them.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::shared_ptr<CCTouchHandler>& a, const std::shared_ptr<CCTouchHandler>& b) {
                         return a->getPriority() < b->getPriority();
                     });
}

void CCTouchDispatcher::addStandardDelegate(const std::shared_ptr<CCTouchDelegate>& delegate, int priority) {
    if (!delegate) return;
    auto handler = CCStandardTouchHandler::create(delegate, priority);
    if (!handler) return;
    if (m_locked) {
        // A delegate removed and added again within one dispatch never leaves the list, so it
        // keeps its present place and priority.
        auto it = std::find(m_delegatesToRemove.begin(), m_delegatesToRemove.end(), delegate);
        if (it != m_delegatesToRemove.end()) {
            // The pending removal is cancelled; the existing registration stays.
            m_delegatesToRemove.erase(
                std::remove(m_delegatesToRemove.begin(), m_delegatesToRemove.end(), delegate),
                m_delegatesToRemove.end());
            return;
        }
        m_handlersToAdd.push_back(handler);
        return;
    }
    forceAddHandler(handler, m_handlers);
}

void CCTouchDispatcher::forceRemoveDelegate(const std::shared_ptr<CCTouchDelegate>& delegate) {
    // Takes out one registration per call, the first in priority order if the delegate has
    // several.
    auto it =
        std::find_if(m_handlers.begin(), m_handlers.end(),
                     [&](const std::shared_ptr<CCTouchHandler>& h) { return h->getDelegate() == delegate; });
    if (it == m_handlers.end()) return;
    std::shared_ptr<CCTouchHandler> keep = *it;  // released after the list is consistent again
    m_handlers.erase(it);
}

void CCTouchDispatcher::removeDelegate(const std::shared_ptr<CCTouchDelegate>& delegate) {
    if (!delegate) return;
    if (m_locked) {
        // Removals are applied before additions, so a queued removal would find nothing and the
        // waiting addition would still register the delegate. Cancelling the addition avoids that.
        auto it = std::find_if(
            m_handlersToAdd.begin(), m_handlersToAdd.end(),
            [&](const std::shared_ptr<CCTouchHandler>& h) { return h->getDelegate() == delegate; });
        if (it != m_handlersToAdd.end()) {
            m_handlersToAdd.erase(it);  // the pending addition is cancelled
            return;
        }
        m_delegatesToRemove.push_back(delegate);
        return;
    }
    forceRemoveDelegate(delegate);
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_locked) {
        // Only noted here; the handlers are dropped at the end of the dispatch.
        m_toQuit = true;
        return;
    }
    // The member list is empty before the handlers are released, so a destructor that calls back
    // finds it consistent.
    HandlerList dropped;
    dropped.swap(m_handlers);
}

void CCTouchDispatcher::touches(const TouchSet& set, int index) {
    m_locked = true;
    // An index outside 0 to 5 becomes -1 and matches no case: nothing is delivered, but the
    // waiting changes are still applied below.
    const int kind = index >= 0 && index < 6 ? m_kindTable[index] : -1;
    if (!set.empty()) {
        // A copy of the list: a nested dispatch from inside a callback may apply its own changes.
        const HandlerList snapshot = m_handlers;
        // Hover and wheel calls take a single touch, so only the first of the set reaches them.
        // Reading it is valid because the set is not empty here.
        const std::shared_ptr<CCTouch>& first = *set.begin();
        for (const std::shared_ptr<CCTouchHandler>& handler : snapshot) {
            // Holds the delegate for the length of its call, even if the callback drops its
            // registration. As the walk uses the copy, a delegate removed by an earlier callback
            // still receives this event.
            std::shared_ptr<CCTouchDelegate> delegate = handler->getDelegate();
            if (!delegate) continue;
            switch (kind) {
                case 0:
                    delegate->touchesBegan(set);
                    break;
                case 1:
                    delegate->touchesMoved(set);
                    break;
                case 2:
                    delegate->touchesEnded(set);
                    break;
                case 3:
                    delegate->touchesCancelled(set);
                    break;
                case 4:
                    delegate->touchHover(first);
                    break;
                case 5:
                    delegate->touchWheel(first);
                    break;
                default:
                    break;
            }
        }
    }
    // Cleared before the waiting changes are applied, so registrations made from here on act on
    // the handler list directly.
    m_locked = false;

    std::vector<std::shared_ptr<CCTouchDelegate>> removals;
    removals.swap(m_delegatesToRemove);
    for (const auto& delegate : removals) forceRemoveDelegate(delegate);
    HandlerList additions;
    additions.swap(m_handlersToAdd);
    for (const auto& handler : additions) forceAddHandler(handler, m_handlers);
    // Comes after the additions, so delegates registered during the same dispatch are dropped as
    // well. The flag is reset so that the next dispatch keeps its handlers.
    if (m_toQuit) {
        m_toQuit = false;
        HandlerList dropped;
        dropped.swap(m_handlers);
    }
}

void CCTouchDispatcher::touchesBegan(const TouchSet& set) {
    touches(set, 0);
}
void CCTouchDispatcher::touchesMoved(const TouchSet& set) {
    touches(set, 1);
}
void CCTouchDispatcher::touchesEnded(const TouchSet& set) {
    touches(set, 2);
}
void CCTouchDispatcher::touchesCancelled(const TouchSet& set) {
    touches(set, 3);
}
void CCTouchDispatcher::touchesHover(const TouchSet& set) {
    touches(set, 4);
}
void CCTouchDispatcher::touchesWheel(const TouchSet& set) {
    touches(set, 5);
}

void CCTouchDispatcher::broadcastSignal() {
    // A callback may add or remove delegates at once here, which would invalidate a loop over the
    // member list itself.
    const HandlerList snapshot = m_handlers;
    for (const auto& handler : snapshot)
        if (auto delegate = handler->getDelegate()) delegate->onSignal();
}

void CCTouchDispatcher::broadcastValue1(unsigned int value) {
    // The copy holds the handlers, so a delegate removed by an earlier callback still gets the
    // value.
    const HandlerList snapshot = m_handlers;
    for (const auto& handler : snapshot)
        if (auto delegate = handler->getDelegate()) delegate->onValue1(value);
}

void CCTouchDispatcher::broadcastValue2(unsigned int value) {
    const HandlerList snapshot = m_handlers;
    for (const auto& handler : snapshot)
        if (auto delegate = handler->getDelegate()) delegate->onValue2(value);
}

}  // namespace cocos2d
