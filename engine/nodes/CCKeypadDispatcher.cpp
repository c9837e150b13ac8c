/*
 * Keeps a process-wide list of handlers, each wrapping one registered delegate. Adding and
 * removing change that list at once while the lock flag is clear and are noted in separate lists
 * otherwise; the force variants skip that check.
 */
#include "engine/nodes/CCKeypadDispatcher.h"

#include <algorithm>

namespace cocos2d {

std::shared_ptr<CCKeypadHandler> CCKeypadHandler::create(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    auto handler = std::make_shared<CCKeypadHandler>();
    if (!handler->initWithDelegate(delegate)) return nullptr;
    return handler;
}

bool CCKeypadHandler::initWithDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    m_delegate = delegate;
    return true;
}

std::shared_ptr<CCKeypadDispatcher> CCKeypadDispatcher::getInstance() {
    static std::shared_ptr<CCKeypadDispatcher> instance = std::make_shared<CCKeypadDispatcher>();
    return instance;
}

void CCKeypadDispatcher::addDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    if (!delegate) return;
    if (m_locked)
        m_handlersToAdd.push_back(delegate);
    else
        forceAddDelegate(delegate);
}

void CCKeypadDispatcher::removeDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    if (!delegate) return;
    if (m_locked)
        m_delegatesToRemove.push_back(delegate);
    else
        forceRemoveDelegate(delegate);
}

// There is no duplicate check: a delegate added twice gets two handlers and takes two removals to
// be gone.
void CCKeypadDispatcher::forceAddDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    if (auto handler = CCKeypadHandler::create(delegate)) m_handlers.push_back(handler);
}

void CCKeypadDispatcher::forceRemoveDelegate(const std::shared_ptr<CCKeypadDelegate>& delegate) {
    auto it =
        std::find_if(m_handlers.begin(), m_handlers.end(),
                     [&](const std::shared_ptr<CCKeypadHandler>& h) { return h->getDelegate() == delegate; });
    if (it == m_handlers.end()) return;
    // The copy is needed as the value to compare with: std::remove moves elements while it runs,
    // so a reference to the slot at the iterator could change under it. It also keeps the handler
    // alive until the erase is done.
    const std::shared_ptr<CCKeypadHandler> handler = *it;
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

}  // namespace cocos2d
