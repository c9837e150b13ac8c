/*
 * Keeps the font path in step with the bold and outlined flags: the constructors and setters end
 * in resolveFont, which picks the face from the family table. Code that writes a flag directly has
 * to call resolveFont itself.
 */
#include "gui/richtext/RichTextStyle.h"

#include "core/names/FontPaths.h"

RichTextStyle::RichTextStyle() : m_fontPath(Gui::getNormalFontPath()) {
    resolveFont();
}

RichTextStyle::RichTextStyle(bool bold, const cocos2d::ccColor3B& color, const std::string& fontPath)
    : m_bold(bold), m_color(color), m_fontPath(fontPath) {
    resolveFont();
}

void RichTextStyle::setBold(bool bold) {
    m_bold = bold;
    resolveFont();
}

void RichTextStyle::setOutlined(bool outlined) {
    m_outlined = outlined;
    resolveFont();
}

void RichTextStyle::setFont(const std::string& path) {
    m_fontPath = path;
    resolveFont();
}

// Joins one horizontal and one vertical flag: right with top gives 0x8 | 0x10 = 0x18.
std::uint32_t RichTextStyle::getLayoutAlign() const {
    std::uint32_t flags;
    switch (m_hAlign) {
        case 1:
            flags = 0x8;  // right
            break;
        case 2:
            flags = 0x1;  // centre in x
            break;
        default:
            flags = 0x4;  // left
            break;
    }
    switch (m_vAlign) {
        case 1:
            return flags | 0x10;  // top
        case 2:
            return flags | 0x20;  // bottom
        default:
            return flags | 0x2;  // centre in y
    }
}

void RichTextStyle::resolveFont() {
    for (const FontFamilyPaths& family : kFontFamilies) {
        // Any face identifies its family, so a path already switched to bold finds its way back to
        // regular when the flag is cleared.
        if (m_fontPath == family.regular || m_fontPath == family.bold || m_fontPath == family.outlined) {
            m_fontPath = m_outlined ? family.outlined : m_bold ? family.bold : family.regular;
            return;
        }
    }
}
