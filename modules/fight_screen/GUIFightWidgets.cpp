/*
 * Runs the fight screen: it builds the arena, the two team columns, the controls and the popups,
 * then turns events of the fight model into commands that load the arena and the fighters' bodies.
 * A fight begins with kFightStateRead, which files those commands. kArenaBuilt then fits the
 * layout to the loaded arena and aims the camera. From there update() drives the camera, the music
 * timer and the low health alert. m_restartPending ties the cycle together: reset() and the end of
 * a fight set it, and startFight() does its full work only while it is set.
 */
#include "modules/fight_screen/GUIFightWidgets.h"

#include <cmath>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCNode.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightPopups.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIObsAvatarsPad.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "data/AchievementToItemRecords.h"
#include "data/SettingsRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// onArenaLoaded() divides by this width to get the scale. The height below only sizes the frame
// until an arena is loaded, when the arena's own height takes over.
constexpr float kArenaWidth = 740.f;
constexpr float kArenaHeight = 430.f;
// The size at which the alert picture is taken to be unscaled; onArenaLoaded() divides the frame's
// size by it to stretch the picture over the frame.
constexpr float kAlertWidth = 736.f;
constexpr float kAlertHeight = 420.f;
constexpr PropertyBag::Field kAreaFightMusic = 21;      // "areas" "fightMusicDesktop"
constexpr PropertyBag::Field kPercentLowHpAlert = 1;    // "fightSettings" "percentLowHpAlert"
constexpr PropertyBag::Field kTutorialName = 1;         // "clientTutorials" "name"
constexpr const char* kTagTemplate = "{type:showTutorial, module:fight, tutorialStep:%s}";

// Events heard from the fight model. init() and the destructor both walk this list, so an event
// added here is registered and removed alike, but it also needs a case in onEvent().
constexpr int kFightEvents[] = {BusEvent::kFightStateRead,        BusEvent::kFightFinished,
                                BusEvent::kFightInfoRead,         BusEvent::kFightOwnFighterInfo,
                                BusEvent::kFightResurrected,      BusEvent::kFighterViewChanged,
                                BusEvent::kFightUsersListRead,    BusEvent::kFightObservedSet,
                                BusEvent::kFightStateReplacing,   BusEvent::kFightMountDied,
                                BusEvent::kFightObservedCleared,  BusEvent::kFightObserveReset,
                                BusEvent::kFightDragonformChanged, BusEvent::kFightItemStatus};
// Events heard from the global Model rather than from the fight; onEvent() tells the two sources
// apart by the sender.
constexpr int kBusEvents[] = {BusEvent::kTutorialBlockUI, BusEvent::kArenaBuilt};

// Null while there is no world or no main GUI; callers then fall back to the window's size or to
// zero panel heights.
MainGUI* widgetsMainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI().get() : nullptr;
}

core::Amf flagsOf(std::initializer_list<std::pair<const char*, bool>> entries) {
    core::Amf flags = core::Amf(core::AmfKind::Array);
    for (const auto& [key, value] : entries) flags[key] = value;
    return flags;
}

/// The fight's area: "arenaAreaId", else "areaId".
int fightAreaId() {
    // An arena area of 0 counts as not set: arena area 0 with area 12 gives 12.
    const FightModel& fight = FightScreen::fightModel();
    return fight.getArenaAreaId() != 0 ? fight.getArenaAreaId() : fight.getAreaId();
}

}  // namespace

GUIFightWidgets::GUIFightWidgets() : RecordableFrame("GUIFightWidgets", "fight") {}

GUIFightWidgets::~GUIFightWidgets() {
    // Without init() nothing was registered, so there is nothing to take back.
    if (!m_built) return;
    listenToMyFighter(false);
    for (int id : kFightEvents) FightScreen::fightModel().removeListener(id, this);
    for (int id : kBusEvents) Model::getInstance()->removeListener(id, this);
    m_sounds.cancelEffects();
}

// init() passes getSharedPtr() on to Pairs, so the object must already be held by a shared
// pointer; that is why the building is not done in the constructor.
std::shared_ptr<GUIFightWidgets> GUIFightWidgets::create() {
    auto screen = std::make_shared<GUIFightWidgets>();
    screen->init();
    return screen;
}

