/*
 * Builds the menu column from the kButtons table and turns clicks on its buttons into module
 * requests. GUIButtonPanel::init() adds one item per row, then places the column and checks
 * access. Later the bus drives it: a new bottom HUD height places the column again, and farm
 * point, map filter or spell book events redraw the badges of the map and book buttons. Task
 * targets go from sub-type to module name to button, whose pointer is then shown. The module name
 * ties all of this together, so it must be spelled the same in both tables and in the item's own
 * checks.
 */
#include "gui/GuiUnits.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"

#include <algorithm>
#include <cstddef>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/ModuleRequests.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/SpellUpgrade.h"
#include "records/Settings.h"
#include "user/GoalVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kSettingsMainMapId = 37;  // "settings" "mainMapId"
constexpr PropertyBag::Field kSeaportMapId = 0;        // "seaportSettings" "mapId"

const char* const kBackImage = "static/data/gui/main_menu/buttonBack.png";
const char* const kIconPrefix = "static/data/gui/main_menu/icon";

// The title is source text: makeButton() passes it through localizeCopy(), so the table itself
// stays untranslated. The module string is what openModule() and the access check receive.
struct ButtonRow {
    const char* module;
    const char* title;
    const char* icon;  // suffix of kIconPrefix; a whole path when it starts with "static/"; "" none
    float iconScale;
};

/// The column, top to bottom.
const ButtonRow kButtons[] = {
    {"auction", "Аукцион", "Auction.png", 1.f},
    {"map", "Карта", "Map.png", 1.f},
    {"reputations", "Репутации", "Reputation.png", 1.f},
    {"collections", "Коллекции", "Collections.png", 1.f},
    {"taskslog", "Задания", "Quests.png", 1.f},
    {"book", "Заклинания", "Spellbook.png", 1.f},
    {"professions", "Профессии", "Profession.png", 1.f},
    {"achievements", "Достижения", "Achievements.png", 1.f},
    {"clans", "Кланы", "Clans.png", 1.f},
    {"forum", "Форум", "Forum.png", 1.f},
    {"profile", "Профиль", "Profile.png", 1.f},
    {"ratings", "Рейтинги", "Rating.png", 1.f},
    {"settings", "Настройки", "Settings.png", 1.f},
    {"helpInfo", "Учебник", "static/data/gui/tutorial/tutorialHero.png", 0.5f},
    {"exit", "Выход", "", 1.f},
};

// Several sub-types may lead to one module, but a sub-type needs just one row, as
// moduleForSubType() stops at the first match.
struct SubTypeRow {
    const char* subType;
    const char* module;
};
// "store" has no row in kButtons, so showTargetFor() finds no button for "buyInStore" in this
// column and only resets the focus.
const SubTypeRow kSubTypes[] = {
    {"buyInStore", "store"},
    {"buyInAuction", "auction"},
    {"createLot", "auction"},
    {"craftItem", "professions"},
    {"selectFarmProfession", "professions"},
    {"collectItem", "collections"},
    {"learnSpell", "book"},
};

// "Map.png" becomes "static/data/gui/main_menu/iconMap.png", while a path that starts with
// "static/" is returned as it is. The empty name of the exit row must stay empty: with the prefix
// added, the constructor would try to load an icon for it.
std::string iconPathOf(const ButtonRow& row) {
    const std::string icon = row.icon;
    if (icon.empty() || icon.rfind("static/", 0) == 0) return icon;
    return kIconPrefix + icon;
}

}  // namespace

// ---- the button ---------------------------------------------------------------------------------

