/*
 * Runs the strip along the screen's bottom: three bars of item cells divided by two draggable
 * sliders, with weight gauges, preset switchers, and chat and store buttons. The refresh methods
 * fill the cells from the player's bag and stored lists, and layoutSliders turns the slider
 * positions into the sizes of bars and gauges. Events from the fight model and the bus arrive in
 * onEvent, which refreshes at once or sets m_needsRefresh for the next update. Held modifier keys
 * decide which bar answers to hot keys. The player record must exist before the panel is built.
 */
#include "gui/GuiUnits.h"
#include "core/utils/ServerNumbers.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/hud/GUIBeltProgress.h"
#include "gui/ModuleRequests.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "records/Settings.h"
#include "user/GoalVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint32_t kLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kRightBottom = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;
constexpr std::uint32_t kCentreBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
constexpr PropertyBag::Field kSettingsMinLevelForLinkPresets = 81;  // "minLevelForMultipleLinkPresets"

const char* const kCellImage = "static/data/gui/bottom/bottom_cell.png";
const char* const kSliderImage = "static/data/gui/bottom/bottom_slider.png";

// The result is used without a null check throughout the panel.
UserVO* player() {
    return World::getInstance()->getUserVO();
}

/// The active belt and quick-access names; a player who never chose starts on the first ones.
std::string activeBelt() {
    const std::string& name = player()->getBeltName();
    return name.empty() ? std::string("belt") : name;
}
std::string activeLinked() {
    const std::string& name = player()->getLinkedName();
    return name.empty() ? std::string("linked") : name;
}

// The whole row of cells is the list's single item, so the list acts as a window: layoutSliders
// changes its size, and cells that do not fit are reached by scrolling.
std::shared_ptr<GUIListPanel> makeBar(const std::shared_ptr<GUIItemCells>& cells, int cellWidth) {
    auto list = GUIListPanel::create(true, false);
    list->addItem(cells);
    list->fitToContent(true, true);
    list->scrollTo(0);
    list->setDragMode(1, cellWidth);
    return list;
}

/// The sum of the counts of the filled cells.
int countItems(const GUIItemCells& cells) {
    // Summed in 64 bits and clamped at the end, so many large stacks cannot wrap around.
    std::int64_t total = 0;
    for (int k = 0; k < cells.getChildCount(); ++k)
        if (auto cell = cells.getCellAt(k))
            if (!cell->isEmpty()) total += cell->getCount();
    return Utils::clampedInteger<int>(total);
}

}  // namespace

// ---- the preset switcher ------------------------------------------------------------------------

GUIBeltSwitcher::GUIBeltSwitcher() : GUISpriteButton("static/data/gui/bottom/bottom_bar_switcher.png") {
    const std::string dir = "static/data/gui/bottom/";
    m_iSelected = GUISprite::create(dir + "button_I_selected.png");
    m_iUnselected = GUISprite::create(dir + "button_I_unselected.png");
    m_iiSelected = GUISprite::create(dir + "button_II_selected.png");
    m_iiUnselected = GUISprite::create(dir + "button_II_unselected.png");
    const int w = getWidth();
    const int h = getHeight();
    for (const auto& first : {m_iSelected, m_iUnselected}) {
        first->setPosition(w / 2, h / 2 + 1, kCentreBottom);
        addChild(first, 1.f);
    }
    for (const auto& second : {m_iiSelected, m_iiUnselected}) {
        second->setPosition(w / 2, h / 2 - 1, kAlignCenterX | kAlignTop);
        addChild(second, 1.f);
    }
    m_iUnselected->setVisible(false);
    m_iiSelected->setVisible(false);
}

GUIBeltSwitcher::~GUIBeltSwitcher() = default;

std::shared_ptr<GUIBeltSwitcher> GUIBeltSwitcher::create() {
    auto switcher = std::make_shared<GUIBeltSwitcher>();
    switcher->init();
    return switcher;
}

void GUIBeltSwitcher::setPlace(const std::string& name) {
    m_place = name;
    const bool first = name == "belt" || name == "linked";
    const bool second = name == "belt2" || name == "linked2";
    // An unknown name is stored but leaves the pictures, hint and widget name as they were.
    if (!first && !second) return;
    m_iSelected->setVisible(first);
    m_iiUnselected->setVisible(first);
    m_iUnselected->setVisible(second);
    m_iiSelected->setVisible(second);
    if (name == "belt" || name == "belt2") {
        setAltText(localizeCopy("Переключить пояс"), false);
        setName("button_switch_belt");
    } else {
        setAltText(localizeCopy("Переключить панель быстрого доступа"), false);
        setName("button_switch_panel");
    }
}

