/*
 * Stacks a picture, count, tick, selection frame, colour overlay and button frame as children of
 * one frame, with the float given to addChild setting which lies on top. Both constructors set the
 * size and then call setupCommon, which derives the layout from it. Custom data is only stored
 * when it arrives; the buttons it asks for are built by showActions, which the hover code receives
 * as a callback and which does work only while m_actionsDirty is set. Events of those buttons come
 * back through onWidgetEvent and lead to runAction or showButtonHint.
 */
#include "gui/cells/GUISimpleCell.h"

#include <algorithm>

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/WidgetServices.h"
#include "gui/cells/GUICellActionFrame.h"
#include "gui/cells/GUICellButton.h"

namespace {

// The cast drops the fraction, so a scaled length of 7.8 becomes 7 whole pixels.
int simple_scaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}

const std::string& simple_countFont() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::string path = "static/data/font/normal_bold.fnt";
    return path;
}

/// The factor that fits an image length into the space; 1 while the image length is 0.
float simple_fitFactor(int space, int image) {
    // Both lengths become floats before the division; as ints, 50 over 100 would give 0 instead of
    // 0.5.
    return image == 0 ? 1.f : static_cast<float>(space) / static_cast<float>(image);
}

// A null action leaves the "action" key out, which runAction reads as an empty name. The other
// three pointers must not be null, since strings are built from them. The title is localized here,
// so the button receives the translated text.
core::Amf simpleAction_params(const char* action, const char* icon, const char* title, const char* color) {
    core::Amf params(core::AmfKind::Array);
    if (action) params["action"] = std::string(action);
    params["icon"] = std::string(icon);
    params["title"] = localize(std::string(title));
    params["color"] = std::string(color);
    return params;
}

}  // namespace

GUISimpleCell::GUISimpleCell(const std::string& backgroundPath, int padX, int padY,
                             const std::string& overlayPath)
    : m_overlayPath(overlayPath), m_padX(padX), m_padY(padY) {
    m_background = GUISprite::create(backgroundPath);
    // The margins are added on both sides: a background 100 wide with padX 5 makes a cell 110
    // wide, with the background centred at 55.
    setSize(m_background->getWidth() + 2 * padX, m_background->getHeight() + 2 * padY);
    m_background->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_background, 0.f, 0);
    setupCommon();
}

// The margins keep their default of 0 and m_background stays null, so the picture area is the
// whole cell.
GUISimpleCell::GUISimpleCell(int width, int height, const std::string& overlayPath)
    : m_overlayPath(overlayPath) {
    setSize(width, height);
    setupCommon();
}

GUISimpleCell::~GUISimpleCell() {
    // Undoes the link made by setTarget while m_target still exists.
    linkOwnTarget(m_target, nullptr);
}

std::shared_ptr<GUISimpleCell> GUISimpleCell::create(const std::string& backgroundPath, int padX, int padY,
                                                     const std::string& overlayPath) {
    auto cell = std::make_shared<GUISimpleCell>(backgroundPath, padX, padY, overlayPath);
    // init() runs only once a shared_ptr owns the cell, which is not yet so inside the
    // constructor.
    cell->init();
    return cell;
}

std::shared_ptr<GUISimpleCell> GUISimpleCell::create(int width, int height, const std::string& overlayPath) {
    auto cell = std::make_shared<GUISimpleCell>(width, height, overlayPath);
    cell->init();
    return cell;
}

