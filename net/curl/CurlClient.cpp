/*
 * Runs libcurl's multi interface on a Boost.Asio io_context. libcurl names the sockets and
 * timeouts it wants watched, Impl arms asio waits for them, and each completion goes back through
 * curl_multi_socket_action, after which checkFinished reports ended transfers to the
 * SessionManager by id. Sessions are built on handles from createEasyHandle, and the calls that
 * start, abort or free a transfer post their work to the io_context, where the multi handle is
 * driven. The mutex covers the handle map, the manager, the id counter and the shutdown flag, but
 * not the socket map or the multi handle.
 */
#include "net/curl/CurlClient.h"

#include "core/events/BusEventIds.h"
#include "net/curl/AmfCurlSession.h"
#include "net/curl/CurlHandleContext.h"
#include "net/curl/HandledCurlSession.h"
#include "net/curl/LuaSrvSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/errors/NetworkExceptions.h"
#include "net/session/SessionManager.h"

#include "core/events/EventParams.h"
#include "core/thread/MainThreadQueue.h"

#include <boost/any.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace asio = boost::asio;
using Descriptor = asio::posix::stream_descriptor;

namespace Varnok {
namespace Network {

namespace {

// Reports trouble in the multi interface or its sockets as an event on the main thread's queue.
// The result of a single transfer takes another path, through SessionManager::complete.
void postCurlMultiFailure(const std::error_condition& condition) {
    EventParams params;
    params["error_condition"] = condition;
    params["source"] = std::string(kFailureSourceCurlMulti);
    MainThreadQueue::getInstance()->postEvent(BusEvent::kNetworkFailure, params);
}

// Function-local statics are built on first use, so the path can be set during static
// initialisation too.
std::mutex& caMutex() {
    static std::mutex m;
    return m;
}

std::string& caFile() {
    static std::string path;
    return path;
}

}  // namespace

std::string ConnectionInfo::errorText() const {
    if (!context) return {};
    // The text is copied under the context's lock, so the caller's string does not depend on the
    // buffer afterwards.
    std::lock_guard<std::recursive_mutex> lock(context->mutex);
    return std::string(context->errorBuffer);
}

// Everything lives here so that the asio handlers can hold it weakly: a handler that runs after
// the client has gone does nothing.
struct CurlClient::Impl : std::enable_shared_from_this<CurlClient::Impl> {
    // One socket libcurl wants watched: a connection opened by openSocket (owned), or one of
    // libcurl's own (the resolver's wake-up pipe), watched but never closed here.
    struct Socket {
        // Pending waits hold the Socket by shared pointer, so it can leave the map while a
        // completion is still on its way.
        std::shared_ptr<Descriptor> socket;
        bool owned = true;
        int wanted = 0;  // the last CURL_POLL_* action libcurl asked for
        // These flags allow one armed wait per direction; watchSocket skips a direction whose flag
        // is set.
        bool readWait = false;
        bool writeWait = false;
        bool closed = false;
        // Counts the cancellations: a wait armed before the last one is stale, and its
        // (aborted) completion must not clear the flags of a wait armed after it.
        unsigned generation = 0;
    };

    // Must stay ahead of timer and work, which are constructed from it in declaration order.
    std::shared_ptr<asio::io_context> io;
    asio::steady_timer timer;
    // Keeps the io_context's run() from returning while no transfer is active; shutdown() releases
    // it.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::unordered_map<curl_socket_t, std::shared_ptr<Socket>> sockets;
    CURLM* multi = nullptr;
    // Refreshed by each curl_multi_socket_action call; onSocketReady drops the timer when it
    // reaches 0.
    int runningHandles = 0;

    mutable std::mutex mutex;  // guards the fields below
    std::shared_ptr<SessionManager> sessionManager;
    std::unordered_map<CURL*, std::shared_ptr<CurlHandleContext>> handles;
    int nextId = 1;
    bool isShutDown = false;

