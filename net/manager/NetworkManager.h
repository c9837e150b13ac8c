#pragma once
// Root of the network layer: one per process. Owns the single asio event loop and the network
// thread that runs it, initialises libcurl for the process and holds the transports built on
// the loop. Asio stays out of this header: code that needs the loop includes
// "net/manager/NetworkTimer.h" (asio) and uses getIoContext().

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/manager/IoContextFwd.h"

namespace Varnok {
namespace Network {

class NetworkTimer;
class CurlClient;
class TcpClient;
class TcpSession;
class SessionManager;
class AmfSessionHandler;
class CurlSessionHandler;
class AmfCurlSession;
class LuaSrvSession;
class HandledCurlSession;
class Downloader;
class SimpleHttpClient;
struct ConnectionInfo;

class NetworkManager {
public:
    /// The instance; the first call creates it (and starts the network thread). When libcurl
    /// cannot be initialised, NetworkManagerException leaves this call and the next call retries.
    static NetworkManager* getInstance();

    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    /// Starts the network thread once; later calls do nothing. Throws std::system_error when
    /// the thread cannot be created.
    void start();
    /// Queues a copy of the task on the loop; it runs on the network thread. Dropped when the
    /// thread is not running.
    void post(const std::function<void()>& task);
    /// A deadline timer bound to the loop, with no expiry set.
    std::unique_ptr<NetworkTimer> createTimer();

    /// The event loop; every socket, resolver, timer and curl socket watch lives on it.
    boost::asio::io_context& getIoContext() { return *m_ioContext; }
    const std::shared_ptr<boost::asio::io_context>& getIoContextPtr() const { return m_ioContext; }
    bool isRunning() const { return m_running.load(); }
    /// True on the network thread.
    bool isNetworkThread() const;

    /// The transports built on the loop. The HTTP transport (curl client) and the game TCP
    /// transport install themselves here; the session factories (createAmfSession,
    /// createStreamSession, createHandledSession, createCurlEasy, createTcpSession) and the shared
    /// downloader / simple HTTP client accessors join this class with them.
    std::shared_ptr<CurlClient> getCurlClient() const;
    void setCurlClient(std::shared_ptr<CurlClient> client);
    std::shared_ptr<TcpClient> getTcpClient() const;
    void setTcpClient(std::shared_ptr<TcpClient> client);

    /// HTTP sessions on the curl client (defined with the curl transport, net/curl/): built,
    /// registered and opened. createCurlEasy builds an AMF request session through the caller's
    /// factory (handler, session manager, client, id, connection, cookies, octet-stream flag).
    std::shared_ptr<AmfCurlSession> createAmfSession(const std::string& url, AmfSessionHandler& handler,
                                                     const std::vector<std::string>& cookies,
                                                     bool octetStream);
    std::shared_ptr<LuaSrvSession> createStreamSession(const std::string& url, AmfSessionHandler& handler);
    std::shared_ptr<HandledCurlSession> createHandledSession(const std::string& url,
                                                             CurlSessionHandler& handler,
                                                             std::vector<std::string> cookies,
                                                             bool octetStream, int resumeOffset);
    using AmfSessionFactory = std::function<std::shared_ptr<AmfCurlSession>(
        AmfSessionHandler&, SessionManager&, CurlClient&, long, const ConnectionInfo&,
        const std::vector<std::string>&, bool)>;
    std::shared_ptr<AmfCurlSession> createCurlEasy(const AmfSessionFactory& factory, const std::string& url,
                                                   AmfSessionHandler& handler,
                                                   const std::vector<std::string>& cookies, bool octetStream);
    /// A game-server TCP session (defined with the TCP transport, net/tcp/): resolves the host on
    /// the calling thread (a failure throws), starts connecting and returns the session, which is
    /// registered and opened once connected. The TCP client is created on first use.
    std::shared_ptr<TcpSession> createTcpSession(const std::string& host, int port,
                                                 AmfSessionHandler& handler);
    /// The shared downloader (5 transfers at most), created on the first call.
    std::shared_ptr<Downloader> getDownloader();
    /// The shared client of one-shot multipart form posts, created on the first call (defined
    /// with it, net/http/).
    std::shared_ptr<SimpleHttpClient> getSimpleHttpClient();

    /// Appends the bytes [begin, end) percent-encoded to `out`: '-', '.', '/', digits, ASCII
    /// letters, '_' and '~' unchanged, every other byte as '%' and two upper-case hex digits
    /// (a space becomes %20). Without `keepSlash`, '/' is encoded too (a value placed inside a
    /// path segment).
    static void urlEncode(const char* begin, const char* end, std::string& out, bool keepSlash = true);
    static std::string urlEncode(const std::string& text, bool keepSlash = true);

private:
    struct WorkHolder;

    NetworkManager();
    void threadMain();

    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::mutex m_workMutex;
    std::unique_ptr<WorkHolder> m_work;
    std::shared_ptr<boost::asio::io_context> m_ioContext;
    mutable std::mutex m_clientsMutex;
    std::shared_ptr<CurlClient> m_curlClient;
    std::shared_ptr<TcpClient> m_tcpClient;
};

}  // namespace Network
}  // namespace Varnok
