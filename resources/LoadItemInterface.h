#pragma once
// One step of a loading phase: a caption for the view, the file requests still to do, progress
// counters and a few flags. The load controller drives it through its virtual operations;
// concrete steps add their requests in start() and consume the results in onFileLoaded().
// Main thread only.

#include <cstddef>
#include <list>
#include <string>
#include <system_error>

#include <boost/optional.hpp>
#include <boost/range/any_range.hpp>

#include "resources/LoadFileInfo.h"
#include "resources/LoadedData.h"

class LoadItemInterface {
public:
    using Requests = boost::any_range<const LoadFileInfo, boost::forward_traversal_tag, const LoadFileInfo&,
                                      std::ptrdiff_t>;

    LoadItemInterface(const std::string& caption, bool throttled, boost::optional<std::string> message,
                      boost::optional<std::string> laterLabel, bool skipFailures);
    virtual ~LoadItemInterface();

    /// Called once when the controller takes the step from its queue: add the requests here
    /// (or do all the work at once). Base: nothing.
    virtual void start();
    /// Called once when the controller finds the step finished. Base: nothing.
    virtual void onAllLoaded();
    virtual const std::string& getCaption() const;
    /// One file is in: counts it (and its declared size) and removes its requests. An override
    /// uses the data, then calls the base.
    virtual void onFileLoaded(const std::string& url, const LoadedData& data,
                              const boost::optional<std::size_t>& size);
    /// One file failed. With skip set it counts as done; otherwise the step posts bus event 280
    /// {"url", "error_condition"} once and waits with the request kept.
    virtual void onFileFailed(const std::error_condition& error, const std::string& url, bool skip);
    /// After a failure that may not be skipped: true when the step has prepared another attempt.
    /// Base: false.
    virtual bool retry();

    /// Inserts a request (first or last), then recounts the totals unless keepTotals.
    void addRequest(const LoadFileInfo& request, bool front, bool keepTotals);
    /// Inserts a request without recounting.
    void insertRequest(const LoadFileInfo& request, bool front);
    /// Totals from the request list: files, and bytes when their declared sum is not 0.
    void updateTotals();
    /// Removes every request with the text.
    void removeRequest(const std::string& url);
    /// The first request with the text (compared byte for byte).
    boost::optional<LoadFileInfo> findRequest(const std::string& url) const;
    /// The pending requests in order, without copying.
    Requests getRequests() const;
    /// All files done, or aborted.
    bool isFinished() const;
    /// The bytes done when the step has a byte total.
    boost::optional<std::size_t> getBytesDone() const;
    void resetProgress();
    void clearFailureReported() { m_failureReported = false; }
    void abort() { m_aborted = true; }
    /// Marks the whole step to be skipped when it becomes current (its "background flag").
    void setSkip(bool skip) { m_skip = skip; }

    bool isThrottled() const { return m_throttled; }
    bool isSkip() const { return m_skip; }
    bool isSkipFailures() const { return m_skipFailures; }
    std::size_t getFilesDone() const { return m_filesDone; }
    std::size_t getTotalFiles() const { return m_totalFiles; }
    const boost::optional<std::size_t>& getTotalBytes() const { return m_totalBytes; }
    const boost::optional<std::string>& getMessage() const { return m_message; }
    const boost::optional<std::string>& getLaterLabel() const { return m_laterLabel; }
    bool isAborted() const { return m_aborted; }
    bool isFailureReported() const { return m_failureReported; }

protected:
    std::list<LoadFileInfo> m_requests;
    std::string m_caption;
    bool m_throttled;
    boost::optional<std::string> m_message;
    boost::optional<std::string> m_laterLabel;
    bool m_aborted = false;
    std::size_t m_filesDone = 0;
    std::size_t m_bytesDone = 0;
    std::size_t m_totalFiles = 0;
    boost::optional<std::size_t> m_totalBytes;
    bool m_failureReported = false;
    bool m_skipFailures;
    bool m_skip = false;
};
