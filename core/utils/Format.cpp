/*
 * Text helpers grouped around one printf-style formatter. A format text first passes a grammar
 * check, then its values are fed one by one to boost::format with their recorded types; a text
 * that fails comes back unchanged. The colour, number and duration helpers mostly build on that
 * formatter, while the case, splitting and path helpers work directly on the units of the string.
 * The last refused text is kept under a mutex to silence repeats; it is the one piece of changing
 * state held here.
 */
#include "core/utils/Format.h"

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "core/utils/Hooks.h"
#include "core/utils/Random.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iomanip>
#include <mutex>

namespace Utils {
namespace detail {

namespace {

// Counted in bytes, before the "..." is added.
constexpr std::size_t kRefusedTextShown = 200;

// Character classes of the directive grammar.
enum : unsigned char { kDigit = 1, kFlag = 2, kLength = 4, kConversion = 8 };

// Built at compile time, with one byte of class bits per character, so a character can belong to
// several classes: '0' is both a digit and a flag.
struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses() {
        for (char c = '0'; c <= '9'; ++c) of[static_cast<unsigned char>(c)] |= kDigit;
        for (char c : {'-', '+', ' ', '#', '0'}) of[static_cast<unsigned char>(c)] |= kFlag;
        for (char c : {'h', 'l', 'L', 'j', 'z'}) of[static_cast<unsigned char>(c)] |= kLength;
        for (char c : {'d', 'i', 'u', 'o', 'x', 'X', 'e', 'E', 'f', 'F', 'g', 'G', 'a', 'A', 'c', 's'})
            of[static_cast<unsigned char>(c)] |= kConversion;
    }
};
constexpr CharClasses kClasses;

inline bool is(const char* p, const char* end, unsigned char cls) {
    return p < end && (kClasses.of[static_cast<unsigned char>(*p)] & cls) != 0;
}

/// Skips a run of digits; false when its value exceeds kFormatMaxNumber.
inline bool skipNumber(const char*& p, const char* end) {
    // The limit is tested after each digit, so the value never gets past 256 * 10 + 9 = 2569 and a
    // long run of digits cannot overflow. With no digit at all the result is true and p stays
    // where it was, which is how optional numbers are handled.
    int value = 0;
    while (is(p, end, kDigit)) {
        value = value * 10 + (*p++ - '0');
        if (value > kFormatMaxNumber) return false;
    }
    return true;
}

/// One directive after its '%' (see formatAcceptable); `p` ends after it.
bool directiveAcceptable(const char*& p, const char* end) {
    // A lone '%' at the end of the text is refused.
    if (p >= end) return false;
    if (*p == '%') {
        ++p;
        return true;
    }
    const bool bars = *p == '|';
    if (bars) ++p;
    bool widthRead = false;
    // A leading 1 to 9 is ambiguous until the character after the number is seen: "%2%" ends here,
    // "%2$s" names an argument and may go on with flags and a width, and in "%12d" the number was
    // the width. '0' is left out because it is a flag, as in "%06X".
    if (p < end && *p >= '1' && *p <= '9') {  // an argument number or the width
        if (!skipNumber(p, end)) return false;
        if (!bars && p < end && *p == '%') {
            ++p;
            return true;
        }
        if (p < end && *p == '$')
            ++p;
        else
            widthRead = true;
    }
    // Flags come before the width, so once a width has been read neither is looked for again.
    if (!widthRead) {
        while (is(p, end, kFlag)) ++p;
        if (!skipNumber(p, end)) return false;
    }
    if (p < end && *p == '.') {
        ++p;
        if (!skipNumber(p, end)) return false;
    }
    for (int k = 0; k < 2 && is(p, end, kLength); ++k) ++p;
    if (p >= end) return false;
    // Between bars the conversion is optional: "%|6|" ends here, while "%|06X|" goes on to the
    // conversion and needs its closing bar after it.
    if (bars && *p == '|') {
        ++p;
        return true;
    }
    if (!is(p, end, kConversion)) return false;
    ++p;
    if (!bars) return true;
    if (p >= end || *p != '|') return false;
    ++p;
    return true;
}

/// Writes one error record, not again for the same text twice in a row (a text formatted every
/// frame would otherwise flood the log).
void reportRefused(const std::string& format, const char* why) {
    // Shared by all threads. The lock covers just the comparison and the store and is released
    // before the logger is called. Two refused texts that alternate are both written each time,
    // since one text is remembered.
    static std::mutex mutex;
    static std::string last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (format == last) return;
        last = format;
    }
    std::string shown = format;
    if (shown.size() > kRefusedTextShown) {
        // shown[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut
        // moves back: with a two-byte letter at bytes 199 and 200, the cut ends at 199 and the
        // letter is left out whole.
        std::size_t cut = kRefusedTextShown;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        shown.resize(cut);
        shown += "...";
    }
    Varnok::Log::Logger::getInstance()->write(1, "formatString", std::string(why) + " \"" + shown + "\"");
}

}  // namespace

