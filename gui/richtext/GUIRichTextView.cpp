#include "gui/richtext/GUIRichTextView.h"

#include "gui/GUILabel.h"

GUIRichTextView::GUIRichTextView() : GUIRichTextView(0.f, 0.f) {}

GUIRichTextView::GUIRichTextView(float width, float height)
    : GUIFrame(static_cast<int>(width), static_cast<int>(height)) {
    setAutoWidth(width == 0.f);
    setAutoHeight(height == 0.f);
    setLayout(kLayoutVertical, 0);
    m_styles.emplace_back();
}

void GUIRichTextView::popStyle() {
    if (m_styles.size() >= 2) m_styles.pop_back();
}

void GUIRichTextView::setText(const std::string& text, int lineSpacing, bool force) {
    if (m_hasText && text == m_text && !force) return;
    m_text = text;
    m_hasText = true;
    if (m_label) removeChild(m_label, true);
    const RichTextStyle& style = currentStyle();
    const int wrap = isAutoWidth() ? 0 : getInnerWidth();
    m_label = GUILabel::create(text, style.m_fontPath, wrap, 0, false);
    if (!m_label) return;
    if (lineSpacing != 0) m_label->setLineSpacing(lineSpacing);
    m_label->setColor(style.m_color);
    addChild(m_label);
}

std::shared_ptr<GUICustomRichTextView> GUICustomRichTextView::create(const cocos2d::CCPoint& size) {
    return create(size.x, size.y);
}

std::shared_ptr<GUICustomRichTextView> GUICustomRichTextView::create(float width, float height) {
    auto view = std::make_shared<GUICustomRichTextView>(width, height);
    view->init();
    return view;
}
