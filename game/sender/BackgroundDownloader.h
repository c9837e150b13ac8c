#pragma once
// Fills the local file cache with data files the game will need later, while the player is in
// the game: fighter skeletons first, then arena areas, other areas and item template packs,
// the rest last; two reads at a time, started only on frames shorter than 40 ms; progress every
// 5 seconds as bus event 296 {"total", "complete", "speed"} (std::uint64_t: bytes and bytes per
// second). Started without a list, it first reads the configured data-file list ("dataFiles").
// Main thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/EventListener.h"
#include "resources/LoadFileInfo.h"

class DataFilesLoader;

namespace Varnok {
namespace Network {

class BackgroundDownloader : public EventListener {
public:
    /// Reads a resource (path text, data wish); its end is posted as bus event 293, 294 or 295
    /// with "url" = the requested text. Default: ResourceManager::read.
    using ReadFunction = std::function<void(const std::string& path, const ResourcesNeedData& need)>;
    /// Whether the cache already holds the path. Default: ResourceManager::hasCachedFile(path, true).
    using CachedFunction = std::function<bool(const std::string& path)>;

    static BackgroundDownloader* getInstance();

    /// Queues the uncached files of the list by group (after those already pending) and runs.
    void start(const std::vector<LoadFileInfo>& list);
    void setPaused(bool paused);
    void resume();
    void stop();
    void tick(double dt);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Test seams: null restores the resource manager.
    void setReadFunction(ReadFunction read);
    void setCachedFunction(CachedFunction cached);
    /// Back to the state of a new instance (tests).
    void resetForTests();

    bool isStopped() const { return m_stopped; }
    bool isPaused() const { return m_paused; }
    bool isListPhase() const { return m_listPhase; }
    std::size_t getPendingCount() const { return m_pending.size(); }
    std::size_t getActiveCount() const { return m_active.size(); }
    std::uint64_t getTotalBytes() const { return m_totalBytes; }
    std::uint64_t getCompleteBytes() const { return m_completeBytes; }

    /// The priority group of a file name (1 skeletons .. 5 the rest).
    static int groupOf(const std::string& name);

private:
    BackgroundDownloader() = default;

    void processPending();
    void subscribe();
    void unsubscribe();
    void read(const LoadFileInfo& file, const ResourcesNeedData& need);

    std::list<LoadFileInfo> m_pending;
    // Keyed by download address: what the finished reads report.
    std::unordered_map<std::string, LoadFileInfo> m_active;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_completeBytes = 0;
    std::uint64_t m_reportedBytes = 0;
    double m_sinceReport = 2.0;
    bool m_dirty = false;
    bool m_reportDue = true;
    bool m_stopped = true;
    bool m_paused = false;
    bool m_listPhase = false;
    std::shared_ptr<std::vector<LoadFileInfo>> m_fileList;
    std::shared_ptr<DataFilesLoader> m_listLoader;
    ReadFunction m_read;
    CachedFunction m_cached;
};

}  // namespace Network
}  // namespace Varnok
