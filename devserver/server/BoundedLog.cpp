/*
 * Appends lines to one file and moves that file aside when the next line would take it past the
 * bound. The file is opened by the first append and again after a rotation, and an open that
 * failed is tried again by the next append. The size counted in memory starts from the size found
 * at opening, so the bound also holds for a file left by an earlier run.
 */
#include "devserver/server/BoundedLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace qm::devserver {

BoundedLog::BoundedLog(std::string path, long long maxBytes, int keptFiles)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_keptFiles(keptFiles < 1 ? 1 : keptFiles) {}

BoundedLog::~BoundedLog() {
    if (m_fd >= 0) ::close(m_fd);
}

bool BoundedLog::rotate(const std::string& path, int keptFiles) {
    // Going from the highest number down keeps a rename from overwriting a file not yet moved:
    // with 3 kept, ".2" replaces ".3", then ".1" becomes ".2".
    for (int n = keptFiles - 1; n >= 1; --n) {
        const std::string from = path + "." + std::to_string(n);
        // A missing older file leaves a gap that closes as the files move up.
        if (::rename(from.c_str(), (path + "." + std::to_string(n + 1)).c_str()) != 0) continue;
    }
    return ::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

bool BoundedLog::openFile() {
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        m_size = st.st_size;
        return true;
    }
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return false;
}

bool BoundedLog::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string text = line + "\n";
    if (m_fd < 0 && !openFile()) return false;
    if (m_size > 0 && m_size + static_cast<long long>(text.size()) > m_maxBytes) {
        ::close(m_fd);
        m_fd = -1;
        rotate(m_path, m_keptFiles);
        if (!openFile()) return false;
        // A file that could not be moved aside is not written past its bound.
        if (m_size > 0 && m_size + static_cast<long long>(text.size()) > m_maxBytes) return false;
    }
    const ssize_t written = ::write(m_fd, text.data(), text.size());
    if (written > 0) m_size += written;
    return written == static_cast<ssize_t>(text.size());
}

}  // namespace qm::devserver
