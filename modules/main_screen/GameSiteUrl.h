#pragma once
// The game site's addresses (MainGUI's own sources only).

#include <string>

namespace MainScreen {

/// The relative URL on the game site of the session's "info_domain" ("https://" put in front
/// when it names neither scheme), with exactly one "/" between the two; empty without a session
/// or without a site.
std::string gameSiteUrl(const std::string& relativeUrl);

}  // namespace MainScreen
