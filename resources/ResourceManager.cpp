#include "resources/ResourceManager.h"

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "data/IntroVideo.h"

std::shared_ptr<ResourceManager> ResourceManager::getInstance() {
    static const std::shared_ptr<ResourceManager> instance = std::make_shared<ResourceManager>();
    return instance;
}

std::string ResourceManager::getIntroVideosPath() const {
    return Platform::getWritablePath() + "settings/intro_videos.amf";
}

void ResourceManager::saveIntroVideos(const std::map<int, IntroVideo>& table) {
    core::Amf list(core::AmfKind::Array);
    for (const auto& entry : table)
        list.append(core::Amf(entry.second.m_fields.getString(IntroVideo::kVideoDesktop)));
    list.saveToFile(getIntroVideosPath());
}
