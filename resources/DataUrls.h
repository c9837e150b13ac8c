#pragma once
// URLs of the versioned data files, built from the server configuration ("Config.amf") with the
// file's modification stamp as "?ux=". Pure readers: nothing is fetched, nothing is inserted
// into the configuration. Main thread.

#include <string>

#include <boost/optional.hpp>

namespace core {
class Amf;
}

/// "settings"/"pathAmfObjects" + key + ".amf?ux=" + "templates"/key/"mtime". Without force: none
/// when "templates" does not list the key (or lists undefined or null) or its stamp is 0.
boost::optional<std::string> makeTableUrl(const core::Amf& config, const std::string& key, bool force);
/// The same on the world's server configuration.
boost::optional<std::string> makeTableUrl(const std::string& key, bool force);

/// swfPath + path + "?ux=" + the "mtime" of the "swf" tree's node at the path's segments (0 when
/// the tree does not list it).
std::string makeFileUrl(const core::Amf& config, const std::string& swfPath, const std::string& path);
/// The same on the world's server configuration and the session's "swf_path".
std::string makeFileUrl(const std::string& path);
