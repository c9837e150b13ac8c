#pragma once
// The game-loading step that compares the stored data-file list with the server's current one:
// files that left the list leave the file cache, listed files the cache lacks are fetched
// (throttled; failures skipped). What it did not fetch goes to the background downloader when
// the step ends. Main thread only.

#include <memory>
#include <vector>

#include "resources/LoadItemInterface.h"

class CompareDataFilesLoader : public LoadItemInterface {
public:
    using FileList = std::shared_ptr<std::vector<LoadFileInfo>>;

    /// Caption "Раскрываются небеса". A null list counts as empty.
    CompareDataFilesLoader(FileList storedList, FileList currentList);
    /// Compares (once) and hands the failed and the unfetched files to the background downloader
    /// when background downloading is enabled; otherwise, or with nothing left, only stops it.
    ~CompareDataFilesLoader() override;

    /// Runs the comparison.
    void start() override;
    /// Remembers the request, then counts the file as done.
    void onFileFailed(const std::error_condition& error, const std::string& url, bool skip) override;

    /// Once: removes the stored files the current list lacks from the cache and queues the
    /// current files the cache lacks; with one list empty, every file of the other is queued.
    void compare();

    /// The lists the two data-file steps fill: the cached list's entries and the current list's.
    const FileList& getCachedList() const { return m_storedList; }
    const FileList& getCurrentList() const { return m_currentList; }
    bool isCompared() const { return m_compared; }
    const std::vector<LoadFileInfo>& getFailed() const { return m_failed; }

private:
    std::vector<LoadFileInfo> m_failed;
    FileList m_storedList;
    FileList m_currentList;
    bool m_compared = false;
};
