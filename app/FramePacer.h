#pragma once
// The main loop's frame clock on a high-resolution counter: at most one frame per interval, no
// catch-up and no fixed step (a frame's time step is the whole time since the previous frame).
// Between due frames the thread sleeps toward the next due time, at most 10 ms at a time (the
// system pacer's sleep ends early when another thread hands the main thread work).

#include <cstdint>
#include <functional>
#include <optional>

class FramePacer {
public:
    /// Reads the counter, or its frequency (ticks per second).
    using Clock = std::function<std::uint64_t()>;
    /// Sleeps about the given number of microseconds.
    using Sleep = std::function<void(std::uint32_t)>;

    static constexpr int kFramesPerSecond = 60;
    static constexpr std::uint32_t kLongestSleepMicroseconds = 10000;

    /// Nothing is read before the clock starts, with start() or else with the first pass.
    FramePacer(Clock clock, Clock frequency, Sleep sleep);
    /// The SDL performance counter, sleeping in MainThreadQueue::waitForOtherThreads.
    static FramePacer systemPacer();

    /// Restarts the clock: the first frame's time step runs from now.
    void start();
    /// One pass of the loop: adds the time since the last pass. When a frame is due returns its
    /// time step in seconds and starts the next accumulation; otherwise sleeps (at most 10 ms,
    /// never past the due time by more than the sleep's own lateness) and returns nothing.
    std::optional<double> nextFrame();

private:
    Clock m_clock;
    Clock m_frequencySource;
    std::uint64_t m_frequency = 1;
    Sleep m_sleep;
    std::uint64_t m_last = 0;
    std::uint64_t m_accumulated = 0;
    bool m_started = false;
};
