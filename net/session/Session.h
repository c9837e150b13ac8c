#pragma once
// Base of every session (one conversation over one transport): the send queue that puts
// messages on the wire strictly one after another, the open/closed state and the reporting of
// outcomes to one handler.

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace Varnok {
namespace Network {

class SessionManager;
class SessionHandler;

class Session : public std::enable_shared_from_this<Session> {
public:
    /// Not registered and not open until the manager's add().
    Session(SessionManager& manager, SessionHandler& handler, int id);
    /// Clears the open flag and empties the send queue; tells neither the manager nor the handler.
    virtual ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Called by the manager on registration: start(), the handler's onOpen with its result,
    /// then the session counts as open (whatever start() answered).
    void open();
    /// Ends the session: shuts the transport down, empties the queue and posts its removal from
    /// the manager onto the network thread. Any thread, any number of times; only the first call
    /// on an open session does anything.
    void close();
    /// The transport reports the end of an operation: finish(), then onError+close for a
    /// nonzero condition, otherwise the handler's onComplete.
    void complete(std::error_condition& condition);
    /// Nothing for a zero condition or a closed session; otherwise the handler's onError, then close().
    void reportError(const std::error_condition& condition);
    /// Appends a message; when the queue was empty it is written at once.
    void enqueue(std::vector<char> message);
    /// enqueue() of a copy of the bytes.
    void sendBytes(const char* bytes, std::size_t length);
    /// The transport reports that the front message has been sent; the next one is written.
    void onWriteDone();

    bool isOpen() const { return m_isOpen.load(); }
    int getId() const { return m_id; }
    SessionManager& getManager() const { return *m_manager; }
    /// Only while the handler is linked (see detachHandler()).
    SessionHandler& getHandler() const { return *m_handler; }
    /// Unlinks the handler: it hears nothing more from this session. Waits for a notification
    /// running on another thread to return; from inside a notification it unlinks at once.
    /// A handler that may go before its sessions calls it before its members go.
    void detachHandler();
    /// Number of messages waiting, the one on the wire included.
    std::size_t getQueueSize() const;

    /// The transport's work at the end of an operation; may replace the condition.
    virtual void finish(std::error_condition& condition) = 0;
    /// Releases the transport; called by close(), which ignores the result.
    virtual std::error_condition shutdown() = 0;
    /// Begins the session's input once registered; called by open().
    virtual std::error_condition start() = 0;
    /// Starts transmitting `message` (always the front of the queue). Called with the queue's
    /// mutex held: only begin the transmission, report its end through onWriteDone/reportError.
    virtual std::error_condition write(const std::vector<char>& message) = 0;
    /// Aborts the transport at once; called when the manager is destroyed with the session inside.
    virtual bool stop() = 0;
    /// Text naming the other end (peer address or URL).
    virtual const std::string& description() const = 0;

protected:
    /// Calls `notify` with the handler, under the handler lock; nothing once it is unlinked.
    template <typename Notify>
    void notifyHandler(Notify&& notify) {
        std::lock_guard<std::recursive_mutex> lock(m_handlerMutex);
        if (m_handler) notify(*m_handler);
    }

private:
    void failWrite(const std::error_condition& condition);

    SessionManager* m_manager;
    // Every notification runs under the lock, so unlinking waits for one in progress. Recursive:
    // a handler may use its session, or let go of itself, inside a notification.
    mutable std::recursive_mutex m_handlerMutex;
    SessionHandler* m_handler;
    int m_id;
    mutable std::mutex m_mutex;
    std::deque<std::vector<char>> m_sendQueue;
    std::atomic<bool> m_isOpen{false};
};

}  // namespace Network
}  // namespace Varnok
