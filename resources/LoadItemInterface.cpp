/*
 * Tracks the outstanding requests and the progress of one loading step. Requests enter the list
 * through insertRequest() and leave it when their file is loaded or skipped, while separate
 * counters record what is done.
 */
#include "resources/LoadItemInterface.h"

#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"

LoadItemInterface::LoadItemInterface(const std::string& caption, bool throttled,
                                     boost::optional<std::string> message,
                                     boost::optional<std::string> laterLabel, bool skipFailures)
    : m_caption(caption),
      m_throttled(throttled),
      m_message(std::move(message)),
      m_laterLabel(std::move(laterLabel)),
      m_skipFailures(skipFailures) {}

void LoadItemInterface::onFileLoaded(const std::string& url, const LoadedData&,
                                     const boost::optional<std::size_t>& size) {
    ++m_filesDone;
    // A file that arrives without a size counts as a file but adds no bytes.
    if (size) m_bytesDone += *size;
    removeRequest(url);
}

void LoadItemInterface::onFileFailed(const std::error_condition& error, const std::string& url, bool skip) {
    // A skipped file counts as done, so the step can still reach its file total.
    if (skip) {
        ++m_filesDone;
        removeRequest(url);
        return;
    }
    // Only the first failure is posted, however many follow. The failed request stays in the list.
    if (m_failureReported) return;
    m_failureReported = true;
    Model::getInstance()->post(BusEvent::kLoadItemFailed,
                               EventParams{{"url", url}, {"error_condition", error}});
}

void LoadItemInterface::addRequest(const LoadFileInfo& request, bool front, bool keepTotals) {
    insertRequest(request, front);
    // The totals cover only requests still listed. With 3 files, 1 of them done, adding one
    // recounts to 3, not 4; keepTotals leaves the earlier totals standing.
    if (!keepTotals) updateTotals();
}

void LoadItemInterface::insertRequest(const LoadFileInfo& request, bool front) {
    if (front)
        m_requests.push_front(request);
    else
        m_requests.push_back(request);
}

void LoadItemInterface::updateTotals() {
    m_totalFiles = m_requests.size();
    std::size_t bytes = 0;
    for (const auto& request : m_requests)
        if (request.size) bytes += static_cast<std::size_t>(*request.size);
    // A sum of 0 means no sizes are known; getBytesDone() then gives none as well.
    m_totalBytes = bytes != 0 ? boost::optional<std::size_t>(bytes) : boost::none;
}

void LoadItemInterface::removeRequest(const std::string& url) {
    // Removes every request with this name, so duplicates go together.
    m_requests.remove_if([&](const LoadFileInfo& request) { return request.name == url; });
}

boost::optional<LoadFileInfo> LoadItemInterface::findRequest(const std::string& url) const {
    for (const auto& request : m_requests)
        if (request.name == url) return request;
    return boost::none;
}

boost::optional<std::size_t> LoadItemInterface::getBytesDone() const {
    if (!m_totalBytes) return boost::none;
    return m_bytesDone;
}

// Resets only the done counters; requests, totals and the failure flag stay.
void LoadItemInterface::resetProgress() {
    m_filesDone = 0;
    m_bytesDone = 0;
}
