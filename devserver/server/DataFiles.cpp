/*
 * Saves records so that they outlast a crash, and tells files in the data folder apart by their
 * names alone.
 */
#include "devserver/server/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace qm::devserver {

bool writeDurably(const std::string& dir, const std::string& name, const core::Amf& value) {
    if (!value.saveToFile(dir + "/" + name, 0600)) return false;
    // The new name is an entry of the folder, so syncing the file's contents alone would not
    // secure it. On false from here on, the new file may already be in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const bool ok = ::fsync(dirFd) == 0;
    ::close(dirFd);
    return ok;
}

bool listFolder(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Names are added to what the vector already holds, in the order readdir gives them.
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return true;
}

int numberOfName(const std::string& name, const std::string& prefix) {
    // The 5 is ".amf" plus at least one digit.
    if (name.size() < prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".amf") != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - 4 - prefix.size());
    // Nine digits at most keep the value within int for atoi. "0.amf" also gives 0, just like a
    // name that does not match.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(digits.c_str());
}

bool isTemporary(const std::string& name, const std::string& of) {
    if (name.size() < 6 || name[0] != '.') return false;
    const std::size_t tmp = name.find(".tmp", 1);
    if (tmp == std::string::npos) return false;
    // In ".7.amf.tmpX" the mark is at 6, so the 5 characters from 1, "7.amf", are compared with
    // `of`.
    return of.empty() || name.compare(1, tmp - 1, of) == 0;
}

std::string earlierRunSign(const std::string& dataDir) {
    for (const char* name : {"ca", "devserver.lock", "accounts.imported", "accounts.amf.imported",
                             "auction.imported", "clans.amf.imported"})
        if (::access((dataDir + "/" + name).c_str(), F_OK) == 0) return name;
    return {};
}

}  // namespace qm::devserver
