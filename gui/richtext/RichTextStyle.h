#pragma once
// A text style of the rich-text views: colour, font and bold face. A value type; views keep
// copies on their style stack.

#include <string>

#include "base/ccTypes.h"

struct RichTextStyle {
    bool m_bold = false;
    cocos2d::ccColor3B m_color{255, 255, 255};
    /// The font in use: the bold face of the family when bold is set.
    std::string m_fontPath;
    /// Smile codes in the text may become pictures.
    bool m_smilesAllowed = true;

    RichTextStyle();
    void setFont(const std::string& path);
    void setBold(bool bold);

private:
    /// Picks the face of the font's family that the bold flag selects.
    void resolveFont();
    std::string m_requestedFont;
};