// Needs the size and margins already set, because the positions below are computed from them once.
// Only the icon is placed again later, by layoutIcon.
void GUISimpleCell::setupCommon() {
    const int w = getWidth();
    const int h = getHeight();
    m_countLabel = GUILabel::create("", simple_countFont(), 0, 0, false);
    // Anchored at its bottom right corner, so a longer count grows to the left and stays inside
    // the edge.
    m_countLabel->setPosition(w - simple_scaled(8.f), simple_scaled(8.f), kAlignRight | kAlignBottom);
    addChild(m_countLabel, 2.f, 0);
    m_countPlate = GUIFigurePlate::create();
    addChild(m_countPlate, 1.5f, 0);
    // The plate takes its measure from the label, so this follows the label's placing; setCount
    // repeats it after each new text.
    m_countPlate->fit(*m_countLabel);

    m_icon = GUILazySprite::create("", 0.f);
    // The picture can change after load has returned; this event brings onEvent to layoutIcon,
    // which fits the new image.
    m_icon->addListener(GUISprite::kImageChangedEvent, this);
    m_icon->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_icon, 1.f, 0);

    m_tick = GUISprite::create("static/data/gui/greenCheckCircle.png");
    m_tick->setPosition(simple_scaled(6.f) + m_padX, simple_scaled(6.f) + m_padY, kAlignLeft | kAlignBottom);
    m_tick->setHidden(true);
    addChild(m_tick, 3.f, 0);

    m_selectionFrame = GUISprite::create("static/data/gui/quests/cellSelectedFrame.png");
    m_selectionFrame->setPulse(true);
    const int fw = m_selectionFrame->getImageWidth();
    const int fh = m_selectionFrame->getImageHeight();
    // The smaller ratio keeps the frame's proportions and fits it inside the cell: a 100 by 80
    // cell and a 200 by 200 image give min(0.5, 0.4) = 0.4. Unlike the icon, it is fitted to the
    // full cell, margins included. An image without a size is left unscaled, which avoids dividing
    // by zero.
    if (fw != 0 && fh != 0)
        m_selectionFrame->setScale(std::min(static_cast<float>(w) / static_cast<float>(fw),
                                            static_cast<float>(h) / static_cast<float>(fh)));
    m_selectionFrame->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    m_selectionFrame->setHidden(true);
    addChild(m_selectionFrame, 4.f, 0);

    setHoverCursor(1);

    // Covers the picture area only, so a cell 110 wide with padX 5 gets a frame 100 wide. It
    // starts closed, and showActions builds nothing until it is open.
    m_actionsFrame = GUIFrame::create(w - 2 * m_padX, h - 2 * m_padY);
    m_actionsFrame->close();
    m_actionsFrame->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_actionsFrame, 100.f, 0);

    m_hintLabel = GUILabel::create("", "static/data/font/small_gradient.fnt", 0, 0, false);
    m_hintFrame = GUIFrame::create();
    m_hintFrame->setPadding(simple_scaled(4.f), simple_scaled(2.f), simple_scaled(12.f), 0);
    m_hintFrame->setHidden(true);
    m_hintFrame->setLayout(kLayoutVertical, 0);
    m_hintFrame->setAutoWidth(true);
    m_hintFrame->addChild(m_hintLabel, 0.f, 0);
    // One step above the action frame's 100, so the buttons do not cover the hint.
    addChild(m_hintFrame, 101.f, 0);
}

// Fits the image into the area inside the margins by the smaller of the two factors. The factor is
// not capped at 1, so a small picture is enlarged: 50 by 50 in a 100 by 100 area is drawn at 2.
void GUISimpleCell::layoutIcon() {
    m_icon->setVisible(true);
    const float fx = simple_fitFactor(getWidth() - 2 * m_padX, m_icon->getImageWidth());
    const float fy = simple_fitFactor(getHeight() - 2 * m_padY, m_icon->getImageHeight());
    if (m_icon->getWidth() != 0 && m_icon->getHeight() != 0) m_icon->setScale(std::min(fx, fy));
    m_icon->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

// The path is kept even when load returns false. The icon is then hidden until an image change
// event reaches layoutIcon, which shows it again.
void GUISimpleCell::setIcon(const std::string& path) {
    m_iconPath = path;
    if (m_icon->load(path, 0.f))
        layoutIcon();
    else
        m_icon->setVisible(false);
}

// The text is set before the plate is fitted, or the plate would keep the size of the previous
// count. The plate then copies the label's visibility, so no empty plate is left behind a hidden
// 0.
void GUISimpleCell::setCount(int count, bool hideWhenZero) {
    m_countLabel->setText(formatShortNumber(count, 1, true, false));
    m_countLabel->setVisible(!(count == 0 && hideWhenZero));
    m_countPlate->fit(*m_countLabel);
    m_countPlate->setVisible(m_countLabel->isVisible());
}

void GUISimpleCell::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Only the opacity follows the flag; this method does not turn input off.
    m_icon->setOpacity(enabled ? 255 : 128);
}

void GUISimpleCell::showSelectionFrame(bool visible) {
    m_selectionFrame->setHidden(!visible);
}

void GUISimpleCell::setCustomData(const CustomData& data) {
    m_customData = data;
    setAltParams(EventParams{{"type", std::string("simpleCell")}, {"customData", data}});
    setAltEnabled(true);
    // The buttons depend on this data, so the next showActions on an open frame must build them
    // again.
    m_actionsDirty = true;
}

// The sprite is made on the first call and reused, so later calls only change its colour. It is
// fitted to the picture area and placed at that area's bottom left corner, not centred.
void GUISimpleCell::showOverlay(const cocos2d::ccColor3B& color) {
    if (!m_overlay) {
        m_overlay = GUISprite::create(m_overlayPath);
        const int iw = m_overlay->getImageWidth();
        const int ih = m_overlay->getImageHeight();
        if (iw != 0 && ih != 0) {
            m_overlay->setScale(
                std::min(static_cast<float>(getWidth() - 2 * m_padX) / static_cast<float>(iw),
                         static_cast<float>(getHeight() - 2 * m_padY) / static_cast<float>(ih)));
            m_overlay->setPosition(m_padX, m_padY, kAlignLeft | kAlignBottom);
        }
        addChild(m_overlay, 9.f, 0);
    }
    m_overlay->setColor(color);
}

void GUISimpleCell::hideOverlay() {
    if (!m_overlay) return;
    removeChild(m_overlay, true);
    // Clearing the pointer makes the next showOverlay build a new sprite.
    m_overlay.reset();
}

// The style is read only when showActions rebuilds the buttons. Set it before the first hover or
// before setCustomData, since it does not mark built buttons as out of date.
void GUISimpleCell::setDefaultButtonStyle(const std::string& title, const std::string& color) {
    m_defaultButtonTitle = title;
    m_defaultButtonColor = color;
}

