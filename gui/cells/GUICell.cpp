/*
 * Shows one item, chosen by template id, as a picture on a background, with optional numbers,
 * overlay, selection frame, hotkey badge and action buttons. Many setters change one part and then
 * call layoutChildren(), which records the size it worked with and places the parts that exist.
 * Less common parts start as null; the ensure methods make them, and addLatePart() fits them into
 * the drawing order. Action buttons are rebuilt lazily: a change sets m_actionsDirty, and
 * showActions() does the work when the action frame is open. Events of those buttons come back
 * through onWidgetEvent().
 */
#include "gui/cells/GUICell.h"

#include <algorithm>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICellActionFrame.h"
#include "gui/cells/GUICellButton.h"
#include "gui/WidgetServices.h"
#include "gui/widgets/ActionPointer.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

namespace {

constexpr PropertyBag::Field kCellPicture = 21;

int cell_scaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}

const std::string& cell_smallGradientFont() {
    static const std::string path = "static/data/font/small_gradient.fnt";
    return path;
}

/// The factor that fits an image length into the space; 1 while the image length is 0.
float cell_fitFactor(float space, int image) {
    // A picture 40 wide in a space of 60 gives 1.5. The check for 0 avoids a division by zero
    // before a picture has loaded.
    return image == 0 ? 1.f : space / static_cast<float>(image);
}

}  // namespace

namespace Gui {
const std::string& getItemInfoOverlayPath() {
    static const std::string path = "static/data/gui/userInfo/item_info_overlay.png";
    return path;
}
}  // namespace Gui

// ---- GUICell ------------------------------------------------------------------------------------

namespace {
// The count and its plate lie over the overlay (z 9) and under the selection frame (z 10).
constexpr float kCountPlateZ = 9.25f;
constexpr float kCountZ = 9.5f;
}  // namespace

GUICell::GUICell(const std::string& backgroundPath, const std::string& source, const std::string& overlayPath)
    : m_backgroundScale(scaleToScreen(2.f)), m_source(source), m_overlayPath(overlayPath) {
    setAltEnabled(true);
    m_background = GUISprite::create();
    addChild(m_background, 0.f, 0);
    m_icon = GUILazySprite::create("", 0.f);
    // A picture may arrive after setItemId() has returned; onEvent() then shows the icon and lays
    // the cell out again.
    m_icon->addListener(GUISprite::kImageChangedEvent, this);
    m_icon->setVisible(false);
    addChild(m_icon, 1.f, 0);
    m_countLabel = GUILabel::create("", Gui::getSmallOutlinedFontPath(), 0, 0, false);
    m_countLabel->setColor(Gui::getNamedColor("white"));
    // Over the overlay (z 9): a cell shaded for a missing count still shows how many there are.
    addChild(m_countLabel, kCountZ, 0);
    m_ownCountLabel = m_countLabel.get();
    // The corner and centre numbers, the action frame with its hint bar and the
    // hotkey badge are made on first need (a bag or store grid holds many cells that show none).
    setHoverCursor(1);
    m_actionMask = kDefaultActionMask;
    m_backgroundScale = scaleToScreen(2.f);
    // Has to follow the creation of the background and the count label: it ends in
    // layoutChildren(), which uses both without a null check.
    setBackground(backgroundPath, m_backgroundScale);
    setInteractive(false);
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
}

GUICell::~GUICell() {
    linkOwnTarget(m_target, nullptr);
}

std::shared_ptr<GUICell> GUICell::create(const std::string& backgroundPath, const std::string& source,
                                         const std::string& overlayPath) {
    auto cell = std::make_shared<GUICell>(backgroundPath, source, overlayPath);
    cell->init();
    return cell;
}

void GUICell::setBackground(const std::string& path, float scale) {
    m_backgroundScale = scale;
    m_background->setImage(path, false);
    m_background->setScale(scale);
    if (!path.empty())
        setSize(static_cast<int>(m_background->getImageWidth() * scale),
                static_cast<int>(m_background->getImageHeight() * scale));
    layoutChildren();
}

