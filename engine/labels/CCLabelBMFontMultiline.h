#pragma once
// A multi-line bitmap-font label: the text (16-bit code units) is wrapped for a width, laid out
// with kerning, line spacing and alignment, and drawn as glyph quads of one sprite batch node.
// Characters the font lacks use its '?' glyph. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/labels/BMFontTextLayout.h"
#include "engine/sprites/CCSpriteBatchNode.h"

namespace cocos2d {

class CCLabelBMFontMultiline : public CCSpriteBatchNode, public CCRGBAProtocol {
public:
    /// Null when the font or its texture cannot be loaded. alignment: 0 left, 1 centre, 2 right.
    static std::shared_ptr<CCLabelBMFontMultiline> create(const std::string& text, const std::string& fntFile,
                                                          int width, int alignment, bool singleLine);

    virtual bool initWithString(const std::string& text, const std::string& fntFile, int width, int alignment,
                                bool singleLine);
    virtual void setString(const std::string& utf8);
    virtual void setWideString(const std::u16string& text);
    virtual void setStringWithLayout(const std::string& utf8, int width, int alignment, bool singleLine);
    virtual void setWideStringWithLayout(const std::u16string& text, int width, int alignment,
                                         bool singleLine);
    /// The text as laid out (wrapped).
    virtual const std::u16string& getString() const { return m_text; }

    void setLineSpacing(int spacing);
    int getLineSpacing() const { return m_layout.getLineSpacing(); }
    int getLineHeight() const { return m_layout.getLineHeight(); }
    float getWidth() const { return m_layout.getWidth(); }
    int getAlignment() const { return m_layout.getAlignment(); }
    bool isSingleLine() const { return m_singleLine; }
    const std::shared_ptr<CCBMFontConfiguration>& getConfiguration() const {
        return m_layout.getConfiguration();
    }

    /// Caret position before code unit `index`, in label space.
    CCPoint getCharPosition(int index) const;
    /// Index of the code unit under a world point; the text length right of the text, 0 left of
    /// it, -1 elsewhere.
    int getCharIndexAtPoint(const CCPoint& worldPoint);

    void setColor(const ccColor3B& color) override;
    ccColor3B getColor() const override { return m_color; }
    unsigned char getOpacity() const override { return m_opacity; }
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

private:
    void layoutGlyphs();
    void recolour();

    unsigned char m_opacity = 255;
    ccColor3B m_color{255, 255, 255};
    bool m_opacityModifyRGB = false;
    std::u16string m_text;
    bool m_singleLine = false;
    BMFontTextLayout m_layout;
};

}  // namespace cocos2d
