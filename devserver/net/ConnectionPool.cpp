/*
 * Accepts TCP connections on the loopback address, has each served on its own strand, and runs the
 * owner's handlers on a pool of workers that grows and shrinks. Accepting, its retry and the
 * housekeeping timer share one strand, so one accept is pending at a time. A served connection
 * keeps a record until finish() is called for it; shutting it down does not remove the record, and
 * stop() waits for the last one to go. m_mutex guards the records and m_workMutex the tasks and
 * workers; the owner's callbacks are called with neither held.
 */
#include "devserver/net/ConnectionPool.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace qm::servernet {

namespace {

using namespace std::chrono_literals;

// These threads run every strand and timer of a pool, so a handler that blocks belongs on a
// worker.
constexpr int kIoThreads = 2;
// Workers run the owner's handlers (of whole requests and frames, of a connection's start and
// end, of faults). Up to the core number they are made as tasks arrive; beyond it only when the
// oldest waiting task has waited a while (handlers that block, such as a held poll), so that a
// burst of tasks behind one lock does not make a thread each. Beyond the bound a task waits.
constexpr std::size_t kCoreWorkers = 4;
constexpr std::size_t kMaxWorkers = 256;
constexpr auto kStalledTask = 50ms;
constexpr auto kWorkerIdle = 10s;
// Descriptors kept free for everything else the process opens (files, pipes, clients).
constexpr std::size_t kDescriptorReserve = 256;
// Also stands in for a limit reported as unlimited.
constexpr rlim_t kDescriptorCeiling = 65536;

// Connection objects alive in the process (each may hold a descriptor), and the number a capped
// pool admits before it makes room (0: not known).
std::atomic<std::size_t> g_sockets{0};
// Shared by the process's pools, like the count it is compared with.
std::atomic<std::size_t> g_socketBudget{0};

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Deadlines use 0 for "none", so a real time is never turned into 0.
std::int64_t toMs(std::chrono::steady_clock::time_point t) {
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return ms > 0 ? ms : 1;
}

/// Raises the soft descriptor limit to the hard one (up to a ceiling) so that thousands of
/// connections fit, and sets the budget of sockets from it.
void raiseDescriptorLimit() {
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) return;
    // A soft limit already above this value is left as it is, not lowered.
    const rlim_t want = rl.rlim_max == RLIM_INFINITY ? kDescriptorCeiling : std::min(rl.rlim_max, kDescriptorCeiling);
    if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < want) {
        rlimit raised = rl;
        raised.rlim_cur = want;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) rl = raised;
    }
    const std::size_t limit = rl.rlim_cur == RLIM_INFINITY ? kDescriptorCeiling : static_cast<std::size_t>(rl.rlim_cur);
    // A limit of 1024 gives a budget of 768. At 512 or less the reserve would take half or more,
    // so half is used: 400 gives 200. If the limit cannot be read, the budget stays 0 and only
    // maxConnections counts.
    g_socketBudget.store(limit > 2 * kDescriptorReserve ? limit - kDescriptorReserve : limit / 2);
}

// Covers the process's own limit, the system-wide one (ENFILE) and a kernel short of memory.
bool outOfDescriptors(const boost::system::error_code& ec) {
    return ec == asio::error::no_descriptors || ec.value() == ENFILE || ec.value() == ENOBUFS ||
           ec.value() == ENOMEM;
}

}  // namespace

// Port 0 lets the system choose, so the port actually bound is returned. These calls throw on
// failure. reuse_address must be set before bind to have its effect.
uint16_t listenOnLoopback(tcp::acceptor& acceptor, uint16_t port) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

// ---- Connection -------------------------------------------------------------------------------

Connection::Connection(asio::io_context& io) : m_strand(asio::make_strand(io)), socket(m_strand) {
    ++g_sockets;
    touch();
}

// The count falls when the last reference goes, not at shutdown(), because the descriptor stays
// open until then.
Connection::~Connection() {
    --g_sockets;
}

void Connection::touch() {
    m_lastActivity.store(nowMs());
}

// Calls nest: each true needs its false, or the connection never counts as idle again. The touch
// starts the idle time afresh when the work ends.
void Connection::setBusy(bool busy) {
    if (busy)
        ++m_busy;
    else
        --m_busy;
    touch();
}

// Shuts the socket down without closing it: pending reads and writes end, while the descriptor
// number stays this connection's until the object goes. The flag comes first, so whoever sees the
// socket end can already see why.
void Connection::shutdown() {
    m_shutDown.store(true);
    ::shutdown(socket.native_handle(), SHUT_RDWR);
}

