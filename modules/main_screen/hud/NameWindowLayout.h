#pragma once
// The layout the name windows share (the main screen's rename window and the character windows'
// dragon and preset renaming): a window a third of the screen wide that hangs from the top edge,
// a padded column with a caption over the name field, and a row of buttons below it.

#include <initializer_list>
#include <functional>
#include <memory>
#include <string>

class GUIFrame;
class GUILabel;
class GUIRichTextEdit;
class GUIWidget;
class GUIWindow2;

namespace MainScreen::NameWindow {

/// A third of the main screen's width, auto height, a vertical layout with spacing 12, the title
/// (alignment 0) and the help button allowed.
void setUpWindow(GUIWindow2& window, const std::string& title);

/// Centred horizontally, the upper edge at the top of the main screen.
void placeAtTop(GUIWidget& window);

/// The column of the caption and the field: `width` wide, auto height, a vertical layout with
/// spacing 12, alignment 6 and paddings 16 on every side.
std::shared_ptr<GUIFrame> createContent(int width);

/// The caption `text` followed by ":" in "static/data/font/normal_bold.fnt", coloured "title".
std::shared_ptr<GUILabel> createCaption(const std::string& text);

/// The row of buttons: `width` wide, auto height, a horizontal layout with spacing 8 and a
/// padding of 16 below.
std::shared_ptr<GUIFrame> createButtonRow(int width);

/// Adds `child` to `frame` below its present children.
void appendBelow(GUIFrame& frame, const std::shared_ptr<GUIWidget>& child);

/// Ends text input in the field, turns the window's auto height off and takes the column and the
/// button row out of it; any of the three may be empty.
void removeParts(GUIFrame& window, GUIRichTextEdit* field, const std::shared_ptr<GUIFrame>& content,
                 const std::shared_ptr<GUIFrame>& buttons);

/// The parts every name window builds while it is open: the column of the caption, the name
/// field and what the window adds below them, and the row of its buttons.
struct Form {
    std::shared_ptr<GUIFrame> content;
    std::shared_ptr<GUILabel> caption;
    std::shared_ptr<GUIRichTextEdit> field;
    std::shared_ptr<GUIFrame> buttons;

    /// Takes the parts out of `window` (auto height on again) and builds the column: the caption
    /// `captionText` over a name field holding `text`. The window's own rows go into `content`;
    /// the column joins the window with addButtons.
    void build(GUIWindow2& window, const std::string& captionText, const std::u16string& text);
    /// Adds the column to `window`, then the row of `buttonList` (each aimed at the window).
    void addButtons(GUIWindow2& window, std::initializer_list<std::shared_ptr<GUIWidget>> buttonList);
    /// Takes the parts out of `window` and drops them.
    void clear(GUIWindow2& window);
};

/// A click (`code` kUiClicked) on `confirm` runs `apply` and closes `window` when it took the
/// name; one on `cancel` closes the window. True when the click was on either.
bool handleClick(GUIWindow2& window, const GUIWidget* sender, int code, const GUIWidget* confirm,
                 const GUIWidget* cancel, const std::function<bool()>& apply);

/// The alert `title` with `text` that says why a name is refused.
void showRefusal(const std::string& title, const std::string& text);

}  // namespace MainScreen::NameWindow
