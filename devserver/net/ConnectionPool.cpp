#include "devserver/net/ConnectionPool.h"

#include <sys/socket.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace qm::servernet {

namespace {
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

uint16_t listenOnLoopback(tcp::acceptor& acceptor, uint16_t port) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

void Connection::touch() {
    m_lastActivity.store(nowMs());
}

void Connection::setBusy(bool busy) {
    if (busy)
        ++m_busy;
    else
        --m_busy;
    touch();
}

void Connection::shutdown() {
    m_shutDown.store(true);
    ::shutdown(socket.native_handle(), SHUT_RDWR);
}

void Connection::setDeadline(std::chrono::milliseconds limit, const char* stage) {
    setDeadlineAt(std::chrono::steady_clock::now() + limit, stage);
}

void Connection::setDeadlineAt(std::chrono::steady_clock::time_point end, const char* stage) {
    m_deadlineStage.store(stage);
    const std::int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(end.time_since_epoch()).count();
    m_deadline.store(ms > 0 ? ms : 1);
}

void Connection::clearDeadline() {
    m_deadline.store(0);
}

bool Connection::pastDeadline() const {
    const std::int64_t deadline = m_deadline.load();
    return deadline != 0 && nowMs() > deadline;
}

bool Connection::idleLongerThan(std::chrono::milliseconds limit) const {
    return m_busy.load() == 0 && nowMs() - m_lastActivity.load() > limit.count();
}

ConnectionPool::ConnectionPool(ConnectionLimits limits, uint16_t port) : m_limits(limits) {
    m_port = listenOnLoopback(m_acceptor, port);
}

std::shared_ptr<ConnectionPool> ConnectionPool::listen(ConnectionLimits limits, uint16_t port) {
    return std::shared_ptr<ConnectionPool>(new ConnectionPool(limits, port));
}

ConnectionPool::~ConnectionPool() {
    stop();
}

void ConnectionPool::start(Factory factory, Serve serve, Refused refused, Idle idle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started || m_stopping) return;
    m_started = true;
    m_factory = std::move(factory);
    m_serve = std::move(serve);
    m_refused = std::move(refused);
    m_idle = std::move(idle);
    m_acceptThread = std::thread([this] { acceptLoop(); });
    m_housekeeper = std::thread([this] { housekeeping(); });
}

void ConnectionPool::acceptLoop() {
    for (;;) {
        std::shared_ptr<Connection> conn = m_factory(m_io);
        boost::system::error_code ec;
        m_acceptor.accept(conn->socket, ec);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        if (ec) {
            // Out of descriptors and the like: do not spin.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::size_t open = 0;
        for (const auto& r : m_records)
            if (!r.second.finished) ++open;
        if (m_limits.maxConnections > 0 && open >= m_limits.maxConnections) {
            conn->shutdown();
            Refused refused = m_refused;
            lock.unlock();
            if (refused) refused();
            continue;  // the socket closes as conn goes
        }
        conn->m_id = m_nextId++;
        conn->touch();
        ++m_accepted;
        Record& record = m_records[conn->m_id];
        record.connection = conn;
        record.thread = std::thread([this, conn] {
            try {
                m_serve(conn);
            } catch (const std::exception&) {
                // A connection's fault ends only that connection.
            }
            conn->shutdown();
            std::lock_guard<std::mutex> l(m_mutex);
            m_records[conn->id()].finished = true;
            m_cond.notify_all();
        });
    }
}

void ConnectionPool::housekeeping() {
    const auto tick =
        m_limits.idleTimeout.count() > 0
            ? std::min<std::chrono::milliseconds>(std::chrono::milliseconds(100),
                                                  m_limits.idleTimeout / 4 + std::chrono::milliseconds(1))
            : std::chrono::milliseconds(100);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cond.wait_for(lock, tick);
        // Join finished threads and drop their records.
        std::vector<Record> done;
        for (auto it = m_records.begin(); it != m_records.end();) {
            if (it->second.finished) {
                done.push_back(std::move(it->second));
                it = m_records.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<std::shared_ptr<Connection>> idle;
        std::vector<std::shared_ptr<Connection>> late;
        if (!m_stopping) {
            for (auto& r : m_records) {
                const auto& c = r.second.connection;
                if (c->isShutDown() || r.second.finished) continue;
                if (c->pastDeadline())
                    late.push_back(c);
                else if (m_limits.idleTimeout.count() > 0 && c->idleLongerThan(m_limits.idleTimeout))
                    idle.push_back(c);
            }
        }
        const bool stopping = m_stopping;
        Idle onIdle = m_idle;
        lock.unlock();
        for (auto& r : done)
            if (r.thread.joinable()) r.thread.join();
        done.clear();
        for (auto& c : idle) {
            c->m_idleClosed.store(true);
            c->shutdown();
            if (onIdle) onIdle(c);
        }
        for (auto& c : late) {
            c->m_deadlineClosed.store(true);
            c->shutdown();
            if (onIdle) onIdle(c);
        }
        lock.lock();
        if (stopping && m_records.empty()) return;
    }
}

void ConnectionPool::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
        for (auto& r : m_records) r.second.connection->shutdown();
        m_cond.notify_all();
    }
    ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    if (m_housekeeper.joinable()) {
        m_housekeeper.join();
    } else {
        // Never started: nothing to reap.
    }
    boost::system::error_code ec;
    m_acceptor.close(ec);
}

std::vector<std::shared_ptr<Connection>> ConnectionPool::openConnections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Connection>> out;
    for (const auto& r : m_records)
        if (!r.second.finished && !r.second.connection->isShutDown()) out.push_back(r.second.connection);
    return out;
}

std::size_t ConnectionPool::openCount() const {
    return openConnections().size();
}

std::size_t ConnectionPool::threadCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records.size();
}

std::size_t ConnectionPool::acceptedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

}  // namespace qm::servernet