void GUISimpleCell::showButtonHint(GUICellButton& button) {
    cellactions::showHint(*this, *m_actionsFrame, *m_hintFrame, *m_hintLabel, button);
}

// ---- input and events ---------------------------------------------------------------------------

void GUISimpleCell::updateIconTint() {
    // Either state is enough, so a cell released under the pointer stays tinted until the hover
    // ends.
    const bool tinted = isPressed() || isHovered();
    m_icon->setColor(tinted ? cocos2d::ccColor3B{196, 196, 196} : cocos2d::ccColor3B{255, 255, 255});
}

void GUISimpleCell::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Reads the state back instead of using the argument, because the base class may have refused
    // the change.
    m_tick->setHidden(!isSelected());
}

void GUISimpleCell::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateIconTint();
}

void GUISimpleCell::setHovered(bool on) {
    // The base class goes first, so the tint and the hover code below see the new state.
    GUIFrame::setHovered(on);
    updateIconTint();
    cellactions::followHover(*this, *m_actionsFrame, *m_hintFrame, [this] { showActions(); });
}

void GUISimpleCell::setTarget(GUIWidget* target, int id) {
    setEventId(id);
    linkOwnTarget(m_target, target);
    setIgnoreInput(target == nullptr);
}

void GUISimpleCell::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    cellactions::onButtonEvent(
        sender, code, point, [this](GUICellButton& button) { runAction(button); },
        [this](GUICellButton& button) { showButtonHint(button); });
}

void GUISimpleCell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The sender is compared as an EventDispatcher pointer, the type the event carries, and image
    // changes of other sprites are passed over. The base class receives the event in either case.
    if (eventId == GUISprite::kImageChangedEvent && sender == static_cast<EventDispatcher*>(m_icon.get()))
        layoutIcon();
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- action buttons -----------------------------------------------------------------------------

void GUISimpleCell::showActions() {
    // While the frame is closed the dirty flag stays set, so the rebuild is put off until a call
    // finds it open.
    if (!m_actionsFrame || !m_actionsFrame->isOpen() || !m_actionsDirty) return;
    m_actionsDirty = false;
    // The old buttons must go first, or each rebuild would add a second set.
    m_actionsFrame->removeAllChildren(true);

    // Absent keys fall back to 0, false or an empty string, and each of these leaves its button
    // out. Data holding only dropGift = 5 gives the remove button and the default button.
    const int dropGift = getParam<int>(m_customData, "dropGift", 0);
    const bool info = getParam<bool>(m_customData, "info", false);
    const std::string replyGift = getParam<std::string>(m_customData, "replyGift", std::string());
    const std::string chatButton = getParam<std::string>(m_customData, "chatButton", std::string());

    if (dropGift != 0)
        addActionButton(
            simpleAction_params("dropGift", "static/data/gui/cells/cellButtonRemove.png", "удалить", "Red"),
            0x18);
    // The value only decides whether the button appears; runOwnAction later receives the action
    // name alone.
    if (!replyGift.empty())
        addActionButton(
            simpleAction_params("replyGift", "static/data/gui/cells/cellButtonBack.png", "ответить", "Red"),
            0x28);
    if (!chatButton.empty())
        addActionButton(
            simpleAction_params("toChat", "static/data/gui/cells/cellButtonLink.png", "в чат", "Red"), 0x24);
    if (info) {
        core::Amf params =
            simpleAction_params(nullptr, "static/data/gui/cells/cellButtonInfo.png", "инф.", "Blue");
        // This button has no action name; the flag makes isDefault() true for it instead.
        params["default"] = true;
        addActionButton(params, 0x14);
    }

    // Added whatever the custom data holds, with the full cell size rather than the picture area.
    addActionButton(
        cellactions::defaultButtonParams(getWidth(), getHeight(), m_defaultButtonTitle, m_defaultButtonColor),
        3);
}

void GUISimpleCell::runAction(GUICellButton& button) {
    const core::Amf& params = button.getParams();
    // The name is copied out before the default click runs, so it no longer depends on the
    // button's parameters. The cell's own action runs only if the default click did not take the
    // button.
    const std::string action = params.hasKey("action") ? params.get("action").toString() : std::string();
    if (cellactions::runDefaultClick(*this, m_target, button)) return;
    if (!action.empty()) runOwnAction(action);
}

void GUISimpleCell::runOwnAction(const std::string&) {}

// Returns null without an action frame or when no button was made; the flags are then unused.
std::shared_ptr<GUICellButton> GUISimpleCell::addActionButton(const core::Amf& params, int flags) {
    if (!m_actionsFrame) return nullptr;
    auto button = cellactions::addButton(*m_actionsFrame, *this, params);
    if (button) placeActionButton(button, flags);
    return button;
}

void GUISimpleCell::placeActionButton(const std::shared_ptr<GUICellButton>& button, int flags) {
    if (!button || !m_actionsFrame) return;
    cellactions::placeButton(*button, *m_actionsFrame, flags);
}
