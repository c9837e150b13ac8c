#pragma once
// File utilities on top of the C library. Paths are UTF-8 with "/" separators.

#include <cstddef>
#include <memory>
#include <string>

namespace cocos2d {
class CCData;
}

namespace Utils {

/// True when the name is a relative path that cannot leave the folder it is joined onto: not
/// empty, not absolute, no ".." part, no zero byte.
bool isSafeRelativePath(const std::string& relativePath);

/// The cache root joined with the relative path; the empty text when the name is refused
/// (see isSafeRelativePath), when no cache root is set, or when the result would not stay
/// under the cache root. Every name that comes from outside goes through here.
std::string cachePath(const std::string& relativePath);

/// Writes the bytes to cachePath(relativePath), creating missing folders. Returns the full path
/// written, or the empty text when the name is refused (nothing written) or writing failed.
std::string writeFile(const std::string& relativePath, std::shared_ptr<cocos2d::CCData> data);
std::string writeFile(const std::string& relativePath, const void* bytes, std::size_t length);

/// True when the path is a regular file that can be opened for reading.
bool fileExists(const std::string& path);
/// The C library's remove: 0 on success.
int removeFile(const std::string& path);
/// Creates every missing folder along the path: 0 on success, -1 on failure (errno set;
/// ENOTDIR when a part exists and is not a folder).
int createDirectories(const std::string& path, int mode);
/// Removes the path with everything below it, then creates it as one empty folder. Errors are
/// ignored.
void recreateDirectory(std::string path);

}  // namespace Utils
