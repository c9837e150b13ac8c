/*
 * Supplies the stock button looks: tileset path prefixes, a rich text caption, and factories that
 * combine them into ready buttons. Most text button factories pick two prefixes, a font and a
 * colour and go through createTextButton to makeCaptionButton, which constructs and initialises
 * the widget. The bold yellow button takes another path: it has one tileset and a colour as its
 * pressed look, so ButtonWithTextImplFrame has to tint the label itself. createColorButton sits on
 * top and picks a factory from a scheme name.
 */
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"

namespace Gui::Default {

namespace {
// The common end of the caption button factories, so a change to the insets here moves the text in
// all of them. The action is moved in and belongs to the button afterwards.
std::shared_ptr<Gui::Button::ClickableTilesetButton> makeCaptionButton(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& caption,
    const std::string& fontPath, const std::optional<cocos2d::ccColor3B>& colour,
    std::function<void()> action) {
    Gui::Button::CaptionForm form{caption, fontPath, colour, std::nullopt, Gui::Units::S(20.f), 0, Gui::Units::S(20.f), 0};
    auto button = std::make_shared<Gui::Button::ClickableTilesetButton>(
        std::move(action), normalPrefix, Gui::Button::PressedLook(pressedPrefix), form);
    // Construction and init() are separate steps; doing both here means a factory cannot return a
    // button that was built but not initialised.
    button->init();
    return button;
}
}  // namespace

// Created with 0 by 0 and automatic width, so the text decides how wide the view is and the caller
// passes no size. The check box captions are made here too, so changes show up in both kinds of
// widget.
std::shared_ptr<GUICustomRichTextView> createButtonCaption(const std::string& text,
                                                           const std::string& fontPath,
                                                           const std::optional<cocos2d::ccColor3B>& colour) {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    RichTextStyle style;
    // Without a colour the style keeps the default that RichTextStyle starts with.
    if (colour) style.m_color = *colour;
    style.setFont(fontPath);
    // The style is pushed before the text is set, so that the text is built with this font and
    // colour.
    view->pushStyle(style);
    view->setText(text, -Gui::Units::S(10.f), false);
    return view;
}

// This getter and those below return the start of a path, ending in an underscore, not the name of
// a file. The string is built on the first call and lives until the program exits, so a returned
// reference can be passed on without a copy.
const std::string& getYellowGradientButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_";
    return prefix;
}
const std::string& getLightGreenButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_";
    return prefix;
}
const std::string& getGreenButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_green_";
    return prefix;
}
const std::string& getLightGreenShadowButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
    return prefix;
}
const std::string& getLightGreenPressedButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h34_";
    return prefix;
}
// Returns by value, so each call copies the string; the Ref getter above gives the same text
// without copying.
std::string getLightGreenShadowButtonTileset() {
    return getLightGreenShadowButtonTilesetRef();
}
std::string getLightGreenPressedButtonTileset() {
    return getLightGreenPressedButtonTilesetRef();
}
std::string getLightRedShadowButtonTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_red_shadow_h34_";
    return prefix;
}
std::string getLightRedPressedButtonTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_red_pressed_h34_";
    return prefix;
}
// Feeds both the light-yellow caption button, through the by-value getter below, and the bold one,
// which uses it directly.
const std::string& getLightYellowShadowButtonTilesetRef() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
    return prefix;
}
std::string getLightYellowShadowButtonTileset() { return getLightYellowShadowButtonTilesetRef(); }
std::string getLightYellowPressedButtonTileset() {
    static const std::string prefix =
        "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h34_";
    return prefix;
}
const std::string& getLightYellowShadowButtonTilesetH44Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
    return prefix;
}
std::string getLightGreenShadowButtonTilesetH44() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_";
    return prefix;
}
// The pressed face of the green h44 text button and also the checked face of the yellow h44 check
// box, so an edit changes both.
const std::string& getGreenGreenPressedButtonTilesetH44Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_green_green_pressed_h44_";
    return prefix;
}
// Returns a reference to the static string, like the getters whose names end in Ref.
const std::string& getLightYellowPressedButtonTilesetH44() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h44_";
    return prefix;
}
const std::string& getLightGreenPressedButtonTilesetH54Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h54_";
    return prefix;
}
const std::string& getLightGreenPressedButtonTilesetH38Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h38_";
    return prefix;
}
const std::string& getLightYellowShadowButtonTilesetH54Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h54_";
    return prefix;
}
const std::string& getLightYellowShadowButtonTilesetH38Ref() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h38_";
    return prefix;
}
const std::string& getLightYellowShadowH74Tileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h74_";
    return prefix;
}

