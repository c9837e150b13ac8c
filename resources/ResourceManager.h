#pragma once
// The resource manager singleton (file cache, reads and downloads of resources).

#include <map>
#include <memory>
#include <string>

#include "net/download/ResourcesNeedData.h"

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
    /// Starts reading the resource (the local cache first) and returns at once; the end is
    /// posted as event 295. The result holder may be dropped at once.
    void read(const std::string& url, std::shared_ptr<void> result = nullptr);
    /// The local path of the cached copy; empty when the resource is not cached.
    std::string getCachedPath(const std::string& url) const;

    /// Downloads the file at the address (always from the network) and decodes it as one AMF3
    /// value, then posts bus event 294 {"url": the address, "success", "amfData": the value as
    /// std::shared_ptr<core::Amf> (on success), "error_condition" (on a transfer failure)}.
    void readCrossShard(const std::string& url);

    /// Reads the resource at the path text through the file cache with the data wish. The end is
    /// posted as bus event 293 "data" (std::shared_ptr<std::vector<char>>), 294 "amfData"
    /// (std::shared_ptr<core::Amf>) or 295 "fullPath", with "url" (the path's download address),
    /// "success" and "error_condition" (on failure).
    void read(const std::string& path, const ResourcesNeedData& need);
    /// Whether the file cache already holds the path (the flag: also count files being fetched).
    bool hasCachedFile(const std::string& path, bool includePending) const;
    /// A fresh resource worker; the pending-operation and lookup tables are cleared.
    void reset();
};