    explicit Impl(std::shared_ptr<asio::io_context> ctx)
        : io(std::move(ctx)),
          timer(*io),
          work(io->get_executor()),
          sessionManager(std::make_shared<SessionManager>()) {
        // Only the callbacks are registered here. libcurl gets a raw pointer to this object, which
        // holds because shutdown() cleans up the multi handle before the members go.
        multi = curl_multi_init();
        if (!multi) throw CurlException("Unable to create curl multi handle");
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::socketCallback);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::timerCallback);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }

    // During destruction the weak pointers no longer lock, so handlers still queued return without
    // touching the object.
    ~Impl() { shutdown(); }

    std::weak_ptr<Impl> weak() { return weak_from_this(); }

    // ---- libcurl's wishes -------------------------------------------------------------------

    static int socketCallback(CURL* easy, curl_socket_t s, int action, void* userp, void* /*socketp*/) {
        auto* self = static_cast<Impl*>(userp);
        auto it = self->sockets.find(s);
        if (it == self->sockets.end()) {
            // Nothing is being watched under this number, so there is nothing to undo.
            if (action == CURL_POLL_REMOVE || action == CURL_POLL_NONE) return 0;
            // A socket libcurl opened itself: watch it without taking it over.
            auto sock = std::make_shared<Socket>();
            sock->owned = false;
            sock->socket = std::make_shared<Descriptor>(*self->io);
            boost::system::error_code ec;
            sock->socket->assign(s, ec);
            if (ec) return 0;
            it = self->sockets.emplace(s, sock).first;
        }
        Socket& sock = *it->second;
        sock.wanted = action;
        if (action == CURL_POLL_REMOVE || action == CURL_POLL_NONE) {
            // Cancelled rather than left armed: nothing piles up on a socket libcurl is done with.
            // The waits count as gone at once: a transfer that takes the connection over before
            // the aborted completions run (libcurl reuses it within the same call) gets a wait
            // of its own instead of relying on a cancelled one.
            boost::system::error_code ec;
            sock.socket->cancel(ec);
            ++sock.generation;
            sock.readWait = false;
            sock.writeWait = false;
            if (!sock.owned) {
                // libcurl closes it next; hand the descriptor back untouched.
                sock.closed = true;
                // Without the release, the Descriptor's destructor would close a descriptor that
                // libcurl still owns.
                sock.socket->release();
                self->sockets.erase(it);
            }
            return 0;
        }
        self->watchSocket(easy, it->second);
        return 0;
    }

    void watchSocket(CURL* easy, const std::shared_ptr<Socket>& sock) {
        // Example: a read wait is armed at generation 0, a cancel raises the count to 1, and a new
        // wait is armed with 1. The aborted completion still carries 0, so onSocketReady returns
        // and leaves the new wait's readWait set.
        const unsigned generation = sock->generation;
        if ((sock->wanted == CURL_POLL_IN || sock->wanted == CURL_POLL_INOUT) && !sock->readWait) {
            sock->readWait = true;
            sock->socket->async_wait(Descriptor::wait_read, [w = weak(), sock, easy, generation](
                                                                const boost::system::error_code& ec) {
                if (auto self = w.lock()) self->onSocketReady(ec, sock, easy, true, generation);
            });
        }
        if ((sock->wanted == CURL_POLL_OUT || sock->wanted == CURL_POLL_INOUT) && !sock->writeWait) {
            sock->writeWait = true;
            sock->socket->async_wait(Descriptor::wait_write, [w = weak(), sock, easy, generation](
                                                                 const boost::system::error_code& ec) {
                if (auto self = w.lock()) self->onSocketReady(ec, sock, easy, false, generation);
            });
        }
    }

