/*
 * Every check box made here passes through createCheckBox; the other factories only supply
 * captions, insets, fonts, colours and image paths. It builds the box image, wraps the caller's
 * callback in one that first switches that image, and hands both to CheckBox::create. The widget
 * holds the checked state and calls the wrapper on each change, so the image follows the state
 * without further wiring. Its constructor also makes one call with false, so a caller's callback
 * runs before the factory returns.
 */
#include "gui/CheckBox.h"

#include "gui/GuiUnits.h"

#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"

namespace Gui::Default {

namespace {

constexpr const char* kNormalFont = "static/data/font/normal.fnt";

using Gui::Units::S;

std::shared_ptr<GUIFrame> boxFrame() {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    frame->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    return frame;
}

}  // namespace

// An empty tickImage selects the two-image form, any other value the tick form. callback may be
// null. It gets false once while the box is being built, when the caller does not have the
// returned pointer yet. The box stores it, so a callback that captures a shared_ptr to its own box
// forms a cycle that keeps the box alive.
std::shared_ptr<CheckBox> createCheckBox(const std::string& normalPrefix, const std::string& pressedPrefix,
                                         const std::string& tickImage, const std::string& boxImage,
                                         const std::string& checkedImage, std::optional<int> width, int left,
                                         int bottom, int right, int top, int spacing,
                                         const std::shared_ptr<GUIWidget>& caption,
                                         std::function<void(bool)> callback) {
    std::shared_ptr<GUIFrame> content = boxFrame();
    std::function<void(bool)> wrapped;
    if (!tickImage.empty()) {
        auto tick = GUILazySprite::create(tickImage, 0.f);
        // Left in the layout, the tick would take a row of its own in the vertical frame and end
        // up below the box instead of over it.
        tick->setLayoutIgnored(true);
        content->addChild(GUILazySprite::create(boxImage, 0.f));
        content->addChild(tick);
        // The first call, with false from the widget's constructor, is what hides the tick. When
        // callback runs, isChecked() and the image already show the new state, but the button face
        // is switched only after it returns.
        wrapped = [tick, callback](bool on) {
            tick->setVisible(on);
            if (callback) callback(on);
        };
    } else {
        auto unchecked = GUILazySprite::create(boxImage, 0.f);
        auto checked = GUILazySprite::create(checkedImage, 0.f);
        content->addChild(unchecked);
        content->addChild(checked);
        // Matches the unchecked start state; the constructor's call with false then sets the same
        // visibilities again.
        checked->setVisible(false);
        wrapped = [unchecked, checked, callback](bool on) {
            unchecked->setVisible(!on);
            checked->setVisible(on);
            if (callback) callback(on);
        };
    }
    // Filled by position: left, bottom, right, top and spacing are all plain ints, so two swapped
    // values would still compile and only show up as a wrong layout.
    Gui::Button::PairForm form{width, left, bottom, right, top, spacing, content, caption};
    // Both branches set wrapped, so the widget's rule that its callback is not empty holds even
    // when the caller passed none.
    return CheckBox::create(std::move(wrapped), normalPrefix, pressedPrefix, form);
}

std::shared_ptr<CheckBox> createCaptionCheckBox(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& tickImage,
    const std::string& boxImage, const std::string& checkedImage, std::optional<int> width, int left,
    int bottom, int right, int top, int spacing, const std::string& text, const std::string& fontPath,
    const std::optional<cocos2d::ccColor3B>& colour, std::function<void(bool)> callback) {
    return createCheckBox(normalPrefix, pressedPrefix, tickImage, boxImage, checkedImage, width, left, bottom,
                          right, top, spacing, createButtonCaption(text, fontPath, colour),
                          std::move(callback));
}

// Insets are 20 left and right and 0 at bottom and top, with a spacing of 10, each passed through
// S().
std::shared_ptr<CheckBox> createTextCheckBoxWithCallback(
    const std::string& text, std::function<void(bool)> callback, const std::string& normalPrefix,
    const std::string& pressedPrefix, const std::string& tickImage, const std::string& boxImage,
    const std::string& checkedImage, std::optional<int> width) {
    return createCaptionCheckBox(normalPrefix, pressedPrefix, tickImage, boxImage, checkedImage, width,
                                 S(20.f), S(0.f), S(20.f), S(0.f), S(10.f), text, kNormalFont,
                                 Gui::getNamedColor("title"), std::move(callback));
}

std::shared_ptr<CheckBox> createTextCheckBox(const std::string& normalPrefix,
                                             const std::string& pressedPrefix, const std::string& tickImage,
                                             const std::string& boxImage, const std::string& checkedImage,
                                             const std::string& text, std::optional<int> width) {
    // With no callback the wrapper still switches the image, and the caller reads the state with
    // isChecked().
    return createTextCheckBoxWithCallback(text, nullptr, normalPrefix, pressedPrefix, tickImage, boxImage,
                                          checkedImage, width);
}

std::shared_ptr<CheckBox> createIconTextCheckBox(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& tickImage,
    const std::string& boxImage, const std::string& checkedImage, const std::string& iconImage,
    const std::string& text, const std::optional<cocos2d::ccColor3B>& colour, std::optional<int> width) {
    // createCheckBox takes a single caption widget, so the icon and the text are first joined in a
    // row, icon on the left.
    auto caption = GUIFrame::createAutoSized();
    caption->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    caption->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    caption->addChild(GUILazySprite::create(iconImage, 0.f));
    // The fallback is chosen here because createButtonCaption, given no colour, would keep the
    // style's default and not use "title".
    caption->addChild(createButtonCaption(text, kNormalFont, colour ? *colour : Gui::getNamedColor("title")));
    return createCheckBox(normalPrefix, pressedPrefix, tickImage, boxImage, checkedImage, width, S(20.f),
                          S(0.f), S(20.f), S(0.f), S(10.f), caption, nullptr);
}

std::shared_ptr<CheckBox> createYellowCheckBox(const std::string& caption) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    return createTextCheckBox(buttons + "btn_light_yellow_shadow_h34_",
                              buttons + "btn_light_yellow_pressed_h34_",
                              "static/data/gui/buttons/check_box_check_green.png",
                              "static/data/gui/buttons/check_box_yellow_normal.png",
                              "static/data/gui/buttons/check_box_yellow_pressed.png", caption, std::nullopt);
}

