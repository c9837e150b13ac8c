// Reads with a data wish, the cache check of the background downloader and the reset.

#include "core/events/BusEventIds.h"
#include "resources/ResourceManager.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "net/download/ResourcePath.h"
#include "net/errors/NetworkErrors.h"

void ResourceManager::read(const std::string& path, const ResourcesNeedData& need) {
    const std::string url = ResourcePath(path).getFullUrl();
    const std::string cached = getCachedPath(path);
    EventParams params;
    params["url"] = url;
    int event = BusEvent::kResourceRead;
    bool success = !cached.empty();
    if (success && !need.isNo()) {
        std::ifstream in(cached, std::ios::binary);
        auto bytes = std::make_shared<std::vector<char>>(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
        success = static_cast<bool>(in) || in.eof();
        if (need.isYes()) {
            event = BusEvent::kResourceDataRead;
            params["data"] = bytes;
        } else {
            event = BusEvent::kResourceAmfRead;
            auto value = std::make_shared<core::Amf>();
            success = success && bytes->size() <= 0x7fffffff &&
                      value->decode(bytes->data(), static_cast<int>(bytes->size())) >= 0;
            params["amfData"] = value;
        }
    } else if (need.isYes()) {
        event = BusEvent::kResourceDataRead;
    } else if (need.isAmf()) {
        event = BusEvent::kResourceAmfRead;
    }
    if (success && need.isNo()) params["fullPath"] = cached;
    params["success"] = success;
    if (!success)
        params["error_condition"] = Varnok::Network::resourceCondition(Varnok::Network::ReadFileError);
    Model::getInstance()->post(event, params);
}

bool ResourceManager::hasCachedFile(const std::string& path, bool includePending) const {
    (void)includePending;
    return !getCachedPath(path).empty();
}

void ResourceManager::reset() {
    // No worker and no tables are kept yet: nothing to replace.
}
