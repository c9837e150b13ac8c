#pragma once
// One-shot HTTP form posts: text fields plus one block of bytes as a file part, posted as
// multipart/form-data; the callback gets the outcome and the reply body on the main thread,
// exactly once per request. A request that makes no progress (no reply bytes, no upload
// progress) for the session time-out (15 s) fails with std::errc::timed_out; curl's low-speed
// limit over the same period ends a stalled transfer. One shared instance
// (NetworkManager::getSimpleHttpClient). The callback's body holds the first 64 KiB of the reply.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "net/curl/CurlSessionHandler.h"
#include "net/manager/IoContextFwd.h"

namespace Varnok {
namespace Network {

class SimpleHttpClient : public CurlSessionHandler, public std::enable_shared_from_this<SimpleHttpClient> {
public:
    using Callback = std::function<void(const std::error_condition& condition, const std::string& body)>;
    static constexpr int kDefaultTimeoutSeconds = 15;
    /// The reply body handed to the callback holds at most this many bytes.
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    explicit SimpleHttpClient(std::shared_ptr<boost::asio::io_context> ioContext);
    ~SimpleHttpClient() override;
    SimpleHttpClient(const SimpleHttpClient&) = delete;
    SimpleHttpClient& operator=(const SimpleHttpClient&) = delete;

    /// Any thread; returns at once. Dropped without a callback while the network thread is not
    /// running. An empty byte block sends the fields only.
    void post(const std::string& url, const std::unordered_map<std::string, std::string>& fields,
              const std::string& partName, const std::vector<char>& bytes, Callback callback);

    /// The session time-out in milliseconds (tests shorten it). Network thread reads it.
    void setTimeoutMilliseconds(long milliseconds) { m_timeoutMs = milliseconds; }

    void onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    void onComplete(const std::shared_ptr<Session>& session) override;
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    std::size_t onData(const char* data, std::size_t length,
                       const std::shared_ptr<Session>& session) override;
    std::size_t onExtraData(const char* data, std::size_t length,
                            const std::shared_ptr<Session>& session) override;
    int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded,
                   const std::shared_ptr<Session>& session) override;

private:
    struct SessionInfo;
    struct Impl;

    void run(const std::string& url, const std::unordered_map<std::string, std::string>& fields,
             const std::string& partName, const std::vector<char>& bytes, Callback callback);
    void armTimer(const std::shared_ptr<Session>& session, const std::shared_ptr<SessionInfo>& info);
    std::shared_ptr<SessionInfo> findActive(const std::shared_ptr<Session>& session) const;
    void deliver(const std::shared_ptr<Session>& session, const std::error_condition& condition);

    std::unique_ptr<Impl> m_impl;
    std::shared_ptr<boost::asio::io_context> m_ioContext;
    std::atomic<long> m_timeoutMs{kDefaultTimeoutSeconds * 1000L};
};

}  // namespace Network
}  // namespace Varnok
