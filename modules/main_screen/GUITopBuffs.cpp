/*
 * Shows buffs in scrolling strips below the top bar: one for the player and, in a fight, a second
 * for the opponent. The row panel creates and initialises both strips, then shares out the width
 * whenever the fight mode changes. The player's strip follows the user record through bus events
 * and fills its own buff row, while the fight rows are handed out for others to fill. Each strip
 * is the target of its own clicks, so a single handler sorts scrolling, the alert icon and the
 * opening of the full buffs list.
 */
#include "modules/main_screen/GUITopBuffs.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kArrowOff = "static/data/gui/toppanel/buf_arrow0.png";
const char* const kArrowOn = "static/data/gui/toppanel/buf_arrow1.png";
const char* const kBuffCell = "static/data/gui/toppanel/buff_frame.png";
const char* const kPrisonIcon = "static/data/gui/icons/notification/i_alert1.png";
const char* const kPunishmentIcon = "static/data/gui/icons/no_money.png";
/// The name the buffs list window carries among the main screen's windows.
const char* const kBuffsListName = "GUIBuffsList";
/// A press that moved further than this (pixels) dragged the list rather than clicked.
constexpr float kClickSlop = 5.f;

UserVO* buffsUser() {
    return World::getInstance()->getUserVO();
}

// A missing widget counts as zero width, which lets both strips share one width sum although the
// opponent's has no quick-buy button.
int widthOf(const std::shared_ptr<GUIWidget>& widget) {
    return widget ? widget->getWidth() : 0;
}

}  // namespace

// ---- one strip ---------------------------------------------------------------------------------

GUITopBuffs::GUITopBuffs(bool mine) : m_mine(mine) {}

// Only a strip that registered in init() has listeners to remove. The ids must match the list
// there, or the model would keep a pointer to a destroyed strip.
GUITopBuffs::~GUITopBuffs() {
    if (!m_listening) return;
    Model* model = Model::getInstance();
    for (int id : {BusEvent::kBuffsChanged, BusEvent::kPunishmentsChanged, BusEvent::kUserRecordReset})
        model->removeListener(id, this);
}

void GUITopBuffs::init() {
    GUIFrame::init();
    // 1
    setLayout(kLayoutHorizontal, 0);
    setIgnoreInput(false);
    const char* prefix = m_mine ? "static/data/gui/tilesets/toppanel2/top_bottom_left_"
                                : "static/data/gui/tilesets/toppanel2/top_bottom_right_";
    if (auto back = Tileset::create(0, prefix, 8)) {
        // The strip is as high as the top and bottom borders of its background together; when the
        // tileset is not created, this height is not set.
        setHeight(back->getTopBorder() + back->getBottomBorder());
        addDecoration(back);
    }
    setName(m_mine ? "my_buffs_panel" : "opp_buffs_panel");
    // The strip is its own target, so clicks on its background arrive in onWidgetEvent with the
    // strip itself as sender.
    GUIWidget::setTarget(this, 0);

    // 2
    m_leftArrow = GUISpriteButton::create(kArrowOff);
    m_leftArrow->setTarget(this, 0);
    m_rightArrow = GUISpriteButton::create(kArrowOff);
    m_rightArrow->setFlipX(true);
    m_rightArrow->setTarget(this, 0);

    // 3
    m_list = GUIListPanel::create(true, false);
    m_list->setScrollBarMode(0);
    m_list->setLeadingEdgeWidgets(nullptr, nullptr);
    m_list->setEndShadows(nullptr, nullptr);
    m_list->setStickMode(2);
    m_list->setTarget(this, 0);

    // 4
    addChild(m_leftArrow);
    addChild(m_list);
    addChild(m_rightArrow);

    // 5
    if (m_mine) {
        auto holder = GUIFrame::createAutoSized();
        holder->setLayout(kLayoutVertical, 0);
        holder->setLayoutAlign(kAlignCenterX | kAlignCenterY);
        holder->setPadding(0, 0, 0, S(2.f));
        m_quickBuyButton = GUISpriteButton::create("static/data/gui/toppanel/vip_buff_button.png");
        // The main GUI receives this button's clicks, told apart by the id, so onWidgetEvent below
        // has no branch for it.
        if (auto gui = World::getInstance()->getMainGUI())
            m_quickBuyButton->setTarget(gui.get(), kQuickBuyClickId);
        m_quickBuyButton->setAltText(localize("Особые эффекты"), true);
        m_quickBuyButton->setName("button_quickBuyEffect");
        holder->addChild(m_quickBuyButton);
        addChild(holder);
        m_myBuffFrame = GUIBuffFrame::createFramedRow(kBuffCell, 0);
        m_list->addItem(m_myBuffFrame);
        Model* model = Model::getInstance();
        for (int id : {BusEvent::kBuffsChanged, BusEvent::kPunishmentsChanged, BusEvent::kUserRecordReset})
            model->addListener(id, this);
        // Set only after registering, this tells the destructor that there are listeners to
        // remove.
        m_listening = true;
    }

    // 6
    m_fightBuffFrame = GUIBuffFrame::createFramedRow(kBuffCell, 0);
    m_fightBuffFrame->setVisible(false);
    m_list->addItem(m_fightBuffFrame);
}

