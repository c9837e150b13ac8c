#pragma once
// Text layout of a bitmap-font label, on 16-bit code units: line widths with kerning, wrapping
// at a width (word or single-line mode), glyph placement with alignment and line spacing, and
// the caret queries. Pure arithmetic; the label turns the placements into quads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/labels/CCBMFontConfiguration.h"

namespace cocos2d {

struct BMFontGlyphPlacement {
    CCRect rect;       // the glyph's rectangle in the font texture
    CCPoint position;  // the glyph's centre in label space
};

class BMFontTextLayout {
public:
    static constexpr int kNoPrevious = 0xFFFF;

    explicit BMFontTextLayout(std::shared_ptr<CCBMFontConfiguration> config = nullptr)
        : m_config(std::move(config)) {}

    void setConfiguration(std::shared_ptr<CCBMFontConfiguration> config) { m_config = std::move(config); }
    const std::shared_ptr<CCBMFontConfiguration>& getConfiguration() const { return m_config; }
    void setWidth(float width) { m_width = width; }
    float getWidth() const { return m_width; }
    /// 0 left, 1 centre, 2 right; other values lay out as left.
    void setAlignment(int alignment) { m_alignment = alignment; }
    int getAlignment() const { return m_alignment; }
    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int getLineSpacing() const { return m_lineSpacing; }
    int getLineHeight() const { return m_config ? static_cast<int>(m_config->getLineHeight()) : 0; }

    /// Width of the line that starts at `from` (up to a line feed, a 0 or the end); code units
    /// below 32 are skipped; kerning starts anew for every line. Held to the int range.
    int measureLineWidth(const std::u16string& text, std::size_t from = 0) const;
    /// The run of code units above 32 from `from`, ending after its first '-'.
    static std::u16string nextWord(const std::u16string& text, std::size_t from);
    /// Lines joined with line feeds; width <= 0 leaves the text unchanged.
    std::u16string wrapText(const std::u16string& text, int width, bool singleLine) const;

    /// Glyph placements of already wrapped text, and the content size.
    std::vector<BMFontGlyphPlacement> layoutGlyphs(const std::u16string& text, CCSize& contentSize) const;
    /// Caret position before code unit `index` (the pen end past the text).
    CCPoint getCharPosition(const std::u16string& text, int index) const;
    /// Index of the code unit under a point in label space; see the implementation for misses.
    int getCharIndexAtPoint(const std::u16string& text, const CCPoint& point) const;

private:
    using Pen = long long;  // pen sums, wide enough for any text of bounded font values

    Pen lineWidth(const std::u16string& text, std::size_t from = 0) const;
    Pen widestLine(const std::u16string& text) const;
    Pen lineStart(Pen maxWidth, Pen width) const;
    int kerning(int previous, int current) const {
        return m_config ? m_config->getKerningAmount(previous, current) : 0;
    }
    int advance(char16_t c) const { return m_config ? m_config->findCharDef(c).xAdvance : 0; }

    std::shared_ptr<CCBMFontConfiguration> m_config;
    float m_width = 0.f;
    int m_alignment = 0;
    int m_lineSpacing = 0;
};

}  // namespace cocos2d
