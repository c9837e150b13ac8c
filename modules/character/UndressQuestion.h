#pragma once
// The question "Снять все" asks on the hero's, the dragon's and the dragonform's pages.

#include <string>

/// Asks whether to take every item off, under the window title `title`: "Снять" answers
/// `answerId` to the page that listens for it, "Оставить" nothing. In a fight the player is told
/// the action is not possible instead.
void askUndressQuestion(const std::string& title, int answerId);
