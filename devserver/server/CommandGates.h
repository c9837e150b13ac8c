#pragma once
// The command gates as the double keeps them: the client's four name lists, refused from the
// double's own state of the character before any handler runs, on every command path.

#include <string>

namespace qm::devserver {

struct Character;

/// What the gates read of a character.
struct GateState {
    bool inAction = false;  // busy with a timed action (the double runs none)
    bool inPrison = false;  // one of its punishments is of the prison type
    bool punished = false;  // it carries at least one punishment
    bool inFight = false;   // a fight of it is running
};

GateState gateStateOf(const Character& character);

/// The message of the first gate (action, prison, punishment, fight) that refuses the command;
/// empty when none does.
std::string gateRefusal(const std::string& cmd, const GateState& state);

/// The fight's own requests of a character whose running fight is in another location: refused
/// with the text returned (a fighter acts only where its fight is); empty otherwise (the
/// handler decides).
std::string fightActionRefusal(const std::string& cmd, const Character& character);

}  // namespace qm::devserver
