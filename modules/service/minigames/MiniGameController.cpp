/*
 * Starts, runs and clears one mini-game from a list of recorded calls. parseContent empties the
 * controller, reads the calls, hands them in list order to a handler chosen by name, wraps
 * leftover clips in objects, then resolves the texts and the optional game type. Many handlers
 * just store pointers into the argument trees held by m_calls, so those tables are valid only as
 * long as that list is. Afterwards update steps the clips, and onClick turns a hit into actions,
 * which reach the subclass through runAction.
 */
#include "modules/service/minigames/MiniGameController.h"

#include <set>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "engine/nodes/CCNode.h"
#include "modules/service/minigames/HiddenController.h"

namespace {

/// Z order of a player inside its holder node.
constexpr float kPlayerZ = 255.f;

const std::string* stringArgument(const MiniGameCall& call, std::size_t index) {
    // A missing argument gives null instead of a read past the end, so the caller can put its own
    // default in its place.
    return index < call.args.size() ? call.args[index].asString() : nullptr;
}

}  // namespace

// ---- the base behaviours of the content's calls ----

void MiniGameController::addState(const MiniGameCall& call) {
    // The entry shares the map with the call, so writing a state alters the tree in m_calls. A
    // restart gets the starting values back because reset drops the calls and readCalls builds
    // them again from the record.
    const auto named = readNamedDefinition(call);
    if (named.first.empty() || !named.second) return;
    // The calls are this controller's own: the state's value changes in place.
    m_states[named.first] = StateEntry{const_cast<MiniGameValueMap*>(named.second), false};
}

void MiniGameController::randomCfg(const MiniGameCall& call) {
    registerDefinition(call, m_randomCfgTable);
}

void MiniGameController::addAction(const MiniGameCall& call) {
    registerDefinition(call, m_actionTable);
}

void MiniGameController::onInit(const MiniGameCall& call) {
    registerDefinition(call, m_initTable);
}

void MiniGameController::regClick(const MiniGameCall& call) {
    const auto named = readNamedDefinition(call);
    addClickSensor(named.first, named.second);
}

void MiniGameController::addClickSensor(const std::string& name, const MiniGameValueMap* definition) {
    if (name.empty()) return;
    // The lookup comes before the definition check and may create the object, so a registration
    // without a definition can still put a clip on the content node.
    const std::shared_ptr<MiniGameVisualObject> object = findObject(name);
    if (!object || !definition) return;
    // The marker depends on the label the object has now: "door" at label "open" needs the symbol
    // "door.open.sens" under the content prefix. An object that already has a sensor keeps it.
    if (!object->getSensor() && m_movie &&
        m_movie->findSymbol(formatString("%s.%s.%s.sens", getContentPrefix(), name, object->getLabel())))
        object->createSensor(m_movie);
    // A definition without "actions" leaves earlier actions in place. An empty list would replace
    // them, and onClick then skips the object.
    if (const boost::optional<MiniGameValueList> actions = getMapList(*definition, "actions"))
        m_clickActions[name] = *actions;
}

void MiniGameController::doAction(const MiniGameCall& call) {
    // The action runs at once, in the middle of parseContent's loop, so it finds only the table
    // entries that earlier calls have made.
    const std::string* context = stringArgument(call, 0);
    const std::string* action = stringArgument(call, 1);
    runAction(context ? *context : std::string(), action ? *action : std::string());
}

void MiniGameController::onAnyStateChange(const MiniGameCall& call) {
    // Another argument count leaves the handler as it was, whereas a single argument that is no
    // map sets it to null and so removes an earlier one.
    if (call.args.size() != 1) return;
    m_anyStateChangeHandler = call.args[0].asMap();
}

// m_window and m_contentNode stay, so another game can start in the same place. The definition
// tables, the states and m_anyStateChangeHandler point into m_calls and must go together with it:
// clearing the calls alone would leave them dangling.
void MiniGameController::reset() {
    if (m_contentNode) m_contentNode->removeAllChildren();
    m_clientData.clear();
    m_winAreaLink = 0;
    m_contentSize = cocos2d::CCSize();
    m_movie.reset();
    m_exitButton = boost::none;
    m_replayButton = boost::none;
    m_winText = boost::none;
    m_defeatText = boost::none;
    m_replayOnWin = false;
    m_replayOnDefeat = false;
    m_delayResult = false;
    m_hasHintTime = 0;
    m_states.clear();
    m_actionTable.clear();
    m_randomCfgTable.clear();
    m_initTable.clear();
    m_stateChangeTable.clear();
    m_operandTable.clear();
    m_arithmeticTable.clear();
    m_clickActions.clear();
    m_randomizerTable.clear();
    m_objects.clear();
    m_anyStateChangeHandler = nullptr;
    m_calls.clear();
    m_gameType.reset();
    // A result still pending belongs to the game that ended: it must not fire in the next one.
    m_resultCountdown.stop();
}

