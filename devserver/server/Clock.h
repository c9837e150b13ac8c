#pragma once
// The double's one clock: every time it reads (the "time" of its messages, the moments its
// timers come due) comes from now(), and every timer it sets (the results delay, the rounds of a
// sea battle, health filling up, farm growth, voyages, crafting, dock work, clan timers, queue
// starts) lasts span() of the timer's duration. With a scale of N (--clock_scale=N, for tests) those timers last N
// times shorter; the client is told their ends as the double counts them, so both sides see the
// same shortened durations.

#include <atomic>

namespace qm::devserver {

class Clock {
public:
    /// The highest scale accepted.
    static constexpr int kMaxScale = 100;

    /// Seconds since the epoch (the wall).
    double now() const;
    /// How long a timer of `seconds` lasts: the seconds divided by the scale.
    double span(double seconds) const { return seconds / m_scale.load(std::memory_order_relaxed); }
    int scale() const { return m_scale.load(std::memory_order_relaxed); }
    /// Timers set from now on last 1/scale of their durations (1: their whole durations). Scales
    /// outside 1..kMaxScale are refused (false).
    bool setScale(int scale);

private:
    std::atomic<int> m_scale{1};
};

/// The process's one clock.
Clock& serverClock();

}  // namespace qm::devserver