std::shared_ptr<GUISprite> GUICell::getBackground() const {
    return m_background;
}

// Leaves 2 pixels on each side and keeps the proportions by taking the smaller factor. In a 64 x
// 64 cell the space is 60; a 40 x 30 picture gets min(1.5, 2) = 1.5 and becomes 60 x 45, set at
// the bottom left. A sprite without an image keeps its scale and position until a later layout.
void GUICell::fitIntoCell(GUISprite& sprite) {
    const int iw = sprite.getImageWidth();
    const int ih = sprite.getImageHeight();
    const float fx = cell_fitFactor(static_cast<float>(getWidth() - 4), iw);
    const float fy = cell_fitFactor(static_cast<float>(getHeight() - 4), ih);
    if (iw != 0 && ih != 0) {
        sprite.setScale(std::min(fx, fy));
        sprite.setPosition(2, 2, kAlignLeft | kAlignBottom);
    }
}

void GUICell::layoutChildren() {
    const int w = getWidth();
    const int h = getHeight();
    // Stored before the place methods run, because they read these fields and not the current
    // size. A part made later is thus placed to match the parts of the last layout.
    m_laidOutWidth = w;
    m_laidOutHeight = h;
    m_background->setPosition(0, 0, kAlignLeft | kAlignBottom);
    if (m_icon) fitIntoCell(*m_icon);
    if (m_overlay) fitIntoCell(*m_overlay);
    if (m_selectedFrame) {
        const float fx = cell_fitFactor(static_cast<float>(w), m_selectedFrame->getImageWidth());
        const float fy = cell_fitFactor(static_cast<float>(h), m_selectedFrame->getImageHeight());
        m_selectedFrame->setScale(std::min(fx, fy));
        m_selectedFrame->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    }
    m_countLabel->setPosition(w - cell_scaled(16.f), cell_scaled(8.f), kAlignRight | kAlignBottom);
    // Follows the positioning of the count label, since the plate is fitted to that label.
    placeCountPlate();
    placeCornerLabel();
    placeTemplateParts();
    placeCenterLabel();
    placeActionsFrame();
    placeHotkey();
    if (m_pointer) m_pointer->setPosition(w / 2, h, kAlignCenterX | kAlignBottom);
}

// ---- the parts made on first need -------------------------------------------------------------

void GUICell::addLatePart(const std::shared_ptr<GUIWidget>& part, float z, const cocos2d::CCNode* madeBefore) {
    // The part did not exist when setOpacity() or setColor() was called, so it takes the values
    // now. A colour given to the cell replaces the one the part was made with.
    if (m_opacityGiven) part->setOpacity(getOpacity());
    if (m_colorGiven) part->setColor(getColor());
    addChild(part, z, 0);
    // Drawn as if made with the cell: below what was added at its depth since, save the one part
    // the cell makes before it.
    const std::vector<std::shared_ptr<cocos2d::CCNode>> nodes = cocos2d::CCNode::getChildren();
    // Goes through a copy of the child list, because the loop removes and adds children. With A
    // and B at this depth and A as madeBefore, the new part P is added last: A, B, P. B is then
    // taken out and added again, which gives A, P, B.
    for (const auto& node : nodes) {
        if (node == part || node.get() == madeBefore || node->getZOrder() != z) continue;
        // The qualified CCNode calls go past the overrides of the widget classes, so this is a
        // change of drawing order and not a removal of the widget. Passing false keeps the node's
        // running actions.
        cocos2d::CCNode::removeChild(node, false);
        cocos2d::CCNode::addChild(node, z);
    }
}

void GUICell::setOpacity(std::uint8_t opacity) {
    // The flag tells addLatePart() that an opacity was set on purpose; without it a new part keeps
    // its own.
    m_opacityGiven = true;
    GUIFrame::setOpacity(opacity);
}

void GUICell::setColor(const cocos2d::ccColor3B& color) {
    m_colorGiven = true;
    GUIFrame::setColor(color);
}