    void onSocketReady(const boost::system::error_code& ec, const std::shared_ptr<Socket>& sock, CURL* easy,
                       bool read, unsigned generation) {
        // A wait cancelled since it was armed: the flags already belong to newer waits.
        if (generation != sock->generation) return;
        (read ? sock->readWait : sock->writeWait) = false;
        // The flag above is cleared first, since this wait is over whatever its outcome. After
        // that, an aborted wait, a closed socket or a client already shut down needs no call into
        // libcurl.
        if (ec == asio::error::operation_aborted || sock->closed || !multi) return;
        const curl_socket_t fd = sock->socket->native_handle();
        if (ec) {
            // libcurl is told of the error so that it can fail the transfers on this socket;
            // checkFinished then collects them.
            curl_multi_socket_action(multi, fd, CURL_CSELECT_ERR, &runningHandles);
            postCurlMultiFailure(ec.default_error_condition());
            checkFinished(nullptr);
            return;
        }
        postMultiError(
            curl_multi_socket_action(multi, fd, read ? CURL_CSELECT_IN : CURL_CSELECT_OUT, &runningHandles));
        // The action above may have completed several transfers, not just the one this wait was
        // armed for, so the whole message queue is drained.
        const bool finished = checkFinished(easy);
        if (runningHandles <= 0) {
            timer.cancel();
            return;
        }
        // An asio wait fires once, while libcurl calls socketCallback only when its wishes change.
        // Without arming again here, a transfer that still wants the same events would stall. The
        // closed test is needed because the action may have closed this very socket.
        if (!finished && !sock->closed) watchSocket(easy, sock);
    }

    static int timerCallback(CURLM* /*multi*/, long timeoutMs, void* userp) {
        auto* self = static_cast<Impl*>(userp);
        // libcurl has one timeout per multi handle, so a new value replaces the pending one. The
        // replaced wait completes with an error and is ignored below.
        self->timer.cancel();
        if (timeoutMs <= 0) {
            // 0 asks for an immediate wake-up; -1 says no timer is needed (one extra, harmless
            // timeout check).
            asio::post(*self->io, [w = self->weak()] {
                if (auto s = w.lock()) s->onTimeout();
            });
            return 0;
        }
        self->timer.expires_after(std::chrono::milliseconds(timeoutMs));
        self->timer.async_wait([w = self->weak()](const boost::system::error_code& ec) {
            if (ec) return;
            if (auto s = w.lock()) s->onTimeout();
        });
        return 0;
    }

