// Construction, the per-frame hand-back, the reconnect retry, cancel and reset, and the cache
// folder.

#include "resources/ResourceManager.h"

#include <utility>

#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/FileUtils.h"
#include "engine/platform/LocalSettings.h"
#include "net/download/Downloader.h"
#include "net/manager/NetworkManager.h"
#include "resources/ResourceWorker.h"

namespace {

/// A worker whose finished operations wake the main thread (made on the main thread, so the
/// queue is the main thread's).
std::unique_ptr<ResourceWorker> makeWorker() {
    MainThreadQueue* queue = MainThreadQueue::getInstance();
    return std::make_unique<ResourceWorker>([queue] { queue->wake(); });
}

}  // namespace

ResourceManager::ResourceManager()
    : m_worker(makeWorker()),
      m_downloader(Varnok::Network::NetworkManager::getInstance()->getDownloader()) {
    // The dispatcher is given a plain pointer to this object, so the destructor has to take the
    // listener off again.
    Model::getInstance()->addListener(BusEvent::kConnectionBack, this);
}

ResourceManager::~ResourceManager() {
    removeFromAllDispatchers();
}

namespace {

/// Drops its value on the worker thread; nothing to report.
class ReleaseOperation final : public Operation {
public:
    explicit ReleaseOperation(std::shared_ptr<void> garbage) : m_garbage(std::move(garbage)) {}
    // Dropping the reference here, not in the destructor, makes the release happen on the worker
    // even if the operation itself is destroyed on the main thread. The value dies here only if no
    // one else still holds it.
    void start() override { m_garbage.reset(); }
    void notifyDelegate() override {}

private:
    std::shared_ptr<void> m_garbage;
};

}  // namespace

void ResourceManager::releaseInBackground(std::shared_ptr<void> garbage) {
    if (garbage) m_worker->push(std::make_shared<ReleaseOperation>(std::move(garbage)));
}

void ResourceManager::update() {
    // What exceeds the limit waits for later calls: 250 finished operations take three, with 100,
    // 100 and 50.
    for (const auto& operation : m_worker->collectDone(kOperationsPerFrame)) operation->notifyDelegate();
}

bool ResourceManager::hasFinishedOperations() const {
    return m_worker->hasDone();
}

void ResourceManager::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    if (eventId != BusEvent::kConnectionBack) return;
    // The map is emptied before reading again, so a request that fails anew can be recorded
    // without disturbing this loop and waits for the next reconnect.
    auto retries = std::move(m_retryUrls);
    m_retryUrls.clear();
    for (const auto& retry : retries) read(retry.first.first, retry.second);
}

void ResourceManager::cancelAll() {
    m_downloader->cancelAll();
    m_loadingUrls.clear();
}

void ResourceManager::reset() {
    std::unique_ptr<ResourceWorker> old = std::move(m_worker);
    // The new worker is in place before the old one is stopped, so m_worker is not null meanwhile.
    m_worker = makeWorker();
    old->stop();
    old.reset();
    m_retryUrls.clear();
    m_loadingUrls.clear();
}

bool ResourceManager::saveCacheIndex() {
    // Counts attempts, including those whose write fails.
    ++m_cacheIndexSaves;
    return m_cacheIndex.save();
}

void ResourceManager::prepareCache() {
    if (LocalSettings::needToClearCache()) {
        clearCacheFolder();
        m_cacheIndex.reload();
        // Cleared last, so an interruption during the clearing leaves the request standing. The
        // reload before it brings the index in memory in line with the emptied folder.
        LocalSettings::setNeedToClearCache(false);
    }
    if (!m_cacheIndex.hasIndexFile()) m_cacheIndex.importPrecache();
}

void ResourceManager::clearCacheFolder() {
    const std::string folder = Utils::cachePath("cache");
    if (!folder.empty()) Utils::recreateDirectory(folder);
}

void ResourceManager::deleteCachedFile(const std::string& name) {
    const std::string full = Utils::cachePath(name);
    // The prefix includes the slash, so "cache" itself and names such as
    // "settings/translations.amf" are left alone.
    if (!full.empty() && name.compare(0, 6, "cache/") == 0) Utils::removeFile(full);
}
