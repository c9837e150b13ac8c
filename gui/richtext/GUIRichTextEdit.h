#pragma once
// The text input field. For now it holds its content as UTF-16 and shows it in its style; typing
// comes with the full field.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;

class GUIRichTextEdit : public GUIFrame {
public:
    /// flag: stored (1 for the usual fields); the last argument is not used.
    GUIRichTextEdit(float width, float height, int flag, const RichTextStyle& style);

    static std::shared_ptr<GUIRichTextEdit> create(float width, float height, int flag,
                                                   const RichTextStyle& style, bool unused);

    void setText(const std::u16string& text);
    const std::u16string& getText() const { return m_text; }
    /// The content as UTF-8.
    const std::string& getContentText() const { return m_contentUtf8; }
    int getFlag() const { return m_flag; }
    const RichTextStyle& getStyle() const { return m_style; }

private:
    std::u16string m_text;
    std::string m_contentUtf8;
    int m_flag;
    RichTextStyle m_style;
    std::shared_ptr<GUILabel> m_label;
};
