#pragma once
// Shared pieces of the resource tests: error conditions and a session pointing at a test server.

#include <string>
#include <system_error>

#include "core/amf/Amf.h"
#include "game/sender/CommandSender.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/EnterDataLookup.h"
#include "tests/support/HttpTestServer.h"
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

}  // namespace qm::test
