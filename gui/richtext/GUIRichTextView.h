#pragma once
// Rich-text views. For now the text is shown as one plain label in the font and colour of the
// style on top of the stack (markup is not parsed), and the view sizes itself to it.

#include <deque>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;

class GUIRichTextView : public GUIFrame {
public:
    GUIRichTextView();
    GUIRichTextView(float width, float height);

    /// Shows the text; the same text again is not rebuilt unless forced.
    virtual void setText(const std::string& text, int lineSpacing = 0, bool force = false);
    const std::string& getText() const { return m_text; }

    void pushStyle(const RichTextStyle& style) { m_styles.push_back(style); }
    /// Removes the top style; the bottom one stays.
    void popStyle();
    const RichTextStyle& currentStyle() const { return m_styles.back(); }
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

protected:
    std::string m_text;
    std::deque<RichTextStyle> m_styles;
    std::shared_ptr<GUILabel> m_label;
    bool m_hasText = false;
};

class GUICustomRichTextView : public GUIRichTextView {
public:
    using GUIRichTextView::GUIRichTextView;
    /// An empty, initialised view of the size (a width of 0 grows with the text).
    static std::shared_ptr<GUICustomRichTextView> create(const cocos2d::CCPoint& size);
    static std::shared_ptr<GUICustomRichTextView> create(float width, float height);
};
