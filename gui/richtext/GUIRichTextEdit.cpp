#include "gui/richtext/GUIRichTextEdit.h"

#include "base/PlatformFiles.h"
#include "gui/GUILabel.h"

GUIRichTextEdit::GUIRichTextEdit(float width, float height, int flag, const RichTextStyle& style)
    : GUIFrame(static_cast<int>(width), static_cast<int>(height)), m_flag(flag), m_style(style) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
}

std::shared_ptr<GUIRichTextEdit> GUIRichTextEdit::create(float width, float height, int flag,
                                                         const RichTextStyle& style, bool /*unused*/) {
    auto edit = std::make_shared<GUIRichTextEdit>(width, height, flag, style);
    edit->init();
    return edit;
}

void GUIRichTextEdit::setText(const std::u16string& text) {
    m_text = text;
    m_contentUtf8 = utf16ToUtf8(text);
    if (m_label) removeChild(m_label, true);
    m_label = GUILabel::create(m_contentUtf8, m_style.m_fontPath, getInnerWidth(), 0, true);
    if (!m_label) return;
    m_label->setColor(m_style.m_color);
    addChild(m_label);
}
