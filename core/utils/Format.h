#pragma once
// Formatting and text utilities: the printf-style formatter, colours, numbers, random values,
// durations, dates, case, trimming, splitting, path pieces and descriptor values.
// Texts are UTF-8 std::string; wide texts are std::u16string of 16-bit code units.

#include "base/ccTypes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace core {
class Amf;
}

namespace Utils {
namespace detail {

/// One value handed to formatString, kept with its exact type so that the directives
/// (%X, %i, %s, widths) treat it as boost.format would.
struct FormatArg {
    enum Kind {
        kInt,
        kUInt,
        kLong,
        kULong,
        kLLong,
        kULLong,
        kShort,
        kUShort,
        kChar,
        kSChar,
        kUChar,
        kBool,
        kFloat,
        kDouble,
        kLDouble,
        kText
    };
    Kind kind = kText;
    union {
        long long i;
        unsigned long long u;
        long double d;
    };
    std::string text;
    FormatArg() : i(0) {}
};

inline FormatArg makeArg(int v) {
    FormatArg a;
    a.kind = FormatArg::kInt;
    a.i = v;
    return a;
}
inline FormatArg makeArg(unsigned v) {
    FormatArg a;
    a.kind = FormatArg::kUInt;
    a.u = v;
    return a;
}
inline FormatArg makeArg(long v) {
    FormatArg a;
    a.kind = FormatArg::kLong;
    a.i = v;
    return a;
}
inline FormatArg makeArg(unsigned long v) {
    FormatArg a;
    a.kind = FormatArg::kULong;
    a.u = v;
    return a;
}
inline FormatArg makeArg(long long v) {
    FormatArg a;
    a.kind = FormatArg::kLLong;
    a.i = v;
    return a;
}
inline FormatArg makeArg(unsigned long long v) {
    FormatArg a;
    a.kind = FormatArg::kULLong;
    a.u = v;
    return a;
}
inline FormatArg makeArg(short v) {
    FormatArg a;
    a.kind = FormatArg::kShort;
    a.i = v;
    return a;
}
inline FormatArg makeArg(unsigned short v) {
    FormatArg a;
    a.kind = FormatArg::kUShort;
    a.u = v;
    return a;
}
inline FormatArg makeArg(char v) {
    FormatArg a;
    a.kind = FormatArg::kChar;
    a.i = v;
    return a;
}
inline FormatArg makeArg(signed char v) {
    FormatArg a;
    a.kind = FormatArg::kSChar;
    a.i = v;
    return a;
}
inline FormatArg makeArg(unsigned char v) {
    FormatArg a;
    a.kind = FormatArg::kUChar;
    a.u = v;
    return a;
}
inline FormatArg makeArg(bool v) {
    FormatArg a;
    a.kind = FormatArg::kBool;
    a.i = v;
    return a;
}
inline FormatArg makeArg(float v) {
    FormatArg a;
    a.kind = FormatArg::kFloat;
    a.d = v;
    return a;
}
inline FormatArg makeArg(double v) {
    FormatArg a;
    a.kind = FormatArg::kDouble;
    a.d = v;
    return a;
}
inline FormatArg makeArg(long double v) {
    FormatArg a;
    a.kind = FormatArg::kLDouble;
    a.d = v;
    return a;
}
inline FormatArg makeArg(const char* v) {
    FormatArg a;
    a.text = v ? v : "(null)";
    return a;
}
inline FormatArg makeArg(const std::string& v) {
    FormatArg a;
    a.text = v;
    return a;
}
/// Anything else that can be written to a stream is written as text first (enums as numbers).
template <class T>
FormatArg makeArg(const T& v) {
    if constexpr (std::is_enum<T>::value) {
        return makeArg(static_cast<typename std::underlying_type<T>::type>(v));
    } else {
        std::ostringstream out;
        out << v;
        FormatArg a;
        a.text = out.str();
        return a;
    }
}

/// Largest argument number, width and precision a format text may use.
constexpr int kFormatMaxNumber = 256;

/// True when every directive of the text is one formatString accepts: "%%", "%N%", or the
/// printf form [N$] [flags -+ #0] [width] [.precision] [length h l L j z, at most two] and one of
/// the conversions d i u o x X e E f F g G a A c s, optionally between '|' bars ("%|06X|", where
/// the conversion may be left out). Numbers may not exceed kFormatMaxNumber.
bool formatAcceptable(const std::string& format);

std::string formatArgs(const std::string& format, const FormatArg* args, std::size_t count);

}  // namespace detail
}  // namespace Utils

