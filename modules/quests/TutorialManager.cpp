/*
 * Runs one tutorial at a time and chains it to the next. A direct start shows its record at once,
 * while nextStep() ends the current record and makes its successor pending. A pending record waits
 * on frame events, first until its conditions hold and then until its delay has run out, and
 * startPending() makes it current. The current and pending names carry this state, and an empty
 * name means there is none. Module actions and the interface block go out as bus events, steps go
 * to ScriptClient, and the pad draws the result.
 */
#include "modules/quests/TutorialManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUITutorialPad.h"
#include "records/Tutorial.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The modules of the fight conditions.
const char* const kFightUserMe = "fightuser_me";
const char* const kFightUserOpp = "fightuser_opp";

// Null while there is no main screen, so callers check the result. World::getInstance() is used
// unchecked, which means a World has to exist by then.
std::shared_ptr<GUITutorialPad> mainPad() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    return gui ? gui->getTutorialPad() : nullptr;
}

// The pointer leads into the record itself and is valid only as long as the record is.
const AmfLongMap<std::string>* stepsOf(const Tutorial& record, PropertyBag::Field field) {
    if (!record.m_fields.count(field)) return nullptr;
    return &record.m_fields.get<AmfLongMap<std::string>>(field);
}

void sendSteps(const Tutorial& record, PropertyBag::Field field) {
    if (const AmfLongMap<std::string>* steps = stepsOf(record, field)) ScriptClient::storeSteps(*steps);
}

// Without a user the level counts as 0, so a record with a minimum level is refused.
int playerLevel() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getLevel() : 0;
}

}  // namespace

// The letter r ends the hex escape; a marker text starting with a digit or a letter from a to f
// would be read as part of it.
const char* const TutorialManager::kRunningMarker = "\x01running";

// The instance is never deleted, so its connection listener is added once and never has to be
// removed.
TutorialManager* TutorialManager::getInstance() {
    static TutorialManager* instance = [] {
        auto* made = new TutorialManager();
        Model::getInstance()->addListener(BusEvent::kConnectionReset, made);
        return made;
    }();
    return instance;
}

TutorialManager::TutorialManager() = default;

// While the marker is set, canStartTutorial() refuses, and nextStep() stops at the record lookup
// and leaves the marker in place.
void TutorialManager::setRunning(bool running) {
    m_currentTutorial = running ? kRunningMarker : "";
}

// No user, a setting that is not an array and a missing key all count as not done, and so does a
// key stored with a false value.
bool TutorialManager::isTutorialDone(const std::string& name) const {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return false;
    const core::Amf& setting = user->getTutorialsSetting();
    if (!setting.isArray() || !setting.hasKey(name)) return false;
    return setting.get(name).toBool();
}

bool TutorialManager::isPadShown() const {
    if (m_padForced) return true;
    std::shared_ptr<GUITutorialPad> pad = mainPad();
    return pad && pad->isOpen();
}

// Both bounds are inclusive and 0 means no bound: with a minimum of 5 and a maximum of 10, levels
// 5 to 10 pass while 4 and 11 do not.
bool TutorialManager::levelAndAdminAllow(const Tutorial& record) const {
    const int level = playerLevel();
    const int maxLevel = record.m_fields.getInt(Tutorial::kMaxLevel);
    const int minLevel = record.m_fields.getInt(Tutorial::kMinLevel);
    if (maxLevel != 0 && maxLevel < level) return false;
    if (minLevel != 0 && minLevel > level) return false;
    if (record.m_fields.getBool(Tutorial::kAdmin)) {
        UserVO* user = World::getInstance()->getUserVO();
        if (!user || !user->isAdmin()) return false;
    }
    return true;
}

namespace {

// The attached start recorder (the latest); null while nobody records.
TutorialManager::StartRecorder*& attachedStartRecorder() {
    // Handed out by reference, so that a recorder can attach itself and later put its predecessor
    // back.
    static TutorialManager::StartRecorder* current = nullptr;
    return current;
}

}  // namespace

// Recorders form a stack through m_previous, so they must be destroyed in the reverse order of
// their creation, as nested scopes do.
TutorialManager::StartRecorder::StartRecorder() : m_previous(attachedStartRecorder()) {
    attachedStartRecorder() = this;
}

TutorialManager::StartRecorder::~StartRecorder() { attachedStartRecorder() = m_previous; }