void Connection::setDeadline(std::chrono::milliseconds limit, const char* stage) {
    setDeadlineAt(std::chrono::steady_clock::now() + limit, stage);
}

// Only the pointer of stage is stored, so the text must outlive the connection, as a literal does.
void Connection::setDeadlineAt(std::chrono::steady_clock::time_point end, const char* stage) {
    // The stage before the deadline: a reader that sees the new deadline sees its stage.
    m_stage.store(stage);
    m_deadlineStage.store(stage);
    m_deadline.store(toMs(end));
}

// The stage stays stored; makeRoom may still report m_stage after the deadline is gone.
void Connection::clearDeadline() {
    m_deadline.store(0);
}

// Returns the stage whose time ran out, or null. The deadline set by setDeadlineAt is looked at
// before the one writeNext keeps for output, so it is the one named when both have passed.
const char* Connection::pastDeadline() const {
    const std::int64_t now = nowMs();
    const std::int64_t deadline = m_deadline.load();
    if (deadline != 0 && now > deadline) return m_deadlineStage.load();
    const std::int64_t output = m_outputDeadline.load();
    if (output != 0 && now > output) return m_outputStage.load();
    return nullptr;
}

bool Connection::idleLongerThan(std::chrono::milliseconds limit) const {
    return m_busy.load() == 0 && nowMs() - m_lastActivity.load() > limit.count();
}

// m_output and m_writing are touched only on the strand, so the bytes are posted there and go out
// in the order of posting. True means queued, not sent; once output is closed nothing more is
// taken.
bool Connection::queueOutput(std::string bytes) {
    if (outputClosed()) return false;
    auto self = shared_from_this();
    asio::post(m_strand, [self, bytes = std::move(bytes)]() mutable {
        self->m_output.push_back(std::move(bytes));
        if (!self->m_writing) self->writeNext();
    });
    return true;
}

void Connection::closeAfterOutput() {
    // The exchange lets only the first call go on.
    if (m_outputClosed.exchange(true)) return;
    // A pending read ends at once; what is queued still goes out.
    ::shutdown(socket.native_handle(), SHUT_RD);
    auto self = shared_from_this();
    // Posted behind output already posted to the strand, so those bytes join the queue before the
    // check for an empty one.
    asio::post(m_strand, [self] { self->whenOutputDrained([self] { self->shutdown(); }); });
}

// Must run on the strand. The callback runs at once when nothing is queued, else when writeNext
// finds the queue empty, which also happens after a failed write.
void Connection::whenOutputDrained(std::function<void()> then) {
    if (!m_writing && m_output.empty())
        then();
    else
        m_drained.push_back(std::move(then));
}

// The bytes are not copied: they must stay in place until done is called.
void Connection::writeStream(const std::string& bytes, std::function<void(const boost::system::error_code&)> done) {
    asio::async_write(socket, asio::buffer(bytes),
                      asio::bind_executor(m_strand, [done = std::move(done)](const boost::system::error_code& ec,
                                                                             std::size_t) { done(ec); }));
}

// Sends the queue one buffer at a time, each completed write calling this again. m_writing stays
// true in between, so queueOutput does not start a second write over the first.
void Connection::writeNext() {
    if (m_output.empty()) {
        m_writing = false;
        m_outputDeadline.store(0);
        std::vector<std::function<void()>> waiting;
        // Taken out first, so that a callback may register another without changing the list being
        // walked.
        waiting.swap(m_drained);
        for (auto& then : waiting) then();
        return;
    }
    m_writing = true;
    const std::string& bytes = m_output.front();
    if (m_outputRule.grace.count() > 0) {
        // The time allowed grows with the buffer: 50000 bytes at 10000 bytes per second with a
        // grace of 2 s give 7 s. A rate of 0 counts as 1, which avoids a division by zero.
        const std::uint64_t rate = std::max<std::size_t>(m_outputRule.minBytesPerSecond, 1);
        m_outputStage.store(m_outputRule.stage);
        m_outputDeadline.store(toMs(std::chrono::steady_clock::now() + m_outputRule.grace +
                                    std::chrono::milliseconds(bytes.size() * 1000ull / rate)));
    }
    touch();
    auto self = shared_from_this();
    // The buffer remains at the front of the queue until this handler removes it, and self keeps
    // the connection alive meanwhile.
    writeStream(bytes, [self](const boost::system::error_code& ec) {
        self->touch();
        if (ec) {
            // The peer is gone: the rest cannot follow.
            self->m_output.clear();
            self->shutdown();
        } else {
            self->m_output.pop_front();
        }
        // Needed after an error too: with the queue cleared, it resets the output deadline and
        // runs the callbacks waiting for the drain.
        self->writeNext();
    });
}

