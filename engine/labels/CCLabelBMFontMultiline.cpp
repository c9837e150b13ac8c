/*
 * Turns text into glyph quads of one batch node, using a shared font configuration and a layout
 * object. Initialisation loads the font, wraps the text, attaches the atlas and then lays out;
 * later text changes wrap and lay out again. m_text holds the wrapped text, and character indexes
 * count in it, not in the string passed in. Colour and opacity changes only recolour the existing
 * quads.
 */
#include "engine/labels/CCLabelBMFontMultiline.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

std::shared_ptr<CCLabelBMFontMultiline> CCLabelBMFontMultiline::create(const std::string& text,
                                                                       const std::string& fntFile, int width,
                                                                       int alignment, bool singleLine) {
    auto label = std::make_shared<CCLabelBMFontMultiline>();
    if (!label->initWithString(text, fntFile, width, alignment, singleLine)) return nullptr;
    return label;
}

bool CCLabelBMFontMultiline::initWithString(const std::string& text, const std::string& fntFile, int width,
                                            int alignment, bool singleLine) {
    auto config = getFontConfiguration(fntFile);
    if (!config) return false;
    m_layout.setConfiguration(config);
    m_layout.setWidth(static_cast<float>(width));
    m_layout.setAlignment(static_cast<std::uint8_t>(alignment));
    m_singleLine = singleLine;
    const std::u16string wrapped = m_layout.wrapText(utf8ToUtf16(text), width, singleLine);
    // Room for one quad per code unit of the wrapped text, but at least 4, so an empty string
    // still gets a batch with capacity.
    const unsigned int capacity = std::max<unsigned int>(4, static_cast<unsigned int>(wrapped.size()));
    // The glyph atlas is uploaded at the label's first draw: a label that is never shown (in a
    // window not opened yet) costs no texture memory.
    const auto atlas = config->getTextureFile().empty()
                           ? nullptr
                           : CCTextureCache::getInstance()->addImageOnFirstUse(config->getTextureFile());
    // An atlas waiting for its first use has no texture name yet, so name 0 means failure only
    // when it is not waiting. initWithTexture runs last, once the atlas is known to be usable.
    if (!atlas || (!atlas->isWaitingForFirstUse() && atlas->getName() == 0) || !initWithTexture(atlas, capacity))
        return false;
    m_opacity = 255;
    m_color = ccColor3B{255, 255, 255};
    setContentSize(CCSize(0.f, 0.f));
    const auto texture = getTexture();
    // Must be set before layoutGlyphs, which builds each quad with the colour, the opacity and
    // this flag.
    m_opacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Assigned directly because the text is already wrapped; setString would wrap it a second
    // time.
    m_text = wrapped;
    layoutGlyphs();
    return true;
}

void CCLabelBMFontMultiline::setString(const std::string& utf8) {
    setWideString(utf8ToUtf16(utf8));
}

void CCLabelBMFontMultiline::setWideString(const std::u16string& text) {
    // Wraps the given text with the width and line mode stored by the last layout call, so those
    // stay in force for plain text changes.
    m_text = m_layout.wrapText(text, static_cast<int>(m_layout.getWidth()), m_singleLine);
    layoutGlyphs();
}

void CCLabelBMFontMultiline::setStringWithLayout(const std::string& utf8, int width, int alignment,
                                                 bool singleLine) {
    setWideStringWithLayout(utf8ToUtf16(utf8), width, alignment, singleLine);
}

void CCLabelBMFontMultiline::setWideStringWithLayout(const std::u16string& text, int width, int alignment,
                                                     bool singleLine) {
    // The settings are stored first because setWideString wraps with them. Going through it once
    // also means one layout for all the changes.
    m_singleLine = singleLine;
    m_layout.setAlignment(static_cast<std::uint8_t>(alignment));
    m_layout.setWidth(static_cast<float>(width));
    setWideString(text);
}

void CCLabelBMFontMultiline::setLineSpacing(int spacing) {
    m_layout.setLineSpacing(spacing);
    // The line breaks in m_text are kept; only the glyph positions are worked out again.
    layoutGlyphs();
}

CCPoint CCLabelBMFontMultiline::getCharPosition(int index) const {
    return m_layout.getCharPosition(m_text, index);
}

int CCLabelBMFontMultiline::getCharIndexAtPoint(const CCPoint& worldPoint) {
    // The layout works in label space, so the world point is converted first.
    return m_layout.getCharIndexAtPoint(m_text, worldToNode(worldPoint));
}

void CCLabelBMFontMultiline::setColor(const ccColor3B& color) {
    m_color = color;
    recolour();
}

void CCLabelBMFontMultiline::setOpacity(unsigned char opacity) {
    m_opacity = opacity;
    recolour();
}

void CCLabelBMFontMultiline::recolour() {
    setQuadsColor(ccColor4B{m_color.r, m_color.g, m_color.b, m_opacity}, false);
}

void CCLabelBMFontMultiline::layoutGlyphs() {
    // The old content goes first, since the quads below are appended.
    removeAllChildren();
    CCSize size;
    const auto glyphs = m_layout.layoutGlyphs(m_text, size);
    const auto texture = getTexture();
    if (texture) {
        // Each glyph is a quad in the atlas; no sprite is kept for it.
        for (const BMFontGlyphPlacement& g : glyphs)
            appendQuad(CCSprite::batchedQuad(*texture, g.rect, g.position, m_color, m_opacity, m_opacityModifyRGB));
    }
    // The layout fills size in, and it is applied even when there is no texture to draw from.
    setContentSize(size);
}

}  // namespace cocos2d
