#pragma once
// A listener on 127.0.0.1 that serves each accepted connection on a thread of its own. Finished
// connection threads are joined and their records dropped as they end; the owner sets a cap on
// open connections and an idle time-out, and the serving thread may set a deadline for the stage
// it waits in (a handshake, a request, a body): a connection past it is shut down.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::servernet {

/// Opens the acceptor on 127.0.0.1 and the port (0: a free one) and listens; returns the port.
/// Throws boost::system::system_error when the port cannot be had.
uint16_t listenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor, uint16_t port = 0);

struct ConnectionLimits {
    std::size_t maxConnections = 0;            // open at once; 0: no cap
    std::chrono::milliseconds idleTimeout{0};  // silence that closes a connection; 0: none
};

/// One accepted connection. The socket stays open (only shut down) until the last holder lets
/// go, so its descriptor is never reused while another thread may still name it.
class Connection {
public:
    explicit Connection(boost::asio::io_context& io) : socket(io) {}
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int id() const { return m_id; }
    /// Marks input or output just now (the idle clock starts again).
    void touch();
    /// While busy (a handler at work, a held reply) the connection is never idle.
    void setBusy(bool busy);
    /// Shuts both directions down: the peer sees the end, blocked reads and writes return.
    void shutdown();
    bool isShutDown() const { return m_shutDown.load(); }
    bool closedForIdleness() const { return m_idleClosed.load(); }

    /// The stage now waited for must end within `limit`; its name (a constant text) is what the
    /// owner reports when the connection is closed for it. Replaces the previous deadline.
    void setDeadline(std::chrono::milliseconds limit, const char* stage);
    /// The same with an end point of the steady clock.
    void setDeadlineAt(std::chrono::steady_clock::time_point end, const char* stage);
    void clearDeadline();
    /// Closed because a stage passed its deadline; the stage's name, else null.
    const char* closedForDeadline() const {
        return m_deadlineClosed.load() ? m_deadlineStage.load() : nullptr;
    }

    boost::asio::ip::tcp::socket socket;

private:
    friend class ConnectionPool;
    bool idleLongerThan(std::chrono::milliseconds limit) const;
    bool pastDeadline() const;

    int m_id = 0;
    std::atomic<std::int64_t> m_lastActivity{0};
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_shutDown{false};
    std::atomic<bool> m_idleClosed{false};
    std::atomic<std::int64_t> m_deadline{0};  // steady milliseconds; 0: none
    std::atomic<const char*> m_deadlineStage{nullptr};
    std::atomic<bool> m_deadlineClosed{false};
};

class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
    using Factory = std::function<std::shared_ptr<Connection>(boost::asio::io_context&)>;
    using Serve = std::function<void(const std::shared_ptr<Connection>&)>;
    /// Called on the accept thread when a connection is closed at once because of the cap.
    using Refused = std::function<void()>;
    /// Called on the housekeeping thread when a connection is closed for idleness or past the
    /// deadline of its stage (closedForDeadline() tells which).
    using Idle = std::function<void(const std::shared_ptr<Connection>&)>;

    /// Listens at once (throws when the port cannot be had); start() begins accepting.
    static std::shared_ptr<ConnectionPool> listen(ConnectionLimits limits, uint16_t port = 0);
    ~ConnectionPool();

    void start(Factory factory, Serve serve, Refused refused = {}, Idle idle = {});
    /// Stops accepting, shuts every connection down and joins every thread. Idempotent.
    void stop();

    uint16_t port() const { return m_port; }
    std::vector<std::shared_ptr<Connection>> openConnections() const;
    std::size_t openCount() const;
    /// Connection threads not yet joined (for tests of the reaping).
    std::size_t threadCount() const;
    std::size_t acceptedCount() const;

private:
    explicit ConnectionPool(ConnectionLimits limits, uint16_t port);
    void acceptLoop();
    void housekeeping();

    struct Record {
        std::shared_ptr<Connection> connection;
        std::thread thread;
        bool finished = false;
    };

    ConnectionLimits m_limits;
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor{m_io};
    uint16_t m_port = 0;
    Factory m_factory;
    Serve m_serve;
    Refused m_refused;
    Idle m_idle;

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_started = false;
    bool m_stopping = false;
    int m_nextId = 1;
    std::size_t m_accepted = 0;
    std::map<int, Record> m_records;
    std::thread m_acceptThread;
    std::thread m_housekeeper;
};

}  // namespace qm::servernet