// ---- the game ----

void MiniGameController::parseContent(const std::shared_ptr<TSWFDefinition>& movie, const std::string& clientData,
                                      const cocos2d::CCSize& contentSize) {
    // Copies first: a restart passes this controller's own fields, which reset clears.
    const std::shared_ptr<TSWFDefinition> keptMovie = movie;
    const std::string keptData = clientData;
    const cocos2d::CCSize keptSize = contentSize;
    reset();
    m_clientData = keptData;
    m_movie = keptMovie;
    m_contentSize = keptSize;
    // Needs m_movie set, and appends to m_calls, so it has to come after both the reset and the
    // assignments above.
    readCalls();

    // Call order matters: a later registration replaces an earlier one of the same name, and
    // doAction works with whatever is registered by then.
    for (const MiniGameCall& call : m_calls) {
        const std::string& name = call.name;
        if (name == "setGlobal") setGlobal(call);
        else if (name == "addState") addState(call);
        else if (name == "setObject") setObject(call);
        else if (name == "addAction") addAction(call);
        else if (name == "regClick") regClick(call);
        else if (name == "randomizer") randomizer(call);
        else if (name == "randomCfg") randomCfg(call);
        else if (name == "doAction") doAction(call);
        else if (name == "onAnyStateChange") onAnyStateChange(call);
        else if (name == "onInit") onInit(call);
        else if (name == "onStateChange") registerDefinition(call, m_stateChangeTable);
        else if (name == "setOperand") registerDefinition(call, m_operandTable);
        else if (name == "addArithmetic") registerDefinition(call, m_arithmeticTable);
        // "addAlt" and every other name: nothing
    }

    if (m_movie) {
        std::set<std::string> names;
        m_movie->getChildSymbols(getContentPrefix(), names);
        for (const std::string& name : names) {
            // The name got its object from setObject or from a findObject lookup during the calls;
            // creating another would put a second holder on the content node.
            if (m_objects.count(name)) continue;
            std::shared_ptr<MiniGameVisualObject> object = createObject(name);
            if (!object) continue;
            object->getClip()->playLabel(std::string(), 1, false);
            object->attachToClip();
            m_objects[name] = object;
        }
    }

    // This waits for the calls because reset emptied these four and the text ids arrive with the
    // calls. An id without a value in the client data leaves the text empty.
    for (boost::optional<Text>* text : {&m_winText, &m_defeatText, &m_exitButton, &m_replayButton})
        if (*text) (*text)->text = getContentParameter(m_clientData, (*text)->textId);

    const std::string winAreaLink = getContentParameter(m_clientData, "winAreaLink");
    if (!winAreaLink.empty()) m_winAreaLink = Utils::textInt(winAreaLink);
    const std::string hintTime = getContentParameter(m_clientData, "hiddenHintTime");
    // The flag and the game type are separate: "30" sets the flag and creates a HiddenController
    // with 30, "0" sets just the flag, and a missing parameter leaves both unset.
    if (!hintTime.empty()) {
        m_hasHintTime = 1;
        const int seconds = Utils::textInt(hintTime);
        // shared_from_this needs a shared pointer that already owns the controller, so
        // parseContent must not run from a constructor or on a stack object.
        if (seconds > 0) m_gameType = std::make_shared<HiddenController>(shared_from_this(), seconds);
    }
    // Started last, so that the objects, texts and link are in place.
    if (m_gameType) m_gameType->start();
}

void MiniGameController::restart() {
    parseContent(m_movie, m_clientData, m_contentSize);
}

void MiniGameController::update(float /*dt*/) {
    // Copied: a clip's callbacks may change the table.
    const auto objects = m_objects;
    // The copied shared pointers also keep the objects alive until the loop ends, even if a
    // callback clears m_objects.
    for (const auto& entry : objects) {
        const std::shared_ptr<MiniGameVisualObject>& object = entry.second;
        if (object && object->getClip()) object->getClip()->updateTree(1.f);
    }
    m_resultCountdown.update();
    if (m_gameType) m_gameType->update();
}

