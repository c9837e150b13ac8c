#pragma once
// Pieces shared by the TCP transport tests: the network thread, a main-thread pump and a
// handler that records what its sessions report.

#include <chrono>

#include "core/thread/MainThreadQueue.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/RecordingSessionHandler.h"

namespace tcptest {

using namespace std::chrono_literals;
using Outcome = qm::test::SessionOutcome;
using RecordingHandler = qm::test::RecordingSessionHandler;
using qm::test::isCondition;

inline void startNetwork() {
    MainThreadQueue::getInstance();  // the test thread is the main thread
    Varnok::Network::NetworkManager::getInstance();
}

/// Drains the main-thread queue until pred() holds; false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = 10s) {
    return qm::test::pumpUntil(qm::test::drainMainThread, pred, timeout, 2ms);
}

/// Drains the main-thread queue for a while.
inline void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

}  // namespace tcptest
