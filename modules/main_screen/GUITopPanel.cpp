/*
 * Builds the panel across the top of the main screen and keeps it in step with the player, the
 * fight and the sea journey. init() creates the bars, the title, the money block, the buff strips
 * and the wing with the battle buttons, then subscribes to events. Later changes come through
 * onEvent() and through the setters for fight mode, journey mode and the action target. These
 * three pieces of state are shared: whenever one changes, updateActionPointer() decides anew
 * whether the pointer shows and where it stands.
 */
#include "modules/main_screen/GUITopPanel.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kAreaTitle = 25;              // "areas" "title"
constexpr PropertyBag::Field kGraphPointTitle = 2;         // "fightGraphPoints" "title"
constexpr PropertyBag::Field kDefaultFightGraphPoint = 0;  // FightSettings "defaultFightGraphPoint"
constexpr PropertyBag::Field kQueueFlag = 1;               // the player's queue entry's flag

const char* const kTopTileset = "static/data/gui/tilesets/toppanel2/top_top_";
const char* const kMiddleTileset = "static/data/gui/tilesets/toppanel2/top_middle_";
const char* const kRightPanelImage = "static/data/gui/toppanel/right_panel.png";
const char* const kRightWingImage = "static/data/gui/toppanel/right_wing.png";
const cocos2d::ccColor3B kAreaTextColour{230, 192, 140};

// May be null, and every caller here tests for that.
UserVO* user() {
    return World::getInstance()->getUserVO();
}

// The shared pointer keeps the main screen alive while the caller uses it. It may be empty, so
// callers test it or fall back to the window's size.
std::shared_ptr<MainGUI> mainGui() {
    return World::getInstance()->getMainGUI();
}

/// The tileset's border heights; 0 without the tileset.
int bordersHeight(const std::shared_ptr<Tileset>& tileset) {
    return tileset ? tileset->getTopBorder() + tileset->getBottomBorder() : 0;
}

}  // namespace

// ---- the location title ---------------------------------------------------------------------

GUITopArea::GUITopArea(int width) : GUIFrame(width, 0) {
    // Two labels share the row and applyFightMode() shows one at a time. Only the location label
    // gets a target, so the fight title does not react to clicks here.
    setLayout(kLayoutHorizontal, 0);
    setAutoHeight(true);
    auto makeLabel = [this] {
        auto label = GUILabel::create(std::string(), Gui::getNormalBoldFontPath(), getInnerWidth(), 1, true);
        label->setColor(kAreaTextColour);
        label->setAltText(localize("Текущее местонахождение"), true);
        return label;
    };
    m_locationLabel = makeLabel();
    m_locationLabel->setTarget(this, 0);
    m_fightLabel = makeLabel();
    m_fightLabel->setVisible(false);
    addChild(m_locationLabel);
    addChild(m_fightLabel);
}

GUITopArea::~GUITopArea() = default;

// The map opens only when the main screen exists and grants access to the module.
void GUITopArea::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender || sender != m_locationLabel.get()) return;
    std::shared_ptr<MainGUI> gui = mainGui();
    if (gui && gui->checkModuleAccess("map", localize("Карта"), 0)) openModule("map", EventParams());
}

// The width and line arguments repeat those of the label's creation, so a new text is fitted by
// the same limits. The frame's height follows its content, hence the new layout after each change.
void GUITopArea::showText(GUILabel& label, const std::string& text) {
    label.setText(text, getInnerWidth(), 1, true);
    updateLayout();
}

// An unknown area leaves the previous title standing.
void GUITopArea::showAreaTitle(int areaId) {
    const auto* area = World::getInstance()->getArea(areaId);
    if (!area) return;
    showText(*m_locationLabel, area->m_fields.getString(kAreaTitle));
}

