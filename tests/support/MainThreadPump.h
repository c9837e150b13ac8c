#pragma once
// Pumping of the main-thread queue (and the event bus) by a test thread that stands in for the
// main thread.

#include <chrono>
#include <cstdio>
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

/// Calls pump() until pred() holds, resting `pause` between rounds; false after the time-out
/// (a time-out of a second or more says so on stderr).
template <class Pump, class Pred>
bool pumpUntil(Pump pump, Pred pred, std::chrono::milliseconds timeout, std::chrono::milliseconds pause) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) {
            // Said on stderr: a case that goes on after a long wait ran out shows where its time
            // went.
            if (timeout >= std::chrono::seconds(1))
                std::fprintf(stderr, "pumpUntil: the condition did not hold within %lld ms\n",
                             static_cast<long long>(timeout.count()));
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
}

/// Calls pump() until pred() holds, at most once a `period` (a client's frames at the pace of the
/// time each one stands for); false after the time-out, said as pumpUntil says it.
template <class Pump, class Pred>
bool pacedPumpUntil(Pump pump, Pred pred, std::chrono::milliseconds timeout, std::chrono::microseconds period) {
    auto due = std::chrono::steady_clock::now();
    return pumpUntil(
        [&] {
            std::this_thread::sleep_until(due);
            due = std::chrono::steady_clock::now() + period;
            pump();
        },
        pred, timeout, std::chrono::milliseconds(0));
}

/// Drains the main-thread queue until pred() holds (2 ms between rounds); false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return pumpUntil(drainMainThread, pred, timeout, std::chrono::milliseconds(2));
}

/// Runs pump() for a while, resting 2 ms between rounds.
template <class Pump>
void pumpFor(Pump pump, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() <= end);
}

/// Drains the main-thread queue for a while.
inline void pumpFor(std::chrono::milliseconds duration) {
    pumpFor(drainMainThread, duration);
}

/// Runs the main-thread queue and then the bus until pred() holds (2 ms between rounds); false
/// after the time-out.
template <class Pred>
bool pumpBusUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return pumpUntil(drainMainThreadAndBus, pred, timeout, std::chrono::milliseconds(2));
}

/// Runs the main-thread queue and the bus for a while.
inline void pumpBusFor(std::chrono::milliseconds duration) {
    pumpFor(drainMainThreadAndBus, duration);
}

}  // namespace qm::test
