/*
 * Holds shared references to sessions in a set, plus an index of those with a nonzero id, both
 * guarded by one mutex. add() fills them and opens the session; Session::close() later posts the
 * remove() that takes it out again. add() and complete() call the session only after releasing the
 * lock, since both can reach the handler, which may call back into the manager, and the mutex is
 * not recursive.
 */
#include "net/session/SessionManager.h"

#include "net/session/Session.h"

#include <utility>
#include <vector>

namespace Varnok {
namespace Network {

SessionManager::~SessionManager() {
    std::unordered_set<std::shared_ptr<Session>> sessions;
    std::unordered_map<int, std::shared_ptr<Session>> byId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& session : m_sessions) session->stop();
        sessions.swap(m_sessions);
        byId.swap(m_sessionsById);
    }
    // The sessions are released here, outside the lock.
}

void SessionManager::add(const std::shared_ptr<Session>& session) {
    if (!session) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions.insert(session);
        // Id 0 means "not indexed". emplace() keeps an existing entry, so a second session with id
        // 5 enters the set while find(5) still gives the first.
        if (session->getId() != 0) m_sessionsById.emplace(session->getId(), session);
    }
    session->open();
}

void SessionManager::remove(const std::shared_ptr<Session>& session) {
    if (!session) return;
    std::shared_ptr<Session> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int id = session->getId();
        if (id != 0) {
            // Only the entry of this very session: a later session that reused a registered id
            // must not unindex the earlier one.
            auto it = m_sessionsById.find(id);
            if (it != m_sessionsById.end() && it->second == session) m_sessionsById.erase(it);
        }
        auto it = m_sessions.find(session);
        if (it != m_sessions.end()) {
            // Returns at once for a closed session. An open one is shut down and posts a further
            // remove(), which then finds nothing to erase.
            session->close();
            released = *it;
            m_sessions.erase(it);
        }
    }
    // `released` (and the caller's reference) go away outside the lock.
}

void SessionManager::complete(int id, const std::error_condition& condition) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessionsById.find(id);
        if (it == m_sessionsById.end()) return;
        session = it->second;
    }
    // Session::complete() lets finish() replace the condition, so it gets a copy it may change.
    std::error_condition copy = condition;
    session->complete(copy);
}

std::shared_ptr<Session> SessionManager::find(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessionsById.find(id);
    return it == m_sessionsById.end() ? nullptr : it->second;
}

bool SessionManager::contains(const std::shared_ptr<Session>& session) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.count(session) != 0;
}

std::size_t SessionManager::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.size();
}

}  // namespace Network
}  // namespace Varnok