// Height kept free below the screen: the bottom panel, if there is one, plus a third of the window
// for the chat. A 900 high window with a 100 high panel gives 100 + 300 = 400.
int GUIFightWidgets::bottomHeights() const {
    MainGUI* gui = widgetsMainGui();
    const int bottom = gui && gui->getBottomPanel() ? gui->getBottomPanel()->getHeight() : 0;
    const int chat = static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height / 3.f);
    return bottom + chat;
}

void GUIFightWidgets::init() {
    RecordableFrame::init();
    // A second call would add every child and listener again.
    if (m_built) return;
    m_built = true;
    // 1. Closed and hidden.
    setVisible(false);
    setFlag(kFlagOpen, false);
    // 2. and 3. Between the top panel above and the bottom and chat panels below.
    MainGUI* gui = widgetsMainGui();
    const int top = gui ? gui->getTopPanelHeight(false) : 0;
    const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
    const int screenWidth = gui ? gui->getWidth() : static_cast<int>(win.width);
    const int screenHeight = gui ? gui->getHeight() : static_cast<int>(win.height);
    setPosition(0, screenHeight - top, kAlignLeft | kAlignTop);
    // Clamped because a low window can leave less than nothing. With a height of 900, a top panel
    // of 60 and 400 kept free below, 440 remain.
    GUIFrame::setSize(screenWidth, std::max(0, screenHeight - top - bottomHeights()));
    const int W = getWidth();
    const int H = getHeight();
    // 4. The backdrop behind the whole main screen.
    m_background = Tileset::createSingle(0, "static/data/gui/fight/tile2.png", 1);
    if (m_background) {  // an atlas without the tile leaves the screen without its backdrop
        m_background->setContentSize(
            cocos2d::CCSize(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
        m_background->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
        // The backdrop is a child of this frame but spans the whole main screen, so it is moved
        // back by the frame's own offset to start at the screen's corner.
        m_background->cocos2d::CCNode::setPosition(cocos2d::CCPoint(-getLeft(), -getBottom()));
        cocos2d::CCNode::addChild(m_background, 0);
    }
    // 5. The observer cards and the duels.
    m_obsAvatarsPad = GUIObsAvatarsPad::create();
    // The pairs must exist before the arena, which is created from both of them.
    m_pairs = std::make_shared<Pairs>(std::static_pointer_cast<GUIFightWidgets>(getSharedPtr()));
    // 6. to 9. The arena in its frame.
    m_arenaFrame = GUIFrame::create(static_cast<int>(kArenaWidth), static_cast<int>(kArenaHeight));
    m_arenaFrame->setPosition(W / 2, H / 2, kAlignCenterX | kAlignCenterY);
    m_arenaFrame->addDecoration(Tileset::create(0, "static/data/gui/tilesets/arealinks/locFrame", 9));
    m_arenaFrame->setClipping(true, true);
    m_arenaFrame->setPadding(S(24.f), S(24.f), S(24.f), S(24.f));
    addChild(m_arenaFrame, 1.f, 0);
    m_arenaHolder = cocos2d::CCNode::create();
    // Anchored at the bottom centre, so that scaling the holder keeps the arena's lower edge on
    // the frame's bottom padding and grows it evenly to both sides.
    m_arenaHolder->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    m_arenaHolder->setPosition(cocos2d::CCPoint(m_arenaFrame->getWidth() / 2.f,
                                                static_cast<float>(m_arenaFrame->getPaddingBottom())));
    m_arenaFrame->cocos2d::CCNode::addChild(m_arenaHolder, 0);
    m_arena = Arena::create(m_pairs->getFirstPair(), m_pairs->getSecondPair());
    m_arena->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    m_arena->setPosition(cocos2d::CCPoint(0.f, 0.f));
    m_arenaHolder->addChild(m_arena, 0);
    m_lowHpAlert = GUILazySprite::create("static/data/arena/lowHpAlert.png", 0.f);
    m_lowHpAlert->setVisible(false);
    m_arenaFrame->addChild(m_lowHpAlert, 0.f, 0);
    // 10. The team columns, each reaching half a top panel below and above the screen.
    m_myTeam = GUIFightTeam::create("my", top / 2, top / 2, top + H);
    m_myTeam->setPosition(0, -top / 2, kAlignLeft | kAlignBottom);
    addChild(m_myTeam, 3.f, 0);
    m_oppTeam = GUIFightTeam::create("opp", top / 2, top / 2, top + H);
    m_oppTeam->setPosition(W, -top / 2, kAlignRight | kAlignBottom);
    addChild(m_oppTeam, 4.f, 0);
    // 11. to 13.
    const int controlsWidth =
        std::max(0, W - getPaddingLeft() - getPaddingRight() - m_myTeam->getWidth() - m_oppTeam->getWidth());
    // A first width from the columns as created, never below 0; onArenaLoaded() lays the controls
    // out again once the scale is known.
    m_controls = GUIFightControls::create(controlsWidth, H);
    m_controls->setPosition(W / 2, 0, kAlignCenterX | kAlignBottom);
    addChild(m_controls, 5.f, 0);
    m_obsAvatarsPad->setWidth(m_controls->getWidth());
    m_obsAvatarsPad->setPosition(W / 2, H, kAlignCenterX | kAlignTop);
    addChild(m_obsAvatarsPad, 6.f, 0);
    m_popups = GUIFightPopups::create();
    m_popups->setSize(m_controls->getWidth(), H);
    m_popups->setPosition(W / 2, 0, kAlignCenterX | kAlignBottom);
    addChild(m_popups, 7.f, 0);
    // 14. and 15.
    FlightSymbols::clearCounts();
    // Registered last: m_built is already true, and the handlers use the popups, controls and
    // arena without checking them, so an event arriving before those exist would hit null
    // pointers.
    for (int id : kFightEvents) FightScreen::fightModel().addListener(id, this);
    for (int id : kBusEvents) Model::getInstance()->addListener(id, this);
}

// ---- events -----------------------------------------------------------------------------------

void GUIFightWidgets::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    FightModel& fight = FightScreen::fightModel();
    const bool fromFight = sender == &fight;
    const auto me = fight.getMyUser();
    if (eventId == BusEvent::kFighterDeadChanged && !fromFight) {
        // Only the player's own fighter counts here. The watch is dropped at the first such event,
        // and loadMyCharacter() sets it up again, for example after a resurrection.
        if (me && sender == static_cast<EventDispatcher*>(me.get())) {
            listenToMyFighter(false);
            if (!me->getOpponent() && m_popups) m_popups->showWaitPopup();
        }
    } else if (fromFight && m_built) {
        switch (eventId) {
        case BusEvent::kFightObservedCleared:
            clearObservedPair();
            // The wait popup belongs to a player without an opponent; a pending dragon switch
            // holds it back.
            if (me && !me->getOpponent() && !fight.isDragonSwitchPending()) m_popups->showWaitPopup();
            break;
        case BusEvent::kFightMountDied:
            if (const int* persId = FightScreen::intParam(params, "persId"))
                reloadFighter(fight.getUsers().findUser(*persId), flagsOf({{"urgent", true}}));
            break;
        case BusEvent::kFightObserveReset:
            placeCamera();
            break;
        case BusEvent::kFightItemStatus:
            startTaggedTutorial();
            break;
        case BusEvent::kFightStateReplacing:
            // Clears the old fight's scene and sets m_restartPending, so that the next
            // kFightStateRead builds the new one.
            reset();
            break;
        case BusEvent::kFightDragonformChanged:
            if (const core::Amf* amf = FightScreen::amfParam(params, "params")) onFighterChanged(*amf);
            break;
        case BusEvent::kFightStateRead:
            startFight();
            break;
        case BusEvent::kFightInfoRead:
            reloadArenaIfAreaChanged();
            break;
        case BusEvent::kFightFinished:
            onFightFinished();
            break;
        case BusEvent::kFightOwnFighterInfo:
            loadMyCharacter();
            loadMyOpponent();
            break;
        case BusEvent::kFightResurrected:
            if (const core::Amf* amf = FightScreen::amfParam(params, "amf")) onResurrect(*amf);
            break;
        case BusEvent::kFighterViewChanged:
            if (const core::Amf* amf = FightScreen::amfParam(params, "amf")) onViewChange(*amf);
            break;
        case BusEvent::kFightUsersListRead:
            loadMyCharacter();
            break;
        case BusEvent::kFightObservedSet:
            m_popups->hideWaitPopup();
            // The second pair is emptied before loading, since loadObservedPair() may load nothing
            // into it, as when the observed fighter is the player's own opponent.
            clearObservedPair();
            loadObservedPair();
            break;
        default:
            break;
        }
    } else if (sender == Model::getInstance() && m_built) {
        if (eventId == BusEvent::kArenaBuilt) {
            const auto it = params.find("changeInFight");
            // The pointer form of any_cast gives null for a value of another type instead of
            // throwing. A missing or mistyped "changeInFight" therefore counts as false, a fresh
            // fight.
            const bool* change = it == params.end() ? nullptr : boost::any_cast<bool>(&it->second);
            onArenaLoaded(change && *change);
        } else if (eventId == BusEvent::kTutorialBlockUI) {
            const auto it = params.find("blockUI");
            // Without a proper bool the screen keeps its present interactivity.
            if (const bool* block = it == params.end() ? nullptr : boost::any_cast<bool>(&it->second))
                setInteractive(!*block);
        }
    }
    // The base class gets every event, including those handled above.
    RecordableFrame::onEvent(eventId, sender, params);
}

// Always lets go of the earlier fighter first, so repeated calls leave one registration and a
// replaced own fighter is no longer heard. If the fighter held in m_listenedFighter is already
// gone, there is nothing to remove.
void GUIFightWidgets::listenToMyFighter(bool on) {
    if (auto fighter = m_listenedFighter.lock()) fighter->removeListener(BusEvent::kFighterDeadChanged, this);
    m_listenedFighter.reset();
    if (!on) return;
    if (const auto& me = FightScreen::fightModel().getMyUser()) {
        me->addListener(BusEvent::kFighterDeadChanged, this);
        m_listenedFighter = me;
    }
}

// ---- the fight's course -----------------------------------------------------------------------

void GUIFightWidgets::startFight() {
    m_sounds.cancelEffects();
    // The state can be read again during a running fight; only the first read after reset() or a
    // finished fight may rebuild the controls and file the loads.
    if (!m_restartPending) return;
    // The screen waited out of sight since the last fight; its children would get that time in
    // one step when it shows, and the turn clock started here would lose it.
    dropMissedTime();
    FightModel& fight = FightScreen::fightModel();
    m_controls->build();
    setInteractive(true);
    m_tutorialReady = false;
    m_tutorialStep.clear();
    CommandsManager* commands = CommandsManager::getInstance();
    // The arena's load is filed ahead of the bodies; kArenaBuilt later brings control back to
    // onArenaLoaded().
    commands->addCommand(std::make_shared<LoadArenaCmd>(m_arena, 0), {});
    fight.setPairs(m_pairs->getFirstPair(), m_pairs->getSecondPair());
    loadMyCharacter();
    const auto& me = fight.getMyUser();
    // A fighter who is already ready, or a fight whose end is announced, needs no FightReadyCmd,
    // so only the item status dispatch is filed. Otherwise the ready command goes first and the
    // dispatch follows it.
    if ((me && me->isReady()) || fight.isFinishAnnounced()) {
        commands->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(core::AmfKind::Array), {});
    } else {
        commands->addCommand(FightReadyCmd::create(), {});
        commands->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), flagsOf({{"urgent", false}}),
                                  {"fpair1"});
    }
    loadMyOpponent();
    loadObservedPair();
    if (fight.isFinishAnnounced()) {
        // A delay of 0 switches the timer in updateMusic() off. This branch treats a fight entered
        // after its end like onFightFinished(), except that the restart flag is still cleared
        // below.
        m_musicClock = m_musicDelay = 0.f;
        m_popups->scheduleFightOver();
        m_controls->stopTurn();
    }
    m_restartPending = false;
}

