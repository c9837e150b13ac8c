// Requests, downloads and the hand-back of finished reads and writes.

#include "resources/ResourceManager.h"

#include <utility>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "net/download/Downloader.h"
#include "net/errors/NetworkErrors.h"
#include "resources/ResourceWorker.h"

using namespace Engine::Resources::FileCache;

namespace {

// The answer event follows from the kind of need alone. The id is also the key of a transfer's
// waiters, so requests that want the same kind of answer share one key.
int eventOf(const ResourcesNeedData& need) {
    if (need.isNo()) return BusEvent::kResourceRead;
    if (need.isAmf()) return BusEvent::kResourceAmfRead;
    return BusEvent::kResourceDataRead;
}

// The bytes as one AMF3 value passed through the need's convert; empty when the bytes do not
// decode or convert gives nothing. Any thread.
boost::any decodeAndConvert(const std::vector<char>& bytes, const ResourcesNeedData& need) {
    const auto* amf = boost::get<ResourcesNeedData::Amf>(&need);
    // The size limit is the largest int, because decode takes its length as an int and a bigger
    // count would not survive the cast below.
    if (!amf || !amf->convert || bytes.empty() || bytes.size() > 0x7fffffff) return boost::any();
    core::Amf value;
    if (value.decode(bytes.data(), static_cast<int>(bytes.size())) < 0) return boost::any();
    try {
        return amf->convert(std::move(value));
    } catch (const std::exception&) {
        // The requester's convert may throw on a value of the wrong shape; that counts as bytes
        // that do not decode, so the caller handles a single kind of failure.
        return boost::any();
    }
}

}  // namespace

const ResourcesNeedData& getDefaultLoadParams() {
    static const ResourcesNeedData yes{ResourcesNeedData::Yes{}};
    return yes;
}

// The decoded value is moved into a shared_ptr, so copies of the resulting boost::any share one
// Amf instead of duplicating the whole tree.
ResourcesNeedData sharedAmfNeed() {
    ResourcesNeedData::Amf need;
    need.convert = [](core::Amf&& value) {
        return boost::any(std::make_shared<core::Amf>(std::move(value)));
    };
    return need;
}

// An empty path is dropped without any answer. A local path goes straight to the worker with the
// same path as file and as request; anything else passes through the cache index first.
void ResourceManager::read(const std::string& path, const ResourcesNeedData& need) {
    if (path.empty()) return;
    const ResourcePath rp(path);
    if (rp.isLocal()) {
        m_worker->push(std::make_shared<ReadOperation>(rp, rp, this, need));
        return;
    }
    request(rp, need, false);
}

// Asks for the file alone, so success is answered with its full path and not with its bytes.
void ResourceManager::read(const std::string& url, std::shared_ptr<void>) {
    read(url, ResourcesNeedData(ResourcesNeedData::No{}));
}

// Serves the request from the cache, joins a running transfer of the same URL, or starts a new
// one. With forced set, a hit is ignored and the file is downloaded again.
void ResourceManager::request(const ResourcePath& rp, const ResourcesNeedData& need, bool forced) {
    const Lookup lookup = m_cacheIndex.prepareRead(rp);
    boost::optional<std::string> stale;
    if (const Hit* hit = boost::get<Hit>(&lookup)) {
        if (!forced) {
            // The operation reads the cached copy but keeps rp as the request path, so the answer
            // carries the URL that was asked for and a failed read can be requested again.
            m_worker->push(std::make_shared<ReadOperation>(
                ResourcePath(hit->l, std::string(), ResourcePath::localCacheBase()), rp, this, need));
            if (hit->staleFile) deleteCachedFile(hit->staleFile->l);
            return;
        }
    } else if (const auto& miss = boost::get<Miss>(lookup).staleFile) {
        // The outdated copy is not deleted yet: its name travels with the download and the file
        // goes only after the new one has been written and indexed.
        stale = miss->l;
    }

    const std::string full = rp.getFullUrl();
    const int eventId = eventOf(need);
    const auto loading = m_loadingUrls.find(full);
    // emplace keeps the first waiter of an event id. If two callers want the data of one URL and a
    // third wants its file, two waiters remain, and the two data callers are served by one event.
    if (loading != m_loadingUrls.end()) {
        // One transfer per URL; a requester of another need is answered by it too, once per id.
        loading->second.waiters.emplace(eventId, Waiter{rp, need});
        return;
    }
    Loading& entry = m_loadingUrls[full];
    // The id tells this transfer from an earlier one of the same URL. It has to be stored before
    // startDownload, which reads it back from the map.
    entry.id = m_nextLoadingId++;
    entry.waiters.emplace(eventId, Waiter{rp, need});
    startDownload(rp, stale, need, 0, true);
}

