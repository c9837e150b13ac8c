#include "engine/labels/BMFontTextLayout.h"

#include <algorithm>
#include <climits>

namespace cocos2d {

// Font values are bounded by the reader, but a long text or a large line spacing can still take
// sums past int: the pen works in 64 bits.

int BMFontTextLayout::measureLineWidth(const std::u16string& text, std::size_t from) const {
    return static_cast<int>(std::clamp<Pen>(lineWidth(text, from), INT_MIN, INT_MAX));
}

BMFontTextLayout::Pen BMFontTextLayout::lineWidth(const std::u16string& text, std::size_t from) const {
    Pen width = 0;
    int previous = kNoPrevious;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 10 || c == 0) break;
        if (c < 32) continue;
        width += static_cast<Pen>(kerning(previous, c)) + advance(c);
        previous = c;
    }
    return width;
}

std::u16string BMFontTextLayout::nextWord(const std::u16string& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] > 32) {
        if (text[end++] == u'-') break;
    }
    return text.substr(from, end - from);
}

std::u16string BMFontTextLayout::wrapText(const std::u16string& text, int width, bool singleLine) const {
    if (width <= 0) return text;
    std::u16string result;
    std::u16string line;
    int w = 0;
    std::size_t i = 0;
    bool stop = false;
    bool truncated = false;
    auto emit = [&] {
        if (!result.empty()) result += u'\n';
        result += line;
        line.clear();
        w = 0;
    };
    while (!stop && i < text.size()) {
        const char16_t c = text[i];
        if (c == 9 || c == 32) {
            line += c;
            w = measureLineWidth(line);
            ++i;
        } else if (c == 10) {
            emit();
            ++i;
            if (singleLine) stop = true;
        } else if (c == 13) {
            ++i;
        } else if (c < 32 && !singleLine) {
            ++i;
        } else if (singleLine) {
            const std::u16string candidate = line + c;
            if (w != 0 && measureLineWidth(candidate) > width) {
                emit();
                stop = true;
                truncated = true;
            } else {
                line = candidate;
                w = measureLineWidth(line);
                ++i;
            }
        } else {
            const std::u16string word = nextWord(text, i);
            const std::u16string candidate = line + word;
            if (w != 0 && measureLineWidth(candidate) > width) {
                while (line.size() > 1 && (line.back() == 9 || line.back() == 32)) line.pop_back();
                emit();
            } else {
                line = candidate;
                w = measureLineWidth(line);
                i += word.size();
            }
        }
    }
    if (!line.empty()) {
        emit();
    } else if (!text.empty() && text.back() == 10) {
        result += u'\n';
    }
    if (truncated && result.size() > 3) result.replace(result.size() - 3, 3, u"...");
    return result;
}

BMFontTextLayout::Pen BMFontTextLayout::widestLine(const std::u16string& text) const {
    Pen maxW = std::max<Pen>(static_cast<int>(m_width), lineWidth(text));
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == 10) maxW = std::max(maxW, lineWidth(text, i + 1));
    }
    return maxW;
}

BMFontTextLayout::Pen BMFontTextLayout::lineStart(Pen maxWidth, Pen width) const {
    if (m_alignment == 1) return (maxWidth - width) / 2;
    if (m_alignment == 2) return maxWidth - width;
    return 0;
}

std::vector<BMFontGlyphPlacement> BMFontTextLayout::layoutGlyphs(const std::u16string& text,
                                                                 CCSize& contentSize) const {
    std::vector<BMFontGlyphPlacement> glyphs;
    const Pen lineHeight = getLineHeight();
    if (text.empty() || !m_config) {
        contentSize = CCSize(m_width, static_cast<float>(lineHeight));
        return glyphs;
    }
    const Pen lines = 1 + static_cast<Pen>(std::count(text.begin(), text.end(), u'\n'));
    const Pen maxW = widestLine(text);
    const Pen totalH = lines * lineHeight + (lines - 1) * m_lineSpacing;
    Pen x = lineStart(maxW, lineWidth(text));
    Pen y = totalH - lineHeight;
    int previous = kNoPrevious;
    glyphs.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 10) {
            x = lineStart(maxW, lineWidth(text, i + 1));
            y -= lineHeight + m_lineSpacing;
            continue;  // kerning carries over the line break
        }
        if (c < 32) continue;
        const Pen k = kerning(previous, c);
        const BMFontCharDef& d = m_config->findCharDef(c);
        BMFontGlyphPlacement g;
        g.rect = d.rect;
        g.position = CCPoint(static_cast<float>(x + d.xOffset) + d.rect.width * 0.5f + static_cast<float>(k),
                             static_cast<float>(y + (lineHeight - d.yOffset)) - d.rect.height * 0.5f);
        glyphs.push_back(g);
        x += d.xAdvance + k;
        previous = c;
    }
    contentSize = CCSize(static_cast<float>(maxW), static_cast<float>(totalH));
    return glyphs;
}

CCPoint BMFontTextLayout::getCharPosition(const std::u16string& text, int index) const {
    if (text.empty()) return CCPoint(0.f, 0.f);
    const Pen lines = 1 + static_cast<Pen>(std::count(text.begin(), text.end(), u'\n'));
    const Pen maxW = widestLine(text);
    const Pen cell = static_cast<Pen>(getLineHeight()) + m_lineSpacing;
    Pen x = lineStart(maxW, lineWidth(text));
    Pen y = (lines - 1) * cell;
    int previous = kNoPrevious;
    for (std::size_t j = 0; j < text.size(); ++j) {
        const char16_t c = text[j];
        if (c == 10) {
            if (static_cast<int>(j) == index) break;
            x = lineStart(maxW, lineWidth(text, j + 1));
            y -= cell;
        } else if (c >= 32) {
            if (static_cast<int>(j) == index) break;
            x += static_cast<Pen>(kerning(previous, c)) + advance(c);
            previous = c;
        }
    }
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

int BMFontTextLayout::getCharIndexAtPoint(const std::u16string& text, const CCPoint& p) const {
    if (text.empty()) return 0;
    const Pen lines = 1 + static_cast<Pen>(std::count(text.begin(), text.end(), u'\n'));
    const Pen maxW = widestLine(text);
    const Pen cell = static_cast<Pen>(getLineHeight()) + m_lineSpacing;
    Pen x = lineStart(maxW, lineWidth(text));
    Pen bottom = (lines - 1) * cell;
    auto lineHolds = [&](Pen b) {
        return static_cast<float>(b) <= p.y && p.y < static_cast<float>(b + cell);
    };
    bool inLine = lineHolds(bottom);
    int previous = kNoPrevious;
    for (std::size_t j = 0; j < text.size(); ++j) {
        const char16_t c = text[j];
        if (c == 10) {
            x = lineStart(maxW, lineWidth(text, j + 1));
            if (inLine) return static_cast<int>(j);
            bottom -= cell;
            inLine = lineHolds(bottom);
        } else if (c >= 32 && inLine) {
            const Pen k = kerning(previous, c);
            const Pen adv = advance(c);
            if (static_cast<float>(x) <= p.x && p.x < static_cast<float>(x + adv + k))
                return static_cast<int>(j);
            x += k + adv;
            previous = c;
        }
    }
    if (p.x >= static_cast<float>(x)) return static_cast<int>(text.size());
    if (p.x < 0.f) return 0;
    return -1;
}

}  // namespace cocos2d