    void onTimeout() {
        // A wake-up posted before shutdown() can still run after it, when the multi handle is
        // already null.
        if (!multi) return;
        postMultiError(curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &runningHandles));
        checkFinished(nullptr);
    }

    // Completes the session of every finished transfer; true when `current` was among them.
    bool checkFinished(CURL* current) {
        bool found = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // The result is read before the handle is removed, because removal invalidates the
            // message that msg points to.
            std::error_condition code = easyCondition(msg->data.result);
            curl_multi_remove_handle(multi, easy);
            // The HTTP status matters only when the transfer itself succeeded: 404 becomes an
            // error condition, while 200 or 302 leaves the code clear. A transport error is kept
            // as it is.
            if (!code) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                if (status >= 400) code = httpCondition(static_cast<int>(status));
            }
            // Real ids start at 1, so 0 means that the handle has left the map and no session is
            // to be completed.
            int id = 0;
            std::shared_ptr<SessionManager> manager;
            {
                std::lock_guard<std::mutex> lock(mutex);
                auto it = handles.find(easy);
                if (it != handles.end()) {
                    id = it->second->id;
                    it->second->inMulti = false;
                }
                // The pointer is copied under the lock and used after it. complete() runs session
                // code, and a session calling back into the client would deadlock on this
                // non-recursive mutex if it were still held.
                manager = sessionManager;
            }
            if (easy == current) found = true;
            if (id != 0 && manager) manager->complete(id, code);
        }
        return found;
    }

    void postMultiError(CURLMcode code) {
        if (code != CURLM_OK) postCurlMultiFailure(multiCondition(code));
    }

    // ---- sockets ------------------------------------------------------------------------------

    static curl_socket_t openSocket(void* clientp, curlsocktype purpose, struct curl_sockaddr* address) {
        auto* self = static_cast<Impl*>(clientp);
        // Only TCP connections over IPv4 or IPv6 are opened; for other requests CURL_SOCKET_BAD
        // makes the connection attempt fail.
        if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKET_BAD;
        if (address->family != AF_INET && address->family != AF_INET6) return CURL_SOCKET_BAD;
        const int fd = ::socket(address->family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd < 0) return CURL_SOCKET_BAD;
        auto sock = std::make_shared<Socket>();
        sock->socket = std::make_shared<Descriptor>(*self->io);
        boost::system::error_code ec;
        // On success the Descriptor owns fd and will close it. On failure ownership has not
        // passed, so fd is closed by hand.
        sock->socket->assign(fd, ec);
        if (ec) {
            ::close(fd);
            return CURL_SOCKET_BAD;
        }
        // A foreign entry left under this number belonged to a descriptor already closed.
        auto old = self->sockets.find(fd);
        if (old != self->sockets.end()) {
            old->second->closed = true;
            // Releasing stops the old object's destructor from closing a number that now names the
            // new socket.
            if (!old->second->owned) old->second->socket->release();
            self->sockets.erase(old);
        }
        self->sockets[fd] = sock;
        return fd;
    }

    static int closeSocket(void* clientp, curl_socket_t fd) {
        auto* self = static_cast<Impl*>(clientp);
        auto it = self->sockets.find(fd);
        // Descriptors that this client did not open are closed directly, as libcurl would do
        // without this callback.
        if (it == self->sockets.end() || !it->second->owned) return ::close(fd);
        std::shared_ptr<Socket> sock = it->second;
        self->sockets.erase(it);
        // Set before the close, so that the completions it aborts, or one already queued, find the
        // socket marked and stop.
        sock->closed = true;
        boost::system::error_code ec;
        sock->socket->close(ec);  // cancels any wait still armed
        return 0;
    }

    // ---- handles ------------------------------------------------------------------------------

    void cleanupHandle(CURL* easy) {
        std::shared_ptr<CurlHandleContext> context;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = handles.find(easy);
            if (it == handles.end()) return;  // already freed by shutdown
            // The local pointer keeps the context alive until the function ends, past
            // curl_easy_cleanup. Erasing the entry under the lock makes this the only place that
            // frees the handle, since shutdown() takes its handles from the same map.
            context = it->second;
            handles.erase(it);
        }
        context->detach();
        if (multi) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // The context (body, headers, mime) goes after the handle that pointed into it.
    }

    void shutdown() {
        std::shared_ptr<SessionManager> manager;
        std::unordered_map<CURL*, std::shared_ptr<CurlHandleContext>> all;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (isShutDown) return;
            // Set under the lock before anything is torn down: a second call returns at once, and
            // createEasyHandle refuses new handles from here on.
            isShutDown = true;
            // With the manager gone from the field, getSessionManager() throws, and completions
            // still queued find a null pointer and skip their call.
            manager.swap(sessionManager);
        }
        // Stops and releases the registered sessions; their handles are freed below.
        manager.reset();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Taken only after the sessions are released. A removeHandle task that they posted
            // then finds no entry in cleanupHandle, so no handle is freed twice.
            all.swap(handles);
        }
        for (auto& entry : all) {
            entry.second->detach();
            // libcurl wants easy handles removed from the multi handle and cleaned up before the
            // multi handle itself goes.
            if (multi) curl_multi_remove_handle(multi, entry.first);
            curl_easy_cleanup(entry.first);
        }
        all.clear();
        if (multi) {
            curl_multi_cleanup(multi);  // closes cached connections through closeSocket
            multi = nullptr;
        }
        timer.cancel();
        // Comes after curl_multi_cleanup because closeSocket looks sockets up in this map. What
        // remains is closed if owned here and released if it belongs to libcurl.
        for (auto& s : sockets) {
            s.second->closed = true;
            boost::system::error_code ec;
            if (s.second->owned)
                s.second->socket->close(ec);
            else
                s.second->socket->release();
        }
        sockets.clear();
        // Last step: run() may now return once the handlers already queued are done.
        work.reset();
    }
};

