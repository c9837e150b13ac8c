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

/// Drains the main-thread queue until pred() holds (2 ms between rounds); false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return pumpUntil(drainMainThread, pred, timeout, std::chrono::milliseconds(2));
}

/// Drains the main-thread queue for a while.
inline void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

/// Runs the main-thread queue and then the bus until pred() holds (2 ms between rounds); false
/// after the time-out.
template <class Pred>
bool pumpBusUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return pumpUntil(drainMainThreadAndBus, pred, timeout, std::chrono::milliseconds(2));
}

/// Runs the main-thread queue and the bus for a while.
inline void pumpBusFor(std::chrono::milliseconds duration) {
    pumpBusUntil([] { return false; }, duration);
}

}  // namespace qm::test