// Padding comes first because the inner width depends on it. With an inner width of 800, arrows of
// 30 each and a button of 60, the list gets 800 - 30 - 30 - 60 = 680.
void GUITopBuffs::setStripWidth(int width) {
    setWidth(width);
    setPadding(S(22.5f), S(6.f), S(22.5f), S(18.f));
    if (!m_list) return;
    const int room =
        getInnerWidth() - widthOf(m_leftArrow) - widthOf(m_rightArrow) - widthOf(m_quickBuyButton);
    // A strip narrower than its controls gives the list zero width rather than a negative one.
    m_list->setWidth(std::max(room, 0));
    updateLayout();
}

void GUITopBuffs::setFightMode(bool on) {
    m_fightMode = on;
    if (m_myBuffFrame) m_myBuffFrame->setVisible(!on);
    if (m_fightBuffFrame) m_fightBuffFrame->setVisible(on);
    // The opponent's strip is visible only during a fight; the player's stays and merely changes
    // its row.
    if (!m_mine) setVisible(on);
    // Swapping the rows changes the list's content, so it is laid out again.
    if (m_list) m_list->relayout();
}

void GUITopBuffs::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The opponent's strip registers for none of these events and ignores them here. Every event
    // still goes on to the base class.
    if (m_mine) {
        switch (eventId) {
            case BusEvent::kBuffsChanged:
                rebuildBuffs();
                break;
            case BusEvent::kUserRecordReset:
            case BusEvent::kPunishmentsChanged:
                updateAlertIcon();
                break;
            default:
                break;
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUITopBuffs::rebuildBuffs() {
    if (!m_myBuffFrame) return;
    // Clearing comes before the user check, so a missing user record leaves an empty row rather
    // than old buffs.
    m_myBuffFrame->clear();
    UserVO* vo = buffsUser();
    if (!vo) return;
    for (const auto& entry : vo->getBuffs()) m_myBuffFrame->addBuff(GUIBuffData(entry.second));
}

// Acts only when the punished state and the icon disagree, so repeated events neither add a second
// icon nor remove one twice. The prison or the punishment image is picked when the icon is
// created.
void GUITopBuffs::updateAlertIcon() {
    UserVO* vo = buffsUser();
    const bool punished = vo && vo->hasPunishments();
    if (punished && !m_alertIcon) {
        m_alertIcon = GUISpriteButton::create(vo->isInPrison() ? kPrisonIcon : kPunishmentIcon);
        const int imageWidth = m_alertIcon->getImageWidth();
        // The image's width is scaled to the height of a buff cell: a cell of 48 and an image of
        // 64 give 0.75. The test also keeps the division away from zero.
        if (imageWidth > 0 && m_myBuffFrame)
            m_alertIcon->setScale(static_cast<float>(m_myBuffFrame->getCellHeight()) /
                                  static_cast<float>(imageWidth));
        m_alertIcon->setTarget(this, 0);
        if (m_list) m_list->addItem(m_alertIcon);
    } else if (!punished && m_alertIcon) {
        if (m_list) m_list->removeItem(m_alertIcon, true);
        m_alertIcon.reset();
    }
}

void GUITopBuffs::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (m_list && sender == m_list.get() && code == GUIListPanel::kUiScrollState) {
        // The value is a pair of bits: 1 lights the left arrow and 2 the right one, so 3 lights
        // both and 0 neither.
        const int flags = static_cast<int>(point.value);
        if (m_leftArrow) m_leftArrow->load((flags & 1) ? kArrowOn : kArrowOff, 0.f);
        if (m_rightArrow) m_rightArrow->load((flags & 2) ? kArrowOn : kArrowOff, 0.f);
        return;
    }
    if (sender == this) {
        const cocos2d::CCPoint p(point.x, point.y);
        if (code == kUiPressed || code == kUiPressedAgain) {
            // The press point is kept so that the later click can be measured against it.
            m_pressPoint = p;
        } else if (code == kUiClicked && !isOnControl(p) &&
                   std::hypot(p.x - m_pressPoint.x, p.y - m_pressPoint.y) <= kClickSlop) {
            openBuffsList();
        }
        return;
    }
    if (code != kUiClicked) return;
    const int step = S(kScrollStep);
    if (m_list && m_leftArrow && sender == m_leftArrow.get()) {
        m_list->scrollTo(m_list->getScrollPosition() - step);
    } else if (m_list && m_rightArrow && sender == m_rightArrow.get()) {
        m_list->scrollTo(m_list->getScrollPosition() + step);
    } else if (m_alertIcon && sender == m_alertIcon.get()) {
        UserVO* vo = buffsUser();
        // Punishments are checked again at the click, since they may have ended after the icon was
        // added.
        if (vo && vo->hasPunishments()) openModule("prisonWindow", EventParams());
    }
}

// Tells whether a point lies on something with a use of its own, so that a click there does not
// also open the buffs list.
bool GUITopBuffs::isOnControl(const cocos2d::CCPoint& point) const {
    for (const auto* control : {&m_leftArrow, &m_rightArrow, &m_quickBuyButton, &m_alertIcon})
        if (*control && (*control)->isVisible() && (*control)->isPointInside(point)) return true;
    const auto& frame = m_fightMode ? m_fightBuffFrame : m_myBuffFrame;
    // Cells count only inside the list's area: one scrolled out of view may still have a position
    // under an arrow or beyond the strip.
    if (!frame || !m_list || !m_list->isPointInside(point)) return false;
    // Only the row shown in the current mode is searched, so clicks between its cells still open
    // the list.
    for (const auto& cell : frame->getChildren())
        if (cell && cell->isVisible() && cell->isPointInside(point)) return true;
    return false;
}

// Opens the shared list window for whoever this strip stands for. In a fight that is a fighter's
// id; outside one it is the player's own buffs, so the opponent's strip does nothing then.
void GUITopBuffs::openBuffsList() {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    auto list = std::dynamic_pointer_cast<GUIBuffsList>(gui->findChildByName(kBuffsListName, false, false));
    if (!list) return;
    if (gui->isInFight()) {
        // The strip shows the player's fighter or the opponent panel's target.
        int fighterId = 0;
        if (m_mine) {
            if (const auto& me = FightModel::getInstance()->getMyUser()) fighterId = me->getId();
        } else if (auto opp = gui->getOppPanel()) {
            fighterId = opp->getTargetId();
        }
        // Zero means that no fighter was found, and the window is left as it was.
        if (fighterId == 0) return;
        list->setPersId(fighterId);
        list->setBuffs({}, false, false);
    } else {
        if (!m_mine) return;
        list->setPersId(0);
        list->setPlayersBuffs();
    }
    list->open();
}

// ---- the row of strips ---------------------------------------------------------------------------

namespace {
/// The strips start right of the player's panel, which the top bar draws over them: from 450
/// design units their first cells and timers lay under its lower edge.
int stripsLeft() {
    return S(600.f);
}
}  // namespace

GUITopBuffsPanel::GUITopBuffsPanel(int width) : GUIFrame(width, 0) {}

GUITopBuffsPanel::~GUITopBuffsPanel() = default;

void GUITopBuffsPanel::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignBottom);
    setAutoHeight(true);
    // The padding must be set before the strips are sized, as getInnerWidth below subtracts it.
    setPadding(stripsLeft(), 0, S(390.f), S(-18.f));
    m_myStrip = std::make_shared<GUITopBuffs>(true);
    m_myStrip->init();
    addChild(m_myStrip);
    m_oppStrip = std::make_shared<GUITopBuffs>(false);
    m_oppStrip->init();
    addChild(m_oppStrip);
    m_oppStrip->setStripWidth(getInnerWidth() / 2);
    updateLayout();
}

