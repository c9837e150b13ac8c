#pragma once
// The pieces the login pages are built from: labelled edit fields, the wide green and yellow
// buttons, a bar with one button at each end, the yellow separator, the language flags, the
// check boxes, the terms block and the display names of the genders and factions.

#include <functional>
#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "gui/CheckBox.h"

class GUIFrame;
class GUIRichTextEdit;
class GUISeparator;

namespace Gui::Default::Button::Detail {
class ButtonWithTextImplFrame;
}
namespace Varnok::Shard {
class Description;
}

namespace Modules::Login {

namespace Detail {
class FrameBase;
}

using Gender = int;  // 1 male, 2 female
using Kind = int;    // the faction, 1 or 2
/// The on-screen keyboard hint of an edit box: 0 default, 1 e-mail, 2 password.
using KeyboardKind = int;

using TextButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame;

/// One button of a button bar.
struct ButtonSpec {
    bool present = false;  // false leaves that end of the bar empty
    std::string caption;   // localized by the caller
    std::function<void()> action;
    bool green = false;  // false: the yellow button
};

struct ButtonBar {
    std::shared_ptr<GUIFrame> bar;
    std::shared_ptr<TextButton> left;
    std::shared_ptr<TextButton> right;
};

// ---- names; a value other than 1 or 2 throws std::out_of_range ----
std::string getGenderName(Gender gender);
/// "label: adjective", or the adjective alone for an empty label.
std::string getGenderText(Gender gender, const std::string& label);
std::string getKindName(Kind kind);
/// The faction's colour; the named colour "standart" for any other value.
cocos2d::ccColor3B getKindColor(Kind kind);

// ---- sizes ----
int getButtonWidth();
int getEditWidth();

// ---- buttons ----
std::shared_ptr<TextButton> createTextButton(int width, const std::string& caption,
                                             const std::string& normalPrefix,
                                             const std::string& pressedPrefix, const std::string& fontPath);
std::shared_ptr<TextButton> createGreenButton(int width, const std::string& caption,
                                              const std::string& fontPath);
std::shared_ptr<TextButton> createYellowButton(int width, const std::string& caption,
                                               const std::string& fontPath);
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightGreenTextButton(const std::string& caption,
                                                                                std::function<void()> action);
std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButton(
    const std::string& caption, std::function<void()> action);
/// With fitCaption a caption too wide for the large font gets the normal one.
ButtonBar createButtonBar(int width, const ButtonSpec& left, const ButtonSpec& right, bool fitCaption);
/// The font of a fitted bar button whose large-font trial button measured trialWidth.
const std::string& getFittedButtonFont(int trialWidth);

// ---- fields ----
std::shared_ptr<GUIRichTextEdit> createEditBox(int width, KeyboardKind keyboard,
                                               const std::u16string& placeholder);
std::shared_ptr<GUIFrame> createLabelledField(int rowWidth, int editWidth, const std::string& label,
                                              const std::u16string& placeholder, KeyboardKind keyboard,
                                              std::shared_ptr<GUIRichTextEdit>& edit);
std::shared_ptr<GUIFrame> createEmailField(int rowWidth, int editWidth, const std::string& label,
                                           std::shared_ptr<GUIRichTextEdit>& edit);
std::shared_ptr<GUIFrame> createPasswordField(int rowWidth, int editWidth, const std::string& label,
                                              std::shared_ptr<GUIRichTextEdit>& edit);
/// Digits only, at most 10.
std::shared_ptr<GUIFrame> createPhoneField(int rowWidth, int editWidth, const std::string& label,
                                           std::shared_ptr<GUIRichTextEdit>& edit);
std::shared_ptr<GUIFrame> createCharacterNameField(int rowWidth, int editWidth,
                                                   std::shared_ptr<GUIRichTextEdit>& edit);
std::shared_ptr<GUIFrame> createResetCodeField(int rowWidth, int editWidth,
                                               std::shared_ptr<GUIRichTextEdit>& edit);

// ---- other pieces ----
std::shared_ptr<GUISeparator> createSeparator(int width);
/// The flags of the shard's "langs" languages, in the directory's language order.
std::shared_ptr<GUIFrame> createLanguageFlags(const Varnok::Shard::Description& shard);
/// The terms links over the agreement check box, which starts checked.
std::shared_ptr<GUIFrame> createTermsAgreement(int width, Detail::FrameBase* host,
                                               std::shared_ptr<Gui::Default::CheckBox>& checkBox);
/// Opens "https://" + the selected shard's info domain + path; nothing (and one log record) when
/// the selected shard is not in the list.
void openInfoPage(Detail::FrameBase* host, const std::string& path);
std::shared_ptr<Gui::Default::CheckBox> createGreenCheckBox(const std::string& caption);
std::shared_ptr<Gui::Default::CheckBox> createYellowCheckBox(const std::string& caption);

/// A host name with an optional port: letters, digits, "." and "-", then ":" and digits.
bool isInfoDomain(const std::string& domain);

}  // namespace Modules::Login