// ---- ConnectionPool ---------------------------------------------------------------------------

ConnectionPool::ConnectionPool(ConnectionLimits limits, uint16_t port)
    : m_limits(limits),
      m_work(asio::make_work_guard(m_io)),
      m_acceptStrand(asio::make_strand(m_io)),
      m_acceptor(m_acceptStrand),
      m_tick(m_acceptStrand),
      m_retry(m_acceptStrand) {
    // Only a pool with a cap raises the limit, and only such a pool compares the budget.
    if (limits.maxConnections > 0) raiseDescriptorLimit();
    m_port = listenOnLoopback(m_acceptor, port);
}

// The port is bound on return, but no connection is accepted before start().
std::shared_ptr<ConnectionPool> ConnectionPool::listen(ConnectionLimits limits, uint16_t port) {
    return std::shared_ptr<ConnectionPool>(new ConnectionPool(limits, port));
}

ConnectionPool::~ConnectionPool() {
    stop();
}

// Only the first call has effect, and none after stop(). The callbacks are stored before any I/O
// thread exists, so handlers find them set.
void ConnectionPool::start(Factory factory, Serve serve, Refused refused, Closed closed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started || m_stopping) return;
    m_started = true;
    m_factory = std::move(factory);
    m_serve = std::move(serve);
    m_refused = std::move(refused);
    m_closed = std::move(closed);
    asio::post(m_acceptStrand, [this] {
        acceptNext();
        housekeeping();
    });
    for (int i = 0; i < kIoThreads; ++i)
        m_ioThreads.emplace_back([this] {
            for (;;) {
                try {
                    // After a handler throws, run() may simply be called again. It returns
                    // normally once stop() stops the context; until then m_work keeps it from
                    // running out of work.
                    m_io.run();
                    return;
                } catch (const std::exception&) {
                    // A handler's fault ends only what it served.
                }
            }
        });
}

void ConnectionPool::acceptNext() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
    }
    // The connection is made before its peer arrives, so the one waiting here counts in g_sockets
    // as well.
    std::shared_ptr<Connection> conn = m_factory(m_io);
    m_acceptor.async_accept(conn->socket, asio::bind_executor(m_acceptStrand,
                                                              [this, conn](const boost::system::error_code& ec) {
                                                                  accepted(conn, ec);
                                                              }));
}

// Needs m_mutex held. Shuts down the first connection still opening, and at most one; those past
// opening are never displaced. Its record stays until finish(), but it no longer counts as open.
bool ConnectionPool::makeRoom(std::vector<std::shared_ptr<Connection>>& displaced) {
    for (auto& record : m_records) {
        const std::shared_ptr<Connection>& c = record.second;
        if (c->isShutDown() || !c->opening()) continue;
        const char* stage = c->m_stage.load();
        c->m_roomStage.store(stage ? stage : "opening");
        // Set after the stage, so a reader that sees the flag finds the stage too.
        c->m_roomClosed.store(true);
        c->shutdown();
        displaced.push_back(c);
        return true;
    }
    return false;
}

