#pragma once
// The one length check shared by every reader of game-protocol frames (a 4-byte big-endian
// length, then that many bytes of AMF3): the framed TCP session and the HTTP stream session.

#include <cstdint>
#include <system_error>

namespace Varnok {
namespace Network {

/// Longest frame body any reader accepts (64 MiB). A longer length field closes the session
/// with frameTooLongCondition() instead of buffering the bytes.
constexpr std::uint32_t kMaxFrameLength = 64u * 1024u * 1024u;

/// The frame length at `bytes` (4 bytes, big-endian, unsigned).
inline std::uint32_t readFrameLength(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}

/// True when a frame of this body length may be buffered and delivered.
inline bool isFrameLengthAllowed(std::uint64_t length) {
    return length <= kMaxFrameLength;
}

/// The condition a reader closes its session with when a length exceeds kMaxFrameLength:
/// "network-error" MessageDecodeFailed (the frame can never become a message).
std::error_condition frameTooLongCondition();

}  // namespace Network
}  // namespace Varnok
