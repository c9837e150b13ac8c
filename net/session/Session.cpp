#include "net/session/Session.h"

#include "net/manager/NetworkManager.h"
#include "net/session/SessionHandler.h"
#include "net/session/SessionManager.h"

#include <utility>

namespace Varnok {
namespace Network {

Session::Session(SessionManager& manager, SessionHandler& handler, int id)
    : m_manager(&manager), m_handler(&handler), m_id(id) {}

Session::~Session() {
    m_isOpen.store(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sendQueue.clear();
}

void Session::detachHandler() {
    std::lock_guard<std::recursive_mutex> lock(m_handlerMutex);
    m_handler = nullptr;
}

void Session::open() {
    std::error_condition condition = start();
    std::shared_ptr<Session> self = shared_from_this();
    notifyHandler([&](SessionHandler& handler) { handler.onOpen(self, condition); });
    m_isOpen.exchange(true);
}

void Session::close() {
    if (!m_isOpen.exchange(false)) return;
    shutdown();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sendQueue.clear();
    }
    std::shared_ptr<Session> self = shared_from_this();
    // The removal runs later on the network thread, by which time a shared manager may be gone
    // (its client shut down): it is reached through a weak reference then. A manager not owned
    // by a shared pointer outlives its sessions' removals.
    SessionManager* manager = m_manager;
    std::weak_ptr<SessionManager> shared = manager->weak_from_this();
    const bool isShared = !shared.expired();
    if (NetworkManager* network = NetworkManager::getInstance()) {
        network->post([self, manager, shared, isShared]() {
            if (!isShared) {
                manager->remove(self);
            } else if (std::shared_ptr<SessionManager> alive = shared.lock()) {
                alive->remove(self);
            }
        });
    }
}

void Session::complete(std::error_condition& condition) {
    finish(condition);
    if (condition) {
        reportError(condition);
    } else {
        std::shared_ptr<Session> self = shared_from_this();
        notifyHandler([&](SessionHandler& handler) { handler.onComplete(self); });
    }
}

void Session::reportError(const std::error_condition& condition) {
    if (!condition || !m_isOpen.load()) return;
    std::shared_ptr<Session> self = shared_from_this();
    notifyHandler([&](SessionHandler& handler) { handler.onError(self, condition); });
    close();
}

void Session::failWrite(const std::error_condition& condition) {
    // A write that cannot even start is a failure of the session like any other.
    if (condition && m_isOpen.load()) {
        std::shared_ptr<Session> self = shared_from_this();
        notifyHandler([&](SessionHandler& handler) { handler.onError(self, condition); });
        close();
    }
}

void Session::enqueue(std::vector<char> message) {
    std::error_condition condition;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool wasEmpty = m_sendQueue.empty();
        m_sendQueue.push_back(std::move(message));
        if (wasEmpty) condition = write(m_sendQueue.front());
    }
    failWrite(condition);
}

void Session::sendBytes(const char* bytes, std::size_t length) {
    std::vector<char> message;
    if (bytes && length) message.assign(bytes, bytes + length);
    enqueue(std::move(message));
}

void Session::onWriteDone() {
    std::error_condition condition;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queue may have been emptied by close() while the message was on the wire.
        if (m_sendQueue.empty()) return;
        m_sendQueue.pop_front();
        if (!m_sendQueue.empty()) condition = write(m_sendQueue.front());
    }
    failWrite(condition);
}

std::size_t Session::getQueueSize() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sendQueue.size();
}

}  // namespace Network
}  // namespace Varnok
