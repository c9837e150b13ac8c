#pragma once
// The view of a loading phase (the login module's loading page): the current step with its
// totals, then its progress.

#include <cstddef>
#include <string>

#include <boost/optional.hpp>

class LoadViewInterface {
public:
    /// A step begins: its caption and totals, nothing done yet. A throttled step also shows the
    /// message and a "later" button with the label (the view's defaults when absent) whose
    /// press posts bus event 384.
    virtual void showStep(const std::string& caption, std::size_t totalFiles,
                          const boost::optional<std::size_t>& totalBytes, bool throttled,
                          const boost::optional<std::string>& message,
                          const boost::optional<std::string>& laterLabel) = 0;
    /// Files done, and bytes done when the step has a byte total.
    virtual void showProgress(std::size_t filesDone, const boost::optional<std::size_t>& bytesDone) = 0;
    virtual ~LoadViewInterface() = default;
};
