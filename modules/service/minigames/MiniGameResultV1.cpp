// Version-1 states, win and defeat, and the result alert with its exit and replay buttons.

#include <list>

#include "core/amf/Amf.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "world/World.h"

namespace {

// True only for a member that holds the bool true. A missing key, the integer 1 or the string
// "true" all read as false.
bool miniGameFlag(const MiniGameValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.asBool() && *it->second.asBool();
}

// A button object without a string "textId" still yields a Text, with an empty text, so the button
// counts as defined.
MiniGameController::Text miniGameButtonText(const MiniGameValueMap& button) {
    const auto id = button.find("textId");
    return {id != button.end() && id->second.asString() ? *id->second.asString() : std::string(), std::string()};
}

}  // namespace

// Applies each settings object field by field. A text or delay that is missing or of another type
// leaves the earlier value alone, and a later argument overrides an earlier one.
void MiniGameControllerV1::setGlobal(const MiniGameCall& call) {
    for (const MiniGameValue& argument : call.args) {
        if (argument.kind != MiniGameValueKind::Object) continue;
        const MiniGameValueMap* settings = argument.asMap();
        if (!settings) continue;
        if (const boost::optional<std::string> id = getMapString(*settings, "winTextId")) m_winText = Text{*id, ""};
        if (const boost::optional<std::string> id = getMapString(*settings, "defeatTextId"))
            m_defeatText = Text{*id, ""};
        const auto delay = settings->find("gameOverTimeOut");
        // Any integer here, even 0, sends the result through the countdown in showResult.
        if (delay != settings->end() && delay->second.asInt()) {
            m_resultDelayMs = *delay->second.asInt();
            m_delayResult = true;
        }
        if (const MiniGameValueMap* exit = getMemberObject(*settings, "exitBtn")) m_exitButton = miniGameButtonText(*exit);
        if (const MiniGameValueMap* replay = getMemberObject(*settings, "replayBtn")) {
            m_replayButton = miniGameButtonText(*replay);
            // Both flags are rewritten whenever "replayBtn" is present: an object without "onWin"
            // turns replay after a win off, even if an earlier call had turned it on.
            m_replayOnWin = miniGameFlag(*replay, "onWin");
            m_replayOnDefeat = miniGameFlag(*replay, "onDefeat");
        }
    }
}

// Stores the value, works out anew whether it is a target, runs the change handlers and then
// judges the game. Does nothing once the game is over, for an unknown state, or for a definition
// without "value".
void MiniGameControllerV1::setState(const std::string& name, const MiniGameValue& value) {
    const auto entry = m_states.find(name);
    if (m_gameOver || entry == m_states.end() || !entry->second.definition) return;
    MiniGameValueMap& definition = *entry->second.definition;
    const auto stored = definition.find("value");
    if (stored == definition.end()) return;
    stored->second = value;
    // Cleared first, so a state that moves off its target stops counting. With "targets" [3, 5],
    // setting 5 marks it reached and setting 4 afterwards clears it. A single value instead of a
    // list works as a list of one.
    entry->second.reached = false;
    const auto targets = definition.find("targets");
    if (targets != definition.end())
        for (const MiniGameValue& target : toList(targets->second))
            if (valuesEqual(value, target)) {
                entry->second.reached = true;
                break;
            }
    // Comes after the update of value and reached, which the handlers' conditions read, and before
    // the result, so "win" actions run ahead of the alert.
    onStateChanged(name);
    // A handler's own setState may already have ended the game: its result stands alone.
    if (m_gameOver) return;
    // Win is judged before defeat: if one change satisfies both, the player gets the win.
    m_gameOver = checkWin();
    if (m_gameOver) {
        showWin();
        return;
    }
    m_gameOver = checkDefeat();
    if (m_gameOver) showDefeat();
}

// An unknown state, or one without "value", gives a Null value. Its variant still holds the bool
// false, so only kind tells it from a real false.
MiniGameValue MiniGameControllerV1::getState(const std::string& name) {
    const auto entry = m_states.find(name);
    if (entry == m_states.end() || !entry->second.definition) return MiniGameValue();
    const auto value = entry->second.definition->find("value");
    return value == entry->second.definition->end() ? MiniGameValue() : value->second;
}

// Each state flagged "winOnTarget" must be on a target at the same moment. With no flagged state
// nothing stands in the way and the answer is true.
bool MiniGameControllerV1::checkWin() {
    for (const auto& entry : m_states)
        if (entry.second.definition && miniGameFlag(*entry.second.definition, "winOnTarget") && !entry.second.reached)
            return false;
    return true;
}

// One reached state flagged "attemps" (matched in exactly this spelling) loses the game by itself.
// States flagged "defeatOnTarget" lose it only together: one reached out of two gives false. With
// neither kind there is no defeat.
bool MiniGameControllerV1::checkDefeat() {
    bool anyDefeatTarget = false;
    bool allDefeatTargetsReached = true;
    for (const auto& entry : m_states) {
        if (!entry.second.definition) continue;
        const MiniGameValueMap& definition = *entry.second.definition;
        if (miniGameFlag(definition, "attemps") && entry.second.reached) return true;
        if (miniGameFlag(definition, "defeatOnTarget")) {
            anyDefeatTarget = true;
            if (!entry.second.reached) allDefeatTargetsReached = false;
        }
    }
    return anyDefeatTarget && allDefeatTargetsReached;
}

