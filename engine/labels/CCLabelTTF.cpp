/*
 * Renders text either as one texture or as a stack of line labels. updateTexture chooses: with
 * both dimensions zero the label draws itself, otherwise layoutLines breaks the text by measuring
 * it and arrangeLines places the pieces as children. Those children are labels of the same class
 * without dimensions, so the recursion ends after one level. Text and spacing changes rebuild the
 * texture or the lines, while a colour change only tints what is there.
 */
#include "engine/labels/CCLabelTTF.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "engine/fonts/CCFontNames.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

bool isBreakCharacter(char16_t c) {
    static const char16_t kBreaks[] = {0x0020, 0x002E, 0x002C, 0x000A, 0x003A, 0x00E3};
    return std::find(std::begin(kBreaks), std::end(kBreaks), c) != std::end(kBreaks);
}

const char* const kEllipsis = "\xE2\x80\xA6";  // U+2026

}  // namespace

CCLabelTTF::CCLabelTTF() = default;

std::shared_ptr<CCLabelTTF> CCLabelTTF::create(const std::string& text, const CCSize& dimensions,
                                               int hAlignment, const std::string& fontName, float fontSize,
                                               const ccColor3B& fontColour, unsigned char flag) {
    auto label = std::make_shared<CCLabelTTF>();
    if (!label->init()) return nullptr;
    // The fields are filled before setString, which builds the texture or the lines from them at
    // once.
    label->m_dimensions = dimensions;
    label->m_hAlignment = hAlignment;
    label->m_fontName = fontName;
    label->m_fontSize = fontSize;
    label->m_fontColour = fontColour;
    label->m_flag = flag;
    label->setString(text);
    // Comes after setString so that any lines already exist. White times the font colour gives the
    // font colour itself.
    label->setColor(ccColor3B{255, 255, 255});
    return label;
}

std::shared_ptr<CCLabelTTF> CCLabelTTF::createLine(const std::string& text, const std::string& fontName,
                                                   float fontSize, const ccColor3B& fontColour) {
    return create(text, CCSize(0.f, 0.f), 1, fontName, fontSize, fontColour, 0);
}

CCSize CCLabelTTF::measureTextSize(const std::string& text, const std::string& fontName, float fontSize,
                                   const CCSize& limits) {
    const std::string path = fontFilePath(fontName);
    // The size is cut to a whole number for SDL_ttf, so anything below 1 would ask for size 0.
    if (path.empty() || fontSize < 1.f || !TTF_WasInit()) return CCSize(0.f, 0.f);
    TTF_Font* font = TTF_OpenFont(path.c_str(), static_cast<int>(fontSize));
    if (!font) return CCSize(0.f, 0.f);
    float heightSum = 0.f;
    float maxW = 0.f;
    for (const std::u16string& piece : Utils::splitBySeparators(utf8ToUtf16(text), {u"\n"})) {
        int w = 0, h = 0;
        // TTF_SizeUTF8 returns 0 on success; a piece that cannot be measured adds neither width
        // nor height.
        if (TTF_SizeUTF8(font, utf16ToUtf8(piece).c_str(), &w, &h) != 0) continue;
        const float fw = static_cast<float>(w);
        if (limits.width <= 0.f || fw <= limits.width) {
            heightSum += static_cast<float>(h);
        } else {
            // A piece 250 wide under a limit of 100 counts as ceil(2.5) = 3 lines of height. This
            // is an estimate by width alone and does not look at word breaks.
            heightSum += std::ceil(fw / limits.width) * static_cast<float>(h);
        }
        maxW = std::max(maxW, fw);
    }
    TTF_CloseFont(font);
    // A positive limit is cut to whole units, so 99.5 gives 99.
    const float width = limits.width <= 0.f ? maxW : static_cast<float>(static_cast<int>(limits.width));
    const float height =
        limits.height > 0.f ? static_cast<float>(static_cast<int>(limits.height)) : heightSum;
    return CCSize(width, height);
}

void CCLabelTTF::setString(const std::string& utf8) {
    m_text = utf8;
    updateTexture();
}