// Picks the most specific title there is: the fight's graph point if it is not the default one,
// then the arena's area, then the fight's area. For example, with point 5 as the default, a fight
// on point 5 with arena area 0 shows the title of its plain area.
void GUITopArea::updateFightTitle() {
    FightModel* fight = FightModel::getInstance();
    if (!fight) return;
    World* world = World::getInstance();
    std::string text;
    const int pointId = fight->getGraphPointId();
    const auto& settings = world->getFightSettings().m_fields;
    // Without the setting the default point is 0.
    const int defaultPoint =
        settings.count(kDefaultFightGraphPoint) ? settings.getInt(kDefaultFightGraphPoint) : 0;
    if (pointId != defaultPoint) {
        if (const auto* point = world->getFightGraphPoint(pointId))
            text = point->m_fields.getString(kGraphPointTitle);
    }
    // Reached for the default point, for an unknown point and for a point with an empty title
    // alike.
    if (text.empty()) {
        const int areaId = fight->getArenaAreaId() != 0 ? fight->getArenaAreaId() : fight->getAreaId();
        if (const auto* area = world->getArea(areaId)) text = area->m_fields.getString(kAreaTitle);
    }
    // The text is set even when nothing was found, so the title of an earlier fight does not
    // linger.
    showText(*m_fightLabel, text);
}

// ---- one money display ----------------------------------------------------------------------

GUITopMoney::GUITopMoney(bool real) : m_real(real) {
    // One class serves both currencies; m_real decides which balance update() reads.
    setLayout(kLayoutHorizontal, 0);
    setAutoWidth(true);
    setAutoHeight(true);
    m_display = GUIMoney::create(true, false, nullptr);
    // The bar's light right block: the light figures stand on their own plate.
    m_display->addPlate();
    addChild(m_display, 1.f);
}

GUITopMoney::~GUITopMoney() = default;

// Without a player the last figures stay. The frame sizes itself to the display, so it is laid out
// again after the figures change.
void GUITopMoney::update() {
    UserVO* vo = user();
    if (!vo || !m_display) return;
    if (m_real)
        m_display->setReal(vo->getReal());
    else
        m_display->setMoney(vo->getMoney(), true);
    updateLayout();
}

// ---- the panel ------------------------------------------------------------------------------

GUITopPanel::GUITopPanel() : RecordableWindow<GUIFrame>("GUITopPanel") {
    setName("GUITopPanel");
}

GUITopPanel::~GUITopPanel() = default;

