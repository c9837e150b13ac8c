#pragma once
// The base folder of the file cache, chosen once per run on first use.

#include <string>

/// The cache root (ends with "/"); chooses it and creates its folders on first call.
const std::string& getCacheRoot();
/// Chooses the root (the writable folder, or the cache variant when "cacheOnSd" is set) and
/// creates root + "cache" and the writable folder's "settings". Failures are not reported.
void initCacheRoot();
/// Hands getCacheRoot to the core file utilities (Utils::writeFile and kin); called once at
/// start-up.
void installCacheRootHook();
