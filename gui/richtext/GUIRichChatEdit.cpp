#include "gui/richtext/GUIRichChatEdit.h"

#include "base/PlatformFiles.h"

std::shared_ptr<GUIRichChatEdit> GUIRichChatEdit::create(float width, float height,
                                                         const RichTextStyle& style) {
    auto edit = std::make_shared<GUIRichChatEdit>(width, height, style);
    edit->init();
    return edit;
}

void GUIRichChatEdit::setText(const std::string& text) {
    GUIRichTextEdit::setText(utf8ToUtf16(text));
}
