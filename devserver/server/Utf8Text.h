#pragma once
// UTF-8 checks of the double's text input.

#include <string>
#include <vector>

namespace qm::devserver {

/// Decodes UTF-8 into code points; false for malformed text (overlong forms, surrogates and
/// values past U+10FFFF included).
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out);

}  // namespace qm::devserver
