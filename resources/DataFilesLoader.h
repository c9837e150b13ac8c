#pragma once
// The loader of a data-file list: fetches one copy of the list from the URL its owner supplies
// and parses it into the target list of LoadFileInfo. Main thread only. As a step of the game
// load it queues no request of its own yet: its list API serves the background downloader.
//
// AMF form of the list: {"files": {path: size in bytes (negative: no size given)}}; members in
// key order, dense elements not read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/LoadFileInfo.h"
#include "resources/LoadItemInterface.h"

namespace core {
class Amf;
}

class DataFilesLoader : public LoadItemInterface {
public:
    /// The URL of the copy of the list to fetch; empty: nothing is fetched.
    using UrlSource = std::function<std::string()>;

    DataFilesLoader(std::string caption, UrlSource urlSource,
                    std::shared_ptr<std::vector<LoadFileInfo>> target);

    /// Registers the list entry when the URL source yields a URL.
    void start() override;
    /// The files the loader still needs (the list itself, with the AMF data wish).
    const std::vector<LoadFileInfo>& getFiles() const { return m_files; }
    /// One finished file: its decoded value is parsed into the target (it replaces the target's
    /// content). A file the loader did not ask for is ignored.
    void onFileLoaded(const std::string& name, const core::Amf& value);
    using LoadItemInterface::onFileLoaded;
    /// One file failed: the loader has failed.
    void onFileFailed(const std::string& name);
    using LoadItemInterface::onFileFailed;
    /// All files are in, or the loader has failed.
    bool isComplete() const { return m_started && (m_files.empty() || m_failed); }
    bool hasFailed() const { return m_failed; }
    void finish() { m_files.clear(); }

    /// The list parse: one LoadFileInfo per member of "files" (need No).
    static std::vector<LoadFileInfo> parseList(const core::Amf& value);

private:
    UrlSource m_urlSource;
    std::shared_ptr<std::vector<LoadFileInfo>> m_target;
    std::vector<LoadFileInfo> m_files;
    bool m_started = false;
    bool m_failed = false;
};
