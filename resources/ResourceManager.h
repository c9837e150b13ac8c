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
};
