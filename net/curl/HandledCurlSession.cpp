#include "net/curl/HandledCurlSession.h"

namespace Varnok {
namespace Network {

HandledCurlSession::HandledCurlSession(SessionManager& manager, CurlSessionHandler& handler, CurlClient& client,
                                       int id, const ConnectionInfo& connection,
                                       const std::vector<std::string>& cookies, bool octetStream)
    : CurlSession(manager, handler, client, id, connection, cookies, octetStream, true), m_curlHandler(&handler)
{
}

HandledCurlSession::~HandledCurlSession()
{
    detachCallbacks();
}

bool HandledCurlSession::stop()
{
    const bool was = m_stopped.exchange(true);
    if (!was)
        abortTransfer();
    return was;
}

std::size_t HandledCurlSession::onData(const char* data, std::size_t length)
{
    return m_curlHandler->onData(data, length, shared_from_this());
}

std::size_t HandledCurlSession::onExtraData(const char* data, std::size_t length)
{
    return m_curlHandler->onExtraData(data, length, shared_from_this());
}

int HandledCurlSession::onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded)
{
    if (m_stopped.load())
        return -1;
    return m_curlHandler->onProgress(downloadTotal, downloaded, uploadTotal, uploaded, shared_from_this());
}

void HandledCurlSession::onTransferEnd(std::error_condition& /*condition*/) {}

}  // namespace Network
}  // namespace Varnok