CurlClient::CurlClient(std::shared_ptr<asio::io_context> ioContext) {
    // Checked before Impl is built, because its constructor dereferences the pointer.
    if (!ioContext) throw std::invalid_argument("ioService must not be nullptr");
    m_impl = std::make_shared<Impl>(std::move(ioContext));
}

CurlClient::~CurlClient() {
    // Without an earlier shutdown() this must run where the loop is not running handlers.
    m_impl->shutdown();
}

// Sets up an easy handle and enters it in the map with a new id, but does not start a transfer;
// that takes addHandle. The URL is only recorded in the returned info, not set on the handle here.
ConnectionInfo CurlClient::createEasyHandle(const std::string& url, int port, int resumeOffset) {
    ConnectionInfo info;
    info.url = url;
    CURL* easy = curl_easy_init();
    if (!easy) throw CurlException("Unable to create curl easy handle");
    auto context = std::make_shared<CurlHandleContext>();
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        if (m_impl->isShutDown) {
            // The handle is not in the map yet, so shutdown() could not free it and it must go
            // before the throw.
            curl_easy_cleanup(easy);
            throw CurlException("Unable to create curl easy handle");
        }
        context->id = m_impl->nextId;
        // After INT_MAX the counter restarts at 1. It skips 0, which sessionIdOf returns for a
        // connection without a context.
        m_impl->nextId = m_impl->nextId == INT_MAX ? 1 : m_impl->nextId + 1;
        m_impl->handles.emplace(easy, context);
    }
    Impl* impl = m_impl.get();
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, impl);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Impl::openSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, impl);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Impl::closeSocket);
    // Addresses come from server data: plain web transfers only, and nothing followed elsewhere.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect is therefore delivered as an ordinary reply, with its 3xx status and body.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // enabled above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = getCaFile();
    // libcurl copies string options, so the local path may go out of scope afterwards.
    if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    // An offset of 1000 asks for the content from byte 1000 onwards; 0 or a negative value
    // requests it from the start.
    if (resumeOffset > 0)
        curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(resumeOffset));
    // Port 0 leaves the choice to the URL or its scheme's default.
    if (port != 0) curl_easy_setopt(easy, CURLOPT_PORT, static_cast<long>(port));
    info.handle = easy;
    info.context = std::move(context);
    return info;
}

int CurlClient::sessionIdOf(const ConnectionInfo& connection) {
    return connection.context ? connection.context->id : 0;
}

std::shared_ptr<AmfCurlSession> CurlClient::createAmfSession(const std::string& url,
                                                             AmfSessionHandler& handler,
                                                             const std::vector<std::string>& cookies,
                                                             bool octetStream) {
    ConnectionInfo info = createEasyHandle(url, 0, 0);
    auto session = std::make_shared<AmfCurlSession>(handler, *getSessionManager(), *this, sessionIdOf(info),
                                                    info, cookies, octetStream);
    return registerSession(session);
}

std::shared_ptr<LuaSrvSession> CurlClient::createStreamSession(const std::string& url,
                                                               AmfSessionHandler& handler) {
    ConnectionInfo info = createEasyHandle(url, 0, 0);
    auto session =
        std::make_shared<LuaSrvSession>(handler, *getSessionManager(), *this, sessionIdOf(info), info);
    // The result is dropped because registerSession returns the base type, while the caller needs
    // the derived one.
    registerSession(session);
    return session;
}

std::shared_ptr<HandledCurlSession> CurlClient::createHandledSession(const std::string& url,
                                                                     CurlSessionHandler& handler,
                                                                     std::vector<std::string> cookies,
                                                                     bool octetStream, int resumeOffset) {
    ConnectionInfo info = createEasyHandle(url, 0, resumeOffset);
    auto manager = getSessionManager();
    auto session = std::make_shared<HandledCurlSession>(*manager, handler, *this, sessionIdOf(info), info,
                                                        cookies, octetStream);
    manager->add(session);
    return session;
}

