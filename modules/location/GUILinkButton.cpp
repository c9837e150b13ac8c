/*
 * Turns one entry of the links list into a clickable row. setup() picks a colour style from the
 * kind, builds the faces and child widgets, then looks up the title and icon by tag or by a ship
 * key stored beforehand. Hover and press swap the dark and light faces, while showMark() and
 * clearMark() drive the pointer. update() pulses the icon of npc links, and visitChildren() sets
 * the pointer's opacity just before the children are drawn. init() has to run before setup(),
 * which relies on the padding made there.
 */
#include "modules/location/GUILinkButton.h"

#include <algorithm>
#include <utility>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/main_screen/ActionPointer.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kLinkTilesPrefix = "static/data/gui/tilesets/arealinks/btn_";
const char* const kLinkIcons = "static/data/gui/icons/";
const char* const kLinkFollowIcons = "static/data/gui/follow/";
constexpr int kLinkDarkFace = 0;
constexpr int kLinkLightFace = 1;
constexpr std::uint32_t kLinkIconAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
/// Left and vertically centred.
constexpr std::uint32_t kLinkPointerAlign = GUIWidget::kAlignCenterY | GUIWidget::kAlignRight;

struct LinkStyle {
    const char* name;
    cocos2d::ccColor3B colour;
};

// The clan-hall test comes first, so a link of kind "location" that leads to the hall gets the
// orange text and not the green style. A kind not listed here yields an empty style name and black
// text, and setup() then asks for tilesets ending in "btn__dark" and "btn__light".
LinkStyle linkStyleFor(const std::string& kind, bool toClanHall) {
    if (toClanHall || kind == "clanhall") return {"blue", {255, 127, 0}};
    if (kind == "location") return {"green", {170, 255, 102}};
    if (kind == "npc") return {"yellow", {255, 221, 51}};
    if (kind == "store" || kind == "instance" || kind == "sea" || kind == "ship" || kind == "shipInvite")
        return {"blue", {119, 238, 255}};
    return {"", {0, 0, 0}};
}

std::string linkQuestIcon(const std::string& statusName) {
    if (statusName == "goalReached") return "goldQuestion.png";
    if (statusName == "goalReachedReusable") return "blueQuestion.png";
    if (statusName == "available") return "goldExclamation.png";
    if (statusName == "availableReusable" || statusName == "availableTalk") return "blueExclamation.png";
    return {};
}

// For a location the icon name goes between "arr" and ".png", so "tl" becomes arrtl.png. For an
// npc the picture depends on the player's quest status for that link: a link missing from the
// player's map, or with a status of 0 or less, has no icon.
std::string linkIconPath(const AreaLink& link) {
    const std::string& group = link.getGroup();
    if (group == "location") {
        const std::string& loc = link.getLocIcon();
        if (loc == "portal") return std::string(kLinkIcons) + "locPortal.png";
        if (loc == "zoom") return std::string(kLinkIcons) + "locZoom.png";
        return std::string(kLinkIcons) + "arr" + loc + ".png";
    }
    if (group == "npc") {
        const auto& links = World::getInstance()->getUserVO()->getAreaLinks();
        const auto it = links.find(link.getId());
        if (it == links.end() || it->second <= 0) return {};
        const std::string icon = linkQuestIcon(World::getInstance()->getEnumName("questStatus", it->second));
        return icon.empty() ? std::string() : kLinkIcons + icon;
    }
    if (group == "store") return std::string(kLinkIcons) + "locBlueBuildingIcon.png";
    if (group == "instance") return std::string(kLinkIcons) + "instance.png";
    if (group == "sea") return std::string(kLinkIcons) + "swim.png";
    return {};
}

}  // namespace

GUILinkButton::GUILinkButton(int width) : m_width(width) {}

GUILinkButton::~GUILinkButton() = default;