// The general form, for looks that have no factory of their own. The caption comes after font and
// colour here but before them in makeCaptionButton; they are mostly strings, so take care with the
// order.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createTextButton(
    const std::string& normalPrefix, const std::string& pressedPrefix, const std::string& fontPath,
    const std::optional<cocos2d::ccColor3B>& colour, const std::string& caption, std::function<void()> action) {
    return makeCaptionButton(normalPrefix, pressedPrefix, caption, fontPath, colour, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightGreenTextButton(
    const std::string& caption, std::function<void()> action) {
    return createTextButton(getLightGreenShadowButtonTileset(), getLightGreenPressedButtonTileset(),
                            Gui::getNormalFontPath(), Gui::getNamedColor("title"), caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightRedTextButton(const std::string& caption,
                                                                              std::function<void()> action) {
    // Unlike the green and yellow buttons, this one uses the small_gradient font and passes no
    // colour.
    return createTextButton(getLightRedShadowButtonTileset(), getLightRedPressedButtonTileset(),
                            "static/data/font/small_gradient.fnt", std::nullopt, caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButton(
    const std::string& caption, std::function<void()> action) {
    return createTextButton(getLightYellowShadowButtonTileset(), getLightYellowPressedButtonTileset(),
                            Gui::getNormalFontPath(), Gui::getNamedColor("title"), caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowTextButtonH44(
    const std::string& caption, std::function<void()> action) {
    // Both faces come from the h44 set. The factories here pair prefixes with the same h tag, so
    // that the button does not change to a face of another set when pressed.
    return createTextButton(getLightYellowShadowButtonTilesetH44Ref(), getLightYellowPressedButtonTilesetH44(),
                            Gui::getNormalFontPath(), Gui::getNamedColor("title"), caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenTextButtonH44(const std::string& caption,
                                                                              std::function<void()> action) {
    return createTextButton(getLightGreenShadowButtonTilesetH44(), getGreenGreenPressedButtonTilesetH44Ref(),
                            Gui::getNormalFontPath(), Gui::getNamedColor("title"), caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createLightYellowActionButtonH44(
    const std::string& caption, std::function<void()> action) {
    return createLightYellowTextButtonH44(caption, std::move(action));
}

std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenActionButtonH44(const std::string& caption,
                                                                               std::function<void()> action) {
    return createGreenTextButtonH44(caption, std::move(action));
}

// Passes the same faces, font and colour as createLightGreenTextButton, so the two look alike now,
// but a change to one does not reach the other.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createGreenTextButton(const std::string& caption,
                                                                           std::function<void()> action) {
    return createTextButton(getLightGreenShadowButtonTileset(), getLightGreenPressedButtonTileset(),
                            Gui::getNormalFontPath(), Gui::getNamedColor("title"), caption, std::move(action));
}

// Here the pressed look is a colour, not a second tileset. The label is shared: the form places it
// in the button, and the button keeps its own pointer to recolour it and change its text.
std::shared_ptr<Button::Detail::ButtonWithTextImplFrame> createLightYellowBoldTextButton(
    const std::string& caption, std::function<void()> action) {
    auto label = GUILabel::create(caption, Gui::getNormalBoldFontPath(), 0, 0, false);
    const cocos2d::ccColor3B colour = Gui::getNamedColor("standart");
    label->setColor(colour);
    Gui::Button::TextForm form{label, true, false, 0, Gui::Units::S(20.f), 0, Gui::Units::S(20.f), 0};
    // Made once: destroying a temporary colour look here, GCC's -O3 warned of an uninitialised string.
    static const Gui::Button::PressedLook pressed(cocos2d::ccColor3B{191, 191, 191});
    // The label's colour is passed along as the base for tinting, so it has to be the one set on
    // the label above; with another value the text would change hue at the first applyColor.
    return Button::Detail::ButtonWithTextImplFrame::create(label, colour, std::move(action),
                                                           getLightYellowShadowButtonTilesetRef(), pressed, form);
}

namespace Button::Detail {

// Without a text colour the base is white, and a tint then reaches the label unchanged: 255 * 191
// / 255 is 191.
ButtonWithTextImplFrame::ButtonWithTextImplFrame(const std::shared_ptr<GUILabel>& label,
                                                 const std::optional<cocos2d::ccColor3B>& textColour,
                                                 std::function<void()> action,
                                                 const std::string& normalPrefix,
                                                 const Gui::Button::PressedLook& pressedLook,
                                                 const Gui::Button::TextForm& form)
    : Gui::Button::ClickableTilesetTextButton(std::move(action), normalPrefix, pressedLook, form),
      m_label(label),
      m_textColour(textColour.value_or(cocos2d::ccColor3B{255, 255, 255})) {}

std::shared_ptr<ButtonWithTextImplFrame> ButtonWithTextImplFrame::create(
    const std::shared_ptr<GUILabel>& label, const std::optional<cocos2d::ccColor3B>& textColour,
    std::function<void()> action, const std::string& normalPrefix,
    const Gui::Button::PressedLook& pressedLook, const Gui::Button::TextForm& form) {
    auto button = std::make_shared<ButtonWithTextImplFrame>(label, textColour, std::move(action),
                                                            normalPrefix, pressedLook, form);
    button->init();
    return button;
}

// Multiplies the stored text colour by the tint, channel by channel. A text channel of 200 with a
// tint of 191 gives 200 * 191 / 255 = 149, rounded down, and a tint of 255 gives back exactly 200.
// It starts from m_textColour and not from the label's current colour, since otherwise repeated
// tints would add up: 200, 149, 111.
void ButtonWithTextImplFrame::applyColor(const cocos2d::ccColor3B& colour) {
    if (m_label) {
        // The product is taken in int, where its largest value, 65025, fits; dividing by 255
        // brings it back into the range of a byte.
        auto channel = [](int text, int tint) { return static_cast<std::uint8_t>(text * tint / 255); };
        m_label->setColor(cocos2d::ccColor3B{channel(m_textColour.r, colour.r),
                                             channel(m_textColour.g, colour.g),
                                             channel(m_textColour.b, colour.b)});
    }
    // The base gets the plain tint, not the product, and is called even when there is no label.
    Gui::Button::ClickableTilesetTextButton::applyColor(colour);
}

// Replaces the text only and leaves the label's colour as applyColor last set it. Without a label
// it does nothing.
void ButtonWithTextImplFrame::setText(const std::string& text) {
    if (m_label) m_label->setText(text);
}

}  // namespace Button::Detail

// The match is exact and case-sensitive, and everything else gives the green button: "Red" is red,
// but "red", "Green" and an empty string are all green. A new scheme needs its own line before the
// last return.
std::shared_ptr<Gui::Button::ClickableTilesetButton> createColorButton(const std::string& caption,
                                                                      const std::string& scheme,
                                                                      std::function<void()> action) {
    if (scheme == "Red") return createLightRedTextButton(caption, std::move(action));
    if (scheme == "Yellow") return createLightYellowTextButton(caption, std::move(action));
    return createLightGreenTextButton(caption, std::move(action));
}

}  // namespace Gui::Default