bool formatAcceptable(const std::string& format) {
    const char* p = format.data();
    const char* const end = p + format.size();
    // The search goes by length, so a zero byte does not end it. It resumes after the directive
    // just read, which keeps the second '%' of "%%" from being taken as the start of another.
    while ((p = static_cast<const char*>(std::memchr(p, '%', static_cast<std::size_t>(end - p)))) !=
           nullptr) {
        ++p;
        if (!directiveAcceptable(p, end)) return false;
    }
    return true;
}

std::string formatArgs(const std::string& format, const FormatArg* args, std::size_t count) {
    if (!formatAcceptable(format)) {
        reportRefused(format, "refused format text");
        return format;
    }
    try {
        boost::format f(format);
        for (std::size_t k = 0; k < count; ++k) {
            const FormatArg& a = args[k];
            // The casts give back the type the caller passed, because the output depends on it: 65
            // as kChar prints "A", as kInt "65". A new kind needs a case here, or its value is not
            // fed and the count no longer fits.
            switch (a.kind) {
                case FormatArg::kInt:
                    f % static_cast<int>(a.i);
                    break;
                case FormatArg::kUInt:
                    f % static_cast<unsigned>(a.u);
                    break;
                case FormatArg::kLong:
                    f % static_cast<long>(a.i);
                    break;
                case FormatArg::kULong:
                    f % static_cast<unsigned long>(a.u);
                    break;
                case FormatArg::kLLong:
                    f % a.i;
                    break;
                case FormatArg::kULLong:
                    f % a.u;
                    break;
                case FormatArg::kShort:
                    f % static_cast<short>(a.i);
                    break;
                case FormatArg::kUShort:
                    f % static_cast<unsigned short>(a.u);
                    break;
                case FormatArg::kChar:
                    f % static_cast<char>(a.i);
                    break;
                case FormatArg::kSChar:
                    f % static_cast<signed char>(a.i);
                    break;
                case FormatArg::kUChar:
                    f % static_cast<unsigned char>(a.u);
                    break;
                case FormatArg::kBool:
                    f % (a.i != 0);
                    break;
                case FormatArg::kFloat:
                    f % static_cast<float>(a.d);
                    break;
                case FormatArg::kDouble:
                    f % static_cast<double>(a.d);
                    break;
                case FormatArg::kLDouble:
                    f % a.d;
                    break;
                case FormatArg::kText:
                    f % a.text;
                    break;
            }
        }
        // Throws when values are missing; a surplus value already throws while being fed. Both are
        // format errors, which return the text without a log record, whereas other exceptions are
        // reported.
        return f.str();
    } catch (const boost::io::format_error&) {
        return format;  // too few or too many values
    } catch (const std::exception& e) {
        reportRefused(format, e.what());
        return format;
    }
}

}  // namespace detail
}  // namespace Utils

// ---------------------------------------------------------------------------------------------
// Descriptor values