// The visible picture itself is the state, so this follows the last known name given to setPlace.
bool GUIBeltSwitcher::showsFirst() const {
    return m_iSelected->isVisible();
}

// ---- the panel ----------------------------------------------------------------------------------

GUIBottomPanel::GUIBottomPanel() : RecordableFrame("GUIBottomPanel", "GUIBottomPanel") {
    // 1. Input, the cell size and the strip's size.
    setIgnoreInput(false);
    // This sprite serves for measuring and is not added to the panel. The cell size it gives is
    // the unit for the strip's height, the slider limits and the snapping.
    auto probe = GUISprite::create(kCellImage);
    m_cellWidth = static_cast<float>(probe->getWidth());
    m_cellHeight = static_cast<float>(probe->getHeight());
    // The main GUI may be absent; then the window's width is used and the switchers get no target.
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const int width =
        gui ? gui->getWidth() : static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().width);
    setSize(width, static_cast<int>(m_cellHeight));
    const int cellWidth = static_cast<int>(m_cellWidth);

    // 2. The chat button.
    m_chatFrame = GUIFrame::createAutoSized();
    m_chatFrame->setLayout(kLayoutHorizontal, 0);
    m_chatFrame->setLayoutAlign(Gui::Units::kCentre);
    m_chatFrame->setPosition(0, 0, kAlignDefault);
    m_chatButton = GUISpriteButton::create("static/data/gui/bottom/bottom_btn_chat.png");
    m_chatButton->setTarget(this, 0);
    m_chatButton->setAltText(localizeCopy("Чат"), false);
    m_chatFrame->addChild(m_chatButton);
    addChild(m_chatFrame, 110.f);

    // 3. The store button.
    m_shopButton = GUIShopButton::create();
    m_shopButton->setLayoutIgnored(true);
    m_shopButton->setPosition(getWidth(), 0, kRightBottom);
    addChild(m_shopButton, 110.f);

    // 4. The switchers.
    m_beltSwitcher = GUIBeltSwitcher::create();
    // Switcher clicks go to the main GUI, while the chat button and the sliders report to this
    // panel's onWidgetEvent.
    if (gui) m_beltSwitcher->setTarget(gui.get(), kBeltSwitcherId);
    m_beltSwitcher->setPosition(m_chatButton->getWidth() - Gui::Units::S(8.f), 0, kAlignDefault);
    addChild(m_beltSwitcher, 5.f);
    m_linkedSwitcher = GUIBeltSwitcher::create();
    if (gui) m_linkedSwitcher->setTarget(gui.get(), kLinkedSwitcherId);
    m_linkedSwitcher->setPosition(getWidth() - m_shopButton->getWidth(), 0, kRightBottom);
    // Hidden until kLevelChanged finds the player's level high enough.
    m_linkedSwitcher->setVisible(false);
    addChild(m_linkedSwitcher, 5.f);

    // 5. The weight gauges.
    m_beltProgress = GUIBeltProgress::create();
    addChild(m_beltProgress, 1.f);
    m_moroksProgress = GUIBeltProgress::create();
    m_moroksProgress->setVisible(false);
    addChild(m_moroksProgress, 1.f);

    // 6. The sliders.
    m_leftSlider = GUISpriteButton::create(kSliderImage);
    // A starting place only: layoutSliders moves it within its limits and onto a cell border.
    m_leftSlider->setPosition(2 * cellWidth + getWidth() / 3, 0, kCentreBottom);
    m_leftSlider->setTarget(this, kLeftSliderId);
    m_leftSlider->setDraggableX(true);
    m_leftSlider->setDraggableY(false);
    m_leftSlider->setHoverCursor(2);
    addChild(m_leftSlider, 5.f);
    m_rightSlider = GUISpriteButton::create(kSliderImage);
    // Two cells to the right of the left slider's centre. With a left edge of 300, a width of 20
    // and cells of 60, that is 120 + 10 + 300 = 430.
    m_rightSlider->setPosition(2 * cellWidth + m_leftSlider->getWidth() / 2 + m_leftSlider->getLeft(), 0,
                               kCentreBottom);
    m_rightSlider->setTarget(this, kRightSliderId);
    m_rightSlider->setDraggableX(true);
    m_rightSlider->setDraggableY(false);
    m_rightSlider->setHoverCursor(2);
    m_rightSlider->setVisible(false);
    addChild(m_rightSlider, 5.f);

    // 7-9. The bars.
    m_beltCells = GUIItemCells::create(kCellImage, kBeltCells, 1, activeBelt());
    m_beltList = makeBar(m_beltCells, cellWidth);
    addChild(m_beltList, 1.f);
    m_moroksCells = GUIItemCells::create(kCellImage, kMoroksCells, 1, "moroksBelt");
    m_moroksList = makeBar(m_moroksCells, cellWidth);
    m_moroksList->setVisible(false);
    addChild(m_moroksList, 2.f);
    m_linkedCells = GUIItemCells::create(kCellImage, kLinkedCells, 1, activeLinked());
    m_linkedList = makeBar(m_linkedCells, cellWidth);
    addChild(m_linkedList, 3.f);

    // 10. The first layout; the quick-access keys are active.
    layoutSliders(m_leftSlider, false, false);
    layoutSliders(m_rightSlider, false, false);
    m_linkedCells->setHotkeysVisible(true);

    // 11. Subscriptions.
    FightModel* fight = FightModel::getInstance();
    for (int id : {BusEvent::kFightActiveBeltSrcType, BusEvent::kFightStateRead,
                   BusEvent::kFightFinished, BusEvent::kFightItemStatus})
        fight->addListener(id, this);
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kKeyUp, BusEvent::kKeyDown, BusEvent::kQuickItemInfoOpened,
                   BusEvent::kUserInfoApplied, BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged,
                   BusEvent::kBagItemDropped, BusEvent::kBeltListsChanged, BusEvent::kLevelChanged})
        bus->addListener(id, this);
}

