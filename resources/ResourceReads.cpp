// Reads of resources through the local file cache.

#include "core/events/BusEventIds.h"
#include "resources/ResourceManager.h"

#include "core/events/Model.h"

void ResourceManager::saveCacheIndex() {}

std::string ResourceManager::getCachedPath(const std::string&) const {
    return std::string();
}

void ResourceManager::read(const std::string& url, std::shared_ptr<void>) {
    const std::string path = getCachedPath(url);
    EventParams params;
    params["url"] = url;
    params["success"] = !path.empty();
    if (!path.empty()) params["fullPath"] = path;
    Model::getInstance()->post(BusEvent::kResourceRead, params);
}
