#pragma once
// A listener on 127.0.0.1 whose connections are served with asynchronous reads and writes on a
// few I/O threads: a slow or silent peer costs a little memory and no thread. The owner's
// handlers run on worker threads, which are made as work arrives and end when idle.
//
// The owner sets a cap on open connections and an idle time-out; the serving code sets a
// deadline for the stage a connection waits in (a handshake, a request, a body) and the pool
// for its pending output: a connection past one is shut down. When the cap (or the process's
// descriptor budget) is reached, the oldest connection still opening (in its handshake, or
// before the head of its first request or its first frame is whole) is closed to admit the
// newcomer; when no connection is opening, the newcomer is closed at once.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

/// How long output may take: a grace plus its size at a minimum rate (no deadline when the
/// grace is 0). The stage names the output in reports.
struct OutputDeadline {
    std::chrono::milliseconds grace{0};
    std::size_t minBytesPerSecond = 16 * 1024;
    const char* stage = "output";
};

class ConnectionPool;

/// One accepted connection, served on its own strand. The socket stays open (only shut down)
/// until the last holder lets go, so its descriptor is never reused while another thread may
/// still name it. Output is queued from any thread and written in order on the strand.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

    explicit Connection(boost::asio::io_context& io);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int id() const { return m_id; }
    /// Marks input or output just now (the idle clock starts again).
    void touch();
    /// While busy (a handler at work) the connection is never idle.
    void setBusy(bool busy);
    /// Shuts both directions down: the peer sees the end, pending reads and writes end.
    void shutdown();
    bool isShutDown() const { return m_shutDown.load(); }
    bool closedForIdleness() const { return m_idleClosed.load(); }

    /// The stage now waited for must end within `limit`; its name (a constant text) is what the
    /// owner reports when the connection is closed for it. Replaces the previous deadline.
    void setDeadline(std::chrono::milliseconds limit, const char* stage);
    /// The same with an end point of the steady clock.
    void setDeadlineAt(std::chrono::steady_clock::time_point end, const char* stage);
    void clearDeadline();
    /// Names the stage now waited for without a deadline.
    void enterStage(const char* stage) { m_stage.store(stage); }
    /// Closed because a stage (or the output) passed its deadline; the stage's name, else null.
    const char* closedForDeadline() const { return m_closedStage.load(); }

    /// Leaves the opening stages (the head of the first request, or the first frame, is whole):
    /// from now on the pool never closes the connection to admit another.
    void settle() { m_opening.store(false); }
    bool opening() const { return m_opening.load(); }
    /// Closed by the pool to admit a newcomer: the stage it was in (never null then), else null.
    const char* closedForRoom() const { return m_roomClosed.load() ? m_roomStage.load() : nullptr; }

    /// Queues bytes for the peer (any thread); false when the connection is shut down or its
    /// output closed.
    bool queueOutput(std::string bytes);
    /// No more output is taken and reading stops; the queued output still goes out, then the
    /// connection is shut down. Any thread; idempotent.
    void closeAfterOutput();
    /// Output closed (closeAfterOutput) or the connection shut down.
    bool outputClosed() const { return m_outputClosed.load() || m_shutDown.load(); }
    /// On the strand: runs `then` on the strand once every queued byte is written (or the
    /// output failed).
    void whenOutputDrained(std::function<void()> then);
    void setOutputDeadline(const OutputDeadline& rule) { m_outputRule = rule; }

    Strand& strand() { return m_strand; }

private:
    Strand m_strand;

public:
    boost::asio::ip::tcp::socket socket;

protected:
    /// Writes all of bytes to the peer (on the strand); calls done once. The plain socket by
    /// default; a TLS connection writes through its stream.
    virtual void writeStream(const std::string& bytes, std::function<void(const boost::system::error_code&)> done);

