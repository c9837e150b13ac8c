#pragma once

#include <string>

/// Rebuilds the query of a URL in one strict form: "+" and "%20" read as spaces, pieces that are
/// not one key=value pair dropped, keys and values percent-encoded, pairs joined by "&". The text
/// before the first "?" is kept as it is; a URL without "?" comes back unchanged.
std::string reencodeUrlQuery(const std::string& url);
