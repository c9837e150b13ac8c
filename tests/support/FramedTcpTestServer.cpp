#include "tests/support/FramedTcpTestServer.h"

#include "tests/support/LoopbackListener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/socket.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace qm::test {

std::string FramedTcpTestServer::frame(const std::string& body) {
    return frameHeader(static_cast<uint32_t>(body.size())) + body;
}

std::string frameHeader(uint32_t length) {
    std::string out;
    out += static_cast<char>((length >> 24) & 0xFF);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
    return out;
}

namespace {

class Conn : public FramedTcpTestServer::Connection {
public:
    explicit Conn(asio::io_context& io) : socket(io) {}
    void setId(int id) { m_id = id; }
    int id() const override { return m_id; }
    void send(const std::string& body) override { sendRaw(FramedTcpTestServer::frame(body)); }
    void sendRaw(const std::string& bytes) override {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        if (m_closed) return;
        boost::system::error_code ec;
        asio::write(socket, asio::buffer(bytes), ec);
    }
    void close() override {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        m_closed = true;
        // The descriptor stays open until the server drops the record, so it is never reused
        // while another thread may still name it.
        ::shutdown(socket.native_handle(), SHUT_RDWR);
    }
    bool closed() {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        return m_closed;
    }

    tcp::socket socket;
    std::thread thread;

private:
    int m_id = 0;
    std::mutex m_writeMutex;
    bool m_closed = false;
};

}  // namespace

struct FramedTcpTestServer::Impl : std::enable_shared_from_this<FramedTcpTestServer::Impl> {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    uint16_t port = 0;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable cond;
    bool stopping = false;
    FrameHandler frameHandler;
    ConnectHandler connectHandler;
    std::vector<std::string> frames;
    std::vector<std::shared_ptr<Conn>> connections;
    std::size_t closed = 0;

    Impl() { port = listenOnLoopback(acceptor); }

    void start() {
        acceptThread = std::thread([self = shared_from_this()] { self->acceptLoop(); });
    }

    void acceptLoop() {
        acceptUntilStopped<Conn>(io, acceptor, mutex, stopping, [this](std::unique_ptr<Conn> conn) {
            conn->setId(static_cast<int>(connections.size()) + 1);
            Conn* raw = conn.get();
            raw->thread = std::thread([this, raw] { serve(*raw); });
            connections.push_back(std::move(conn));
            cond.notify_all();
        });
    }

    void serve(Conn& conn) {
        ConnectHandler onConnect;
        {
            std::lock_guard<std::mutex> lock(mutex);
            onConnect = connectHandler;
        }
        if (onConnect) onConnect(conn);
        for (;;) {
            unsigned char head[4];
            boost::system::error_code ec;
            asio::read(conn.socket, asio::buffer(head), ec);
            if (ec) break;
            const uint32_t len = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) |
                                 (uint32_t(head[2]) << 8) | uint32_t(head[3]);
            if (len > kMaxFrame) break;
            std::string body(len, '\0');
            if (len > 0) {
                asio::read(conn.socket, asio::buffer(body), ec);
                if (ec) break;
            }
            FrameHandler onFrame;
            {
                std::lock_guard<std::mutex> lock(mutex);
                frames.push_back(body);
                onFrame = frameHandler;
                cond.notify_all();
            }
            if (onFrame) onFrame(conn, body);
        }
        conn.close();
        std::lock_guard<std::mutex> lock(mutex);
        ++closed;
        cond.notify_all();
    }

    std::vector<std::shared_ptr<Conn>> openConnections() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::shared_ptr<Conn>> out;
        for (auto& c : connections)
            if (!c->closed()) out.push_back(c);
        return out;
    }

    void stop() {
        std::vector<std::shared_ptr<Conn>> conns;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            stopping = true;
            conns = connections;
        }
        for (auto& c : conns) c->close();
        ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        if (acceptThread.joinable()) acceptThread.join();
        for (auto& c : conns)
            if (c->thread.joinable()) c->thread.join();
        boost::system::error_code ec;
        acceptor.close(ec);
    }
};

FramedTcpTestServer::FramedTcpTestServer() : m_impl(std::make_shared<Impl>()) {
    m_impl->start();
}

FramedTcpTestServer::~FramedTcpTestServer() {
    m_impl->stop();
}

uint16_t FramedTcpTestServer::port() const {
    return m_impl->port;
}

void FramedTcpTestServer::setFrameHandler(FrameHandler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->frameHandler = std::move(handler);
}

void FramedTcpTestServer::setConnectHandler(ConnectHandler handler) {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->connectHandler = std::move(handler);
}

std::vector<std::string> FramedTcpTestServer::frames() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->frames;
}

bool FramedTcpTestServer::waitForFrames(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->frames.size() >= n; });
}

std::size_t FramedTcpTestServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->connections.size();
}

bool FramedTcpTestServer::waitForConnections(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    return m_impl->cond.wait_for(lock, timeout, [&] { return m_impl->connections.size() >= n; });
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
    for (auto& c : m_impl->openConnections()) c->close();
}

void FramedTcpTestServer::stop() {
    m_impl->stop();
}

}  // namespace qm::test
