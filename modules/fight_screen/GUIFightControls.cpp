/*
 * Assembles the stands, spell bars, round timer, state buttons and one fighter control, and
 * switches them as the turn passes. build creates the parts, places them and starts listening;
 * createControl then chooses a control class for the current fighter and binds it to the bars of
 * m_stands, so build belongs first. After that onEvent turns the fight model's events into calls
 * that activate or deactivate the control and drive the timer and stances. Whether m_mobilePanel
 * exists decides between the column and the row arrangement.
 */
#include "modules/fight_screen/GUIFightControls.h"

#include <boost/any.hpp>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/fight_screen/GUIDragonformControl.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightDragonControl.h"
#include "modules/fight_screen/GUIFightPersControl.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/GUIFightStands.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "modules/fight_screen/GUIStateButtonsPad.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
using Gui::Units::S;

namespace controls {

// The player's turn states.
constexpr int kAttackWait = 26;
constexpr int kAttackNow = 27;
constexpr int kOppWait = 33;
// The timer of a turn the player waits through: shown whole, as any dimming puts its caption under
// 4.5:1 on the arena.
constexpr float kWaitingTimerOpacity = 1.f;

constexpr std::uint32_t kCentreXBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33
constexpr std::uint32_t kCentreXTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;        // 17
constexpr std::uint32_t kLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;              // 20
constexpr std::uint32_t kRightTop = GUIWidget::kAlignRight | GUIWidget::kAlignTop;            // 24

// One list serves both adding and removing, so the two cannot drift apart. Each id here has its
// case in onEvent, and a new one needs both.
constexpr int kEvents[] = {BusEvent::kFightOwnModeSet,          BusEvent::kFightTurnOver,
                           BusEvent::kFightOwnDuelChanged,      BusEvent::kFightAction,
                           BusEvent::kFightTurnAfterPairChange, BusEvent::kFightPairsChanged,
                           BusEvent::kFightResultsHanded};

}  // namespace controls
}  // namespace

GUIFightControls::GUIFightControls() = default;

// The control is shared with the state buttons and its parent, so it is detached explicitly rather
// than left to its own destructor, which may run later.
GUIFightControls::~GUIFightControls() {
    listen(false);
    if (m_control) m_control->detach();
}

// Gives back controls that still need build for their parts and createControl for the fighter's
// buttons.
std::shared_ptr<GUIFightControls> GUIFightControls::create(int width, int height) {
    auto controls = std::make_shared<GUIFightControls>();
    controls->setSize(width, height);
    controls->init();
    return controls;
}

// Without a world, a user or the setting itself the answer is false, which gives the arrangement
// with two spell bars.
bool GUIFightControls::isMobileFightUi() {
    World* world = World::getInstance();
    if (!world) return false;
    const UserVO* user = world->getUserVO();
    if (!user) return false;
    const core::Amf& settings = user->getGlobalSettings();
    return settings.hasKey("mobileFightUi") && settings.get("mobileFightUi").toBool();
}

void GUIFightControls::listen(bool on) {
    // Makes repeated calls harmless: a second build does not register the listeners twice.
    if (on == m_listening) return;
    FightModel* fight = FightModel::getInstance();
    for (int id : controls::kEvents) {
        if (on)
            fight->addListener(id, this);
        else
            fight->removeListener(id, this);
    }
    m_listening = on;
}