void ResourceManager::startDownload(const ResourcePath& rp, const boost::optional<std::string>& stale,
                                    const ResourcesNeedData& need, int resumeFrom, bool convertOnArrival) {
    // Both callers have the entry in place, so the lookup does not create one here. A resumed
    // transfer keeps the id of the transfer it continues.
    const unsigned id = m_loadingUrls[rp.getFullUrl()].id;
    // The callback may arrive after the manager is gone. A weak pointer keeps the transfer from
    // prolonging the manager's life, and a late result is then dropped.
    std::weak_ptr<ResourceManager> weak = weak_from_this();
    auto onFinished = [weak, id](const std::error_condition& error,
                                 const std::shared_ptr<Varnok::Network::FileHandle>& handle) {
        if (auto self = weak.lock()) self->onDownloadFinished(id, error, handle);
    };
    // A resumed transfer brings only the rest of the file: it is decoded once it is whole.
    Varnok::Network::Downloader::Convert convert;
    if (convertOnArrival) convert = decodeAndConvert;
    std::optional<std::string> staleFile;
    if (stale) staleFile = *stale;
    m_downloader->download(rp, staleFile, need, std::move(onFinished), std::move(convert), resumeFrom);
}

// Sorts an ended transfer by its id. If transfer 3 was forgotten and the URL is loading again as
// 5, a failed 3 hands its request to 5, while a successful 3 answers its own request and is
// cached. A transfer that is still current is resumed or answers all its waiters.
void ResourceManager::onDownloadFinished(unsigned id, const std::error_condition& error,
                                         const std::shared_ptr<Varnok::Network::FileHandle>& handle) {
    if (!handle) return;
    const ResourcePath& rp = handle->path;
    const std::string full = rp.getFullUrl();
    // A handle without data gets an empty vector, so the code below can dereference bytes without
    // checking.
    std::shared_ptr<std::vector<char>> bytes =
        handle->data ? handle->data : std::make_shared<std::vector<char>>();
    boost::optional<std::string> stale;
    if (handle->stamp) stale = *handle->stamp;

    const auto it = m_loadingUrls.find(full);
    if (it != m_loadingUrls.end() && it->second.id != id && error) {
        // A transfer forgotten by cancelAll or reset that did not bring the file while the URL
        // is being downloaded again (a retry asks for its files anew right after cancelAll): its
        // request is answered by the newer transfer. Answering it with this one's end (usually
        // the stop of the cancel) would report a failure where nothing failed.
        it->second.waiters.emplace(eventOf(handle->needData), Waiter{rp, handle->needData});
        return;
    }
    if (it == m_loadingUrls.end() || it->second.id != id) {
        // A transfer forgotten by cancelAll or reset: only its own request is answered.
        std::map<int, Waiter> own{{eventOf(handle->needData), Waiter{rp, handle->needData}}};
        answerDownload(rp, own, eventOf(handle->needData), error, bytes, &handle->content, stale);
        return;
    }
    Loading& loading = it->second;
    // Resuming needs an error, some received bytes and a resume left. If the first try brings 700
    // bytes and the second 200 before failing, the third starts at offset 900. A try that fails
    // without bringing anything ends the transfer as failed.
    if (error && !bytes->empty() && loading.resumes < kMaxResumes) {
        if (!loading.partial) loading.partial = std::make_shared<std::vector<char>>();
        loading.partial->insert(loading.partial->end(), bytes->begin(), bytes->end());
        ++loading.resumes;
        // The bytes are already copied into partial. This vector is the handle's own, so clearing
        // it empties the handle's data as well.
        bytes->clear();
        startDownload(rp, stale, handle->needData, static_cast<int>(loading.partial->size()), false);
        return;
    }
    // The entry is taken out before the answers go out, so a request for this URL made from then
    // on starts a new transfer and does not wait on a finished one.
    const Loading done = std::move(loading);
    m_loadingUrls.erase(it);
    const boost::any* converted = &handle->content;
    if (!error && done.partial) {
        done.partial->insert(done.partial->end(), bytes->begin(), bytes->end());
        bytes = done.partial;
        converted = nullptr;  // decoded now that the file is whole
    }
    answerDownload(rp, done.waiters, eventOf(handle->needData), error, bytes, converted, stale);
}

