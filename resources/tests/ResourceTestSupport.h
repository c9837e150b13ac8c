#pragma once
// Shared pieces of the resource tests: error conditions, a session pointing at a test server and
// the frames that move a load along.

#include <chrono>
#include <functional>
#include <string>
#include <system_error>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "game/sender/CommandSender.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/EnterDataLookup.h"
#include "resources/ResourceManager.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {

inline bool isCondition(const std::error_condition& c, const char* category, int value) {
    return std::string(c.category().name()) == category && c.value() == value;
}

/// Starts the network, trusts the test CA and makes the server both domains of the session.
inline void useServerAsSession(const HttpTestServer& server) {
    Varnok::Network::NetworkManager::getInstance();
    Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
    core::Amf reply;
    reply["game_domain"] = server.url("/");
    reply["info_domain"] = server.url("/");
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    installEnterDataLookup();
}

/// A base of the fixtures whose loads move by frames, as on the loading screen: the main thread's
/// queue, then the resource manager's update, then the bus.
class ResourceFrames {
protected:
    void frame() {
        MainThreadQueue::getInstance()->drain();
        ResourceManager::getInstance()->update();
        Model::getInstance()->flush();
    }
    /// Frames until `done` holds, within 20 s.
    bool pumpUntil(const std::function<bool()>& done) {
        return qm::test::pumpUntil([this] { frame(); }, done, std::chrono::seconds(20), std::chrono::milliseconds(2));
    }
};

}  // namespace qm::test
