#pragma once
// The shared downloader of content files: requests for resource paths are queued, at most
// maxSessions HTTP transfers run at once on the network thread, each file is gathered in
// memory, turned into a loaded object by the caller's converter (still on the network thread)
// and handed to the caller's callback on the main thread. A transfer that receives nothing for
// 15 seconds fails with std::errc::timed_out. No file is written here.
//
// What reaches the callback: on success every byte of the reply; after a stall or a transport
// failure the bytes that did arrive (the caller may resume from them); never the body of an
// HTTP error reply; and, for a resumed request, nothing unless the server answered 206.

#include "net/curl/CurlSessionHandler.h"
#include "net/download/ResourcePath.h"
#include "net/download/ResourcesNeedData.h"
#include "net/manager/IoContextFwd.h"

#include <boost/any.hpp>
#include <chrono>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace Varnok {
namespace Network {

/// The result of one transfer.
struct FileHandle {
    /// The bytes received by this transfer (for a resumed one only the new bytes).
    std::shared_ptr<std::vector<char>> data;
    ResourcePath path;
    std::optional<std::string> stamp;
    ResourcesNeedData needData;
    /// What the converter returned for these bytes.
    boost::any content;
};

class Downloader : public CurlSessionHandler, public std::enable_shared_from_this<Downloader> {
public:
    using OnDone = std::function<void(const std::error_condition&, const std::shared_ptr<FileHandle>&)>;
    using Convert = std::function<boost::any(const std::vector<char>&, const ResourcesNeedData&)>;

    struct Request {
        ResourcePath path;
        std::optional<std::string> stamp;
        ResourcesNeedData needData;
        OnDone onDone;
        Convert convert;
        int resumeFrom = 0;
        unsigned generation = 0;  // cancelAll calls made before this request
    };

    /// Seconds without a received byte after which a transfer fails.
    static constexpr int kInactivitySeconds = 15;

    /// Create as a shared object (the network-thread work holds it while transfers run).
    /// `inactivity`: the time without a received byte after which a transfer fails.
    Downloader(std::shared_ptr<boost::asio::io_context> ioContext, int maxSessions,
               std::chrono::milliseconds inactivity = std::chrono::seconds(kInactivitySeconds));
    ~Downloader() override;

    /// Any thread: queues the request; onDone (set, like convert) runs on the main thread.
    void download(const ResourcePath& path, const std::optional<std::string>& stamp,
                  const ResourcesNeedData& needData, OnDone onDone, Convert convert, int resumeFrom);
    /// Any thread: stops every running transfer (each still reports through onDone with its
    /// error) and drops the pending requests without a callback. Requests made after the call
    /// are not touched.
    void cancelAll();

    // Handler operations (network thread).
    void onOpen(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;
    std::size_t onData(const char* data, std::size_t length,
                       const std::shared_ptr<Session>& session) override;
    std::size_t onExtraData(const char* data, std::size_t length,
                            const std::shared_ptr<Session>& session) override;
    int onProgress(double downloadTotal, double downloaded, double uploadTotal, double uploaded,
                   const std::shared_ptr<Session>& session) override;
    void onComplete(const std::shared_ptr<Session>& session) override;
    void onError(const std::shared_ptr<Session>& session, const std::error_condition& condition) override;

    struct SessionInfo;
    class Relay;

private:
    void processQueue();
    void deliver(SessionInfo& info, std::error_condition condition);
    void startTimerWait(const std::shared_ptr<Session>& session, const std::shared_ptr<SessionInfo>& info);

    int m_maxSessions;
    std::chrono::milliseconds m_inactivity;
    std::unordered_map<std::shared_ptr<Session>, std::shared_ptr<SessionInfo>> m_active;
    std::mutex m_mutex;
    std::deque<Request> m_pending;
    unsigned m_generation = 0;  // under m_mutex
    std::shared_ptr<boost::asio::io_context> m_ioContext;
    std::shared_ptr<void> m_work;
    // The sessions' handler: forwards to this downloader until it goes.
    std::shared_ptr<Relay> m_relay;
    bool m_relayAttached = false;  // network thread only
};

}  // namespace Network
}  // namespace Varnok
