#include "resources/ConfigLoader.h"

#include <memory>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "net/errors/NetworkErrors.h"
#include "protocol/session/SessionDescriptor.h"
#include "world/World.h"

ConfigLoader::ConfigLoader() : AmfLoaderBase(localize("Отступает Изначальный Хаос")) {}

void ConfigLoader::start() {
    const auto& session = CommandSender::getInstance()->getSession();
    m_url = session ? session->getString(SessionDescriptor::Config) : std::string();
    addEntry(
        m_url, [](core::Amf&& value) { return boost::any(std::make_shared<core::Amf>(std::move(value))); },
        [](const boost::any& value, const std::string&) {
            const auto& config = boost::any_cast<const std::shared_ptr<core::Amf>&>(value);
            if (!config) throw boost::bad_any_cast();
            World::getInstance()->setServerConfig(std::move(*config));
        });
    AmfLoaderBase::start();
    // The resource manager answers no request for an empty path: report the failure here, or
    // the step would wait for ever.
    if (m_url.empty())
        onFileFailed(Varnok::Network::resourceCondition(Varnok::Network::ReadFileError), m_url,
                     isSkipFailures());
}

bool ConfigLoader::retry() {
    return !m_url.empty() && AmfLoaderBase::retry();
}