GUIButtonPanelItem::GUIButtonPanelItem(const std::string& backPath, const std::string& iconPath,
                                       const std::string& title, const std::string& moduleName,
                                       float iconScale)
    : m_title(title), m_moduleName(moduleName) {
    setAltText(title, false);
    setAutoWidth(true);
    setAutoHeight(true);
    // A negative gap pulls the title and the button together by 6 scaled units; CJK languages get
    // no overlap.
    setLayout(kLayoutVertical, Platform::isCjkLanguage() ? 0 : Gui::Units::S(-6.f));

    m_buttonFrame = GUIFrame::createAutoSized();
    m_buttonFrame->setLayout(kLayoutHorizontal, 0);
    // Sends the frame's presses, hovers and clicks to onWidgetEvent() of this item, which
    // recognises them by comparing the sender with m_buttonFrame.
    m_buttonFrame->setTarget(this, 0);
    m_buttonFrame->setEventSound(kUiClicked, std::string());
    m_buttonFrame->setName("button_" + moduleName);
    m_buttonFrame->setEventEffect(kUiPressed, "tap_uni");

    m_backSprite = GUISprite::create(backPath);
    m_backSprite->setStateTinting(true);
    m_buttonFrame->addChild(m_backSprite);

    // m_iconSprite stays null for a button without an icon, so other methods must test it before
    // use. m_backSprite is made for every button and is used without a test.
    if (!iconPath.empty()) {
        m_iconSprite = GUILazySprite::create(iconPath, 0.f);
        // Left in the horizontal layout, the icon would stand beside the back image instead of on
        // top of it.
        m_iconSprite->setLayoutIgnored(true);
        m_iconSprite->setScreenScale(iconScale);
        // The centre is computed from the frame's size at this moment, and the frame sizes itself
        // to its content. The back sprite therefore has to be added before this line.
        m_iconSprite->setPosition(m_buttonFrame->getWidth() / 2, m_buttonFrame->getHeight() / 2, Gui::Units::kCentre);
        m_iconSprite->setStateTinting(true);
        m_buttonFrame->addChild(m_iconSprite);
    }

    // The title goes in before the button frame, and the order of adding decides their places in
    // the vertical layout. With an empty title, as for the store button, m_titleLabel stays null.
    if (!title.empty()) {
        m_titleLabel = GUILabel::create(title, "static/data/font/small_gradient.fnt", 0, 0, false);
        addChild(m_titleLabel);
    }
    addChild(m_buttonFrame);

    // The pointer is made once for each button and stays hidden until showFollowIcon() gets a
    // name. It is kept out of the layout so that it does not widen the item, and is placed last
    // because its position needs the item's height.
    m_pointer = ActionPointer::create(1, scaleToScreen(2.f));
    m_pointer->setLayoutIgnored(true);
    m_pointer->setPosition(Gui::Units::S(-20.f), getHeight() / 2, kAlignRight | kAlignCenterY);
    m_pointer->setTarget(this, 0);
    m_pointer->setVisible(false);
    addChild(m_pointer);

    // Just the two buttons with automatic badges listen to the bus. The ids must agree with those
    // tested in onEvent(): an id added here alone would arrive without refreshing a badge.
    Model* bus = Model::getInstance();
    if (moduleName == "map") {
        for (int id : {BusEvent::kFarmPointsChanged, BusEvent::kFarmPointChanged,
                       BusEvent::kAreaFarmPointChanged, BusEvent::kMapFiltersChanged})
            bus->addListener(id, this);
    } else if (moduleName == "book") {
        for (int id : {BusEvent::kLevelChanged, BusEvent::kBookChanged, BusEvent::kAttrsChanged})
            bus->addListener(id, this);
    }
}

GUIButtonPanelItem::~GUIButtonPanelItem() = default;

std::shared_ptr<GUIButtonPanelItem> GUIButtonPanelItem::create(const std::string& backPath,
                                                               const std::string& iconPath,
                                                               const std::string& title,
                                                               const std::string& moduleName,
                                                               float iconScale) {
    // init() is called after construction, when a shared_ptr already owns the item and virtual
    // calls reach the final class.
    auto item = std::make_shared<GUIButtonPanelItem>(backPath, iconPath, title, moduleName, iconScale);
    item->init();
    return item;
}

void GUIButtonPanelItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (m_moduleName == "map" &&
        (eventId == BusEvent::kFarmPointsChanged || eventId == BusEvent::kFarmPointChanged ||
         eventId == BusEvent::kAreaFarmPointChanged || eventId == BusEvent::kMapFiltersChanged))
        refreshMapCounts();
    else if (m_moduleName == "book" &&
             (eventId == BusEvent::kLevelChanged || eventId == BusEvent::kBookChanged ||
              eventId == BusEvent::kAttrsChanged))
        refreshBookBadge();
    // The base class gets the event as well, whether or not a badge was refreshed.
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIButtonPanelItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                       const UiEventPoint& /*point*/) {
    if (!sender) return;
    const bool fromButton = sender == m_buttonFrame.get();
    if (fromButton && (code == kUiPressed || code == kUiReleased || code == kUiHoverChanged)) {
        // The highlight follows the button's present state, not the event code. A release with the
        // cursor still over the button thus keeps it lit, and it goes dark once the button is
        // neither pressed nor hovered.
        const bool on = m_buttonFrame->isPressed() || m_buttonFrame->isHovered();
        m_backSprite->setHighlighted(on);
        if (m_iconSprite) m_iconSprite->setHighlighted(on);
        return;
    }
    // A click on the follow pointer counts as a click on the button; other senders and codes are
    // dropped.
    if (code != kUiClicked || (!fromButton && sender != m_pointer.get())) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // The title is passed here because this check answers a real click; updateAccess() passes an
    // empty string to check silently. Without a main GUI nothing opens.
    if (gui && gui->checkModuleAccess(m_moduleName, m_title, 0)) openModule(m_moduleName, EventParams());
}

