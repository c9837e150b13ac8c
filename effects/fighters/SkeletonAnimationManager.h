#pragma once
// The decoded body animations by body-file url, shared by every fighter of that body.
// Main thread only.

#include <map>
#include <memory>
#include <string>

class SkeletonAnimation;

class SkeletonAnimationManager {
public:
    /// Made on first use and kept until exit.
    static std::shared_ptr<SkeletonAnimationManager> getInstance();

    /// The cached animation, or null.
    std::shared_ptr<SkeletonAnimation> find(const std::string& url) const;
    /// Inserts, or replaces the animation of a url already cached.
    void add(const std::string& url, std::shared_ptr<SkeletonAnimation> animation);
    /// Drops every animation that only the cache holds.
    void purgeUnused();
    /// Drops everything.
    void clear();

    std::size_t size() const { return m_animations.size(); }

private:
    std::map<std::string, std::shared_ptr<SkeletonAnimation>> m_animations;
};