std::shared_ptr<AmfCurlSession> CurlClient::registerSession(const std::shared_ptr<AmfCurlSession>& session) {
    if (auto manager = getSessionManager()) manager->add(session);
    return session;
}

void CurlClient::addHandle(void* handle) {
    // The handle is looked up again when the task runs, since a cleanup or shutdown() may have
    // freed it after the post. The weak pointer covers the client itself going away.
    asio::post(*m_impl->io, [w = m_impl->weak(), easy = static_cast<CURL*>(handle)] {
        auto impl = w.lock();
        if (!impl || !impl->multi) return;
        std::shared_ptr<CurlHandleContext> context;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            auto it = impl->handles.find(easy);
            if (it == impl->handles.end()) return;  // cleaned up meanwhile
            context = it->second;
        }
        const CURLMcode code = curl_multi_add_handle(impl->multi, easy);
        // abortTransfer acts only while this flag is set, so a handle that libcurl refused is not
        // treated as running.
        if (code == CURLM_OK) context->inMulti = true;
        impl->postMultiError(code);
    });
}

void CurlClient::removeHandle(ConnectionInfo connection) {
    // Detaching happens at once on the caller's thread, while freeing the handle waits for the
    // loop, where libcurl may still be using it.
    if (connection.context) connection.context->detach();
    if (!connection.handle) return;
    asio::post(*m_impl->io, [w = m_impl->weak(), easy = static_cast<CURL*>(connection.handle)] {
        if (auto impl = w.lock()) impl->cleanupHandle(easy);
    });
}

void CurlClient::abortTransfer(void* handle) {
    asio::post(*m_impl->io, [w = m_impl->weak(), easy = static_cast<CURL*>(handle)] {
        auto impl = w.lock();
        if (!impl || !impl->multi) return;
        std::shared_ptr<CurlHandleContext> context;
        std::shared_ptr<SessionManager> manager;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            auto it = impl->handles.find(easy);
            if (it == impl->handles.end()) return;
            context = it->second;
            manager = impl->sessionManager;
        }
        // A transfer that has finished, or was never added, has nothing to abort; this keeps an
        // ended session from being completed again here.
        if (!context->inMulti) return;
        curl_multi_remove_handle(impl->multi, easy);
        context->inMulti = false;
        // libcurl sends no completion message for a handle removed by hand, so checkFinished would
        // not see it and the session must be completed here.
        if (manager) manager->complete(context->id, easyCondition(CURLE_ABORTED_BY_CALLBACK));
    });
}

// Works by session id alone, so it also serves a transfer that never reached libcurl. Posting
// means the session is completed from the loop rather than inside the caller's stack.
void CurlClient::failTransfer(int id, const std::error_condition& condition) {
    asio::post(*m_impl->io, [w = m_impl->weak(), id, condition] {
        auto impl = w.lock();
        if (!impl) return;
        std::shared_ptr<SessionManager> manager;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            manager = impl->sessionManager;
        }
        if (manager) manager->complete(id, condition);
    });
}

std::shared_ptr<SessionManager> CurlClient::getSessionManager() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Callers get a usable manager or an exception, never null; the exception is what they see
    // after shutdown().
    if (!m_impl->sessionManager) throw CurlException("Unable to create curl easy handle");
    return m_impl->sessionManager;
}

void CurlClient::shutdown() {
    m_impl->shutdown();
}

// Affects handles created from now on; existing ones keep the path they were configured with.
void CurlClient::setCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex());
    caFile() = path;
}

std::string CurlClient::getCaFile() {
    std::lock_guard<std::mutex> lock(caMutex());
    // Returned by value, so the copy is made while the lock is held and a concurrent setCaFile
    // cannot change it.
    return caFile();
}

}  // namespace Network
}  // namespace Varnok
