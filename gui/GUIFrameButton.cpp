/*
 * Puts one content widget on a tileset background and keeps that background's look in step with
 * the button's state. The content setters end in the four-argument setContent, which throws away
 * the old background and children, builds new ones and recomputes the size. Colour, opacity, blend
 * and shader live in members, and updateLook copies them onto decoration 0, so they survive a
 * change of content. A click addressed to the button itself is passed on to MainThreadQueue as a
 * copy of the stored action. The separator works more directly: it holds its tileset from
 * construction on and resizes itself along one axis, either to a fixed length or to what the
 * layout offers.
 */
#include "gui/GUIFrameButton.h"

#include "gui/GuiUnits.h"

#include <cmath>

#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/base/CCEngineTypes.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"

namespace {

using Gui::Units::kPi;

using Gui::Units::S;

/// The faces of the styles that are light (green, yellow and the split caption): their captions
/// are dark, the light money figures stand on their own plate.
bool isLightFace(const std::string& style) {
    // A name outside these three counts as light, including an unknown one, which agrees with
    // getStyleTileset falling back to yellow. A new dark style has to be added in both places, or
    // its caption turns dark on a dark face.
    return style != "Blue" && style != "DarkGreen" && style != "Red";
}

/// The gradient caption of a face: on a light face its glyphs are drawn in "title" (the font's own
/// yellow does not read there).
std::shared_ptr<GUILabel> gradientLabel(const std::string& text, const std::string& style) {
    auto label = GUILabel::create(text, Gui::getSmallGradientFontPath(), 0, 0, false);
    if (isLightFace(style)) label->setColor(Gui::getNamedColor("title"));
    return label;
}

}  // namespace

// ---- frame button -----------------------------------------------------------------------------

GUIFrameButton::GUIFrameButton() {
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setIgnoreInput(false);
}

GUIFrameButton::~GUIFrameButton() = default;

std::shared_ptr<GUIFrameButton> GUIFrameButton::create() {
    // The constructor does not call init, so a button made without this factory needs that call as
    // well.
    auto button = std::make_shared<GUIFrameButton>();
    button->init();
    return button;
}

std::shared_ptr<GUIFrameButton> GUIFrameButton::create(const std::string& tilesetPrefix,
                                                       const std::shared_ptr<GUIWidget>& widget) {
    auto button = create();
    button->setContent(tilesetPrefix, widget);
    return button;
}

std::shared_ptr<GUIFrameButton> GUIFrameButton::createWithWidget(const std::shared_ptr<GUIWidget>& widget,
                                                                 const std::string& style) {
    return create(getStyleTileset(style), widget);
}

// Only "Red" gets the gradient font here, and createWithLabel ignores the colour for that font, so
// "title" tints the other styles only. setText differs: it uses the gradient font for all styles,
// so calling it later on a "Green" button also changes the font.
std::shared_ptr<GUIFrameButton> GUIFrameButton::createWithText(const std::string& text,
                                                               const std::string& style) {
    const std::string& font = style == "Red" ? Gui::getSmallGradientFontPath() : Gui::getNormalFontPath();
    return createWithLabel(text, Gui::getNamedColor("title"), font, getStyleTileset(style));
}

std::shared_ptr<GUIFrameButton> GUIFrameButton::createWithLabel(const std::string& text,
                                                                const cocos2d::ccColor3B& colour,
                                                                const std::string& fontPath,
                                                                const std::string& tilesetPrefix) {
    auto label = GUILabel::create(text, fontPath, 0, 0, false);
    // Short CJK captions are laid out again at a minimum width, with alignment 1. If
    // scaleToScreen(120) gives 240, a label 100 wide is laid out at 240, while one 300 wide stays
    // as it is.
    if (Platform::isCjkLanguage() && static_cast<float>(label->getWidth()) < scaleToScreen(120.f))
        label->setText(text, static_cast<int>(scaleToScreen(120.f)), 1, false);
    // The gradient font keeps its own colours; the colour argument has no effect with it.
    if (fontPath != Gui::getSmallGradientFontPath()) label->setColor(colour);
    return create(tilesetPrefix, label);
}

