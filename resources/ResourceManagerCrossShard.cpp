// Reading of shard directory files: always downloaded (and cached like any download), decoded as
// one AMF3 value and answered with bus event 294.

#include "resources/ResourceManager.h"

#include "core/log/Logger.h"

void ResourceManager::readCrossShard(const std::string& url) {
    Varnok::Log::Logger::getInstance()->write(4, "ResourceManager::readCrossShard", url);
    request(ResourcePath(url, std::string(), std::string()), sharedAmfNeed(), true);
}
