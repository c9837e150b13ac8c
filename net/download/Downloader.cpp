#include "net/download/Downloader.h"

#include "net/curl/CurlClient.h"
#include "net/curl/HandledCurlSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"

#include "core/thread/MainThreadQueue.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <mutex>

namespace asio = boost::asio;

namespace Varnok {
namespace Network {

namespace {

// "bytes N-M/T" whose N is the offset.
bool rangeStartsAt(const std::string& contentRange, int offset) {
    const std::string prefix = "bytes " + std::to_string(offset) + "-";
    return contentRange.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

struct Downloader::SessionInfo {
    SessionInfo(asio::io_context& io, Request r) : request(std::move(r)), timer(io) {}
    Request request;
    std::vector<char> data;
    asio::steady_timer timer;
    bool delivered = false;
    // The reply is not file content (an HTTP error page, or a resume the server did not honour).
    bool refused = false;
    std::error_condition refusal;
};

// Sessions keep a raw pointer to their handler; this relay is that handler, so a session that
// outlives its downloader calls into nothing. Sessions call it with their handle's context
// mutex held; its own mutex only guards the target and is never held while calling out, so the
// two are always taken in that one order (a call into the downloader may start or close
// sessions, which takes their context mutexes). The call holds the downloader alive meanwhile.
class Downloader::Relay : public CurlSessionHandler {
public:
    void attach(const std::weak_ptr<Downloader>& target) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = target;
    }
    void detach() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target.reset();
    }
    void onOpen(const std::shared_ptr<Session>& s, const std::error_condition& c) override {
        if (auto target = lockTarget()) target->onOpen(s, c);
    }
    void onComplete(const std::shared_ptr<Session>& s) override {
        if (auto target = lockTarget()) target->onComplete(s);
    }
    void onError(const std::shared_ptr<Session>& s, const std::error_condition& c) override {
        if (auto target = lockTarget()) target->onError(s, c);
    }
    std::size_t onData(const char* d, std::size_t n, const std::shared_ptr<Session>& s) override {
        auto target = lockTarget();
        return target ? target->onData(d, n, s) : static_cast<std::size_t>(-1);
    }
    std::size_t onExtraData(const char* d, std::size_t n, const std::shared_ptr<Session>& s) override {
        auto target = lockTarget();
        return target ? target->onExtraData(d, n, s) : static_cast<std::size_t>(-1);
    }
    int onProgress(double a, double b, double c, double d, const std::shared_ptr<Session>& s) override {
        auto target = lockTarget();
        return target ? target->onProgress(a, b, c, d, s) : -1;
    }

private:
    std::shared_ptr<Downloader> lockTarget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_target.lock();
    }

    std::mutex m_mutex;
    std::weak_ptr<Downloader> m_target;
};

Downloader::Downloader(std::shared_ptr<asio::io_context> ioContext, int maxSessions,
                       std::chrono::milliseconds inactivity)
    : m_maxSessions(maxSessions > 0 ? maxSessions : 1),
      m_inactivity(inactivity),
      m_ioContext(std::move(ioContext)),
      m_relay(std::make_shared<Relay>()) {
    m_work = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        m_ioContext->get_executor());
}

Downloader::~Downloader() {
    m_relay->detach();
    for (auto& entry : m_active) {
        entry.first->stop();
        entry.first->close();
    }
}

void Downloader::download(const ResourcePath& path, const std::optional<std::string>& stamp,
                          const ResourcesNeedData& needData, OnDone onDone, Convert convert, int resumeFrom) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(
            Request{path, stamp, needData, std::move(onDone), std::move(convert), resumeFrom, m_generation});
    }
    asio::post(*m_ioContext, [self = shared_from_this()] { self->processQueue(); });
}

void Downloader::cancelAll() {
    // The queue is emptied at once and only transfers of earlier requests are stopped, so a
    // request made right after the call is neither dropped nor cut.
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.clear();
        generation = ++m_generation;
    }
    asio::post(*m_ioContext, [self = shared_from_this(), generation] {
        for (auto& entry : self->m_active)
            if (entry.second->request.generation < generation) entry.first->stop();
    });
}

void Downloader::processQueue() {
    for (;;) {
        if (static_cast<int>(m_active.size()) >= m_maxSessions) return;
        Request request;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_pending.empty()) return;
            request = std::move(m_pending.front());
            m_pending.pop_front();
        }
        if (!m_relayAttached) {
            m_relay->attach(weak_from_this());
            m_relayAttached = true;
        }
        auto info = std::make_shared<SessionInfo>(*m_ioContext, std::move(request));
        info->timer.expires_after(m_inactivity);
        std::shared_ptr<HandledCurlSession> session;
        try {
            session = NetworkManager::getInstance()->createHandledSession(
                info->request.path.getFullUrl(), *m_relay, {}, true, info->request.resumeFrom);
        } catch (const std::exception&) {
            // No session could be made: the request still ends, with an error.
            deliver(*info, easyCondition(CURLE_FAILED_INIT));
            continue;
        }
        // Sessions call the relay, not this object, and keep it alive: they may outlive us.
        session->keepHandlerAlive(m_relay);
        m_active.emplace(session, info);
        session->sendForm({});
        startTimerWait(session, info);
    }
}

