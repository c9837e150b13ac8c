#pragma once
// Pumping of the main-thread queue (and the event bus) by a test thread that stands in for the
// main thread.

#include <chrono>
#include <thread>

#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"

namespace qm::test {

/// Runs the main-thread queue once.
inline void drainMainThread() {
    MainThreadQueue::getInstance()->drain();
}

/// Runs the main-thread queue and then the bus once.
inline void drainMainThreadAndBus() {
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
}

/// Calls pump() until pred() holds, resting `pause` between rounds; false after the time-out.
template <class Pump, class Pred>
bool pumpUntil(Pump pump, Pred pred, std::chrono::milliseconds timeout, std::chrono::milliseconds pause) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace qm::test
