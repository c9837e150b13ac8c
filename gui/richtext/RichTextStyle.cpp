#include "gui/richtext/RichTextStyle.h"

#include "core/names/FontPaths.h"

RichTextStyle::RichTextStyle() : m_fontPath(Gui::getNormalFontPath()), m_requestedFont(m_fontPath) {
    resolveFont();
}

void RichTextStyle::setFont(const std::string& path) {
    m_requestedFont = path;
    resolveFont();
}

void RichTextStyle::setBold(bool bold) {
    m_bold = bold;
    resolveFont();
}

void RichTextStyle::resolveFont() {
    m_fontPath = m_requestedFont;
    for (const FontFamilyPaths& family : kFontFamilies) {
        if (m_requestedFont == family.regular || m_requestedFont == family.bold) {
            m_fontPath = m_bold ? family.bold : family.regular;
            return;
        }
    }
}