void GUIButtonPanelItem::updateAccess() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // While there is no main GUI the button is drawn as open. Only the two sprites change here:
    // the frame is not switched off, and a click makes its own check in onWidgetEvent().
    const bool access = !gui || gui->checkModuleAccess(m_moduleName, std::string(), 0);
    m_backSprite->setInteractive(access);
    if (m_iconSprite) m_iconSprite->setInteractive(access);
}

void GUIButtonPanelItem::showFollowIcon(const std::string& name) {
    updateAccess();
    // The name is stored even when empty, so getFollowIcon() returns an empty string exactly when
    // no pointer is requested. "mouse" gives the file
    // "static/data/gui/follow/mouseActionIcon.png".
    m_followIcon = name;
    if (!name.empty()) {
        m_pointer->setIcon("static/data/gui/follow/" + name + "ActionIcon.png");
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
    } else {
        m_pointer->setIcon(std::string());
        m_pointer->stopAnimation();
        m_pointer->setVisible(false);
    }
}

// Makes a new badge on each call, so callers test their own member first and must store the
// result, or the hide methods could not remove it. The circle comes back through the reference. x
// is the badge's centre, and the badge is outside the item's layout so that showing it does not
// move the title or the button.
std::shared_ptr<GUIFrame> GUIButtonPanelItem::makeBadge(int x, const std::string& circlePath,
                                                        std::shared_ptr<GUISprite>& circle) {
    auto badge = GUIFrame::createAutoSized();
    badge->setLayout(kLayoutHorizontal, 0);
    badge->setLayoutAlign(Gui::Units::kCentre);
    badge->setPosition(x, getHeight() - Gui::Units::S(36.f), Gui::Units::kCentre);
    badge->setLayoutIgnored(true);
    addChild(badge, 10.f);
    circle = GUISprite::create(circlePath);
    badge->addChild(circle);
    return badge;
}

namespace {
/// The count label of a badge, made on first need: white, centred, outside the badge's layout.
void showCount(GUIFrame& badge, std::shared_ptr<GUILabel>& label, int count) {
    // The label is reused for later counts. The hide methods reset it together with its badge, so
    // a label that is set belongs to the badge passed in.
    if (!label) {
        label = GUILabel::create(std::string(), Gui::getNormalBoldFontPath(), 0, 0, false);
        label->setLayoutIgnored(true);
        label->setColor(cocos2d::ccColor3B{255, 255, 255});
        badge.addChild(label);
    }
    label->setText(Utils::intToString(count));
    // The badge takes its size from the circle, which makeBadge() has already added, so the centre
    // is known here.
    label->setPosition(badge.getWidth() / 2, badge.getHeight() / 2, Gui::Units::kCentre);
}
}  // namespace

// A count of 3 makes the badge and writes "3", a following 5 only changes the text, and 0 removes
// the badge.
void GUIButtonPanelItem::setRedCount(int count) {
    if (count <= 0) return hideRedBadge();
    if (!m_redBadge)
        m_redBadge = makeBadge(getWidth() - Gui::Units::S(36.f), "static/data/gui/map/exclmCircle.png", m_redCircle);
    showCount(*m_redBadge, m_redCountLabel, count);
}

void GUIButtonPanelItem::setGreenCount(int count) {
    if (count <= 0) return hideGreenBadge();
    // The green badge is centred 36 scaled units from the left edge and the red one as far from
    // the right edge, so both can be shown together.
    if (!m_greenBadge)
        m_greenBadge = makeBadge(Gui::Units::S(36.f), "static/data/gui/map/exclmGreenCircle.png", m_greenCircle);
    showCount(*m_greenBadge, m_greenCountLabel, count);
}

void GUIButtonPanelItem::setRedBadgeIcon(const std::shared_ptr<GUISprite>& sprite) {
    if (!sprite) return hideRedBadge();
    if (!m_redBadge)
        m_redBadge = makeBadge(getWidth() - Gui::Units::S(36.f), "static/data/gui/map/exclmCircle.png", m_redCircle);
    // The previous sprite has to leave the badge before the member is overwritten; afterwards
    // there would be no pointer to remove it by, and the two icons would lie on top of each other.
    if (m_redBadgeIcon) m_redBadge->removeChild(m_redBadgeIcon, true);
    m_redBadgeIcon = sprite;
    m_redBadgeIcon->setLayoutIgnored(true);
    m_redBadgeIcon->setPosition(m_redBadge->getWidth() / 2, m_redBadge->getHeight() / 2, Gui::Units::kCentre);
    m_redBadge->addChild(m_redBadgeIcon);
}