/// boost.format of the format text fed with the values in order; on a format error (bad
/// directive, too few or too many values) the format text itself. A text with a directive
/// formatAcceptable refuses is never handed to boost: it comes back as it is and is reported in
/// an error record (category 1). Never throws.
template <class... Args>
std::string formatString(const std::string& format, const Args&... args) {
    const Utils::detail::FormatArg list[] = {Utils::detail::FormatArg(), Utils::detail::makeArg(args)...};
    return Utils::detail::formatArgs(format, list + 1, sizeof...(Args));
}
template <class... Args>
std::string formatString(const char* format, const Args&... args) {
    return formatString(std::string(format ? format : ""), args...);
}

/// A short form of the number with a metric suffix ("k", "M", "G", "T"): 1500 with precision 2
/// is "1.50k". From ten units of the suffix on, wholeFromTen drops the decimals ("12k"); roundUp
/// rounds the last decimal up instead of down. Below 1000 the plain number (up to six
/// significant digits).
std::string formatShortNumber(double value, int precision, bool wholeFromTen, bool roundUp);

/// The value after the prefix in a descriptor text, up to the first of the separators; a value
/// wrapped in "[(" and ")]" may contain separators. Empty when the prefix does not occur.
std::string getCommandLineValue(const std::string& text, const std::string& prefix,
                                const std::string& separators);
std::u16string getCommandLineValue(const std::u16string& text, const std::u16string& prefix,
                                   const std::u16string& separators);

namespace Utils {

// Colours (0xRRGGBB values)
cocos2d::ccColor3B colorFromInt(uint32_t value);
uint32_t colorToInt(const cocos2d::ccColor3B& color);
/// "#RRGGBB", "0xRRGGBB" or "RRGGBB"; 0 for shorter texts and unreadable ones.
uint32_t parseColor(const std::string& text);
uint32_t parseAmfColor(const core::Amf& value);
/// Style 1 "0xRRGGBB", style 2 "#RRGGBB", any other "RRGGBB".
std::string colorToString(uint32_t value, int style);
std::string colorToHtml(uint32_t value);

// Numbers
std::string intToString(int value);
std::string intToHexString(int value);
std::string formatFloat(double value, int decimals);
/// min + |rand() mod (max - min + 1)|; min when the range is empty.
int randomInt(int min, int max);
/// rand() / 32767 in [0, 1].
float randomFloat();
float interpolate(float a, float b, float t, float d);
std::vector<int> splitBits(int mask);

// Durations and dates
/// "1 д. 2 ч. ..." (long form) or "1д2ч..." (short form), at most maxUnits units counted from
/// the first shown one (0 or less: all); words pass through localize.
std::string formatDuration(int seconds, bool shortForm, int maxUnits);
std::vector<int> splitDuration(int seconds);
/// Local date as "%d_%m_%y"; empty when it cannot be formatted.
std::string formatDate(int64_t time);

// Case and white space
/// Only A to Z change.
std::string toLower(const std::string& text);
/// Upper case of Latin and Cyrillic letters, independent of the process locale.
std::string toUpper(const std::string& text);
std::u16string toUpperWide(const std::u16string& text);
std::string& trim(std::string& text);
std::u16string& trimWide(std::u16string& text);

// Replacing and splitting
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement);
std::vector<std::string> split(const std::string& text, char separator);
std::vector<std::u16string> splitBySeparators(const std::u16string& text,
                                              const std::vector<std::u16string>& separators);
std::u16string nextWord(const std::u16string& text, std::size_t start);
std::vector<std::u16string> splitWords(const std::u16string& text);
std::string takeToken(std::string& text, char separator);

// Paths
std::size_t lastPathSeparator(const std::string& path);
std::string getDirectory(const std::string& path);
std::string getBaseName(const std::string& path);
std::string stripExtension(const std::string& path);
/// The file name without directory and extension: the text after the last "/" up to the first
/// "." after it (the whole rest without one); "" for an empty path.
std::string getFileStem(const std::string& path);

}  // namespace Utils
