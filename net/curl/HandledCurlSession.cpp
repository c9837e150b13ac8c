#include "net/curl/HandledCurlSession.h"

namespace Varnok {
namespace Network {

HandledCurlSession::HandledCurlSession(SessionManager& manager, CurlSessionHandler& handler,
                                       CurlClient& client, int id, const ConnectionInfo& connection,
                                       const std::vector<std::string>& cookies, bool octetStream)
    : CurlSession(manager, handler, client, id, connection, cookies, octetStream, true),
      m_curlHandler(&handler) {}

HandledCurlSession::~HandledCurlSession() {
    detachCallbacks();
}

bool HandledCurlSession::stop() {
    const bool was = m_stopped.exchange(true);
    if (!was) abortTransfer();
    return was;
}

// Without a handler the transfer fails, as it does once the session itself is gone.
std::size_t HandledCurlSession::onData(const char* data, std::size_t length) {
    const auto self = shared_from_this();
    std::size_t accepted = 0;
    notifyHandler([&](SessionHandler&) { accepted = m_curlHandler->onData(data, length, self); });
    return accepted;
}

std::size_t HandledCurlSession::onExtraData(const char* data, std::size_t length) {
    const auto self = shared_from_this();
    std::size_t accepted = 0;
    notifyHandler([&](SessionHandler&) { accepted = m_curlHandler->onExtraData(data, length, self); });
    return accepted;
}

int HandledCurlSession::onProgress(double downloadTotal, double downloaded, double uploadTotal,
                                   double uploaded) {
    if (m_stopped.load()) return -1;
    const auto self = shared_from_this();
    int abort = 1;
    notifyHandler([&](SessionHandler&) {
        abort = m_curlHandler->onProgress(downloadTotal, downloaded, uploadTotal, uploaded, self);
    });
    return abort;
}

void HandledCurlSession::onTransferEnd(std::error_condition& /*condition*/) {}

}  // namespace Network
}  // namespace Varnok