// The strings are function statics, built on the first call, so the returned reference stays valid
// after the call and callers may pass it on without a copy.
const std::string& GUIFrameButton::getStyleTileset(const std::string& style) {
    static const std::string base = "static/data/gui/tilesets/general/buttons/";
    static const std::string green = base + "btn_light_green_shadow_h34_";
    static const std::string blue = base + "btn_light_blue_shadow_h34_";
    static const std::string darkGreen = base + "btn_light_dark_green_shadow_h34_";
    static const std::string red = base + "btn_light_red_shadow_h34_";
    static const std::string split = "static/data/gui/buttons/tabpanel_caption_button";
    static const std::string yellow = base + "btn_light_yellow_shadow_h34_";
    if (style == "Green") return green;
    if (style == "Blue") return blue;
    if (style == "DarkGreen") return darkGreen;
    if (style == "Red") return red;
    if (style == "Split") return split;
    return yellow;
}

// Takes the width the widget has at this moment; a later change of the widget's width does not
// resize the button. A null widget counts as width 0 and leaves an empty face.
void GUIFrameButton::setContent(const std::string& tilesetPrefix, const std::shared_ptr<GUIWidget>& widget) {
    setContent(tilesetPrefix, widget, widget ? widget->getWidth() : 0, 0);
}

// Mind the argument order: here the string comes second and is a style name. In the overloads that
// start with a string, it is a raw tileset prefix and is not looked up as a style.
void GUIFrameButton::setContent(const std::shared_ptr<GUIWidget>& widget, const std::string& style) {
    setContent(getStyleTileset(style), widget);
}

// The width is the content plus both tileset borders plus a fixed margin of 4 and 8 scaled units.
// With borders of 10 and a scale of 1, left is 14 and right is 18, so content 100 wide makes a
// button 132 wide. The height comes from the borders alone: neither the widget's height nor
// bottomPadding is added to it. Without a tileset the borders count as 0 and so does the height.
void GUIFrameButton::setContent(const std::string& tilesetPrefix, const std::shared_ptr<GUIWidget>& widget,
                                int contentWidth, int bottomPadding) {
    // Has to come first: the old background must leave slot 0, where getBackground looks for the
    // new one.
    clearContent();
    auto tileset = Tileset::create(0, tilesetPrefix, 8);
    const int left =
        static_cast<int>(scaleToScreen(4.f) + static_cast<float>(tileset ? tileset->getLeftBorder() : 0));
    const int right =
        static_cast<int>(scaleToScreen(8.f) + static_cast<float>(tileset ? tileset->getRightBorder() : 0));
    setPadding(left, bottomPadding, right, 0);
    setSize(contentWidth + left + right, tileset ? tileset->getBordersHeight() : 0);
    if (tileset) addDecoration(tileset);
    if (widget) addChild(widget, 0.f, 0);
    setLayout(kLayoutVertical, 0);
    // The new tileset knows nothing of the stored colour, shader, opacity and blend until this
    // call, which must follow addDecoration because updateLook returns early when there is no
    // background.
    updateLook();
}

// Replaces the whole content, not just the caption: an icon or price set before goes away, and a
// label pointer kept from earlier no longer belongs to the button.
void GUIFrameButton::setText(const std::string& text, const std::string& style) {
    setContent(getStyleTileset(style), gradientLabel(text, style));
}

