#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/MainGUI.h"

namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

/// The game site's address from the session's enter data; empty without a session.
std::string gameSite() {
    const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
    if (!session) return std::string();
    std::string site = session->getString(SessionDescriptor::InfoDomain);
    if (site.empty()) return site;
    if (site.find("://") == std::string::npos) site = "https://" + site;
    return site;
}

}  // namespace

void MainGUI::openUrl(const std::shared_ptr<MainGUI>& /*gui*/, const std::string& /*title*/,
                      const std::string& url, bool /*flag*/, bool relative) {
    std::string target = url;
    if (relative && !target.empty()) {
        target = trimmed(target);
        if (target.find("http://") == std::string::npos && target.find("https://") == std::string::npos) {
            const std::string site = gameSite();
            // One slash between the site and the path, whichever side brings it.
            if (!site.empty()) {
                const bool siteSlash = site.back() == '/';
                const bool pathSlash = !target.empty() && target.front() == '/';
                if (siteSlash && pathSlash)
                    target = site + target.substr(1);
                else if (siteSlash || pathSlash || target.empty())
                    target = site + target;
                else
                    target = site + "/" + target;
            }
        }
    }
    Platform::openUrl(target);
}
