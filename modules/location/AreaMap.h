#pragma once
// The map that holds a location's objects and its wait timer.

class AreaMap {
public:
    /// Starts the wait before the next area change: the timer ends at the server time plus the
    /// settings' "changeAreaDelay" seconds.
    void startAreaChangeDelay();
    /// Server time (seconds) at which the current area-change wait ends; 0 when none started.
    double getAreaChangeDelayEnd() const { return m_areaChangeDelayEnd; }

private:
    double m_areaChangeDelayEnd = 0.0;
};
