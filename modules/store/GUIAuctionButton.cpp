/*
 * Builds clickable buttons out of two stacked tileset decorations, index 0 for the normal face and
 * index 1 for the pressed one, and shows one of them at a time. Pressing and toggling both end in
 * applyLook(), which picks the face from the two states together. The factories construct the
 * button, call init() and then attach the icon and the label, so the height taken from the normal
 * tileset is already known when children are placed. The label and the hint pointer are optional,
 * and a null pointer stands for their absence.
 */
#include "modules/store/GUIAuctionButton.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/ActionPointer.h"

using Gui::Units::S;

namespace {

const char* const kPointerIcon = "static/data/gui/follow/mouseActionIcon.png";
const cocos2d::ccColor3B kCaptionBrown{64, 32, 0};

}  // namespace

// The height comes from the borders of the normal tileset, so it is 0 when that tileset could not
// be created. The 8 units of padding on each side are what createWithLabel() and createWithText()
// subtract as width - 16 for their labels.
GUIAuctionButton::GUIAuctionButton(int width, const std::string& normalPrefix, const std::string& pressedPrefix) {
    setIgnoreInput(false);
    // The first argument is the decoration index that applyLook() later shows and hides: 0 is the
    // normal face, 1 the pressed one.
    auto normal = Tileset::create(0, normalPrefix, 8);
    auto pressed = Tileset::create(1, pressedPrefix, 8);
    if (normal) addDecoration(normal);
    if (pressed) addDecoration(pressed);
    hideDecoration(1);
    setSize(width, normal ? normal->getBordersHeight() : 0);
    setLayout(kLayoutVertical, 0);
    setPadding(8, 8, 8, 8);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
}

GUIAuctionButton::~GUIAuctionButton() = default;

// A toggled button stays on the pressed face after the finger or mouse is released, because either
// state alone is enough. Run this after each change of m_toggled or of the pressed state, as
// nothing else here refreshes the faces.
void GUIAuctionButton::applyLook() {
    const bool down = m_toggled || isPressed();
    if (down) {
        hideDecoration(0);
        showDecoration(1);
    } else {
        showDecoration(0);
        hideDecoration(1);
    }
}

void GUIAuctionButton::setPressed(bool on) {
    // The base class goes first, since applyLook() reads the new state back through isPressed().
    GUIFrame::setPressed(on);
    applyLook();
}

void GUIAuctionButton::setToggled(bool on) {
    m_toggled = on;
    applyLook();
}

// A non-null m_pointer means the pointer is on screen, so a second call neither adds another one
// nor restarts the animation.
void GUIAuctionButton::showActionPointer() {
    if (m_pointer) return;
    m_pointer = ActionPointer::create(2, S(2.f));
    // Kept out of the vertical layout, otherwise the pointer would be stacked with the label and
    // push it off centre. Its bottom edge is set at the middle of the button's top edge instead.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setPosition(getWidth() / 2, getHeight(), kAlignCenterX | kAlignBottom);
    m_pointer->setIcon(kPointerIcon);
    m_pointer->startAnimation();
    addChild(m_pointer);
}

void GUIAuctionButton::hideActionPointer() {
    if (!m_pointer) return;
    removeChild(std::shared_ptr<GUIWidget>(m_pointer), true);
    // Cleared so that the next showActionPointer() builds a new pointer instead of returning
    // early.
    m_pointer.reset();
}

void GUIAuctionButton::setText(const std::string& text) {
    if (m_label) m_label->setText(text);
}

std::string GUIAuctionButton::getText() const { return m_label ? m_label->getText() : std::string(); }

// Remembers the label for setText() and getText() and adds it as a child. An earlier label is not
// removed, so the factories call this at most once per button.
void GUIAuctionButton::setLabel(const std::shared_ptr<GUILabel>& label) {
    m_label = label;
    addChild(label);
}