// Each part is created only if it is missing, so the method can run again after clear or on a set
// that is already built.
void GUIFightControls::build() {
    const bool mobile = isMobileFightUi();
    if (!m_stands) {
        m_stands = GUIFightStands::create();
        addChild(m_stands, 0.f);
    }
    // The pad takes its width from the stands and becomes their child, so the stands must exist by
    // now. It is left out of their layout and placed by hand in layout.
    if (!m_stateButtons) {
        m_stateButtons = GUIStateButtonsPad::create(m_stands->getPadWidth());
        m_stateButtons->setLayoutIgnored(true);
        m_stands->addChild(m_stateButtons, 0.f);
    }
    if (!m_spellsBar) {
        m_spellsBar = GUIFightSpellsBar::create();
        addChild(m_spellsBar, 0.f);
    }
    // The second spell bar and the mobile panel both belong at the right edge, so the setting
    // picks one of them.
    if (!mobile && !m_spellsBar2) {
        m_spellsBar2 = GUIFightSpellsBar::create();
        addChild(m_spellsBar2, 0.f);
    }
    if (!m_roundTime) {
        m_roundTime = GUIRoundTime::create();
        m_roundTime->updateFightState();
        m_roundTime->updateStats();
        addChild(m_roundTime, 0.f);
    }
    if (mobile && !m_mobilePanel) {
        m_mobilePanel = GUIListPanel::create(false, false);
        // Starts empty at size zero; createControl fits it to the control once that has been
        // added.
        m_mobilePanel->setSize(0, 0);
        m_mobilePanel->setContentAlign(kAlignCenterX | kAlignCenterY);
        addChild(m_mobilePanel, 0.f);
    }
    // Placement needs the parts created above, and listening starts last so that no event meets a
    // half-built set.
    layout(getWidth(), getHeight());
    listen(true);
}

void GUIFightControls::layout(int width, int height) {
    GUIFrame::setSize(width, height);
    if (m_stands) m_stands->setPosition(width / 2, -S(2.f), controls::kCentreXBottom);
    if (m_stands && m_stateButtons)
        m_stateButtons->setPosition(m_stands->getWidth() / 2, m_stands->getHeight(),
                                    controls::kCentreXBottom);
    // The strip left on either side of a middle S(1000) wide: an inner width of 1600 with S(1000)
    // equal to 1000 leaves 300 for each bar. It is kept in a member because createControl passes
    // it on when filling the spells.
    m_spellsBarOffset = (getInnerWidth() - S(1000.f)) / 2;
    const int barHeight = getInnerHeight() - S(180.f);
    // Vertical positions count up from the bottom. With a height of 768, no padding and S(180)
    // equal to 180, the bar's top is at 588 and its height is 588, so it reaches down to the
    // bottom edge.
    const int barTop = height - getPaddingTop() - S(180.f);
    if (m_spellsBar) {
        m_spellsBar->setHeight(barHeight);
        m_spellsBar->setAvailableWidth(m_spellsBarOffset);
        m_spellsBar->setPosition(0, barTop, controls::kLeftTop);
    }
    if (m_spellsBar2) {
        m_spellsBar2->setHeight(barHeight);
        m_spellsBar2->setAvailableWidth(m_spellsBarOffset);
        m_spellsBar2->setPosition(width, barTop, controls::kRightTop);
    }
    if (m_roundTime) m_roundTime->setPosition(width / 2, height - S(10.f), controls::kCentreXTop);
    if (m_mobilePanel) {
        m_mobilePanel->setPosition(width, barTop, controls::kRightTop);
        m_mobilePanel->setHeight(barHeight);
    }
    // Inside the mobile panel the control sizes itself and the panel places it, so it is moved
    // here only in the row arrangement.
    if (m_control && !m_mobilePanel) {
        m_control->resize(getInnerWidth(), S(260.f));
        m_control->setPosition(getInnerWidth() / 2, 0, controls::kCentreXBottom);
    }
}

