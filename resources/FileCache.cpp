/*
 * Keeps an in-memory index of cached files that can be searched by whole record, by stamp, by base
 * and path, or by path and stamp. Reloading fills it from the saved index file, or from the
 * shipped precache when that file is absent or of another version. A read starts with
 * prepareRead(), which names the file to use or reports a miss; after a download the write
 * operation supplies the entry for add(), and save() writes the index back. File names are stored
 * relative to the cache root and resolved through Utils::cachePath, whose empty result means there
 * is no usable path.
 */
#include "resources/FileCache.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/tuple/tuple.hpp>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Hooks.h"

namespace Engine {
namespace Resources {
namespace FileCache {

namespace bmi = boost::multi_index;
namespace fs = std::filesystem;

namespace {

// Tags that select a view of the container. Only ByRecord is unique, so an entry is refused just
// when all four fields match; the other views can hold several entries per key, and find() then
// yields one of them.
struct ByRecord {};
struct ByStamp {};
struct ByBasePath {};
struct ByPathStamp {};

using EntryS = bmi::member<Entry, std::string, &Entry::s>;
using EntryN = bmi::member<Entry, std::string, &Entry::n>;
using EntryV = bmi::member<Entry, std::string, &Entry::v>;
using EntryL = bmi::member<Entry, std::string, &Entry::l>;

using Container = bmi::multi_index_container<
    Entry,
    bmi::indexed_by<
        bmi::hashed_unique<bmi::tag<ByRecord>, bmi::composite_key<Entry, EntryS, EntryN, EntryV, EntryL>>,
        bmi::hashed_non_unique<bmi::tag<ByStamp>, EntryV>,
        bmi::hashed_non_unique<bmi::tag<ByBasePath>, bmi::composite_key<Entry, EntryS, EntryN>>,
        bmi::hashed_non_unique<bmi::tag<ByPathStamp>, bmi::composite_key<Entry, EntryN, EntryV>>>>;

// A saved index with any other number makes load() empty the cache folder, so changing this value
// discards every downloaded file.
constexpr int kIndexVersion = 8;

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// An entry's file name may be used only when it names a file inside "cache/". A relative name
// without ".." parts cannot leave the root it is joined to (the cheap form of Utils::cachePath's
// check, for loading large indexes).
bool isUsableName(const std::string& l, bool haveRoot) {
    // The prefix test also keeps out names that are safe in themselves but lie beside "cache/".
    // haveRoot is passed in so that load() asks for the root once, not per entry.
    return haveRoot && startsWith(l, getCacheFolder()) && Utils::isSafeRelativePath(l);
}

// Deletes a cache file named by an entry; a name outside the cache root is never touched.
void removeCacheFile(const std::string& l) {
    const std::string full = Utils::cachePath(l);
    if (!full.empty() && startsWith(l, getCacheFolder())) Utils::removeFile(full);
}

// Keeps the first "/" of each run: "a//b///c" becomes "a/b/c". A scheme has to be stripped
// beforehand, or its "//" would be collapsed too.
std::string collapseSeparators(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
    return out;
}

}  // namespace

// Defined here so that the header needs no multi-index types.
struct Index::Entries {
    Container container;
};

bool operator==(const Entry& a, const Entry& b) {
    return a.s == b.s && a.n == b.n && a.v == b.v && a.l == b.l;
}

const std::string& getCacheFolder() {
    static const std::string s = "cache/";
    return s;
}

const std::string& getCacheIndexPath() {
    static const std::string s = getCacheFolder() + "file_cache.amf";
    return s;
}

const std::string& getAnyDomainFolder() {
    static const std::string s = "anydomain";
    return s;
}

std::string stripUrlScheme(const std::string& url) {
    if (url.find("http://") != std::string::npos) return url.size() > 7 ? url.substr(7) : std::string();
    if (url.find("https://") != std::string::npos) return url.size() > 8 ? url.substr(8) : std::string();
    return url;
}

std::string getCacheFileName(const ResourcePath& source) {
    std::string name =
        collapseSeparators(getCacheFolder() + stripUrlScheme(source.base + source.path) + "&" + source.query);
    // "cache/h/v.mp4&ux=5" becomes "cache/h/v.mp4&ux=5.mp4"; importPrecache() cuts this extra
    // ending off again when it reads the stamp from a name.
    if (name.find(".mp4&ux=") != std::string::npos) name += ".mp4";
    return name;
}

Index::Index() : m_entries(std::make_unique<Entries>()) {
    reload();
}

// Must stay in this source file: destroying m_entries needs the complete type Entries.
Index::~Index() = default;

std::size_t Index::size() const {
    return m_entries->container.size();
}

// An identical record leaves the container unchanged. Does not set m_changed; callers that alter
// the index do that themselves.
void Index::insert(Entry entry) {
    m_entries->container.insert(std::move(entry));
}

void Index::reload() {
    // The mutex is not recursive, and load(), purgeUnversioned() and importPrecache() run under it
    // here, so none of them may take it or call save().
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries->container.clear();
    // After a precache import load() returns false, so files just copied without a stamp are not
    // purged in this call.
    if (load()) purgeUnversioned();
}

bool Index::load() {
    const std::string indexFile = Utils::cachePath(getCacheIndexPath());
    if (indexFile.empty() || !Utils::fileExists(indexFile)) {
        importPrecache();
        return false;
    }
    core::Amf root;
    root.loadFromFile(indexFile);  // a partly decoded index is used as far as it goes
    if (root.get("version").toInt() != kIndexVersion) {
        // The old index lies in this folder and goes with it. The files have to go as well, since
        // no entry would name them any more.
        const std::string folder = Utils::cachePath("cache");
        if (!folder.empty()) Utils::recreateDirectory(folder);
        importPrecache();
        return false;
    }
    const core::Amf& data = root.get("data");
    const bool haveRoot = !Utils::cacheRoot().empty();
    for (auto it = data.elementsBegin(); it != data.elementsEnd(); ++it) {
        Entry entry{it->get("s").toString(), it->get("n").toString(), it->get("v").toString(),
                    it->get("l").toString()};
        // A refused entry is merely left out of the index; its file is not deleted, because its
        // name cannot be relied on.
        if (isUsableName(entry.l, haveRoot)) insert(std::move(entry));
    }
    return true;
}

void Index::purgeUnversioned() {
    auto& byStamp = m_entries->container.get<ByStamp>();
    const auto range = byStamp.equal_range(std::string());
    // The files are deleted first, while the range still holds their names; the erase below
    // invalidates its iterators.
    for (auto it = range.first; it != range.second; ++it) removeCacheFile(it->l);
    byStamp.erase(range.first, range.second);
}

// Works in two passes: the walk copies the files and notes the relative names of those that
// succeeded, then each noted name is split into path and stamp to make an entry. A file that could
// not be copied is therefore not indexed.
void Index::importPrecache() {
    std::error_code ec;
    const std::string precache = Platform::getFullPath("precache");
    if (!fs::is_directory(precache, ec)) return;
    const std::string anyDomain = getCacheFolder() + getAnyDomainFolder() + "/";
    const std::string anyDomainFull = Utils::cachePath(anyDomain);
    // Without a usable cache root nothing is copied and m_changed stays as it was.
    if (anyDomainFull.empty()) return;
    Utils::createDirectories(anyDomainFull, 0777);

    std::vector<std::string> copied;
    const fs::path base(precache);
    // Stepping with increment(ec) reports errors without throwing. A walk error ends the loop, and
    // what was copied up to then is still indexed.
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string r = it->path().lexically_relative(base).generic_string();
        const std::string target = Utils::cachePath(anyDomain + r);
        if (target.empty()) continue;
        // Separate from ec, which the loop condition tests: a failure on one file skips that file
        // and does not stop the walk.
        std::error_code fileEc;
        if (it->is_directory(fileEc)) {
            Utils::createDirectories(target, 0777);
            continue;
        }
        if (!it->is_regular_file(fileEc)) continue;
        const std::size_t slash = target.rfind('/');
        if (slash != std::string::npos) Utils::createDirectories(target.substr(0, slash), 0777);
        // A copy left by an interrupted import may be cut short: always replace it.
        if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, fileEc) || fileEc)
            continue;
        copied.push_back(r);
    }