// Builds an inner row of caption and price and uses it as the single content widget. An amount of
// 0 shows only the currency icon, without a figure; "real" selects the currency in both cases.
void GUIFrameButton::setPriceContent(const std::string& style, const std::string& text, bool textFirst,
                                     int amount, bool real) {
    auto inner = GUIFrame::create();
    inner->setAutoWidth(true);
    inner->setAutoHeight(true);
    auto label = gradientLabel(text, style);
    std::shared_ptr<GUIWidget> price;
    if (amount != 0) {
        auto money = GUIMoney::create(false, false, nullptr);
        if (real)
            money->setReal(amount);
        else
            money->setMoney(amount, true);
        if (isLightFace(style)) money->addPlate();
        price = money;
    } else {
        price = GUISprite::create(real ? "static/data/gui/icons/money/moneyReal.png"
                                       : "static/data/gui/icons/money/moneyGold.png");
    }
    // Both orders use the same horizontal space, 4 + 12 + 4 against 4 + 4 + 12 scaled units, so
    // swapping caption and price leaves the sum of gaps unchanged. The wide gap follows the
    // caption either way.
    if (textFirst) {
        inner->setPadding(S(4), S(4), S(4), S(4));
        inner->setLayout(kLayoutHorizontal, S(12));
        inner->addChild(label);
        inner->addChild(price);
    } else {
        inner->setPadding(S(4), S(4), S(12), S(4));
        inner->setLayout(kLayoutHorizontal, S(4));
        inner->addChild(price);
        inner->addChild(label);
    }
    // The row is filled before this call because setContent reads its width right away.
    setContent(getStyleTileset(style), inner);
}

// Removes background, children and layout but leaves size, padding, action and the stored look,
// which the next setContent applies to its new background.
void GUIFrameButton::clearContent() {
    removeDecoration(0);
    removeAllChildren(true);
    setLayout(kLayoutNone, 0);
}

// Making the button its own target is what brings its clicks to onWidgetEvent; it takes the place
// of a target set earlier. An empty action is accepted, and clicks are then ignored.
void GUIFrameButton::setAction(std::function<void()> action) {
    m_action = std::move(action);
    setTarget(this, 0);
}

// Null when slot 0 is empty or holds something other than a Tileset, so callers check the result
// before using it.
std::shared_ptr<Tileset> GUIFrameButton::getBackground() const {
    return std::dynamic_pointer_cast<Tileset>(getDecoration(0));
}

void GUIFrameButton::setFrameColor(const cocos2d::ccColor3B& colour) {
    m_frameColour = colour;
    updateLook();
}

// Also the peak of the pulse: update scales this value down, never above it.
void GUIFrameButton::setFrameOpacity(int opacity) {
    m_frameOpacity = opacity;
    updateLook();
}

void GUIFrameButton::setFrameBlendFunc(std::uint32_t source, std::uint32_t destination) {
    m_blendSource = source;
    m_blendDestination = destination;
    updateLook();
}

void GUIFrameButton::setStateTinting(bool on) {
    m_stateTinting = on;
    updateLook();
}

void GUIFrameButton::setShader(const std::string& name) {
    m_shader = name;
    updateLook();
}

void GUIFrameButton::setPulse(bool on) {
    m_pulse = on;
    // Switching off can happen in mid-pulse, so the full opacity is put back here. The phase is
    // kept, and a later pulse goes on from where it stopped.
    if (auto background = getBackground()) background->setOpacity(m_frameOpacity, false);
}

void GUIFrameButton::updateLook() {
    auto background = getBackground();
    if (!background) return;
    cocos2d::ccColor3B colour = m_frameColour;
    // Pressed and hovered share one shade, two thirds of the frame colour: 255 becomes 170 and 100
    // becomes 66. The product is computed as int, so 2 * 255 does not wrap before the division.
    if (isPressed() || isHovered())
        colour = cocos2d::ccColor3B{static_cast<std::uint8_t>(2 * colour.r / 3),
                                    static_cast<std::uint8_t>(2 * colour.g / 3),
                                    static_cast<std::uint8_t>(2 * colour.b / 3)};
    background->setColor(colour);
    // Grey wins over the shader chosen with setShader, but only while state tinting is on and the
    // button is not interactive; otherwise m_shader applies again.
    background->setShaderProgram(m_stateTinting && !isInteractive() ? GUISprite::kGreyProgram : m_shader);
    background->setOpacity(m_frameOpacity, false);
    cocos2d::ccBlendFunc blend;
    blend.src = static_cast<int>(m_blendSource);
    blend.dst = static_cast<int>(m_blendDestination);
    background->setBlendFunc(blend);
}