cocos2d::CCRect GUICell::getLocalRect(bool visibleOnly) {
    cocos2d::CCRect rect = GUIFrame::getLocalRect(visibleOnly);
    // The closed action frame counted as if it were there (it is invisible, so only then).
    if (m_actionsFrame || visibleOnly) return rect;
    const int w = m_laidOutWidth;
    const int h = m_laidOutHeight;
    // The same size rule as in placeActionsFrame(); if the two differed, the rectangle would
    // change when the frame is made. Edges are inclusive pixels, hence the -1 and +1. For a 64
    // wide cell and a scaled minimum of 104, the frame spans 32 - 52 = -20 to 83, which is 104
    // pixels.
    const int fw = std::max(std::max(w - 4, cell_scaled(104.f)), 0);
    const int fh = std::max(std::max(h - 4, cell_scaled(104.f)), 0);
    const int left = std::min(static_cast<int>(rect.x), w / 2 - fw / 2);
    const int bottom = std::min(static_cast<int>(rect.y), h / 2 - fh / 2);
    const int right = std::max(static_cast<int>(rect.x + rect.width) - 1, w / 2 - fw / 2 + fw - 1);
    const int top = std::max(static_cast<int>(rect.y + rect.height) - 1, h / 2 - fh / 2 + fh - 1);
    return cocos2d::CCRect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left + 1),
                           static_cast<float>(top - bottom + 1));
}

void GUICell::ensureCornerLabel() {
    if (m_cornerLabel) return;
    m_cornerLabel = GUILabel::create("", Gui::getSmallOutlinedFontPath(), 0, 0, false);
    m_cornerLabel->setColor(Gui::getNamedColor("white"));
    addLatePart(m_cornerLabel, 2.f, m_ownCountLabel);
    // Layouts done so far skipped the missing label, so it is placed here once.
    placeCornerLabel();
}

void GUICell::ensureCenterLabel() {
    if (m_centerLabel) return;
    m_centerLabel = GUILabel::create("", "static/data/font/normal_outlined.fnt", 0, 0, false);
    m_centerLabel->setColor(Gui::getNamedColor("lightYellow"));
    // The part returned by getPartUnderCentreLabel() stays beneath the label; other nodes at depth
    // 3 are moved above it.
    addLatePart(m_centerLabel, 3.f, getPartUnderCentreLabel());
    placeCenterLabel();
}

// The action frame, hint bar and hint label are made together, so a set m_actionsFrame means that
// the other two exist once this returns. The frame starts closed, which makes showActions() return
// until something opens it.
void GUICell::ensureActionFrames() {
    if (m_actionsFrame) return;
    m_actionsFrame = GUIFrame::create();
    m_actionsFrame->close();
    addLatePart(m_actionsFrame, 100.f, nullptr);
    m_hintLabel = GUILabel::create("", cell_smallGradientFont(), 0, 0, false);
    m_hintFrame = GUIFrame::create();
    m_hintFrame->setPadding(cell_scaled(4.f), cell_scaled(2.f), cell_scaled(12.f), 0);
    m_hintFrame->setHidden(true);
    m_hintFrame->setLayout(kLayoutVertical, 0);
    m_hintFrame->setAutoWidth(true);
    m_hintFrame->addChild(m_hintLabel, 0.f, 0);
    addLatePart(m_hintFrame, 101.f, nullptr);
    placeActionsFrame();
}

// Badge and letter are made as a pair, both hidden; setHotkeyChar() decides whether they show.
void GUICell::ensureHotkey() {
    if (m_hotkeySprite) return;
    m_hotkeySprite = GUISprite::create("static/data/gui/cells/hotkey.png");
    m_hotkeySprite->setHidden(true);
    addLatePart(m_hotkeySprite, 4.f, nullptr);
    m_hotkeyLabel = GUILabel::create("", "static/data/font/small.fnt", 0, 0, false);
    m_hotkeyLabel->setColor(Gui::getNamedColor("lightYellow"));
    m_hotkeyLabel->setHidden(true);
    addLatePart(m_hotkeyLabel, 5.f, nullptr);
    placeHotkey();
}

