/*
 * Works out which cached files are obsolete and which listed files are needed, then queues the
 * latter as requests. Failed requests collect in m_failed, and the destructor passes them, with
 * those still in m_requests, to the background downloader. The comparison runs once, from start
 * or, failing that, from the destructor.
 */
#include "resources/CompareDataFilesLoader.h"

#include <algorithm>
#include <utility>

#include "core/log/Logger.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/BackgroundDownloader.h"
#include "net/download/ResourcePath.h"
#include "resources/ResourceManager.h"

namespace {

bool byPath(const LoadFileInfo& a, const LoadFileInfo& b) {
    return a.name < b.name;
}

}  // namespace

CompareDataFilesLoader::CompareDataFilesLoader(FileList storedList, FileList currentList)
    : LoadItemInterface(localize("Раскрываются небеса"), true, boost::none, boost::none, true),
      m_storedList(std::move(storedList)),
      m_currentList(std::move(currentList)) {}

CompareDataFilesLoader::~CompareDataFilesLoader() {
    // An exception leaving a destructor would end the program, so it is logged here instead.
    try {
        compare();
        std::vector<LoadFileInfo> pending = m_failed;
        pending.insert(pending.end(), m_requests.begin(), m_requests.end());
        auto* downloader = Varnok::Network::BackgroundDownloader::getInstance();
        if (!pending.empty() && LocalSettings::isBackgroundDownloadEnabled())
            downloader->start(pending);
        else
            downloader->setPaused(true);
    } catch (const std::exception& e) {
        Varnok::Log::Logger::getInstance()->write(1, "CompareDataFilesLoader", e.what());
    }
}

void CompareDataFilesLoader::start() {
    compare();
}

void CompareDataFilesLoader::onFileFailed(const std::error_condition& error, const std::string& url,
                                          bool skip) {
    // Recorded before the base class handles the failure, so the copy does not depend on what that
    // does to the request.
    if (const auto request = findRequest(url)) m_failed.push_back(*request);
    LoadItemInterface::onFileFailed(error, url, skip);
}

void CompareDataFilesLoader::compare() {
    if (m_compared) return;
    // Set before the work, so a comparison that throws is not repeated by the destructor.
    m_compared = true;
    std::vector<LoadFileInfo> noList;
    // References, so the sorting below reorders the shared lists themselves; noList stands in for
    // a null one.
    std::vector<LoadFileInfo>& stored = m_storedList ? *m_storedList : noList;
    std::vector<LoadFileInfo>& current = m_currentList ? *m_currentList : noList;

    // With one list empty nothing is removed and the cache is not consulted.
    if (stored.empty()) {
        if (current.empty()) return;
        for (const LoadFileInfo& file : current) insertRequest(file, false);
        updateTotals();
        return;
    }
    if (current.empty()) {
        for (const LoadFileInfo& file : stored) insertRequest(file, false);
        updateTotals();
        return;
    }

    // The walk below moves through both lists once and never steps back, so both must be in the
    // same order.
    std::sort(stored.begin(), stored.end(), byPath);
    std::sort(current.begin(), current.end(), byPath);
    const auto manager = ResourceManager::getInstance();
    // With a, b, d stored and b, c current, a and d are removed, b stays, and c is queued below if
    // the cache lacks it.
    auto next = current.cbegin();
    for (const LoadFileInfo& file : stored) {
        while (next != current.cend() && next->name < file.name) ++next;
        if (next != current.cend() && next->name == file.name) continue;
        // The index holds only cache files: a path naming anything else deletes nothing.
        manager->removeFromCache(ResourcePath(file.name));
    }
    // Covers files in both lists too, so one that has vanished from the cache is fetched again.
    for (const LoadFileInfo& file : current)
        if (!manager->hasCachedFile(file.name, true)) insertRequest(file, false);
    updateTotals();
}