GUIBottomPanel::~GUIBottomPanel() = default;

std::shared_ptr<GUIBottomPanel> GUIBottomPanel::create() {
    auto panel = std::make_shared<GUIBottomPanel>();
    panel->init();
    return panel;
}

// ---- the bars -----------------------------------------------------------------------------------

void GUIBottomPanel::fillBelt(GUIItemCells& cells, bool inFight,
                              const std::unordered_map<int, const ItemData*>& firstOfTemplate) {
    // The player's list gives the order of the cells, and the item's count at this place gives the
    // number shown. A listed template with nothing placed keeps a cell with count 0 outside a
    // fight and is left out during one, so countFilledCells can tell refreshBelts whether the bar
    // still has anything to offer.
    const std::string place = cells.getPlace();
    const std::vector<int> articles = player()->getBeltList(place);
    for (int itemTplId : articles) {
        const auto found = firstOfTemplate.find(itemTplId);
        const ItemData* item = found == firstOfTemplate.end() ? nullptr : found->second;
        const int count = item ? item->getPlace(place) : 0;
        if (count > 0)
            cells.putItemInFirstEmpty(*item, count, std::string(), 0.f);
        else if (!inFight)
            cells.putTemplateInFirstEmpty(itemTplId, 0);
    }
}

// Rebuilds both belts from the stored lists. With autoAdd it also takes up bag items that are
// placed in a belt but missing from its list, appends them to the list and stores it. Visibility,
// usability, gauges and layout follow from the new cells.
void GUIBottomPanel::refreshBelts(bool autoAdd) {
    logCall("refreshBelts", arg(autoAdd));
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const bool inFight = gui && gui->isInFight();
    UserVO* user = player();
    m_beltCells->resetCells();
    m_moroksCells->resetCells();
    // The bag and the belt lists may each hold thousands: each template is looked up once.
    const std::unordered_map<int, const ItemData*> firstOfTemplate = user->getBag().firstByTemplate();
    fillBelt(*m_beltCells, inFight, firstOfTemplate);
    fillBelt(*m_moroksCells, inFight, firstOfTemplate);

    if (autoAdd) {
        const std::string beltPlace = m_beltCells->getPlace();
        // The templates on each list; a name that is no belt has no list, and takes every item.
        const bool beltListed = UserVO::isBeltName(beltPlace);
        const std::vector<int>& beltList = user->getBeltList(beltPlace);
        const std::vector<int>& moroksList = user->getBeltList("moroksBelt");
        // Copies of the lists, taken because appendToBelt may change the originals while the loop
        // runs.
        std::unordered_set<int> onBeltList(beltList.begin(), beltList.end());
        std::unordered_set<int> onMoroksList(moroksList.begin(), moroksList.end());
        if (!beltListed) onBeltList.clear();
        bool appended = false;
        for (const auto& entry : user->getBag().getItems()) {
            const ItemData& item = entry.second;
            const int tpl = item.getItemTplId();
            const int onBelt = item.getPlace(beltPlace);
            const int onMoroks = item.getPlace("moroksBelt");
            // insert both tests and marks. With two stacks of template 7 that is not on the list,
            // the first one is appended and the second finds the template already there, so it
            // gets no second cell.
            if (onBelt > 0 && (!beltListed || onBeltList.insert(tpl).second)) {
                user->appendToBelt(tpl, beltPlace);
                m_beltCells->putItemInFirstEmpty(item, onBelt, std::string(), 0.f);
                appended = true;
            } else if (onMoroks > 0 && onMoroksList.insert(tpl).second) {
                user->appendToBelt(tpl, "moroksBelt");
                m_moroksCells->putItemInFirstEmpty(item, onMoroks, std::string(), 0.f);
                appended = true;
            }
        }
        // Stored once after the loop, however many templates were added, and not at all when
        // nothing changed.
        if (appended) {
            user->storeSlotList(beltPlace);
            user->storeSlotList("moroksBelt");
        }
    }

    const int filled = m_moroksCells->countFilledCells();
    const int size = user->getSkill("moroksBeltSize");
    // Outside a fight the skill decides, in a fight the contents: with size 5 and no filled cell,
    // the bar shows outside a fight, ready to be filled, and is hidden during one.
    const bool hidden = (!inFight && size < 1) || (inFight && filled < 1);
    m_moroksList->setVisible(!hidden);
    m_rightSlider->setVisible(!hidden);
    m_moroksProgress->setVisible(!hidden && m_progressShown);

    m_beltCells->updateUsability();
    m_moroksCells->updateUsability();
    m_linkedCells->updateUsability();
    m_shopButton->updateAccess();
    // Must follow the visibility changes above, as the layout it triggers gives the second belt
    // room only while its list is visible.
    updateBeltProgress();
    // Whoever asked for the refresh, the request waiting for update is met as well.
    m_needsRefresh = false;
}

