#pragma once
// An HTTP session whose every reply is one AMF3 value: game commands over HTTP (octet-stream
// bodies) and account requests (URL-encoded forms). Requests go out one after the other; each
// reply is gathered, decoded, its session cookies picked up, and handed to the handler.

#include "net/curl/CurlSession.h"
#include "net/frame/AmfSender.h"
#include "net/session/SessionHandler.h"

#include <atomic>
#include <vector>

namespace Varnok {
namespace Network {

class AmfCurlSession : public AmfSender, public CurlSession {
public:
    AmfCurlSession(AmfSessionHandler& handler, SessionManager& manager, CurlClient& client, long id,
                   const ConnectionInfo& connection, const std::vector<std::string>& cookies,
                   bool octetStream);
    /// Subclasses call detachCallbacks() first thing in their destructors.
    ~AmfCurlSession() override;

    /// Queues one request body (a POST; an empty body is a GET).
    void send(std::vector<char> message) override;
    bool stop() override;
    std::size_t onData(const char* data, std::size_t length) override;
    std::size_t onExtraData(const char* data, std::size_t length) override;
    int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded) override;
    void onTransferEnd(std::error_condition& condition) override;

    /// Decodes the reply into one value, takes over setCookie[account] / setCookie[user] and
    /// hands the value to the handler (MessageDecodeFailed and an empty value when nothing
    /// decodes). Clears the buffer.
    virtual void processReceiveBuffer_(std::vector<char>& receiveBuffer);

protected:
    /// Only inside notifyHandler(): the handler may have been unlinked.
    AmfSessionHandler& amfHandler() { return m_handler; }
    bool isStopped() const { return m_stopped.load(); }
    std::vector<char>& receiveBuffer() { return m_receiveBuffer; }

private:
    std::atomic<bool> m_stopped{false};
    std::vector<char> m_receiveBuffer;
    AmfSessionHandler& m_handler;
};

}  // namespace Network
}  // namespace Varnok
