/*
 * Downloads one data-file list into a vector shared with the caller. start registers the file with
 * the base class; parseList builds a fresh vector, and the apply function moves its contents into
 * the target.
 */
#include "resources/DataFilesLoader.h"

#include <utility>

#include "core/amf/Amf.h"
#include "net/download/ResourcePath.h"
#include "resources/DataUrls.h"

DataFilesLoader::DataFilesLoader(std::string caption, UrlSource urlSource, FileList target)
    : AmfLoaderBase(caption), m_urlSource(std::move(urlSource)), m_target(std::move(target)) {}

void DataFilesLoader::start() {
    // Asked for at start, not at construction; an empty URL registers nothing.
    const std::string url = m_urlSource ? m_urlSource() : std::string();
    if (!url.empty()) {
        // The lambda holds its own shared pointer, so it needs no access to this object.
        const FileList target = m_target;
        addEntry(
            url,
            [](core::Amf&& value) {
                return boost::any(std::make_shared<std::vector<LoadFileInfo>>(parseList(value)));
            },
            [target](const boost::any& value, const std::string&) {
                const auto& list = boost::any_cast<const FileList&>(value);
                // Caught in AmfLoaderBase::onFileLoaded, which treats it as a failed file.
                if (!list) throw boost::bad_any_cast();
                // Replaces the contents, not the pointer, so every holder of the target sees the
                // new list.
                if (target && list != target) *target = std::move(*list);
            });
    }
    AmfLoaderBase::start();
}

std::vector<LoadFileInfo> DataFilesLoader::parseList(const core::Amf& value) {
    std::vector<LoadFileInfo> list;
    const core::Amf* files = value.find("files");
    if (!files) return list;
    for (auto it = files->membersBegin(); it != files->membersEnd(); ++it) {
        const int size = it->second.toInt();
        // A negative size means unknown: -1 gives no size, 0 a size of zero.
        list.emplace_back(it->first, ResourcesNeedData::No{},
                          boost::make_optional(size >= 0, static_cast<std::uint64_t>(size)));
    }
    return list;
}

ResourcePath dataFilesListPath() {
    static const std::string kKey = "dataFiles";
    const boost::optional<std::string> url = makeTableUrl(kKey, true);
    return url ? ResourcePath(*url) : ResourcePath();
}
