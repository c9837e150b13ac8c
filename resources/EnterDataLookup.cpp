/*
 * Lets resource paths find their URL domains in the current session by key; keys other than the
 * two known ones give an empty string.
 */
#include "resources/EnterDataLookup.h"

#include <string>

#include "net/download/ResourcePath.h"
#include "game/sender/CommandSender.h"

void installEnterDataLookup() {
    ResourcePath::setEnterDataLookup([](const std::string& key) -> std::string {
        const auto& session = CommandSender::getInstance()->getSession();
        // Fetched on each call, not captured, so the answers follow a changed session.
        if (!session) return std::string();
        if (key == "info_domain") return session->getString(SessionDescriptor::InfoDomain);
        if (key == "game_domain") return session->getString(SessionDescriptor::GameDomain);
        return std::string();
    });
}
