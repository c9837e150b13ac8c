/*
 * Chooses the cache folder once, keeps it in a function-local static and creates the folders below
 * it, with getCacheRoot running initCacheRoot when no root is stored yet.
 */
#include "engine/platform/CacheRoot.h"

#include "base/PlatformFiles.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Hooks.h"
#include "engine/platform/LocalSettings.h"

namespace {

std::string& cacheRootValue() {
    static std::string root;
    return root;
}

// An empty path stays empty; adding "/" would turn it into the file system's root.
std::string withSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

void initCacheRoot() {
    const std::string root = withSeparator(LocalSettings::isCacheOnSd() ? Platform::getWritablePathForCache()
                                                                        : Platform::getWritablePath());
    cacheRootValue() = root;
    Utils::createDirectories(root + "cache", 0777);
    Utils::createDirectories(withSeparator(Platform::getWritablePath()) + "settings", 0777);
}

const std::string& getCacheRoot() {
    // An empty root counts as not chosen, so initCacheRoot then runs again on the next call.
    if (cacheRootValue().empty()) initCacheRoot();
    return cacheRootValue();
}

void installCacheRootHook() {
    Utils::setCacheRootFunction([] { return getCacheRoot(); });
}
