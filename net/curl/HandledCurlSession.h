#pragma once
// An HTTP session whose reply bytes and progress go straight to a CurlSessionHandler.

#include "net/curl/CurlSession.h"
#include "net/curl/CurlSessionHandler.h"

#include <atomic>

namespace Varnok {
namespace Network {

class HandledCurlSession : public CurlSession {
public:
    HandledCurlSession(SessionManager& manager, CurlSessionHandler& handler, CurlClient& client, int id,
                       const ConnectionInfo& connection, const std::vector<std::string>& cookies,
                       bool octetStream);

    /// Sets the stop flag; the transfer in flight ends at once with "easy-error" 42 (a later
    /// progress report would abort it too, but a silent connection may never bring one).
    bool stop() override;
    std::size_t onData(const char* data, std::size_t length) override;
    std::size_t onExtraData(const char* data, std::size_t length) override;
    int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded) override;
    void onTransferEnd(std::error_condition& condition) override;

    /// Keeps the handler's owner alive as long as this session (for handlers that may go
    /// before the sessions they made).
    void keepHandlerAlive(std::shared_ptr<void> owner) { m_handlerOwner = std::move(owner); }

    ~HandledCurlSession() override;

private:
    std::shared_ptr<void> m_handlerOwner;
    CurlSessionHandler* m_curlHandler;
    std::atomic<bool> m_stopped{false};
};

}  // namespace Network
}  // namespace Varnok
