#pragma once
// A fighter's node on the arena. Least form: it can be cleared when the fight is dropped.

class Char {
public:
    virtual ~Char() = default;
    /// Lets go of the fighter and what the node shows of it.
    virtual void clear() { m_cleared = true; }
    bool wasCleared() const { return m_cleared; }

private:
    bool m_cleared = false;
};
