#pragma once
// The command gates: a command is refused while the player's state forbids it. Each gate is a
// condition on the player's state and a fixed set of command names (compared exactly); it
// refuses a command when its condition holds and the name is in its set. Main thread only.

#include <string>
#include <unordered_set>

/// Busy with a timed action.
bool isBlockedByAction(const std::string& name);
/// In prison.
bool isBlockedByPrison(const std::string& name);
/// Carrying at least one punishment.
bool isBlockedByPunishment(const std::string& name);
/// In a fight.
bool isBlockedByFight(const std::string& name);

const std::unordered_set<std::string>& getActionGateCommands();
const std::unordered_set<std::string>& getPrisonGateCommands();
const std::unordered_set<std::string>& getPunishmentGateCommands();
const std::unordered_set<std::string>& getFightGateCommands();

/// Asks the gates in the order action, prison, punishment, fight. The first that refuses shows
/// its alert (title "Внимание", its message) and the result is true; false when none refuses.
bool isRefusedByCommandGates(const std::string& name);