// Unlike the belts, this bar counts what lies in the bag, and a template with none left keeps its
// cell with count 0 even during a fight.
void GUIBottomPanel::refreshLinked() {
    logCall("refreshLinked");
    const std::string place = m_linkedCells->getPlace();
    m_linkedSwitcher->setPlace(place);
    m_linkedCells->resetCells();
    const std::unordered_map<int, const ItemData*> firstOfTemplate = player()->getBag().firstByTemplate();
    const std::vector<int> articles = player()->getLinkedList(place);
    for (int itemTplId : articles) {
        const auto found = firstOfTemplate.find(itemTplId);
        const ItemData* item = found == firstOfTemplate.end() ? nullptr : found->second;
        const int count = item ? item->getPlace("bag") : 0;
        if (count > 0)
            m_linkedCells->putItemInFirstEmpty(*item, count, std::string(), 0.f);
        else
            m_linkedCells->putTemplateInFirstEmpty(itemTplId, 0);
    }
    m_linkedCells->updateUsability();
    m_linkedCells->refreshCells();
}

// Re-evaluates the existing cells and the store's access without refilling anything, for events
// that change what may be used but not what is carried.
void GUIBottomPanel::refreshCellStates() {
    m_beltCells->updateUsability();
    m_moroksCells->updateUsability();
    m_linkedCells->updateUsability();
    m_shopButton->updateAccess();
}

void GUIBottomPanel::refreshLinkedIndicators() {
    logCall("refreshLinkedIndicators");
    m_linkedCells->refreshCells();
}

void GUIBottomPanel::setBeltPlace(const std::string& belt) {
    logCall("setBeltPlace", belt);
    // The place comes first: the refill reads it back to choose the list. The view then returns to
    // the first cell, and the hot keys are applied again to the refilled bar.
    m_beltCells->setPlace(belt);
    m_beltList->scrollTo(0);
    refreshBelts(true);
    applyHotkeyModifiers();
}

void GUIBottomPanel::setLinkedPlace(const std::string& place) {
    logCall("setLinkedPlace", place);
    // As with the belt, the new place has to be set before the refill, which looks up the list and
    // the switcher's picture by it.
    m_linkedCells->setPlace(place);
    m_linkedList->scrollTo(0);
    refreshLinked();
    applyHotkeyModifiers();
}

