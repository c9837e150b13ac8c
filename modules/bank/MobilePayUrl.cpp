/*
 * Builds the payment page's address from the session's host and the world's URL table, and checks
 * phone and amount text. The functions share no state; each reports bad or missing input through
 * its return value, an empty string or 0.
 */
#include "modules/bank/MobilePayUrl.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/utils/Format.h"
#include "game/sender/CommandSender.h"
#include "protocol/session/SessionDescriptor.h"
#include "world/World.h"

namespace MobilePay {

namespace {

constexpr PropertyBag::Field kMoneyUrlField = 3;

}  // namespace

std::string baseUrl() {
    const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
    if (!session) return std::string();
    const std::string& host = session->getString(SessionDescriptor::GameDomain);
    std::string url;
    if (host.find("http://") == std::string::npos && host.find("https://") == std::string::npos)
        url = "https://";
    url += host;
    std::string path;
    if (const Url* money = World::getInstance()->getUrl("money")) path = money->m_fields.getString(kMoneyUrlField);
    // "host/" and "host", "/page" and "page" name the same page: one "/" between the two.
    while (!url.empty() && url.back() == '/') url.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (!path.empty()) url += "/" + path;
    return url;
}

std::string checkedPhone(const std::string& text) {
    std::string phone = text;
    Utils::trim(phone);
    // The size counts bytes, so digits of other scripts cannot pass as ten characters.
    if (phone.size() != 10) return std::string();
    for (char c : phone)
        if (c < '0' || c > '9') return std::string();
    return phone;
}

int parseAmount(const std::string& piece) {
    std::string text = piece;
    Utils::trim(text);
    if (text.empty()) return 0;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Parsing in 64 bits lets 3000000000 be seen and refused instead of cut to int; "12a" fails
    // because end stops at the "a".
    if (errno != 0 || !end || *end != '\0' || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

}  // namespace MobilePay
