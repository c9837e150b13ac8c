/*
 * Builds two caption buttons on one template. Each function makes a label, colours it, puts the
 * sizes into a TextForm and passes label, colour, action and faces to
 * ButtonWithTextImplFrame::create(). The colour goes both to the label and to the template, so a
 * change must keep the two equal.
 */
#include "gui/style/StylePresets.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"

namespace Gui::Default {

namespace {
using Gui::Units::S;
}  // namespace

std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createTabCaptionButton(const std::string& caption,
                                                                                std::function<void()> action) {
    auto label = GUILabel::create(caption, Gui::getNormalBoldFontPath(), 0, 0, false);
    const cocos2d::ccColor3B colour = Gui::getNamedColor("standart");
    label->setColor(colour);
    // After the two flags come the width and then the paddings, with S(20.f) at the left and the
    // right and 0 for the other two.
    Gui::Button::TextForm form{label, false, false, static_cast<int>(S(300.f)), S(20.f), 0, S(20.f), 0};
    return Button::Detail::ButtonWithTextImplFrame::create(label, colour, std::move(action),
                                                           "static/data/gui/buttons/tabpanel_caption_button",
                                                           Gui::Button::PressedLook(cocos2d::ccColor3B{191, 191, 191}),
                                                           form);
}

std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createLightGreenGradientActionButton(
    const std::string& caption, std::function<void()> action) {
    auto label = GUILabel::create(caption, Gui::getSmallGradientFontPath(), 0, 0, false);
    // The light green face carries dark captions: the gradient glyphs are drawn in "title" (the
    // font's own yellow does not read on it).
    const std::optional<cocos2d::ccColor3B> colour =
        Gui::getNamedColor(Platform::isCjkLanguage() ? "standart" : "title");
    // The optional is filled whichever name the language check picks, so it can be dereferenced
    // here.
    label->setColor(*colour);
    // The width slot holds 0 here, where the tab button passes its fixed width.
    Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
    // PressedLook gets a string here and so names a second face; given a colour, as for the tab
    // button, it tints instead.
    return Button::Detail::ButtonWithTextImplFrame::create(label, colour, std::move(action),
                                                           getLightGreenShadowButtonTilesetRef(),
                                                           Gui::Button::PressedLook(std::string(getLightGreenPressedButtonTilesetRef())),
                                                           form);
}

}  // namespace Gui::Default
