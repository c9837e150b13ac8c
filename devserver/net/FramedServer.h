#pragma once
// A game-protocol server on 127.0.0.1: frames of a 4-byte big-endian length and that many body
// bytes, read with the client's one length reader and bounded by the owner's limit. The owner may
// set deadlines: the first frame whole within a time of the connection, every frame's body at a
// minimum rate once its length is read, and the output at that rate; a silent or slow client is
// then closed. Reads and writes are asynchronous; the handlers run on worker threads, one frame
// of a connection at a time.

#include "devserver/net/ConnectionPool.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qm::servernet {

/// An accepted framed connection. send/sendRaw/close are safe from any thread; what is sent is
/// queued and written in order without blocking the caller.
class FramedConnection : public Connection {
public:
    explicit FramedConnection(boost::asio::io_context& io) : Connection(io) {}
    /// Sends body as one frame; false when the connection is closed.
    bool send(const std::string& body);
    /// Sends bytes as they are.
    bool sendRaw(const std::string& bytes);
    /// Closes the connection: nothing more is read or taken to send, what was sent still goes
    /// out, then the peer sees the end of the stream.
    void close();
    bool closed() const;
};

/// Why a framed connection ended.
enum class FrameEnd {
    PeerClosed,      // the peer closed between frames
    PeerVanished,    // the peer left in the middle of a frame
    FrameTooLong,    // a length field above the limit
    ClosedByServer,  // close() or the server stopping
    IdleClosed,      // silent longer than the idle time-out
    TooSlow,         // the first frame, a frame's body or the output past its deadline
    Displaced,       // closed before its first frame to admit a new connection (the cap)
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
        /// A frame's body, and the output, may take this long plus its size at the minimum rate.
        std::chrono::milliseconds transferGrace{0};
        std::size_t minBytesPerSecond = 16 * 1024;
    };
    /// Called on a worker thread before the connection's first frame is handed on.
    using ConnectHandler = std::function<void(const std::shared_ptr<FramedConnection>&)>;
    /// Called on a worker thread for every whole frame, in order (the next frame is read only
    /// after it returns); may send, close or take its time.
    using FrameHandler =
        std::function<void(const std::shared_ptr<FramedConnection>&, const std::string& body)>;
    /// Called on a worker thread once the connection has ended, after its last frame.
    using EndHandler =
        std::function<void(const std::shared_ptr<FramedConnection>&, FrameEnd, uint32_t length)>;
    /// Called on a worker thread for a connection closed at once because of the cap.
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
    /// Connections accepted whose end has not been handled yet.
    std::size_t liveConnections() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace qm::servernet