// The switcher's visibility changes the left edge that layoutSliders works from, so the layout
// comes last. The second gauge keeps its former value when the skill gives no size.
void GUIBottomPanel::updateBeltProgress() {
    UserVO* user = player();
    m_beltProgress->setProgress(m_beltCells->totalWeight(), user->getSkill("beltSize"));
    m_beltSwitcher->setPlace(m_beltCells->getPlace());
    m_beltSwitcher->setVisible(Utils::serverInt(user->getAttr("addBelt")) != 0);
    const int moroksSize = user->getSkill("moroksBeltSize");
    if (moroksSize > 0) m_moroksProgress->setProgress(m_moroksCells->totalWeight(), moroksSize);
    // The left slider is placed first, since the right one is snapped and limited relative to it.
    layoutSliders(m_leftSlider, false, false);
    layoutSliders(m_rightSlider, false, false);
}

int GUIBottomPanel::getBeltUsedWeight() const {
    return m_beltCells->totalWeight();
}

int GUIBottomPanel::getMoroksUsedWeight() const {
    return m_moroksCells->totalWeight();
}

int GUIBottomPanel::getBeltItemCount() const {
    return countItems(*m_beltCells);
}

int GUIBottomPanel::getMoroksBeltItemCount() const {
    return countItems(*m_moroksCells);
}

// ---- sliders ------------------------------------------------------------------------------------

void GUIBottomPanel::moveSlider(GUISpriteButton& slider, int x) {
    // Takes the slider's left edge, the same measure as getLeft, although the constructor places
    // sliders by their centre.
    slider.setPosition(x, slider.getBottom(), kAlignDefault);
}

// Keeps one cell free on both sides of the right slider. With a width of 1000, a right edge of
// 100, a slider of 20 and cells of 60, its left may reach 820; with the left slider ending at 320,
// it may not go below 380. The upper limit is tested first and wins when the strip is too narrow
// for both.
void GUIBottomPanel::clampRightSlider(int rightEdge) {
    const float maxLeft =
        static_cast<float>(getWidth() - rightEdge - m_rightSlider->getWidth()) - m_cellWidth;
    const float minLeft =
        static_cast<float>(m_leftSlider->getLeft() + m_leftSlider->getWidth()) + m_cellWidth;
    if (static_cast<float>(m_rightSlider->getLeft()) > maxLeft)
        moveSlider(*m_rightSlider, static_cast<int>(maxLeft));
    else if (static_cast<float>(m_rightSlider->getLeft()) < minLeft)
        moveSlider(*m_rightSlider, static_cast<int>(minLeft));
}