void GUIFightWidgets::onArenaLoaded(bool changeInFight) {
    // Tutorials are held back until the arena stands; startFight() and reset() take this flag away
    // again.
    m_tutorialReady = true;
    MainGUI* gui = widgetsMainGui();
    if (!changeInFight && gui) gui->setState(MainGUI::kStateFight);
    // The fit: the smaller of the width and the height scales.
    const float arenaHeight = m_arena->getContentSize().height;
    const int columns = m_myTeam->getWidth() + m_oppTeam->getWidth();
    // Scale by width. Suppose scaleToScreen() leaves its numbers unchanged: an inner width of 1400
    // and columns of 500 in total give (168 + 1400 - 500) / 740, about 1.44. The columns still
    // have their old widths here and are resized below, once the frame's width is known.
    const float h = (scaleToScreen(168.f) + getInnerWidth() - columns) / kArenaWidth;
    const int screenHeight = gui ? gui->getHeight() : getHeight();
    const int top = gui ? gui->getTopPanelHeight(true) : 0;
    // Scale by height, which falls back to the width scale when the arena has no height, to avoid
    // dividing by zero. A screen of 900, a top panel of 60, 400 kept free below and an arena
    // height of 430 give 340 / 430, about 0.79, so here the height decides.
    const float v = arenaHeight > 0.f
                        ? (screenHeight - top - bottomHeights() - scaleToScreen(100.f)) / arenaHeight
                        : h;
    const float k = std::min(h, v);
    m_arenaFrame->setSize(static_cast<int>(k * kArenaWidth),
                          static_cast<int>(m_arenaFrame->getPaddingBottom() + k * arenaHeight +
                                           m_arenaFrame->getPaddingTop()));
    m_arenaFrame->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    // The anchor is a fraction of the content size, so the holder has to take the arena's size for
    // its bottom centre to be the arena's bottom centre.
    m_arenaHolder->setContentSize(m_arena->getContentSize());
    m_arenaHolder->setScaleX(k);
    m_arenaHolder->setScaleY(k);
    m_arenaHolder->setPosition(cocos2d::CCPoint(m_arenaFrame->getWidth() / 2.f,
                                                static_cast<float>(m_arenaFrame->getPaddingBottom())));
    m_lowHpAlert->setScaleX(m_arenaFrame->getWidth() / kAlertWidth);
    m_lowHpAlert->setScaleY(m_arenaFrame->getHeight() / kAlertHeight);
    m_arena->setPosition(cocos2d::CCPoint(0.f, 0.f));
    // The columns share what the frame leaves. With an inner width of 1400 and a frame of 585,
    // each gets 815 / 2 = 407, rounded down.
    const int side = std::max(0, (getInnerWidth() - m_arenaFrame->getWidth()) / 2);
    m_myTeam->setSize(side, m_myTeam->getHeight());
    m_oppTeam->setSize(side, m_oppTeam->getHeight());
    // Placed again after the resize so that its right edge stays on the screen's right edge.
    m_oppTeam->setPosition(getWidth(), m_oppTeam->getBottom(), kAlignRight | kAlignBottom);
    // Taken from the rounded columns rather than the frame, so no pixel is lost: 1400 - 2 * 407 =
    // 586 beside a frame of 585.
    const int middle = std::max(0, getInnerWidth() - 2 * side);
    m_controls->layout(middle, getHeight());
    m_controls->setPosition(getWidth() / 2, 0, kAlignCenterX | kAlignBottom);
    m_obsAvatarsPad->setWidth(middle);
    m_obsAvatarsPad->setPosition(getWidth() / 2, getHeight(), kAlignCenterX | kAlignTop);
    m_popups->setSize(middle, getHeight());
    m_popups->setPosition(getWidth() / 2, 0, kAlignCenterX | kAlignBottom);
    // An arena swapped in the middle of a fight neither repeats the opening sound nor restarts the
    // music timer. In a fresh fight the first music request comes 5 seconds after the sound.
    if (!changeInFight && MusicPlayer::getInstance()->isSoundOn()) {
        m_sounds.playFightEffect("start_fight");
        m_musicClock = 0.f;
        m_musicDelay = 5.f;
    }
    placeCamera();
}

