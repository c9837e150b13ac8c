// Reading of shard directory files: always downloaded, decoded as one AMF3 value and answered
// with bus event 294.

#include "core/events/BusEventIds.h"
#include "resources/ResourceManager.h"

#include <optional>
#include <system_error>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "net/download/Downloader.h"
#include "net/download/ResourcePath.h"
#include "net/download/ResourcesNeedData.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"

namespace {

// Network thread: the bytes as one AMF3 value handed to the wish's converter; an empty result
// when they do not decode.
boost::any decodeDirectory(const std::vector<char>& bytes, const ResourcesNeedData& needData) {
    if (bytes.empty() || !needData.isAmf()) return boost::any();
    core::Amf value;
    if (value.decode(bytes.data(), static_cast<int>(bytes.size())) <= 0) return boost::any();
    const auto& wish = boost::get<ResourcesNeedData::Amf>(needData);
    return wish.convert ? wish.convert(std::move(value)) : boost::any();
}

}  // namespace

void ResourceManager::readCrossShard(const std::string& url) {
    Varnok::Log::Logger::getInstance()->write(4, "ResourceManager::readCrossShard", url);

    ResourcesNeedData::Amf wish;
    wish.convert = [](core::Amf&& value) {
        return boost::any(std::make_shared<core::Amf>(std::move(value)));
    };

    auto onDone = [url](const std::error_condition& condition,
                        const std::shared_ptr<Varnok::Network::FileHandle>& handle) {
        EventParams params;
        params["url"] = url;
        const std::shared_ptr<core::Amf>* data =
            handle ? boost::any_cast<std::shared_ptr<core::Amf>>(&handle->content) : nullptr;
        if (!condition && data && *data) {
            params["success"] = true;
            params["amfData"] = *data;
        } else {
            const std::error_condition failure =
                condition ? condition
                          : Varnok::Network::networkCondition(Varnok::Network::MessageDecodeFailed);
            params["success"] = false;
            params["error_condition"] = failure;
            Varnok::Log::Logger::getInstance()->write(1, "ResourceManager::readCrossShard",
                                                      url + ": " + failure.message());
        }
        Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
    };

    Varnok::Network::NetworkManager::getInstance()->getDownloader()->download(
        ResourcePath(url, std::string(), std::string()), std::nullopt, ResourcesNeedData(std::move(wish)),
        std::move(onDone), decodeDirectory, 0);
}
