#pragma once
// The resource manager: the one door through which the client obtains files. A requester names
// a file by its path text and says what it needs made of it; the answer is one bus event whose
// "url" repeats the requested text: 293 the bytes, 294 the decoded AMF3 value passed through the
// need's convert, 295 the local file. Installation files ("static...") are read directly; other
// files come from the file cache when it holds the requested stamp, else they are downloaded
// once per URL (resumed after an interruption), reported, and written into the cache on the
// resource worker. Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "net/download/ResourcePath.h"
#include "net/download/ResourcesNeedData.h"
#include "resources/FileCache.h"
#include "resources/ReadOperation.h"
#include "resources/WriteOperation.h"

struct IntroVideo;
class ResourceWorker;

namespace core {
class Amf;
}

namespace Varnok {
namespace Network {
class Downloader;
struct FileHandle;
}  // namespace Network
}  // namespace Varnok

/// The first regular file, in a recursive walk of the folder (relative to the resource root),
/// whose file name starts with the prefix: its full path; "" when there is none.
std::string findFileByPrefix(const std::string& folder, const std::string& prefix);

/// The shared value holding `Yes`, for requesters without a need of their own.
const ResourcesNeedData& getDefaultLoadParams();
/// An `Amf` need whose convert moves the decoded value into a std::shared_ptr<core::Amf>.
ResourcesNeedData sharedAmfNeed();