// Picks the camera's resting place, and the order of the cases matters: a player without an
// opponent comes first, whoever is observed. Next, an observed ally and an observed enemy shift
// the view in opposite directions. With nobody to observe, or when the observed fighter is the
// player's opponent, the view is centred.
void GUIFightWidgets::placeCamera() {
    FightModel& fight = FightScreen::fightModel();
    const auto& me = fight.getMyUser();
    const auto& observed = fight.getObservedUser();
    if (me && !me->getOpponent()) {
        m_pairShift = 100.f;
        m_cameraTarget = -180.f;
    } else if (observed && !observed->isMyOpponent() && observed->isAlly()) {
        m_pairShift = 150.f;
        m_cameraTarget = -190.f;
    } else if (observed && !observed->isMyOpponent()) {
        m_pairShift = -150.f;
        m_cameraTarget = 190.f;
    } else {
        m_pairShift = 0.f;
        m_cameraTarget = 0.f;
    }
    // The arena gets its shift at once, while m_cameraTarget is only approached step by step in
    // update().
    if (m_arena) m_arena->setTargetX(m_pairShift);
}

void GUIFightWidgets::update(float dt) {
    if (m_built) {
        // The camera eases towards its target.
        const auto& pair = m_pairs->getFirstPair();
        // Follows the first pair's positions: with the left centre at 200 and the right one at 400
        // this is -200 * 0.5 * 1.25 = -125.
        const float shift = (pair->getLeftCenter().x - pair->getRightCenter().x) * 0.5f * 1.25f;
        // Each call covers about a tenth of the remaining way: from 0 towards 190 the offset goes
        // to about 19, then about 36. Such steps would only creep up on the target, so the last
        // 0.05 is taken in one jump.
        if (std::fabs(m_cameraTarget - m_cameraOffset) < 0.05f)
            m_cameraOffset = m_cameraTarget;
        else if (m_cameraTarget > m_cameraOffset)
            m_cameraOffset = 0.1f * m_cameraTarget + 0.9f * (m_cameraOffset + 0.1f * dt);
        else
            m_cameraOffset = 0.1f * m_cameraTarget + 0.9f * (m_cameraOffset - 0.1f * dt);
        m_arena->setCameraOffset(shift + m_cameraOffset);
        updateMusic(dt);
        updateLowHpAlert(dt);
    }
    RecordableFrame::update(dt);
}

