#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "base/PlatformFiles.h"
#include "engine/labels/BMFontTextLayout.h"
#include "engine/labels/CCBMFontConfiguration.h"

namespace cocos2d {
inline bool operator==(const CCSize& a, const CCSize& b) {
    return a.width == b.width && a.height == b.height;
}
inline bool operator==(const CCPoint& a, const CCPoint& b) {
    return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& os, const CCSize& s) {
    return os << s.width << "x" << s.height;
}
inline std::ostream& operator<<(std::ostream& os, const CCPoint& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace cocos2d

using namespace cocos2d;

namespace {

// A synthetic font: lower-case letters advance 10, 'A' 10, 'V' 10, 'B' 12, space 5, '-' 4,
// '?' 7; line height 20; the pair A-V kerns by -3.
std::string syntheticFnt() {
    std::string s =
        "info face=\"Synth\" size=16 padding=1,2,3,4 spacing=1,1\n"
        "common lineHeight=20 base=16 scaleW=256 scaleH=256 pages=1\n"
        "page id=0 file=\"synth.png\"\n"
        "chars count=32\n";
    auto glyph = [&](int code, int x, int adv) {
        s += "char id=" + std::to_string(code) + " x=" + std::to_string(x) +
             " y=4 width=8 height=12 xoffset=1 yoffset=2 xadvance=" + std::to_string(adv) + " page=0\n";
    };
    for (int c = 'a'; c <= 'z'; ++c) glyph(c, c - 'a', 10);
    glyph('A', 40, 10);
    glyph('V', 41, 10);
    glyph('B', 42, 12);
    glyph(' ', 43, 5);
    glyph('-', 44, 4);
    glyph('?', 45, 7);
    s += "kernings count=1\nkerning first=65 second=86 amount=-3\n";
    return s;
}

std::shared_ptr<CCBMFontConfiguration> syntheticConfig() {
    auto config = std::make_shared<CCBMFontConfiguration>();
    config->parse(syntheticFnt(), "fonts/test/synth.fnt");
    return config;
}

std::u16string u(const char* s) {
    return utf8ToUtf16(s);
}

TEST(BMFontConfiguration, ReadsGlyphsKerningPageAndPadding) {
    auto c = syntheticConfig();
    EXPECT_EQ(c->getLineHeight(), 20u);
    EXPECT_EQ(c->getTextureFile(), "fonts/test/synth.png");
    EXPECT_EQ(c->getPadding().top, 1);
    EXPECT_EQ(c->getPadding().left, 4);
    EXPECT_EQ(c->findCharDef('B').xAdvance, 12);
    EXPECT_FLOAT_EQ(c->findCharDef('B').rect.x, 42.f);
    EXPECT_EQ(c->getKerningAmount('A', 'V'), -3);
    EXPECT_EQ(c->getKerningAmount('V', 'A'), 0);
    // A character the font lacks is the '?' glyph.
    EXPECT_EQ(c->findCharDef(0x416).xAdvance, 7);
    EXPECT_FLOAT_EQ(c->findCharDef(0x416).rect.x, 45.f);
}

TEST(BMFontConfiguration, HostileLinesAreSkippedNotTrusted) {
    CCBMFontConfiguration c;
    c.parse(
        "common lineHeight=\n"          // no value
        "char id=70 x=1 y=1 width=2\n"  // missing keys
        "char id=71 x=nan y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
        "char id=72 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=99999999999\n"
        "char id=73 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=6",  // no final LF
        "f.fnt");
    EXPECT_EQ(c.getLineHeight(), 0u);
    EXPECT_EQ(c.getGlyphs().size(), 1u);
    EXPECT_EQ(c.findCharDef(73).xAdvance, 6);
    EXPECT_EQ(c.findCharDef('?').xAdvance, 0);  // no '?': the empty glyph

    for (const char* page : {"page id=0 file=\"../../etc/x.png\"", "page id=0 file=\"/etc/x.png\"",
                             "page id=0 file=\"x.png", "page id=0 file=\"\""}) {
        CCBMFontConfiguration p;
        p.parse(page, "a/b.fnt");
        EXPECT_EQ(p.getTextureFile(), "") << page;
    }
    CCBMFontConfiguration p;
    p.parse("page id=0 file=\"one.png\"\npage id=1 file=\"two.png\"\n", "b.fnt");
    EXPECT_EQ(p.getTextureFile(), "two.png");
}

TEST(BMFontConfiguration, CacheKeepsGoodFilesAndRetriesMissingOnes) {
    Platform::setResourcePath(Platform::getExecutableFolder());
    const std::string dir = Platform::getFullPath("test_fonts");
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    const std::string rel = "test_fonts/cache_probe.fnt";
    std::remove(Platform::getFullPath(rel).c_str());
    purgeFontConfigurations();
    EXPECT_EQ(getFontConfiguration(rel), nullptr);
    { std::ofstream(Platform::getFullPath(rel)) << syntheticFnt(); }
    auto first = getFontConfiguration(rel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTextureFile(), "test_fonts/synth.png");
    std::remove(Platform::getFullPath(rel).c_str());
    EXPECT_EQ(getFontConfiguration(rel), first);  // read once, then served from the cache
    purgeFontConfigurations();
    EXPECT_EQ(getFontConfiguration(rel), nullptr);
    EXPECT_EQ(first->getLineHeight(), 20u);  // holders keep theirs
}

TEST(BMFontTextLayout, LineWidthKernsWithinALineOnly) {
    BMFontTextLayout layout(syntheticConfig());
    EXPECT_EQ(layout.measureLineWidth(u("AV")), 17);
    EXPECT_EQ(layout.measureLineWidth(u("A\tV")), 17);  // control units skip without resetting
    EXPECT_EQ(layout.measureLineWidth(u("AB\nVVVV")), 22);
    EXPECT_EQ(layout.measureLineWidth(u("A\nV"), 2), 10);
}

TEST(BMFontTextLayout, WrapsWordsAndSingleLines) {
    BMFontTextLayout layout(syntheticConfig());
    struct Case {
        const char* text;
        int width;
        bool singleLine;
        const char* expected;
    } cases[] = {
        {"aaaa bbbb cccc", 0, false, "aaaa bbbb cccc"},
        {"aaaa bbbb cccc", 100, false, "aaaa bbbb\ncccc"},
        {"aaaa  \t  bbbbbbb", 100, false, "aaaa\nbbbbbbb"},
        {"aaaaaaaaaaaa bb", 100, false, "aaaaaaaaaaaa\nbb"},  // too wide alone: stays whole
        {"aaaaaa-bbbbbb", 100, false, "aaaaaa-\nbbbbbb"},
        {"\n\nab", 100, false, "ab"},
        {"ab\n", 100, false, "ab\n"},
        {"a\r\n\nb", 100, false, "a\n\nb"},
        {"a\x01"
         "b",
         100, false, "ab"},
        {"ab\ncd", 100, true, "ab"},
        {"aaaaaaaaaaaaaaa", 100, true, "aaaaaaa..."},
        {"aaaaaaaaaa", 100, true, "aaaaaaaaaa"},
        {"abc", 15, true, "a"},  // truncated but too short for "..."
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16ToUtf8(layout.wrapText(u(c.text), c.width, c.singleLine)), c.expected)
            << c.text << " @" << c.width;
    }
}

TEST(BMFontTextLayout, CentredLinesAndKerningAcrossALineBreak) {
    BMFontTextLayout layout(syntheticConfig());
    layout.setAlignment(1);
    layout.setLineSpacing(4);
    CCSize size;
    const auto glyphs = layout.layoutGlyphs(u("aa\nAAAA"), size);
    EXPECT_EQ(size, CCSize(40, 44));
    ASSERT_EQ(glyphs.size(), 6u);
    // First line (20 wide) centred on 40: starts at x 10, cell bottom at y 24.
    EXPECT_EQ(glyphs[0].position, CCPoint(10 + 1 + 4, 24 + (20 - 2) - 6));
    EXPECT_EQ(glyphs[2].position, CCPoint(0 + 1 + 4, 0 + 18 - 6));

    layout.setAlignment(2);
    layout.setLineSpacing(0);
    const auto kerned = layout.layoutGlyphs(u("A\nVV"), size);
    ASSERT_EQ(kerned.size(), 3u);
    // Right aligned on 20: "A" starts at 10; the first V follows 'A' across the break (-3).
    EXPECT_FLOAT_EQ(kerned[0].position.x, 15.f);
    EXPECT_FLOAT_EQ(kerned[1].position.x, 0 + 1 + 4 - 3);

    layout.setWidth(60);
    const auto empty = layout.layoutGlyphs(u(""), size);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(size, CCSize(60, 20));
}

TEST(BMFontTextLayout, CaretQueries) {
    BMFontTextLayout layout(syntheticConfig());
    const std::u16string text = u("ab\nAVa");  // lines of 20 and 27 (kerned AV)
    EXPECT_EQ(layout.getCharPosition(text, 0), CCPoint(0, 20));
    EXPECT_EQ(layout.getCharPosition(text, 2), CCPoint(20, 20));  // the line feed
    EXPECT_EQ(layout.getCharPosition(text, 3), CCPoint(0, 0));
    EXPECT_EQ(layout.getCharPosition(text, 5), CCPoint(17, 0));
    EXPECT_EQ(layout.getCharPosition(text, 99), CCPoint(27, 0));  // pen end
    EXPECT_EQ(layout.getCharPosition(u(""), 3), CCPoint(0, 0));

    struct Hit {
        float x, y;
        int index;
    } hits[] = {
        {5, 25, 0}, {15, 25, 1}, {35, 25, 2},  // right of a non-last line: its line feed
        {12, 5, 4}, {18, 5, 5},  {100, 5, 6},  // right of the last line: the text length
        {-3, 5, 0}, {5, 50, 6},  {-1, 50, 0},  // on no line: measured from the last line's start
    };
    for (const Hit& h : hits) {
        EXPECT_EQ(layout.getCharIndexAtPoint(text, CCPoint(h.x, h.y)), h.index) << h.x << "," << h.y;
    }
    EXPECT_EQ(layout.getCharIndexAtPoint(u(""), CCPoint(5, 5)), 0);

    // Right aligned, the last line starts at 7: a point on no line left of it is no index.
    layout.setAlignment(2);
    EXPECT_EQ(layout.getCharIndexAtPoint(u("AVa\nab"), CCPoint(3, 50)), -1);
    EXPECT_EQ(layout.getCharIndexAtPoint(u("AVa\nab"), CCPoint(8, 5)), 4);
    EXPECT_EQ(layout.getCharPosition(u("AVa\nab"), 4), CCPoint(7, 0));
}

}  // namespace

// Font lines with values no font has (inputs that overflowed the layout's int sums): each line
// is refused like a line that lacks a key, and laying out text with what is left stays defined.
TEST(BMFontConfiguration, ValuesBeyondTheMetricRangeRefuseTheirLine) {
    const std::string good = "char id=98 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=5\n";
    struct Case {
        const char* line;
        int glyphs;         // glyphs read from the line and `good`
        unsigned height;    // line height after the line
        std::size_t kerns;  // kerning pairs read
    } cases[] = {
        {"char id=97 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=2147483647", 1, 0, 0},
        {"char id=97 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=-2147483648", 1, 0, 0},
        {"char id=97 x=1 y=1 width=2 height=2 xoffset=2147483647 yoffset=0 xadvance=1", 1, 0, 0},
        {"char id=97 x=1 y=1 width=2 height=2 xoffset=0 yoffset=-2147483648 xadvance=1", 1, 0, 0},
        {"char id=97 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=65536", 1, 0, 0},
        {"char id=97 x=1 y=1 width=3e38 height=2 xoffset=0 yoffset=0 xadvance=1", 1, 0, 0},
        {"char id=97 x=-65536 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=1", 1, 0, 0},
        {"common lineHeight=4294967295 base=0", 1, 0, 0},
        {"common lineHeight=65536 base=0", 1, 0, 0},
        {"kerning first=97 second=98 amount=2147483647", 1, 0, 0},
        {"kerning first=97 second=98 amount=-65536", 1, 0, 0},
        {"kerning first=65633 second=98 amount=3", 1, 0, 0},  // would alias the pair (97, 98)
        {"kerning first=97 second=-1 amount=3", 1, 0, 0},
        // At the limits the values are read.
        {"char id=97 x=-65535 y=65535 width=65535 height=0 xoffset=-65535 yoffset=65535 xadvance=65535", 2, 0,
         0},
        {"common lineHeight=65535 base=0", 1, 65535, 0},
        {"kerning first=97 second=65535 amount=-65535", 1, 0, 1},
    };
    for (const Case& c : cases) {
        CCBMFontConfiguration config;
        config.parse(std::string(c.line) + "\n" + good, "f.fnt");
        EXPECT_EQ(config.getGlyphs().size(), static_cast<std::size_t>(c.glyphs)) << c.line;
        EXPECT_EQ(config.getLineHeight(), c.height) << c.line;
        EXPECT_EQ(config.getKerningCount(), c.kerns) << c.line;
        EXPECT_EQ(config.getKerningAmount(97, 98), 0) << c.line;

        auto shared = std::make_shared<CCBMFontConfiguration>(config);
        BMFontTextLayout layout(shared);
        layout.setAlignment(1);
        const std::u16string text = u("abab ab\nba");
        CCSize size;
        layout.layoutGlyphs(layout.wrapText(text, 7, false), size);
        layout.getCharPosition(text, 5);
        layout.getCharIndexAtPoint(text, CCPoint(3, 3));
    }
}

// With every value at its limit a long text or a large line spacing still takes the sums past
// int: the pen keeps 64 bits and the line width is held to the int range.
TEST(BMFontTextLayout, LongTextsAtTheMetricLimitsStayExact) {
    auto config = std::make_shared<CCBMFontConfiguration>();
    config->parse(
        "common lineHeight=65535\n"
        "char id=87 x=0 y=0 width=0 height=0 xoffset=65535 yoffset=-65535 xadvance=65535\n"
        "char id=45 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=-65535\n"
        "kerning first=87 second=87 amount=65535\n"
        "kerning first=45 second=45 amount=-65535\n",
        "f.fnt");
    const std::u16string wide(20000, u'W');  // 20,000 x 65,535 + 19,999 x 65,535 > 2^31
    BMFontTextLayout layout(config);
    EXPECT_EQ(layout.measureLineWidth(wide), INT_MAX);
    EXPECT_EQ(layout.measureLineWidth(std::u16string(20000, u'-')), INT_MIN);
    EXPECT_EQ(layout.measureLineWidth(u("WW")), 3 * 65535);

    layout.setAlignment(2);
    layout.setLineSpacing(INT_MAX);
    const std::u16string text = wide + u"\n-\n" + wide;
    CCSize size;
    const auto glyphs = layout.layoutGlyphs(text, size);
    ASSERT_EQ(glyphs.size(), 40001u);
    const double widest = 39999.0 * 65535;
    EXPECT_FLOAT_EQ(size.width, static_cast<float>(widest));
    EXPECT_FLOAT_EQ(size.height, static_cast<float>(3.0 * 65535 + 2.0 * INT_MAX));
    EXPECT_FLOAT_EQ(glyphs.back().position.x, static_cast<float>(widest));
    EXPECT_FLOAT_EQ(glyphs[20000].position.x, static_cast<float>(widest + 65535));  // the '-' line
    EXPECT_FLOAT_EQ(layout.getCharPosition(text, 20002).y, static_cast<float>(65535.0 + INT_MAX));
    EXPECT_EQ(layout.getCharIndexAtPoint(text, CCPoint(1.f, 1.f)), 20003);
}
