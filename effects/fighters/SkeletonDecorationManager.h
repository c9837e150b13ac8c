#pragma once
// The skeleton decorations (fighter atlases) by archive url. Main thread only.

#include <map>
#include <memory>
#include <string>

class SkeletonDecoration;

class SkeletonDecorationManager {
public:
    /// Made on first use and kept until exit.
    static std::shared_ptr<SkeletonDecorationManager> getInstance();

    /// The cached decoration, or null.
    std::shared_ptr<SkeletonDecoration> find(const std::string& url) const;
    /// Inserts, or replaces the decoration of a url already cached.
    void add(const std::string& url, std::shared_ptr<SkeletonDecoration> decoration);
    /// Drops every decoration that only the cache holds (which frees its atlas when nothing
    /// else uses it).
    void purgeUnused();
    /// Drops everything.
    void clear();

    std::size_t size() const { return m_decorations.size(); }

private:
    std::map<std::string, std::shared_ptr<SkeletonDecoration>> m_decorations;
};
