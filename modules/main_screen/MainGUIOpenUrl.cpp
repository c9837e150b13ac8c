/*
 * Turns an address from the game into a full web address and hands it to the platform's opener. A
 * relative address is trimmed and, unless it already starts with http or https, joined to the site
 * that the current session names. Without a session or a site such an address opens nothing.
 * Whatever is left goes through reencodeUrlQuery as the last step.
 */
#include "engine/platform/Platform.h"
#include "game/script/UrlQuery.h"
#include "game/sender/CommandSender.h"
#include "modules/main_screen/GameSiteUrl.h"
#include "modules/main_screen/MainGUI.h"

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed first.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    // After this return there is at least one character to keep, so the backward search below
    // cannot fail.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

namespace MainScreen {

std::string gameSiteUrl(const std::string& path) {
    const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
    if (!session) return std::string();
    // Without a site the path would become the host.
    std::string site = session->getString(SessionDescriptor::InfoDomain);
    if (site.empty()) return std::string();
    if (site.find("http://") == std::string::npos && site.find("https://") == std::string::npos)
        site = "https://" + site;
    // One slash ends up at the joint: "site/" with "/page" loses one, "site" with "page" gains
    // one, and an empty path leaves the site as it is.
    const bool siteSlash = site.back() == '/';
    const bool pathSlash = !path.empty() && path.front() == '/';
    if (siteSlash && pathSlash) return site + path.substr(1);
    if (siteSlash || pathSlash || path.empty()) return site + path;
    return site + "/" + path;
}

}  // namespace MainScreen

void MainGUI::openUrl(const std::shared_ptr<MainGUI>& /*gui*/, const std::string& /*title*/,
                      const std::string& url, bool /*flag*/, bool relative) {
    std::string target = url;
    if (relative) {
        const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
        if (!session || target.empty()) return;
        target = trimmed(target);
        // A full address skips the session's site; a bare path needs it, and an empty result means
        // there was none to join.
        if (!startsWith(target, "http://") && !startsWith(target, "https://")) {
            target = MainScreen::gameSiteUrl(target);
            if (target.empty()) return;
        }
    }
    // The opener refuses anything but http and https.
    Platform::openUrl(reencodeUrlQuery(target));
}
