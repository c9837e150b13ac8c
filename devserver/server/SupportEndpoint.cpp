/*
 * Checks a posted support form, encodes its fields as one AMF array and writes that to a numbered
 * file. handleSupportReport tests the form's shape, the forced status, the folder and the byte
 * bound in that order, and the first that stops the report returns its answer, so a malformed or
 * forced one never touches the disk. The folder itself is the only state: folderBytes and
 * storeReport look at it anew for each report.
 */
#include "devserver/server/SupportEndpoint.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

namespace {

const std::set<std::string>& supportFieldNames() {
    static const std::set<std::string> names = {"supportType", "support_ID_number", "nick", "guest",
                                                "email",       "log",               "message", "extra",
                                                "platform",    "language",          "game_version", "idevice"};
    return names;
}

/// The bytes the folder's reports take together.
long long folderBytes(const std::string& folder) {
    long long total = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        const std::string path = folder + "/" + entry->d_name;
        // lstat does not follow a symbolic link, so a link adds nothing, and "." and ".." fall out
        // as directories. Every regular file counts, whatever its name.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
    }
    ::closedir(dir);
    return total;
}

/// Writes the bytes to a new file of the folder, "<n>.amf" with the first free n up to the bound;
/// the n, or 0.
int storeReport(const std::string& folder, const std::string& bytes) {
    for (int n = 1; n <= kSupportReportsKept; ++n) {
        const std::string path = folder + "/" + std::to_string(n) + ".amf";
        // O_EXCL makes finding a free number and claiming it one step, so a stored report is never
        // overwritten. With 1.amf and 3.amf present, the next report becomes 2.amf.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return 0;
        }
        std::size_t written = 0;
        // write may take fewer bytes than asked, so each turn goes on from the offset reached.
        while (written < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (w <= 0) break;
            written += static_cast<std::size_t>(w);
        }
        const bool ok = written == bytes.size() && ::close(fd) == 0;
        // A partial file is removed, which also frees its number.
        if (!ok) {
            ::unlink(path.c_str());
            return 0;
        }
        return n;
    }
    return 0;
}

}  // namespace

SupportOutcome handleSupportReport(const servernet::HttpRequest& request, const std::string& dataDir,
                                   int forcedStatus) {
    SupportOutcome out;
    std::set<std::string> seen;
    bool wellFormed = request.method == "POST" && !request.parts.empty();
    for (const servernet::MultipartField& part : request.parts) {
        if (!wellFormed) break;
        // The order matters: insert runs only for a known name, and its false result for a repeat
        // refuses the whole form.
        wellFormed = !part.fileName && supportFieldNames().count(part.name) && seen.insert(part.name).second;
    }
    if (!wellFormed) {
        out.status = 400;
        out.body = "Bad report";
        out.logLine = "support report refused (" + std::to_string(request.parts.size()) + " parts)";
        return out;
    }
    if (forcedStatus != 0) {
        out.status = forcedStatus;
        out.body = "Forced";
        out.logLine = "support report answered " + std::to_string(forcedStatus) + " (not stored)";
        return out;
    }
    core::Amf report(core::AmfKind::Array);
    std::string guest = "?";
    for (const servernet::MultipartField& part : request.parts) {
        report[part.name] = part.data;
        // Reduced to two fixed words because it goes into the log line; "?" stays when the form
        // has no such field.
        if (part.name == "guest") guest = part.data == "true" ? "true" : "false";
    }
    const std::vector<std::uint8_t> encoded = report.encodeToVector();
    const std::string bytes(encoded.begin(), encoded.end());
    const std::string folder = dataDir + "/support";
    // The empty test comes first, or mkdir would be tried on "/support" at the file system's root.
    if (dataDir.empty() || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        out.status = 500;
        out.body = "Not stored";
        out.logLine = "support report not stored";
        return out;
    }
    // A report that lands exactly on the bound is still stored. 0 stands for both a full folder
    // and a failed write.
    const int n = folderBytes(folder) + static_cast<long long>(bytes.size()) > kSupportFolderBytes
                      ? 0
                      : storeReport(folder, bytes);
    if (n == 0) {
        out.status = 500;
        out.body = "Not stored";
        out.logLine = "support report not stored";
        return out;
    }
    out.status = 200;
    out.body = "OK";
    out.logLine = "support report " + std::to_string(n) + " size " + std::to_string(bytes.size()) + " guest " + guest;
    return out;
}

}  // namespace qm::devserver
