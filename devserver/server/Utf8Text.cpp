#include "devserver/server/Utf8Text.h"

#include <locale>
#include <stdexcept>

namespace qm::devserver {

const std::locale* utf8Locale() {
    static const std::locale* utf8 = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            try {
                return new std::locale(name);
            } catch (const std::runtime_error&) {}
        }
        return static_cast<std::locale*>(nullptr);
    }();
    return utf8;
}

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

/// The compatibility form of a letter or digit a nick can hold, appended as its NFKC letters.
void appendCompatible(char32_t cp, std::u32string& out) {
    if (cp >= 0xFF01 && cp <= 0xFF5E) return out.push_back(cp - 0xFEE0);  // full-width ASCII
    if (cp >= 0x1D400 && cp <= 0x1D6A3) {  // mathematical Latin letters, 52 per style
        const char32_t i = (cp - 0x1D400) % 52;
        return out.push_back(i < 26 ? U'A' + i : U'a' + (i - 26));
    }
    if (cp >= 0x1D7CE && cp <= 0x1D7FF) return out.push_back(U'0' + (cp - 0x1D7CE) % 10);  // their digits
    if (cp >= 0x24B6 && cp <= 0x24CF) return out.push_back(U'A' + (cp - 0x24B6));          // circled
    if (cp >= 0x24D0 && cp <= 0x24E9) return out.push_back(U'a' + (cp - 0x24D0));
    if (cp >= 0x2070 && cp <= 0x2079 && cp != 0x2071 && cp != 0x2072 && cp != 0x2073)
        return out.push_back(U'0' + (cp - 0x2070));  // superscript digits
    if (cp >= 0x2080 && cp <= 0x2089) return out.push_back(U'0' + (cp - 0x2080));  // subscript digits
    static const struct {
        char32_t from;
        const char32_t* to;
    } kForms[] = {
        {0x00B2, U"2"}, {0x00B3, U"3"}, {0x00B9, U"1"}, {0x00AA, U"a"}, {0x00BA, U"o"}, {0x2071, U"i"},
        {0x207F, U"n"}, {0xFB00, U"ff"}, {0xFB01, U"fi"}, {0xFB02, U"fl"}, {0xFB03, U"ffi"}, {0xFB04, U"ffl"},
        {0xFB05, U"st"}, {0xFB06, U"st"}, {0x2102, U"C"}, {0x210A, U"g"}, {0x210B, U"H"}, {0x210C, U"H"},
        {0x210D, U"H"}, {0x210E, U"h"}, {0x2110, U"I"}, {0x2111, U"I"}, {0x2112, U"L"}, {0x2113, U"l"},
        {0x2115, U"N"}, {0x2119, U"P"}, {0x211A, U"Q"}, {0x211B, U"R"}, {0x211C, U"R"}, {0x211D, U"R"},
        {0x2124, U"Z"}, {0x2128, U"Z"}, {0x212A, U"K"}, {0x212B, U"\u00C5"}, {0x212C, U"B"}, {0x212D, U"C"},
        {0x212F, U"e"}, {0x2130, U"E"}, {0x2131, U"F"}, {0x2133, U"M"}, {0x2134, U"o"}, {0x2139, U"i"},
        {0x2160, U"I"}, {0x2164, U"V"}, {0x2169, U"X"}, {0x216C, U"L"}, {0x216D, U"C"}, {0x216E, U"D"},
        {0x216F, U"M"}, {0x2170, U"i"}, {0x2174, U"v"}, {0x2179, U"x"}, {0x217C, U"l"}, {0x217D, U"c"},
        {0x217E, U"d"}, {0x217F, U"m"}, {0x017F, U"s"},
    };
    for (const auto& form : kForms)
        if (form.from == cp) {
            out.append(form.to);
            return;
        }
    out.push_back(cp);
}

/// Lower case by the C.UTF-8 character tables (a locale object of its own; the process locale is
/// never changed); without them, the Latin, Greek and Cyrillic capitals.
char32_t lowerCase(char32_t cp) {
    const std::locale* utf8 = utf8Locale();
    if (cp < 0x80) return cp >= U'A' && cp <= U'Z' ? cp + 0x20 : cp;
    if (utf8 && cp <= 0xFFFF)
        return static_cast<char32_t>(std::use_facet<std::ctype<wchar_t>>(*utf8).tolower(static_cast<wchar_t>(cp)));
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB) || (cp >= 0x410 && cp <= 0x42F))
        return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

/// The Cyrillic letter a lower-case Latin or Greek letter reads as (itself when none).
char32_t cyrillicLookAlike(char32_t cp) {
    static const struct {
        char32_t from, to;
    } kLookAlikes[] = {
        {U'a', 0x430}, {U'b', 0x432}, {U'c', 0x441}, {U'e', 0x435}, {U'h', 0x43D}, {U'i', 0x456},
        {U'j', 0x458}, {U'k', 0x43A}, {U'm', 0x43C}, {U'o', 0x43E}, {U'p', 0x440}, {U's', 0x455},
        {U't', 0x442}, {U'x', 0x445}, {U'y', 0x443},
        // Greek
        {0x3B1, 0x430}, {0x3B2, 0x432}, {0x3B5, 0x435}, {0x3B7, 0x43D}, {0x3B9, 0x456}, {0x3BA, 0x43A},
        {0x3BC, 0x43C}, {0x3BF, 0x43E}, {0x3C1, 0x440}, {0x3C4, 0x442}, {0x3C5, 0x443}, {0x3C7, 0x445},
        // Cyrillic letters that read as others
        {0x451, 0x435},  // ё as е
        {0x4CF, 0x456},  // palochka as і
    };
    for (const auto& l : kLookAlikes)
        if (l.from == cp) return l.to;
    return cp;
}

void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string nickFold(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return nick;
    std::u32string compatible;
    for (char32_t cp : cps) appendCompatible(cp, compatible);
    std::string out;
    for (char32_t cp : compatible) appendUtf8(cyrillicLookAlike(lowerCase(cp)), out);
    return out;
}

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
