#include "game/sender/GameClient.h"

#include "core/events/BusEventIds.h"
#include "core/events/EventParams.h"
#include "core/thread/MainThreadQueue.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "net/tcp/TcpSession.h"

#include <boost/any.hpp>

#include <exception>
#include <utility>

namespace Varnok {
namespace Network {

namespace {}  // namespace

std::shared_ptr<TcpGameClient> TcpGameClient::create(const std::string& host, int port,
                                                     ConnectedCallback onConnected) {
    auto client = std::make_shared<TcpGameClient>(host, port, std::move(onConnected));
    client->connect();
    return client;
}

TcpGameClient::TcpGameClient(std::string host, int port, ConnectedCallback onConnected)
    : m_onConnected(std::move(onConnected)), m_host(std::move(host)), m_port(port) {}

TcpGameClient::~TcpGameClient() {
    dropSession();
}

void TcpGameClient::dropSession() {
    std::shared_ptr<TcpSession> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active.store(false);
        session = std::move(m_session);
        m_held.clear();
    }
    if (session) {
        // Outside the lock: a report in progress may need it before it returns. The client no
        // longer knows the session: it must hear nothing more from it.
        session->detachHandler();
        session->close();
        session->abandon();
    }
}

void TcpGameClient::connect() {
    // The lock makes the session's first reports (they may come before the assignment) wait
    // until m_session is set.
    std::lock_guard<std::mutex> lock(m_mutex);
    try {
        m_session = NetworkManager::getInstance()->createTcpSession(m_host, m_port, *this);
    } catch (const std::exception&) {
        m_session.reset();
        EventParams params;
        params["error_condition"] = networkCondition(NetworkThreadFailure);
        params["source"] = std::string(kFailureSourceGameConnection);
        MainThreadQueue::getInstance()->postEvent(BusEvent::kNetworkFailure, params);
    }
}

bool TcpGameClient::isOwnSession(const std::shared_ptr<Session>& session) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return session.get() == static_cast<Session*>(m_session.get());
}

std::shared_ptr<TcpSession> TcpGameClient::getSession() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session;
}

std::size_t TcpGameClient::getHeldCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

void TcpGameClient::onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
    if (condition) return;
    auto self = std::static_pointer_cast<TcpGameClient>(shared_from_this());
    MainThreadQueue::getInstance()->runOnMainThread(
        [self, session]() { self->onConnectedOnMainThread(session); });
}

void TcpGameClient::onConnectedOnMainThread(const std::shared_ptr<Session>& session) {
    if (!m_active.load() || !isOwnSession(session)) return;
    // "enter" first: sends made by the callback go straight out, everything else still waits.
    m_releasingEnter = true;
    if (m_onConnected) m_onConnected();
    m_releasingEnter = false;

    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed || !m_session) return;
    for (const core::Amf& message : m_held) m_session->sendAmf(message);
    m_held.clear();
    m_open = true;
}

void TcpGameClient::onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
    if (!m_active.load()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (session.get() != static_cast<Session*>(m_session.get())) return;
        m_failed = true;
        m_held.clear();
    }
    reportFailure(condition);
}

void TcpGameClient::onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>& session,
                          const std::error_condition& condition) {
    if (m_active.load() && isOwnSession(session)) onAmfReceived(message, condition);
}

void TcpGameClient::disconnect() {
    if (m_active.exchange(false)) dropSession();
    GameClient::disconnect();
}

void TcpGameClient::send(const core::Amf& message) {
    if (!m_active.load()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session || m_failed) return;
    // The flag belongs to the main thread: it is only read there.
    const bool direct = m_open || (MainThreadQueue::getInstance()->isMainThread() && m_releasingEnter);
    if (!direct) {
        m_held.push_back(message);
        return;
    }
    // Sent under the lock so that concurrent senders (main thread, ping) keep one order.
    m_session->sendAmf(message);
}

void TcpGameClient::onPingTimeout() {
    onError(getSession(), std::make_error_condition(std::errc::timed_out));
}

}  // namespace Network
}  // namespace Varnok
