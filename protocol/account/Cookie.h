#pragma once
// Session cookies of the account endpoint and the cookie set: at most one cookie per name,
// names compared without regard to ASCII letter case (the value takes no part).

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>

/// A hash of the name lowered byte by byte (only 'A'..'Z' change): boost::hash_range's 64-bit
/// combine step over the lowered bytes, each taken as a signed char. 0 for the empty name.
std::size_t caseInsensitiveHash(const std::string& name);
/// Same length and equal bytes after lowering 'A'..'Z'.
bool caseInsensitiveEquals(const std::string& a, const std::string& b);

namespace Varnok {
namespace Network {
namespace Http {

struct Cookie {
    std::string name;
    std::string value;
};

}  // namespace Http
}  // namespace Network
}  // namespace Varnok

namespace std {
template <>
struct hash<Varnok::Network::Http::Cookie> {
    std::size_t operator()(const Varnok::Network::Http::Cookie& cookie) const {
        return caseInsensitiveHash(cookie.name);
    }
};
template <>
struct equal_to<Varnok::Network::Http::Cookie> {
    bool operator()(const Varnok::Network::Http::Cookie& a, const Varnok::Network::Http::Cookie& b) const {
        return caseInsensitiveEquals(a.name, b.name);
    }
};
}  // namespace std

namespace Varnok {
namespace Network {
namespace Http {

using CookieSet = std::unordered_set<Cookie>;

/// Erases the cookie of the same name (any case), then inserts this one.
void replaceCookie(CookieSet& set, const Cookie& cookie);

}  // namespace Http
}  // namespace Network
}  // namespace Varnok