void ConnectionPool::accepted(const std::shared_ptr<Connection>& conn, const boost::system::error_code& ec) {
    // The acceptor was closed by stop(), so the accept loop ends here.
    if (ec == asio::error::operation_aborted) return;
    std::vector<std::shared_ptr<Connection>> displaced;
    bool refuse = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            if (!ec) conn->shutdown();
            // No record was made, so stop() does not wait for this connection.
            return;
        }
        if (!ec) {
            std::size_t open = 0;
            for (const auto& r : m_records)
                if (!r.second->isShutDown()) ++open;
            const std::size_t budget = g_socketBudget.load();
            // With maxConnections at 100 and 100 open, the next one gets in only by displacing one
            // that is still opening. The budget may fill sooner, as it counts the connections of
            // other pools too.
            const bool full = m_limits.maxConnections > 0 &&
                              (open >= m_limits.maxConnections || (budget > 0 && g_sockets.load() > budget));
            if (full && !makeRoom(displaced)) {
                refuse = true;
            } else {
                conn->m_id = m_nextId++;
                conn->touch();
                ++m_accepted;
                // Recorded before serving is posted, so finish() finds it however soon serving
                // ends.
                m_records[conn->m_id] = conn;
            }
        } else if (outOfDescriptors(ec)) {
            // Ending an opening connection may free a descriptor by the time of the retry.
            makeRoom(displaced);
        }
    }
    // Queued after m_mutex is released.
    for (auto& c : displaced)
        if (m_closed) runOnWorker([this, c] { m_closed(c); });
    if (ec) {
        // Out of descriptors and the like: try again a little later, without spinning.
        m_retry.expires_after(10ms);
        m_retry.async_wait(asio::bind_executor(m_acceptStrand, [this](const boost::system::error_code& e) {
            if (!e) acceptNext();
        }));
        return;
    }
    if (refuse) {
        conn->shutdown();  // the socket closes as conn goes
        if (m_refused) runOnWorker(m_refused);
    } else {
        boost::system::error_code ignored;
        conn->socket.non_blocking(true, ignored);
        // Serving starts on the connection's own strand, so accepting goes on without waiting for
        // it.
        asio::post(conn->strand(), [this, conn] { m_serve(conn); });
    }
    acceptNext();
}

void ConnectionPool::housekeeping() {
    // An idle timeout of 200 ms gives a tick of 51 ms; from 396 ms up it is 100 ms. The added
    // millisecond keeps a tiny timeout from giving a tick of zero.
    const auto tick = m_limits.idleTimeout.count() > 0
                          ? std::min<std::chrono::milliseconds>(100ms, m_limits.idleTimeout / 4 + 1ms)
                          : std::chrono::milliseconds(100ms);
    std::vector<std::shared_ptr<Connection>> closed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& r : m_records) {
            const std::shared_ptr<Connection>& c = r.second;
            // Skipping those already shut down keeps a connection from being reported at each tick
            // until finish() removes it.
            if (m_stopping || c->isShutDown()) continue;
            // A passed deadline is named before idleness when both apply.
            if (const char* stage = c->pastDeadline()) {
                c->m_closedStage.store(stage);
                closed.push_back(c);
            } else if (m_limits.idleTimeout.count() > 0 && c->idleLongerThan(m_limits.idleTimeout)) {
                c->m_idleClosed.store(true);
                closed.push_back(c);
            }
        }
    }
    for (auto& c : closed) {
        c->shutdown();
        if (m_closed) runOnWorker([this, c] { m_closed(c); });
    }
    {
        // Tasks stuck behind busy workers get one more (while stopping too).
        std::lock_guard<std::mutex> lock(m_workMutex);
        // runOnWorker looks at the queue only when a task arrives. Without this call, a task
        // behind blocked workers could wait until one of them returned.
        growWorkers();
    }
    // The timer is set again while stopping too, because stop() waits for handlers that may need
    // another worker.
    m_tick.expires_after(tick);
    m_tick.async_wait(asio::bind_executor(m_acceptStrand, [this](const boost::system::error_code& ec) {
        if (!ec) housekeeping();
    }));
}

// Has to be called for each served connection, or stop() waits forever. A second call finds no
// record and does nothing.
void ConnectionPool::finish(const std::shared_ptr<Connection>& connection) {
    // Declared before the lock, so it is destroyed after the unlock: a connection whose last
    // reference this is does not end under m_mutex.
    std::shared_ptr<Connection> record;  // let go of outside the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_records.find(connection->id());
    if (it == m_records.end()) return;
    record = std::move(it->second);
    m_records.erase(it);
    m_cond.notify_all();
}

void ConnectionPool::runOnWorker(std::function<void()> task) {
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(m_workMutex);
        m_tasks.push_back({std::move(task), std::chrono::steady_clock::now()});
        // With 2 idle workers, a second queued task wakes one of them; a third exceeds them and
        // asks for a new thread.
        if (m_tasks.size() <= m_idleWorkers)
            m_workCond.notify_one();
        else
            growWorkers();
        ended.swap(m_endedWorkers);
    }
    // Workers that ended from idleness are joined here, outside the lock, so that other tasks can
    // be queued meanwhile.
    for (auto& t : ended) t.join();
}