// Does nothing harmful when there is no badge. The label, icon and circle are reset along with the
// frame because they were its children: a label kept here would make showCount() write into a
// widget that the next badge does not contain.
void GUIButtonPanelItem::hideRedBadge() {
    if (m_redBadge) removeChild(m_redBadge, true);
    m_redBadge.reset();
    m_redCountLabel.reset();
    m_redBadgeIcon.reset();
    m_redCircle.reset();
}

void GUIButtonPanelItem::hideGreenBadge() {
    if (m_greenBadge) removeChild(m_greenBadge, true);
    m_greenBadge.reset();
    m_greenCountLabel.reset();
    m_greenCircle.reset();
}

void GUIButtonPanelItem::refreshMapCounts() {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // Without a user the badges keep their last state.
    if (!user) return;
    // Red counts the main map and green the seaport map. A map with no points gives 0, which
    // removes its badge.
    setRedCount(user->countMapFarmPoints(world->getSettings().m_fields.getInt(kSettingsMainMapId)));
    setGreenCount(user->countMapFarmPoints(world->getSeaportSettings().m_fields.getInt(kSeaportMapId)));
}

void GUIButtonPanelItem::refreshBookBadge() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // The sign goes again once no spell is left to learn or the book is closed to the player.
    if (canLearnOrUpgradeSpell() && gui && gui->checkModuleAccess("book", std::string(), 0))
        setRedBadgeIcon(GUISprite::create("static/data/gui/icons/tabUpgrade.png"));
    else if (m_redBadge)
        setRedBadgeIcon(nullptr);
}

// ---- the store button ---------------------------------------------------------------------------

GUIShopButton::GUIShopButton()
    : GUIButtonPanelItem(kBackImage, "static/data/gui/main_menu/iconShop.png", std::string(), "store", 1.f) {
    // The base constructor received an empty title, which leaves out the label but also sets an
    // empty alt text; the real one is set here.
    setAltText(localizeCopy("Магазин"), false);
    // Automatic sizing must be off before setSize(), otherwise the children would determine the
    // size instead of the background image.
    setAutoWidth(false);
    setAutoHeight(false);
    auto background = GUISprite::create("static/data/gui/bottom/bottom_btn_chat.png");
    setSize(background->getWidth(), background->getHeight());
    background->setLayoutIgnored(true);
    background->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    // The negative order puts the background behind the button frame, which the base constructor
    // has already added.
    addChild(background, -1.f);
    // With the layout off, the children stay at the positions given here.
    setLayout(kLayoutNone, 0);
    if (m_buttonFrame) {
        m_buttonFrame->setLayoutIgnored(true);
        m_buttonFrame->setPosition(getWidth() / 2 - Gui::Units::S(4.f), getHeight() / 2, Gui::Units::kCentre);
    }
}

GUIShopButton::~GUIShopButton() = default;

std::shared_ptr<GUIShopButton> GUIShopButton::create() {
    auto button = std::make_shared<GUIShopButton>();
    button->init();
    return button;
}

// ---- the column ---------------------------------------------------------------------------------

GUIButtonPanel::GUIButtonPanel() : RecordableWindow<GUIScrollPanel>("GUIButtonPanel", false) {
    setName("GUIButtonPanel");
}

GUIButtonPanel::~GUIButtonPanel() = default;

std::shared_ptr<GUIButtonPanel> GUIButtonPanel::create() {
    auto panel = std::make_shared<GUIButtonPanel>();
    panel->init();
    return panel;
}

namespace {

// The comparison goes through std::string because == on two const char* would compare addresses,
// not text. The exit button has its own back image and no icon.
std::shared_ptr<GUIButtonPanelItem> makeButton(const ButtonRow& row) {
    return GUIButtonPanelItem::create(
        std::string(row.module) == "exit" ? "static/data/gui/main_menu/ButtonExit.png" : kBackImage,
        iconPathOf(row), localizeCopy(row.title), row.module, row.iconScale);
}

}  // namespace

