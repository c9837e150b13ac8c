/*
 * Draws one selectable category row from two alternative faces, an icon, a title and a pointer.
 * The constructor lays the title out at full width, and the icon's image event later narrows it to
 * the room left. Selecting and pressing both refresh the face, while only selecting refreshes the
 * pointer. setHintName() merely stores the hint, so updatePointer() has to follow it for the
 * change to show.
 */
#include "modules/bank/EffectsCategoryItemFrame.h"

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/main_screen/ActionPointer.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kCategoryRowAlign = 6, kCategoryPointerAlign = 6;
// "vipBuffGroups" fields.
constexpr PropertyBag::Field kCategoryTitle = 1, kCategoryIcon = 4;
}  // namespace

namespace QuickBuy {
std::string pointerIconPath(const std::string& hint) {
    // An empty hint starts as not plain and so gets the mouse icon too. Slashes and dots don't
    // pass either, so "a/b" gives "mouseActionIcon.png" and the result stays a single file name in
    // the follow folder.
    bool plain = !hint.empty();
    for (char c : hint)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            plain = false;
    return "static/data/gui/follow/" + (plain ? hint : std::string("mouse")) + "ActionIcon.png";
}
}  // namespace QuickBuy

EffectsCategoryItemFrame::EffectsCategoryItemFrame(int categoryId, int width) {
    setName("panel_vip_buffs_" + std::to_string(categoryId));
    auto yellow = Tileset::create(0, "static/data/gui/tilesets/general/buttons/btn_light_yellow_h64_", 8);
    auto green = Tileset::create(1, "static/data/gui/tilesets/general/buttons/btn_light_green_h64_", 8);
    // Without the yellow tileset there are no borders to measure, so a fixed height stands in.
    const int height = yellow ? yellow->getBordersHeight() : S(64.f);
    if (yellow) addDecoration(yellow);
    if (green) {
        addDecoration(green);
        hideDecoration(1);
    }
    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(kCategoryRowAlign);
    setSize(width, height);
    setPadding(S(20.f), 0, S(10.f), 0);

    // An unknown id gives null; the row is still built, with an empty icon path and title.
    const VipBuffGroup* group = World::getInstance()->getVipBuffGroup(categoryId);
    m_icon = GUILazySprite::create(group ? group->m_fields.getString(kCategoryIcon) : std::string(), 0.f);
    m_icon->addListener(GUISprite::kImageChangedEvent, this);
    m_title = GUILabel::create(group ? group->m_fields.getString(kCategoryTitle) : std::string(), Gui::getLargeFontPath(),
                               getInnerWidth(), 0, false);
    m_title->setColor(Gui::getNamedColor("standart"));
    addChild(m_icon);
    addChild(m_title);
    setTag(categoryId);

    m_pointer = ActionPointer::create(3, 2.f);
    // The pointer sits beyond the row's right edge, so it must not take part in the horizontal
    // layout of icon and title.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setPosition(width + S(20.f), height / 2 - S(8.f), kCategoryPointerAlign);
    m_pointer->setVisible(false);
    addChild(m_pointer);
    updateLayout();
}

EffectsCategoryItemFrame::~EffectsCategoryItemFrame() {
    if (m_icon) m_icon->removeListener(GUISprite::kImageChangedEvent, this);
}

std::shared_ptr<EffectsCategoryItemFrame> EffectsCategoryItemFrame::create(int categoryId, int width) {
    auto row = std::make_shared<EffectsCategoryItemFrame>(categoryId, width);
    row->init();
    return row;
}

void EffectsCategoryItemFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_icon && sender == m_icon.get()) {
        // With an inner width of 300, an icon of 60 and a gap of 20, the title gets 220. The
        // subtracted S(20) is the layout's spacing between icon and title, so the two have to
        // change together.
        m_title->setText(m_title->getText(), getInnerWidth() - m_icon->getWidth() - S(20.f), 0, false);
        m_title->setLineSpacing(-S(10.f));
        updateLayout();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void EffectsCategoryItemFrame::updateFace() {
    // Both states are asked, so a selected row stays green when a press on it ends.
    if (isPressed() || isSelected()) {
        showDecoration(1);
        hideDecoration(0);
    } else {
        showDecoration(0);
        hideDecoration(1);
    }
}

void EffectsCategoryItemFrame::setSelected(bool on) {
    // The base goes first because updateFace() and updatePointer() read the new state through
    // isSelected().
    GUIFrame::setSelected(on);
    updateFace();
    updatePointer();
}

void EffectsCategoryItemFrame::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateFace();
}

void EffectsCategoryItemFrame::updatePointer() {
    if (!m_pointer) return;
    // The hint itself is kept, so deselecting the row brings the pointer back.
    if (m_hint.empty() || isSelected()) {
        m_pointerIcon.clear();
        m_pointer->setIcon(m_pointerIcon);
        m_pointer->stopAnimation();
        m_pointer->setVisible(false);
    } else {
        m_pointerIcon = QuickBuy::pointerIconPath(m_hint);
        m_pointer->setIcon(m_pointerIcon);
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
    }
}
