#pragma once
// The loader of a data-file list: fetches one copy of the list from the URL its owner supplies
// and parses it into the target list of LoadFileInfo (need No, the listed size). Main thread
// only; the parse runs wherever the resource manager decodes the file.
//
// AMF form of the list: {"files": {path: size in bytes (negative: no size given)}}; members in
// key order, dense elements not read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/download/ResourcePath.h"
#include "resources/AmfLoaderBase.h"
#include "resources/LoadFileInfo.h"

namespace core {
class Amf;
}

class DataFilesLoader : public AmfLoaderBase {
public:
    /// The URL of the copy of the list to fetch; empty: nothing is fetched.
    using UrlSource = std::function<std::string()>;
    using FileList = std::shared_ptr<std::vector<LoadFileInfo>>;

    /// The caption is used as given.
    DataFilesLoader(std::string caption, UrlSource urlSource, FileList target);

    /// Registers the list entry when the URL source yields a URL, then queues it.
    void start() override;

    const FileList& getTarget() const { return m_target; }

    /// The list parse: one LoadFileInfo per member of "files" (need No).
    static std::vector<LoadFileInfo> parseList(const core::Amf& value);

private:
    UrlSource m_urlSource;
    FileList m_target;
};

/// The resource path of the data-file list: the "dataFiles" table URL with force; empty when no
/// URL results.
ResourcePath dataFilesListPath();