void CCLabelTTF::setStringWithLayout(const std::string& utf8, int width, int alignment) {
    m_text = utf8;
    m_hAlignment = alignment;
    if (width > 0) m_dimensions.width = static_cast<float>(width);
    // No method of the class sets this back to false, so later setString calls also produce a
    // single line. The fields must be set before setLabelString, which rebuilds the label from
    // them.
    m_singleLine = true;
    setLabelString(utf8.c_str());
}

std::u16string CCLabelTTF::getWideString() const {
    return utf8ToUtf16(m_text);
}

void CCLabelTTF::setLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    // With an empty text the spacing is only stored and applies from the next rebuild.
    if (!m_text.empty()) updateTexture();
}

int CCLabelTTF::getLineHeight() const {
    return static_cast<int>(measureTextSize(" ", m_fontName, m_fontSize, CCSize(0.f, 0.f)).height);
}

CCPoint CCLabelTTF::getCharPosition(int /*index*/) const {
    return CCPoint(getContentSize().width, 0.f);
}

int CCLabelTTF::getCharIndexAtPoint(const CCPoint& /*point*/) const {
    return static_cast<int>(m_text.size());
}

ccColor3B CCLabelTTF::shownColour() const {
    // The products are computed as int, so they do not overflow a byte: 128 with font colour 200
    // gives 25600 / 255 = 100.
    return ccColor3B{static_cast<unsigned char>(m_colour.r * m_fontColour.r / 255),
                     static_cast<unsigned char>(m_colour.g * m_fontColour.g / 255),
                     static_cast<unsigned char>(m_colour.b * m_fontColour.b / 255)};
}

void CCLabelTTF::setColor(const ccColor3B& colour) {
    m_colour = colour;
    const ccColor3B shown = shownColour();
    const auto& children = getChildren();
    if (children.empty()) {
        CCSprite::setColor(shown);
        return;
    }
    // Calling the line's own setColor would apply the font colour twice: white with font colour
    // 128 would show as 64 instead of 128.
    for (const auto& child : children) {
        // The sprite's own colour: the line already carries the font colour in the product.
        if (auto sprite = std::dynamic_pointer_cast<CCSprite>(child)) sprite->CCSprite::setColor(shown);
    }
}

void CCLabelTTF::draw() {
    CCSprite::draw();
}

void CCLabelTTF::updateTexture() {
    removeAllChildren();
    // One non-zero dimension is enough for the line layout, so (200, 0) means a width of 200 with
    // the height taken from the text.
    if (m_dimensions.width == 0.f && m_dimensions.height == 0.f) {
        setAnchorPoint(CCPoint(0.f, 0.5f));
        auto texture = std::make_shared<CCTexture2D>();
        texture->initWithString(m_text.c_str(), m_fontName.c_str(), m_fontSize);
        setTexture(texture);
        const CCSize size = texture->getContentSize();
        setTextureRect(CCRect(0.f, 0.f, size.width, size.height));
        setContentSize(size);
        return;
    }
    // A label that drew itself before and now has dimensions gives up its texture, or the old text
    // would show behind the lines.
    if (getTexture()) {
        setTexture(nullptr);
        setTextureRect(CCRect(0.f, 0.f, 0.f, 0.f));
    }
    layoutLines();
}

