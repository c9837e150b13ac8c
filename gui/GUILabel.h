#pragma once
// The text widget: one engine text node, a bitmap font label or (in Chinese, Japanese or Korean)
// a TrueType label drawn with the face of the font descriptor table, sized to the node times its
// font scale. The cursor label adds a blinking cursor and a selection highlight. Main thread only.

#include <memory>
#include <string>

#include "gui/FontDescriptor.h"
#include "gui/GUIWidget.h"

namespace cocos2d {
class CCLabelBMFontMultiline;
class CCLabelTTF;
class CCRenderTexture;
}  // namespace cocos2d

class GUILabel : public GUIWidget {
public:
    /// alignment: 0 left, 1 centre, 2 right. A width of 0 or less does not wrap. ellipsize: bitmap
    /// mode keeps one line ending in "..." when it does not fit. fontSize 0: the descriptor's.
    GUILabel(const std::string& text, const std::string& fontPath, int width, int alignment, bool ellipsize,
             bool trueType, float fontSize);
    ~GUILabel() override;

    /// TrueType exactly when the system language is Chinese, Japanese or Korean.
    static std::shared_ptr<GUILabel> create(const std::string& text, const std::string& fontPath, int width,
                                            int alignment, bool ellipsize);
    static std::shared_ptr<GUILabel> create(const std::string& text, const std::string& fontPath, int width,
                                            int alignment, bool ellipsize, bool trueType, float fontSize);

    /// An offscreen texture holding the TrueType node's shape dilated by width pixels in the
    /// colour, at most 1024 pixels a side; null when it cannot be made.
    static std::shared_ptr<cocos2d::CCRenderTexture> createStroke(
        const std::shared_ptr<cocos2d::CCNode>& textNode, int width, const cocos2d::ccColor3B& colour);

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIWidget::setColor;

    // ---- own virtual operations, in slot order ----
    virtual void setFontScale(float scale);
    virtual void setLineSpacing(int pixels);
    /// Nothing when the text equals the stored one.
    virtual void setText(const std::string& text);
    /// The text the node holds; empty without a node.
    virtual std::string getText() const;
    /// Lays the text out again with the width (divided by the font scale), alignment and ellipsis.
    virtual void setText(const std::string& text, int width, int alignment, bool ellipsize);

    const std::string& getStoredText() const { return m_text; }
    /// The node's width times the font scale, before the widget's width cuts it to whole pixels;
    /// 0 without a node.
    float getExactWidth() const;
    float getFontScale() const { return m_fontScale; }
    bool isTrueType() const { return m_trueType; }
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontPath() const { return m_fontPath; }
    const Gui::FontDescriptor& getFontDescriptor() const { return *m_descriptor; }
    std::shared_ptr<cocos2d::CCLabelBMFontMultiline> getBitmapNode() const { return m_bitmapNode; }
    std::shared_ptr<cocos2d::CCLabelTTF> getTrueTypeNode() const { return m_trueTypeNode; }
    std::shared_ptr<cocos2d::CCRenderTexture> getOutline() const { return m_outline; }
    /// The position of the character in world space (the label's origin for a negative index).
    cocos2d::CCPoint getCharPosition(int index);
    /// The character under a world point; a TrueType node answers its text length in bytes.
    int getCharIndexAt(const cocos2d::CCPoint& point);

protected:
    /// The size of the node times the font scale.
    void resizeToNode();
    /// A new outline for the current text (none for an empty text).
    void rebuildOutline();
    /// The node's line height times the font scale; 0 without a node.
    int lineHeight() const;
    /// The character position in the label's space, times the font scale.
    cocos2d::CCPoint localCharPosition(int index) const;

    float m_fontScale = 1.f;
    std::shared_ptr<cocos2d::CCLabelBMFontMultiline> m_bitmapNode;
    std::shared_ptr<cocos2d::CCLabelTTF> m_trueTypeNode;
    std::string m_text;
    const Gui::FontDescriptor* m_descriptor;
    std::shared_ptr<cocos2d::CCRenderTexture> m_outline;
    std::string m_fontPath;
    int m_labelWidth;
    int m_alignment;
    bool m_ellipsize;
    bool m_trueType;
    float m_fontSize;
};

/// A label with a text cursor and a selection. Indexes count UTF-16 code units; a value above the
/// text length becomes the length, a negative one means none.
class GUILabelWithCurssor : public GUILabel {
public:
    using GUILabel::GUILabel;

    static std::shared_ptr<GUILabelWithCurssor> create(const std::string& text, const std::string& fontPath,
                                                       int width, int alignment, bool ellipsize,
                                                       float fontSize);

    void setLineSpacing(int pixels) override;
    void setText(const std::string& text) override;
    void setText(const std::string& text, int width, int alignment, bool ellipsize) override;
    void visit() override;
    void update(float dt) override;

    void setCursor(int index);
    void setSelectionAnchor(int index);
    void clearSelection() { setSelectionAnchor(-1); }
    int getCursor() const { return m_cursor; }
    int getSelectionAnchor() const { return m_anchor; }
    const cocos2d::CCPoint& getCursorPoint() const { return m_cursorPoint; }
    const cocos2d::CCPoint& getSelectionAnchorPoint() const { return m_anchorPoint; }
    float getBlinkTime() const { return m_blinkTime; }

private:
    int clampIndex(int index) const;
    void refreshPoints();

    int m_cursor = -1;
    int m_anchor = -1;
    cocos2d::CCPoint m_cursorPoint;
    cocos2d::CCPoint m_anchorPoint;
    float m_blinkTime = 0.f;
};
