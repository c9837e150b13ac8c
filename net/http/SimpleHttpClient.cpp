/*
 * Posts multipart requests through the network manager and hands each outcome to its callback on
 * the main thread. A running session has an entry in a map, and reply data or upload progress
 * pushes its deadline back. Completion, an error and the timer compete to end it: whichever first
 * removes the entry delivers the result, and later reports find nothing.
 */
#include "net/http/SimpleHttpClient.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "net/curl/HandledCurlSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "net/manager/NetworkTimer.h"

namespace Varnok {
namespace Network {

// Shared by the map and by the task queued for the main thread, so the body and callback outlive
// the map entry.
struct SimpleHttpClient::SessionInfo {
    SessionInfo(boost::asio::io_context& context, Callback callback)
        : timer(context), callback(std::move(callback)) {}

    std::vector<char> data;
    NetworkTimer timer;
    Callback callback;
    double uploaded = 0.0;  // upload progress at the last re-arm
};

struct SimpleHttpClient::Impl {
    explicit Impl(boost::asio::io_context& context) : work(context.get_executor()) {}

    // Keeps io_context::run() from returning for lack of work while the client exists.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    // Guards the map only, not the fields of its entries.
    mutable std::mutex mutex;
    std::unordered_map<std::shared_ptr<Session>, std::shared_ptr<SessionInfo>> active;
};

// Built once, on the io context of the manager that makes the first call; later calls share it.
std::shared_ptr<SimpleHttpClient> NetworkManager::getSimpleHttpClient() {
    static std::shared_ptr<SimpleHttpClient> client = std::make_shared<SimpleHttpClient>(m_ioContext);
    return client;
}

SimpleHttpClient::SimpleHttpClient(std::shared_ptr<boost::asio::io_context> ioContext)
    : m_impl(std::make_unique<Impl>(*ioContext)), m_ioContext(std::move(ioContext)) {}

SimpleHttpClient::~SimpleHttpClient() = default;

void SimpleHttpClient::post(const std::string& url,
                            const std::unordered_map<std::string, std::string>& fields,
                            const std::string& partName, const std::vector<char>& bytes, Callback callback) {
    auto self = shared_from_this();
    // Everything is captured by value because the caller's references may be gone when this runs;
    // self keeps the client alive until then.
    NetworkManager::getInstance()->post([self, url, fields, partName, bytes, callback]() {
        self->run(url, fields, partName, bytes, callback);
    });
}

void SimpleHttpClient::run(const std::string& url, const std::unordered_map<std::string, std::string>& fields,
                           const std::string& partName, const std::vector<char>& bytes, Callback callback) {
    auto info = std::make_shared<SessionInfo>(*m_ioContext, std::move(callback));
    const long timeoutMs = m_timeoutMs.load();
    info->timer.expires_from_now(boost::posix_time::milliseconds(timeoutMs));

    std::shared_ptr<HandledCurlSession> session;
    try {
        session = NetworkManager::getInstance()->createHandledSession(url, *this, {}, false, 0);
    } catch (const std::exception& e) {
        // The request cannot even begin: its caller still hears of it.
        Log::Logger::getInstance()->write(1, "SimpleHttpClient::post", e.what());
        const std::error_condition failed = networkCondition(SessionFailed);
        MainThreadQueue::getInstance()->runOnMainThread([info, failed]() {
            if (info->callback) info->callback(failed, std::string());
        });
        return;
    }
    session->keepHandlerAlive(shared_from_this());
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // Registered before the transfer starts, because reports for a session without an entry
        // are refused or ignored.
        m_impl->active[session] = info;
    }
    // A transfer that moves less than one byte a second for the whole period is cut by curl.
    const long stallSeconds = timeoutMs >= 1000 ? timeoutMs / 1000 : 1;
    // The limit takes whole seconds: 2500 ms gives 2, and 400 ms gives 1 where a plain division
    // would give 0.
    session->setLowSpeedLimit(1, stallSeconds);
    session->postMultipart(fields, partName, bytes);
    armTimer(session, info);
}

// The caller must have set the expiry first. The handler holds the session weakly, so a pending
// wait does not keep a finished session alive.
void SimpleHttpClient::armTimer(const std::shared_ptr<Session>& session,
                                const std::shared_ptr<SessionInfo>& info) {
    std::weak_ptr<Session> weakSession = session;
    auto self = shared_from_this();
    info->timer.async_wait([self, weakSession](const boost::system::error_code& error) {
        if (error) return;  // cancelled: re-armed or finished
        auto session = weakSession.lock();
        if (!session || !self->findActive(session)) return;
        // Reported before stop(), so the caller gets the time-out and not whatever the stop
        // produces. This is the generic errno condition, which does not equal
        // networkCondition(SessionTimedOut).
        self->onError(session, std::make_error_condition(std::errc::timed_out));
        // The transfer itself ends too; its own report finds nothing left to deliver.
        session->stop();
    });
}

std::shared_ptr<SimpleHttpClient::SessionInfo> SimpleHttpClient::findActive(
    const std::shared_ptr<Session>& session) const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const auto it = m_impl->active.find(session);
    return it == m_impl->active.end() ? nullptr : it->second;
}

