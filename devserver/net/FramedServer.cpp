#include "devserver/net/FramedServer.h"

#include "net/frame/FrameLimit.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>

namespace asio = boost::asio;

namespace qm::servernet {

std::string frameHeader(uint32_t length) {
    std::string out;
    out += static_cast<char>((length >> 24) & 0xFF);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
    return out;
}

std::string frame(const std::string& body) {
    return frameHeader(static_cast<uint32_t>(body.size())) + body;
}

const char* frameEndName(FrameEnd end) {
    switch (end) {
        case FrameEnd::PeerClosed:
            return "peer closed";
        case FrameEnd::PeerVanished:
            return "peer left mid-frame";
        case FrameEnd::FrameTooLong:
            return "frame length above the limit";
        case FrameEnd::ClosedByServer:
            return "closed by the server";
        case FrameEnd::IdleClosed:
            return "idle connection closed";
        case FrameEnd::TooSlow:
            return "too slow";
    }
    return "end";
}

bool FramedConnection::send(const std::string& body) {
    return sendRaw(frame(body));
}

bool FramedConnection::sendRaw(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_closed) return false;
    boost::system::error_code ec;
    asio::write(socket, asio::buffer(bytes), ec);
    touch();
    return !ec;
}

void FramedConnection::close() {
    std::lock_guard<std::mutex> lock(m_writeMutex);
    m_closed = true;
    shutdown();
}

bool FramedConnection::closed() {
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return m_closed || isShutDown();
}

struct FramedServer::Impl {
    Options options;
    std::shared_ptr<ConnectionPool> pool;
    FrameHandler onFrame;
    ConnectHandler onConnect;
    EndHandler onEnd;

    explicit Impl(Options o) : options(o) {
        pool = ConnectionPool::listen(options.connections, options.port);
    }

    void serve(const std::shared_ptr<FramedConnection>& conn) {
        if (onConnect) onConnect(conn);
        FrameEnd end = FrameEnd::ClosedByServer;
        uint32_t len = 0;
        const auto accepted = std::chrono::steady_clock::now();
        bool first = true;
        const std::uint64_t rate = std::max<std::size_t>(options.minBytesPerSecond, 1);
        for (;;) {
            char head[4];
            boost::system::error_code ec;
            const bool firstLimited = first && options.firstFrame.count() > 0;
            if (firstLimited) conn->setDeadlineAt(accepted + options.firstFrame, "first frame");
            const std::size_t got = asio::read(conn->socket, asio::buffer(head), ec);
            if (ec) {
                end = got > 0 ? FrameEnd::PeerVanished : FrameEnd::PeerClosed;
                break;
            }
            conn->touch();
            len = Varnok::Network::readFrameLength(head);
            if (len > options.maxFrame) {
                end = FrameEnd::FrameTooLong;
                break;
            }
            std::string body(len, '\0');
            if (len > 0 && options.transferGrace.count() > 0) {
                const auto bodyEnd = std::chrono::steady_clock::now() + options.transferGrace +
                                     std::chrono::milliseconds(len * 1000ull / rate);
                conn->setDeadlineAt(firstLimited ? std::min(bodyEnd, accepted + options.firstFrame) : bodyEnd,
                                    firstLimited ? "first frame" : "frame body");
            }
            if (len > 0) {
                asio::read(conn->socket, asio::buffer(body), ec);
                if (ec) {
                    end = FrameEnd::PeerVanished;
                    break;
                }
            }
            conn->clearDeadline();
            first = false;
            conn->setBusy(true);
            onFrame(conn, body);
            conn->setBusy(false);
            // Closed by the handler: bytes still buffered are not read.
            if (conn->closed()) break;
        }
        conn->clearDeadline();
        if (conn->closedForIdleness())
            end = FrameEnd::IdleClosed;
        else if (conn->closedForDeadline())
            end = FrameEnd::TooSlow;
        else if (conn->closed() && end != FrameEnd::FrameTooLong)
            end = FrameEnd::ClosedByServer;
        conn->close();
        if (onEnd) onEnd(conn, end, len);
    }
};

FramedServer::FramedServer(Options options) : m_impl(std::make_shared<Impl>(options)) {}

FramedServer::~FramedServer() {
    stop();
}

void FramedServer::start(FrameHandler onFrame, ConnectHandler onConnect, EndHandler onEnd,
                         RefusedHandler onRefused) {
    m_impl->onFrame = std::move(onFrame);
    m_impl->onConnect = std::move(onConnect);
    m_impl->onEnd = std::move(onEnd);
    Impl* impl = m_impl.get();
    m_impl->pool->start([](asio::io_context& io) { return std::make_shared<FramedConnection>(io); },
                        [impl](const std::shared_ptr<Connection>& c) {
                            impl->serve(std::static_pointer_cast<FramedConnection>(c));
                        },
                        std::move(onRefused));
}

void FramedServer::stop() {
    m_impl->pool->stop();
}

uint16_t FramedServer::port() const {
    return m_impl->pool->port();
}

std::vector<std::shared_ptr<FramedConnection>> FramedServer::openConnections() const {
    std::vector<std::shared_ptr<FramedConnection>> out;
    for (auto& c : m_impl->pool->openConnections())
        out.push_back(std::static_pointer_cast<FramedConnection>(c));
    return out;
}

std::size_t FramedServer::connectionThreads() const {
    return m_impl->pool->threadCount();
}

}  // namespace qm::servernet
