/*
 * Builds, fills and takes down the body the name dialogs share, and routes their clicks.
 * Form::build makes the column but leaves it outside the window; addButtons then puts in the
 * column and the button row, so build has to run first. Form::clear undoes both and may be called
 * at any time, even on an empty form.
 */
#include "modules/main_screen/hud/NameWindowLayout.h"

#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace MainScreen::NameWindow {

using Gui::Units::S;

void setUpWindow(GUIWindow2& window, const std::string& title) {
    // The width is cut to a whole number before the integer division: 1600 gives 533.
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
    // The present child count serves as the new child's order: in a new column the caption gets 0
    // and the field 1.
    frame.addChild(child, 0.f, frame.getChildCount());
}

void removeParts(GUIFrame& window, GUIRichTextEdit* field, const std::shared_ptr<GUIFrame>& content,
                 const std::shared_ptr<GUIFrame>& buttons) {
    // Text input ends while the field still exists; Form::clear drops its reference only
    // afterwards.
    if (field) field->detachWithIME();
    window.setAutoHeight(false);
    if (content) window.removeChild(content, true);
    if (buttons) window.removeChild(buttons, true);
}

void Form::build(GUIWindow2& window, const std::string& captionText, const std::u16string& text) {
    // Makes a repeated build replace the old parts. It also leaves auto height off, hence the next
    // line.
    clear(window);
    window.setAutoHeight(true);
    content = createContent(window.getInnerWidth());
    caption = createCaption(captionText);
    field = GUIRichTextEdit::createNameField(content->getInnerWidth());
    field->setWideText(text);
    appendBelow(*content, caption);
    appendBelow(*content, field);
}

void Form::addButtons(GUIWindow2& window, std::initializer_list<std::shared_ptr<GUIWidget>> buttonList) {
    appendBelow(window, content);
    buttons = createButtonRow(window.getInnerWidth());
    for (const std::shared_ptr<GUIWidget>& button : buttonList) {
        // Every button reports with the same id 0, so handleClick tells them apart by the sender's
        // pointer.
        button->setTarget(&window, 0);
        buttons->addChild(button);
    }
    appendBelow(window, buttons);
}

void Form::clear(GUIWindow2& window) {
    // The caption isn't passed on: it is a child of the column and leaves the window with it.
    removeParts(window, field.get(), content, buttons);
    content.reset();
    caption.reset();
    field.reset();
    buttons.reset();
}

bool handleClick(GUIWindow2& window, const GUIWidget* sender, int code, const GUIWidget* confirm,
                 const GUIWidget* cancel, const std::function<bool()>& apply) {
    if (code != GUIWidget::kUiClicked || !sender) return false;
    if (confirm && sender == confirm) {
        // A false from apply keeps the window open for another try. After close() the button
        // pointers must not be used, since a window may drop its buttons on closing, as the rename
        // window does.
        if (apply()) window.close();
        return true;
    }
    if (cancel && sender == cancel) {
        window.close();
        return true;
    }
    return false;
}

void showRefusal(const std::string& title, const std::string& text) {
    World* world = World::getInstance();
    // Without a world or a main GUI no alert appears, and the refusal passes silently.
    if (std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(title, text, {}, false, true, nullptr);
}

}  // namespace MainScreen::NameWindow