namespace {

template <class Str>
Str commandLineValue(const Str& text, const Str& prefix, const Str& separators) {
    using Ch = typename Str::value_type;
    std::size_t start = 0;
    // An empty prefix makes the value start at the beginning of the text.
    if (!prefix.empty()) {
        std::size_t p = text.find(prefix);
        if (p == Str::npos) return Str();
        start = p + prefix.size();
    }
    if (start >= text.size()) return Str();
    std::size_t end = text.find_first_of(separators, start);
    if (end == Str::npos) end = text.size();
    const Str token = text.substr(start, end - start);

    const Ch openPair[] = {Ch('['), Ch('('), Ch(0)};
    const Ch closePair[] = {Ch(')'), Ch(']'), Ch(0)};
    const std::size_t open = token.find(openPair);
    // Without "[(" the token up to the separator is the value.
    if (open == Str::npos) return token;
    const std::size_t close = token.find(closePair);
    if (close != Str::npos) {
        const std::size_t from = open + 2;
        // Reached when ")]" stands before "[(": for ")]a[(b" the result is "b".
        if (close < from) return token.substr(from);
        return token.substr(from, close - from);
    }
    // The token has "[(" but no ")]", so a separator inside the wrapping may have cut it short.
    // The search is repeated on the whole text, now for single brackets. With prefix "v=" and
    // separator ",", the text "v=[(a,b)]" gives the token "[(a"; the opener is at 2 and the closer
    // at 7, so the 3 characters from 4 on, "a,b", are returned.
    const Ch openers[] = {Ch('['), Ch('('), Ch(0)};
    const Ch closers[] = {Ch(')'), Ch(']'), Ch(0)};
    const std::size_t o = text.find_first_of(openers, start);
    const std::size_t c = text.find_first_of(closers, start);
    if (o != Str::npos && c != Str::npos && o < c) {
        const std::size_t from = o + 2;
        if (from > c) return Str();
        return text.substr(from, c - from);
    }
    return token;
}

}  // namespace

std::string formatShortNumber(double value, int precision, bool wholeFromTen, bool roundUp) {
    static const char* const kSuffixes[] = {"", "k", "M", "G", "T"};
    constexpr int kLastSuffix = 4;
    double d = std::fabs(value);
    int i = 0;
    // 1500000 becomes 1.5 with index 2, "M". The loop stops at the last suffix, so larger numbers
    // just get more digits before the "T".
    while (i < kLastSuffix && d >= 1000.0) {
        d /= 1000.0;
        ++i;
    }
    precision = std::max(precision, 0);
    std::ostringstream out;
    // Fixed notation is set only with a suffix; smaller numbers keep the stream's default form,
    // without trailing zeros.
    if (i > 0) {
        if (d >= 10.0 && wholeFromTen) precision = 0;
        out << std::fixed << std::setprecision(precision);
    }
    // Rounds by scaling: 1567 with precision 1 is 1.567, scaled 15.67, so floor gives "1.5k" and
    // ceil "1.6k". The absolute value is rounded, so -1567 gives "-1.5k" and "-1.6k".
    const float f = std::pow(10.f, static_cast<float>(precision));
    const double scaled = static_cast<double>(f) * d;
    const double r = roundUp ? std::ceil(scaled) : std::floor(scaled);
    out << r / static_cast<double>(f);
    std::string text = value < 0 ? "-" : "";
    text += out.str();
    if (i > 0) text += kSuffixes[i];
    return text;
}

std::string getCommandLineValue(const std::string& text, const std::string& prefix,
                                const std::string& separators) {
    return commandLineValue(text, prefix, separators);
}

std::u16string getCommandLineValue(const std::u16string& text, const std::u16string& prefix,
                                   const std::u16string& separators) {
    return commandLineValue(text, prefix, separators);
}