void GUICell::placeCountPlate() {
    // The count on a dark plate of its own: its outline is lost on a dark picture, its fill on a
    // light one.
    const bool shown = !m_countLabel->isHidden() && !m_countLabel->getText().empty();
    // No plate is made until there is a visible count. Once it exists it is fitted on each call,
    // even when the label is hidden or empty, so it follows the label's state.
    if (!m_countPlate) {
        if (!shown) return;
        m_countPlate = GUIFigurePlate::create();
        addLatePart(m_countPlate, kCountPlateZ, nullptr);
    }
    m_countPlate->fit(*m_countLabel);
}

void GUICell::placeCornerLabel() {
    if (!m_cornerLabel) return;
    m_cornerLabel->setPosition(m_laidOutWidth - cell_scaled(16.f), m_laidOutHeight - cell_scaled(8.f),
                               kAlignRight | kAlignTop);
}

void GUICell::placeCenterLabel() {
    if (m_centerLabel)
        m_centerLabel->setPosition(m_laidOutWidth / 2, m_laidOutHeight / 2, kAlignCenterX | kAlignCenterY);
}

void GUICell::placeActionsFrame() {
    if (!m_actionsFrame) return;
    const int w = m_laidOutWidth;
    const int h = m_laidOutHeight;
    // A small cell gets a frame larger than itself: 64 wide with a scaled minimum of 104, it
    // sticks out 20 pixels on either side.
    m_actionsFrame->setSize(std::max(w - 4, cell_scaled(104.f)), std::max(h - 4, cell_scaled(104.f)));
    m_actionsFrame->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
}

void GUICell::placeHotkey() {
    if (!m_hotkeySprite) return;
    // The badge is placed first, because the letter is centred from the badge's left and bottom
    // edges.
    m_hotkeySprite->setPosition(2, m_laidOutHeight - 2, kAlignLeft | kAlignTop);
    const int badgeW = m_hotkeySprite->getWidth();
    const int badgeH = m_hotkeySprite->getHeight();
    m_hotkeyLabel->setPosition(m_hotkeySprite->getLeft() + badgeW / 2 - cell_scaled(2.f),
                               m_hotkeySprite->getBottom() + badgeH / 2, kAlignCenterX | kAlignCenterY);
}

// Asking for the label creates it. Code that just wants to know whether there is one has to test
// m_cornerLabel, as setSource() does.
std::shared_ptr<GUILabel> GUICell::getCornerLabel() {
    ensureCornerLabel();
    return m_cornerLabel;
}

std::shared_ptr<GUILabel> GUICell::getCenterLabel() {
    ensureCenterLabel();
    return m_centerLabel;
}

std::shared_ptr<GUIFrame> GUICell::getActionsFrame() {
    ensureActionFrames();
    return m_actionsFrame;
}

std::shared_ptr<GUIFrame> GUICell::getHintFrame() {
    ensureActionFrames();
    return m_hintFrame;
}

std::shared_ptr<GUILabel> GUICell::getHintLabel() {
    ensureActionFrames();
    return m_hintLabel;
}

std::shared_ptr<GUISprite> GUICell::getHotkeySprite() {
    ensureHotkey();
    return m_hotkeySprite;
}

std::shared_ptr<GUILabel> GUICell::getHotkeyLabel() {
    ensureHotkey();
    return m_hotkeyLabel;
}

const std::string& GUICell::getTemplatePicture(const ItemTpl& tpl) const {
    return tpl.m_fields.getString(kCellPicture);
}

const ItemTpl* GUICell::getItemTemplate() const {
    return m_itemTplId == 0 ? nullptr : records::lookupItemTpl(m_itemTplId);
}

