/*
 * Turns the fight model's events into what the player sees while no controls are on offer: a
 * caption, and a window with a hint and movement buttons. The main path is showWaitPopup, which
 * sets the caption, builds the buttons through showMovePoints, then lets showOutHint fill the
 * window and, for a dead fighter, dispatch the action on offer. The fight-over window and the
 * switching on of the movement buttons wait on two countdowns run by update, where zero means
 * idle. Clicks on those buttons come back through onWidgetEvent and leave as a move command.
 */
#include "modules/fight_screen/GUIFightPopups.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "data/AchievementToItemRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "fightGraphLinks": 0 "id", 1 "title", 2 "order", 3 "fromId", 4 "toId", 5 "icon".
constexpr PropertyBag::Field kLinkId = 0;
constexpr PropertyBag::Field kLinkTitle = 1;
constexpr PropertyBag::Field kLinkOrder = 2;
constexpr PropertyBag::Field kLinkFromId = 3;
constexpr PropertyBag::Field kLinkIcon = 5;

// The constructor and the destructor both walk this one list, so the ids added and the ids removed
// stay the same.
constexpr int kHeard[] = {BusEvent::kFightResultsHanded, BusEvent::kFightOpponentSet,
                          BusEvent::kFightPairsChanged,  BusEvent::kFightOwnModeSet,
                          BusEvent::kFightReadyConfirmed, BusEvent::kFightUsersApplied,
                          BusEvent::kFightOpponentBound};

}  // namespace

GUIFightPopups::GUIFightPopups() {
    m_caption = GUILabel::create("empty", "static/data/font/large_outlined.fnt", 0, 0, false);
    m_caption->setVisible(false);
    addChild(m_caption, 0.f, 0);
    m_window = GUIWindow2::create("fightPopup", 1, 0);
    m_window->setLayout(kLayoutVertical, S(8.f));
    m_window->setSize(S(870.f), S(440.f));
    m_window->setCloseButtonVisible(false);
    m_window->setPopAnimation(false);
    m_pointsList = GUIFrame::createAutoSized();
    m_pointsList->setLayout(kLayoutHorizontal, S(8.f));
    m_pointsList->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    m_window->addChild(m_pointsList, 0.f, 0);
    // The hint's width is taken from the window's inner width less 32 units, so the window must
    // have its size by now.
    m_hint = GUILabel::create("", "static/data/font/normal.fnt", m_window->getInnerWidth() - S(32.f), 1, false);
    m_hint->setColor(Gui::getNamedColor("title"));
    m_window->addChild(m_hint, 0.f, 0);
    m_window->close();
    addChild(m_window, 0.f, 0);
    for (int id : kHeard) FightScreen::fightModel().addListener(id, this);
}

// The movement buttons have this object as their target, so they are unhooked before the members
// go.
GUIFightPopups::~GUIFightPopups() {
    for (int id : kHeard) FightScreen::fightModel().removeListener(id, this);
    clearPoints();
}

std::shared_ptr<GUIFightPopups> GUIFightPopups::create() {
    auto popups = std::make_shared<GUIFightPopups>();
    popups->init();
    return popups;
}

void GUIFightPopups::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
    case BusEvent::kFightResultsHanded:
        // Results in hand cancel a fight-over window still counting down; otherwise update would
        // open it after this close.
        m_fightOverDelay = 0.f;
        m_caption->setVisible(false);
        m_window->close();
        clearPoints();
        break;
    case BusEvent::kFightOpponentSet: {
        // The id may arrive inside an "amf" object or as a plain int. The flag keeps an absent id,
        // left at 0, from being compared with the player's. Another fighter's opponent changes
        // nothing here.
        int persId = 0;
        bool given = false;
        if (const core::Amf* amf = FightScreen::amfParam(params, "amf")) {
            given = amf->hasKey("persId");
            persId = amf->get("persId").toInt();
        } else if (const int* id = FightScreen::intParam(params, "persId")) {
            given = true;
            persId = *id;
        }
        if (given && FightScreen::fightModel().isMe(persId)) {
            m_caption->setVisible(false);
            m_window->close();
            clearPoints();
        }
        break;
    }
    case BusEvent::kFightPairsChanged:
        showWaitPopup();
        break;
    case BusEvent::kFightOwnModeSet:
    case BusEvent::kFightReadyConfirmed:
        refresh();
        break;
    case BusEvent::kFightUsersApplied:
        showMovePoints();
        break;
    case BusEvent::kFightOpponentBound:
        hideWaitPopup();
        break;
    default:
        break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIFightPopups::refresh() {
    const auto& me = FightScreen::fightModel().getMyUser();
    if (me && me->isReady() && !me->getOpponent()) {
        showWaitPopup();
        return;
    }
    m_caption->setVisible(false);
    m_window->close();
}