// Places one slider, then resizes all the bars around both. While dragging, the slider is merely
// kept within its limits so that it follows the pointer; otherwise it also snaps to whole cells.
// Positions are saved when store is set and the slider is not being dragged.
void GUIBottomPanel::layoutSliders(const std::shared_ptr<GUISpriteButton>& slider, bool dragging,
                                   bool store) {
    if (!slider) return;
    const bool snap = !dragging;
    int leftEdge = 0;
    // The same overlap of S(8) as in the switcher's position, so the belt begins where the button
    // and switcher end.
    if (m_chatButton && m_chatButton->isVisible()) leftEdge = m_chatButton->getWidth() - Gui::Units::S(8.f);
    if (m_beltSwitcher && m_beltSwitcher->isVisible()) leftEdge += m_beltSwitcher->getWidth();
    m_beltProgress->setPosition(leftEdge, getHeight(), kAlignDefault);
    int rightEdge = m_shopButton && m_shopButton->isVisible() ? m_shopButton->getWidth() : 0;
    if (m_linkedSwitcher && m_linkedSwitcher->isVisible()) rightEdge += m_linkedSwitcher->getWidth();
    // A missing cell image must not divide by zero.
    const int w = std::max(1, static_cast<int>(m_cellWidth));
    // Rounds an offset to the nearest multiple of the cell width, a half going up. With cells of
    // 60 and origin 100, offset 130 leaves 10 and gives 220, while offset 150 leaves 30 and gives
    // 280.
    auto snapped = [&](int origin, int offset) {
        const int r = offset % w;
        if (r == 0) return origin + offset;
        return m_cellWidth * 0.5f > static_cast<float>(r) ? origin + w * (offset / w)
                                                          : origin + w * (offset / w + 1);
    };

    if (slider == m_leftSlider) {
        const float left = static_cast<float>(m_leftSlider->getLeft());
        const int leftW = m_leftSlider->getWidth();
        // At least one belt cell stays visible. The upper limit depends on the neighbour: the
        // right slider while it is shown, otherwise the group at the right end.
        if (static_cast<float>(leftEdge) + m_cellWidth > left) {
            moveSlider(*m_leftSlider, static_cast<int>(static_cast<float>(leftEdge) + m_cellWidth));
        } else if (m_rightSlider->isVisible()) {
            const float limit = static_cast<float>(m_rightSlider->getLeft() - leftW) - m_cellWidth;
            if (left > limit) moveSlider(*m_leftSlider, static_cast<int>(limit));
        } else {
            const float limit = static_cast<float>(getWidth() - rightEdge - leftW) - m_cellWidth;
            if (left > limit) moveSlider(*m_leftSlider, static_cast<int>(limit));
        }
        // Measured from the belt's own left edge, so that the belt shows whole cells.
        if (snap) moveSlider(*m_leftSlider, snapped(leftEdge, m_leftSlider->getLeft() - leftEdge));
        // The gauge gets the width of the belt below it and drops its labels when that is short.
        m_beltProgress->relayout(static_cast<float>(m_leftSlider->getLeft() - leftEdge));
    } else if (slider == m_rightSlider) {
        clampRightSlider(rightEdge);
        if (snap) {
            const int m = m_leftSlider->getLeft() + m_leftSlider->getWidth();
            moveSlider(*m_rightSlider, snapped(m, m_rightSlider->getLeft() - m));
            // Snapping may round past the limit: from 320 with cells of 60, a position of 850
            // becomes 860. If 850 was the maximum, this brings the slider back.
            clampRightSlider(rightEdge);
        }
    }

    const int cellHeight = static_cast<int>(m_cellHeight);
    const int half = getHeight() / 2;
    // From here on the work is the same for either slider, since moving one changes the bars on
    // both of its sides.
    const int leftEnd = m_leftSlider->getLeft() + m_leftSlider->getWidth();
    m_beltList->setSize(m_leftSlider->getLeft() - leftEdge, cellHeight);
    m_beltList->setPosition(leftEdge, half, kLeftMiddle);
    const bool moroks = m_moroksList->isVisible();
    if (moroks) {
        const int width2 = m_rightSlider->getLeft() - leftEnd;
        m_moroksList->setSize(width2, cellHeight);
        m_moroksList->setPosition(leftEnd, half, kLeftMiddle);
        m_moroksProgress->setPosition(leftEnd, getHeight(), kAlignDefault);
        m_moroksProgress->relayout(static_cast<float>(width2));
    }
    // The quick-access bar begins after the last visible slider and takes the room up to the
    // right-hand buttons.
    const GUISpriteButton& last = moroks ? *m_rightSlider : *m_leftSlider;
    const int lastEnd = last.getLeft() + last.getWidth();
    m_linkedList->setSize(Gui::Units::S(4.f) + getWidth() - rightEdge - lastEnd, cellHeight);
    m_linkedList->setPosition(lastEnd, half, kLeftMiddle);

    if (store && snap) {
        // Positions are saved divided by the screen scale: a left edge of 300 at scale 2 is stored
        // as 150. A scale of zero stores nothing instead of dividing by it.
        const float s = getScreenScaleFactor();
        if (s > 0.f)
            player()->setBottomPanelSliders(
                static_cast<int>(static_cast<float>(m_leftSlider->getLeft()) / s),
                static_cast<int>(static_cast<float>(m_rightSlider->getLeft()) / s));
    }
}

// Both values must be positive, or the present layout stays. Both sliders are moved before the
// first layout, because the left one's limit depends on where the right one stands.
void GUIBottomPanel::setSliders(int left, int right) {
    logCall("setSliders", arg(left) + "," + arg(right));
    if (left <= 0 || right <= 0) return;
    moveSlider(*m_leftSlider, left);
    moveSlider(*m_rightSlider, right);
    layoutSliders(m_leftSlider, false, false);
    layoutSliders(m_rightSlider, false, false);
}

// ---- switches, gauges, badge and pointer --------------------------------------------------------

void GUIBottomPanel::setProgressShown(bool shown) {
    logCall("setProgressShown", arg(shown));
    // Remembered for refreshBelts, which may show the second belt later and then decides by this
    // flag whether its gauge appears.
    m_progressShown = shown;
    if (shown)
        m_beltProgress->open();
    else
        m_beltProgress->close();
    // A hidden belt's gauge is left alone here, so it does not open without its bar.
    if (m_moroksList->isVisible()) {
        if (shown)
            m_moroksProgress->open();
        else
            m_moroksProgress->close();
    }
}

