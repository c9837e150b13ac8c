#pragma once
// Shared pieces of the curl transport tests: the network thread, trust in the test CA, a
// main-thread pump and recording handlers.

#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"

#include "core/thread/MainThreadQueue.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/RecordingSessionHandler.h"
#include "tests/support/TestCertificates.h"

#include <chrono>

namespace curltest {

using namespace std::chrono_literals;
using Outcome = qm::test::SessionOutcome;
using RecordingAmfHandler = qm::test::RecordingSessionHandler;
using qm::test::isCondition;

inline void startNetwork() {
    MainThreadQueue::getInstance();  // the test thread is the main thread
    Varnok::Network::NetworkManager::getInstance();
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
}

/// Drains the main-thread queue until pred() holds; false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = 20s) {
    return qm::test::pumpUntil(qm::test::drainMainThread, pred, timeout, 5ms);
}

}  // namespace curltest
