#pragma once
// Secrets of the development server: random tokens, digests and password hashes (OpenSSL).

#include <string>

namespace qm::devserver {

/// count random bytes from RAND_bytes as lower-case hex; throws std::runtime_error on failure.
std::string randomHex(std::size_t count);
/// The SHA-256 digest of text as lower-case hex.
std::string sha256Hex(const std::string& text);
/// PBKDF2-HMAC-SHA256 of the password with the salt (raw bytes), 32 bytes as hex.
std::string pbkdf2Hex(const std::string& password, const std::string& salt, int iterations);
/// Comparison whose time does not depend on where the texts differ.
bool constantTimeEqual(const std::string& a, const std::string& b);
std::string fromHex(const std::string& hex);

}  // namespace qm::devserver
