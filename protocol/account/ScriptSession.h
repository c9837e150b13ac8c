#pragma once
// The session of one account request and the handler of those sessions.

#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "net/curl/AmfCurlSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/session/SessionHandler.h"

namespace Varnok {
namespace Network {
namespace Logic {
namespace Detail {

class AuthRelay;

/// An AMF request session that carries the reply callback of its request and keeps the
/// handler it reports to alive for as long as it runs.
template <class Base, class Callback>
class ScriptSession : public Base {
public:
    ScriptSession(AmfSessionHandler& handler, SessionManager& manager, CurlClient& client, long id,
                  const ConnectionInfo& connection, const std::vector<std::string>& cookies, bool octetStream,
                  Callback callback, std::shared_ptr<AuthRelay> relay)
        : Base(handler, manager, client, id, connection, cookies, octetStream),
          m_callback(std::move(callback)),
          m_relay(std::move(relay)) {}
    ~ScriptSession() override { this->detachCallbacks(); }

    const Callback& getCallback() const { return m_callback; }

private:
    Callback m_callback;
    std::shared_ptr<AuthRelay> m_relay;
};

/// The handler of one ScriptClient's account sessions. Network thread: builds the cookie set of
/// a reply and hands reply, cookies and condition to the main thread, where the request's
/// callback runs only while the ScriptClient that sent it still exists. A reply that arrives
/// after that client was destroyed (restart, shutdown) is dropped, never given to its successor.
class AuthRelay : public AmfSessionHandler, public std::enable_shared_from_this<AuthRelay> {
public:
    /// failureSource: the "source" of the bus event 17 that reports a failed request.
    explicit AuthRelay(const char* failureSource = kFailureSourceAccount) : m_failureSource(failureSource) {}
    const char* getFailureSource() const { return m_failureSource; }

    /// Main thread: the client is gone; later replies and errors are dropped.
    void detach() { m_attached = false; }
    /// Main thread.
    bool isAttached() const { return m_attached; }

    void onAmf(const std::shared_ptr<core::Amf>& reply, const std::shared_ptr<Session>& session,
               const std::error_condition& condition) override;
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;

private:
    bool m_attached = true;  // main thread only
    const char* m_failureSource;
};

}  // namespace Detail
}  // namespace Logic
}  // namespace Network
}  // namespace Varnok
