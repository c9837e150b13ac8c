#pragma once
// Bitmap fonts: a ".fnt" text file describing where each glyph lies in one texture page, read
// into a CCBMFontConfiguration, and the process-wide cache of configurations by file name.
// Font files are outside input: lines that lack a key, or carry a size, offset, advance or
// kerning amount beyond +-65,535 (a kerning id beyond 0xFFFF), are skipped; nothing is read past
// a line.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

struct BMFontCharDef {
    std::uint32_t code = 0;
    CCRect rect;  // in texture pixels
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;
    std::int32_t xAdvance = 0;
};

/// The "padding=" values in file order.
struct BMFontPadding {
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
};

class CCBMFontConfiguration {
public:
    /// Empty when the file cannot be read.
    static std::shared_ptr<CCBMFontConfiguration> create(const std::string& fntFile);

    CCBMFontConfiguration() = default;
    virtual ~CCBMFontConfiguration() = default;

    /// Reads the file (relative to the resource root); false when it cannot be read.
    bool readFontFile(const std::string& fntFile);
    /// Parses file contents; fntFile gives the folder of the texture page.
    void parse(const std::string& contents, const std::string& fntFile);

    /// The glyph of the code, else the default glyph ('?' or an empty one).
    const BMFontCharDef& findCharDef(std::uint32_t code) const;
    /// 0 when the pair has no kerning entry.
    int getKerningAmount(int previous, int current) const;

    const BMFontCharDef& getDefaultGlyph() const { return m_defaultGlyph; }
    const std::map<std::int32_t, BMFontCharDef>& getGlyphs() const { return m_glyphs; }
    std::uint32_t getLineHeight() const { return m_lineHeight; }
    const BMFontPadding& getPadding() const { return m_padding; }
    const std::string& getTextureFile() const { return m_textureFile; }
    std::size_t getKerningCount() const { return m_kerning.size(); }

    static std::uint32_t kerningKey(int first, int second) {
        return (static_cast<std::uint32_t>(first) << 16) | (static_cast<std::uint32_t>(second) & 0xFFFFu);
    }

private:
    void readCharLine(const std::string& line);
    void readCommonLine(const std::string& line);
    void readInfoLine(const std::string& line);
    void readPageLine(const std::string& line, const std::string& fntFile);
    void readKerningLine(const std::string& line);

    /// The glyphs of the codes below kDirectCodes by code (a code without one: the default
    /// glyph), filled at the end of a parse; the map answers for the others.
    static constexpr std::uint32_t kDirectCodes = 0x500;  // Latin and Cyrillic
    void fillDirectGlyphs();

    BMFontCharDef m_defaultGlyph;
    std::map<std::int32_t, BMFontCharDef> m_glyphs;
    std::vector<BMFontCharDef> m_directGlyphs;
    std::uint32_t m_lineHeight = 0;
    BMFontPadding m_padding;
    std::string m_textureFile;
    std::unordered_map<std::uint32_t, std::int32_t> m_kerning;
};

/// The cached configuration of exactly this name; a miss reads the file and caches a good result
/// (an unreadable file is not cached, so the next call tries again).
std::shared_ptr<CCBMFontConfiguration> getFontConfiguration(const std::string& fntFile);
/// Empties the cache; labels keep their own configurations.
void purgeFontConfigurations();

}  // namespace cocos2d