void TutorialManager::startTutorial(const std::string& name, bool forced) {
    // Noted before any test, so requests that are refused or name no record are kept too.
    if (StartRecorder* recorder = attachedStartRecorder()) recorder->m_requests.emplace_back(name, forced);
    // Drops a waiting step even if the new request is then refused; the tutorial already running
    // is left alone in that case.
    cancelPending();
    const Tutorial* record = World::getInstance()->getTutorial(name);
    if (!record) return;
    if (!forced) {
        if (!levelAndAdminAllow(*record)) return;
        if (isTutorialDone(record->m_fields.getString(Tutorial::kCode))) return;
    }
    m_currentTutorial = name;
    if (!forced) {
        sendSteps(*record, Tutorial::kSteps);
        // Marked when it starts, not when it ends: a tutorial broken off halfway still counts as
        // started.
        if (UserVO* user = World::getInstance()->getUserVO()) user->setTutorialsSetting(name);
    }
    showCurrent();
}

// Reads m_currentTutorial, which callers set beforehand. The module actions run even when there is
// no pad to draw on.
void TutorialManager::showCurrent() {
    const Tutorial* record = World::getInstance()->getTutorial(m_currentTutorial);
    if (!record) return;
    runActions(record->getModuleActions(), true);
    std::shared_ptr<GUITutorialPad> pad = mainPad();
    if (!pad) return;
    pad->showTutorial(*record);
    std::list<const TutorialTip*> found = World::getInstance()->findTutorialTips(m_currentTutorial);
    // std::stable_sort needs random access, which a list lacks. Tips of equal order keep the order
    // in which they were found.
    std::vector<const TutorialTip*> tips(found.begin(), found.end());
    std::stable_sort(tips.begin(), tips.end(), [](const TutorialTip* a, const TutorialTip* b) {
        return GUITutorialPad::tipOrder(*a) < GUITutorialPad::tipOrder(*b);
    });
    for (const TutorialTip* tip : tips) pad->addTip(*tip);
}

// A record's actions run twice, at its start with the initial names and at its end with the target
// names. An "open" action with initial "bag" and target "map" opens "bag" first and "map" when the
// step ends. An "event" action passes itself along in both phases, provided its initial name is
// not empty. Other action words do nothing.
void TutorialManager::runActions(const std::list<ModuleAction>& actions, bool initial) {
    Model* bus = Model::getInstance();
    for (const ModuleAction& action : actions) {
        const std::string& name = initial ? action.getInitial() : action.getTarget();
        if (action.getAction() == "open")
            bus->post(BusEvent::kOpenModule, {{"module", name}});
        else if (action.getAction() == "close")
            bus->post(BusEvent::kCloseModule, {{"module", name}});
        else if (action.getAction() == "event" && !action.getInitial().empty())
            bus->post(BusEvent::kTutorialModuleEvent, {{"action", action}});
    }
}

void TutorialManager::nextStep() {
    if (std::shared_ptr<GUITutorialPad> pad = mainPad()) pad->clear();
    m_pendingTutorial.clear();
    const Tutorial* record = World::getInstance()->getTutorial(m_currentTutorial);
    if (!record) return;
    runActions(record->getModuleActions(), false);
    // Sent for a forced tutorial as well, since the manager does not remember how the record was
    // started.
    sendSteps(*record, Tutorial::kFinishedSteps);
    const std::string next = record->m_fields.getString(Tutorial::kNextTutorialId);
    if (record->m_fields.getBool(Tutorial::kNextStepDisable) || next.empty()) {
        // The chain ends here; this also drops a frame subscription left from an earlier wait.
        cancelPending();
        m_currentTutorial.clear();
        return;
    }
    m_pendingTutorial = next;
    // Cleared before the test below, because canStartTutorial() refuses as long as a current name
    // is set.
    m_currentTutorial.clear();
    float delay = 0.f;
    // The longest delay among the next record's actions counts, not their sum: 0.5, 2 and 1 give
    // 2. A next id without a record keeps 0, passes canStartTutorial() and is then dropped by
    // startPending().
    if (const Tutorial* pending = World::getInstance()->getTutorial(next))
        for (const ModuleAction& action : pending->getModuleActions()) delay = std::max(delay, action.getDelay());
    m_pendingDelay = delay;
    m_pendingCanStart = canStartTutorial(next);
    // The interface is held only while a delay actually runs, that is from the moment the
    // conditions hold: a step waiting for the player (low health, a window) must not block it.
    if (m_pendingCanStart && m_pendingDelay > 0.f) postBlockUI(true);
    if (m_pendingCanStart && m_pendingDelay <= 0.f)
        startPending();
    else
        subscribeFrames();
}