// Replaces the control with one that suits the fighter's present form. If the model has no
// fighter, the method returns early and the former control stays.
void GUIFightControls::createControl() {
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> fighter = fight->getMyUser();
    if (!fighter) return;
    if (m_roundTime) m_roundTime->updateFightState();
    // The old control stops listening first, then the pad lets go of it, then it leaves the parent
    // it was added to. That parent is the panel whenever there is one, as at the end of this
    // method.
    if (m_control) {
        m_control->detach();
        if (m_stateButtons) m_stateButtons->setFightControl(nullptr);
        if (m_mobilePanel)
            m_mobilePanel->removeItem(m_control, true);
        else
            removeChild(m_control, true);
        m_control.reset();
    }
    // Zero for both lengths makes the base class build a self-sizing column; other values give a
    // row.
    const int width = m_mobilePanel ? 0 : getInnerWidth();
    const int height = m_mobilePanel ? 0 : S(260.f);
    const std::shared_ptr<DragonformVO>& form = fighter->getDragonform();
    // The order decides: a form with a bot template wins even if the fighter is also switched to
    // the dragon, and the person's control is what remains.
    if (form && form->getBotTplId() != 0)
        m_control = std::make_shared<GUIDragonformControl>(width, height);
    else if (fighter->isSwitchedToDragon())
        m_control = std::make_shared<GUIFightDragonControl>(width, height);
    else
        m_control = std::make_shared<GUIFightPersControl>(width, height);
    m_control->init();
    m_control->setFighter(fighter, m_stands ? m_stands->getManaBar() : nullptr,
                          m_stands ? m_stands->getRageBar() : nullptr,
                          m_stands ? m_stands->getActionPointsBar() : nullptr);
    // Makes the buttons inert without touching m_isActive; onTurnStateChanged below enables them
    // if the turn is already the player's.
    m_control->setVisible(false);
    // setFighter has just shown or hidden the rage and action-point bars, so the stands have to be
    // arranged again.
    if (m_stands) m_stands->updateLayout();
    const std::shared_ptr<FightUserVO>& self = fight->getPersUser();
    const UserVO* user = World::getInstance()->getUserVO();
    // Spells are offered only while the controlled fighter is the player's own character and the
    // user's trend is not 0; otherwise both bars are emptied, so none remain from an earlier
    // control.
    if (self && fighter->getId() == self->getId() && user && user->getTrend() != 0) {
        if (m_spellsBar2) {
            // Two bars are filled with 1 and -1, a bar standing alone with 0.
            if (m_spellsBar) m_spellsBar->fillSpells(1, m_spellsBarOffset);
            m_spellsBar2->fillSpells(-1, m_spellsBarOffset);
        } else if (m_spellsBar) {
            m_spellsBar->fillSpells(0, m_spellsBarOffset);
        }
    } else {
        if (m_spellsBar) m_spellsBar->clearSpells();
        if (m_spellsBar2) m_spellsBar2->clearSpells();
    }
    if (m_stateButtons) {
        m_stateButtons->setFightControl(m_control);
        m_stateButtons->setContentVisible(false);
    }
    if (m_mobilePanel) {
        m_mobilePanel->addItem(m_control);
        m_mobilePanel->fitToContent(true, false);
    } else {
        m_control->setPosition(getInnerWidth() / 2, 0, controls::kCentreXBottom);
        addChild(m_control, 0.f);
    }
    if (form) {
        // A control that did not create the side buttons returns null here.
        if (std::shared_ptr<GUIDragonformButton> button = m_control->getDragonformButton())
            button->setSpellTemplate(fighter->getDirectSpellId());
    }
    // The mode may have been set before this control existed, so its event is not waited for. The
    // call needs m_control bound and added.
    onTurnStateChanged();
    // The stands may have changed size in updateLayout, so the pad is placed again from their
    // current width and height.
    if (m_stateButtons) {
        if (m_stands)
            m_stateButtons->setPosition(m_stands->getWidth() / 2, m_stands->getHeight(),
                                        controls::kCentreXBottom);
        else
            m_stateButtons->setPosition(0, 0, controls::kCentreXBottom);
    }
}

void GUIFightControls::onTurnStateChanged() {
    FightModel* fight = FightModel::getInstance();
    if (fight->isFinished()) return;
    // Hidden first, so a mode without a case of its own leaves the opponent's stance out of sight;
    // the branches that want it turn it on again.
    if (m_stands) m_stands->setOpponentStanceVisible(false);
    switch (fight->getFightMode()) {
        // The player waits but the clock keeps running, unlike kOppWait, which stops the timer and
        // keeps the stance hidden.
        case controls::kAttackWait:
            if (m_control) m_control->deactivate();
            if (m_stands) m_stands->setOpponentStanceVisible(true);
            if (m_roundTime) m_roundTime->startTimer(fight->getRemainedUntil(), controls::kWaitingTimerOpacity);
            break;
        case controls::kAttackNow:
            onOwnTurn(EventParams());
            break;
        case controls::kOppWait:
            onWaitOpponent(EventParams());
            break;
        default:
            break;
    }
}

