/*
 * Reduces a character's punishments and fight to flags, then looks a command's name up in the gate
 * lists; an empty text means no objection. gateRefusal() needs only the flags, while
 * fightActionRefusal() takes the character, since it compares two locations.
 */
#include "devserver/server/CommandGates.h"

#include <set>

#include "devserver/content/ModerationFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "protocol/script/CommandGateLists.h"

namespace qm::devserver {

namespace gates = Varnok::Network::Logic;

GateState gateStateOf(const Character& character) {
    GateState state;
    for (const auto& [key, punishment] : character.punishments.members()) {
        state.punished = true;
        // The flags are only ever raised here, so the order of the punishments does not matter.
        if (punishment.get("type").toInt() == devcontent::kPunishmentPrison) state.inPrison = true;
    }
    state.inFight = character.fight.active();
    return state;
}

std::string gateRefusal(const std::string& cmd, const GateState& state) {
    if (state.inAction && gates::actionGateNames().count(cmd)) return gates::kActionGateMessage;
    if (state.inPrison && gates::prisonGateNames().count(cmd)) return gates::kPunishmentGateMessage;
    if (state.punished && gates::punishmentGateNames().count(cmd)) return gates::kPunishmentGateMessage;
    // Tested last: a punished fighter whose command is on both lists gets the punishment text.
    if (state.inFight && gates::fightGateNames().count(cmd)) return gates::kFightGateMessage;
    return {};
}

std::string fightActionRefusal(const std::string& cmd, const Character& character) {
    static const std::set<std::string> fightActions{
        "fightReady",       "castSpell",           "completeTurn", "fightSetTarget", "fightSetObserve",
        "fightChangePoint", "fightSwitchToDragon", "summonDragon", "fightUnbind"};
    if (!fightActions.count(cmd)) return {};
    // With the fight in area 5 and the character in area 7, "castSpell" is refused; with no
    // running fight the text is empty.
    if (character.fight.active() && character.fight.areaId != character.areaId) return fighttext::kNotInFight;
    return {};
}

}  // namespace qm::devserver
