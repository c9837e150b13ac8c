#pragma once
// A text style of the rich-text views: faces, colour, font, alignment of the lines and whether
// smiles are read. A value type; views keep copies on their style stack.

#include <cstdint>
#include <string>

#include "base/ccTypes.h"

struct RichTextStyle {
    /// The bold face of the font's family.
    bool m_bold = false;
    /// The outlined face of the font's family; wins over m_bold.
    bool m_outlined = false;
    cocos2d::ccColor3B m_color{255, 255, 255};
    /// The bitmap font in use: always the face of its family that the two flags select.
    std::string m_fontPath;
    /// Lines: 0 left, 1 right, 2 centre; other values act as 0.
    int m_hAlign = 0;
    /// The text block in a taller view: 0 centre, 1 top, 2 bottom; other values act as 0.
    int m_vAlign = 0;
    /// Carried along unchanged; nothing in the views reads it.
    int m_size = 32;
    /// False: parenthesised segments are plain text, not smiles.
    bool m_smilesAllowed = true;

    RichTextStyle();
    RichTextStyle(bool bold, const cocos2d::ccColor3B& color, const std::string& fontPath);

    void setBold(bool bold);
    void setOutlined(bool outlined);
    void setFont(const std::string& path);
    /// The frame layout alignment flags of the two alignments (6 for the default style).
    std::uint32_t getLayoutAlign() const;
    /// Makes m_fontPath the face of its family that the flags select; a font outside the
    /// family table stays as it is.
    void resolveFont();
};
