#pragma once
// A game-protocol server on 127.0.0.1: frames of a 4-byte big-endian length and that many body
// bytes, read with the client's one length reader and bounded by the owner's limit. The owner may
// set deadlines: the first frame whole within a time of the connection, and every frame's body at
// a minimum rate once its length is read; a silent or slow client is then closed.

#include "devserver/net/ConnectionPool.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace qm::servernet {

/// An accepted framed connection. send/sendRaw/close are safe from any thread.
class FramedConnection : public Connection {
public:
    explicit FramedConnection(boost::asio::io_context& io) : Connection(io) {}
    /// Sends body as one frame; false when the connection is closed.
    bool send(const std::string& body);
    /// Sends bytes as they are.
    bool sendRaw(const std::string& bytes);
    /// Closes the connection (the peer sees the end of the stream).
    void close();
    bool closed();

private:
    std::mutex m_writeMutex;
    bool m_closed = false;
};

/// Why a framed connection ended.
enum class FrameEnd {
    PeerClosed,      // the peer closed between frames
    PeerVanished,    // the peer left in the middle of a frame
    FrameTooLong,    // a length field above the limit
    ClosedByServer,  // close() or the server stopping
    IdleClosed,      // silent longer than the idle time-out
    TooSlow,         // the first frame, or a frame's body, past its deadline
};
const char* frameEndName(FrameEnd end);

/// The 4-byte big-endian length that starts a frame, and a whole frame.
std::string frameHeader(uint32_t length);
std::string frame(const std::string& body);

class FramedServer {
public:
    struct Options {
        uint32_t maxFrame = 1024 * 1024;
        ConnectionLimits connections;
        uint16_t port = 0;
        // Deadlines (0: none, the default of the network core; the double sets them).
        /// From the accept to the end of the first frame.
        std::chrono::milliseconds firstFrame{0};
        /// A frame's body may take this long plus its size at the minimum rate.
        std::chrono::milliseconds transferGrace{0};
        std::size_t minBytesPerSecond = 16 * 1024;
    };
    using ConnectHandler = std::function<void(const std::shared_ptr<FramedConnection>&)>;
    /// Called on the connection's thread for every whole frame, in order; may send or close.
    using FrameHandler =
        std::function<void(const std::shared_ptr<FramedConnection>&, const std::string& body)>;
    using EndHandler =
        std::function<void(const std::shared_ptr<FramedConnection>&, FrameEnd, uint32_t length)>;
    using RefusedHandler = std::function<void()>;

    explicit FramedServer(Options options);
    ~FramedServer();
    FramedServer(const FramedServer&) = delete;
    FramedServer& operator=(const FramedServer&) = delete;

    void start(FrameHandler onFrame, ConnectHandler onConnect = {}, EndHandler onEnd = {},
               RefusedHandler onRefused = {});
    void stop();

    uint16_t port() const;
    std::vector<std::shared_ptr<FramedConnection>> openConnections() const;
    std::size_t connectionThreads() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace qm::servernet