void GUILinkButton::init() {
    GUIFrame::init();
    setSize(m_width, getHeight());
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(6);
    // The wide left padding is the icon's column: setup() centres the icon at half of it.
    setPadding(Gui::Units::S(64.f), 0, Gui::Units::S(8.f), 0);
    setIgnoreInput(false);
    m_blinkPeriod = 1.f;
}

void GUILinkButton::setup(int tag, const std::string& kind) {
    m_kind = kind;
    World* world = World::getInstance();
    const int clanHallArea = world->getClanSettings().m_fields.getInt(13);
    const AreaLink* link = world->getAreaLink(tag);
    // A clan-hall area of 0 means there is none; without that test a link whose destination is 0
    // would count as leading to the hall.
    const bool toClanHall = link && clanHallArea != 0 && link->getToId() == clanHallArea;

    const LinkStyle style = linkStyleFor(kind, toClanHall);
    m_style = style.name;
    m_textColor = style.colour;
    auto dark = Tileset::create(kLinkDarkFace, kLinkTilesPrefix + m_style + "_dark", 8);
    auto light = Tileset::create(kLinkLightFace, kLinkTilesPrefix + m_style + "_light", 8);
    if (dark) {
        addDecoration(dark);
        // The height comes from the tiles and has to be set before the children are placed, since
        // the icon and the pointer sit at half of it.
        setSize(m_width, dark->getBordersHeight());
    }
    if (light) {
        addDecoration(light);
        light->setVisible(false);
    }

    if (!m_icon) {
        m_icon = GUISprite::create();
        m_icon->setLayoutIgnored(true);
        m_icon->setPosition(getPaddingLeft() / 2, getHeight() / 2, kLinkIconAlign);
        addChild(m_icon);
        m_label = GUICustomRichTextView::create(static_cast<float>(getInnerWidth()), 0.f);
        RichTextStyle text;
        text.setFont("static/data/font/normal.fnt");
        text.setBold(true);
        text.m_color = m_textColor;
        m_label->pushStyle(text);
        addChild(m_label);
        m_pointer = ActionPointer::create(1, scaleToScreen(2.f));
        m_pointer->setLayoutIgnored(true);
        m_pointer->setPosition(-Gui::Units::S(20.f), getHeight() / 2, kLinkPointerAlign);
        m_pointer->setTarget(this, 0);
        m_pointer->setVisible(false);
        addChild(m_pointer);
    }

    setTag(tag);
    setName("button_link_" + Utils::intToString(tag));
    m_blinking = false;

    // Cleared first, so that a failed lookup below leaves an empty title and icon instead of those
    // of the entry shown before.
    m_title.clear();
    m_iconPath.clear();
    const UserVO* user = world->getUserVO();
    if (kind == "ship") {
        if (const ShipVO* ship = user->getDock().findShip(m_shipKey)) {
            m_title = ship->getTitle();
            m_iconPath = std::string(kLinkIcons) + "ship.png";
        }
    } else if (kind == "shipInvite") {
        if (const ShipInviteData* invite = user->getDock().findInvite(m_shipKey)) {
            m_title = invite->m_fields.getString(3);
            m_iconPath = std::string(kLinkIcons) + "ship.png";
        }
    } else if (kind == "clanhall") {
        m_iconPath = std::string(kLinkIcons) + "clanhall.png";
        if (const auto* area = world->getArea(tag)) m_title = area->m_fields.getString(25);
        setAltText(localize("Телепортироваться в локацию") + ":\n" + m_title, true);
    } else if (link) {
        m_title = link->getTitle();
        m_iconPath = toClanHall ? std::string(kLinkIcons) + "clanhall.png" : linkIconPath(*link);
        if (link->getGroup() == "npc") m_blinking = true;
    }
    m_label->setText(m_title);
    m_icon->setImage(m_iconPath, false);
    updateLayout();
}