void GUIFightControls::onOwnTurn(const EventParams& params) {
    (void)params;
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO>& fighter = fight->getMyUser();
    // Checked before anything changes: a fighter that is not active leaves the buttons, stances
    // and timer as they were.
    if (!fighter || fighter->getActive() == 0) return;
    if (m_control) {
        // The hook comes before activate so that an override can set up the buttons before they
        // become usable. The base version does nothing.
        m_control->prepareTurn();
        m_control->activate();
    }
    // activate may have swapped the attacks for the end-turn frame, which changes the height of
    // the column.
    if (m_mobilePanel) m_mobilePanel->relayout();
    // Refreshes both stances before the opponent's is shown on the next step.
    onPairChanged();
    if (m_stands) m_stands->setOpponentStanceVisible(true);
    if (m_roundTime) m_roundTime->startTimer(fight->getRemainedUntil(), 1.f);
}

void GUIFightControls::onWaitOpponent(const EventParams& params) {
    (void)params;
    if (m_stands) m_stands->setOpponentStanceVisible(false);
    if (m_control) m_control->deactivate();
    if (m_roundTime) m_roundTime->stopTimer();
}

void GUIFightControls::stopTurn() {
    // Only the opacity drops to zero here; the timer is not stopped. The next startTimer passes an
    // opacity of its own, which brings it back into view.
    if (m_roundTime) m_roundTime->setTimerOpacity(0.f);
    if (m_control) m_control->deactivate();
}

// A side without a stand is skipped, so its last stance stays in place.
void GUIFightControls::onPairChanged() {
    const std::shared_ptr<FightUserVO>& fighter = FightModel::getInstance()->getMyUser();
    if (!fighter) return;
    if (const FightStand* stand = fighter->getStand()) {
        if (m_stands) m_stands->setOwnStance(stand);
        if (m_control) m_control->onStandChanged(stand);
    }
    const std::shared_ptr<FightUserVO>& opponent = fighter->getOpponent();
    if (opponent && opponent->getStand() && m_stands) m_stands->setOpponentStance(opponent->getStand());
}

void GUIFightControls::onFightAction(const EventParams& params) {
    // Any action makes the control inert, even one whose type is missing or unknown, because the
    // type is looked at only afterwards.
    if (m_control) m_control->deactivate();
    if (!m_stateButtons) return;
    auto type = params.find("type");
    if (type == params.end()) return;
    // The cast matches std::string exactly; a value stored as another type, such as a character
    // pointer, gives null and ends the method.
    const std::string* text = boost::any_cast<std::string>(&type->second);
    if (!text) return;
    if (*text == "dragonControl") {
        // Stays 0 when the event has no dragon entry or holds something other than an int.
        int dragon = 0;
        auto it = params.find("dragon");
        if (it != params.end())
            if (const int* id = boost::any_cast<int>(&it->second)) dragon = *id;
        m_stateButtons->setDragon(dragon);
    } else if (*text == "exitFight") {
        m_stateButtons->showExitButton();
    } else if (*text == "checkForResurrection") {
        m_stateButtons->updateButtons();
    }
}

// Listening goes on after this, so events can still arrive; the handlers test each part for null
// for that reason. A later build creates the parts anew.
void GUIFightControls::clear() {
    if (m_control) m_control->detach();
    m_control.reset();
    m_stateButtons.reset();
    m_spellsBar.reset();
    m_spellsBar2.reset();
    m_mobilePanel.reset();
    m_roundTime.reset();
    m_stands.reset();
    removeAllChildren(true);
}

void GUIFightControls::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Events from other senders skip the switch, but every event is still passed on to the base
    // class.
    if (sender == FightModel::getInstance()) {
        switch (eventId) {
            case BusEvent::kFightOwnModeSet:
                onTurnStateChanged();
                break;
            case BusEvent::kFightTurnOver:
                stopTurn();
                break;
            case BusEvent::kFightOwnDuelChanged:
                onPairChanged();
                break;
            case BusEvent::kFightAction:
                onFightAction(params);
                break;
            // A second way into onOwnTurn besides the mode change, so that method must bear being
            // run twice in one turn.
            case BusEvent::kFightTurnAfterPairChange:
                onOwnTurn(params);
                break;
            case BusEvent::kFightPairsChanged:
                onWaitOpponent(params);
                break;
            case BusEvent::kFightResultsHanded:
                if (m_stateButtons) m_stateButtons->setContentVisible(false);
                break;
            default:
                break;
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}