void Downloader::startTimerWait(const std::shared_ptr<Session>& session,
                                const std::shared_ptr<SessionInfo>& info) {
    info->timer.async_wait([self = shared_from_this(), session](const boost::system::error_code& ec) {
        if (ec) return;  // cancelled: data arrived or the transfer ended
        if (!self->m_active.count(session)) return;
        self->onError(session, std::make_error_condition(std::errc::timed_out));
        // The stalled transfer is aborted at its next progress report.
        session->stop();
        session->close();
    });
}

void Downloader::deliver(SessionInfo& info, std::error_condition condition) {
    if (info.delivered) return;
    info.delivered = true;
    if (info.refused) {
        // Whatever the transfer says, the reply was not the file.
        info.data.clear();
        if (condition.category() != std::generic_category()) condition = info.refusal;
    }
    if (condition.category() == HttpErrorCategory::instance()) info.data.clear();
    auto handle = std::make_shared<FileHandle>();
    handle->data = std::make_shared<std::vector<char>>(std::move(info.data));
    handle->path = info.request.path;
    handle->stamp = info.request.stamp;
    handle->needData = info.request.needData;
    if (info.request.convert) {
        try {
            handle->content = info.request.convert(*handle->data, handle->needData);
        } catch (const std::exception&) {
            handle->content = boost::any();
        }
    }
    OnDone onDone = info.request.onDone;
    MainThreadQueue::getInstance()->runOnMainThread([condition, handle, onDone] {
        if (onDone) onDone(condition, handle);
    });
}

void Downloader::onOpen(const std::shared_ptr<Session>&, const std::error_condition&) {}

std::size_t Downloader::onData(const char* data, std::size_t length,
                               const std::shared_ptr<Session>& session) {
    auto it = m_active.find(session);
    if (it == m_active.end()) return static_cast<std::size_t>(-1);
    SessionInfo& info = *it->second;
    const long status = std::static_pointer_cast<CurlSession>(session)->getResponseCode();
    if (status >= 400) {
        // An error page is not the file; the transfer ends with its http-error.
        info.refused = true;
        info.refusal = httpCondition(static_cast<int>(status));
    } else if (info.request.resumeFrom > 0 &&
               (status != 206 ||
                !rangeStartsAt(
                    std::static_pointer_cast<CurlSession>(session)->getResponseHeader("Content-Range"),
                    info.request.resumeFrom))) {
        // The server ignored the range or sent another one: these bytes do not start where the
        // caller resumes.
        info.refused = true;
        info.refusal = easyCondition(CURLE_RANGE_ERROR);
        return static_cast<std::size_t>(-1);
    } else {
        info.data.insert(info.data.end(), data, data + length);
    }
    if (info.timer.expires_after(m_inactivity) > 0) startTimerWait(session, it->second);
    return length;
}

std::size_t Downloader::onExtraData(const char*, std::size_t, const std::shared_ptr<Session>&) {
    return static_cast<std::size_t>(-1);
}

int Downloader::onProgress(double, double, double, double, const std::shared_ptr<Session>& session) {
    return m_active.count(session) ? 0 : -1;
}

void Downloader::onComplete(const std::shared_ptr<Session>& session) {
    auto it = m_active.find(session);
    if (it == m_active.end()) return;
    std::shared_ptr<SessionInfo> info = it->second;
    // A transfer that ends before the stop of a cancelAll reaches it still ends as stopped.
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cancelled = info->request.generation < m_generation;
    }
    deliver(*info, cancelled ? easyCondition(CURLE_ABORTED_BY_CALLBACK) : std::error_condition());
    session->close();
    m_active.erase(session);
    info->timer.cancel();
    processQueue();
}

void Downloader::onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) {
    auto it = m_active.find(session);
    if (it == m_active.end()) return;
    std::shared_ptr<SessionInfo> info = it->second;
    // libcurl may give up on an error reply before its body (e.g. a resume answered 404): the
    // caller still learns the HTTP status.
    std::error_condition outcome = condition;
    const long status = std::static_pointer_cast<CurlSession>(session)->getResponseCode();
    if (status >= 400 && outcome.category() != std::generic_category())
        outcome = httpCondition(static_cast<int>(status));
    deliver(*info, outcome);
    m_active.erase(it);
    info->timer.cancel();
    processQueue();
}

}  // namespace Network
}  // namespace Varnok
