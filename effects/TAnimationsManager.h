#pragma once
// The SWF animation manager: the definition cache and the running animations.

#include <memory>

class TAnimationsManager {
public:
    static std::shared_ptr<TAnimationsManager> getInstance();
    /// Drops the shared instance; the next getInstance makes a new one.
    static void destroyInstance();

    /// The per-frame step of the running animations.
    void update();
    /// Empties the definition cache and the animation list.
    void clear();

    int getUpdateCount() const { return m_updates; }
    int getClearCount() const { return m_clears; }

private:
    int m_updates = 0;
    int m_clears = 0;
};
