/*
 * Maps relative names to paths below the cache root and does the file and folder work behind them.
 * A write goes through a fixed chain: the name is checked as text, joined to the root, checked
 * again in normalised form, its parent folders are made, and then the bytes go out. The functions
 * for testing, removing and creating take their path as given, without that check, so a caller
 * with a relative name runs it through the cache path step first.
 */
#include "core/utils/FileUtils.h"

#include "base/CCData.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Utils {

namespace fs = std::filesystem;

bool isSafeRelativePath(const std::string& relativePath) {
    if (relativePath.empty()) return false;
    if (relativePath.find('\0') != std::string::npos) return false;
    if (relativePath[0] == '/' || relativePath[0] == '\\') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = relativePath.find_first_of("/\\", start);
        const std::string part =
            relativePath.substr(start, p == std::string::npos ? std::string::npos : p - start);
        // Just a whole part equal to ".." is refused: "a/../b" and "a\..\b" fail, "a..b/c" passes.
        if (part == "..") return false;
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return true;
}

std::string cachePath(const std::string& relativePath) {
    if (!isSafeRelativePath(relativePath)) return std::string();
    const std::string root = cacheRoot();
    if (root.empty()) return std::string();
    // Nothing is put between the two, so the root must end in a slash: "/c" and "x" give "/cx",
    // refused below.
    const std::string full = root + relativePath;
    // The joined path must still lie below the root.
    std::string normRoot = fs::path(root).lexically_normal().string();
    const std::string normFull = fs::path(full).lexically_normal().string();
    if (normRoot.empty()) return std::string();
    // With the slash the comparison ends at a folder boundary; "/c" would otherwise also match
    // "/cache2/x".
    if (normRoot.back() != '/') normRoot += '/';
    // A name such as "." that normalises to the root itself is refused too, by the size test.
    if (normFull.size() <= normRoot.size() || normFull.compare(0, normRoot.size(), normRoot) != 0)
        return std::string();
    return full;
}

std::string writeFile(const std::string& relativePath, std::shared_ptr<cocos2d::CCData> data) {
    if (!data) return std::string();
    return writeFile(relativePath, data->getBytes(), data->getSize());
}

std::string writeFile(const std::string& relativePath, const void* bytes, std::size_t length) {
    const std::string full = cachePath(relativePath);
    if (full.empty()) return std::string();
    // Null bytes with length 0 are accepted and produce an empty file.
    if (!bytes && length > 0) return std::string();
    const std::size_t sep = lastPathSeparator(full);
    // A failure here shows up in the fopen below, which cannot open a file in a missing folder.
    createDirectories(sep == std::string::npos ? std::string() : full.substr(0, sep), 0777);
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) return std::string();
    const std::size_t written = length ? std::fwrite(bytes, 1, length, f) : 0;
    std::fclose(f);
    return written == length ? full : std::string();
}

bool fileExists(const std::string& path) {
    // Opened without blocking (a FIFO would wait for a writer) and only a regular file counts:
    // a folder opens for reading on Linux but is no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

int removeFile(const std::string& path) {
    return std::remove(path.c_str());
}

namespace {

int makeOneDirectory(const std::string& path, int mode) {
    // An empty path or a drive prefix such as "C:" counts as already there.
    if (path.empty() || path.back() == ':') return 0;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : -1;
    }
    if (S_ISDIR(st.st_mode)) return 0;
    errno = ENOTDIR;
    return -1;
}

}  // namespace

int createDirectories(const std::string& path, int mode) {
    const std::string copy(path);
    // For "a/b/c" the loop makes "a" and "a/b"; the call after it makes the full path.
    for (std::size_t p = copy.find('/'); p != std::string::npos; p = copy.find('/', p + 1)) {
        const std::string prefix = copy.substr(0, p);
        // A leading slash gives an empty prefix and a doubled one a prefix ending in "/"; neither
        // names a new folder.
        if (prefix.empty() || prefix.back() == '/') continue;
        if (makeOneDirectory(prefix, mode) != 0) return -1;
    }
    return makeOneDirectory(copy, mode);
}

void recreateDirectory(std::string path) {
    std::error_code ec;
    // The status of a link itself is read, so a link whose target is gone is still found and
    // removed.
    if (fs::exists(fs::symlink_status(path, ec))) {
        fs::remove_all(path, ec);
        if (ec) return;
    }
    fs::create_directory(path, ec);
}

}  // namespace Utils
