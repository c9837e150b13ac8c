#pragma once
// Keeps the live sessions of one transport and is their owner of last resort. Registering a
// session opens it; a closed session is removed on the network thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace Varnok {
namespace Network {

class Session;

class SessionManager : public std::enable_shared_from_this<SessionManager> {
public:
    SessionManager() = default;
    /// Calls stop() (not close()) on every session still registered; their handlers hear nothing.
    virtual ~SessionManager();

    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    /// Registers and opens the session (open() runs on the calling thread, after the lock is
    /// released). Null is ignored; an id already present keeps its earlier session.
    void add(const std::shared_ptr<Session>& session);
    /// Unregisters the session (closing it first when still open). Runs on the network thread.
    void remove(const std::shared_ptr<Session>& session);
    /// Forwards the end of an operation to the session registered under `id`; unknown ids are ignored.
    void complete(int id, const std::error_condition& condition);

    /// The session registered under `id`, or null.
    std::shared_ptr<Session> find(int id) const;
    bool contains(const std::shared_ptr<Session>& session) const;
    std::size_t size() const;

private:
    std::unordered_set<std::shared_ptr<Session>> m_sessions;
    std::unordered_map<int, std::shared_ptr<Session>> m_sessionsById;
    mutable std::mutex m_mutex;
};

}  // namespace Network
}  // namespace Varnok
