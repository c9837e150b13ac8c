#include "protocol/account/Cookie.h"

#include <cstdint>

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t caseInsensitiveHash(const std::string& name) {
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ULL;
    std::uint64_t seed = 0;
    for (char byte : name) {
        const signed char c = static_cast<signed char>(lowerAscii(byte));
        std::uint64_t k = static_cast<std::uint64_t>(static_cast<std::int64_t>(c));
        k *= m;
        k ^= k >> 47;
        k *= m;
        seed ^= k;
        seed *= m;
        seed += 0xe6546b64ULL;
    }
    return static_cast<std::size_t>(seed);
}

bool caseInsensitiveEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

namespace Varnok {
namespace Network {
namespace Http {

void replaceCookie(CookieSet& set, const Cookie& cookie) {
    set.erase(cookie);
    set.insert(cookie);
}

}  // namespace Http
}  // namespace Network
}  // namespace Varnok
