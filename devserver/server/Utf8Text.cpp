#include "devserver/server/Utf8Text.h"

#include <locale>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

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

}  // namespace

namespace {

/// ICU's spoof checker (UTS #39), made once: its skeletons and its restriction level. Its
/// configuration is set before first use, after which it is safe to share between threads.
const USpoofChecker* spoofChecker() {
    static const USpoofChecker* checker = [] {
        UErrorCode error = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&error);
        uspoof_setChecks(made, USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE, &error);
        uspoof_setRestrictionLevel(made, USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU spoof checker: ") + u_errorName(error));
        return made;
    }();
    return checker;
}

icu::UnicodeString skeleton(const icu::UnicodeString& text) {
    UErrorCode error = U_ZERO_ERROR;
    icu::UnicodeString out;
    uspoof_getSkeletonUnicodeString(spoofChecker(), 0, text, out, &error);
    return U_FAILURE(error) ? text : out;
}

/// The character's Unicode name ("" for none).
std::string nameOf(UChar32 cp) {
    char name[128];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = u_charName(cp, U_UNICODE_CHAR_NAME, name, sizeof name, &error);
    if (U_FAILURE(error) || n <= 0 || n >= static_cast<int32_t>(sizeof name)) return {};
    return std::string(name, static_cast<std::size_t>(n));
}

/// A small-capital letter (LATIN LETTER SMALL CAPITAL T) as the capital its name says it draws
/// (LATIN CAPITAL LETTER T); other characters as they are.
UChar32 capitalOfSmallCapital(UChar32 cp) {
    // A small capital is a small letter without a capital of its own.
    if (u_charType(cp) != U_LOWERCASE_LETTER || u_toupper(cp) != cp) return cp;
    // Looking a character up by its name is slow: the answers are kept (a few letters).
    static std::mutex mutex;
    static std::unordered_map<UChar32, UChar32> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = known.find(cp);
        if (it != known.end()) return it->second;
    }
    UChar32 capital = cp;
    std::string named = nameOf(cp);
    const std::string smallCapital = " LETTER SMALL CAPITAL ";
    const std::size_t at = named.find(smallCapital);
    if (at != std::string::npos) {
        named.replace(at, smallCapital.size(), " CAPITAL LETTER ");
        UErrorCode error = U_ZERO_ERROR;
        const UChar32 found = u_charFromName(U_UNICODE_CHAR_NAME, named.c_str(), &error);
        if (U_SUCCESS(error)) capital = found;
    }
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(cp, capital);
    return capital;
}

/// Whether the character reads as a space: white space, "_", and the modifier letters and symbols
/// drawn as a line or a low stroke, as "_" is: a macron (MODIFIER LETTER MACRON, LOW MACRON) or a
/// sign set low (MODIFIER LETTER LOW VERTICAL LINE, LOW GRAVE ACCENT, LOW CIRCUMFLEX ACCENT).
bool readsAsSpace(UChar32 cp) {
    if (cp == U'_' || u_isUWhiteSpace(cp)) return true;
    const int8_t type = u_charType(cp);
    if (type != U_MODIFIER_LETTER && type != U_MODIFIER_SYMBOL) return false;
    // The answers are kept, as the name look-up is slow (a few characters).
    static std::mutex mutex;
    static std::unordered_map<UChar32, bool> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = known.find(cp);
        if (it != known.end()) return it->second;
    }
    const std::string named = " " + nameOf(cp) + " ";
    const bool line = named.find(" LOW ") != std::string::npos || named.find(" MACRON ") != std::string::npos ||
                      named.find(" LOW LINE ") != std::string::npos;
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(cp, line);
    return line;
}

/// The text with every character that reads as a space (readsAsSpace) a space, a run of them one.
icu::UnicodeString spaced(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 cp = text.char32At(i);
        if (readsAsSpace(cp)) cp = U' ';
        if (cp == U' ' && out.length() > 0 && out.char32At(out.length() - 1) == U' ') continue;
        out.append(cp);
    }
    return out;
}

/// The nick as a reader takes it: composed (NFC), the marks that stay over no letter of their own
/// and the invisible characters dropped, "ё" as "е", what reads as a space a space and a run of
/// them one.
icu::UnicodeString readForm(const icu::UnicodeString& nick) {
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString composed = icu::Normalizer2::getNFCInstance(error)->normalize(nick, error);
    if (U_FAILURE(error)) return nick;
    icu::UnicodeString out;
    for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
        UChar32 cp = composed.char32At(i);
        const int8_t type = u_charType(cp);
        if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR ||
            u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            continue;
        if (cp == 0x451) cp = 0x435;  // ё
        if (cp == 0x401) cp = 0x415;  // Ё
        out.append(cp);
    }
    return spaced(out);
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

struct Normalizers {
    const icu::Normalizer2* fold;        // NFKC case-folded
    const icu::Normalizer2* compatible;  // NFKC
};

