/*
 * Finds the intro videos and translation tables to use and keeps the two settings files that
 * record them. Both lookups go the same way: the recorded path counts only while the file cache
 * holds its file, and otherwise a shipped file is searched by folder and name prefix. The settings
 * files hold path texts, not the files themselves.
 */
#include "resources/ResourceManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "data/IntroVideo.h"

namespace {

struct ShippedFile {
    const char* folder;
    const char* prefix;
};

const ShippedFile kShippedIntroVideo{"precache/shared/data/introVideos_videoDesktop", "intro_03.ogg"};

const std::unordered_map<std::string, ShippedFile>& shippedTranslations() {
    static const std::unordered_map<std::string, ShippedFile> rows = {
        {"en", {"precache/shared/mob/en", "translation.amf"}},
        {"ru", {"precache/shared/mob/ru", "translation.amf"}},
        {"de", {"precache/shared/mob/de", "translation.amf"}},
        {"ja", {"precache/shared/mob/ja", "translation.amf"}},
        {"ko", {"precache/shared/mob/ko", "translation.amf"}},
    };
    return rows;
}

// "ux=" followed by digits only: the digits.
bool stampDigits(const std::string& query, std::string& digits) {
    // A bare "ux=" has no digits and is refused like any other query.
    if (query.compare(0, 3, "ux=") != 0 || query.size() == 3) return false;
    digits = query.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // Leading zeros go so that length can stand for magnitude: "ux=007" gives "7" and "ux=000"
    // gives "0".
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string("0") : digits.substr(first);
    return true;
}

// Whether the recorded stamp is older than the new one.
bool isOlder(const std::string& recorded, const std::string& fresh) {
    std::string a, b;
    // Comparing length first gives numeric order without converting, so stamps of any length work:
    // "999" is older than "1000", though a byte comparison says the opposite. Equal stamps are not
    // older.
    if (stampDigits(recorded, a) && stampDigits(fresh, b))
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    return recorded < fresh;
}

}  // namespace

// An unreadable or absent folder sets ec and ends the walk with "". The walk order is unspecified,
// so the prefix should fit one file only if the result is to be predictable.
std::string findFileByPrefix(const std::string& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(Platform::getFullPath(folder));
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code keeps a failed check of one entry from ending the whole walk through ec.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        if (it->path().filename().string().compare(0, prefix.size(), prefix) == 0) return it->path().string();
    }
    return std::string();
}

std::shared_ptr<ResourceManager> ResourceManager::getInstance() {
    static const std::shared_ptr<ResourceManager> instance = std::make_shared<ResourceManager>();
    return instance;
}

std::string ResourceManager::getIntroVideosPath() const {
    return Platform::getWritablePath() + "settings/intro_videos.amf";
}

void ResourceManager::saveIntroVideos(const std::map<int, IntroVideo>& table) {
    core::Amf list(core::AmfKind::Array);
    for (const auto& entry : table)
        list.append(core::Amf(entry.second.m_fields.getString(IntroVideo::kVideoDesktop)));
    list.saveToFile(getIntroVideosPath());
}

std::vector<std::string> ResourceManager::getIntroVideos() const {
    std::vector<std::string> videos;
    core::Amf list;
    if (list.loadFromFile(getIntroVideosPath())) {
        for (auto it = list.elementsBegin(); it != list.elementsEnd(); ++it) {
            // Entries whose file is not in the cache are skipped one by one, so the shipped video
            // is used only when none is left.
            const std::string path = getCachedNativePath(ResourcePath(it->toString()));
            if (!path.empty()) videos.push_back(path);
        }
    }
    if (videos.empty()) {
        const std::string shipped = findFileByPrefix(kShippedIntroVideo.folder, kShippedIntroVideo.prefix);
        if (!shipped.empty()) videos.push_back(shipped);
    }
    return videos;
}

std::string ResourceManager::getTranslationsSettingsPath() const {
    return Platform::getWritablePath() + "settings/translations.amf";
}

std::unordered_map<std::string, std::string> ResourceManager::readTranslationsMap() const {
    std::unordered_map<std::string, std::string> map;
    core::Amf table;
    if (!table.loadFromFile(getTranslationsSettingsPath())) return map;
    for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) {
        std::string text = it->second.toString();
        // A language with an empty text counts as not recorded, which sends getTranslationsPath to
        // the shipped table.
        if (!text.empty()) map.emplace(it->first, std::move(text));
    }
    return map;
}

std::string ResourceManager::getTranslationsPath(const std::string& lang) const {
    const auto map = readTranslationsMap();
    const auto recorded = map.find(lang);
    if (recorded != map.end()) {
        const std::string path = getCachedNativePath(ResourcePath(recorded->second));
        // A record whose cached file is gone falls through to the shipped table instead of
        // returning "".
        if (!path.empty()) return path;
    }
    const auto& rows = shippedTranslations();
    auto row = rows.find(lang);
    // The row of "en" must stay in the table, as row is dereferenced without another check; "fr",
    // for example, ends up with the "en" file.
    if (row == rows.end()) row = rows.find("en");
    return findFileByPrefix(row->second.folder, row->second.prefix);
}

void ResourceManager::setTranslationsPath(const std::string& lang, const std::string& text) {
    auto map = readTranslationsMap();
    const auto recorded = map.find(lang);
    if (recorded == map.end())
        map.emplace(lang, text);
    else if (isOlder(ResourcePath(recorded->second).query, ResourcePath(text).query))
        recorded->second = text;
    // The file is rewritten whole from the map, so the other languages survive because they were
    // read first.
    core::Amf table(core::AmfKind::Array);
    for (const auto& entry : map) table[entry.first] = entry.second;
    table.saveToFile(getTranslationsSettingsPath());
}
