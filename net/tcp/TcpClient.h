#pragma once
// Opens the game server's TCP connections on the network loop. Each connection is a
// TcpSession registered with this client's session manager once it has connected.
// Asio stays out of this header.

#include <memory>
#include <string>

#include "net/manager/IoContextFwd.h"

namespace Varnok {
namespace Network {

class AmfSessionHandler;
class SessionManager;
class TcpSession;

class TcpClient {
public:
    /// Keeps the loop running while the client exists; creates the session manager.
    explicit TcpClient(std::shared_ptr<boost::asio::io_context> ioContext);
    /// Releases the resolver, then the session manager (which stops the sessions still
    /// registered), then the loop. Runs after the network thread has been joined.
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    /// Resolves host:port on the calling thread (a failure throws boost::system::system_error
    /// "resolve"), creates the session and starts connecting to the resolved endpoints in
    /// order on the network thread. The session is registered (and opened) when a connection
    /// is made; when every endpoint fails the handler's onError reports it.
    std::shared_ptr<TcpSession> createSession(const std::string& host, int port, AmfSessionHandler& handler);

    boost::asio::io_context& getIoContext() const;
    const std::shared_ptr<SessionManager>& getSessionManager() const;

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Network
}  // namespace Varnok