void GUIFightWidgets::updateMusic(float dt) {
    // A delay of 0 or less means that no music is due, as after a finished fight.
    if (m_musicDelay <= 0.f) return;
    m_musicClock += dt;
    if (m_musicClock < m_musicDelay) return;
    m_musicClock = 0.f;
    // With music switched off the request is tried again every second, so music turned on during
    // the fight starts soon afterwards.
    if (!MusicPlayer::getInstance()->isMusicOn()) {
        m_musicDelay = 1.f;
        return;
    }
    // An unknown area, or one without a track of its own, ends up with the common "battle_bg".
    const Area* area = World::getInstance()->getArea(fightAreaId());
    const std::string file = area ? area->m_fields.getString(kAreaFightMusic) : std::string();
    // One play per request; the timer asks again every 120 s.
    if (!file.empty())
        m_sounds.playMusicUrl(file, false);
    else
        m_sounds.playFightMusic("battle_bg", false);
    m_musicDelay = 120.f;
}

void GUIFightWidgets::updateLowHpAlert(float dt) {
    if (!m_lowHpAlert) return;
    const UserVO* user = FightScreen::playerModel();
    const bool wanted = user && user->getGlobalSettings().get("showLowHpAlert").toBool();
    if (!wanted) {
        setLowHpAlertVisible(false);
    } else if (const auto& me = FightScreen::fightModel().getMyUser()) {
        if (me->isDead() != 0) {
            setLowHpAlertVisible(false);
        } else if (me->getMaxHp() > 0) {
            // Widened before multiplying, as health above some 21 million times 100 would overflow
            // an int. The division rounds down and the limit itself is excluded: at a limit of 25,
            // 249 of 1000 gives 24 and shows the alert, while 250 gives 25 and hides it.
            const long long percent = static_cast<long long>(me->getHp()) * 100 / me->getMaxHp();
            const int limit = World::getInstance()->getFightSettings().m_fields.getInt(kPercentLowHpAlert);
            setLowHpAlertVisible(percent < limit);
        }
    }
    if (m_lowHpAlert->isVisible()) {
        m_alertClock += dt;
        // The absolute sine makes a pulse from clear to opaque and back about every 1.6 seconds.
        m_lowHpAlert->setOpacity(static_cast<std::uint8_t>(std::fabs(std::sin(2.f * m_alertClock)) * 255.f));
    }
}

