/*
 * Refuses commands by name while the player is in a state that forbids them. Each gate pairs one
 * state with one set of names and blocks only when both match. isRefusedByCommandGates() asks the
 * gates in turn and shows an alert for the first match, while the isBlockedBy functions only
 * answer and show nothing.
 */
#include "game/gates/CommandGates.h"

#include "core/utils/Hooks.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/script/CommandGateLists.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kActionMessage = Varnok::Network::Logic::kActionGateMessage;
const char* const kPunishmentMessage = Varnok::Network::Logic::kPunishmentGateMessage;
const char* const kFightMessage = Varnok::Network::Logic::kFightGateMessage;

bool listed(const std::unordered_set<std::string>& names, const std::string& name) {
    return names.count(name) != 0;
}

// Without a main GUI no alert appears, but the caller still reports the refusal.
void showRefusal(const char* message) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(Utils::localizeText("Внимание"), Utils::localizeText(message), {}, false, true,
                       nullptr);
}

}  // namespace

const std::unordered_set<std::string>& getActionGateCommands() {
    return Varnok::Network::Logic::actionGateNames();
}

const std::unordered_set<std::string>& getPrisonGateCommands() {
    return Varnok::Network::Logic::prisonGateNames();
}

const std::unordered_set<std::string>& getPunishmentGateCommands() {
    return Varnok::Network::Logic::punishmentGateNames();
}

const std::unordered_set<std::string>& getFightGateCommands() {
    return Varnok::Network::Logic::fightGateNames();
}

// Each test reads its condition first: the set is built only when the condition holds.
bool isBlockedByAction(const std::string& name) {
    return World::getInstance()->getUserVO()->isInAction() != 0 && listed(getActionGateCommands(), name);
}

bool isBlockedByPrison(const std::string& name) {
    return World::getInstance()->getUserVO()->isInPrison() && listed(getPrisonGateCommands(), name);
}

bool isBlockedByPunishment(const std::string& name) {
    return World::getInstance()->getUserVO()->hasPunishments() && listed(getPunishmentGateCommands(), name);
}

bool isBlockedByFight(const std::string& name) {
    return FightModel::getInstance()->isInProgress() && listed(getFightGateCommands(), name);
}

// The order decides the message: a name blocked by both prison and fight gets the punishment text.
// The caller must not send the command on true, and each refused call raises its own alert.
bool isRefusedByCommandGates(const std::string& name) {
    const char* message = nullptr;
    if (isBlockedByAction(name))
        message = kActionMessage;
    else if (isBlockedByPrison(name) || isBlockedByPunishment(name))
        message = kPunishmentMessage;
    else if (isBlockedByFight(name))
        message = kFightMessage;
    // No gate matched, so the command passes without an alert.
    if (!message) return false;
    showRefusal(message);
    return true;
}