// One object at most receives a click. The search finishes before any action runs, because actions
// may alter the maps walked here.
void MiniGameController::onClick(const cocos2d::CCPoint& point) {
    std::shared_ptr<MiniGameVisualObject> chosen;
    const MiniGameValueList* chosenActions = nullptr;
    for (const auto& entry : m_objects) {
        const std::shared_ptr<MiniGameVisualObject>& object = entry.second;
        if (!object || !object->getClip()) continue;
        const auto actions = m_clickActions.find(entry.first);
        if (actions == m_clickActions.end() || actions->second.empty()) continue;
        if (!object->getClip()->isVisible() || !object->getEnabled()) continue;
        // A sensor replaces the clip as the shape to hit, but the matrix used below is the
        // object's own either way.
        const std::shared_ptr<TSWFPlayer>& target = object->getSensor() ? object->getSensor() : object->getClip();
        const std::shared_ptr<TSWFAnimation> animation = target->getAnimation();
        gameswf::character* root = animation ? animation->getCharacter() : nullptr;
        gameswf::sprite_instance* sprite = root ? root->cast_to_sprite() : nullptr;
        // SWF coordinates are in twips, 20 to a pixel: a click at (10, 5) is tested at (200, 100).
        if (!sprite || !sprite->hitTestWithMatrix(point.x * 20.f, point.y * 20.f, object->getMatrix())) continue;
        // The smallest depth wins, and the strict comparison keeps the first in name order on a
        // tie: with a at 7, b at 3 and c at 3, b is chosen.
        if (!chosen || object->getDepth() < chosen->getDepth()) {
            chosen = object;
            chosenActions = &actions->second;
        }
    }
    if (!chosen) return;
    const std::string name = chosen->getName();
    const MiniGameValueList actions = *chosenActions;  // the actions may change the table
    runActions(name, actions);
    // The game type hears of a click after its actions have run, and not at all when nothing was
    // hit.
    if (m_gameType) m_gameType->onPlayerAction(name);
}

std::shared_ptr<MiniGameVisualObject> MiniGameController::createObject(const std::string& name) {
    const std::shared_ptr<TSWFPlayer> player = TSWFPlayer::create(m_movie, formatString("%s.%s", getContentPrefix(), name));
    // Nothing is on the content node yet, so a name without a symbol leaves no trace there.
    if (!player) return nullptr;
    auto object = std::make_shared<MiniGameVisualObject>();
    object->setName(name);
    object->setClip(player);
    if (const std::shared_ptr<TSWFAnimation> animation = player->getAnimation()) {
        object->setDepth(animation->getDepth());
        const auto position = animation->getPosition();
        object->setOrigin(cocos2d::CCPoint(position.first, position.second));
    }
    // Weak, because the controller owns its objects through m_objects: a strong pointer back would
    // form a cycle that keeps both alive.
    object->setController(weak_from_this());
    const std::shared_ptr<cocos2d::CCNode> holder = cocos2d::CCNode::create();
    holder->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
    holder->addChild(player, kPlayerZ);
    // The clip's depth in the movie becomes the holder's z order. Without a content node the
    // object is still returned, but its holder is attached to nothing.
    if (m_contentNode) m_contentNode->addChild(holder, static_cast<float>(object->getDepth()));
    return object;
}

std::string MiniGameController::getContentPrefix() {
    return formatString(kMiniGameContentPrefix, getUnitClassName());
}

std::string MiniGameController::getContentParameter(const std::string& clientData, const std::string& key) {
    // An empty key would find the first colon of the data and answer some other parameter's value.
    if (key.empty()) return std::string();
    return getCommandLineValue(clientData, key + ":", ",{}\n");
}

std::pair<std::string, const MiniGameValueMap*> MiniGameController::readNamedDefinition(const MiniGameCall& call) {
    // Name and map are judged separately, so one can be present without the other and callers have
    // to test both. The map pointer leads into the call's own tree and is valid no longer than the
    // call.
    std::string name;
    if (!call.args.empty() && call.args[0].kind == MiniGameValueKind::String && call.args[0].asString())
        name = *call.args[0].asString();
    const MiniGameValueMap* definition = call.args.size() >= 2 ? call.args[1].asMap() : nullptr;
    return {name, definition};
}

void MiniGameController::registerDefinition(const MiniGameCall& call, DefinitionTable& table) {
    const auto named = readNamedDefinition(call);
    if (named.first.empty() || !named.second) return;
    // A repeated name replaces the earlier definition, so the last call wins.
    table[named.first] = named.second;
}

void MiniGameController::runActions(const std::string& context, const MiniGameValueList& actions) {
    // The list is walked by reference while actions run, so a caller whose list an action could
    // change must pass a copy, as onClick does.
    for (const MiniGameValue& action : actions)
        if (action.kind == MiniGameValueKind::String && action.asString()) runAction(context, *action.asString());
}

std::string MiniGameController::formatString(const std::string& format, const std::string& a) {
    // The leading :: selects the global function; without it the name would resolve to this same
    // overload and recurse without end.
    return ::formatString(format, a);
}

std::string MiniGameController::formatString(const std::string& format, const std::string& a,
                                             const std::string& b) {
    return ::formatString(format, a, b);
}

std::string MiniGameController::formatString(const std::string& format, const std::string& a,
                                             const std::string& b, const std::string& c) {
    return ::formatString(format, a, b, c);
}
