#pragma once
// The double's one clock: every time it reads (the "time" of its messages, the moments its
// timers come due) comes from now(), and every timer it sets (the results delay, the rounds of a
// sea battle, health filling up, farm growth, voyages, crafting, dock work, clan timers, queue
// starts) lasts span() of the timer's duration. With a scale of N (--clock_scale=N, for tests) those timers last N
// times shorter; the client is told their ends as the double counts them, so both sides see the
// same shortened durations.
//
// The clock also holds how fast the client plays a battle back (--playback_scale=N, for tests
// whose client plays its steps N times faster): playback() is the double's model of that
// playback, which the sea battle waits on before it opens the next round's orders.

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

    /// How long the client takes to play back steps of `seconds` in real time: the seconds
    /// divided by the playback scale.
    double playback(double seconds) const { return seconds / m_playbackScale.load(std::memory_order_relaxed); }
    int playbackScale() const { return m_playbackScale.load(std::memory_order_relaxed); }
    /// The client plays battles back `scale` times faster (1: in real time). Scales outside
    /// 1..kMaxScale are refused (false).
    bool setPlaybackScale(int scale);

private:
    std::atomic<int> m_scale{1};
    std::atomic<int> m_playbackScale{1};
};

/// The process's one clock.
Clock& serverClock();

}  // namespace qm::devserver
