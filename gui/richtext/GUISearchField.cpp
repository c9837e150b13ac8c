/*
 * Compares the field's text with the last one reported and posts the event to its target only when
 * the two differ.
 */
#include "gui/richtext/GUISearchField.h"

GUISearchField::GUISearchField(const cocos2d::CCSize& size, const RichTextStyle& style)
    : GUIRichTextEdit(size, false, style) {}

std::shared_ptr<GUISearchField> GUISearchField::create(const cocos2d::CCSize& size, const RichTextStyle& style) {
    auto field = std::make_shared<GUISearchField>(size, style);
    field->init();
    return field;
}

void GUISearchField::onTextChanged() {
    const std::u16string& text = getWideText();
    if (text == m_reported) return;
    // Stored before the post, so a nested call with the same text returns above.
    m_reported = text;
    postUiEvent(kUiSubmitted, UiEventPoint{0, 0, 1.f});
}
