#pragma once
// The enter reply of a test session: the local game server's host and port and the language.

#include <string>

#include "core/amf/Amf.h"
#include "tests/support/FramedTcpTestServer.h"

namespace qm::test {

inline core::Amf enterReply(const std::string& lang, int port) {
    core::Amf reply(core::AmfKind::Array);
    reply["status"] = 1;
    reply["host"].setString(FramedTcpTestServer::host());
    reply["port"] = port;
    reply["env"] = 3;
    reply["cid"].setString("77");
    reply["key"].setString("ENTRY-KEY");
    reply["lang"].setString(lang);
    return reply;
}

}  // namespace qm::test
