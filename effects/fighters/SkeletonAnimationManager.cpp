/*
 * Keeps one shared animation per url in a map; find hands out further owners, and the reference
 * count tells purgeUnused which entries are still in use elsewhere.
 */
#include "effects/fighters/SkeletonAnimationManager.h"

#include "effects/fighters/SkeletonAnimation.h"

std::shared_ptr<SkeletonAnimationManager> SkeletonAnimationManager::getInstance() {
    static const std::shared_ptr<SkeletonAnimationManager> instance =
        std::make_shared<SkeletonAnimationManager>();
    return instance;
}

std::shared_ptr<SkeletonAnimation> SkeletonAnimationManager::find(const std::string& url) const {
    const auto it = m_animations.find(url);
    return it == m_animations.end() ? nullptr : it->second;
}

void SkeletonAnimationManager::add(const std::string& url, std::shared_ptr<SkeletonAnimation> animation) {
    m_animations[url] = std::move(animation);
}

void SkeletonAnimationManager::purgeUnused() {
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        // A count of 1 is the map's own pointer; a null entry counts 0 and goes too.
        if (it->second.use_count() <= 1)
            it = m_animations.erase(it);
        else
            ++it;
    }
}

void SkeletonAnimationManager::clear() {
    // The member map is already empty when the swapped-out pointers are released.
    std::map<std::string, std::shared_ptr<SkeletonAnimation>> dropped;
    dropped.swap(m_animations);
}