std::shared_ptr<GUIAuctionButton> GUIAuctionButton::createWithLabel(int width, const std::string& text,
                                                                    const std::string& normalPrefix,
                                                                    const std::string& pressedPrefix) {
    auto button = std::make_shared<GUIAuctionButton>(width, normalPrefix, pressedPrefix);
    button->init();
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), width - 16, 1, false);
    label->setColor(Gui::getNamedColor("title"));
    label->setLineSpacing(-8);
    button->setLabel(label);
    return button;
}

std::shared_ptr<GUIAuctionButton> GUIAuctionButton::createWithIcon(int width, const std::string& icon,
                                                                   const std::string& text, int leftMargin,
                                                                   const std::string& fontPath,
                                                                   const std::string& normalPrefix,
                                                                   const std::string& pressedPrefix) {
    // The const references hold whether the getters return a reference or a value, since a
    // temporary bound here lives until the end of the function.
    const std::string& normal = normalPrefix.empty() ? Gui::Default::getYellowGradientButtonTilesetRef() : normalPrefix;
    const std::string& pressed = pressedPrefix.empty() ? Gui::Default::getLightGreenButtonTilesetRef() : pressedPrefix;
    auto button = std::make_shared<GUIAuctionButton>(width, normal, pressed);
    button->init();
    if (!icon.empty()) {
        auto sprite = GUILazySprite::create(icon, 0.f);
        // The icon is placed by hand near the left edge and takes no room in the layout. The
        // caller's leftMargin has to be wide enough to keep the text clear of it.
        sprite->setLayoutIgnored(true);
        sprite->setPosition(S(16.f), button->getHeight() / 2, kAlignCenterY);
        button->addChild(sprite);
    }
    if (!text.empty()) {
        button->setPadding(leftMargin, 8, 8, 8);
        // The width left for the caption between leftMargin and a right-hand gap of S(16). If
        // S(16) is 16, a width of 200 and a leftMargin of 60 leave 124; a caption 155 wide is then
        // scaled by 124 / 155 = 0.8.
        const int room = width - static_cast<int>(S(16.f)) - leftMargin;
        auto label = GUILabel::create(text, fontPath, 0, 0, false);
        // A caption wider than the room is drawn smaller on its one line: wrapped to two, it would
        // reach over the buttons above and below it.
        if (label->getWidth() > room && room > 0)
            label->setFontScale(label->getFontScale() * static_cast<float>(room) / static_cast<float>(label->getWidth()));
        label->setColor(kCaptionBrown);
        button->setLabel(label);
    }
    return button;
}

std::shared_ptr<GUIAuctionButton> GUIAuctionButton::createWithText(const std::string& text, int width,
                                                                   const std::string& fontPath) {
    auto button = std::make_shared<GUIAuctionButton>(width, Gui::Default::getYellowGradientButtonTilesetRef(),
                                                     Gui::Default::getLightGreenButtonTilesetRef());
    button->init();
    auto label = GUILabel::create(text, fontPath, width - 16, 1, false);
    label->setColor(kCaptionBrown);
    button->setLabel(label);
    return button;
}

// Both faces use the same tileset, so pressing or toggling does not change the look. The labels
// are added directly and not through setLabel(), so setText() does nothing here and getText()
// returns an empty string; the nick is changed through getNick().
GUIAuctionPlayerButton::GUIAuctionPlayerButton(int width)
    : GUIAuctionButton(width, Gui::Default::getLightYellowShadowButtonTilesetH54Ref(),
                       Gui::Default::getLightYellowShadowButtonTilesetH54Ref()) {
    m_nick = GUILabel::create("", Gui::getNormalBoldFontPath(), width - 20, 1, false);
    m_nick->setColor(cocos2d::ccColor3B{0, 0, 255});
    addChild(m_nick);
    auto caption = GUILabel::create(localize("Связаться с продавцом") + ":", Gui::getNormalFontPath(), 0, 1, false);
    caption->setColor(kCaptionBrown);
    addChild(caption);
}

GUIAuctionPlayerButton::~GUIAuctionPlayerButton() = default;
