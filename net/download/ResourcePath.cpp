/*
 * Splits a requested text into path, query and base, and joins them again into a download address
 * or a disk file name. The base is chosen first because it decides which separator splits the text
 * and whether the result is local. Domains for remote bases come from a process-wide hook guarded
 * by a mutex, so it can be replaced while other threads parse.
 */
#include "net/download/ResourcePath.h"

#include <mutex>
#include <utility>

#include "base/PlatformFiles.h"
#include "core/utils/FileUtils.h"

namespace {

const std::string& remoteSeparator() {
    static const std::string s = "?";
    return s;
}

const std::string& localSeparator() {
    static const std::string s = "&";
    return s;
}

std::mutex& lookupMutex() {
    static std::mutex m;
    return m;
}

ResourcePath::EnterDataLookup& lookup() {
    static ResourcePath::EnterDataLookup f;
    return f;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

const std::string& ResourcePath::localInstallBase() {
    static const std::string s = "ld";
    return s;
}

const std::string& ResourcePath::localCacheBase() {
    static const std::string s = "lw";
    return s;
}

ResourcePath::ResourcePath(std::string p, std::string q, std::string b)
    : path(std::move(p)), query(std::move(q)), base(std::move(b)) {}

// base is settled in the initialiser list because isLocal() reads it in the body.
// "static/a.png&12" gives base "ld", path "static/a.png" and query "12"; a "?" in such a text
// would stay in the path.
ResourcePath::ResourcePath(const std::string& text) : base(selectUrlBase(text)) {
    const bool local = isLocal();
    path = getPathPart(text, local);
    query = getQueryPart(text, local);
}

bool ResourcePath::isLocal() const {
    return base == localInstallBase() || base == localCacheBase();
}

std::string ResourcePath::getUrl() const {
    if (query.empty()) return path;
    return path + (isLocal() ? localSeparator() : remoteSeparator()) + query;
}

std::string ResourcePath::getFullUrl() const {
    return isLocal() ? getUrl() : base + getUrl();
}

// The query stays part of the file name: path "static/a.png" with query "12" is looked up as
// "static/a.png&12".
std::string ResourcePath::getLocalPath() const {
    if (base == localCacheBase()) return Utils::cachePath(getFullUrl());
    if (base == localInstallBase()) {
        const std::string name = getFullUrl();
        return Utils::isSafeRelativePath(name) ? Platform::getFullPath(name) : std::string();
    }
    return std::string();
}

std::string ResourcePath::getPathPart(const std::string& text, bool local) {
    const std::size_t pos = text.rfind(local ? localSeparator() : remoteSeparator());
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string ResourcePath::getQueryPart(const std::string& text, bool local) {
    const std::size_t pos = text.rfind(local ? localSeparator() : remoteSeparator());
    // The + 1 relies on both separators being one character long.
    return pos == std::string::npos ? std::string() : text.substr(pos + 1);
}

std::string ResourcePath::selectUrlBase(const std::string& text) {
    if (text.size() >= 6 && text.compare(0, 6, "static") == 0) return localInstallBase();
    EnterDataLookup get;
    {
        std::lock_guard<std::mutex> lock(lookupMutex());
        // Copying the hook lets it run after the lock is released; a hook that itself called
        // setEnterDataLookup() would otherwise lock the same mutex twice.
        get = lookup();
    }
    if (!get) return {};
    const bool info = startsWith(text, "shared/images/u/clan/") ||
                      startsWith(text, "/shared/images/u/clan/") || startsWith(text, "/shared/images/");
    std::string base = get(info ? "info_domain" : "game_domain");
    if (base.empty()) base = get("game_domain");
    return base;
}

void ResourcePath::setEnterDataLookup(EnterDataLookup f) {
    std::lock_guard<std::mutex> lock(lookupMutex());
    lookup() = std::move(f);
}

bool operator==(const ResourcePath& a, const ResourcePath& b) {
    return a.path == b.path && a.query == b.query && a.base == b.base;
}