void GUIFightWidgets::setLowHpAlertVisible(bool show) {
    // Called every frame with the wanted state; without this exit the clock would restart each
    // time and the alert would stay transparent.
    if (m_lowHpAlert->isVisible() == show) return;
    m_lowHpAlert->setVisible(show);
    if (show) {
        m_lowHpAlert->setOpacity(0);
        m_alertClock = 0.f;
    }
}

// ---- the fighters' bodies ---------------------------------------------------------------------

void GUIFightWidgets::fileLoadChar(const std::shared_ptr<FightUserVO>& fighter, const std::shared_ptr<Char>& node,
                                   const core::Amf* flags) {
    // Lets callers pass the results of model lookups straight in; a missing fighter or place files
    // nothing.
    if (!fighter || !node) return;
    auto command = std::make_shared<LoadCharacterCmd>(fighter, node);
    if (flags)
        CommandsManager::getInstance()->applyEventFlags(command, *flags, {});
    else
        CommandsManager::getInstance()->addCommand(command, {});
}

// The controls and popups are refreshed even when there is no own fighter yet; only the body and
// the death watch need one.
void GUIFightWidgets::loadMyCharacter() {
    m_controls->createControl();
    m_controls->onPairChanged();
    m_controls->onTurnStateChanged();
    m_popups->refresh();
    const auto& me = FightScreen::fightModel().getMyUser();
    if (!me) return;
    fileLoadChar(me, m_pairs->getFirstPair()->getLeft(), nullptr);
    // Set again on each load, because the model may hold another object for the player than the
    // one listened to so far.
    listenToMyFighter(true);
}