// Unhides the cell, which undoes the hiding done by setSource() or setHideWhenEmpty(). The result
// is true when the icon's load() reported success at once; after false, the picture can still
// appear through the image-changed event.
bool GUICell::setItemId(int itemTplId, float loadDelay) {
    m_itemTplId = itemTplId;
    setHidden(false);
    const ItemTpl* tpl = records::lookupItemTpl(itemTplId);
    bool shown = false;
    if (tpl) {
        shown = m_icon->load(getTemplatePicture(*tpl), loadDelay);
        if (shown) m_icon->setVisible(true);
        // The new picture may have other proportions, so the icon's scale is worked out again.
        layoutChildren();
        setInteractive(true);
        setAltParams(
            EventParams{{"type", std::string("cell")}, {"itemTplId", itemTplId}, {"place", m_source}});
        setAltEnabled(true);
    } else {
        setAltEnabled(false);
    }
    buildTemplateParts();
    completeTemplate(itemTplId);
    updateName();
    // Must be set before showActions(), which otherwise leaves the previous item's buttons in
    // place.
    m_actionsDirty = true;
    showActions();
    return shown;
}

// Giving the cell a place also empties it: the item, count and numbers of the old place are
// dropped, even when the new name equals the old one.
void GUICell::setSource(const std::string& place) {
    m_source = place;
    clearCenterNumber();
    if (getItemId() != 0) {
        m_icon->load("", 0.f);
        // Comes after load(), because an image-changed event sent during that call would make the
        // icon visible again in onEvent().
        m_icon->setVisible(false);
        // Zeroed before buildTemplateParts(), so that getItemTemplate() already returns null
        // there.
        m_itemTplId = 0;
        m_count = 0;
        m_countLabel->setText("");
        // Setting the text directly runs no layout, so the plate is told here that the count is
        // gone.
        placeCountPlate();
        if (m_cornerLabel) m_cornerLabel->setText("");
        setInteractive(false);
        // Takes away the grey program that an inactive item may have left on the icon.
        setActive(true);
        buildTemplateParts();
        setAltParams(EventParams());
        setAltEnabled(false);
        if (m_hideWhenEmpty) setHidden(true);
    }
    updateName();
    m_actionsDirty = true;
    showActions();
}

void GUICell::updateName() {
    if (!m_nameOverride.empty()) {
        setName(m_nameOverride);
        return;
    }
    if (m_itemTplId == 0) {
        setName("");
        return;
    }
    // For place "bag" and item 15 the name is "bag_15". An override takes precedence, and an empty
    // cell has an empty name.
    setName(getNamePlace() + "_" + Utils::intToString(m_itemTplId));
}

void GUICell::updateIcon() {
    if (!m_icon) return;
    // Grey and tint are independent: an inactive icon is still darkened while hovered or pressed.
    m_icon->setShader(m_active ? std::string() : std::string(GUISprite::kGreyProgram));
    const bool tinted = isPressed() || isHovered();
    m_icon->setColor(tinted ? cocos2d::ccColor3B{196, 196, 196} : cocos2d::ccColor3B{255, 255, 255});
}

void GUICell::setActive(bool active) {
    m_active = active;
    updateIcon();
}

void GUICell::setCount(int count) {
    m_count = count;
    m_countLabel->setText(formatString("%s", Utils::intToString(count)));
    // The label is aligned by its right edge, so a new text width needs a new layout, and the
    // plate has to follow. A count of 0 is written as "0".
    layoutChildren();
}

void GUICell::setCountVisible(bool visible) {
    m_countLabel->setHidden(!visible);
    placeCountPlate();
}

void GUICell::setCenterNumber(int n) {
    ensureCenterLabel();
    m_centerLabel->setText(formatShortNumber(n, 1, true, false));
    layoutChildren();
}

void GUICell::clearCenterNumber() {
    if (m_centerLabel) m_centerLabel->setText("");
}

void GUICell::setCornerNumber(int n) {
    ensureCornerLabel();
    m_cornerLabel->setText(formatString("%s", Utils::intToString(n)));
    layoutChildren();
}

void GUICell::showItemInfo() {}

void GUICell::activate() {
    showItemInfo();
}

void GUICell::showOverlay(const cocos2d::ccColor3B& color) {
    // Later calls reuse the sprite and just change its colour.
    if (!m_overlay) {
        m_overlay = GUISprite::create(m_overlayPath);
        addChild(m_overlay, 9.f, 0);
        layoutChildren();
    }
    m_overlay->setColor(color);
}

void GUICell::hideOverlay() {
    if (!m_overlay) return;
    removeChild(m_overlay, true);
    // Null means "no overlay" to layoutChildren() and showOverlay(), so the pointer must go
    // together with the child.
    m_overlay.reset();
}