void GUIFrameButton::update(float dt) {
    if (m_pulse) {
        if (auto background = getBackground()) {
            // The opacity swings between half and full m_frameOpacity. At 255, phase 0 gives 255,
            // a quarter of pi gives 127 and half of pi gives 255 again. The curve repeats every
            // half pi, so taking off a whole pi causes no jump and keeps the phase small.
            m_pulsePhase += dt;
            if (m_pulsePhase > kPi) m_pulsePhase -= kPi;
            background->setOpacity(static_cast<int>((std::fabs(std::cos(2.f * m_pulsePhase)) * 0.5f + 0.5f) *
                                                    static_cast<float>(m_frameOpacity)),
                                   true);
        }
    }
    GUIFrame::update(dt);
}

void GUIFrameButton::setInteractive(bool on) {
    // The base call goes first because updateLook reads the state back through isInteractive();
    // the pressed and hovered setters follow the same order.
    GUIFrame::setInteractive(on);
    updateLook();
}

void GUIFrameButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateLook();
}

void GUIFrameButton::setHovered(bool on) {
    GUIFrame::setHovered(on);
    updateLook();
}

void GUIFrameButton::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                   const UiEventPoint& /*point*/) {
    // Clicks sent by another widget, such as a child, are dropped here, as are other event codes.
    if (code != kUiClicked || sender != this || !m_action) return;
    // A copy is queued, so a later setAction does not change a click already posted. The queued
    // copy does not depend on the button's own member, but whatever the action captures must still
    // be valid when it runs.
    MainThreadQueue::getInstance()->post(std::function<void()>(m_action));
}

// ---- separator --------------------------------------------------------------------------------

GUISeparator::GUISeparator() : m_tileset(std::make_shared<Tileset>(0, 8)) {
    addDecoration(m_tileset);
}

GUISeparator::~GUISeparator() = default;

std::shared_ptr<GUISeparator> GUISeparator::create(const std::string& imageName, int length, bool vertical) {
    auto separator = std::make_shared<GUISeparator>();
    separator->init();
    separator->setImage(imageName, length, vertical);
    return separator;
}

// Both edge pieces are written each time, so a change of orientation also replaces the name left
// from the previous one. The stored tint and opacity are then applied again to the new pieces.
bool GUISeparator::setImage(const std::string& imageName, int length, bool vertical) {
    m_length = length;
    m_vertical = vertical;
    m_tileset->setPiece(2, vertical ? "" : imageName, true);
    m_tileset->setPiece(4, vertical ? imageName : "", true);
    m_tileset->setColor(m_lineColour);
    m_tileset->setOpacity(m_lineOpacity, false);
    // The borders give the thickness, and a non-zero length then replaces the other side: a
    // vertical line with borders 6 wide and length 200 becomes 6 x 200.
    setSize(m_tileset->getBordersWidth(), m_tileset->getBordersHeight());
    if (length != 0) {
        if (vertical)
            setSize(getWidth(), length);
        else
            setSize(length, getHeight());
    }
    return true;
}

// Length 0 keeps the present size for now and hands the long side over to the next fitLayoutSize.
void GUISeparator::setLength(int length) {
    m_length = length;
    if (length == 0) return;
    if (m_vertical)
        setSize(getWidth(), length);
    else
        setSize(length, getHeight());
}

void GUISeparator::setLineOpacity(int value) {
    m_lineOpacity = value;
    m_tileset->setOpacity(value, false);
}

void GUISeparator::setColor(const cocos2d::ccColor3B& colour) {
    m_lineColour = colour;
    m_tileset->setColor(colour);
}

void GUISeparator::fitLayoutSize(int innerWidth, int innerHeight) {
    // A fixed length wins over the layout. The fitted size is not stored in m_length, so a
    // stretched line can be fitted again whenever the parent changes.
    if (m_length != 0) return;
    if (m_vertical)
        setSize(getWidth(), innerHeight);
    else
        setSize(innerWidth, getHeight());
}