// onChange also gets one false during creation. Later, setChecked(true) on an unchecked box calls
// it just as a click does, while setChecked(false) there does not.
std::shared_ptr<CheckBox> createYellowCheckBoxWithAction(const std::string& caption,
                                                         std::function<void(bool)> onChange) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    return createTextCheckBoxWithCallback(caption, std::move(onChange), buttons + "btn_light_yellow_shadow_h34_",
                                          buttons + "btn_light_yellow_pressed_h34_",
                                          "static/data/gui/buttons/check_box_check_green.png",
                                          "static/data/gui/buttons/check_box_yellow_normal.png",
                                          "static/data/gui/buttons/check_box_yellow_pressed.png", std::nullopt);
}

// The faces come from the shared h44 getters, so a path changed there reaches this box and the h44
// text buttons together.
std::shared_ptr<CheckBox> createYellowCheckBoxH44(const std::string& caption) {
    return createTextCheckBox(getLightYellowShadowButtonTilesetH44Ref(), getGreenGreenPressedButtonTilesetH44Ref(),
                              "static/data/gui/buttons/check_box_check_green.png",
                              "static/data/gui/buttons/check_box_yellow_normal.png",
                              "static/data/gui/buttons/check_box_yellow_pressed.png", caption, std::nullopt);
}

std::shared_ptr<CheckBox> createYellowIconCheckBox(const std::string& iconPath, const std::string& text) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    return createIconTextCheckBox(
        buttons + "btn_light_yellow_shadow_h34_", buttons + "btn_light_yellow_pressed_h34_",
        "static/data/gui/buttons/check_box_check_green.png",
        "static/data/gui/buttons/check_box_yellow_normal.png",
        "static/data/gui/buttons/check_box_yellow_pressed.png", iconPath, text, std::nullopt, std::nullopt);
}

std::shared_ptr<CheckBox> createGreenCheckBox(const std::string& caption) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    return createTextCheckBox(buttons + "btn_light_green_shadow_h34_",
                              buttons + "btn_light_green_pressed_h34_",
                              "static/data/gui/buttons/check_box_check_green.png",
                              "static/data/gui/buttons/check_box_green_normal.png",
                              "static/data/gui/buttons/check_box_green_pressed.png", caption, std::nullopt);
}

}  // namespace Gui::Default
