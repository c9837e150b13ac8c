#include "resources/SettingsLoader.h"

#include <utility>

#include "core/amf/Amf.h"
#include "data/SettingsRecords.h"
#include "engine/platform/GameLoadLog.h"
#include "engine/platform/Platform.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/DataUrls.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kDownloadAllCounter = 74;  // "downloadAllCounter", optional int

}  // namespace

SettingsLoader::SettingsLoader(std::shared_ptr<CompareDataFilesLoader> comparison)
    : AmfLoaderBase(localize("Разгораются светила")), m_comparison(std::move(comparison)) {}

SettingsLoader::~SettingsLoader() = default;

void SettingsLoader::start() {
    addEntry(
        makeTableUrl("settings", false),
        [](core::Amf&& value) { return boost::any(std::make_shared<Settings>(readSettings(value))); },
        [](const boost::any& value, const std::string&) {
            const auto& settings = boost::any_cast<const std::shared_ptr<Settings>&>(value);
            if (!settings) throw boost::bad_any_cast();
            World::getInstance()->setSettings(std::move(*settings));
        });
    AmfLoaderBase::start();
}

void SettingsLoader::onFileLoaded(const std::string& url, const LoadedData& data,
                                  const boost::optional<std::size_t>& size) {
    AmfLoaderBase::onFileLoaded(url, data, size);
    if (!m_comparison) return;
    const auto& counter =
        World::getInstance()->getSettings().m_fields.get<boost::optional<int>>(kDownloadAllCounter);
    m_comparison->setSkip(isBackground(counter, GameLoadLog::getGameLoadCount()));
}

bool SettingsLoader::isBackground(const boost::optional<int>& downloadAllCounter, int gameLoads) {
    if (!downloadAllCounter) return gameLoads < 1;
    const long long counter = *downloadAllCounter;
    return counter <= 0 || gameLoads < counter - 1;
}
