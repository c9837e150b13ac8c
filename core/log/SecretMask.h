#pragma once
// Masking of credentials wherever a request or a response is dumped into the log: the values
// of secret fields (passwords, reset codes, tokens, session and entry keys, cookies) become
// "********".

#include <string>

namespace core {
class Amf;
}

namespace Varnok {
namespace Log {

/// The text written in place of a secret value.
extern const char* const kMaskedValue;

/// True for the names of secret fields, ignoring ASCII letter case: any name containing
/// "password", "passwd", "token", "resetcode", "cookie", "secret", "sessionkey" or
/// "session_key", and the entry key "key".
bool isSecretName(const std::string& name);

/// A copy of the value in which every member with a secret name, at any depth of nested objects
/// and arrays, holds "********". Values nested deeper than the dump limit are masked whole.
core::Amf maskSecrets(const core::Amf& value);

/// Form or url-encoded text: pairs name=value separated by '&' or line breaks. The value of
/// every pair whose (percent-decoded) name is secret becomes "********"; the rest is unchanged.
std::string maskFormText(const std::string& text);

/// Cookie text (name=value pairs separated by ';' or line breaks): every value becomes "********".
std::string maskCookieText(const std::string& text);

}  // namespace Log
}  // namespace Varnok