namespace Utils {

// ---------------------------------------------------------------------------------------------
// Colours

cocos2d::ccColor3B colorFromInt(uint32_t value) {
    // 0x12AB34 splits into 0x12, 0xAB and 0x34; bits above the lower 24 are dropped.
    return cocos2d::ccColor3B{static_cast<unsigned char>((value >> 16) & 0xFF),
                              static_cast<unsigned char>((value >> 8) & 0xFF),
                              static_cast<unsigned char>(value & 0xFF)};
}

uint32_t colorToInt(const cocos2d::ccColor3B& color) {
    // The reverse of colorFromInt: (1, 2, 3) gives 65536 + 512 + 3 = 66051.
    return static_cast<uint32_t>(color.r) * 65536u + static_cast<uint32_t>(color.g) * 256u + color.b;
}

uint32_t parseColor(const std::string& text) {
    // The length is tested with the prefix still on: "#FFF" gives 0, but "#12345" passes and is
    // read as 0x12345.
    if (text.size() < 6) return 0;
    std::string rest;
    if (text[0] == '#')
        rest = text.substr(1);
    else if (text.compare(0, 2, "0x") == 0)
        rest = text.substr(2);
    else
        rest = text;
    // Reading stops at the first character that is no hex digit, so "12FG00" gives 0x12F. No digit
    // at all, or a value too large for 32 bits, sets the fail state and gives 0.
    std::istringstream in(rest);
    uint32_t value = 0;
    in >> std::hex >> value;
    if (in.fail()) return 0;
    return value;
}

uint32_t parseAmfColor(const core::Amf& value) {
    return parseColor(value.toString());
}

std::string colorToString(uint32_t value, int style) {
    // Pads with zeros to six digits: 255 becomes "0000FF". Six is a minimum, so a value above
    // 0xFFFFFF prints longer.
    const char* format = style == 1 ? "0x%|06X|" : style == 2 ? "#%|06X|" : "%|06X|";
    return formatString(format, value);
}

std::string colorToHtml(uint32_t value) {
    return colorToString(value, 2);
}

// ---------------------------------------------------------------------------------------------
// Numbers

std::string intToString(int value) {
    return formatString("%i", value);
}

std::string intToHexString(int value) {
    // A negative value prints as its unsigned bit pattern: -1 gives "0xFFFFFFFF" with a 32-bit
    // int.
    return formatString("0x%|06X|", value);
}

std::string formatFloat(double value, int decimals) {
    // The inner call builds the format text, "%.2f" for 2 decimals, and the outer one applies it.
    // Decimals below 0 or above kFormatMaxNumber make a text the grammar check refuses, and then
    // that text is the result, such as "%.300f".
    return formatString(formatString("%s.%if", "%", decimals), value);
}

int randomInt(int min, int max) {
    // Computed in long long because max - min + 1 can exceed int.
    const long long range = static_cast<long long>(max) - static_cast<long long>(min) + 1;
    // Besides reversed bounds this catches a range of 0 (max = min - 1), which the remainder below
    // would divide by.
    if (range <= 0) return min;
    return static_cast<int>(std::llabs(static_cast<long long>(Utils::rand()) % range) + min);
}

float randomFloat() {
    return static_cast<float>(Utils::rand() / 32767.0);
}

float interpolate(float a, float b, float t, float d) {
    // With d as the full span and t the part covered, (10, 20, 1, 4) gives (3 * 10 + 20 * 1) / 4 =
    // 12.5. A zero span counts as finished; t is not clamped, so values outside 0 to d
    // extrapolate.
    if (d == 0.0f) return b;
    return ((d - t) * a + b * t) / d;
}

std::vector<int> splitBits(int mask) {
    std::vector<int> bits;
    if (mask <= 0) return bits;
    // Returns the bit values, not their positions, lowest first: 13 gives 1, 4, 8. The sign bit
    // needs no look because negative masks have already left.
    for (int bit = 0; bit < 31; ++bit)
        if (mask & (1 << bit)) bits.push_back(1 << bit);
    return bits;
}

// ---------------------------------------------------------------------------------------------
// Durations and dates

std::string formatDuration(int seconds, bool shortForm, int maxUnits) {
    if (seconds <= 0) {
        return shortForm ? "0" + Utils::localizeText("с") : "0 " + Utils::localizeText("сек");
    }
    static const int kUnits[4] = {86400, 3600, 60, 1};
    static const char* const kLong[4] = {"д.", "ч.", "мин.", "сек."};
    static const char* const kShort[4] = {"д", "ч", "м", "с"};
    const std::string sep = shortForm ? "" : " ";
    int remaining = seconds;
    std::string result;
    for (int u = 0; u < 4; ++u) {
        const int n = remaining / kUnits[u];
        remaining %= kUnits[u];
        if (n > 0) {
            result += formatString("%i", n);
            result += sep;
            result += Utils::localizeText(shortForm ? kShort[u] : kLong[u]);
        }
        // Units before the first non-zero one are skipped without being counted. After it, zero
        // units count although they are not shown: 86405 seconds with maxUnits 2 shows the day,
        // spends the second unit on 0 hours and never reaches the 5 seconds. A start value of 0 or
        // less never hits 0 when decremented, so no limit applies.
        if (!result.empty()) {
            if (--maxUnits == 0) break;
            result += sep;
        }
    }
    return result;
}

std::vector<int> splitDuration(int seconds) {
    if (seconds <= 0) return {0, 0, 0, 0};
    // Days, hours, minutes, seconds: 90061 gives 1, 1, 1, 1. The later remainders can be taken
    // from the full count since an hour divides a day and a minute divides an hour.
    return {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60};
}

std::string formatDate(int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tmv{};
    // Fills the local tmv rather than a buffer shared between threads; null means the time cannot
    // be expressed as a calendar date.
    if (!localtime_r(&t, &tmv)) return std::string();
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%d_%m_%y", &tmv);
    if (n == 0) return std::string();
    return std::string(buf, n);
}

// ---------------------------------------------------------------------------------------------
// Case and white space

namespace {

char16_t upperUnit(char16_t c) {
    // Maps one unit to one unit, so the length of a text never changes. Units outside the ranges
    // below, surrogates among them, pass through.
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c < 0x100) {
        // 0xF7 is the division sign, which lies among the small letters but has no capital.
        if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
        // The capital of this letter lies outside the Latin-1 block, so no offset fits.
        if (c == 0xFF) return 0x0178;
        return c;
    }
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);  // а..я
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);  // ѐ..џ
    // In these blocks capital and small letters alternate with the capital on the even code:
    // 0x0461 becomes 0x0460.
    if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F))
        return (c & 1) ? static_cast<char16_t>(c - 1) : c;
    // Here the parity is reversed, with capitals on odd codes: 0x04C2 becomes 0x04C1. 0x04CF has
    // its capital at the head of the block instead of next to it.
    if (c >= 0x04C1 && c <= 0x04CE) return (c & 1) ? c : static_cast<char16_t>(c - 1);
    if (c == 0x04CF) return 0x04C0;
    return c;
}

