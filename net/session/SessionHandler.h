#pragma once
// Receivers of session outcomes. A handler is not owned by its sessions; a handler that owns
// sessions unlinks itself from them (Session::detachHandler) and closes them before it goes
// away. Notifications come from the network thread.

#include <memory>
#include <system_error>

namespace core {
class Amf;
}

namespace Varnok {
namespace Network {

class Session;

class SessionHandler {
public:
    virtual ~SessionHandler() = default;
    /// The session has been registered and opened; `condition` is the result of its start.
    virtual void onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
        (void)session;
        (void)condition;
    }
    /// An operation of the session (a transfer) has ended without error.
    virtual void onComplete(const std::shared_ptr<Session>& session) { (void)session; }
    /// The session has failed with a nonzero condition; it is closed right after this returns.
    virtual void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
        (void)session;
        (void)condition;
    }
};

/// Handler of sessions that deliver decoded AMF3 messages.
class AmfSessionHandler : public SessionHandler {
public:
    /// One decoded message. A zero condition means the message is valid; MessageDecodeFailed of
    /// "network-error" means the bytes did not decode and the message is empty.
    virtual void onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>& session,
                       const std::error_condition& condition) {
        (void)message;
        (void)session;
        (void)condition;
    }
};

}  // namespace Network
}  // namespace Varnok
