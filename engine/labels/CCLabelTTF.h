#pragma once
// TrueType labels. Without dimensions the label is one line rendered into one texture; with
// dimensions it is a container of line labels broken to fit the width and stacked inside the
// dimensions. Fonts are looked up through the font name map (engine/fonts/CCFontNames.h).
// SDL_ttf must be initialised (TTF_Init) before labels are made. Main thread only.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "engine/base/CCGeometry.h"
#include "engine/sprites/CCSprite.h"

namespace cocos2d {

/// Text access shared by the label kinds.
class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    virtual void setLabelString(const char* text) = 0;
    virtual const char* getLabelString() const = 0;
};

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    /// hAlignment: 0 left, 1 centre, 2 right. dimensions (0, 0): one line without limits.
    /// The flag is kept without effect on the label. Null when the sprite cannot initialise.
    static std::shared_ptr<CCLabelTTF> create(const std::string& text, const CCSize& dimensions,
                                              int hAlignment, const std::string& fontName, float fontSize,
                                              const ccColor3B& fontColour, unsigned char flag);
    /// A line label without dimensions (the children of a label with dimensions).
    static std::shared_ptr<CCLabelTTF> createLine(const std::string& text, const std::string& fontName,
                                                  float fontSize, const ccColor3B& fontColour);

    /// Size of the text in the font: the widest line, and the sum of the line heights (lines
    /// wider than limits.width count as that many wrapped lines); a positive limit replaces the
    /// measured value. (0, 0) when the font cannot be opened.
    static CCSize measureTextSize(const std::string& text, const std::string& fontName, float fontSize,
                                  const CCSize& limits);

    CCLabelTTF();

    virtual void setString(const std::string& utf8);
    /// Switches to single-line mode; a positive width becomes the dimensions' width.
    virtual void setStringWithLayout(const std::string& utf8, int width, int alignment);
    virtual const std::string& getString() const { return m_text; }
    virtual std::u16string getWideString() const;

    void setLabelString(const char* text) override { setString(text ? text : ""); }
    const char* getLabelString() const override { return m_text.c_str(); }

    void setLineSpacing(float spacing);
    float getLineSpacing() const { return m_lineSpacing; }
    /// Height of a space in the label's font, truncated.
    int getLineHeight() const;
    /// (content width, 0) for every index.
    CCPoint getCharPosition(int index) const;
    /// The text's length in bytes for every point.
    int getCharIndexAtPoint(const CCPoint& point) const;

    /// The shown colour is colour x font colour / 255: on the label itself without lines, on
    /// every line otherwise.
    void setColor(const ccColor3B& colour) override;
    ccColor3B getColor() const override { return m_colour; }
    /// The label's own texture; the lines draw through the node's visit, once per frame.
    void draw() override;

    const CCSize& getDimensions() const { return m_dimensions; }
    int getHorizontalAlignment() const { return m_hAlignment; }
    bool isSingleLine() const { return m_singleLine; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    const ccColor3B& getFontColour() const { return m_fontColour; }

private:
    void updateTexture();
    void layoutLines();
    void arrangeLines(const CCSize& size, const std::vector<std::shared_ptr<CCLabelTTF>>& lines);
    ccColor3B shownColour() const;

    CCSize m_dimensions;
    int m_hAlignment = 1;
    bool m_singleLine = false;
    std::string m_fontName;
    float m_lineSpacing = 0.f;
    float m_fontSize = 0.f;
    std::string m_text;
    ccColor3B m_colour{255, 255, 255};
    ccColor3B m_fontColour{255, 255, 255};
    unsigned char m_flag = 0;
};

}  // namespace cocos2d
