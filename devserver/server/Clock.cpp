/*
 * Reads the wall clock and keeps two independent scales, each replaced only by a value within
 * 1..kMaxScale, so the divisions in span() and playback() never meet a zero.
 */
#include "devserver/server/Clock.h"

#include <chrono>

namespace qm::devserver {

double Clock::now() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Clock::setScale(int scale) {
    if (scale < 1 || scale > kMaxScale) return false;
    m_scale.store(scale, std::memory_order_relaxed);
    return true;
}

bool Clock::setPlaybackScale(int scale) {
    if (scale < 1 || scale > kMaxScale) return false;
    m_playbackScale.store(scale, std::memory_order_relaxed);
    return true;
}

Clock& serverClock() {
    static Clock instance;
    return instance;
}

}  // namespace qm::devserver