// Needs m_workMutex held and adds at most one thread. With 4 workers busy, a fifth is made only
// once the oldest task has waited 50 ms; during the stop that wait is waived.
void ConnectionPool::growWorkers() {
    if (m_tasks.size() <= m_idleWorkers || m_workers.size() >= kMaxWorkers) return;
    if (m_workers.size() >= kCoreWorkers && !m_workersStopping &&
        std::chrono::steady_clock::now() - m_tasks.front().queued < kStalledTask)
        return;
    // The new thread first waits for m_workMutex, which the caller holds, so its entry in
    // m_workers exists before it runs any task.
    std::thread worker([this] { workerLoop(); });
    const auto id = worker.get_id();
    m_workers.emplace(id, std::move(worker));
}

// Holds the lock except while a task runs. Tasks are looked at before the stop flag, so the queue
// is emptied before a worker ends.
void ConnectionPool::workerLoop() {
    std::unique_lock<std::mutex> lock(m_workMutex);
    for (;;) {
        if (!m_tasks.empty()) {
            {
                // Lives in the inner block, so the task and what it captured are destroyed before
                // the lock is taken again.
                std::function<void()> task = std::move(m_tasks.front().run);
                m_tasks.pop_front();
                lock.unlock();
                try {
                    task();
                } catch (...) {
                    // Tasks report their own faults; nothing may end the worker.
                }
            }
            lock.lock();
            continue;
        }
        if (m_workersStopping) return;
        ++m_idleWorkers;
        // False only when the full idle time passed with no task and no stop; other wake-ups go
        // back to waiting.
        const bool woken =
            m_workCond.wait_for(lock, kWorkerIdle, [this] { return !m_tasks.empty() || m_workersStopping; });
        --m_idleWorkers;
        if (!woken) {
            // Idle for a while: this thread ends, and a later task or stop() joins it.
            auto it = m_workers.find(std::this_thread::get_id());
            if (it != m_workers.end()) {
                // A thread cannot join itself, so it hands its handle over.
                m_endedWorkers.push_back(std::move(it->second));
                m_workers.erase(it);
            }
            return;
        }
    }
}

// Joins the I/O threads and the workers, so it must not be called from one of them. A second call
// returns at once, without waiting for the first to finish.
void ConnectionPool::stop() {
    std::vector<std::shared_ptr<Connection>> all;
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
        started = m_started;
        for (auto& r : m_records) all.push_back(r.second);
    }
    // Ends the pending reads and writes, which lets the serving of each connection come to its
    // finish().
    for (auto& c : all) c->shutdown();
    all.clear();
    // Before start() there are no threads to run a posted handler and no records to wait for.
    if (started) {
        asio::post(m_acceptStrand, [this] {
            boost::system::error_code ec;
            m_acceptor.close(ec);
            m_retry.cancel();
        });
        // Every connection's serving ends (its end handled on a worker).
        std::unique_lock<std::mutex> lock(m_mutex);
        // The I/O threads and workers must still be running here, since they bring about the
        // finish() calls.
        m_cond.wait(lock, [this] { return m_records.empty(); });
    }
    m_work.reset();
    // I/O ends before the workers do: its handlers can queue tasks, and from here on they add
    // none.
    m_io.stop();
    for (auto& t : m_ioThreads) t.join();
    m_ioThreads.clear();
    boost::system::error_code ec;
    m_acceptor.close(ec);
    // The workers run what is queued, then end.
    {
        std::lock_guard<std::mutex> lock(m_workMutex);
        m_workersStopping = true;
        m_workCond.notify_all();
    }
    // A task still running may queue another and so add a worker after the list was taken; the
    // loop repeats until no thread is left.
    for (;;) {
        std::vector<std::thread> joining;
        {
            std::lock_guard<std::mutex> lock(m_workMutex);
            for (auto& w : m_workers) joining.push_back(std::move(w.second));
            m_workers.clear();
            for (auto& t : m_endedWorkers) joining.push_back(std::move(t));
            m_endedWorkers.clear();
            if (joining.empty()) break;
        }
        // Joined without the lock, which the workers need in order to finish.
        for (auto& t : joining) t.join();
    }
}

// A snapshot: the pointers keep the connections alive, but any of them may be shut down right
// after the lock goes.
std::vector<std::shared_ptr<Connection>> ConnectionPool::openConnections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Connection>> out;
    for (const auto& r : m_records)
        if (!r.second->isShutDown()) out.push_back(r.second);
    return out;
}

std::size_t ConnectionPool::openCount() const {
    return openConnections().size();
}

// Also counts connections that are shut down but not yet finished, which openCount() leaves out.
std::size_t ConnectionPool::liveCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

// Counts the admitted connections since the start; refused ones are not included.
std::size_t ConnectionPool::acceptedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

}  // namespace qm::servernet
