#pragma once
// A fighter's node on the arena. Least form: it can be cleared when the fight is dropped.

class Char {
public:
    virtual ~Char() = default;
    /// Lets go of the fighter and what the node shows of it.
    virtual void clear() { m_cleared = true; }
    bool wasCleared() const { return m_cleared; }

    // Requests of the fighter record, counted until the node plays them.
    /// Plays the stun.
    virtual void stun() { ++m_stunCalls; }
    /// Shows the pose of the fighter's state (resting, or lying dead).
    virtual void refreshPose() { ++m_refreshPoseCalls; }
    /// Plays the death of the mount under the fighter.
    virtual void mountDie() { ++m_mountDieCalls; }
    int getStunCalls() const { return m_stunCalls; }
    int getRefreshPoseCalls() const { return m_refreshPoseCalls; }
    int getMountDieCalls() const { return m_mountDieCalls; }

private:
    bool m_cleared = false;
    int m_stunCalls = 0;
    int m_refreshPoseCalls = 0;
    int m_mountDieCalls = 0;
};
