#pragma once
// A horizontal bar: the background tileset is the bar's decoration with key 0, the fill tileset
// a child at z -1 that always has the bar's full size and is revealed from the left by its clip
// rectangle, so its ends keep their nine-slice shape. An optional label, made on first use, sits
// at the bar's centre. Main thread only.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "engine/base/CCGeometry.h"
#include "gui/GUIWidget.h"

class GUILabel;
class Tileset;

class GUIProgressBar : public GUIWidget {
public:
    GUIProgressBar();
    ~GUIProgressBar() override;

    /// A bar of the size (truncated), no fill, no label, the normal font.
    static std::shared_ptr<GUIProgressBar> create(const cocos2d::CCSize& size);
    /// The same with the font, and a label showing the text.
    static std::shared_ptr<GUIProgressBar> create(const cocos2d::CCSize& size, const std::string& text,
                                                  const std::string& fontPath);
    /// A bar from tileset prefixes (an empty prefix: no such tileset); its height is the border
    /// height of the background, else of the fill. fontPath empty: no label; else an empty label
    /// in that font.
    static std::shared_ptr<GUIProgressBar> createWithTilesets(float width, const std::string& background,
                                                              const std::string& fill,
                                                              const std::string& fontPath);
    /// The big book bar with its two end ornaments.
    static std::shared_ptr<GUIProgressBar> createBookBig(float width);
    /// Pale-yellow background, the fill tinted, a brown frame around.
    static std::shared_ptr<GUIProgressBar> createHuge(float width, const cocos2d::ccColor3B& fillColor);
    static std::shared_ptr<GUIProgressBar> createSmall(float width, const cocos2d::ccColor3B& fillColor);

    void setSize(int width, int height) override;
    using GUIWidget::setSize;
    /// Replaces the fill tileset (an empty pointer removes it).
    virtual void setFill(const std::shared_ptr<Tileset>& fill);

    /// Clamped to 0..100; the current value again changes nothing unless forced.
    void setPercent(int percent, bool force);
    int getPercent() const { return m_percent; }
    void setText(const std::string& text);
    void setTextColor(const cocos2d::ccColor3B& colour);
    /// Tints the fill when there is one.
    void setFillColor(const cocos2d::ccColor3B& colour);
    /// The fill's shader program ("blackandwhite" greys it).
    void setFillShader(const std::string& name);

    std::shared_ptr<Tileset> getFill() const { return m_fill; }
    /// The background: the decoration with key 0 when it is a tileset.
    std::shared_ptr<Tileset> getBackground() const;
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }
    const std::string& getFont() const { return m_font; }

private:
    void makeLabel(const std::string& text);
    void applyFill();
    void centreLabel();
    /// The frame of the huge and small bars: margins in design pixels.
    void addFrame(const std::string& prefix, float marginX, float marginY);

    std::shared_ptr<Tileset> m_fill;
    std::shared_ptr<GUILabel> m_label;
    int m_percent = 0;
    std::string m_font;
};