void GUIFightWidgets::loadMyOpponent() {
    fileLoadChar(FightScreen::fightModel().getMyOpponent(), m_pairs->getFirstPair()->getRight(), nullptr);
}

void GUIFightWidgets::loadObservedPair() {
    FightModel& fight = FightScreen::fightModel();
    const auto& observed = fight.getObservedUser();
    if (!observed) return;
    // The player's opponent is loaded into the first pair by loadMyOpponent(), so the second pair
    // gets no copy of that body.
    if (observed->isMyOpponent()) {
        observed->setOffScene(true);
        return;
    }
    fileLoadChar(observed, fight.getPlaceInPair2(observed), nullptr);
    if (const auto opponent = fight.getObservedOpponent()) fileLoadChar(opponent, fight.getPlaceInPair2(opponent), nullptr);
}

void GUIFightWidgets::clearObservedPair() {
    m_obsAvatarsPad->clear();
    m_pairs->getSecondPair()->getLeft()->clear();
    m_pairs->getSecondPair()->getRight()->clear();
}

// Loads a body again into the node the fighter already has. A fighter without a node is not on the
// scene and is skipped, so events about any participant can be passed in.
void GUIFightWidgets::reloadFighter(const std::shared_ptr<FightUserVO>& fighter, const core::Amf& flags) {
    if (!fighter || !fighter->getChar()) return;
    fighter->setReady(true);
    fighter->setOffScene(false);
    fileLoadChar(fighter, fighter->getChar(), &flags);
}

void GUIFightWidgets::onFighterChanged(const core::Amf& params) {
    FightModel& fight = FightScreen::fightModel();
    // A copy, since the event's parameters are read-only and a flag may be added. Any change not
    // marked "urgent" is loaded with "async"; the other parameters travel along as flags.
    core::Amf flags = params;
    const int persId = params.get("targetId").toInt();
    if (!params.get("urgent").toBool()) flags["async"] = true;
    if (m_controls && fight.isMe(persId)) m_controls->createControl();
    if (const auto fighter = fight.getUsers().findUser(persId)) reloadFighter(fighter, flags);
}

void GUIFightWidgets::onResurrect(const core::Amf& amf) {
    FightModel& fight = FightScreen::fightModel();
    const int persId = amf.get("targetId").toInt();
    // The player's return goes through the full load, which also rebuilds the controls and
    // restores the death watch dropped in onEvent(). Of the others, only an observed fighter is
    // loaded again.
    if (fight.isMe(persId)) {
        loadMyCharacter();
        return;
    }
    const auto fighter = fight.getUsers().findUser(persId);
    if (fighter && fighter->isObserved()) {
        const core::Amf flags = flagsOf({{"urgent", true}});
        fileLoadChar(fighter, fight.getPlaceInPair2(fighter), &flags);
    }
}

void GUIFightWidgets::onViewChange(const core::Amf& amf) {
    // This message names the fighter by "id", unlike the "targetId" read in the two handlers
    // above.
    reloadFighter(FightScreen::fightModel().getUsers().findUser(amf.get("id").toInt()), flagsOf({{"async", true}}));
}

void GUIFightWidgets::reloadArenaIfAreaChanged() {
    // Fight info may come without a change of area; the standing arena is then kept.
    if (m_arena && fightAreaId() != m_arena->getAreaId())
        CommandsManager::getInstance()->addCommand(std::make_shared<LoadArenaCmd>(m_arena, 1), {});
}

void GUIFightWidgets::onFightFinished() {
    // Allows the next kFightStateRead to start a fight. The bodies and the arena are left standing
    // behind the final popup until reset() clears them.
    m_restartPending = true;
    m_musicClock = m_musicDelay = 0.f;
    m_popups->scheduleFightOver();
    m_controls->stopTurn();
}

