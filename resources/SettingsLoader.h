#pragma once
// The game-loading step of the settings table ("settings", ahead of the other tables): hands the
// record to World::setSettings and then decides whether the data-file comparison step leaves its
// files to the background downloader. Main thread only.

#include <memory>

#include <boost/optional.hpp>

#include "resources/AmfLoaderBase.h"

class CompareDataFilesLoader;

class SettingsLoader : public AmfLoaderBase {
public:
    /// Caption "Разгораются светила".
    explicit SettingsLoader(std::shared_ptr<CompareDataFilesLoader> comparison);
    ~SettingsLoader() override;

    void start() override;
    void onFileLoaded(const std::string& url, const LoadedData& data,
                      const boost::optional<std::size_t>& size) override;

    /// The background rule: with "downloadAllCounter" c, background when c <= 0 or when fewer than
    /// c - 1 game loads were completed; without it, on the first game load only.
    static bool isBackground(const boost::optional<int>& downloadAllCounter, int gameLoads);

private:
    std::shared_ptr<CompareDataFilesLoader> m_comparison;
};