    for (const std::string& r : copied) {
        // "a/b.png&ux=5" splits into path "a/b.png" and stamp "ux=5"; a name without "&" is all
        // path and gets an empty stamp.
        const std::size_t amp = r.rfind('&');
        Entry entry;
        entry.s = getAnyDomainFolder();
        entry.n = amp == std::string::npos ? r : r.substr(0, amp);
        const std::string q = amp == std::string::npos ? std::string() : r.substr(amp + 1);
        // For "v.mp4&ux=7.mp4" the text after "&" is "ux=7.mp4", and the stamp must be "ux=7" to
        // match the query of a request.
        const std::size_t mp4 = q.rfind(".mp4");
        entry.v = mp4 == std::string::npos ? q : q.substr(0, mp4);
        entry.l = anyDomain + entry.n + "&" + q;
        insert(std::move(entry));
    }
    // Set even when nothing was copied, so that the next save() writes a version 8 index and later
    // loads find it instead of importing again.
    m_changed = true;
}

bool Index::hasIndexFile() const {
    const std::string indexFile = Utils::cachePath(getCacheIndexPath());
    return !indexFile.empty() && Utils::fileExists(indexFile);
}

bool Index::save() {
    if (!m_changed) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    core::Amf root(core::AmfKind::Array);
    root["version"] = kIndexVersion;
    // An empty index is saved with its version alone, and load() then finds no elements under
    // "data".
    if (!m_entries->container.empty()) {
        core::Amf& data = root["data"];
        data.setKind(core::AmfKind::Array);
        for (const Entry& entry : m_entries->container) {
            core::Amf element(core::AmfKind::Array);
            element["s"] = entry.s;
            element["n"] = entry.n;
            element["v"] = entry.v;
            element["l"] = entry.l;
            data.append(std::move(element));
        }
    }
    const std::string indexFile = Utils::cachePath(getCacheIndexPath());
    if (indexFile.empty() || !root.saveToFile(indexFile)) return false;
    m_changed = false;
    return true;
}

