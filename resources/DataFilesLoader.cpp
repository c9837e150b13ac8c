#include "resources/DataFilesLoader.h"

#include <algorithm>
#include <utility>

#include "core/amf/Amf.h"
#include "resources/ResourceManager.h"

DataFilesLoader::DataFilesLoader(std::string caption, UrlSource urlSource,
                                 std::shared_ptr<std::vector<LoadFileInfo>> target)
    : LoadItemInterface(caption, false, boost::none, boost::none, false),
      m_urlSource(std::move(urlSource)),
      m_target(std::move(target)) {}

void DataFilesLoader::start() {
    m_started = true;
    m_failed = false;
    m_files.clear();
    const std::string url = m_urlSource ? m_urlSource() : std::string();
    if (!url.empty()) m_files.emplace_back(url, sharedAmfNeed());
}

void DataFilesLoader::onFileLoaded(const std::string& name, const core::Amf& value) {
    const auto it = std::find_if(m_files.begin(), m_files.end(),
                                 [&name](const LoadFileInfo& file) { return file.name == name; });
    if (it == m_files.end()) return;
    m_files.erase(it);
    std::vector<LoadFileInfo> list = parseList(value);
    if (m_target) *m_target = std::move(list);
}

void DataFilesLoader::onFileFailed(const std::string& name) {
    const auto it = std::find_if(m_files.begin(), m_files.end(),
                                 [&name](const LoadFileInfo& file) { return file.name == name; });
    if (it != m_files.end()) m_failed = true;
}

std::vector<LoadFileInfo> DataFilesLoader::parseList(const core::Amf& value) {
    std::vector<LoadFileInfo> list;
    const core::Amf* files = value.find("files");
    if (!files) return list;
    for (auto it = files->membersBegin(); it != files->membersEnd(); ++it) {
        const int size = it->second.toInt();
        boost::optional<std::uint64_t> known;
        if (size >= 0) known = static_cast<std::uint64_t>(size);
        list.emplace_back(it->first, ResourcesNeedData::No{}, known);
    }
    return list;
}