// Takes the belt chosen by the fight: the number is turned into a name and made the current belt.
// The switcher is locked until kFightFinished unlocks it.
void GUIBottomPanel::setActiveBeltSrcType(int srcType) {
    m_beltSwitcher->setInteractive(false);
    player()->setCurrentBelt(World::getInstance()->getFightConstName("spellSrcType", srcType), true);
}

void GUIBottomPanel::disableBeltSwitch() {
    logCall("disableBeltSwitch");
    m_beltSwitcher->setInteractive(false);
}

// The count only decides whether the badge is there; its text is "!" for one message or for many.
// The badge is built on the first need and reused while it stays up.
void GUIBottomPanel::showChatBadge(int count) {
    if (count < 1) return hideChatBadge();
    if (!m_chatBadge) {
        m_chatBadge = GUIFrame::createAutoSized();
        m_chatBadge->setLayout(kLayoutHorizontal, 0);
        m_chatBadge->setLayoutAlign(Gui::Units::kCentre);
        m_chatBadge->setPosition(m_chatFrame->getWidth() - Gui::Units::S(36.f),
                                 m_chatFrame->getHeight() - Gui::Units::S(36.f), Gui::Units::kCentre);
        // Keeps the badge out of the horizontal layout, so it lies over the button instead of
        // taking a place beside it.
        m_chatBadge->setLayoutIgnored(true);
        m_chatFrame->addChild(m_chatBadge, 10.f);
        m_chatBadge->addChild(GUISprite::create("static/data/gui/map/exclmCircle.png"));
        m_chatBadgeLabel = GUILabel::create(std::string(), "static/data/font/normal_bold.fnt", 0, 0, false);
        m_chatBadgeLabel->setLayoutIgnored(true);
        m_chatBadgeLabel->setColor(cocos2d::ccColor3B{255, 255, 255});
        m_chatBadge->addChild(m_chatBadgeLabel);
    }
    m_chatBadgeLabel->setText("!");
    // Centred after the circle image was added, because the auto-sized badge takes its size from
    // that image.
    m_chatBadgeLabel->setPosition(m_chatBadge->getWidth() / 2, m_chatBadge->getHeight() / 2, Gui::Units::kCentre);
}

void GUIBottomPanel::hideChatBadge() {
    if (m_chatBadge) m_chatFrame->removeChild(m_chatBadge, true);
    // Both pointers are dropped together, as showChatBadge tests the badge alone before it uses
    // the label.
    m_chatBadge.reset();
    m_chatBadgeLabel.reset();
}

// Targets of other kinds are ignored and leave the present icon. An empty status falls back to
// "mouse".
void GUIBottomPanel::showStoreTarget(const TargetObjectVO& target) {
    if (target.getSubType() != "buyInStore") return;
    m_shopButton->showFollowIcon(target.getStatus().empty() ? std::string("mouse") : target.getStatus());
}

void GUIBottomPanel::clearStoreTarget() {
    m_shopButton->showFollowIcon(std::string());
}

void GUIBottomPanel::onChatClicked() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    std::shared_ptr<GUIChatPanel> chat = gui ? gui->getChatPanel() : nullptr;
    if (!chat) return;
    if (chat->isOpen()) {
        // During a fight an open chat stays open. In the other cases the new state is saved with
        // the player.
        if (gui->isInFight()) return;
        closeModule("chat");
        player()->setChatState(false);
    } else {
        openModule("chat", EventParams());
        player()->setChatState(true);
    }
}

// ---- hot keys -----------------------------------------------------------------------------------

void GUIBottomPanel::applyHotkeyModifiers() {
    m_linkedCells->setHotkeysVisible(!m_ctrlHeld && !m_shiftHeld && !m_altHeld);
    m_beltCells->setHotkeysVisible(m_ctrlHeld);
    m_moroksCells->setHotkeysVisible(m_shiftHeld);
}