std::string GUILinkButton::showMark(const std::string& markName) {
    std::string path;
    if (!markName.empty()) {
        path = kLinkFollowIcons + markName + "ActionIcon.png";
    } else if (const AreaLink* link = World::getInstance()->getAreaLink(getTag());
               link && (link->getGroup() == "location" || link->getGroup() == "instance")) {
        path = std::string(kLinkFollowIcons) + "moveActionIcon.png";
    }
    if (m_pointer) {
        m_pointer->setIcon(path);
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
        // visitChildren() may have left the pointer faded the last time it was shown.
        m_pointer->setSpritesOpacity(255);
    }
    return path;
}

void GUILinkButton::clearMark() {
    if (!m_pointer) return;
    m_pointer->setIcon(std::string());
    m_pointer->stopAnimation();
    m_pointer->setVisible(false);
}

void GUILinkButton::update(float dt) {
    if (m_blinking && m_icon) {
        m_blinkTime += dt;
        if (m_blinkTime > m_blinkPeriod) {
            m_blinkDimming = !m_blinkDimming;
            // Subtracting the period keeps the overshoot: with a period of 1, a time of 1.02
            // becomes 0.02 in the opposite direction, so the pulse does not drift.
            m_blinkTime -= m_blinkPeriod;
        }
        const float opacity = m_blinkDimming ? Utils::interpolate(255.f, 50.2f, m_blinkTime, m_blinkPeriod)
                                             : Utils::interpolate(50.f, 255.f, m_blinkTime, m_blinkPeriod);
        // The step through int keeps the narrowing defined; a float converted straight to an 8-bit
        // type is undefined when the value does not fit.
        m_icon->setOpacity(static_cast<std::uint8_t>(static_cast<int>(opacity)));
    }
    GUIFrame::update(dt);
}

void GUILinkButton::visitChildren() {
    if (m_pointer && m_pointer->isVisible()) {
        const cocos2d::CCRect clip = cocos2d::getScissorRect();
        const float y = convertToMainGui(cocos2d::CCPoint(0.f, 0.f)).y;
        const float h = static_cast<float>(getHeight());
        const float c0 = clip.y;
        const float c1 = clip.y + clip.height;
        float opacity = 255.f;
        // The pointer fades while a clip edge cuts the first quarter of the button's height and is
        // gone after that. With h = 40, y = 100 and a lower edge at 105, the factor is (10 + 100 -
        // 105) / 10 = 0.5, so the opacity is 127; from an edge of 110 on it is 0. The upper edge
        // mirrors this: 135 gives 0.5, and 130 or less gives 0. The h > 0 test also keeps the
        // division from running on a zero height.
        if (h > 0.f && y < c0 && c0 < y + h)
            opacity = 255.f * std::max(0.f, (h / 4 + y - c0) / (h / 4));
        else if (h > 0.f && y < c1 && c1 < y + h)
            opacity = 255.f * std::max(0.f, (c1 - (3 * h / 4 + y)) / (h / 4));
        m_pointer->setSpritesOpacity(static_cast<int>(opacity));
    }
    GUIFrame::visitChildren();
}

void GUILinkButton::setHovered(bool on) {
    // The base call stores the new state that refreshDecoration() reads back through isHovered(),
    // so it has to come first.
    GUIFrame::setHovered(on);
    refreshDecoration();
    if (m_onHover) m_onHover(on);
}

void GUILinkButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    refreshDecoration();
}

void GUILinkButton::refreshDecoration() {
    const bool light = isPressed() || isHovered();
    if (auto dark = getDecoration(kLinkDarkFace)) dark->setVisible(!light);
    if (auto lit = getDecoration(kLinkLightFace)) lit->setVisible(light);
}

void GUILinkButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The pointer is a child with its own click. Posting it again from the button makes a click on
    // the pointer reach the button's target just like a click on the row.
    if (sender && sender == m_pointer.get() && code == kUiClicked) {
        postUiEvent(kUiClicked, point);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
