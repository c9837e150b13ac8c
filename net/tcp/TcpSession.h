#pragma once
// One TCP connection to the game server carrying game-protocol frames both ways: every
// message sent is framed (4-byte big-endian length + AMF3 body); every frame received is
// decoded and handed to the AMF handler. Socket operations all run on the network thread:
// writes queued from other threads and closes are handed to it in order.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "net/frame/AmfSender.h"
#include "net/session/Session.h"
#include "net/tcp/FrameReader.h"

namespace Varnok {
namespace Network {

class AmfSessionHandler;
class TcpClient;

class TcpSession : public Session, public AmfSender {
public:
    /// Largest read; longer frames are assembled over several reads.
    static constexpr std::size_t kReadSize = 4096;

    TcpSession(TcpClient& client, AmfSessionHandler& handler, SessionManager& manager);
    /// Closes the socket when it is still open.
    ~TcpSession() override;

    void finish(std::error_condition& condition) override;
    /// Closes the socket (on the network thread); always succeeds.
    std::error_condition shutdown() override;
    /// Takes the peer's address and issues the first read. Throws
    /// GameConnectionException ("remote_endpoint") when the peer cannot be read.
    std::error_condition start() override;
    /// Frames the message and writes it whole on the network thread.
    std::error_condition write(const std::vector<char>& message) override;
    bool stop() override;
    /// The peer's IP address; empty until the session starts.
    const std::string& description() const override;

    /// Queues one encoded message (the session frames it).
    void send(std::vector<char> message) override;

    /// Closes the session whether or not it has connected yet: a connect in progress is
    /// abandoned (the session is never registered and its handler hears nothing more).
    void abandon();

    /// Bytes received that do not yet form a whole frame (network thread).
    std::size_t pendingBytes() const { return m_reader.pendingSize(); }

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    friend class TcpClient;

    void connect();
    void startRead();
    void onRead(const std::error_condition& error, std::size_t received);
    void onWritten(const std::error_condition& error);
    bool deliverFrame(const char* body, std::size_t length);
    void closeSocket();

    std::unique_ptr<Impl> m_impl;
    std::vector<char> m_receiveBuffer;
    FrameReader m_reader;
    AmfSessionHandler* m_amfHandler;  // the base's handler; called only through notifyHandler()
    std::string m_peerAddress;
    std::atomic<bool> m_connectReported{false};
};

}  // namespace Network
}  // namespace Varnok
