/*
 * Reads a bitmap font description line by line into glyph, kerning, padding and page data, then
 * answers lookups from it. parse sends each recognised line to a reader, which stores a result
 * only once its checks have passed, so a bad line leaves earlier values in place. After the last
 * line the default glyph is chosen and a table for low codes is built from the glyph map. Loaded
 * configurations are shared through a cache keyed by file name.
 */
#include "engine/labels/CCBMFontConfiguration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "base/PlatformFiles.h"

namespace cocos2d {

namespace {

/// The value text of "key=" (key includes the "="): up to the next blank or the line end.
bool findValue(const std::string& line, const char* key, std::string& value) {
    // The first match anywhere in the line counts. A key with nothing after it still succeeds,
    // with an empty value, so the number readers have to refuse empty text themselves.
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return false;
    const std::size_t start = at + std::char_traits<char>::length(key);
    const std::size_t end = line.find(' ', start);
    value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Text after the number is ignored, so "12" followed by a carriage return still gives 12, which
// lets files with CR LF line ends parse.
bool parseLong(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && errno == 0;
}

// Sizes, offsets, advances and kerning amounts beyond this are no font's: a line carrying one is
// refused like a line that lacks the key, so the layout's sums stay small.
constexpr long long kMaxMetric = 65535;
// Kerning pairs name 16-bit code units: larger ids would alias other pairs in the 32-bit key.
constexpr long long kMaxCodeUnit = 0xFFFF;

bool readInt(const std::string& line, const char* key, std::int32_t& out, long long min = -kMaxMetric,
             long long max = kMaxMetric) {
    std::string v;
    long long n = 0;
    // The range is checked on the 64-bit value, before the cast could cut it. On any failure out
    // keeps its former value.
    if (!findValue(line, key, v) || !parseLong(v, n) || n < min || n > max) return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

bool readUnsigned(const std::string& line, const char* key, std::uint32_t& out, long long max = UINT32_MAX) {
    std::string v;
    // A signed 64-bit number holds all of 0 to 4294967295 and still shows a minus sign, so "-1" is
    // refused instead of wrapping round.
    long long n = 0;
    if (!findValue(line, key, v) || !parseLong(v, n) || n < 0 || n > max) return false;
    out = static_cast<std::uint32_t>(n);
    return true;
}

bool readFloat(const std::string& line, const char* key, float& out) {
    std::string v;
    if (!findValue(line, key, v) || v.empty()) return false;
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // isfinite is needed beside the range: comparisons with NaN are false, so NaN would pass both
    // limits.
    if (end == v.c_str() || !std::isfinite(f) || f < -kMaxMetric || f > kMaxMetric) return false;
    out = f;
    return true;
}

bool startsWith(const std::string& line, const char* prefix) {
    // compare shortens the count to the line's length, so a line shorter than the prefix simply
    // differs.
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::map<std::string, std::shared_ptr<CCBMFontConfiguration>>& configurationCache() {
    static std::map<std::string, std::shared_ptr<CCBMFontConfiguration>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<CCBMFontConfiguration> CCBMFontConfiguration::create(const std::string& fntFile) {
    auto config = std::make_shared<CCBMFontConfiguration>();
    if (!config->readFontFile(fntFile)) return nullptr;
    return config;
}

bool CCBMFontConfiguration::readFontFile(const std::string& fntFile) {
    std::size_t size = 0;
    const auto data = Platform::getFileData(Platform::getFullPath(fntFile), "rb", &size);
    if (!data) return false;
    // The length is passed explicitly, so the data needs no terminating zero. The result is true
    // for any readable file, even when no line in it was recognised.
    parse(std::string(reinterpret_cast<const char*>(data.get()), size), fntFile);
    return true;
}

void CCBMFontConfiguration::parse(const std::string& contents, const std::string& fntFile) {
    std::size_t pos = 0;
    while (pos < contents.size()) {
        std::size_t end = contents.find('\n', pos);
        // The last line may lack a line feed; it then runs to the end of the contents.
        if (end == std::string::npos) end = contents.size();
        const std::string line = contents.substr(pos, end - pos);
        pos = end + 1;
        // Order matters here: "chars count=..." also starts with "char", so the empty "chars c"
        // branch must come first to keep that line away from readCharLine.
        if (startsWith(line, "info face")) {
            readInfoLine(line);
        } else if (startsWith(line, "common lineHeight")) {
            readCommonLine(line);
        } else if (startsWith(line, "page id")) {
            readPageLine(line, fntFile);
        } else if (startsWith(line, "chars c")) {
        } else if (startsWith(line, "char")) {
            readCharLine(line);
        } else if (startsWith(line, "kernings count")) {
        } else if (startsWith(line, "kerning first")) {
            readKerningLine(line);
        }
    }
    // Looked up after all lines, as '?' may stand anywhere in the file. It must also precede
    // fillDirectGlyphs, which copies the default glyph into the gaps.
    const auto question = m_glyphs.find('?');
    if (question != m_glyphs.end()) m_defaultGlyph = question->second;
    fillDirectGlyphs();
}

void CCBMFontConfiguration::fillDirectGlyphs() {
    m_directGlyphs.clear();
    // The map is sorted by code, so everything before this position is below 0x500. The entry just
    // before it has the highest such code and sets the table's size: with 126 as the highest, the
    // table has 127 entries, 0 to 126.
    const auto end = m_glyphs.lower_bound(static_cast<std::int32_t>(kDirectCodes));
    if (m_glyphs.begin() == end) return;
    const auto last = std::prev(end)->first;
    // Ids above 0x7FFFFFFF become negative keys and sort first. If only those lie below the limit,
    // the table stays empty.
    if (last < 0) return;
    m_directGlyphs.assign(static_cast<std::size_t>(last) + 1, m_defaultGlyph);
    for (auto it = m_glyphs.lower_bound(0); it != end; ++it)
        m_directGlyphs[static_cast<std::size_t>(it->first)] = it->second;
}

void CCBMFontConfiguration::readCharLine(const std::string& line) {
    BMFontCharDef def;
    if (!readUnsigned(line, "id=", def.code) || !readFloat(line, "x=", def.rect.x) ||
        !readFloat(line, "y=", def.rect.y) || !readFloat(line, "width=", def.rect.width) ||
        !readFloat(line, "height=", def.rect.height) || !readInt(line, "xoffset=", def.xOffset) ||
        !readInt(line, "yoffset=", def.yOffset) || !readInt(line, "xadvance=", def.xAdvance)) {
        return;  // a glyph line without all of its keys is skipped
    }
    // The same cast is used in findCharDef, so large ids are found again. For a repeated id the
    // later line replaces the earlier one.
    m_glyphs[static_cast<std::int32_t>(def.code)] = def;
}

void CCBMFontConfiguration::readCommonLine(const std::string& line) {
    readUnsigned(line, "lineHeight=", m_lineHeight, kMaxMetric);
}

void CCBMFontConfiguration::readInfoLine(const std::string& line) {
    std::string v;
    if (!findValue(line, "padding=", v)) return;
    std::int32_t values[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = v.find(',', start);
        // A comma must follow the first three values and not the fourth: "1,2,3" stops at the
        // third value, "1,2,3,4,5" at the fourth. m_padding is written only after all four have
        // passed.
        if ((comma == std::string::npos) != (i == 3)) return;
        long long n = 0;
        const std::string part =
            v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!parseLong(part, n) || n < INT32_MIN || n > INT32_MAX) return;  // kept, never laid out
        values[i] = static_cast<std::int32_t>(n);
        start = comma + 1;
    }
    m_padding = BMFontPadding{values[0], values[1], values[2], values[3]};
}

void CCBMFontConfiguration::readPageLine(const std::string& line, const std::string& fntFile) {
    const std::size_t open = line.find('"');
    if (open == std::string::npos) return;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return;
    const std::string name = line.substr(open + 1, close - open - 1);
    // The page must stay beside the font: no absolute path, no parent folder.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos) {
        return;
    }
    // The folder part keeps its slash: "fonts/a.fnt" with page "a.png" gives "fonts/a.png", and
    // "a.fnt" gives "a.png". With several accepted page lines the last one counts.
    const std::size_t slash = fntFile.rfind('/');
    m_textureFile = (slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1)) + name;
}

void CCBMFontConfiguration::readKerningLine(const std::string& line) {
    std::int32_t first = 0, second = 0, amount = 0;
    if (!readInt(line, "first=", first, 0, kMaxCodeUnit) ||
        !readInt(line, "second=", second, 0, kMaxCodeUnit) || !readInt(line, "amount=", amount)) {
        return;
    }
    // Both ids fit 16 bits here, so each pair has its own key: first 65 and second 86 give 65 *
    // 65536 + 86 = 4259926.
    m_kerning[kerningKey(first, second)] = amount;  // a repeated pair: the later amount counts
}

const BMFontCharDef& CCBMFontConfiguration::findCharDef(std::uint32_t code) const {
    // Inside the table gaps already hold the default glyph, so no map search is needed. Codes past
    // its end go to the map. The reference points into this configuration, and another parse can
    // invalidate it.
    if (code < m_directGlyphs.size()) return m_directGlyphs[code];
    const auto it = m_glyphs.find(static_cast<std::int32_t>(code));
    return it != m_glyphs.end() ? it->second : m_defaultGlyph;
}

int CCBMFontConfiguration::getKerningAmount(int previous, int current) const {
    if (m_kerning.empty()) return 0;
    const auto it = m_kerning.find(kerningKey(previous, current));
    return it != m_kerning.end() ? it->second : 0;
}

std::shared_ptr<CCBMFontConfiguration> getFontConfiguration(const std::string& fntFile) {
    auto& cache = configurationCache();
    const auto it = cache.find(fntFile);
    // Callers asking for the same name share one object, so a new parse on it would show in all of
    // them.
    if (it != cache.end()) return it->second;
    auto config = CCBMFontConfiguration::create(fntFile);
    if (config) cache[fntFile] = config;
    return config;
}

void purgeFontConfigurations() {
    configurationCache().clear();
}

}  // namespace cocos2d