// In design units, a panel 2000 wide has 2000 - 600 - 390 = 1010 inside during a fight, so each
// strip gets 505. Outside a fight it has 2000 - 600 - 636 = 764, all for the player's strip. The
// modes are switched first and the new padding is set before the width is read.
void GUITopBuffsPanel::setFightMode(bool on) {
    if (m_myStrip) m_myStrip->setFightMode(on);
    if (m_oppStrip) m_oppStrip->setFightMode(on);
    setPadding(stripsLeft(), 0, on ? S(390.f) : S(636.f), S(-18.f));
    const int width = on ? getInnerWidth() / 2 : getInnerWidth();
    if (m_myStrip) m_myStrip->setStripWidth(width);
    // The opponent's strip gets the same width even outside a fight; it is hidden then, so it does
    // not show beside the player's.
    if (m_oppStrip) m_oppStrip->setStripWidth(width);
    updateLayout();
}

// Returns null while the strips do not exist yet, that is, before init().
std::shared_ptr<GUIBuffFrame> GUITopBuffsPanel::getFightBuffFrame(bool mine) const {
    const auto& strip = mine ? m_myStrip : m_oppStrip;
    return strip ? strip->getFightBuffFrame() : nullptr;
}

// Gives the middle of the button's bottom edge in world coordinates, or (0, 0) when there is no
// button yet. A caller cannot tell that fallback from a real point at the origin.
cocos2d::CCPoint GUITopBuffsPanel::getQuickBuyButtonPoint() const {
    if (!m_myStrip || !m_myStrip->getQuickBuyButton()) return cocos2d::CCPoint(0.f, 0.f);
    const auto& button = m_myStrip->getQuickBuyButton();
    return button->nodeToWorld(cocos2d::CCPoint(button->getWidth() / 2.f, 0.f));
}