// Creates a full set of buttons just to measure them and drops them again, so the call is costly:
// keep the result instead of asking every frame. Widths of 90, 120 and 100 would give 120.
int GUIButtonPanel::columnWidth() {
    // The column's content is as wide as its widest button, its sides without padding.
    int width = 0;
    for (const ButtonRow& row : kButtons)
        if (auto button = makeButton(row)) width = std::max(width, button->getWidth());
    return width;
}

void GUIButtonPanel::init() {
    RecordableWindow<GUIScrollPanel>::init();
    setSpeed(200.f);
    for (const ButtonRow& row : kButtons) addItem(makeButton(row));
    // The width can be set only now, as it comes from the content the buttons have just filled.
    // The height is left to relayout().
    setSize(getContent()->getWidth() + getPaddingLeft() + getPaddingRight(), getHeight());
    relayout();
    // Has to follow relayout(), which puts back the scroll offset it found.
    scrollToStart();
    // The same walk as in updateAccess(), but without its logCall().
    for (int i = 0; i < getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(getItemAt(i))) item->updateAccess();
    Model::getInstance()->addListener(BusEvent::kBottomHudHeight, this);
}

void GUIButtonPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBottomHudHeight) relayout();
    RecordableWindow<GUIScrollPanel>::onEvent(eventId, sender, params);
}

void GUIButtonPanel::relayout() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // Without a main GUI the column keeps its place and size until the next call.
    if (!gui) return;
    // Above the bottom panel and the open chat, as the main screen first places it; as high as
    // the screen leaves above the bottom HUD with the links bar. An open chat lifts the bottom and
    // takes its height off the column, so that the top edge stays where it is whatever the chat
    // and the links bar do.
    const int bottom = gui->getBottomHudHeight(false, true);
    const int hud = gui->getBottomHudHeight(true, true);
    const int top = gui->getTopPanelHeight(false);
    // Example with a screen height of 1000, bottom 150, hud 200, top 80 and 40 for the scaled gap:
    // the lower edge is at 190 and the height is 720, so the upper edge is at 910. If a chat adds
    // 100 to both bottom and hud, the lower edge is at 290, the height 620 and the upper edge
    // again at 910.
    setPosition(gui->getWidth(), Gui::Units::S(40.f) + bottom, kAlignRight | kAlignBottom);
    // Read before the resize and set again after it, so that the list does not jump when the HUD
    // changes height. The height is held at 0 or more for a screen smaller than its panels.
    const int offset = getOffset();
    setSize(getWidth(), std::max(0, gui->getHeight() - hud - top));
    setOffset(offset);
}

void GUIButtonPanel::updateAccess() {
    logCall("updateAccess");
    for (int i = 0; i < getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(getItemAt(i))) item->updateAccess();
}

// Pointers add up over the targets, but the focus does not: each call resets it, so the last
// target decides. "createLot" followed by "collectItem" shows pointers on the auction and the
// collections buttons and focuses the latter. Pointers from an earlier goal are not removed here;
// clearFollowIcons() does that.
void GUIButtonPanel::showTaskTargets(const GoalVO& goal) {
    for (const TargetObjectVO& target : goal.getInterfaceTargets())
        showTargetFor(target.getSubType(),
                      target.getStatus().empty() ? std::string("mouse") : target.getStatus());
}

// The match is exact and case-sensitive: "craftItem" gives "professions", an unlisted sub-type an
// empty string.
std::string GUIButtonPanel::moduleForSubType(const std::string& subType) {
    for (const SubTypeRow& row : kSubTypes)
        if (subType == row.subType) return row.module;
    return std::string();
}

std::shared_ptr<GUIButtonPanelItem> GUIButtonPanel::findButton(const std::string& moduleName) const {
    for (int i = 0; i < getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(getItemAt(i)))
            if (item->getModuleName() == moduleName) return item;
    return nullptr;
}

// Walks the items itself instead of calling findButton(), because setFocusIndex() needs the index
// and not the button.
void GUIButtonPanel::showTargetFor(const std::string& subType, const std::string& icon) {
    setFocusIndex(-1);
    const std::string module = moduleForSubType(subType);
    if (module.empty()) return;
    for (int i = 0; i < getItemCount(); ++i) {
        auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(getItemAt(i));
        if (!item || item->getModuleName() != module) continue;
        item->showFollowIcon(icon);
        setFocusIndex(i);
        return;
    }
}

// showFollowIcon() also checks access again, so this call refreshes the greying of every button
// too.
void GUIButtonPanel::clearFollowIcons() {
    for (int i = 0; i < getItemCount(); ++i)
        if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(getItemAt(i)))
            item->showFollowIcon(std::string());
    setFocusIndex(-1);
}
