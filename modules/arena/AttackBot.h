#pragma once
// The bot attack of the location: the link's action when the bot has a link, else joining its
// fight, else attacking the bot; then the bot panel hides. Before it, a player with low health
// is asked to confirm.

#include <string>

/// Starts the attack at once.
void attackBot(const std::string& fightId, int botId, int linkId);

/// With low health (UserVO::shouldWarnLowHealth) the question "Внимание" first, whose "Да"
/// attacks; otherwise the attack at once.
void attackBotWithHealthCheck(const std::string& fightId, int botId, int linkId);
