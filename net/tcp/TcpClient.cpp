/*
 * Turns a host and port into a connecting session. Name resolution blocks the caller, while the
 * connect is posted to the loop, so createSession() returns before its outcome is known. The work
 * guard and the session manager live as long as the client.
 */
#include "net/tcp/TcpClient.h"

#include "net/session/SessionManager.h"
#include "net/tcp/TcpInternals.h"

#include <boost/system/system_error.hpp>

#include <stdexcept>
#include <string>

namespace Varnok {
namespace Network {

TcpClient::TcpClient(std::shared_ptr<boost::asio::io_context> ioContext) {
    if (!ioContext) throw std::invalid_argument("ioService must not be nullptr");
    m_impl = std::make_unique<Impl>(std::move(ioContext));
    m_impl->sessionManager = std::make_shared<SessionManager>();
}

TcpClient::~TcpClient() {
    // Set first, because resetting the manager below may stop sessions, whose closeSocket() must
    // already see the flag and close directly instead of posting to a stopped loop.
    m_impl->loopGone->store(true);
    m_impl->resolver.reset();
    m_impl->sessionManager.reset();
    m_impl->work.reset();
    m_impl->ioContext.reset();
}

boost::asio::io_context& TcpClient::getIoContext() const {
    return *m_impl->ioContext;
}

const std::shared_ptr<SessionManager>& TcpClient::getSessionManager() const {
    return m_impl->sessionManager;
}

std::shared_ptr<TcpSession> TcpClient::createSession(const std::string& host, int port,
                                                     AmfSessionHandler& handler) {
    const std::string service = std::to_string(port);
    boost::system::error_code error;
    auto endpoints =
        m_impl->resolver->resolve(host, service, boost::asio::ip::resolver_base::address_configured, error);
    if (error) throw boost::system::system_error(error, "resolve");
    auto session = std::make_shared<TcpSession>(*this, handler, *m_impl->sessionManager);
    // Stored before connect() posts its work, which reads the endpoints later on the network
    // thread.
    session->impl().endpoints = std::move(endpoints);
    session->connect();
    return session;
}

}  // namespace Network
}  // namespace Varnok
