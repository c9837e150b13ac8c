/*
 * Cuts a client script into tokens at each closing brace and keeps those that ask for a tutorial,
 * with their module name and raw token text.
 */
#include "user/TutorialRequests.h"

#include "core/utils/Format.h"

namespace {

std::string scriptValue(const std::string& token, const char* prefix) {
    std::string value = getCommandLineValue(token, prefix, ",{}\n");
    return Utils::trim(value);
}

}  // namespace

std::vector<TutorialRequest> findTutorialRequests(const std::string& clientData) {
    std::vector<TutorialRequest> requests;
    std::size_t start = 0;
    // With "a}" start reaches size() after the brace; substr() still accepts that position and
    // yields one last, empty token.
    while (start <= clientData.size()) {
        const std::size_t end = clientData.find('}', start);
        const std::string token =
            clientData.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (scriptValue(token, "type:") == "showTutorial")
            requests.push_back({scriptValue(token, "module:"), token});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return requests;
}
