#pragma once
// A temporary cache root (installed as the core cache-root hook) and resource root
// (Platform::setResourcePath) for one test; both hooks are put back when the object goes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/PlatformFiles.h"
#include "core/utils/Hooks.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {

class TempRoots {
public:
    TempRoots() : m_oldResourceRoot(Platform::getResourcePath()) {
        m_cacheRoot = m_cache.path() + "/";
        std::filesystem::create_directories(m_cacheRoot + "cache");
        const std::string root = m_cacheRoot;
        Utils::setCacheRootFunction([root] { return root; });
        Platform::setResourcePath(m_resources.path());
    }
    ~TempRoots() {
        Utils::setCacheRootFunction(nullptr);
        Platform::setResourcePath(m_oldResourceRoot);
    }
    TempRoots(const TempRoots&) = delete;
    TempRoots& operator=(const TempRoots&) = delete;

    /// Ends with "/".
    const std::string& cacheRoot() const { return m_cacheRoot; }
    /// Without a trailing "/".
    const std::string& resourceRoot() const { return m_resources.path(); }

    /// Writes a file below the cache root (relative name), creating its folders; the full path.
    std::string writeCache(const std::string& relative, const std::string& bytes) const {
        return writeAt(m_cacheRoot + relative, bytes);
    }
    /// Writes a file below the resource root; the full path.
    std::string writeResource(const std::string& relative, const std::string& bytes) const {
        return writeAt(resourceRoot() + "/" + relative, bytes);
    }
    bool cacheHas(const std::string& relative) const {
        return std::filesystem::exists(m_cacheRoot + relative);
    }
    /// The bytes of a file below the cache root ("" when missing).
    std::string readCache(const std::string& relative) const {
        std::ifstream in(m_cacheRoot + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string writeAt(const std::string& full, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        return full;
    }

private:
    TempDir m_cache;
    TempDir m_resources;
    std::string m_cacheRoot;
    std::string m_oldResourceRoot;
};

}  // namespace qm::test
