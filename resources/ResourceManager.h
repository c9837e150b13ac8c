#pragma once
// The resource manager singleton (file cache, reads and downloads of resources).

#include <map>
#include <memory>
#include <string>

struct IntroVideo;

class ResourceManager {
public:
    static std::shared_ptr<ResourceManager> getInstance();

    /// The writable folder joined with "settings/intro_videos.amf".
    std::string getIntroVideosPath() const;

    /// Writes "settings/intro_videos.amf": one AMF3 array holding, in id order, the
    /// "videoDesktop" text of every intro video ("" for a record without it). A failure to
    /// write is ignored (the next start finds the previous list or none).
    void saveIntroVideos(const std::map<int, IntroVideo>& table);

    /// Writes the file-cache index to disk (nothing to write while the cache is empty).
    void saveCacheIndex();
    /// Bus event of a finished read: {"url", "success", "fullPath" (on success)}.
    static constexpr int kReadFinishedEvent = 295;
    /// Starts reading the resource (the local cache first) and returns at once; the end is
    /// posted as event 295. The result holder may be dropped at once.
    void read(const std::string& url, std::shared_ptr<void> result = nullptr);
    /// The local path of the cached copy; empty when the resource is not cached.
    std::string getCachedPath(const std::string& url) const;
};
