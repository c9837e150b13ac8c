#pragma once
// Whether the player could learn a new spell or the next rank of a spell now (the spell book
// button's upgrade sign), from the static spell tables and the player's level, trend, attributes
// and known spells. Main thread only.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class PropertyBag;

/// True when a first spell of a chain the player has not started is open at the player's level,
/// or the next rank of a known spell is open at the player's level and attribute; false when the
/// player knows no spell.
bool canLearnOrUpgradeSpell();

/// Replaces the answer (tests); null restores it.
void setSpellUpgradeAnswer(std::function<bool()> answer);

namespace SpellUpgrade {

/// The "dmgTypes" records (field bags) whose "trends" (2) share a bit with the player's trend and
/// whose "attr" (3) is not empty, by "code" (0) ascending.
std::vector<const PropertyBag*> playerDmgTypes();
/// Every "spellRanks" record by "rank" (0) ascending.
std::vector<const PropertyBag*> sortedSpellRanks();
/// The damage types by "code".
std::unordered_map<int, const PropertyBag*> dmgTypesByCode(const std::vector<const PropertyBag*>& dmgTypes);
/// The highest rank whose "attr" (1) the player's attribute of the damage type reaches; the first
/// rank's number when even that one needs more; 0 without ranks.
int availableSpellRank(const std::vector<const PropertyBag*>& ranks, const PropertyBag& dmgType);

}  // namespace SpellUpgrade
