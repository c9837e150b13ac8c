#pragma once
// The client's one connection to the game server while a character is in the game, and its
// keep-alive: after "pingTimeout" milliseconds without a message a "ping" goes out; when a
// further period passes without one, the time-out is reported. Every message received goes to
// the command sender on the main thread; every failure goes to the connection keeper.
//
// Two kinds: TcpGameClient (one framed TCP session) and CurlGameClient (an HTTP request session
// for the commands and a stream session the server answers on).

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/amf/Amf.h"
#include "net/session/SessionHandler.h"

namespace Varnok {
namespace Network {

class NetworkTimer;
class TcpSession;
class AmfCurlSession;
class LuaSrvSession;

class GameClient : public AmfSessionHandler, public std::enable_shared_from_this<GameClient> {
public:
    /// Used when the settings carry no "pingTimeout".
    static constexpr int kDefaultPingTimeout = 30001;

    /// Creates the ping timer, reads "pingTimeout" (field 76 of the settings) and the device type.
    GameClient();
    ~GameClient() override;
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    /// Stops the keep-alive; the kinds also close their sessions.
    virtual void disconnect();
    /// Sends one command envelope (or the ping).
    virtual void send(const core::Amf& message) = 0;
    virtual bool isConnected() const = 0;
    /// Reports the lost connection after an unanswered ping.
    virtual void onPingTimeout() = 0;

    /// Arms the keep-alive: the first ping goes out after one period of silence. Main thread;
    /// the timer itself is handled on the network thread.
    void startPingTimer();
    void stopPingTimer();

    int getPingTimeout() const { return m_pingTimeout; }
    const std::string& getDeviceType() const { return m_deviceType; }

protected:
    /// One message of the server (network thread): re-arms the keep-alive and hands a valid
    /// message to the command sender on the main thread.
    void onAmfReceived(const std::shared_ptr<core::Amf>& message, const std::error_condition& condition);
    /// Runs CommandSender::onResponse with the message (main thread).
    static void deliverResponse(const std::shared_ptr<core::Amf>& message);
    /// Hands a failure to the world's connection keeper on the main thread.
    void reportFailure(const std::error_condition& condition);

private:
    void waitForPing();
    void onPingTimer(bool cancelled);

    std::unique_ptr<NetworkTimer> m_pingTimer;
    bool m_pingOutstanding = false;  // network thread only
    std::atomic<bool> m_pingTimerArmed{false};
    int m_pingTimeout = kDefaultPingTimeout;
    std::string m_deviceType;
};

/// The game connection over one framed TCP session.
///
/// Messages handed to it before the connection has opened are held and sent in order once it
/// has: the "connected" callback runs first (it sends "enter"), then the held ones follow. A
/// connection that cannot be made is reported to the connection keeper and drops what was held.
class TcpGameClient : public GameClient {
public:
    /// Runs on the main thread once the connection is open.
    using ConnectedCallback = std::function<void()>;

    /// Makes the client and starts connecting. When the host cannot be resolved, bus event 17
    /// {"error_condition": NetworkThreadFailure of "network-error", "source": "gameConnection"} is
    /// posted and the client stays without a session.
    static std::shared_ptr<TcpGameClient> create(const std::string& host, int port,
                                                 ConnectedCallback onConnected);

    /// Use create(): the connection is started once the client is shared.
    TcpGameClient(std::string host, int port, ConnectedCallback onConnected);
    ~TcpGameClient() override;

    void onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    void onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>& session,
               const std::error_condition& condition) override;

    void disconnect() override;
    void send(const core::Amf& message) override;
    bool isConnected() const override { return m_active.load(); }
    void onPingTimeout() override;

    std::shared_ptr<TcpSession> getSession() const;
    /// Messages waiting for the connection to open.
    std::size_t getHeldCount() const;

private:
    void connect();
    /// Deactivates the client, forgets the session and the held messages and silences the
    /// session (it reports nothing more to this client).
    void dropSession();
    void onConnectedOnMainThread(const std::shared_ptr<Session>& session);
    bool isOwnSession(const std::shared_ptr<Session>& session) const;

    mutable std::mutex m_mutex;  // m_session, m_held, m_open, m_failed
    std::shared_ptr<TcpSession> m_session;
    ConnectedCallback m_onConnected;
    std::string m_host;
    int m_port;
    std::atomic<bool> m_active{true};
    bool m_open = false;            // the connected callback has run and the held messages are out
    bool m_failed = false;          // the connection failed: nothing more is sent or held
    bool m_releasingEnter = false;  // main thread: the connected callback is running
    std::vector<core::Amf> m_held;
};

/// The game connection over HTTP: each command is one POST of the request session; the server
/// answers on the stream session, whose transfer is re-issued whenever it ends.
class CurlGameClient : public GameClient {
public:
    /// Creates (and opens) both sessions for the URL; session creation failures throw.
    explicit CurlGameClient(const std::string& url);
    ~CurlGameClient() override;

    void onComplete(const std::shared_ptr<Session>& session) override;
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    void onAmf(const std::shared_ptr<core::Amf>& message, const std::shared_ptr<Session>& session,
               const std::error_condition& condition) override;

    void disconnect() override;
    void send(const core::Amf& message) override;
    bool isConnected() const override { return m_active.load(); }
    void onPingTimeout() override;

private:
    std::atomic<bool> m_active{true};
    bool m_streamStarted = false;  // network thread only
    std::shared_ptr<LuaSrvSession> m_streamSession;
    std::shared_ptr<AmfCurlSession> m_requestSession;
};

}  // namespace Network
}  // namespace Varnok
