#pragma once
// What a loading phase shows its progress on (the login module's loading page).

#include <cstddef>
#include <string>

#include <boost/optional.hpp>

class LoadViewInterface {
public:
    /// A new step: its caption, its number of files, the byte total when known, whether it is
    /// throttled, and the message and "later" button label of a throttled step.
    virtual void showStep(const std::string& caption, std::size_t totalFiles,
                          const boost::optional<std::size_t>& totalBytes, bool throttled,
                          const boost::optional<std::string>& message,
                          const boost::optional<std::string>& laterLabel) = 0;
    /// Progress of the current step: files done and, when the step knows sizes, bytes done.
    virtual void showProgress(std::size_t filesDone, const boost::optional<std::size_t>& bytesDone) = 0;
    virtual ~LoadViewInterface() = default;
};
