#pragma once
// A single-line search field that reports every change of its text to its target with 335, not
// only Return: the lists it filters follow each keystroke.

#include <memory>
#include <string>

#include "gui/richtext/GUIRichTextEdit.h"

class GUISearchField : public GUIRichTextEdit {
public:
    GUISearchField(const cocos2d::CCSize& size, const RichTextStyle& style);

    static std::shared_ptr<GUISearchField> create(const cocos2d::CCSize& size, const RichTextStyle& style);

    void onTextChanged() override;

private:
    std::u16string m_reported;
};