void GUIFightPopups::showWaitPopup() {
    FightModel& fight = FightScreen::fightModel();
    // showOutHint writes to the same window as showFightOver, so after the finish is announced the
    // wait texts must not replace the closing message.
    if (fight.isFinishAnnounced()) return;
    const auto& me = fight.getMyUser();
    const bool fighting = me != nullptr;
    m_caption->setText(fighting ? localize("Ожидайте окончания боя.") : localize("Ожидайте противника."));
    showMovePoints();
    // Only a dead fighter is told so and offered the ways out; a living one without an opponent
    // (just risen, before its opponent is announced) waits as in reserve.
    if (fighting && me->isDead() != 0)
        showOutHint(localize("Вы мертвы"), true);
    else
        showOutHint(localize("Вы в резерве"), false);
    // showOutHint hides the caption when it refills the window, so the caption is switched on only
    // after that call. The setSize that follows places both parts again, because the window's
    // position depends on the height of the caption's new text.
    m_caption->setVisible(true);
    setSize(getWidth(), getHeight());
}

// Only hides. The movement buttons stay in their list and their countdown runs on, unlike in the
// paths that call clearPoints.
void GUIFightPopups::hideWaitPopup() {
    m_caption->setVisible(false);
    m_window->close();
}

// Opens nothing itself: update counts the 1.5 s down and calls showFightOver. A second call starts
// the count again.
void GUIFightPopups::scheduleFightOver() {
    m_caption->setVisible(false);
    m_fightOverDelay = 1.5f;
}

void GUIFightPopups::showFightOver() {
    m_caption->setVisible(false);
    m_window->close();
    // The fight is over: no way to move on is offered any more.
    clearPoints();
    m_window->setTitle(localize("Бой закончен"), 0);
    m_hint->setText(localize("Ожидайте результатов"));
    m_window->open();
}

// The pointers lead to the records themselves, not to copies, so use the list at once and do not
// keep it. Links A, B and C with orders 2, 1 and 2 come out as B, A, C.
std::vector<const FightGraphLink*> GUIFightPopups::linksFrom(int pointId) {
    std::vector<const FightGraphLink*> links;
    for (const auto& [id, link] : World::getInstance()->getFightGraphLinks())
        if (link.m_fields.getInt(kLinkFromId) == pointId) links.push_back(&link);
    std::stable_sort(links.begin(), links.end(), [](const FightGraphLink* a, const FightGraphLink* b) {
        return a->m_fields.getInt(kLinkOrder) < b->m_fields.getInt(kLinkOrder);
    });
    return links;
}

// A point of 0, or one with no links out, returns before anything is touched. Otherwise the old
// buttons are dropped first, so repeated events do not pile up rows.
void GUIFightPopups::showMovePoints() {
    const auto& self = FightScreen::fightModel().getPersUser();
    if (!self || self->getFightGraphPointId() == 0) return;
    const auto links = linksFrom(self->getFightGraphPointId());
    if (links.empty()) return;
    clearPoints();
    for (const FightGraphLink* link : links) {
        auto row = GUIFrame::createAutoSized();
        row->setLayout(kLayoutHorizontal, S(8.f));
        row->setPadding(S(8.f), 0, S(8.f), 0);
        row->addChild(GUILazySprite::create(link->m_fields.getString(kLinkIcon), 0.f), 0.f, 0);
        auto title = GUILabel::create(link->m_fields.getString(kLinkTitle), "static/data/font/normal.fnt", 0, 0, false);
        title->setColor(Gui::getNamedColor("title"));
        row->addChild(title, 0.f, 0);
        auto button =
            GUIFrameButton::create("static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_", row);
        // The tag carries the link's id to onWidgetEvent, which puts it in the move command;
        // kMoveButtonId is how that handler knows these buttons.
        button->setTag(link->m_fields.getInt(kLinkId));
        button->setTarget(this, kMoveButtonId);
        button->setInteractive(false);
        m_pointsList->addChild(button, 0.f, 0);
    }
    // Set after clearPoints, which zeroes it. Buttons rebuilt 0.6 s into the wait are inert for a
    // full second again.
    m_pointsDelay = 1.f;
}

