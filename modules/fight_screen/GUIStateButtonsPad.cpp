/*
 * Chooses which of three buttons the player is offered and turns clicks on them into queued fight
 * commands. Visibility has two levels: updateButtons settles the single buttons, while
 * setButtonsShown switches their common frame and gives the fight control the opposite state. The
 * choice rests on the fight model, the remembered dragon and the dragon mode flag, which setDragon
 * raises and showExitButton or the dragon's death lowers. Events from the model and from the
 * dragon repeat the choice as the fight goes on.
 */
#include "modules/fight_screen/GUIStateButtonsPad.h"

#include <list>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {
using Gui::Units::S;

namespace pad {

// Completed with a colour and an underscore in createButton, so "green" gives a prefix ending in
// "btn_center_green_".
const std::string kTilesetPrefix = "static/data/gui/tilesets/fight/btn_center_";

}  // namespace pad
}  // namespace

GUIStateButtonsPad::GUIStateButtonsPad(int width) {
    setSize(width, 0);
    setLayout(kLayoutVertical, 0);
    setAutoHeight(true);
    const int inner = width - getPaddingLeft() - getPaddingRight();
    // The frame must exist before the createButton calls below, since each of them adds its button
    // to it.
    m_buttonsFrame = GUIFrame::create(inner, 0);
    m_buttonsFrame->setLayout(kLayoutHorizontal, 0);
    m_buttonsFrame->setAutoHeight(true);
    addChild(m_buttonsFrame, 0.f);
    m_controlDragonButton = createButton("green", localizeCopy("управлять драконом"), inner);
    m_exitButton = createButton("red", localizeCopy("выйти из боя"), inner);
    m_resurrectButton = createButton("green", localizeCopy("воскреснуть"), inner);
    FightModel::getInstance()->addListener(BusEvent::kFightItemStatus, this);
    // No fight control has been set yet, so this hides the frame alone.
    setButtonsShown(false);
}

// The dragon and the buttons are shared and may outlive the pad. Unsubscribing and clearing the
// targets keeps them from calling into a destroyed object.
GUIStateButtonsPad::~GUIStateButtonsPad() {
    FightModel::getInstance()->removeListener(BusEvent::kFightItemStatus, this);
    listenToDragon(false);
    for (const auto& button : {m_controlDragonButton, m_exitButton, m_resurrectButton})
        if (button) button->setTarget(nullptr, 0);
}

std::shared_ptr<GUIStateButtonsPad> GUIStateButtonsPad::create(int width) {
    auto pad = std::make_shared<GUIStateButtonsPad>(width);
    pad->init();
    return pad;
}

// CJK labels get a narrower margin and so a wider line. Where S leaves numbers unchanged, a width
// of 400 wraps at 390 for CJK and at 370 otherwise.
int GUIStateButtonsPad::labelWrap(int width) {
    return width - (Platform::isCjkLanguage() ? S(10.f) : S(30.f));
}

std::shared_ptr<GUIFrameButton> GUIStateButtonsPad::createButton(const std::string& colour,
                                                                 const std::string& text, int width) {
    auto label = GUILabel::create(text, Gui::getSmallGradientFontPath(), labelWrap(width), 1, false);
    label->setLineSpacing(-6);
    auto button = GUIFrameButton::create();
    button->setContent(pad::kTilesetPrefix + colour + "_", label, width - S(80.f), S(4.f));
    // The qualified call runs GUIWidget's own version and bypasses any override. The button stays
    // hidden until updateButtons or a mode change shows it.
    button->GUIWidget::setVisible(false);
    button->setTarget(this, 0);
    m_buttonsFrame->addChild(button, 0.f, 0);
    return button;
}

// The new control keeps its current visibility until the next setButtonsShown call.
void GUIStateButtonsPad::setFightControl(const std::shared_ptr<GUIWidget>& control) {
    m_fightControl = control;
}

