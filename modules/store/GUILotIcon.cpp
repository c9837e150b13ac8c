/*
 * Draws an auction lot's picture with its count badge and opens the lot's item card on a click.
 * init starts the picture load and makes the badge hidden; updateTransform then follows the
 * sprite, showing the badge while there is one and hiding it otherwise. The press, hover and
 * selection setters end in applyTint, so one place decides the colour. The icon is its own event
 * target, which is how its clicks come back to onWidgetEvent.
 */
#include "modules/store/GUILotIcon.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kIconTplPicture = 21;
constexpr int kHandCursor = 1;

bool iconIsStoreOffer(const Lot& lot) { return lot.getLimitedStoreOffer() || lot.getStoreOffer(); }

}  // namespace

GUILotIcon::GUILotIcon(const Lot& lot) : GUILazySprite(std::string(), 0.f), m_lot(lot) {}

GUILotIcon::~GUILotIcon() = default;

std::string GUILotIcon::badgeText(const Lot& lot) {
    const ItemData& item = lot.getItem();
    if (iconIsStoreOffer(lot)) {
        // A store offer with 5 under "auction" and 20 under "shop" reads 5/20; a "shop" count of 0
        // gives the star instead of the pair.
        const int left = item.getPlace("shop");
        if (left == 0) return "*";
        return formatShortNumber(item.getPlace("auction"), 0, true, false) + "/" +
               formatShortNumber(left, 0, true, false);
    }
    return formatShortNumber(item.getPlace("auction"), 1, true, false);
}

void GUILotIcon::init() {
    GUILazySprite::init();
    m_badge = GUILabel::create(badgeText(m_lot), Gui::getNormalOutlinedFontPath(), 0, 0, false);
    m_badge->setColor(Gui::getNamedColor("white"));  // white on its dark outline, as a cell's count
    m_badge->setVisible(false);
    // On a dark plate as well: the outline alone does not set a thin figure apart from every
    // colour of picture under it.
    m_plate = GUIFigurePlate::create();
    // Depth 1.5 lies over the picture at 1 and under the badge at 2, so the plate darkens the
    // picture without covering the figure.
    cocos2d::CCNode::addChild(m_plate, 1.5f);
    cocos2d::CCNode::addChild(m_badge, 2.f);  // over the picture (z 1)
    setTarget(this, 0);
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_lot.getItem().getItemTplId());
    // A lot whose template is not found loads an empty path; without a sprite the badge stays
    // hidden.
    load(tpl ? tpl->m_fields.getString(kIconTplPicture) : std::string(), 0.f);
    setAltText(localize("Нажмите, чтобы увидеть описание предмета"), true);
    setHoverCursor(kHandCursor);
}

void GUILotIcon::updateTransform() {
    GUILazySprite::updateTransform();
    if (!m_badge) return;
    if (!getSprite()) {
        m_badge->setVisible(false);
        if (m_plate) m_plate->fit(*m_badge);
        return;
    }
    const int right = getWidth() - S(10.f);
    if (m_badge->getWidth() > right) {
        // Too wide for the outlined face: the narrower bold face in white.
        const std::string text = m_badge->getText();
        // The old label is detached while m_badge still points at it; after the next line there
        // would be no handle left to remove it by.
        cocos2d::CCNode::removeChild(m_badge);
        m_badge = GUILabel::create(text, Gui::getSmallBoldFontPath(), 0, 0, false);
        m_badge->setColor(Gui::getNamedColor("white"));
        cocos2d::CCNode::addChild(m_badge, 2.f);  // over the picture (z 1)
    }
    m_badge->setPosition(right, 0, kAlignRight | kAlignBottom);
    m_badge->setVisible(true);
    if (m_plate) m_plate->fit(*m_badge);
}

void GUILotIcon::applyTint() {
    // Both flags are read afresh, so releasing the press on a selected icon leaves it grey.
    const bool grey = isPressed() || isSelected();
    setColor(grey ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255});
}

void GUILotIcon::setPressed(bool on) {
    GUILazySprite::setPressed(on);
    applyTint();
}

void GUILotIcon::setHovered(bool on) {
    GUILazySprite::setHovered(on);
    applyTint();
}

void GUILotIcon::setSelected(bool on) {
    GUILazySprite::setSelected(on);
    applyTint();
}

void GUILotIcon::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender == this && code == kUiClicked) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showItemInfo({{"itemTplId", m_lot.getItem().getItemTplId()},
                               {"itemData", m_lot.getItem()},
                               {"lot", m_lot},
                               {"place", std::string("auction")}});
        return;
    }
    GUILazySprite::onWidgetEvent(sender, eventId, code, point);
}