void GUICell::showSelectedFrame() {
    if (m_selectedFrame) return;
    m_selectedFrame = GUISprite::create("static/data/gui/quests/cellSelectedFrame.png");
    m_selectedFrame->setPulse(true);
    addChild(m_selectedFrame, 10.f, 0);
    layoutChildren();
}

void GUICell::hideSelectedFrame() {
    if (!m_selectedFrame) return;
    removeChild(m_selectedFrame, true);
    m_selectedFrame.reset();
}

void GUICell::showPointer() {
    if (!m_pointer) {
        m_pointer = ActionPointer::create(2, scaleToScreen(2.f));
        // Set before the pointer is added, so that the frame's own layout passes it over;
        // layoutChildren() keeps it standing on the middle of the top edge.
        m_pointer->setLayoutIgnored(true);
        m_pointer->setPosition(getWidth() / 2, getHeight(), kAlignCenterX | kAlignBottom);
        addChild(m_pointer, 10.f, 0);
    }
    m_pointer->setIcon("static/data/gui/follow/mouseActionIcon.png");
    m_pointer->startAnimation();
}

void GUICell::hidePointer() {
    if (!m_pointer) return;
    removeChild(m_pointer, true);
    m_pointer.reset();
}

void GUICell::setActionMask(int mask) {
    m_actionMask = mask;
    m_actionsDirty = true;
    showActions();
}

// Applies when the default button is next built; a button already shown keeps its title and
// colour.
void GUICell::setDefaultButtonStyle(const std::string& title, const std::string& color) {
    m_defaultButtonTitle = title;
    m_defaultButtonColor = color;
}

void GUICell::setHotkeyChar(int ch) {
    // 0 takes the hotkey away and does not create a badge for that. Other values are narrowed to
    // one char, so they must fit in a single byte.
    m_hotkeyChar = ch;
    if (ch != 0) {
        ensureHotkey();
        m_hotkeyLabel->setText(std::string(1, static_cast<char>(ch)));
        m_hotkeySprite->setHidden(!m_hotkeyVisible);
        m_hotkeyLabel->setHidden(!m_hotkeyVisible);
    } else if (m_hotkeyLabel) {
        m_hotkeyLabel->setText("");
        m_hotkeySprite->setHidden(true);
        m_hotkeyLabel->setHidden(true);
    }
    layoutChildren();
}

void GUICell::setHideWhenEmpty(bool hide) {
    // Passing false does not bring a hidden cell back; setItemId() does.
    m_hideWhenEmpty = hide;
    if (hide && isEmpty()) setHidden(true);
}

void GUICell::showButtonHint(GUICellButton& button) {
    ensureActionFrames();
    cellactions::showHint(*this, *m_actionsFrame, *m_hintFrame, *m_hintLabel, button);
}

// ---- input and events ---------------------------------------------------------------------------

void GUICell::setHovered(bool on) {
    // The base call goes first, because updateIcon() and the check below read the resulting state
    // through isHovered() and not the argument.
    GUIFrame::setHovered(on);
    updateIcon();
    // Not hovered and never opened: the frame and hint bar, when made, stay closed and hidden.
    if (!isHovered() && !m_actionsFrame) return;
    ensureActionFrames();
    cellactions::followHover(*this, *m_actionsFrame, *m_hintFrame, [this] { showActions(); });
    // Runs last, as it needs the frame's new open state and the buttons showActions() may have
    // just built.
    keepCountClearOfActions();
}

