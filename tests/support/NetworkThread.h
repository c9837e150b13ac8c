#pragma once
// The network thread of the transport tests, with the test thread as the main thread. Header-only:
// it needs the transport (qm_net), which the test executables that use it link.

#include "core/thread/MainThreadQueue.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {

/// Makes the test thread the main thread and starts the network thread.
inline void startNetwork() {
    MainThreadQueue::getInstance();
    Varnok::Network::NetworkManager::getInstance();
}

/// startNetwork(), and curl sessions trust the test CA (TestCertificates) only.
inline void startNetworkTrustingTestCa() {
    startNetwork();
    Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
}

}  // namespace qm::test