bool isCSpace(unsigned c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string toLower(const std::string& text) {
    std::string out(text);
    // Going byte by byte is fine for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and never match A to Z.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string toUpper(const std::string& text) {
    // Goes through UTF-16 because a Cyrillic letter takes two bytes in UTF-8 but a single unit
    // there, which upperUnit can map.
    return utf16ToUtf8(toUpperWide(utf8ToUtf16(text)));
}

std::u16string toUpperWide(const std::u16string& text) {
    std::u16string out(text);
    for (char16_t& c : out) c = upperUnit(c);
    return out;
}

// Edits the argument in place and returns that same string. If the text is all white space, b runs
// up to e and the result is empty.
std::string& trim(std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isCSpace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && isCSpace(static_cast<unsigned char>(text[e - 1]))) --e;
    text = text.substr(b, e - b);
    return text;
}

std::u16string& trimWide(std::u16string& text) {
    auto space = [](char16_t c) { return c < 256 && isCSpace(c); };
    std::size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    text = text.substr(b, e - b);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Replacing and splitting

std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search text matches at every position and the loop would not end.
    if (search.empty()) return text;
    std::string out(text);
    std::size_t pos = 0;
    while ((pos = out.find(search, pos)) != std::string::npos) {
        out.replace(pos, search.size(), replacement);
        // Steps over the inserted text so that it is not searched again: replacing "a" by "aa"
        // would otherwise go on forever.
        pos += replacement.size();
    }
    return out;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces in the middle are kept, one after a final separator is not: "a,,b," gives "a",
    // "", "b". An empty text gives no pieces.
    while (start < text.size()) {
        std::size_t p = text.find(separator, start);
        if (p == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    return pieces;
}

std::vector<std::u16string> splitBySeparators(const std::u16string& text,
                                              const std::vector<std::u16string>& separators) {
    std::vector<std::u16string> pieces;
    std::size_t pos = 0;
    for (;;) {
        bool matched = false;
        // The order of the list decides, not the position in the text: the first separator that
        // still occurs is used. "a;b,c" with "," before ";" gives "a;b" and "c", since the ";" has
        // been passed by the time "," runs out.
        for (const std::u16string& sep : separators) {
            // An empty separator would match at pos without moving it on.
            if (sep.empty()) continue;
            const std::size_t p = text.find(sep, pos);
            if (p == std::u16string::npos) continue;
            pieces.push_back(text.substr(pos, p - pos));
            pos = p + sep.size();
            matched = true;
            break;
        }
        if (!matched) {
            pieces.push_back(text.substr(pos));
            return pieces;
        }
        // A separator at the very end adds no empty piece. An empty text, however, leaves through
        // the branch above with one empty piece, unlike split.
        if (pos >= text.size()) return pieces;
    }
}

std::u16string nextWord(const std::u16string& text, std::size_t start) {
    std::u16string word;
    // Units up to 32, the space and control characters, end the word. A hyphen ends it too but
    // stays part of it, so splitWords turns "a-b c" into "a-", "b", "c".
    for (std::size_t i = start; i < text.size() && text[i] > 32; ++i) {
        word += text[i];
        if (text[i] == u'-') break;
    }
    return word;
}

std::vector<std::u16string> splitWords(const std::u16string& text) {
    std::vector<std::u16string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::u16string w = nextWord(text, pos);
        // An empty word means pos is on a blank, which is stepped over so that the loop advances.
        if (w.empty()) {
            ++pos;
        } else {
            // The size has to be read before the word is moved into the list.
            pos += w.size();
            words.push_back(std::move(w));
        }
    }
    return words;
}

std::string takeToken(std::string& text, char separator) {
    // Cuts the first token off the caller's text: "a,b" returns "a" and leaves "b". Without a
    // separator the whole text is returned and the caller's becomes empty, so repeated calls use
    // it up.
    const std::size_t p = text.find(separator);
    std::string token;
    if (p == std::string::npos) {
        token.swap(text);
        text.clear();
    } else {
        token = text.substr(0, p);
        text.erase(0, p + 1);
    }
    return token;
}

// ---------------------------------------------------------------------------------------------
// Paths

std::size_t lastPathSeparator(const std::string& path) {
    const std::size_t a = path.rfind('/');
    const std::size_t b = path.rfind('\\');
    // npos is the largest size value, so it must be sorted out before the two positions are
    // compared.
    if (a == std::string::npos) return b;
    if (b == std::string::npos) return a;
    return a > b ? a : b;
}

std::string getDirectory(const std::string& path) {
    const std::size_t p = lastPathSeparator(path);
    // "/a" gives an empty text as well, because its separator is at 0.
    if (p == std::string::npos) return std::string();
    return path.substr(0, p);
}

std::string getBaseName(const std::string& path) {
    if (path.empty()) return std::string();
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The first dot of the path counts, so "a/b.tar.gz" gives "b".
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) return path.substr(start);
    if (dot <= start) return std::string();
    return path.substr(start, dot - start);
}

std::string stripExtension(const std::string& path) {
    // Cuts at the first dot, not the last: "a/b.tar.gz" becomes "a/b".
    const std::size_t dot = path.find('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string getFileStem(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The folder part is removed before the dot is looked for, so dots in folder names have no
    // effect: "a.b/c.d" gives "c".
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

}  // namespace Utils