void GUIBottomPanel::onKey(int eventId, const EventParams& params) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (gui && !gui->areHotkeysAllowed()) return;
    auto found = params.find("event");
    // The pointer form of any_cast gives null when the value has another type, instead of
    // throwing.
    const SDL_Event* event = found == params.end() ? nullptr : boost::any_cast<SDL_Event>(&found->second);
    if (!event) return;
    const bool down = eventId == BusEvent::kKeyDown;
    bool* held = nullptr;
    switch (event->key.keysym.scancode) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            held = &m_ctrlHeld;
            break;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            held = &m_shiftHeld;
            break;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            held = &m_altHeld;
            break;
        default:
            break;
    }
    if (held) {
        // One modifier counts at a time: pressing Shift while Ctrl is held switches to Shift
        // alone, and releasing a modifier clears all three and returns to the quick-access bar.
        m_ctrlHeld = m_shiftHeld = m_altHeld = false;
        *held = down;
        applyHotkeyModifiers();
        return;
    }
    // One stroke uses an item once: the release does not repeat the press.
    if (!down) return;
    // The first bar with visible keys takes the stroke and the search ends, so a key is not used
    // in two bars. With Alt held none matches, and the stroke does nothing.
    for (GUIItemCells* cells : {m_linkedCells.get(), m_beltCells.get(), m_moroksCells.get()})
        if (cells->areHotkeysVisible()) {
            cells->activateByHotkey(event->key.keysym.sym);
            return;
        }
}

// ---- events -------------------------------------------------------------------------------------

void GUIBottomPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    FightModel* fight = FightModel::getInstance();
    // The sender separates the two sources: the fight model's events are handled here, those of
    // the bus in the other branch.
    if (sender == fight) {
        switch (eventId) {
            case BusEvent::kFightActiveBeltSrcType: {
                auto it = params.find("activeBeltSrcType");
                const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
                if (value) setActiveBeltSrcType(*value);
                break;
            }
            case BusEvent::kFightStateRead:
                // A fight state without the player, or with source type 0, leaves the belt and its
                // switcher as they are.
                if (auto me = fight->getMyUser())
                    if (me->getActiveBeltSrcType() != 0) setActiveBeltSrcType(me->getActiveBeltSrcType());
                break;
            case BusEvent::kFightFinished:
                // Undoes the lock set by setActiveBeltSrcType or disableBeltSwitch.
                m_beltSwitcher->setInteractive(true);
                refreshCellStates();
                m_linkedCells->hidePointerAt(0);
                break;
            case BusEvent::kFightItemStatus:
                refreshCellStates();
                break;
            default:
                break;
        }
    } else {
        switch (eventId) {
            case BusEvent::kKeyDown:
            case BusEvent::kKeyUp:
                onKey(eventId, params);
                break;
            case BusEvent::kQuickItemInfoOpened:
                m_linkedCells->hidePointerAt(0);
                break;
            case BusEvent::kUserInfoApplied:
                refreshCellStates();
                break;
            case BusEvent::kLevelChanged: {
                const int minLevel =
                    World::getInstance()->getSettings().m_fields.getInt(kSettingsMinLevelForLinkPresets);
                // A minimum level of 0 in the settings turns the second quick-access preset off
                // for everyone.
                const bool hide = minLevel == 0 || player()->getLevel() < minLevel;
                // True exactly when the visibility has to flip. The layout is repeated then,
                // because the switcher takes its width from the right-hand end.
                if (hide == m_linkedSwitcher->isVisible()) {
                    m_linkedSwitcher->setVisible(!hide);
                    layoutSliders(m_leftSlider, false, false);
                    layoutSliders(m_rightSlider, false, false);
                }
                break;
            }
            case BusEvent::kBeltListsChanged:
                // The lists are taken as they stand. With true, a template just removed from a
                // list would be appended again while its items are still placed in the belt.
                refreshBelts(false);
                break;
            case BusEvent::kBagItemChanged:
            case BusEvent::kBagItemDropped:
                // Single changes can come in bursts, so they set a flag, and update does one
                // refresh for all of them.
                m_needsRefresh = true;
                break;
            case BusEvent::kBagItemsChanged:
                refreshBelts(true);
                break;
            default:
                break;
        }
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUIBottomPanel::update(float dt) {
    if (m_needsRefresh) refreshBelts(true);
    RecordableFrame::update(dt);
}

// Drag events pass store as well, but layoutSliders saves only when it snaps, so the player's
// record is written on release and not at every step of the drag.
void GUIBottomPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                   const UiEventPoint& /*point*/) {
    if (!sender) return;
    if (sender == m_leftSlider.get() || sender == m_rightSlider.get()) {
        const std::shared_ptr<GUISpriteButton>& slider =
            sender == m_leftSlider.get() ? m_leftSlider : m_rightSlider;
        if (code == kUiDragged)
            layoutSliders(slider, true, true);
        else if (code == kUiReleased)
            layoutSliders(slider, false, true);
    } else if (sender == m_chatButton.get() && code == kUiClicked) {
        onChatClicked();
    }
}
