#include "modules/main_screen/hud/NameWindowLayout.h"

#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"

namespace MainScreen::NameWindow {

using Gui::Units::S;

void setUpWindow(GUIWindow2& window, const std::string& title) {
    window.setSize(static_cast<int>(MainGUI::screenSize().width) / 3, window.getHeight());
    window.setAutoHeight(true);
    window.setLayout(GUIFrame::kLayoutVertical, S(12.f));
    window.setTitle(title, 0);
    window.setHelpVisible(true);
}

void placeAtTop(GUIWidget& window) {
    const cocos2d::CCSize screen = MainGUI::screenSize();
    window.setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height),
                       GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
}

std::shared_ptr<GUIFrame> createContent(int width) {
    auto content = GUIFrame::create(width, 0);
    content->setAutoHeight(true);
    content->setLayout(GUIFrame::kLayoutVertical, S(12.f));
    content->setLayoutAlign(6);
    const int padding = S(16.f);
    content->setPadding(padding, padding, padding, padding);
    return content;
}

std::shared_ptr<GUILabel> createCaption(const std::string& text) {
    static const std::string font = "static/data/font/normal_bold.fnt";
    auto caption = GUILabel::create(text + ":", font, 0, 0, false);
    caption->setColor(Gui::getNamedColor("title"));
    return caption;
}

std::shared_ptr<GUIFrame> createButtonRow(int width) {
    auto row = GUIFrame::create(width, 0);
    row->setAutoHeight(true);
    row->setLayout(GUIFrame::kLayoutHorizontal, S(8.f));
    row->setPadding(0, S(16.f), 0, 0);
    return row;
}

void appendBelow(GUIFrame& frame, const std::shared_ptr<GUIWidget>& child) {
    frame.addChild(child, 0.f, frame.getChildCount());
}

void removeParts(GUIFrame& window, GUIRichTextEdit* field, const std::shared_ptr<GUIFrame>& content,
                 const std::shared_ptr<GUIFrame>& buttons) {
    if (field) field->detachWithIME();
    window.setAutoHeight(false);
    if (content) window.removeChild(content, true);
    if (buttons) window.removeChild(buttons, true);
}

}  // namespace MainScreen::NameWindow