// Finding and erasing under one lock makes the first caller the winner; cancelling and queuing
// wait until the lock is released. On an error the callback still receives the body bytes
// collected so far.
void SimpleHttpClient::deliver(const std::shared_ptr<Session>& session,
                               const std::error_condition& condition) {
    std::shared_ptr<SessionInfo> info;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        const auto it = m_impl->active.find(session);
        if (it == m_impl->active.end()) return;
        info = it->second;
        m_impl->active.erase(it);
    }
    boost::system::error_code ignored;
    info->timer.cancel(ignored);
    MainThreadQueue::getInstance()->runOnMainThread([info, condition]() {
        if (info->callback) info->callback(condition, std::string(info->data.begin(), info->data.end()));
    });
}

void SimpleHttpClient::onOpen(const std::shared_ptr<Session>&, const std::error_condition&) {}

void SimpleHttpClient::onComplete(const std::shared_ptr<Session>& session) {
    if (!findActive(session)) return;
    deliver(session, std::error_condition());
    session->close();
}

void SimpleHttpClient::onError(const std::shared_ptr<Session>& session,
                               const std::error_condition& condition) {
    deliver(session, condition);
}

std::size_t SimpleHttpClient::onData(const char* data, std::size_t length,
                                     const std::shared_ptr<Session>& session) {
    auto info = findActive(session);
    // A count other than length is how a libcurl write callback refuses data.
    if (!info) return static_cast<std::size_t>(-1);
    // The body is kept up to the limit; later bytes are read and dropped.
    const std::size_t room = kMaxBodyBytes > info->data.size() ? kMaxBodyBytes - info->data.size() : 0;
    // With 10 bytes of room and 25 arriving, 10 are stored but 25 are returned, so the transfer
    // goes on.
    info->data.insert(info->data.end(), data, data + std::min(room, length));
    // Setting a new expiry cancels the pending wait and returns how many were cancelled. At 0
    // there was no wait left to cancel, as when its handler is already queued, so the time-out
    // stands and no new wait starts.
    if (info->timer.expires_from_now(boost::posix_time::milliseconds(m_timeoutMs.load())) > 0)
        armTimer(session, info);
    return length;
}

std::size_t SimpleHttpClient::onExtraData(const char*, std::size_t, const std::shared_ptr<Session>&) {
    return static_cast<std::size_t>(-1);
}

// Only a growing upload count moves the deadline; libcurl also reports progress while nothing
// moves, and counting that would keep a stalled transfer alive.
int SimpleHttpClient::onProgress(double, double, double, double uploaded,
                                 const std::shared_ptr<Session>& session) {
    auto info = findActive(session);
    if (!info) return -1;
    // Upload progress keeps a long upload alive as reply bytes do.
    if (uploaded > info->uploaded) {
        info->uploaded = uploaded;
        if (info->timer.expires_from_now(boost::posix_time::milliseconds(m_timeoutMs.load())) > 0)
            armTimer(session, info);
    }
    return 0;
}

}  // namespace Network
}  // namespace Varnok
