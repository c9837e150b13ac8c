#pragma once
// Whether the player could learn a new spell or the next rank of a spell now (the spell book
// button's upgrade sign). Main thread only.

#include <functional>

/// False until the spell book answers it.
bool canLearnOrUpgradeSpell();

/// Replaces the answer (tests); null restores it.
void setSpellUpgradeAnswer(std::function<bool()> answer);
