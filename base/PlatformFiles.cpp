/*
 * Finds the program's folders, reads whole files and converts text between UTF-8 and UTF-16. The
 * resource root set by setResourcePath is shared state: getFullPath builds on it, and
 * getWritablePath falls back to it when no data folder can be made. The data folder comes from
 * XDG_DATA_HOME or the home folder, with relative values resolved against the working folder at
 * the time of the call.
 */
#include "base/PlatformFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Platform {
namespace {

// A local static, so the string exists at first use, even from another file's static initialiser.
// It is empty until setResourcePath is called.
std::string& resourceRoot() {
    static std::string root;
    return root;
}

// mkdir -p; 0 when the folder exists afterwards, else the error number of the failure.
int makeFolders(const std::string& path) {
    if (path.empty()) return ENOENT;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    std::string::size_type pos = 0;
    while (true) {
        // Searching from pos + 1 steps over a leading "/": "/a/b" gives "/a", then the whole path
        // once no further "/" is found.
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (!part.empty() && ::stat(part.c_str(), &st) != 0) {
            // EEXIST is accepted because another process may create the folder between the stat
            // and the mkdir.
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        }
        if (pos == std::string::npos) break;
    }
    // Looks again at the end, since what EEXIST reported may be a file and not a folder.
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The working folder, "" when it cannot be read.
std::string workingFolder() {
    std::string buf(4096, '\0');
    // Doubles the buffer from 4096 bytes while the path does not fit; the last size tried is 2
    // MiB.
    while (::getcwd(&buf[0], buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return std::string();
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

std::string homeFolder() {
    const std::string home = absoluteFromWorkingFolder(std::getenv("HOME"));
    if (!home.empty()) return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buf[4096];
    // The user database is asked only when HOME gives nothing, and only an absolute folder is
    // accepted from it.
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return result->pw_dir;
    return std::string();
}

}  // namespace

std::string absoluteFromWorkingFolder(const char* path) {
    if (path == nullptr || path[0] == '\0') return std::string();
    if (path[0] == '/') return path;
    const std::string cwd = workingFolder();
    if (cwd.empty()) return std::string();
    // In "/srv", "./data" becomes "/srv/data" and "." becomes "/srv". A ".." is kept as it stands.
    std::string relative = path;
    while (relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
    if (relative == ".") relative.clear();
    if (relative.empty()) return cwd;
    return cwd + (cwd.back() == '/' ? "" : "/") + relative;
}

void makeHomeVariablesAbsolute() {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        // Unset, empty and already absolute values are left alone. A relative one is fixed to the
        // present working folder, so a later change of folder cannot alter its meaning; if that
        // folder cannot be read the value stays.
        if (value == nullptr || value[0] == '\0' || value[0] == '/') continue;
        const std::string absolute = absoluteFromWorkingFolder(value);
        if (!absolute.empty()) ::setenv(name, absolute.c_str(), 1);
    }
}

void setResourcePath(const std::string& path) {
    // Trailing slashes go, so that callers can add their own, but a lone "/" is kept.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    resourceRoot() = p;
}

const std::string& getResourcePath() {
    return resourceRoot();
}

std::string getExecutableFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buf, static_cast<std::size_t>(n));
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string getFullPath(const std::string& relativePath) {
    const std::string& root = resourceRoot();
    if (root.empty() || relativePath.find(root) != std::string::npos) return relativePath;
    if (root == "/") return root + relativePath;
    return root + "/" + relativePath;
}

namespace {

// $XDG_DATA_HOME, else the home folder's .local/share, without a trailing "/"; "" when neither is
// known.
std::string dataBase() {
    // The result is only worked out here; nothing is created, and the folder may not exist yet.
    std::string base;
    const std::string xdg = absoluteFromWorkingFolder(std::getenv("XDG_DATA_HOME"));
    if (!xdg.empty()) {
        base = xdg;
    } else {
        std::string home = homeFolder();
        if (!home.empty()) base = home + (home.back() == '/' ? "" : "/") + ".local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string getWritablePath() {
    const std::string base = dataBase();
    // Creates the base folder but not the program's own folder inside it. A base of "/" is turned
    // into "" so that the result does not begin with two slashes.
    if (!base.empty() && makeFolders(base) == 0) return (base == "/" ? "" : base) + "/Varnok/";
    const std::string& root = resourceRoot();
    if (root.empty()) return "writable/";  // no root yet: beside the working folder, never "/writable/"
    return (root == "/" ? "" : root) + "/writable/";
}

DataFolderProblem getDataFolderProblem() {
    DataFolderProblem problem;
    // Makes the folder as getWritablePath does, so an error here is the case in which that one
    // falls back. Callers should test error, not folder: an empty folder comes both with 0, when
    // all is well, and with ENOENT, when no base is known.
    problem.folder = dataBase();
    if (problem.folder.empty()) {
        problem.error = ENOENT;
        return problem;
    }
    problem.error = makeFolders(problem.folder);
    if (problem.error == 0) problem.folder.clear();
    return problem;
}

std::string getWritablePathForCache() {
    return getWritablePath();
}

std::unique_ptr<unsigned char[]> getFileData(const char* path, const char* mode, std::size_t* size) {
    if (!path || !mode) return nullptr;
    std::FILE* f = std::fopen(path, mode);
    if (!f) return nullptr;
    struct stat st;
    // Opening a folder for reading can succeed on Linux, so anything that is not a regular file is
    // turned away before its length is asked for.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> data(new unsigned char[static_cast<std::size_t>(length) + 1]);
    std::size_t got = length > 0 ? std::fread(data.get(), 1, static_cast<std::size_t>(length), f) : 0;
    std::fclose(f);
    // Reports the bytes really read, which may be fewer than the measured length. The array's one
    // extra byte is neither set nor counted.
    if (size) *size = got;
    return data;
}

std::unique_ptr<unsigned char[]> getFileData(const std::string& path, const char* mode, std::size_t* size) {
    return getFileData(path.c_str(), mode, size);
}

}  // namespace Platform

std::u16string utf8ToUtf16(const std::string& text, int maxLength) {
    std::u16string out;
    const std::size_t n = text.size();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    // A maxLength of zero or less means no limit: zero skips the check in the loop, and a negative
    // value becomes a huge size there. The limit counts UTF-16 units, not bytes.
    out.reserve(maxLength > 0 && static_cast<std::size_t>(maxLength) < n ? static_cast<std::size_t>(maxLength)
                                                                         : n);
    std::size_t i = 0;
    // A leading byte order mark is dropped.
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) i = 3;
    // Reads past the end as 0, so a sequence cut short still yields a character: a final 0xD0 on
    // its own gives U+0400.
    auto at = [&](std::size_t k) -> unsigned { return k < n ? s[k] : 0u; };
    for (; i < n; ++i) {
        if (maxLength != 0 && out.size() >= static_cast<std::size_t>(maxLength)) break;
        const unsigned b = s[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
        } else if (b < 0xC0) {
            // a continuation byte met on its own: skipped
        } else if (b < 0xE0) {
            // The mask drops the lead byte's marker bits: 0xD0 0x96 gives 0x400 | 0x16 = U+0416.
            out.push_back(static_cast<char16_t>(((b << 6) & 0x7FF) | (at(i + 1) & 0x3F)));
        } else if (b < 0xF0) {
            // The cast's mask removes the marker here: 0xE2 0x82 0xAC gives 0xE20AC, cut to
            // U+20AC.
            out.push_back(static_cast<char16_t>(
                ((b << 12) | ((at(i + 1) << 6) & 0xFFF) | (at(i + 2) & 0x3F)) & 0xFFFF));
        } else if (b < 0xF8) {
            out.push_back(u'?');
        }
        // 0xF8-0xFF: skipped. The "next" bytes are not consumed: they are met again and skipped
        // as continuation bytes (or taken as they are when they are not).
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    // One unit takes at most three bytes, so the string does not grow again in the loop.
    out.reserve(text.size() * 3);
    for (char16_t c : text) {
        const unsigned u = c;
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            // The reverse of the two-byte case above: U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 |
            // 0x16 = 0x96.
            out.push_back(static_cast<char>(0xC0 | ((u >> 6) & 0x1F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}