private:
    friend class ConnectionPool;
    bool idleLongerThan(std::chrono::milliseconds limit) const;
    /// The stage (or output) past its deadline, else null.
    const char* pastDeadline() const;
    void writeNext();

    int m_id = 0;
    std::atomic<std::int64_t> m_lastActivity{0};
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_shutDown{false};
    std::atomic<bool> m_idleClosed{false};
    std::atomic<std::int64_t> m_deadline{0};  // steady milliseconds; 0: none
    std::atomic<const char*> m_deadlineStage{nullptr};
    std::atomic<std::int64_t> m_outputDeadline{0};
    std::atomic<const char*> m_outputStage{nullptr};
    std::atomic<const char*> m_closedStage{nullptr};
    std::atomic<const char*> m_stage{nullptr};
    std::atomic<bool> m_opening{true};
    std::atomic<bool> m_roomClosed{false};
    std::atomic<const char*> m_roomStage{nullptr};
    std::atomic<bool> m_outputClosed{false};

    // Output, on the strand.
    OutputDeadline m_outputRule;
    std::deque<std::string> m_output;
    bool m_writing = false;
    std::vector<std::function<void()>> m_drained;
};

class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
    using Factory = std::function<std::shared_ptr<Connection>(boost::asio::io_context&)>;
    /// Called on the connection's strand once it is accepted: starts its serving, which ends
    /// with finish().
    using Serve = std::function<void(const std::shared_ptr<Connection>&)>;
    /// Called on a worker thread when a connection is closed at once because of the cap.
    using Refused = std::function<void()>;
    /// Called on a worker thread when the pool closes a connection: idle, past the deadline of
    /// its stage or output (closedForDeadline() tells), or for a newcomer (closedForRoom()).
    using Closed = std::function<void(const std::shared_ptr<Connection>&)>;

    /// Listens at once (throws when the port cannot be had); start() begins accepting.
    static std::shared_ptr<ConnectionPool> listen(ConnectionLimits limits, uint16_t port = 0);
    ~ConnectionPool();

    void start(Factory factory, Serve serve, Refused refused = {}, Closed closed = {});
    /// Stops accepting, shuts every connection down, waits until each has finished, and joins
    /// every thread. Idempotent; never called from the pool's own threads.
    void stop();

    /// Runs the task on a worker thread (a few are made as tasks arrive, more when tasks wait
    /// behind busy ones, up to a bound).
    void runOnWorker(std::function<void()> task);
    /// The serving of the connection has ended: its record is dropped.
    void finish(const std::shared_ptr<Connection>& connection);

    uint16_t port() const { return m_port; }
    std::vector<std::shared_ptr<Connection>> openConnections() const;
    std::size_t openCount() const;
    /// Connections accepted whose serving has not finished yet (shut down or not).
    std::size_t liveCount() const;
    std::size_t acceptedCount() const;

private:
    explicit ConnectionPool(ConnectionLimits limits, uint16_t port);
    void acceptNext();
    void accepted(const std::shared_ptr<Connection>& connection, const boost::system::error_code& ec);
    /// Under the lock: the oldest opening connection shut down for a newcomer; false when none.
    bool makeRoom(std::vector<std::shared_ptr<Connection>>& displaced);
    void housekeeping();
    void workerLoop();
    /// Under the work lock: one more worker when tasks wait (see the .cpp for when).
    void growWorkers();

    ConnectionLimits m_limits;
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    Connection::Strand m_acceptStrand;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_tick;   // housekeeping
    boost::asio::steady_timer m_retry;  // accepting again after a failed accept
    uint16_t m_port = 0;
    Factory m_factory;
    Serve m_serve;
    Refused m_refused;
    Closed m_closed;

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_started = false;
    bool m_stopping = false;
    int m_nextId = 1;
    std::size_t m_accepted = 0;
    std::map<int, std::shared_ptr<Connection>> m_records;  // by id: oldest first
    std::vector<std::thread> m_ioThreads;

    // Workers.
    std::mutex m_workMutex;
    std::condition_variable m_workCond;
    struct Task {
        std::function<void()> run;
        std::chrono::steady_clock::time_point queued;
    };
    std::deque<Task> m_tasks;
    std::size_t m_idleWorkers = 0;
    bool m_workersStopping = false;
    std::map<std::thread::id, std::thread> m_workers;
    std::vector<std::thread> m_endedWorkers;
};

}  // namespace qm::servernet
