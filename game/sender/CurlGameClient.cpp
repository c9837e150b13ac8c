#include "game/sender/GameClient.h"

#include "net/curl/AmfCurlSession.h"
#include "net/curl/LuaSrvSession.h"
#include "net/manager/NetworkManager.h"

namespace Varnok {
namespace Network {

CurlGameClient::CurlGameClient(const std::string& url) {
    NetworkManager* network = NetworkManager::getInstance();
    m_requestSession = network->createAmfSession(url, *this, {}, true);
    try {
        m_streamSession = network->createStreamSession(url, *this);
    } catch (...) {
        // No destructor runs for a client that was never made: the request session, registered
        // with its manager, must not keep a pointer to it.
        m_requestSession->detachHandler();
        m_requestSession->close();
        throw;
    }
}

CurlGameClient::~CurlGameClient() {
    m_active.store(false);
    // Waits for a report in progress; the sessions may outlive the client.
    if (m_streamSession) m_streamSession->detachHandler();
    if (m_requestSession) m_requestSession->detachHandler();
    if (m_streamSession) m_streamSession->close();
    if (m_requestSession) m_requestSession->close();
    m_streamSession.reset();
    m_requestSession.reset();
}

void CurlGameClient::onComplete(const std::shared_ptr<Session>& session) {
    // Late reports after disconnect are ignored: a closed stream is not re-issued.
    if (!m_active.load()) return;
    const Session* completed = session.get();
    const bool firstRequest = completed == static_cast<Session*>(m_requestSession.get()) && !m_streamStarted;
    const bool stream = completed == static_cast<Session*>(m_streamSession.get());
    if (!firstRequest && !stream) return;
    // The stream's transfer is a POST of one zero byte; its reply carries the server's frames.
    const char zero = 0;
    m_streamSession->sendBytes(&zero, 1);
    m_streamStarted = true;
}

void CurlGameClient::onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
    (void)session;
    if (isConnected()) reportFailure(condition);
}

void CurlGameClient::onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>& session,
                           const std::error_condition& condition) {
    // Replies of the request session are not delivered: the server answers on the stream.
    if (m_active.load() && session.get() == static_cast<Session*>(m_streamSession.get()))
        onAmfReceived(message, condition);
}

void CurlGameClient::disconnect() {
    if (m_active.exchange(false)) {
        m_streamSession->close();
        m_requestSession->close();
    }
    GameClient::disconnect();
}

void CurlGameClient::send(const core::Amf& message) {
    if (m_active.load()) m_requestSession->sendAmf(message);
}

void CurlGameClient::onPingTimeout() {
    onError(m_requestSession, std::make_error_condition(std::errc::timed_out));
}

}  // namespace Network
}  // namespace Varnok
