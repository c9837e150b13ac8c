/*
 * Keeps one shared decoration per archive url. Dropping an entry matters beyond this map: when the
 * last owner goes, the decoration's destructor may also take its frames and texture out of the
 * engine's caches.
 */
#include "effects/fighters/SkeletonDecorationManager.h"

#include "effects/fighters/SkeletonDecoration.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"

std::shared_ptr<SkeletonDecorationManager> SkeletonDecorationManager::getInstance() {
    // A decoration releases its atlas from the engine's caches when it goes: those caches are
    // made first so that they outlive this one at exit.
    static const std::shared_ptr<SkeletonDecorationManager> instance = [] {
        cocos2d::CCSpriteFrameCache::getInstance();
        cocos2d::CCTextureCache::getInstance();
        return std::make_shared<SkeletonDecorationManager>();
    }();
    return instance;
}

std::shared_ptr<SkeletonDecoration> SkeletonDecorationManager::find(const std::string& url) const {
    const auto it = m_decorations.find(url);
    return it == m_decorations.end() ? nullptr : it->second;
}

void SkeletonDecorationManager::add(const std::string& url, std::shared_ptr<SkeletonDecoration> decoration) {
    m_decorations[url] = std::move(decoration);
}

void SkeletonDecorationManager::purgeUnused() {
    for (auto it = m_decorations.begin(); it != m_decorations.end();) {
        // Only the map's own pointer is left, so erasing destroys the decoration at once.
        if (it->second.use_count() <= 1)
            it = m_decorations.erase(it);
        else
            ++it;
    }
}

void SkeletonDecorationManager::clear() {
    // The decorations are destroyed when this local goes out of scope, after the member map has
    // been emptied, so their destructors never run in the middle of a change to it.
    std::map<std::string, std::shared_ptr<SkeletonDecoration>> dropped;
    dropped.swap(m_decorations);
}