// The order of the steps matters, as later parts measure earlier ones. The middle bar's padding
// needs the widths of the portrait panel and the right block, the wing's position needs the
// heights of both bars and of the laid out panel, and the indicators need the right panel's width.
// Subscribing comes last, so that events find the widgets in place.
void GUITopPanel::init() {
    RecordableWindow<GUIFrame>::init();
    // 1: the panel ignores input, its bars take it.
    std::shared_ptr<MainGUI> gui = mainGui();
    const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
    // Without a main screen the panel spans the director's window.
    const int width = gui ? gui->getWidth() : static_cast<int>(win.width);
    const int height = gui ? gui->getHeight() : static_cast<int>(win.height);
    setIgnoreInput(true);
    setWidth(width);
    setAutoHeight(true);
    // The negative spacing makes neighbouring rows overlap by 8 design pixels.
    setLayout(kLayoutVertical, S(-8.f));
    setPosition(0, height - 1, kAlignLeft | kAlignTop);

    // 2: the top bar.
    m_topBar = GUIFrame::create(getInnerWidth(), 0);
    // The bar is as high as the tileset's two borders; without the tileset it keeps the height 0
    // from its creation.
    if (auto back = Tileset::create(0, kTopTileset, 8)) {
        m_topBar->setHeight(bordersHeight(back));
        m_topBar->addDecoration(back);
    }
    m_persPanel = GUIPersPanel::create();
    m_persPanel->setLayoutIgnored(true);
    m_persPanel->setPosition(0, m_topBar->getHeight(), kAlignLeft | kAlignTop);
    m_topBar->addChild(m_persPanel);
    // Stands at the edge opposite the player's portrait and starts hidden. applyFightMode() does
    // not touch its visibility.
    m_oppPanel = GUIOppPanel::create();
    m_oppPanel->setLayoutIgnored(true);
    m_oppPanel->setVisible(false);
    m_oppPanel->setPosition(m_topBar->getWidth(), m_topBar->getHeight(), kAlignRight | kAlignTop);
    m_topBar->addChild(m_oppPanel);

    m_indicators = std::make_shared<GUITopIndicators>();
    m_indicators->init();
    m_indicators->setLayoutIgnored(true);
    m_indicators->setPosition(0, m_topBar->getHeight() / 2, Gui::Units::kLeftMiddle);
    m_topBar->addChild(m_indicators);

    m_rightBlock = GUIFrame::createAutoSized();
    m_rightBlock->setLayout(kLayoutVertical, 0);
    auto rightPanel = GUISprite::create(kRightPanelImage);
    m_rightBlock->addChild(rightPanel);
    // Kept for later: the wing's position and the indicators' width are both derived from it.
    m_rightPanelWidth = rightPanel->getWidth();
    // Laid out while the image is the only child, so the size read next is the image's. The money
    // displays and the bank button are then placed by that size and stay outside the layout.
    m_rightBlock->updateLayout();
    const int blockWidth = m_rightBlock->getWidth();
    const int blockHeight = m_rightBlock->getHeight();
    m_money = std::make_shared<GUITopMoney>(false);
    m_money->init();
    m_money->setLayoutIgnored(true);
    m_money->setPosition(blockWidth / 2 - S(30.f), blockHeight - S(6.f), kAlignCenterX | kAlignTop);
    m_rightBlock->addChild(m_money);
    m_realMoney = std::make_shared<GUITopMoney>(true);
    m_realMoney->init();
    m_realMoney->setLayoutIgnored(true);
    m_realMoney->setPosition(blockWidth / 2 - S(30.f), blockHeight / 2 + S(10.f), Gui::Units::kCentre);
    m_rightBlock->addChild(m_realMoney);
    m_bankButton = GUISpriteButton::create("static/data/gui/toppanel/btn_bank.png");
    m_bankButton->setLayoutIgnored(true);
    m_bankButton->setPosition(blockWidth - 1, blockHeight - 1, kAlignRight | kAlignTop);
    m_bankButton->setAltText(localize("Кликните, чтобы приобрести игровую валюту"), true);
    // Clicks on this button go straight to the main screen under its own tag and do not pass
    // through the panel's onWidgetEvent().
    m_bankButton->setTarget(gui.get(), MainGUI::kOpenBankTag);
    m_rightBlock->addChild(m_bankButton);
    m_rightBlock->setLayoutIgnored(true);
    m_rightBlock->setPosition(m_topBar->getWidth() - 1, m_topBar->getHeight() - 1, kAlignRight | kAlignTop);
    m_topBar->addChild(m_rightBlock);

    // 3: the middle bar with the title.
    m_middleBar = GUIFrame::create(getInnerWidth(), 0);
    if (auto back = Tileset::create(0, kMiddleTileset, 8)) {
        m_middleBar->setHeight(bordersHeight(back));
        m_middleBar->addDecoration(back);
    }
    m_middleBar->setLayout(kLayoutHorizontal, 0);
    m_middleBar->setLayoutAlign(3);
    // The side paddings equal the widths of the portrait panel and the right block, so the title
    // stays between them. They must be set before the title is created, because it takes the inner
    // width that remains.
    m_middleBar->setPadding(m_persPanel->getWidth(), 0, m_rightBlock->getWidth(), 0);
    m_area = std::make_shared<GUITopArea>(m_middleBar->getInnerWidth());
    m_area->init();
    m_middleBar->addChild(m_area);

    // 4, 5: the buffs strip lowest, the top bar highest.
    m_buffsPanel = std::make_shared<GUITopBuffsPanel>(getInnerWidth());
    m_buffsPanel->init();
    addChild(m_buffsPanel, 1.f);
    addChild(m_middleBar, 3.f);
    addChild(m_topBar, 4.f);
    // The panel's height follows its rows, so it has to be laid out before the wing reads
    // getHeight().
    updateLayout();

    // 6: the wing under the right block.
    m_wing = GUIFrame::create();
    m_wing->setLayoutIgnored(true);
    m_wing->setLayout(kLayoutHorizontal, 0);
    auto wingImage = GUISprite::create(kRightWingImage);
    // The image is the wing's background: kept out of the layout, it leaves the row to the two
    // buttons. The wing therefore takes its size from the image explicitly.
    wingImage->setLayoutIgnored(true);
    m_wing->addChild(wingImage);
    m_wing->setSize(wingImage->getWidth(), wingImage->getHeight());
    m_wing->setLayoutAlign(kAlignRight | kAlignBottom);
    m_wing->setPadding(0, S(8.f), S(8.f), 0);
    // The right edge lies a third of the right panel's width inside the panel. For the top edge,
    // an unscaled panel of 160 with bars of 60 and 40 gives 160 - 60 - 40 + 33 = 93, so the wing
    // reaches up by 33 instead of starting below the summed bars.
    m_wing->setPosition(getWidth() - m_rightPanelWidth / 3,
                        getHeight() - m_topBar->getHeight() - m_middleBar->getHeight() + S(33.f),
                        kAlignRight | kAlignTop);
    m_battleButton = std::make_shared<GUIBattleButton>();
    m_battleButton->init();
    m_battleButton->setTarget(this, 0);
    m_battleButton->setPadding(0, S(-4.f), 0, 0);
    m_battleButton->setName("button_pvp");
    m_wing->addChild(m_battleButton);
    m_pveButton = GUISpriteButton::create("static/data/gui/toppanel/btn_fights.png");
    m_pveButton->setTarget(this, 0);
    m_pveButton->setName("button_pve");
    addButtonCaption(m_pveButton, localize("Бои в локации"), Gui::getNormalBoldFontPath(),
                     Gui::getNamedColor("lightYellow"), S(6.f));
    m_wing->addChild(m_pveButton);
    m_wing->updateLayout();
    // The value 2 orders the wing between the buffs strip (1) and the middle bar (3).
    addChild(m_wing, 2.f);

    // 7
    applyFightMode(false);
    layoutIndicators();

    // 8, 9: the sea-journey buttons hang below the panel.
    m_ammoButton = GUISpriteButton::create("static/data/gui/ammostore.png");
    // This button and the next stay hidden until setShipButtonsVisible() shows them.
    m_ammoButton->setVisible(false);
    m_ammoButton->setLayoutIgnored(true);
    m_ammoButton->setTarget(this, 0);
    m_ammoButton->setAltText(localize("Купить снаряды"), false);
    m_ammoButton->setPosition(S(360.f), 0, kAlignLeft | kAlignTop);
    addChild(m_ammoButton, 6.f);
    m_shipBuffsButton = GUISpriteButton::create("static/data/gui/shipBuff.png");
    m_shipBuffsButton->setVisible(false);
    m_shipBuffsButton->setLayoutIgnored(true);
    m_shipBuffsButton->setTarget(this, 0);
    m_shipBuffsButton->setAltText(localize("Эффекты"), false);
    // Follows the first button with a gap of 8: unscaled, a first button 48 wide puts this one at
    // 48 + 360 + 8 = 416.
    m_shipBuffsButton->setPosition(m_ammoButton->getWidth() + S(360.f) + S(8.f), 0, kAlignLeft | kAlignTop);
    addChild(m_shipBuffsButton, 6.f);

    // 10
    m_actionPointer = ActionPointer::create(4, scaleToScreen(2.f));
    m_actionPointer->setLayoutIgnored(true);
    m_actionPointer->setTarget(this, 0);
    // Stays hidden until updateActionPointer() finds a target that needs it.
    m_actionPointer->setVisible(false);
    addChild(m_actionPointer, 10.f);

    // 11
    listen({BusEvent::kMoneyChanged, BusEvent::kAreaChanged, BusEvent::kUserInfoApplied});
    // The fight model sends its own events rather than using the common bus, so onEvent() has to
    // tell the two senders apart.
    if (FightModel* fight = FightModel::getInstance()) fight->addListener(BusEvent::kFightUsersApplied, this);
}

