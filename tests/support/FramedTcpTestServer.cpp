/*
 * Runs a framed TCP server inside the test process by wrapping servernet::FramedServer. The core's
 * callbacks record frames, connections and closings in Impl under one mutex and signal one
 * condition variable, on which the waitFor calls block. Handlers are copied under that mutex and
 * run after it is released, so they can call back into the server. Pushes from the test work on a
 * snapshot of the open connections, also without the lock.
 */
#include "tests/support/FramedTcpTestServer.h"

#include "devserver/net/FramedServer.h"

#include <condition_variable>
#include <mutex>

namespace qm::test {

std::string FramedTcpTestServer::frame(const std::string& body) {
    return servernet::frame(body);
}

std::string frameHeader(uint32_t length) {
    return servernet::frameHeader(length);
}

namespace {

// The test view of one core connection; kept until the server stops, so a test may still
// name a connection that has ended.
class Conn : public FramedTcpTestServer::Connection {
public:
    explicit Conn(std::shared_ptr<servernet::FramedConnection> c) : m_conn(std::move(c)) {}
    int id() const override { return m_conn->id(); }
    void send(const std::string& body) override { m_conn->send(body); }
    void sendRaw(const std::string& bytes) override { m_conn->sendRaw(bytes); }
    void close() override { m_conn->close(); }
    bool closed() { return m_conn->closed(); }

private:
    std::shared_ptr<servernet::FramedConnection> m_conn;
};

}  // namespace

// State shared by the core's threads and the test's threads. The mutex guards every field declared
// after the condition variable; the server pointer is set once in the constructor and read without
// it.
struct FramedTcpTestServer::Impl {
    std::unique_ptr<servernet::FramedServer> server;

    mutable std::mutex mutex;
    mutable std::condition_variable cond;
    FrameHandler frameHandler;
    ConnectHandler connectHandler;
    std::vector<std::string> frames;
    // A slot can be null while the callback of a connection with a higher id has run first. Ended
    // connections stay in their slots.
    std::vector<std::shared_ptr<Conn>> connections;  // index id - 1
    std::size_t closed = 0;

    Impl() {
        servernet::FramedServer::Options options;
        options.maxFrame = kMaxFrame;
        server = std::make_unique<servernet::FramedServer>(options);
    }

    // Locks the mutex itself, so it must not be called with the mutex held. The result is null
    // when the connection has no slot yet.
    std::shared_ptr<Conn> find(const std::shared_ptr<servernet::FramedConnection>& c) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto index = static_cast<std::size_t>(c->id() - 1);
        return index < connections.size() ? connections[index] : nullptr;
    }

    void start() {
        server->start(
            [this](const std::shared_ptr<servernet::FramedConnection>& c, const std::string& body) {
                FrameHandler onFrame;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    frames.push_back(body);
                    // The copy lets the handler run unlocked below: one that calls frames() or
                    // setFrameHandler() would otherwise deadlock on this mutex. The frame is
                    // recorded first, so waitForFrames() can return while the handler is still at
                    // work.
                    onFrame = frameHandler;
                    cond.notify_all();
                }
                auto conn = find(c);
                if (onFrame && conn) onFrame(*conn, body);
            },
            [this](const std::shared_ptr<servernet::FramedConnection>& c) {
                auto conn = std::make_shared<Conn>(c);
                ConnectHandler onConnect;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    // Ids are given in order of acceptance, but threads may start out of order.
                    const auto index = static_cast<std::size_t>(c->id() - 1);
                    // If id 3 comes first, its index is 2: the vector grows to 3 and slots 0 and 1
                    // stay null. Id 1 then fills slot 0 without resizing.
                    if (connections.size() <= index) connections.resize(index + 1);
                    connections[index] = conn;
                    onConnect = connectHandler;
                    cond.notify_all();
                }
                if (onConnect) onConnect(*conn);
            },
            [this](const std::shared_ptr<servernet::FramedConnection>&, servernet::FrameEnd, uint32_t) {
                std::lock_guard<std::mutex> lock(mutex);
                // Only the counter changes, so connectionCount() does not fall when a connection
                // ends.
                ++closed;
                cond.notify_all();
            });
    }

    // The caller holds the mutex. Null slots are skipped: with only id 3 registered the result is
    // 1, though the vector's size is 3.
    std::size_t connectionCount() const {
        std::size_t n = 0;
        for (const auto& c : connections)
            if (c) ++n;
        return n;
    }

    // Returns shared pointers in id order, so back() is the newest open connection. A connection
    // may still close between this snapshot and its use.
    std::vector<std::shared_ptr<Conn>> openConnections() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::shared_ptr<Conn>> out;
        for (auto& c : connections)
            if (c && !c->closed()) out.push_back(c);
        return out;
    }
};

FramedTcpTestServer::FramedTcpTestServer() : m_impl(std::make_shared<Impl>()) {
    m_impl->start();
}

FramedTcpTestServer::~FramedTcpTestServer() {
    // The callbacks hold a raw pointer to Impl, so the server is stopped while Impl is still
    // whole.
    m_impl->server->stop();
}

uint16_t FramedTcpTestServer::port() const {
    return m_impl->server->port();
}

// A frame whose callback has already copied the old handler still runs that one.
void FramedTcpTestServer::setFrameHandler(FrameHandler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->frameHandler = std::move(handler);
}

// Connections registered earlier are not reported to the new handler, so set it before the client
// connects.
void FramedTcpTestServer::setConnectHandler(ConnectHandler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->connectHandler = std::move(handler);
}

std::vector<std::string> FramedTcpTestServer::frames() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->frames;
}

// n counts from the server's start, not from this call, so it returns at once when enough frames
// are already there. On time-out the result is the condition's last value.
bool FramedTcpTestServer::waitForFrames(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->frames.size() >= n; });
}

std::size_t FramedTcpTestServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->connectionCount();
}

bool FramedTcpTestServer::waitForConnections(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->connectionCount() >= n; });
}

std::size_t FramedTcpTestServer::closedCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->closed;
}

bool FramedTcpTestServer::waitForClosed(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->closed >= n; });
}

void FramedTcpTestServer::send(const std::string& body) {
    auto open = m_impl->openConnections();
    // With no open connection the body is silently dropped.
    if (!open.empty()) open.back()->send(body);
}

void FramedTcpTestServer::sendRaw(const std::string& bytes) {
    auto open = m_impl->openConnections();
    if (!open.empty()) open.back()->sendRaw(bytes);
}

void FramedTcpTestServer::sendToAll(const std::string& body) {
    for (auto& c : m_impl->openConnections()) c->send(body);
}

void FramedTcpTestServer::dropAll() {
    // The close calls run without the mutex, which the closing callback needs. closedCount() rises
    // through that callback, so use waitForClosed() before checking it.
    for (auto& c : m_impl->openConnections()) c->close();
}

void FramedTcpTestServer::stop() {
    m_impl->server->stop();
}

}  // namespace qm::test
