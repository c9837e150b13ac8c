#pragma once
// The fighter-body cache.

class BinaryBattleManager {
public:
    static BinaryBattleManager* getInstance();

    /// Empties the cache.
    void clear() { ++m_clears; }
    int getClearCount() const { return m_clears; }

private:
    BinaryBattleManager() = default;

    int m_clears = 0;
};
