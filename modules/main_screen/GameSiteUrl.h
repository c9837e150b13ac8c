#pragma once
// The game site's addresses (the main screen and the bug report form).

#include <string>

namespace MainScreen {

/// The relative URL on the game site of the session's "info_domain" ("https://" put in front
/// when it names neither scheme), with exactly one "/" between the two; empty without a session
/// or without a site.
std::string gameSiteUrl(const std::string& relativeUrl);

}  // namespace MainScreen