bool Index::contains(const ResourcePath& path, bool checkFile) const {
    const auto& view = m_entries->container.get<ByPathStamp>();
    // The base is not part of this key, so a copy fetched from another domain, or one from the
    // precache, also counts when path and stamp agree.
    const auto it = view.find(boost::make_tuple(path.path, path.query));
    if (it == view.end()) return false;
    return !checkFile || Utils::fileExists(Utils::cachePath(it->l));
}

std::string Index::getCachedPath(const ResourcePath& path) const {
    const auto& view = m_entries->container.get<ByPathStamp>();
    const auto it = view.find(boost::make_tuple(path.path, path.query));
    return it == view.end() ? std::string() : Utils::cachePath(it->l);
}

std::string Index::getCachedNativePath(const ResourcePath& path) const {
    const std::string full = getCachedPath(path);
    return !full.empty() && Utils::fileExists(full) ? full : std::string();
}

ResourcePath Index::findAnyVersion(const ResourcePath& path) const {
    const auto& view = m_entries->container.get<ByBasePath>();
    const auto it = view.find(boost::make_tuple(path.base, path.path));
    if (it == view.end()) return ResourcePath();
    return ResourcePath(it->l, std::string(), ResourcePath::localCacheBase());
}

void Index::remove(const ResourcePath& path) {
    auto& view = m_entries->container.get<ByBasePath>();
    const auto it = view.find(boost::make_tuple(path.base, path.path));
    if (it == view.end()) return;
    // Copied because erasing the entry destroys the string the iterator refers to.
    const std::string l = it->l;
    view.erase(it);
    removeCacheFile(l);
}

void Index::removeAllNaming(const std::string& l) {
    auto& container = m_entries->container;
    // A full scan, as no view is keyed by the file name. Several entries can share one file, since
    // prepareRead() adds such entries for further bases.
    for (auto it = container.begin(); it != container.end();) {
        if (it->l == l)
            it = container.erase(it);
        else
            ++it;
    }
    removeCacheFile(l);
}

boost::optional<Entry> Index::findEntry(const ResourcePath& path) const {
    const auto& view = m_entries->container.get<ByBasePath>();
    const auto it = view.find(boost::make_tuple(path.base, path.path));
    if (it == view.end()) return boost::none;
    return *it;
}

// Looks first for this base and path, then for the same path and stamp under any base. An entry
// with an outdated stamp is dropped on the way, so the index changes even when the result is a
// miss. The stale file is only reported, not deleted here.
Lookup Index::prepareRead(const ResourcePath& path) {
    m_changed = true;
    const std::string& s = path.base;
    const std::string& n = path.path;
    const std::string& v = path.query;
    auto& byBasePath = m_entries->container.get<ByBasePath>();
    auto& byPathStamp = m_entries->container.get<ByPathStamp>();

    boost::optional<StaleFile> stale;
    const auto current = byBasePath.find(boost::make_tuple(s, n));
    if (current != byBasePath.end()) {
        if (current->v == v) return Hit{current->l, current->v, boost::none};
        // Taken before the erase, which destroys the entry.
        StaleFile old{current->l, current->v};
        byBasePath.erase(current);
        // The file is stale only if no other entry has this path and the old stamp, as such an
        // entry may name the same file. Example: (A, p, ux=1, f) is dropped for a request with
        // ux=2; while (B, p, ux=1, f) remains, f is not reported.
        if (byPathStamp.count(boost::make_tuple(n, old.v)) == 0) stale = std::move(old);
    }
    const auto other = byPathStamp.find(boost::make_tuple(n, v));
    if (other == byPathStamp.end()) return Miss{stale};
    std::string l = other->l;
    // Records the shared file under the requested base too, so the next request for it is answered
    // by the first lookup and nothing is downloaded twice.
    insert(Entry{s, n, v, l});
    return Hit{std::move(l), v, stale};
}

void Index::add(const Entry& entry) {
    insert(entry);
    m_changed = true;
}

namespace Detail {

WriteOperation::WriteOperation(ResourcePath target, ResourcePath source,
                               std::shared_ptr<cocos2d::CCData> data, WriteOperationDelegate* delegate,
                               ResourcesNeedData needData, std::string base, std::string path,
                               std::string stamp, boost::optional<std::string> staleFile)
    : ::WriteOperation(std::move(target), std::move(source), std::move(data), delegate, std::move(needData)),
      m_base(std::move(base)),
      m_path(std::move(path)),
      m_stamp(std::move(stamp)),
      m_staleFile(std::move(staleFile)) {}

WriteOperation::~WriteOperation() = default;

// The target's path becomes the entry's file name, so it has to be relative to the cache root, as
// the index resolves it with Utils::cachePath.
Entry WriteOperation::getEntry() const {
    return Entry{m_base, m_path, m_stamp, getTarget().path};
}

}  // namespace Detail

}  // namespace FileCache
}  // namespace Resources
}  // namespace Engine