void CCLabelTTF::layoutLines() {
    const std::u16string text = getWideString();
    const std::size_t n = text.size();
    CCSize size(0.f, 0.f);
    std::vector<std::shared_ptr<CCLabelTTF>> lines;
    std::size_t start = 0;
    int index = 0;
    // Each round builds one line from start. The inner loop lengthens it by one code unit at a
    // time and measures again, until it is too wide, reaches a line feed or the text ends. If the
    // font cannot be opened the widths are 0, and the loop still ends because cursor keeps
    // advancing.
    while (start != n) {
        std::size_t cursor = start;
        std::size_t candidateEnd = n;
        bool passedBreak = false;
        std::size_t lineEnd = n;
        CCSize measured;
        for (;;) {
            measured = measureTextSize(utf16ToUtf8(text.substr(start, cursor - start)), m_fontName,
                                       m_fontSize, CCSize(0.f, 0.f));
            // More than 2 units are required so that even the cut by 2 below leaves one unit in
            // the line and start moves on.
            if (measured.width > m_dimensions.width && cursor - start > 2) {
                // In "hello world", if the first 9 units are too wide, the line ends after the
                // space at 6 and the next begins with "world". Without a break passed it would end
                // at 8, and in single-line mode at 7, which leaves room for the ellipsis.
                lineEnd = passedBreak ? candidateEnd : cursor - (m_singleLine ? 2 : 1);
                break;
            }
            if (cursor == n) {
                lineEnd = n;
                break;
            }
            // This line feed is left out of the line and skipped further down. One at the very
            // start of a line does not end it and stays in its text.
            if (text[cursor] == u'\n' && cursor != start) {
                lineEnd = cursor;
                break;
            }
            if (!m_singleLine && isBreakCharacter(text[cursor])) {
                candidateEnd = cursor + 1;
                passedBreak = true;
            }
            ++cursor;
        }
        std::string lineText = utf16ToUtf8(text.substr(start, lineEnd - start));
        // measured still holds the last width tried, including the units cut off, so reaching the
        // limit shows that the text was cut or just fills the width. No ellipsis follows a break
        // character; lineEnd > start guards the index.
        if (m_singleLine && measured.width >= m_dimensions.width && lineEnd > start &&
            !isBreakCharacter(text[lineEnd - 1])) {
            lineText += kEllipsis;
        }
        // Spacing counts only between lines, so the first adds none.
        const float spacing = index == 0 ? 0.f : m_lineSpacing;
        size = CCSize(std::max(size.width, measured.width), size.height + measured.height + spacing);
        if (size.width <= 0.f) size = measureTextSize(lineText, m_fontName, m_fontSize, CCSize(0.f, 0.f));
        if (auto line = createLine(lineText, m_fontName, m_fontSize, m_fontColour)) {
            line->setColor(m_colour);
            lines.push_back(line);
        }
        start = lineEnd;
        if (start < n && text[start] == u'\n') ++start;
        ++index;
        // In single-line mode the rest of the text is dropped.
        if (m_singleLine) break;
    }
    arrangeLines(size, lines);
}

void CCLabelTTF::arrangeLines(const CCSize& size, const std::vector<std::shared_ptr<CCLabelTTF>>& lines) {
    // The dimensions grow to hold the text but are not reduced here, so a shorter text set later
    // keeps the larger box.
    m_dimensions =
        CCSize(std::max(m_dimensions.width, size.width), std::max(m_dimensions.height, size.height));
    setContentSize(m_dimensions);
    setAnchorPoint(CCPoint(0.f, 1.f));
    // Also keeps the division below from dividing by zero for an empty text.
    if (lines.empty()) return;
    // The lines share the whole height, so a box taller than the text spreads them out.
    const float cell = m_dimensions.height / static_cast<float>(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const auto& line = lines[j];
        addChild(line, 0.f);
        const float fj = static_cast<float>(j);
        // The top edge of the line, measured from the bottom of the box. With height 60, three
        // lines and spacing 2, the tops lie at 60, 38 and 16.
        const float y = m_dimensions.height - fj * cell - fj * m_lineSpacing;
        // Position and anchor go together: in a box 200 wide a centred line sits at x = 100 with
        // its middle on that point. The anchor's y of 1 makes y the top edge, replacing the 0.5
        // that updateTexture gave the line. Other alignment values leave the line's position and
        // anchor as they are.
        switch (m_hAlignment) {
            case 0:
                line->setPosition(CCPoint(0.f, y));
                line->setAnchorPoint(CCPoint(0.f, 1.f));
                break;
            case 1:
                line->setPosition(CCPoint(m_dimensions.width * 0.5f, y));
                line->setAnchorPoint(CCPoint(0.5f, 1.f));
                break;
            case 2:
                line->setPosition(CCPoint(m_dimensions.width, y));
                line->setAnchorPoint(CCPoint(1.f, 1.f));
                break;
            default:
                break;
        }
    }
}

}  // namespace cocos2d
