#pragma once
// AMF3 helpers for tests that talk to the local test servers.

#include "core/amf/Amf.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace qm::test {

/// An AMF object (associative array) with the given members.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members);

/// The AMF3 bytes of a value.
std::string encodeAmf(const core::Amf& value);
/// One value decoded from AMF3 bytes; `ok` (when given) tells whether it decoded.
core::Amf decodeAmf(const std::string& bytes, bool* ok = nullptr);
/// A 200 reply whose body is the value in AMF3 (application/x-amf).
HttpReply amfReply(const core::Amf& value);
/// The value as one game-protocol frame (4-byte big-endian length + AMF3).
std::string amfFrame(const core::Amf& value);

}  // namespace qm::test
