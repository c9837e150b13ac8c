#pragma once
// The fight command manager: queues and tables of the fight's commands. Main thread only.

class CommandsManager {
public:
    static CommandsManager* getInstance();

    /// Updates every command queue and drops the finished ones (none are kept yet).
    void update(float dt) { (void)dt; }
    /// Empties the queues and tables.
    void clear() { m_cleared = true; }
    /// Addition: clear() ran since the flag was last taken.
    bool takeCleared() {
        const bool cleared = m_cleared;
        m_cleared = false;
        return cleared;
    }

private:
    CommandsManager() = default;

    bool m_cleared = false;
};
