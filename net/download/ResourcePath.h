#pragma once
// A resource reference: the path, its stamp query and the URL base it is fetched from. A plain
// value type kept with the transport because the downloader fetches and returns it.
//
// Bases: "ld" (a file under the resource root), "lw" (a file under the cache root), otherwise a
// URL prefix joined to the path without a separator. Remote texts split at the last "?", local
// ones at the last "&".

#include <functional>
#include <string>

class ResourcePath {
public:
    ResourcePath() = default;
    ResourcePath(std::string path, std::string query, std::string base);
    /// Parses a requested text: base from selectUrlBase, then path and query split at the last
    /// separator of the base's kind.
    explicit ResourcePath(const std::string& text);

    bool isLocal() const;
    bool isEmpty() const { return path.empty() && query.empty() && base.empty(); }
    /// The requester's text: path, or path + separator + query.
    std::string getUrl() const;
    /// Local: getUrl(); remote: base + getUrl(), the download address.
    std::string getFullUrl() const;
    /// The file on disk: "lw" the cache root (Utils::cacheRoot) + getFullUrl(); "ld" the
    /// resource root applied to getFullUrl() (Platform::getFullPath); any other base "".
    /// A local name that could leave its root (absolute, a ".." part, a zero byte) gives "",
    /// so reading it fails like a missing file.
    std::string getLocalPath() const;
    ResourcePath withoutQuery() const { return ResourcePath(path, std::string(), base); }

    static std::string getPathPart(const std::string& text, bool local);
    static std::string getQueryPart(const std::string& text, bool local);

    /// "ld" for texts starting with "static"; otherwise the domain of the account's enter data:
    /// "info_domain" for clan and shared images, "game_domain" for the rest (and whenever the
    /// info domain is empty); empty when there is no enter data.
    static std::string selectUrlBase(const std::string& text);

    /// Hook installed by the game tier: the text value of a key ("game_domain", "info_domain")
    /// of the account's enter data, empty when absent or not logged in. Unset: no enter data.
    using EnterDataLookup = std::function<std::string(const std::string& key)>;
    static void setEnterDataLookup(EnterDataLookup lookup);

    static const std::string& localInstallBase();  // "ld"
    static const std::string& localCacheBase();    // "lw"

    std::string path;
    std::string query;
    std::string base;
};

bool operator==(const ResourcePath& a, const ResourcePath& b);
