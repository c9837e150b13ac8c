#pragma once
// One step of a loading phase: a caption, the file requests and the progress counters.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <system_error>

#include <boost/any.hpp>
#include <boost/blank.hpp>
#include <boost/optional.hpp>
#include <boost/variant.hpp>

#include "resources/LoadFileInfo.h"

namespace cocos2d {
class CCData;
}

/// What a step receives for a loaded file: nothing (availability only), the file's bytes, or the
/// value made from its AMF3 decoding.
using LoadedData = boost::variant<boost::blank, std::shared_ptr<cocos2d::CCData>, boost::any>;

class LoadItemInterface {
public:
    LoadItemInterface(const std::string& caption, bool throttled, boost::optional<std::string> message,
                      boost::optional<std::string> laterLabel, bool skipFailures);
    virtual ~LoadItemInterface() = default;

    /// Called once when the controller takes the step from its queue: the step adds its requests.
    virtual void start() {}
    /// Called once when the controller finds the step finished.
    virtual void onAllLoaded() {}
    virtual const std::string& getCaption() const { return m_caption; }
    /// Counts the file as done and drops its request.
    virtual void onFileLoaded(const std::string& url, const LoadedData& data,
                              const boost::optional<std::size_t>& size);
    /// A failed file: counted as done when skip is set; otherwise bus event 280 once per step.
    virtual void onFileFailed(const std::error_condition& error, const std::string& url, bool skip);
    /// Prepares another attempt after a failure; false when the step cannot try again.
    virtual bool retry() { return false; }

    /// Inserts the request (front or back), then recomputes the totals unless keepTotals is set.
    void addRequest(const LoadFileInfo& request, bool front, bool keepTotals);
    void insertRequest(const LoadFileInfo& request, bool front);
    void updateTotals();
    void removeRequest(const std::string& url);
    boost::optional<LoadFileInfo> findRequest(const std::string& url) const;
    const std::list<LoadFileInfo>& getRequests() const { return m_requests; }

    bool isFinished() const { return m_filesDone == m_totalFiles || m_aborted; }
    boost::optional<std::size_t> getBytesDone() const;
    void resetProgress();
    void clearFailureReported() { m_failureReported = false; }
    void abort() { m_aborted = true; }
    void setSkip(bool skip) { m_skip = skip; }

    bool isThrottled() const { return m_throttled; }
    bool isSkip() const { return m_skip; }
    bool isSkipFailures() const { return m_skipFailures; }
    std::size_t getFilesDone() const { return m_filesDone; }
    std::size_t getTotalFiles() const { return m_totalFiles; }
    const boost::optional<std::size_t>& getTotalBytes() const { return m_totalBytes; }
    const boost::optional<std::string>& getMessage() const { return m_message; }
    const boost::optional<std::string>& getLaterLabel() const { return m_laterLabel; }

private:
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
