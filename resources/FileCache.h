#pragma once
// The file cache: downloaded resources kept as files under the cache root's "cache/" folder,
// and the index of which URL base, path and stamp each file holds, saved as
// "cache/file_cache.amf" ({"version": 8, "data": [{"s", "n", "v", "l"}...]}). On the first run,
// or when the index is unusable, the index is seeded from the shipped "precache/" folder.
//
// Every file name below the cache root goes through the cache guard (Utils::cachePath): an
// index entry whose name could leave the cache folder is dropped at load, and nothing outside
// the cache root is ever deleted.

#include <memory>
#include <mutex>
#include <string>

#include <boost/optional.hpp>
#include <boost/variant.hpp>

#include "net/download/ResourcePath.h"
#include "resources/WriteOperation.h"

namespace Engine {
namespace Resources {
namespace FileCache {

/// One cached file: the URL base it came from ("anydomain" for a precache copy), the path below
/// the base, the stamp (query; empty: no version) and the file's name below the cache root.
struct Entry {
    std::string s;
    std::string n;
    std::string v;
    std::string l;
};
bool operator==(const Entry& a, const Entry& b);

/// A cache file no entry refers to any more; the caller deletes it.
struct StaleFile {
    std::string l;
    std::string v;
};

struct Miss {
    boost::optional<StaleFile> staleFile;
};

struct Hit {
    std::string l;  ///< the cache file to read
    std::string v;  ///< its stamp
    boost::optional<StaleFile> staleFile;
};

using Lookup = boost::variant<Miss, Hit>;

/// "cache/"
const std::string& getCacheFolder();
/// "cache/file_cache.amf"
const std::string& getCacheIndexPath();
/// "anydomain"
const std::string& getAnyDomainFolder();

/// Drops a leading "http://" or "https://" (the first 7 or 8 characters of a text that holds
/// the scheme).
std::string stripUrlScheme(const std::string& url);

/// The cache file name (relative to the cache root) of a downloaded resource: "cache/" + the
/// base and path without their scheme + "&" + the query, with runs of "/" collapsed to one;
/// ".mp4" is appended to a name holding ".mp4&ux=" so that videos keep their extension.
std::string getCacheFileName(const ResourcePath& source);

class Index {
public:
    /// Builds the empty index and reloads it.
    Index();
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    /// Drops every entry and loads the index file; after a successful load the entries
    /// without version are purged with their files.
    void reload();
    /// True when an index file of version 8 was read. No index file: the precache is imported.
    /// Another version (or no readable version): "cache/" is recreated and the precache
    /// imported.
    bool load();
    /// Deletes the file of every entry without version and the entry.
    void purgeUnversioned();
    /// Copies every file of "precache/" under the resource root to "cache/anydomain/" (over
    /// an existing copy) and indexes it.
    void importPrecache();
    bool hasIndexFile() const;
    /// Writes the index when something changed; true when the file was written. When the write
    /// fails the old file stays and the next save tries again.
    bool save();

    /// An entry with (n, v) = (path, query) exists; with checkFile, its file exists as well.
    bool contains(const ResourcePath& path, bool checkFile) const;
    /// The cache root + l of the first entry with (n, v) = (path, query); "" when none.
    std::string getCachedPath(const ResourcePath& path) const;
    /// The same file (a UTF-8 path), only when it exists; "" otherwise.
    std::string getCachedNativePath(const ResourcePath& path) const;
    /// The cache file ("lw", l) of the first entry with (s, n) = (base, path), whatever its
    /// stamp; the empty path when none.
    ResourcePath findAnyVersion(const ResourcePath& path) const;
    /// Removes the first entry with (s, n) = (base, path) and deletes its file.
    void remove(const ResourcePath& path);
    /// Removes every entry naming the cache file l and deletes the file.
    void removeAllNaming(const std::string& l);
    /// The first entry with (s, n) = (base, path), whatever its stamp.
    boost::optional<Entry> findEntry(const ResourcePath& path) const;
    /// The read decision for a requested path (hit, miss, and the file a new stamp made stale).
    Lookup prepareRead(const ResourcePath& path);
    /// Inserts the entry unless an identical one exists.
    void add(const Entry& entry);

    /// The number of entries.
    std::size_t size() const;
    bool isChanged() const { return m_changed; }

private:
    struct Entries;
    void insert(Entry entry);

    std::mutex m_mutex;
    bool m_changed = false;
    std::unique_ptr<Entries> m_entries;
};

namespace Detail {

/// The write of a download: when it succeeds, the resource manager adds the entry
/// (m_base, m_path, m_stamp, target path) and deletes the stale file.
class WriteOperation : public ::WriteOperation {
public:
    WriteOperation(ResourcePath target, ResourcePath source, std::shared_ptr<cocos2d::CCData> data,
                   WriteOperationDelegate* delegate, ResourcesNeedData needData, std::string base,
                   std::string path, std::string stamp, boost::optional<std::string> staleFile);
    ~WriteOperation() override;

    /// The entry to add once the file is written.
    Entry getEntry() const;
    const boost::optional<std::string>& getStaleFile() const { return m_staleFile; }

private:
    std::string m_base;
    std::string m_path;
    std::string m_stamp;
    boost::optional<std::string> m_staleFile;
};

}  // namespace Detail

}  // namespace FileCache
}  // namespace Resources
}  // namespace Engine