void TutorialManager::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kConnectionReset && sender == Model::getInstance()) {
        stop();
        return;
    }
    if (eventId != BusEvent::kFrameTime || sender != Updater::getInstance()) return;
    // The subscription outlives startPending(), so frames keep arriving with nothing to wait for.
    if (m_pendingTutorial.empty()) return;
    // Once the conditions have held they are not tested again, so a change during the delay does
    // not stop the step.
    if (!m_pendingCanStart) {
        m_pendingCanStart = canStartTutorial(m_pendingTutorial);
        if (m_pendingCanStart && m_pendingDelay > 0.f) postBlockUI(true);
    }
    if (!m_pendingCanStart) return;
    if (m_pendingDelay > 0.f) {
        auto it = params.find("time");
        // The pointer form of any_cast gives null instead of throwing; a missing or differently
        // typed time leaves the countdown where it is.
        const float* time = it == params.end() ? nullptr : boost::any_cast<float>(&it->second);
        m_pendingDelay -= time ? *time : 0.f;
        // The step starts on the frame after the delay ends. With 0.05 left and frames of 0.03,
        // the first leaves 0.02, the second reaches 0 and frees the interface, and the third
        // starts the step.
        if (m_pendingDelay <= 0.f) {
            m_pendingDelay = 0.f;
            postBlockUI(false);
        }
        return;
    }
    startPending();
}

// The level and admin tests apply to a chained step, but the done test does not, so a step already
// marked is shown again. A missing or refused record ends the chain.
void TutorialManager::startPending() {
    const Tutorial* record = World::getInstance()->getTutorial(m_pendingTutorial);
    if (!record || !levelAndAdminAllow(*record)) {
        cancelPending();
        return;
    }
    m_currentTutorial = m_pendingTutorial;
    sendSteps(*record, Tutorial::kSteps);
    if (UserVO* user = World::getInstance()->getUserVO()) user->setTutorialsSetting(m_currentTutorial);
    showCurrent();
    m_pendingDelay = 0.f;
    postBlockUI(false);
    m_pendingCanStart = false;
    m_pendingTutorial.clear();
}

// Touches only the waiting step; the current tutorial and the pad stay as they are, unlike in
// stop().
void TutorialManager::cancelPending() {
    unsubscribeFrames();
    m_pendingDelay = 0.f;
    postBlockUI(false);
    m_pendingCanStart = false;
    m_pendingTutorial.clear();
}

void TutorialManager::stop() {
    unsubscribeFrames();
    m_pendingDelay = 0.f;
    postBlockUI(false);
    m_pendingTutorial.clear();
    m_currentTutorial.clear();
    m_pendingCanStart = false;
    if (std::shared_ptr<GUITutorialPad> pad = mainPad()) pad->clear();
}

bool TutorialManager::canStartTutorial(const std::string& name) {
    if (!m_currentTutorial.empty()) return false;
    const Tutorial* record = World::getInstance()->getTutorial(name);
    if (!record) return true;
    FightModel* fight = FightModel::getInstance();
    const bool inFight = fight && fight->isInProgress();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    for (const ModuleAction& action : record->getModuleActions()) {
        const std::string& module = action.getModule();
        const std::string& state = action.getState();
        if (module.empty() || state.empty()) continue;
        // During a fight the first fight condition reached decides the whole result, and entries
        // after it are not looked at. Outside a fight these names are searched for as widgets like
        // the others.
        if (inFight && (module == kFightUserMe || module == kFightUserOpp)) {
            std::shared_ptr<FightUserVO> fighter = fight->getMyUser();
            if (fighter && module == kFightUserOpp) fighter = fighter->getOpponent();
            if (!fighter) return false;
            // Only the low seven bits are compared, and 50 itself still counts as low: 50 and 178
            // (128 + 50) pass, 51 does not.
            if (state == "lowhp") return (fighter->getHpPercent() & 0x7F) <= 50;
            if (state == "haveMana") return fighter->getMp() >= 72;
            if (state == "noOpp") return !fighter->getOpponent();
            return false;
        }
        std::shared_ptr<GUIWidget> widget = gui ? gui->findChildByNameOrGroup(module, true, false) : nullptr;
        // A widget that cannot be found fails every state, "close" included.
        if (!widget) return false;
        if (state == "open" && !widget->isOpen()) return false;
        if (state == "visible" && !widget->isVisible()) return false;
        if (state == "close" && widget->isOpen()) return false;
        if (state == "enable" && !widget->isInteractive()) return false;
    }
    return true;
}

// The release is posted even when nothing was blocked, so listeners can receive false without a
// true before it.
void TutorialManager::postBlockUI(bool on) {
    Model::getInstance()->post(BusEvent::kTutorialBlockUI, {{"blockUI", on}});
}

void TutorialManager::subscribeFrames() {
    if (m_framesSubscribed) return;
    Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
    m_framesSubscribed = true;
}

void TutorialManager::unsubscribeFrames() {
    // The flag lets cancelPending() and stop() call this whether or not a wait was running.
    if (!m_framesSubscribed) return;
    Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
    m_framesSubscribed = false;
}
