#pragma once
// Every HTTP transfer runs through one libcurl multi handle that the network thread drives with
// the asio loop (libcurl's multi socket interface): libcurl says which sockets it wants watched
// and when it wants a wake-up, the client turns that into readiness waits and one timer, and
// turns every finished transfer into the completion of the session that owns it.
//
// Neither libcurl nor asio appear in this header.

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "net/manager/IoContextFwd.h"

namespace Varnok {
namespace Network {

class SessionManager;
class AmfSessionHandler;
class CurlSessionHandler;
class AmfCurlSession;
class LuaSrvSession;
class HandledCurlSession;
struct CurlHandleContext;

/// One easy handle on its way from the client into the session that owns it.
struct ConnectionInfo {
    /// The libcurl easy handle (CURL*).
    void* handle = nullptr;
    /// Lives as long as the handle: libcurl's error buffer, the callback target, the request
    /// body and header list of the transfer in flight. libcurl only ever points into this,
    /// never into a session, so a session may go while its transfer still runs.
    std::shared_ptr<CurlHandleContext> context;
    std::string url;

    /// libcurl's error text of the last transfer (empty when none).
    std::string errorText() const;
};

class CurlClient : public std::enable_shared_from_this<CurlClient> {
public:
    /// Throws std::invalid_argument "ioService must not be nullptr" for an empty pointer.
    explicit CurlClient(std::shared_ptr<boost::asio::io_context> ioContext);
    ~CurlClient();
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    /// A new easy handle for the URL with the options every transfer shares: cookie engine on,
    /// sockets opened through this client, http and https only, no redirects followed, peer and
    /// host name always verified against the CA file (see setCaFile). resumeOffset > 0 starts
    /// the transfer at that byte; port 0 keeps the URL's port. Throws CurlException "Unable to
    /// create curl easy handle".
    ConnectionInfo createEasyHandle(const std::string& url, int port, int resumeOffset);

    /// Build, register (which opens them: the handler's onOpen runs before these return) and
    /// return the three kinds of HTTP session. Nothing is transferred before the first request.
    std::shared_ptr<AmfCurlSession> createAmfSession(const std::string& url, AmfSessionHandler& handler,
                                                     const std::vector<std::string>& cookies,
                                                     bool octetStream);
    std::shared_ptr<LuaSrvSession> createStreamSession(const std::string& url, AmfSessionHandler& handler);
    std::shared_ptr<HandledCurlSession> createHandledSession(const std::string& url,
                                                             CurlSessionHandler& handler,
                                                             std::vector<std::string> cookies,
                                                             bool octetStream, int resumeOffset);
    /// Registers a session of the AMF request family built on a handle of createEasyHandle.
    std::shared_ptr<AmfCurlSession> registerSession(const std::shared_ptr<AmfCurlSession>& session);

    /// The id the client reports a handle's transfer end with (unique per live handle).
    static int sessionIdOf(const ConnectionInfo& connection);

    /// Any thread: the handle joins the multi handle on the network thread.
    void addHandle(void* handle);
    /// Any thread: the handle is cleaned up on the network thread (callbacks already detached).
    void removeHandle(ConnectionInfo connection);
    /// Any thread: ends the handle's transfer, if one is running, as libcurl ends one whose
    /// progress callback asks to abort ("easy-error" 42), without waiting for the next
    /// progress report (which a silent connection may never bring).
    void abortTransfer(void* handle);
    /// Any thread: completes the session `id` with `condition` on the network thread, as a
    /// finished transfer would (for requests refused before they start).
    void failTransfer(int id, const std::error_condition& condition);

    std::shared_ptr<SessionManager> getSessionManager() const;

    /// Network thread (or with the loop stopped), before libcurl's global clean-up: stops and
    /// releases every registered session, frees every easy handle and the multi handle. Later
    /// calls do nothing; the client creates no handles afterwards.
    void shutdown();

    /// The CA bundle used to verify peers; empty (the default) means the system's store.
    /// Applies to handles created afterwards. Verification itself is never switched off.
    static void setCaFile(const std::string& path);
    static std::string getCaFile();

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace Network
}  // namespace Varnok
