/*
 * Reads a file's or table's modification stamp out of the server configuration and appends it to
 * the URL as "?ux=". The overloads without a configuration argument take it from the world, and
 * for files the path prefix from the session, then hand over to the overloads that do the work.
 */
#include "resources/DataUrls.h"

#include "core/amf/Amf.h"
#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "world/World.h"

boost::optional<std::string> makeTableUrl(const core::Amf& config, const std::string& key, bool force) {
    const std::string prefix = config.get("settings").get("pathAmfObjects").toString();
    const core::Amf& table = config.get("templates").get(key);
    // With force, a table that is not listed still gets a URL, with whatever stamp its node
    // converts to.
    if (!force && (table.isUndefined() || table.isNull())) return boost::none;
    const int stamp = table.get("mtime").toInt();
    if (!force && stamp == 0) return boost::none;
    return prefix + key + ".amf?ux=" + std::to_string(stamp);
}

boost::optional<std::string> makeTableUrl(const std::string& key, bool force) {
    return makeTableUrl(World::getInstance()->getServerConfig(), key, force);
}

std::string makeFileUrl(const core::Amf& config, const std::string& swfPath, const std::string& path) {
    const core::Amf* node = &config.get("swf");
    std::size_t begin = 0;
    // Descends one node per segment: "a/b.png" goes from "swf" to "a" to "b.png". With a trailing
    // slash the loop ends on the last named segment.
    while (begin < path.size()) {
        const std::size_t end = path.find('/', begin);
        const std::size_t stop = end == std::string::npos ? path.size() : end;
        node = &node->get(path.substr(begin, stop - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return swfPath + path + "?ux=" + std::to_string(node->get("mtime").toInt());
}

std::string makeFileUrl(const std::string& path) {
    const auto& session = CommandSender::getInstance()->getSession();
    const std::string swfPath = session ? session->getString(SessionDescriptor::SwfPath) : std::string();
    return makeFileUrl(World::getInstance()->getServerConfig(), swfPath, path);
}