// On an error every waiter gets a failure. Otherwise data and AMF waiters are answered here, while
// a file waiter waits for the cache write, since its answer is the path of the written file. The
// converted value belongs to the waiter of downloadEvent; null means that nothing was converted on
// arrival.
void ResourceManager::answerDownload(const ResourcePath& rp, const std::map<int, Waiter>& waiters,
                                     int downloadEvent, const std::error_condition& error,
                                     const std::shared_ptr<std::vector<char>>& bytes,
                                     const boost::any* converted, const boost::optional<std::string>& stale) {
    if (error) {
        Varnok::Log::Logger::getInstance()->write(1, "error_condition: ", error.message());
        for (const auto& [eventId, waiter] : waiters) {
            EventParams params;
            params["url"] = waiter.path.getUrl();
            params["success"] = false;
            params["error_condition"] = error;
            // Data and AMF needs are kept by URL and event id for a retry; a repeated failure
            // overwrites the earlier need. File requests are not recorded.
            if (eventId != BusEvent::kResourceRead)
                m_retryUrls[{waiter.path.getUrl(), eventId}] = waiter.need;
            post(eventId, std::move(params));
        }
        return;
    }

    const std::shared_ptr<cocos2d::CCData> data = cocos2d::CCData::createWithVector(bytes);
    std::vector<std::pair<int, EventParams>> answers;
    const Waiter* fileWaiter = nullptr;
    bool decoded = true;
    for (const auto& [eventId, waiter] : waiters) {
        if (eventId == BusEvent::kResourceRead) {
            fileWaiter = &waiter;
            continue;
        }
        EventParams params;
        params["url"] = waiter.path.getUrl();
        params["success"] = true;
        if (eventId == BusEvent::kResourceDataRead) {
            params["data"] = data;
        } else {
            // Each AMF waiter needs the result of its own convert. If the download was started for
            // plain data and an AMF request joined it, the ids differ and the bytes are decoded
            // here.
            boost::any value =
                converted && eventId == downloadEvent ? *converted : decodeAndConvert(*bytes, waiter.need);
            if (value.empty()) {
                // Bytes that are no AMF3 value are neither answered nor cached.
                decoded = false;
                params["success"] = false;
                params["error_condition"] =
                    Varnok::Network::resourceCondition(Varnok::Network::ReadFileError);
            } else {
                params["amfData"] = std::move(value);
            }
        }
        answers.emplace_back(eventId, std::move(params));
    }

    if (decoded) {
        // The write is queued before the answers go out; a `No` requester is answered by it.
        const ResourcePath& source = fileWaiter ? fileWaiter->path : rp;
        // The need decides whether the end of the write is announced: onWriteFinished posts for a
        // `No` need only. Without a file waiter some other need is passed and the write ends
        // silently; there is at least one waiter, so begin() is valid.
        const ResourcesNeedData need = fileWaiter ? fileWaiter->need : waiters.begin()->second.need;
        m_worker->push(std::make_shared<Engine::Resources::FileCache::Detail::WriteOperation>(
            ResourcePath(getCacheFileName(rp), std::string(), ResourcePath::localCacheBase()), source, data,
            this, need, rp.base, rp.path, rp.query, stale));
    } else if (fileWaiter) {
        // Nothing is written in this case, so no write will answer the file requester and the
        // failure has to be posted here.
        EventParams params;
        params["url"] = fileWaiter->path.getUrl();
        params["success"] = false;
        params["error_condition"] = Varnok::Network::resourceCondition(Varnok::Network::ReadFileError);
        answers.emplace_back(BusEvent::kResourceRead, std::move(params));
    }
    for (auto& answer : answers) post(answer.first, std::move(answer.second));
}