// Brings the screen back to its state between fights while keeping its widgets and its listeners
// on the models, so the next startFight() can use them again.
void GUIFightWidgets::reset() {
    logCall("reset");
    if (!m_built) return;
    listenToMyFighter(false);
    m_tutorialStep.clear();
    m_sounds.cancelEffects();
    MusicPlayer::getInstance()->stopMusic(true);
    m_restartPending = true;
    m_popups->hideWaitPopup();
    m_arena->reset();
    m_controls->clear();
    m_obsAvatarsPad->clear();
    m_pairs->getFirstPair()->clear();
    m_pairs->getSecondPair()->clear();
    // The caches are purged after the pairs are cleared, so that whatever those bodies were using
    // can be released too.
    SkeletonAnimationManager::getInstance()->purgeUnused();
    SkeletonDecorationManager::getInstance()->purgeUnused();
    // Offset and target are zeroed together, so the next fight opens without the camera gliding
    // over from the old place.
    m_cameraOffset = m_cameraTarget = m_pairShift = 0.f;
    m_tutorialReady = false;
    m_lowHpAlert->setVisible(false);
}

void GUIFightWidgets::showPairAvatar(int persId) {
    logCall("showPairAvatar", arg(persId));
    if (m_obsAvatarsPad) m_obsAvatarsPad->showFighter(persId);
}

void GUIFightWidgets::hidePairAvatar(int persId) {
    logCall("hidePairAvatar", arg(persId));
    if (m_obsAvatarsPad) m_obsAvatarsPad->hideFighter(persId);
}

// ---- tutorial hooks ---------------------------------------------------------------------------

std::string GUIFightWidgets::stepText() const {
    std::string step = getCommandLineValue(getTutorialTag(), "tutorialStep:", ",}\n");
    return Utils::trim(step);
}

void GUIFightWidgets::startTaggedTutorial() {
    FightModel& fight = FightScreen::fightModel();
    const core::Amf& vars = fight.getVars();
    // The search is done while no step is chosen; startFight() and reset() empty the step to allow
    // a new one.
    if (m_tutorialStep.empty() && vars.isArray() && !vars.isEmpty()) {
        UserVO* user = FightScreen::playerModel();
        // The loop does not stop at a match: each tutorial named in the fight's variables has its
        // setting written, and the last match becomes the step.
        for (const auto& [key, tutorial] : World::getInstance()->getClientTutorials()) {
            const std::string name = tutorial.m_fields.getString(kTutorialName);
            if (name.empty() || !vars.hasKey(name)) continue;
            char tag[256];
            std::snprintf(tag, sizeof tag, kTagTemplate, name.c_str());
            // Holds the whole tag, not just the name; stepText() cuts the name out again.
            m_tutorialStep = tag;
            if (user) {
                core::Amf& tutorials = user->getTutorialsSetting();
                // A setting of another kind is replaced by an empty array so that the name can be
                // stored as a key.
                if (tutorials.getKind() != core::AmfKind::Array) tutorials = core::Amf(core::AmfKind::Array);
                tutorials[name] = false;
            }
        }
    }
    if (!getTutorialTag().empty() && isTutorialTarget()) TutorialManager::getInstance()->startTutorial(stepText(), false);
}

bool GUIFightWidgets::isTutorialTarget() {
    // Both are needed: the arena has been built since the last start or reset, and the screen is
    // open.
    if (!m_tutorialReady || !isOpen()) return false;
    const std::string step = stepText();
    FightModel& fight = FightScreen::fightModel();
    if (step.empty() || fight.isFinishAnnounced() || !fight.isInProgress()) return false;
    TutorialManager* tutorials = TutorialManager::getInstance();
    return !tutorials->isTutorialDone(step) && tutorials->canStartTutorial(step);
}

// A step found in the fight's variables takes precedence over the frame's own tag. The reference
// may point to m_tutorialStep, so it must not be kept across a reset() or startFight().
const std::string& GUIFightWidgets::getTutorialTag() const {
    return m_tutorialStep.empty() ? RecordableFrame::getTutorialTag() : m_tutorialStep;
}

void GUIFightWidgets::onOpen() {
    RecordableFrame::onOpen();
}

// Ends the sound effects only; the call that stops the music is in reset().
void GUIFightWidgets::onClose() {
    MusicPlayer::getInstance()->stopAllEffects();
    m_sounds.cancelEffects();
    RecordableFrame::onClose();
}