void GUIStateButtonsPad::setButtonsShown(bool shown) {
    m_buttonsFrame->GUIWidget::setVisible(shown);
    if (std::shared_ptr<GUIWidget> control = m_fightControl.lock()) control->setVisible(!shown);
}

void GUIStateButtonsPad::setContentVisible(bool visible) {
    m_buttonsFrame->GUIWidget::setVisible(visible);
}

// Settles each button from the current state. It can raise the frame for a resurrection but does
// not lower it, so hiding the pad is left to the callers.
void GUIStateButtonsPad::updateButtons() {
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    const std::shared_ptr<FightUserVO>& self = fight->getPersUser();
    // The order of the tests matters: the player's fighter is checked for null before its
    // resurrection spell is read.
    const bool canResurrect =
        fight->isInProgress() && !fight->isFinishAnnounced() && self &&
        fight->selectSpellTarget(std::string(), world->getItemTpl(self->getResurrectSpellId()), "personal",
                                 true);
    // A missing dragon counts as gone. In a fight without unbinding and with no living dragon,
    // both the exit and the dragon button are therefore hidden.
    const bool dragonGone = !m_dragon || m_dragon->isDead() != 0;
    if (m_dragonMode || fight->isNoUnbind()) {
        m_exitButton->GUIWidget::setVisible(false);
        m_controlDragonButton->GUIWidget::setVisible(!dragonGone);
    } else {
        m_exitButton->GUIWidget::setVisible(true);
        m_controlDragonButton->GUIWidget::setVisible(false);
    }
    if (canResurrect) {
        setButtonsShown(true);
        m_resurrectButton->GUIWidget::setVisible(true);
    } else {
        m_resurrectButton->GUIWidget::setVisible(false);
    }
    m_buttonsFrame->updateLayout();
}

void GUIStateButtonsPad::listenToDragon(bool on) {
    // The flag keeps the subscription single when calls repeat. Removal acts on the current
    // m_dragon, so it has to happen before that pointer is replaced.
    if (on == m_dragonListened || !m_dragon) return;
    if (on)
        m_dragon->addListener(BusEvent::kFighterDeadChanged, this);
    else
        m_dragon->removeListener(BusEvent::kFighterDeadChanged, this);
    m_dragonListened = on;
}

// The lookup result is stored even when it is null or dead, but then the mode and the buttons stay
// as they were.
void GUIStateButtonsPad::setDragon(int persId) {
    std::shared_ptr<FightUserVO> dragon = FightModel::getInstance()->getUsers().findUser(persId);
    if (dragon != m_dragon) {
        listenToDragon(false);
        m_dragon = dragon;
    }
    if (!m_dragon || m_dragon->isDead() != 0) return;
    m_controlDragonButton->GUIWidget::setVisible(true);
    m_exitButton->GUIWidget::setVisible(false);
    // Must be set before updateButtons, which reads it to choose between the dragon and the exit
    // button.
    m_dragonMode = true;
    updateButtons();
    listenToDragon(true);
    // Ends the pending state that onControlDragonClick set.
    FightModel::getInstance()->setDragonSwitchPending(false);
    setButtonsShown(true);
}

void GUIStateButtonsPad::showExitButton() {
    m_dragonMode = false;
    m_controlDragonButton->GUIWidget::setVisible(false);
    m_exitButton->GUIWidget::setVisible(true);
    // May hide the exit button again: in a fight without unbinding, updateButtons offers the
    // living dragon instead.
    updateButtons();
    setButtonsShown(true);
}