void MiniGameControllerV1::onStateChanged(const std::string& name) {
    const auto handler = m_stateChangeTable.find(name);
    const auto state = m_states.find(name);
    if (handler != m_stateChangeTable.end() && handler->second && state != m_states.end() && state->second.reached)
        if (const MiniGameValueMap* onTarget = getMemberObject(*handler->second, "onTarget"))
            if (const boost::optional<MiniGameValueList> actions = getMapList(*onTarget, "actions"))
                runActions("state", *actions);

    if (!m_anyStateChangeHandler) return;
    // Each condition is evaluated after the actions of the members before it, so an action that
    // changes a state can alter which later members run. A name outside these four never holds.
    for (const auto& member : *m_anyStateChangeHandler) {
        bool holds = false;
        if (member.first == "always") holds = true;
        else if (member.first == "defeat") holds = checkDefeat();
        else if (member.first == "usual") holds = !checkWin() && !checkDefeat();
        else if (member.first == "win") holds = checkWin();
        if (!holds) continue;
        if (const boost::optional<MiniGameValueList> actions = getObjectList(&member.second, "actions"))
            runActions("state", *actions);
    }
}

void MiniGameControllerV1::showWin() {
    showResult(true, m_winText ? m_winText->text : localize(std::string("Победа!")));
}

void MiniGameControllerV1::showDefeat() {
    showResult(false, m_defeatText ? m_defeatText->text : localize(std::string("Поражение")));
}

void MiniGameControllerV1::showResult(bool won, const std::string& text) {
    if (!m_delayResult) {
        showResultAlert(won, text);
        return;
    }
    // Milliseconds to seconds in floating point: 1500 waits 1.5 s, not 1 s.
    m_resultCountdown.start(Utils::serverTime() + m_resultDelayMs / 1000.0);
    // The countdown is a member of the controller, so a strong pointer in its callback would make
    // the controller keep itself alive. The text is captured by copy because the reference does
    // not outlast this call.
    const std::weak_ptr<MiniGameController> self = weak_from_this();
    m_resultCountdown.setOnFinished([self, won, text] { resultAlertCallback(self, won, text); });
}

void MiniGameControllerV1::showResultAlert(bool won, const std::string& text) {
    const std::weak_ptr<MiniGameController> self = weak_from_this();
    std::list<GUIAlertButtonWithTag> buttons;
    if (m_exitButton) {
        // Copied out, so the callback receives the link as it was when the alert was built.
        const int winAreaLink = m_winAreaLink;
        buttons.emplace_back([self, winAreaLink, won] { exitButtonCallback(self, winAreaLink, won); },
                             localizeCopy(m_exitButton->text), "Red", -255, 0);
    }
    // The exit button depends on "exitBtn" alone, this one on the outcome: "onWin" true with
    // "onDefeat" false offers a replay only after a win.
    if ((won && m_replayOnWin) || (!won && m_replayOnDefeat)) {
        // A replay button without a text of its own is "Сыграть еще раз".
        const bool ownText = m_replayButton && !m_replayButton->text.empty();
        buttons.emplace_back([self] { replayButtonCallback(self); },
                             localizeCopy(ownText ? m_replayButton->text : std::string("Сыграть еще раз")), "Green",
                             0, 0);
    }
    if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::string("Сообщение")), text, buttons, false, true, nullptr);
}

// The area action runs only for a win with a non-zero link; otherwise the click just closes the
// window. The strong pointer lasts to the end, so the controller survives the close even if that
// drops its other owners.
void MiniGameControllerV1::exitButtonCallback(const std::weak_ptr<MiniGameController>& controller, int winAreaLink,
                                              bool won) {
    const std::shared_ptr<MiniGameController> self = controller.lock();
    if (!self) return;
    if (won && winAreaLink != 0)
        if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
            if (const std::shared_ptr<GUIMainArea> area = gui->getAreaMap()) area->runAction(winAreaLink, core::Amf());
    if (GUIMiniGameWindow* window = self->getWindow()) window->close();
}

void MiniGameControllerV1::replayButtonCallback(const std::weak_ptr<MiniGameController>& controller) {
    if (const std::shared_ptr<MiniGameController> self = controller.lock()) self->restart();
}

// weak_from_this yields the base class, hence the cast back. An expired controller locks to null,
// the cast of null is null, and no alert appears.
void MiniGameControllerV1::resultAlertCallback(const std::weak_ptr<MiniGameController>& controller, bool won,
                                               const std::string& text) {
    const std::shared_ptr<MiniGameController> self = controller.lock();
    if (auto* v1 = dynamic_cast<MiniGameControllerV1*>(self.get())) v1->showResultAlert(won, text);
}
