/*
 * Drives downloads from a map of pending files: start and retry turn its entries into requests,
 * and a finished file passes through its entry's apply function. An entry is erased only once that
 * function has returned normally, so whatever is left in the map is what a retry has to fetch.
 * Entries belong in the map before start, because adding one makes no request by itself.
 */
#include "resources/AmfLoaderBase.h"

#include <exception>
#include <utility>

#include "core/log/Logger.h"
#include "net/errors/NetworkErrors.h"

namespace {

// Brings every kind of loaded data to the one argument type of an apply function; a blank result
// becomes an empty any.
struct ToAny : boost::static_visitor<boost::any> {
    boost::any operator()(const boost::blank&) const { return boost::any(); }
    boost::any operator()(const std::shared_ptr<cocos2d::CCData>& bytes) const { return boost::any(bytes); }
    boost::any operator()(const boost::any& value) const { return value; }
};

}  // namespace

AmfLoaderBase::AmfLoaderBase(const std::string& caption)
    : LoadItemInterface(caption, false, boost::none, boost::none, false) {
    m_loaders.max_load_factor(1.0f);
}

void AmfLoaderBase::start() {
    for (const auto& entry : m_loaders)
        insertRequest(LoadFileInfo(entry.first, entry.second.needData), false);
    updateTotals();
}

void AmfLoaderBase::onFileLoaded(const std::string& url, const LoadedData& data,
                                 const boost::optional<std::size_t>& size) {
    const auto it = m_loaders.find(url);
    if (it != m_loaders.end()) {
        // A copy, so the running function survives even if it changes m_loaders.
        const ApplyFunction apply = it->second.apply;
        bool failed = false;
        std::string error;
        try {
            if (apply) apply(boost::apply_visitor(ToAny(), data), url);
        } catch (const std::exception& e) {
            failed = true;
            error = e.what();
        } catch (...) {
            failed = true;
            error = "unknown error";
        }
        if (failed) {
            Varnok::Log::Logger::getInstance()->write(1, "AmfLoaderBase::onFileLoaded", url + ": " + error);
            // Returns without the base class's onFileLoaded, so a file whose result could not be
            // applied is not counted as loaded.
            onFileFailed(Varnok::Network::resourceCondition(Varnok::Network::ReadFileError), url,
                         m_skipFailures);
            return;
        }
        // Erased by key, since the apply call may have altered the map and invalidated the
        // iterator.
        m_loaders.erase(url);
    }
    LoadItemInterface::onFileLoaded(url, data, size);
}

bool AmfLoaderBase::retry() {
    if (m_loaders.empty()) return false;
    clearFailureReported();
    resetProgress();
    // Old requests go first, so that only entries still pending are requested again.
    m_requests.clear();
    for (const auto& entry : m_loaders)
        insertRequest(LoadFileInfo(entry.first, entry.second.needData), false);
    updateTotals();
    return true;
}

void AmfLoaderBase::addEntry(const boost::optional<std::string>& url, ParseFunction parse,
                             ApplyFunction apply) {
    if (!url) return;
    m_loaders.emplace(*url, LoaderEntry{ResourcesNeedData::Amf{std::move(parse)}, std::move(apply)});
}