void ResourceManager::onReadFinished(const ReadOperation& operation) {
    const ResourcePath& requested = operation.getRequestPath();
    // Only a failed read from the cache is repeated; a failure under another base is reported to
    // the requester.
    if (!operation.succeeded() && operation.getReadPath().base == ResourcePath::localCacheBase()) {
        // A cached file that cannot be read: every entry naming it goes, and the request is made
        // once more, which misses and downloads.
        m_cacheIndex.removeAllNaming(operation.getReadPath().path);
        request(requested, operation.getNeedData(), false);
        return;
    }
    EventParams params;
    params["url"] = requested.getUrl();
    params["success"] = operation.succeeded();
    const ResourcesNeedData& need = operation.getNeedData();
    if (!operation.succeeded()) {
        params["error_condition"] = Varnok::Network::resourceCondition(Varnok::Network::ReadFileError);
    } else if (need.isNo()) {
        // The url names what was requested, while fullPath names the file that was read, which for
        // a hit is the cached copy.
        params["fullPath"] = operation.getReadPath().getLocalPath();
    } else {
        params[need.isYes() ? "data" : "amfData"] = operation.getResult();
    }
    post(eventOf(need), std::move(params));
}

void ResourceManager::onWriteFinished(const WriteOperation& operation) {
    // Only the cache's own kind of write carries an index entry and a stale file; for another
    // write the cast gives null and the index stays untouched.
    const auto* cacheWrite =
        dynamic_cast<const Engine::Resources::FileCache::Detail::WriteOperation*>(&operation);
    EventParams params;
    params["url"] = operation.getSource().getUrl();
    params["success"] = operation.succeeded();
    if (!operation.succeeded()) {
        params["error_condition"] = Varnok::Network::resourceCondition(Varnok::Network::WriteFileError);
    } else if (cacheWrite) {
        // The entry is added only after a successful write, so a failed one leaves the index as it
        // was. The outdated file is deleted after that, when the index already has the new entry.
        m_cacheIndex.add(cacheWrite->getEntry());
        if (cacheWrite->getStaleFile()) deleteCachedFile(*cacheWrite->getStaleFile());
        params["fullPath"] = operation.getTarget().getLocalPath();
    }
    // Requesters of data were answered when the download ended, so a failed write is not reported
    // to them.
    if (operation.getNeedData().isNo()) post(BusEvent::kResourceRead, std::move(params));
}

void ResourceManager::post(int eventId, EventParams params) {
    Model::getInstance()->post(eventId, params);
}

// The string is turned into a ResourcePath just as in read, so the same string leads to the same
// cache entry.
bool ResourceManager::hasCachedFile(const std::string& path, bool checkFile) const {
    return m_cacheIndex.contains(ResourcePath(path), checkFile);
}

std::string ResourceManager::getCachedPath(const std::string& path) const {
    return m_cacheIndex.getCachedPath(ResourcePath(path));
}

std::string ResourceManager::getCachedNativePath(const ResourcePath& rp) const {
    return m_cacheIndex.getCachedNativePath(rp);
}

ResourcePath ResourceManager::findAnyVersion(const ResourcePath& rp) const {
    return m_cacheIndex.findAnyVersion(rp);
}

boost::optional<Entry> ResourceManager::findCacheEntry(const ResourcePath& rp) const {
    return m_cacheIndex.findEntry(rp);
}

void ResourceManager::removeFromCache(const ResourcePath& rp) {
    m_cacheIndex.remove(rp);
}
