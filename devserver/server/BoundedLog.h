#pragma once
// A log file of bounded size: a line that would take it past its bound first moves it to
// "<path>.1", the older files one place up to "<path>.<kept>" and the oldest dropped, so that the
// files hold at most (kept + 1) x the bound (a single line longer than the bound fills a file of
// its own). Owner-only; the appends of several threads are serialised.

#include <mutex>
#include <string>

namespace qm::devserver {

class BoundedLog {
public:
    BoundedLog(std::string path, long long maxBytes, int keptFiles);
    ~BoundedLog();
    BoundedLog(const BoundedLog&) = delete;
    BoundedLog& operator=(const BoundedLog&) = delete;

    /// Appends the line and a newline; false when it cannot be written whole.
    bool append(const std::string& line);
    const std::string& path() const { return m_path; }

    /// Moves "<path>.<n>" to "<path>.<n + 1>" from the oldest kept down, dropping
    /// "<path>.<kept>", then the file itself to "<path>.1". False when the file could not be
    /// moved.
    static bool rotate(const std::string& path, int keptFiles);

private:
    bool openFile();

    std::mutex m_mutex;
    std::string m_path;
    long long m_maxBytes;
    int m_keptFiles;
    int m_fd = -1;
    long long m_size = 0;
};

}  // namespace qm::devserver
