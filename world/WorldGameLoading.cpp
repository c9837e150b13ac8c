// The game load after sign-in: the configuration, the settings, the data-file lists and their
// comparison, the static tables, the promotional video and the locale atlas of a new language, in
// one load stage; and its cancel, retry and resume after a failure.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/AmfLoader.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/ConfigLoader.h"
#include "resources/DataFilesLoader.h"
#include "resources/ForegroundFilesLoader.h"
#include "resources/GuiParticlesPreloader.h"
#include "resources/LoadController.h"
#include "resources/LoadViewInterface.h"
#include "resources/LocaleAtlasPreloader.h"
#include "resources/ResourceManager.h"
#include "resources/SettingsLoader.h"
#include "world/World.h"

namespace {

/// The data-file list's URL of the cached version and of the current one.
struct DataFilesUrls {
    std::string cached;
    std::string current;
};

DataFilesUrls dataFilesUrls(const ResourcePath& current) {
    DataFilesUrls urls;
    if (current.isEmpty()) return urls;
    const std::string currentUrl = current.getUrl();
    const auto entry = ResourceManager::getInstance()->findCacheEntry(current);
    if (!entry) {
        urls.current = currentUrl;
        return urls;
    }
    // The cached version against the current base: its path and its stamp.
    urls.cached = ResourcePath(entry->n, entry->v, current.base).getUrl();
    if (urls.cached != currentUrl) urls.current = currentUrl;
    return urls;
}

}  // namespace

ResourcePath World::getDataFilesPath() const {
    return dataFilesListPath();
}

std::string World::getCachedDataFilesUrl() const {
    return dataFilesUrls(dataFilesListPath()).cached;
}

std::string World::getCurrentDataFilesUrl() const {
    return dataFilesUrls(dataFilesListPath()).current;
}

void World::startGameLoading() {
    auto cachedList = std::make_shared<std::vector<LoadFileInfo>>();
    auto currentList = std::make_shared<std::vector<LoadFileInfo>>();

    LoadController::Items items;
    if (!m_guiParticlesQueued) {
        items.push_back(std::make_shared<GuiParticlesPreloader>());
        m_guiParticlesQueued = true;
    }
    // The comparison runs after both lists are in; the settings step may pass it to the
    // background downloader.
    auto comparison = std::make_shared<CompareDataFilesLoader>(cachedList, currentList);
    items.push_back(std::make_shared<ConfigLoader>());
    items.push_back(std::make_shared<SettingsLoader>(comparison));
    items.push_back(std::make_shared<DataFilesLoader>(
        localizeCopy("Образуется твердь"), [this] { return getCachedDataFilesUrl(); }, cachedList));
    items.push_back(std::make_shared<DataFilesLoader>(
        localizeCopy("Появляется вода"), [this] { return getCurrentDataFilesUrl(); }, currentList));
    items.push_back(std::move(comparison));
    items.push_back(std::make_shared<AmfLoader>());
    items.push_back(std::make_shared<ForegroundFilesLoader>());

    // Only one of the client languages reaches the locale paths.
    const std::string language = getSessionLanguage();
    if (!language.empty() && language != m_language) {
        items.push_back(std::make_shared<LocaleAtlasPreloader>(language));
        m_previousLanguage = m_language;
        m_language = language;
    }

    std::weak_ptr<LoadViewInterface> view;
    if (m_mainGUI) view = m_mainGUI->getLoadView();
    m_gameLoader = std::make_unique<LoadController>();
    m_gameLoader->start(view, std::move(items));
}

void World::cancelGameLoading() {
    ResourceManager::getInstance()->cancelAll();
    m_gameLoader.reset();
}

bool World::retryGameLoading() {
    if (!m_gameLoader || !m_gameLoader->pause()) return false;
    ResourceManager::getInstance()->cancelAll();
    return true;
}

void World::resumeGameLoading() {
    if (m_gameLoader) m_gameLoader->resume();
}
