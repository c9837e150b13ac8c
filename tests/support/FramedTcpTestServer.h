#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

// A local game-protocol server on 127.0.0.1 and a free port, for tests only: frames are a
// 4-byte big-endian length followed by that many body bytes (one AMF3 value). Received frames
// are recorded and handed to a script on the core's worker threads, one frame of a connection
// at a time.
// Stops (closing every connection) when destroyed.
class FramedTcpTestServer {
public:
    // One accepted connection. Safe to use from any thread while the server runs.
    class Connection {
    public:
        virtual ~Connection() = default;
        virtual int id() const = 0;  // 1, 2, ... in order of acceptance
        // Sends body as one frame.
        virtual void send(const std::string& body) = 0;
        // Sends bytes as they are (partial frames, split headers, bad lengths).
        virtual void sendRaw(const std::string& bytes) = 0;
        // Closes the connection (the client sees the end of the stream).
        virtual void close() = 0;
    };

    // Called on a worker thread for every whole frame received (the connection's next frame
    // waits for it); may send, sleep (to delay an answer) or close.
    using FrameHandler = std::function<void(Connection&, const std::string& body)>;
    using ConnectHandler = std::function<void(Connection&)>;

    // Received frames longer than this close the connection (guards the test process).
    static constexpr uint32_t kMaxFrame = 64u * 1024u * 1024u;

    FramedTcpTestServer();
    ~FramedTcpTestServer();
    FramedTcpTestServer(const FramedTcpTestServer&) = delete;
    FramedTcpTestServer& operator=(const FramedTcpTestServer&) = delete;

    uint16_t port() const;
    static std::string host() { return "127.0.0.1"; }

    void setFrameHandler(FrameHandler handler);
    void setConnectHandler(ConnectHandler handler);

    // Every frame body received so far, from all connections, in arrival order.
    std::vector<std::string> frames() const;
    bool waitForFrames(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    std::size_t connectionCount() const;
    bool waitForConnections(std::size_t n,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Connections closed by the peer or by the server.
    std::size_t closedCount() const;
    bool waitForClosed(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Server push to the newest open connection / to every open connection.
    void send(const std::string& body);
    void sendRaw(const std::string& bytes);
    void sendToAll(const std::string& body);
    // Closes every connection (the listener stays).
    void dropAll();
    void stop();

    // Body framed: 4-byte big-endian length + body.
    static std::string frame(const std::string& body);

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

// The 4-byte big-endian length that starts a frame.
std::string frameHeader(uint32_t length);

}  // namespace qm::test
