#pragma once
// The skeleton animation cache.

class SkeletonAnimationManager {
public:
    static SkeletonAnimationManager* getInstance();

    /// Empties the cache.
    void clear() { ++m_clears; }
    int getClearCount() const { return m_clears; }

private:
    SkeletonAnimationManager() = default;

    int m_clears = 0;
};
