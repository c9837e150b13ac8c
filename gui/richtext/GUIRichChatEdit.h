#pragma once
// The chat's input line: a text input field holding what the player types.

#include <memory>
#include <string>

#include "gui/richtext/GUIRichTextEdit.h"

class GUIRichChatEdit : public GUIRichTextEdit {
public:
    GUIRichChatEdit(float width, float height, const RichTextStyle& style)
        : GUIRichTextEdit(width, height, 1, style) {}

    static std::shared_ptr<GUIRichChatEdit> create(float width, float height, const RichTextStyle& style);

    /// Sets the content from UTF-8 text.
    void setText(const std::string& text);
    using GUIRichTextEdit::setText;
};