class ResourceManager : public ReadOperationDelegate,
                        public WriteOperationDelegate,
                        public EventListener,
                        public std::enable_shared_from_this<ResourceManager> {
public:
    /// Operations handed back per frame.
    static constexpr std::size_t kOperationsPerFrame = 100;
    /// Resumptions of one interrupted download; the next interruption fails it.
    static constexpr int kMaxResumes = 3;

    static std::shared_ptr<ResourceManager> getInstance();

    /// Starts the worker, loads the cache index and listens for the reconnect event. Made with
    /// std::make_shared (getInstance, or a test's own manager).
    ResourceManager();
    ~ResourceManager() override;

    /// Requests a file; the answer is event 293, 294 or 295 as the need says. An empty path does
    /// nothing.
    void read(const std::string& path, const ResourcesNeedData& need);
    /// The `No` form (event 295 with "fullPath"); the result holder is not used.
    void read(const std::string& url, std::shared_ptr<void> result = nullptr);
    /// Downloads a shard directory file (always from the network, written into the cache like
    /// any download); event 294 with "amfData" a std::shared_ptr<core::Amf>.
    void readCrossShard(const std::string& url);

    /// The cache holds the path and stamp; with checkFile its file exists as well.
    bool hasCachedFile(const std::string& path, bool checkFile) const;
    /// The full path of the cached file of the path text, or "".
    std::string getCachedPath(const std::string& path) const;
    /// The cached file (a UTF-8 path) when it exists, else "".
    std::string getCachedNativePath(const ResourcePath& rp) const;
    /// The cache file of the same base and path, whatever its stamp, or the empty path.
    ResourcePath findAnyVersion(const ResourcePath& rp) const;
    /// The first index entry of the base and path, whatever its stamp.
    boost::optional<Engine::Resources::FileCache::Entry> findCacheEntry(const ResourcePath& rp) const;
    /// Drops the index entry of the base and path and deletes its file.
    void removeFromCache(const ResourcePath& rp);
    /// Saves the cache index; true when the file was written.
    bool saveCacheIndex();
    /// How many times saveCacheIndex ran (tests).
    int getCacheIndexSaveCount() const { return m_cacheIndexSaves; }
    /// Clears the cache when the local settings ask for it, then imports the shipped precache
    /// when no index file exists.
    void prepareCache();
    /// Deletes "cache/" under the cache root with everything in it and creates it again.
    void clearCacheFolder();
    /// Deletes a cache file (a name below the cache root, inside "cache/").
    void deleteCachedFile(const std::string& name);
    /// Cancels every transfer and forgets the downloads in flight (failed reads to retry stay).
    void cancelAll();
    /// Replaces the worker (dropping its pending operations) and forgets all pending work.
    void reset();
    /// Per frame (and between frames, World::serviceBetweenFrames): hands back at most
    /// kOperationsPerFrame finished operations, oldest first.
    void update();
    /// Whether finished operations wait for update(). The worker wakes the main thread's
    /// MainThreadQueue::waitForOtherThreads as each one finishes.
    bool hasFinishedOperations() const;
    /// Drops the reference on the worker thread, after the operations queued before (a value
    /// whose destruction takes long, such as a replaced table). A reset before that drops it
    /// where the queue is dropped.
    void releaseInBackground(std::shared_ptr<void> garbage);

    // ---- settings files ----
    /// The writable folder joined with "settings/intro_videos.amf".
    std::string getIntroVideosPath() const;
    /// Writes "settings/intro_videos.amf": one AMF3 array holding, in id order, the
    /// "videoDesktop" text of every intro video ("" for a record without it). A failure to
    /// write is ignored (the next start finds the previous list or none).
    void saveIntroVideos(const std::map<int, IntroVideo>& table);
    /// The intro videos to play: the listed ones the cache holds, else the shipped one; empty
    /// when there is neither.
    std::vector<std::string> getIntroVideos() const;
    /// The writable folder joined with "settings/translations.amf".
    std::string getTranslationsSettingsPath() const;
    /// The recorded translation table text of each language.
    std::unordered_map<std::string, std::string> readTranslationsMap() const;
    /// The translation table file of the language: the recorded one when the cache holds it,
    /// else the shipped one of the language (of "en" for a language without one); "" when there
    /// is none.
    std::string getTranslationsPath(const std::string& lang) const;
    /// Records the text of a language's translation table when it is newer than the recorded
    /// one ("ux=" stamps of digits compare as numbers, other queries as bytes).
    void setTranslationsPath(const std::string& lang, const std::string& text);

    // ---- delegates ----
    void onReadFinished(const ReadOperation& operation) override;
    void onWriteFinished(const WriteOperation& operation) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

private:
    // One requester of a download in flight: its requested text and its need.
    struct Waiter {
        ResourcePath path;
        ResourcesNeedData need;
    };
    // A download in flight, by full URL.
    struct Loading {
        unsigned id = 0;                // tells its completions from those of an earlier download of the URL
        std::map<int, Waiter> waiters;  // by event id: one answer per id
        std::shared_ptr<std::vector<char>> partial;  // bytes of interrupted attempts
        int resumes = 0;
    };

    void request(const ResourcePath& rp, const ResourcesNeedData& need, bool forced);
    void startDownload(const ResourcePath& rp, const boost::optional<std::string>& stale,
                       const ResourcesNeedData& need, int resumeFrom, bool convertOnArrival);
    void onDownloadFinished(unsigned id, const std::error_condition& error,
                            const std::shared_ptr<Varnok::Network::FileHandle>& handle);
    void answerDownload(const ResourcePath& rp, const std::map<int, Waiter>& waiters, int downloadEvent,
                        const std::error_condition& error, const std::shared_ptr<std::vector<char>>& bytes,
                        const boost::any* converted, const boost::optional<std::string>& stale);
    void post(int eventId, EventParams params);

    std::unique_ptr<ResourceWorker> m_worker;
    // Requests whose download failed, read again with their need after a reconnect; by
    // (requested text, event id).
    std::map<std::pair<std::string, int>, ResourcesNeedData> m_retryUrls;
    std::unordered_map<std::string, Loading> m_loadingUrls;
    unsigned m_nextLoadingId = 1;
    Engine::Resources::FileCache::Index m_cacheIndex;
    int m_cacheIndexSaves = 0;
    std::shared_ptr<Varnok::Network::Downloader> m_downloader;
};
