#pragma once
// Files, paths and text encoding (Linux form).
//
// On Linux:
//  - paths keep "/" separators; nothing is converted to backslashes;
//  - the resource root is the executable's folder, set by the shell at start-up
//    (Platform::setResourcePath(Platform::getExecutableFolder()));
//  - the writable folder is $XDG_DATA_HOME (else ~/.local/share) + "/Varnok/", relative values
//    read against the working folder, with the fallback resource root + "/writable/";
//  - wide text is std::u16string of 16-bit code units (never 32-bit wchar_t).
//
// getFileData, getFullPath and the conversions are safe from any thread once the resource
// root was set (at start-up, before other threads exist).

#include <cstddef>
#include <memory>
#include <string>

namespace Platform {

/// Stores the process-wide resource root. Trailing "/" are dropped (except for "/" itself).
void setResourcePath(const std::string& path);

/// The resource root as stored ("" until set).
const std::string& getResourcePath();

/// Folder of the running executable (from /proc/self/exe), without trailing "/"; "" when unknown.
std::string getExecutableFolder();

/// The path unchanged when the resource root is empty or the path already contains the root
/// anywhere in it; otherwise root + "/" + path.
std::string getFullPath(const std::string& relativePath);

/// $XDG_DATA_HOME (else $HOME/.local/share) + "/Varnok/", a relative value read against the
/// working folder; the base folder is created when missing. Without HOME, the account's home
/// folder. When none can be obtained or created: resource root + "/writable/". Always ends with "/".
std::string getWritablePath();

/// Why getWritablePath falls back to the resource root's "writable/": the data folder
/// ($XDG_DATA_HOME, else $HOME/.local/share) that could not be made, "" when no home is known,
/// and the error number (ENOENT without a home). Error 0 and no folder while the data folder can
/// be made. Makes the folder as getWritablePath does.
struct DataFolderProblem {
    std::string folder;
    int error = 0;
};
DataFolderProblem getDataFolderProblem();

/// The path itself when absolute, else the working folder + "/" + the path (leading "./" dropped);
/// "" for a null or empty path or when the working folder cannot be read.
std::string absoluteFromWorkingFolder(const char* path);

/// Rewrites a relative HOME or XDG_DATA_HOME in the environment as its absolute path, so that the
/// libraries the program loads read the same folders. Start-up only, before other threads exist.
void makeHomeVariablesAbsolute();

/// Same value as getWritablePath on the desktop (used by the cache root when "cacheOnSd" is set).
std::string getWritablePathForCache();

/// Reads a whole file. Returns null (leaving *size unchanged) when path or mode is null or the
/// file cannot be opened as a regular file; otherwise a new byte array owned by the caller and
/// stores the number of bytes read into *size (when size is not null). An empty file gives a
/// non-null array of length 0 (size 0).
std::unique_ptr<unsigned char[]> getFileData(const char* path, const char* mode, std::size_t* size);
std::unique_ptr<unsigned char[]> getFileData(const std::string& path, const char* mode, std::size_t* size);

}  // namespace Platform

/// UTF-8 to UTF-16 code units (BOM skipped, no validation, characters
/// beyond 16 bits become '?', maxLength 0 = unlimited, otherwise at most maxLength units).
std::u16string utf8ToUtf16(const std::string& text, int maxLength = 0);

/// UTF-16 code units to UTF-8, unit by unit (surrogates become three bytes each).
std::string utf16ToUtf8(const std::u16string& text);
