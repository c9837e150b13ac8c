#include "devserver/server/Utf8Text.h"

namespace qm::devserver {

namespace {

/// The length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when malformed.
std::size_t sequenceAt(const std::string& s, std::size_t i, char32_t& out) {
    const std::string one = s.substr(i, 4);
    for (std::size_t n = 1; n <= one.size(); ++n) {
        std::vector<char32_t> cps;
        if (decodeUtf8(one.substr(0, n), cps) && cps.size() == 1) {
            out = cps[0];
            return n;
        }
    }
    return 0;
}

}  // namespace

std::string printable(const std::string& s, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        std::size_t n = sequenceAt(s, i, cp);
        const bool control = n == 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
        if (n == 0) n = 1;
        const std::size_t width = control ? 1 : n;
        if (out.size() + width > limit) return out + "…";
        if (control)
            out += '?';
        else
            out.append(s, i, n);
        i += n;
    }
    return out;
}

bool isShownText(const std::string& s, const char* allowed) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(s, cps)) return false;
    const std::string permitted = allowed ? allowed : "";
    for (char32_t cp : cps) {
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
        if (control && (cp >= 0x80 || permitted.find(static_cast<char>(cp)) == std::string::npos)) return false;
    }
    return true;
}

bool decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= s.size()) return false;
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace qm::devserver