void GUITopPanel::listen(std::initializer_list<int> ids) {
    for (int id : ids) Model::getInstance()->addListener(id, this);
}

void GUITopPanel::unlisten(std::initializer_list<int> ids) {
    for (int id : ids) Model::getInstance()->removeListener(id, this);
}

void GUITopPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    FightModel* fight = FightModel::getInstance();
    // The test for a null sender matters: without it a bus event sent with no sender would equal
    // an absent fight model and skip the switch below.
    if (sender && sender == fight) {
        if (eventId == BusEvent::kFightUsersApplied && m_area) m_area->updateFightTitle();
    } else {
        switch (eventId) {
            // A target and a ship count taken from the old player record no longer apply, so the
            // target is dropped and the ships are counted again.
            case BusEvent::kUserRecordReset:
                clearActionTarget();
                updateDetectedShips();
                break;
            case BusEvent::kMoneyChanged:
                if (m_realMoney) m_realMoney->update();
                if (m_money) m_money->update();
                layoutIndicators();
                break;
            case BusEvent::kUserInfoApplied:
                // The bank button pulses while the money bonus runs.
                if (m_bankButton && user())
                    m_bankButton->setPulse(user()->getMoneyBonus().getExpireTime() > getServerTime());
                break;
            case BusEvent::kAreaChanged:
                if (m_area && user()) m_area->showAreaTitle(user()->getAreaId());
                break;
            case BusEvent::kQueueListed:
            case BusEvent::kQueueDeclined:
            case BusEvent::kQueueInfoChanged:
            case BusEvent::kQueuesChanged:
            case BusEvent::kArenaWindowToggled:
            case BusEvent::kQuickBuyEffectToggled:
                // Each of these events can change the answer of actionPointerWanted(), which looks
                // at the player's queues and at the open modules.
                updateActionPointer();
                break;
            case BusEvent::kShipsDetected:
            case BusEvent::kShipsDisappeared:
                updateDetectedShips();
                break;
            default:
                break;
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// The battle button and the action pointer both come here, so the access check is the same for
// either.
void GUITopPanel::openBattles() {
    std::shared_ptr<MainGUI> gui = mainGui();
    if (gui && gui->checkModuleAccess("battles", localize("Сражения"), 0))
        openModule("battles", EventParams());
}

// The widgets that report here share the tag 0, so they are told apart by the sender's address. In
// journey mode the battle button opens the list of detected ships if there are any and the battles
// otherwise, while a click on the pointer does nothing.
void GUITopPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    const bool fromButton = m_battleButton && sender == m_battleButton.get();
    if (!m_journeyMode) {
        // The pointer also serves the quick-buy target, so its click leads to the battles only
        // when the target asks for that.
        const bool fromPointer = m_actionPointer && sender == m_actionPointer.get() &&
                                 m_actionTarget.getSubType() == "enterToBattle";
        if (fromPointer || fromButton) openBattles();
    } else if (fromButton) {
        UserVO* vo = user();
        if (vo && !vo->getDock().getDetectedShips().empty())
            openModule("detectShipsWindow", EventParams());
        else
            openBattles();
    }
    if (m_pveButton && sender == m_pveButton.get()) openModule("areaFightsDialog", EventParams());
    if (m_ammoButton && sender == m_ammoButton.get()) openModule("ammoPanel", EventParams());
    if (m_shipBuffsButton && sender == m_shipBuffsButton.get()) {
        // The ammunition panel is closed first, so the effects window replaces it.
        closeModule("ammoPanel");
        openModule("shipBuffsWindow", EventParams());
    }
}

// Changes only what is shown and does not store the mode, which lets init() use it for the
// starting state.
void GUITopPanel::applyFightMode(bool on) {
    if (m_buffsPanel) m_buffsPanel->setFightMode(on);
    if (m_wing) m_wing->setHidden(on);
    if (m_area) {
        m_area->getLocationLabel()->setVisible(!on);
        m_area->getFightLabel()->setVisible(on);
        // The title is worked out on entry as well, because the fight's users may have been
        // applied before the mode was switched.
        if (on) m_area->updateFightTitle();
    }
    if (m_rightBlock) m_rightBlock->setVisible(!on);
}

void GUITopPanel::setFightMode(bool on) {
    logCall("setFightMode", arg(on));
    // The flag must be stored before the last two calls: layoutIndicators() and
    // actionPointerWanted() both read it.
    m_fightMode = on;
    if (m_persPanel) m_persPanel->setInFight(on);
    applyFightMode(on);
    layoutIndicators();
    updateActionPointer();
}

void GUITopPanel::setJourneyMode(bool on) {
    m_journeyMode = on;
    // The button has to enter journey mode first, since updateDetectedShips() returns at once
    // while the button is not in it.
    if (m_battleButton) m_battleButton->setJourneyMode(on);
    if (on) {
        listen({BusEvent::kShipsDetected, BusEvent::kShipsDisappeared, BusEvent::kUserRecordReset});
        // Counts the ships at once: those detected before the subscription will not be announced
        // again by it.
        updateDetectedShips();
    } else {
        unlisten({BusEvent::kShipsDetected, BusEvent::kShipsDisappeared});
    }
    // Journey mode suppresses the pointer to the battle button and lifts that button's dimming, so
    // both are worked out again.
    updateActionPointer();
    updateBattleButtonColor();
}

void GUITopPanel::setShipButtonsVisible(bool visible) {
    logCall("setShipButtonsVisible", arg(visible));
    if (m_ammoButton) m_ammoButton->setVisible(visible);
    if (m_shipBuffsButton) m_shipBuffsButton->setVisible(visible);
}

void GUITopPanel::setActionTarget(const TargetObjectVO& target) {
    updateBattleButtonColor();
    // The target must be stored before the pointer is updated and before the events are chosen, as
    // both go by its sub-type.
    m_actionTarget = target;
    updateActionPointer();
    // A battle target depends on the player's queues and the arena window, so it follows their
    // events. Other kinds follow the quick-buy window.
    if (m_actionTarget.getSubType() == "enterToBattle")
        listen({BusEvent::kQueueListed, BusEvent::kQueueDeclined, BusEvent::kQueueInfoChanged,
                BusEvent::kQueuesChanged, BusEvent::kArenaWindowToggled});
    else
        listen({BusEvent::kQuickBuyEffectToggled});
    listen({BusEvent::kUserRecordReset});
}

// Leaves the events of both kinds of target, so it need not know which kind was set. The pointer
// is updated after the target has been replaced, or it would be judged by the old one.
void GUITopPanel::clearActionTarget() {
    unlisten({BusEvent::kQueueListed, BusEvent::kQueueDeclined, BusEvent::kQueueInfoChanged,
              BusEvent::kQueuesChanged, BusEvent::kArenaWindowToggled, BusEvent::kQuickBuyEffectToggled});
    m_actionTarget = TargetObjectVO();
    updateActionPointer();
}

// Only the tint changes, from 255 to 128, about half brightness; clicks still arrive and
// openBattles() checks access itself. In journey mode the button stays bright, because it may then
// lead to the detected ships. A missing main screen counts as access granted.
void GUITopPanel::updateBattleButtonColor() {
    if (!m_battleButton) return;
    std::shared_ptr<MainGUI> gui = mainGui();
    const bool allowed = !gui || gui->checkModuleAccess("battles", std::string(), 0);
    const std::uint8_t level = allowed || m_journeyMode ? 255 : 128;
    m_battleButton->setColor(cocos2d::ccColor3B{level, level, level});
}

int GUITopPanel::getPanelHeight(bool withoutBuffs) const {
    int height = getHeight();
    // A hidden strip is not subtracted. With a panel of 160 and a visible strip of 50 the result
    // is 110.
    if (withoutBuffs && m_buffsPanel && m_buffsPanel->isVisible()) height -= m_buffsPanel->getHeight();
    return height;
}

std::shared_ptr<GUIBuffFrame> GUITopPanel::getFightBuffFrame(bool mine) const {
    return m_buffsPanel ? m_buffsPanel->getFightBuffFrame(mine) : nullptr;
}

// Taken as the difference of the two heights, so it follows the same rule: 160 - 110 = 50 with a
// visible strip, 0 with a hidden one.
int GUITopPanel::getBuffsHeight() const {
    return getHeight() - getPanelHeight(true);
}

void GUITopPanel::setSeaJourneyShown(bool shown) {
    logCall("setSeaJourneyShown", arg(shown));
    setJourneyMode(shown);
}

void GUITopPanel::refreshBattleButton() {
    logCall("refreshBattleButton");
    updateBattleButtonColor();
}

void GUITopPanel::resetBattleButton() {
    logCall("resetBattleButton");
    // Waiting ends before the tint is set, so the button finishes with the colour that its access
    // calls for.
    if (m_battleButton) m_battleButton->stopWaiting();
    updateBattleButtonColor();
}

void GUITopPanel::refreshHighlights() {
    logCall("refreshHighlights");
    updateBattleButtonColor();
    updateActionPointer();
}

// Out of fights the right block is visible and its whole width is kept free; in fights it is
// hidden and a third is enough. With a panel of 1200 and a right panel of 240 the indicators get
// 960 out of fights and 1120 in them.
void GUITopPanel::layoutIndicators() {
    m_indicatorsWidth = getWidth() - (m_fightMode ? m_rightPanelWidth / 3 : m_rightPanelWidth);
    if (m_indicators) m_indicators->setAvailableWidth(m_indicatorsWidth);
}

// Does nothing outside journey mode. Without a player the count falls to 0, and the captions are
// redrawn from the new count.
void GUITopPanel::updateDetectedShips() {
    if (!m_battleButton || !m_battleButton->isJourneyMode()) return;
    UserVO* vo = user();
    m_battleButton->m_shipCount = vo ? static_cast<int>(vo->getDock().getDetectedShips().size()) : 0;
    m_battleButton->updateCaptions();
}

// Tells whether the action the target asks for is still to be done. A battle target is dropped in
// fights, in journey mode and while the battles module is open; a quick-buy target is dropped
// while its window is open. Any other sub-type gives no pointer.
bool GUITopPanel::actionPointerWanted() const {
    const std::string& kind = m_actionTarget.getSubType();
    std::shared_ptr<MainGUI> gui = mainGui();
    if (kind == "enterToBattle") {
        if (m_fightMode || m_journeyMode || (gui && gui->isModuleOpen("battles"))) return false;
        UserVO* vo = user();
        // A queue counts as not yet entered when its entry is missing, lacks the flag or has it
        // off. Without a player that holds for each id.
        auto missingOrOff = [vo](int id) {
            const UserQueue* queue = vo ? vo->findQueue(id) : nullptr;
            return !queue || !queue->m_fields.count(kQueueFlag) || !queue->m_fields.getBool(kQueueFlag);
        };
        // A single id takes precedence over the list. With id 0 and the list {3, 7}, the pointer
        // is wanted while either queue is off and goes away once both are on; an empty list gives
        // no pointer.
        if (m_actionTarget.getId() != 0) return missingOrOff(m_actionTarget.getId());
        for (int id : m_actionTarget.getIds())
            if (missingOrOff(id)) return true;
        return false;
    }
    if (kind == "findInVipBuffs") return !(gui && gui->isModuleOpen("quickBuyEffect"));
    return false;
}

// Safe to repeat after any change, since it derives everything from the current state. The place
// is computed only here, so if the button moves, the pointer follows at the next call.
void GUITopPanel::updateActionPointer() {
    if (!m_actionPointer) return;
    if (!actionPointerWanted()) {
        m_actionPointer->setIcon(std::string());
        m_actionPointer->stopAnimation();
        m_actionPointer->setVisible(false);
        return;
    }
    // The target's status picks the picture; an empty status gives mouseActionIcon.png.
    const std::string icon = m_actionTarget.getStatus().empty() ? "mouse" : m_actionTarget.getStatus();
    m_actionPointer->setIcon("static/data/gui/follow/" + icon + "ActionIcon.png");
    m_actionPointer->startAnimation();
    m_actionPointer->setVisible(true);
    cocos2d::CCPoint anchor;
    if (m_actionTarget.getSubType() == "enterToBattle") {
        // The middle of the button's lower edge in world coordinates. The pointer is aligned by
        // its top, so it hangs below the button.
        if (m_battleButton)
            anchor = m_battleButton->nodeToWorld(cocos2d::CCPoint(m_battleButton->getWidth() / 2.f, 0.f));
    } else if (m_buffsPanel) {
        anchor = m_buffsPanel->getQuickBuyButtonPoint();
    }
    // The anchor is a world point, while the pointer is a child of the panel and needs the panel's
    // own coordinates.
    const cocos2d::CCPoint local = worldToNode(anchor);
    m_actionPointer->setPosition(static_cast<int>(local.x), static_cast<int>(local.y),
                                 kAlignCenterX | kAlignTop);
}

void GUITopPanel::addButtonCaption(const std::shared_ptr<GUISpriteButton>& button, const std::string& text,
                                   const std::string& font, const cocos2d::ccColor3B& colour, int offset) {
    // The caption's width limit leaves 8 design pixels of the button free. A positive offset lifts
    // the caption above the button's middle, as for the location fights button.
    auto label = GUILabel::create(text, font, button->getWidth() - S(8.f), 1, false);
    label->setLineSpacing(S(-8.f));
    label->setColor(colour);
    label->setPosition(button->getWidth() / 2, button->getHeight() / 2 + offset, Gui::Units::kCentre);
    // Calls the CCNode version of addChild by name, so the label is attached as a plain node at
    // order 1, above the button's own picture.
    button->cocos2d::CCNode::addChild(label, 1);
}
