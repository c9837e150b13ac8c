#include "game/script/UrlQuery.h"

#include <vector>

#include "net/manager/NetworkManager.h"

namespace {

// Replaces every occurrence left to right, without rescanning replaced text.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Splits at every separator, keeping empty pieces (a trailing separator gives an empty piece).
std::vector<std::string> splitKeepingEmpty(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hit = text.find_first_of(separators, start);
        if (hit == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, hit - start));
        start = hit + 1;
    }
}

}  // namespace

std::string reencodeUrlQuery(const std::string& url) {
    const std::size_t mark = url.find('?');
    if (url.empty() || mark == std::string::npos) return url;

    const std::string base = url.substr(0, mark);
    std::string query = url.substr(mark);
    query = replaceAll(query, "+", " ");
    query = replaceAll(query, "%20", " ");

    std::string pairs;
    for (const std::string& token : splitKeepingEmpty(query, "?&")) {
        if (token.empty()) continue;
        const std::vector<std::string> parts = splitKeepingEmpty(token, "=");
        if (parts.size() != 2) continue;
        pairs += pairs.empty() ? "?" : "&";
        pairs += Varnok::Network::NetworkManager::urlEncode(parts[0]);
        pairs += '=';
        pairs += Varnok::Network::NetworkManager::urlEncode(parts[1]);
    }
    return base + pairs;
}
