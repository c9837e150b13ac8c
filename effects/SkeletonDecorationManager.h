#pragma once
// The skeleton decoration cache.

class SkeletonDecorationManager {
public:
    static SkeletonDecorationManager* getInstance();

    /// Empties the cache.
    void clear() { ++m_clears; }
    int getClearCount() const { return m_clears; }

private:
    SkeletonDecorationManager() = default;

    int m_clears = 0;
};