void GUIStateButtonsPad::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    FightModel* fight = FightModel::getInstance();
    // Without unbinding, the dragon's death just repeats the choice of buttons. Otherwise it ends
    // dragon mode and offers the exit, unless the fighter reports being switched to the dragon, in
    // which case nothing changes.
    if (eventId == BusEvent::kFighterDeadChanged && m_dragon && sender == m_dragon.get()) {
        if (fight->isNoUnbind()) {
            updateButtons();
        } else if (!m_dragon->isSwitchedToDragon() && m_dragon->isDead() != 0) {
            m_dragonMode = false;
            m_controlDragonButton->GUIWidget::setVisible(false);
            m_exitButton->GUIWidget::setVisible(true);
            updateButtons();
            setButtonsShown(true);
        }
    } else if (eventId == BusEvent::kFightItemStatus && sender == fight && fight->isInProgress()) {
        const std::shared_ptr<FightUserVO>& me = fight->getMyUser();
        const bool meDeadMayLeave = me && me->isDead() != 0 && !fight->isNoUnbind();
        // Once the resurrect button shows, item events leave the pad alone. Otherwise an open pad
        // is brought up to date, and a closed one opens for a dead player who may leave. The frame
        // is raised directly, so the fight control is hidden only if updateButtons finds the
        // resurrection castable.
        if ((m_buttonsFrame->isVisible() || meDeadMayLeave) && !m_resurrectButton->isVisible()) {
            m_buttonsFrame->GUIWidget::setVisible(true);
            updateButtons();
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIStateButtonsPad::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code != kUiClicked || !sender) return;
    if (sender == m_controlDragonButton.get())
        onControlDragonClick();
    else if (sender == m_exitButton.get())
        onLeaveClick();
    else if (sender == m_resurrectButton.get())
        onResurrectClick();
}

void GUIStateButtonsPad::onControlDragonClick() {
    FightModel* fight = FightModel::getInstance();
    if (fight->isFinishAnnounced() || !m_dragonMode) return;
    fight->setDragonSwitchPending(true);
    core::Amf flags(core::AmfKind::Array);
    flags["urgent"] = true;
    CommandsManager* commands = CommandsManager::getInstance();
    // The observe command is handed over with its urgent flag before the switch command is queued.
    commands->applyEventFlags(FightSetObserveCmd::create(0), flags, {});
    commands->addCommand(FightSwitchToDragonCmd::create(), CommandQueues::pair1);
    // Hides the frame against a second click without bringing the fight control back.
    m_buttonsFrame->GUIWidget::setVisible(false);
}

void GUIStateButtonsPad::onLeaveClick() {
    FightModel* fight = FightModel::getInstance();
    if (fight->isFinishAnnounced() || m_dragonMode || fight->isNoUnbind()) return;
    const std::shared_ptr<FightUserVO>& me = fight->getMyUser();
    // With no own fighter, or a dragon id that matches nobody, the pointer is null and the unbind
    // command is filed as for a dead dragon.
    std::shared_ptr<FightUserVO> dragon =
        me ? fight->getUsers().findUser(me->getSummonedDragonId()) : nullptr;
    if (!dragon || dragon->isDead() != 0) {
        CommandsManager::getInstance()->addCommand(FightUnbindCmd::create(), CommandQueues::pair1);
    } else if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
        // The dragon may not be left behind.
        gui->showAlert(localizeCopy("Бой"), localizeCopy("Невозможно оставить дракона в бою"), {}, false,
                       true, nullptr);
    }
    m_buttonsFrame->GUIWidget::setVisible(false);
}

void GUIStateButtonsPad::onResurrectClick() {
    FightModel* fight = FightModel::getInstance();
    if (fight->isFinishAnnounced()) return;
    // From here the dragon's death no longer changes the pad. A later setDragon with a living
    // dragon subscribes again.
    listenToDragon(false);
    World* world = World::getInstance();
    // Without a fighter nothing is cast, yet the button and the frame are still hidden below.
    const std::shared_ptr<FightUserVO>& self = fight->getPersUser();
    if (self)
        CommandsManager::getInstance()->addCommand(
            CastSpellCmd::create(world->getFightConst("spellSrcType", "personal"),
                                 world->getFightConst("spellPersonalId", "resurrect"), self->getId()),
            CommandQueues::foremost);
    // The button was used: hidden with the frame, so that the next death offers the pad again.
    m_resurrectButton->GUIWidget::setVisible(false);
    // Unlike the other two clicks, this one also shows the fight control again.
    setButtonsShown(false);
}
