#pragma once
// Values only this user on this machine can read back: AES-256-GCM under a key derived (HKDF-
// SHA256, the machine id as salt) from 32 random bytes kept owner-only in "settings/login.key"
// under the writable folder. A protected value is 0x01, the 12-byte nonce, the ciphertext and
// the 16-byte tag; the context (for example a cookie's name) is bound as associated data.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>

namespace Platform {

/// The writable folder's "settings/" folder, made (with its parents) and owner-only (0700); its
/// path with a trailing "/", empty when it cannot be made.
std::string ownerOnlySettingsFolder();

/// The protected form of the text; empty when no key can be made or kept.
std::vector<std::uint8_t> protectForUser(const std::string& plain, const std::string& context);
/// The text back; none when the bytes do not open with this user's key and that context
/// (another user or machine, damaged bytes, an unknown first byte).
boost::optional<std::string> unprotectForUser(const std::vector<std::uint8_t>& bytes,
                                              const std::string& context);

}  // namespace Platform
