#include "app/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "core/thread/MainThreadQueue.h"

FramePacer::FramePacer(Clock clock, Clock frequency, Sleep sleep)
    : m_clock(std::move(clock)), m_frequencySource(std::move(frequency)), m_sleep(std::move(sleep)) {}

FramePacer FramePacer::systemPacer() {
    return FramePacer([] { return static_cast<std::uint64_t>(SDL_GetPerformanceCounter()); },
                      [] { return static_cast<std::uint64_t>(SDL_GetPerformanceFrequency()); },
                      [](std::uint32_t microseconds) {
                          // Ends early when another thread hands the main thread work.
                          MainThreadQueue::getInstance()->waitForOtherThreads(
                              std::chrono::microseconds(microseconds));
                      });
}

void FramePacer::start() {
    m_frequency = std::max<std::uint64_t>(m_frequencySource(), 1);
    m_last = m_clock();
    m_accumulated = 0;
    m_started = true;
}

std::optional<double> FramePacer::nextFrame() {
    if (!m_started) start();
    const std::uint64_t now = m_clock();
    m_accumulated += now - m_last;  // unsigned difference: right across a wrap of the counter
    m_last = now;

    // Due when accumulated / frequency >= 1 / 60, compared in whole ticks.
    const std::uint64_t scaled = m_accumulated * kFramesPerSecond;
    if (scaled >= m_frequency) {
        const double step = static_cast<double>(m_accumulated) / static_cast<double>(m_frequency);
        m_accumulated = 0;
        return step;
    }
    // Rounded up, so the thread does not wake just before the due time and sleep once more.
    const double remaining = static_cast<double>(m_frequency - scaled) * 1e6 /
                             (static_cast<double>(m_frequency) * kFramesPerSecond);
    const double microseconds =
        std::min(std::ceil(remaining), static_cast<double>(kLongestSleepMicroseconds));
    m_sleep(static_cast<std::uint32_t>(std::max(microseconds, 1.0)));
    return std::nullopt;
}