void GUICell::keepCountClearOfActions() {
    struct Box {
        float x0, y0, x1, y1;
        // Strict comparisons: boxes that merely share an edge do not meet, as with 0 to 10 and 10
        // to 20.
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    const auto worldBox = [](GUIWidget& widget) {
        const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b = widget.nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
        // Taking the minimum and maximum keeps the corners in order even when a parent's scale
        // mirrors the widget.
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    bool covered = false;
    if (isHovered() && m_actionsFrame && m_actionsFrame->isOpen() && !m_countLabel->getText().empty()) {
        const Box count = worldBox(*m_countLabel);
        for (const auto& child : m_actionsFrame->getChildren()) {
            auto* button = dynamic_cast<GUICellButton*>(child.get());
            // The default button is built for the cell's whole width and height, so it is not
            // counted as covering the number.
            if (button && !button->isDefault() && button->isVisible() && worldBox(*button).meets(count)) covered = true;
        }
    }
    // Runs on every call, so the count returns when hovering ends. It sets the node's own
    // visibility, past the widget overrides, while setCountVisible() goes through setHidden().
    m_countLabel->cocos2d::CCNode::setVisible(!covered);
    if (m_countPlate) m_countPlate->cocos2d::CCNode::setVisible(!covered);
}

void GUICell::setPressed(bool on) {
    GUIWidget::setPressed(on);
    updateIcon();
}

void GUICell::setTarget(GUIWidget* target, int id) {
    setEventId(id);
    linkOwnTarget(m_target, target);
    // A cell without a target has nobody to report to and ignores input.
    setIgnoreInput(target == nullptr);
}

void GUICell::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    cellactions::onButtonEvent(
        sender, code, point, [this](GUICellButton& button) { runAction(button); },
        [this](GUICellButton& button) { showButtonHint(button); });
}

bool GUICell::runAction(GUICellButton& button) {
    return cellactions::runDefaultClick(*this, m_target, button);
}

void GUICell::showActions() {
    // While the frame is closed the dirty flag stays set, so changes made meanwhile cost one
    // rebuild after it opens. An open frame with nothing changed keeps its buttons.
    if (!m_actionsFrame || !m_actionsFrame->isOpen() || !m_actionsDirty) return;
    m_actionsDirty = false;
    m_actionsFrame->removeAllChildren(true);
    addDefaultActionButton();
}

std::shared_ptr<GUICellButton> GUICell::addActionButton(const core::Amf& params, int flags) {
    ensureActionFrames();
    auto button = cellactions::addButton(*m_actionsFrame, *this, params);
    // The button may be null; it is then not placed, and the caller receives the null.
    if (button) placeActionButton(button, flags);
    return button;
}

void GUICell::addDefaultActionButton() {
    addActionButton(cellactions::defaultButtonParams(getWidth(), getHeight(), m_defaultButtonTitle,
                                                     m_defaultButtonColor),
                    3);
}

void GUICell::placeActionButton(const std::shared_ptr<GUICellButton>& button, int flags) {
    if (!button) return;
    ensureActionFrames();
    // An inner "autouse" button keeps 2 pixels inside a cell smaller than the frame.
    int x = 0, y = 0;
    const core::Amf& params = button->getParams();
    if ((flags & 4) && (flags & 0x20) && params.hasKey("action") &&
        params.get("action").toString() == "autouse") {
        // Positions count from the frame's corner. With a 64 wide cell and a 104 wide frame whose
        // left is -20, x = 22 puts the button at 2 inside the cell. A 120 wide cell has a 116 wide
        // frame; 120 < 120 fails and x stays 0.
        if (getWidth() < m_actionsFrame->getWidth() + 4) x = 2 - m_actionsFrame->getLeft();
        if (getHeight() < m_actionsFrame->getHeight() + 4) y = 2 - m_actionsFrame->getBottom();
    }
    cellactions::placeButton(*button, *m_actionsFrame, flags, x, y);
}

void GUICell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The sender is compared as well, so that an image change of another sprite does not show the
    // icon.
    if (eventId == GUISprite::kImageChangedEvent && sender == static_cast<EventDispatcher*>(m_icon.get())) {
        m_icon->setVisible(true);
        // The picture's size is known now, so fitIntoCell() can scale it.
        layoutChildren();
    } else if (eventId == BusEvent::kFightStateRead || eventId == BusEvent::kFightFinished ||
               eventId == BusEvent::kUserInfoApplied) {
        m_actionsDirty = true;
        showActions();
    }
    // Passed on in every case, including the events handled above.
    GUIFrame::onEvent(eventId, sender, params);
}