const Normalizers& normalizers() {
    static const Normalizers made = [] {
        UErrorCode error = U_ZERO_ERROR;
        Normalizers n{icu::Normalizer2::getNFKCCasefoldInstance(error), icu::Normalizer2::getNFKCInstance(error)};
        if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU normalizer: ") + u_errorName(error));
        return n;
    }();
    return made;
}

/// The case forms of a text: as typed, case-folded and in capitals (small capitals as capitals:
/// "ᴛest" reads as "TEST"), each in its compatibility form (full-width, mathematical, circled
/// letters, ligatures, super- and subscript digits as the plain ones). Empty on a failure.
std::vector<icu::UnicodeString> caseForms(const icu::UnicodeString& text) {
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString typed = normalizers().compatible->normalize(text, error);
    const icu::UnicodeString lower = normalizers().fold->normalize(text, error);
    if (U_FAILURE(error)) return {};
    icu::UnicodeString capitals = typed;
    capitals.toUpper(icu::Locale::getRoot());
    icu::UnicodeString upper;
    for (int32_t i = 0; i < capitals.length(); i = capitals.moveIndex32(i, 1))
        upper.append(capitalOfSmallCapital(capitals.char32At(i)));
    return {typed, lower, upper};
}

NickForms computeNickForms(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return {{nick}};
    // The skeletons of the case forms, and of the case forms of those (a prototype may itself
    // have another case: "BiII" reads as "Bill", which is "BILL" in capitals), until nothing new
    // comes (four rounds at most).
    std::set<std::string> forms;
    std::vector<icu::UnicodeString> texts = {readForm(icu::UnicodeString::fromUTF8(nick))};
    for (int round = 0; round < 4 && !texts.empty(); ++round) {
        std::vector<icu::UnicodeString> next;
        for (const icu::UnicodeString& text : texts) {
            const std::vector<icu::UnicodeString> cased = caseForms(text);
            if (cased.empty()) return {{nick}};
            for (const icu::UnicodeString& form : cased) {
                const icu::UnicodeString s = spaced(skeleton(form));
                if (forms.insert(utf8Of(s)).second) next.push_back(s);
            }
        }
        texts = std::move(next);
    }
    return {std::vector<std::string>(forms.begin(), forms.end())};
}

}  // namespace

NickForms nickForms(const std::string& nick) {
    // Every taken nick is compared with each new one: the forms are kept for the nicks seen lately.
    static std::mutex mutex;
    static std::unordered_map<std::string, NickForms> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = cache.find(nick);
        if (it != cache.end()) return it->second;
    }
    NickForms forms = computeNickForms(nick);
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() >= 16384) cache.clear();
    cache.emplace(nick, forms);
    return forms;
}

bool NickForms::readsAlike(const NickForms& other) const {
    auto a = skeletons.begin();
    auto b = other.skeletons.begin();
    while (a != skeletons.end() && b != other.skeletons.end()) {
        if (*a == *b) return true;
        if (*a < *b)
            ++a;
        else
            ++b;
    }
    return false;
}

bool nicksReadAlike(const std::string& a, const std::string& b) { return nickForms(a).readsAlike(nickForms(b)); }

bool nickHasDrawnLetter(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return false;
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString composed =
        icu::Normalizer2::getNFCInstance(error)->normalize(icu::UnicodeString::fromUTF8(nick), error);
    if (U_FAILURE(error)) return false;
    auto isLetter = [](UChar32 cp) {
        const int8_t type = u_charType(cp);
        return (type == U_UPPERCASE_LETTER || type == U_LOWERCASE_LETTER || type == U_TITLECASE_LETTER ||
                type == U_OTHER_LETTER) &&
               !u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    };
    for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
        const UChar32 cp = composed.char32At(i);
        if (isLetter(cp)) return true;
        // A modifier letter, a circled letter or a letter-like numeral drawn as a letter ("ʰ", "Ⓐ",
        // "Ⅻ"): its compatibility form holds one.
        if (!u_isUAlphabetic(cp)) continue;
        const icu::UnicodeString one(cp);
        const icu::UnicodeString compatible = normalizers().compatible->normalize(one, error);
        if (U_FAILURE(error) || compatible == one) continue;
        for (int32_t k = 0; k < compatible.length(); k = compatible.moveIndex32(k, 1))
            if (isLetter(compatible.char32At(k))) return true;
    }
    return false;
}

std::size_t nickDrawnLength(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return 0;
    UErrorCode error = U_ZERO_ERROR;
    const icu::UnicodeString composed =
        icu::Normalizer2::getNFCInstance(error)->normalize(icu::UnicodeString::fromUTF8(nick), error);
    if (U_FAILURE(error)) return 0;
    std::size_t drawn = 0;
    for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
        const UChar32 cp = composed.char32At(i);
        const int8_t type = u_charType(cp);
        if (u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE) ||
            type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR || type == U_CONTROL_CHAR)
            continue;
        ++drawn;
    }
    return drawn;
}

bool nickScriptsAllowed(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return false;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t found = uspoof_checkUTF8(spoofChecker(), nick.c_str(), static_cast<int32_t>(nick.size()), nullptr, &error);
    return U_SUCCESS(error) && found == 0;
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