// For a dead fighter one action is chosen in a fixed order: control of the dragon, else the
// resurrection check if isNoUnbind holds, else leaving the fight. If the summoned dragon has id 7,
// is found alive, switching is allowed and has not happened yet, the action is "dragonControl"
// with dragon 7. If that dragon is dead, the choice falls to isNoUnbind.
void GUIFightPopups::showOutHint(const std::string& title, bool dead) {
    FightModel& fight = FightScreen::fightModel();
    std::string hint;
    if (dead) {
        hint = localize("Вы можете выбрать цель для наблюдения. Для этого необходимо выбрать цель и нажать кнопку "
                        "\"следить\".");
        const auto& me = fight.getMyUser();
        const auto dragon =
            me && me->getSummonedDragonId() != 0 ? fight.getUsers().findUser(me->getSummonedDragonId()) : nullptr;
        const bool takeOver = !fight.isNoDragonSwitch() && dragon && dragon->isDead() == 0 && me &&
                              !me->isSwitchedToDragon();
        EventParams action;
        if (takeOver) {
            hint += " " + localize("Также вы можете переключиться на управление драконом.");
            action = {{"type", std::string("dragonControl")}, {"dragon", dragon->getId()}};
        } else if (fight.isNoUnbind()) {
            action = {{"type", std::string("checkForResurrection")}};
        } else {
            hint += " " + localize("Также вы можете покинуть бой.");
            action = {{"type", std::string("exitFight")}};
        }
        // Dispatched ahead of the observation check below, so the action goes out even when the
        // window is left alone.
        fight.dispatch(BusEvent::kFightAction, action);
    } else {
        hint = localize("Вы можете выбрать в цель союзника или противника, чтобы использовать на них целебные "
                        "символы и знаки из пояса или вредоносные символы и травящие заклинания. Так же Вы можете "
                        "выбрать цель для наблюдения.");
    }
    // While another fighter is observed, the window keeps the state it had.
    if (fight.getObservedUser()) return;
    const auto& self = fight.getPersUser();
    if (self && self->getFightGraphPointId() != 0 && !linksFrom(self->getFightGraphPointId()).empty())
        hint += " " + localize("Также Вы можете перемещаться внутри боя");
    m_caption->setVisible(false);
    m_window->close();
    m_window->setTitle(title, 0);
    m_hint->setText(hint);
    m_window->open();
}

// Targets come off before removal, so a button still held elsewhere cannot report to this layer.
// The countdown is zeroed with them, as it exists only to switch these buttons on.
void GUIFightPopups::clearPoints() {
    if (!m_pointsList) return;
    for (const auto& child : m_pointsList->getChildren()) child->setTarget(nullptr, 0);
    m_pointsList->removeAllChildren(true);
    m_pointsDelay = 0.f;
}

// The window hangs 20 units below the caption. At a scale of one, with height 768 and a caption 40
// high, the caption's top is at 708 and its bottom at 668, and the window's top is at 768 - 40 -
// 60 - 20 = 648.
void GUIFightPopups::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    if (!m_caption || !m_window) return;
    m_caption->setPosition(width / 2, height - S(60.f), kAlignCenterX | kAlignTop);
    m_window->setPosition(width / 2,
                          static_cast<int>(height - m_caption->getHeight() - scaleToScreen(60.f) - scaleToScreen(20.f)),
                          kAlignCenterX | kAlignTop);
}

// With frames of 0.5 s the fight-over delay goes 1.5, 1.0, 0.5, 0 and the window opens on the
// third. showFightOver clears the buttons and their countdown, so the second block is then skipped
// in that frame.
void GUIFightPopups::update(float dt) {
    if (m_fightOverDelay > 0.f) {
        m_fightOverDelay -= dt;
        if (m_fightOverDelay <= 0.f) {
            m_fightOverDelay = 0.f;
            showFightOver();
        }
    }
    if (m_pointsDelay > 0.f) {
        m_pointsDelay -= dt;
        if (m_pointsDelay <= 0.f) {
            m_pointsDelay = 0.f;
            for (const auto& child : m_pointsList->getChildren()) child->setInteractive(true);
        }
    }
    GUIFrame::update(dt);
}

void GUIFightPopups::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A movement button takes clicks once it is interactive, a second after it appeared.
    if (code == kUiClicked && sender && sender->getEventId() == kMoveButtonId) {
        if (!sender->isInteractive()) return;
        CommandsManager::getInstance()->addCommand(FightChangePointCmd::create(sender->getTag()), {});
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
