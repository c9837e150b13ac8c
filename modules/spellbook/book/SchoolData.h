#include "modules/item_cells/GUIItemCell.h"
#pragma once
// What the spell book's pages share: the Roman numeral of a school rank, the player's mastery in a
// school, the school's spells grouped into chains of ranks, the chains with the rank the player
// has and the one to learn next, and the cell of a learned spell with its fight check box.
// Main thread only.

#include <string>
#include <unordered_map>
#include <vector>


struct DmgType;
struct Spell;

namespace Gui {
namespace Book {
namespace Detail {

struct MasteryState {
    int progress = 0;  // points gained inside the current rank
    int span = 0;      // points from the current rank to the next
    int rank = 0;      // the current school rank
    int percent = 0;   // 0 .. 100
};

/// Chain key ("firstSpellId") -> the chain's spells in table order.
using SchoolSpells = std::unordered_map<int, std::vector<const Spell*>>;

struct SpellListEntry {
    int order = 0;
    const Spell* learned = nullptr;  // the rank the player has
    const Spell* next = nullptr;     // the rank to learn next
};

/// "" for 0 and below, "I" .. "X", and "XI" for every rank from 11 on.
std::string getRomanNumeral(int rank);
/// The player's mastery in the school against the "spellRanks" table sorted by "attr".
MasteryState computeMastery(const DmgType& school);
/// Spell kinds: 0 every spell, 1 all but the dragon-form spells, 2 only those; others none.
void collectSchoolSpells(SchoolSpells& spells, const DmgType& school, int kind);
/// One entry per chain, by "order": each chain takes the first of the player's learned spells
/// in it; the chains he has not started begin at their first spell. Takes the learned chains
/// out of the map.
std::vector<SpellListEntry> buildSpellList(SchoolSpells& spells);

/// A learned spell's cell. For a school of the player's class it shows whether the player uses
/// the spell in fights (ticked) or took it out (empty box), and follows bus event 117.
class CheckedItemCell : public GUIItemCell {
public:
    CheckedItemCell(const Spell* spell, const std::string& background);
    ~CheckedItemCell() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const Spell* getSpell() const { return m_spell; }
    bool hasCheckbox() const { return m_hasCheckbox; }
    /// 0 no mark, 1 ticked, 2 the empty box.
    int getCheckState() const { return m_checkState; }

private:
    void refreshCheck();

    const Spell* m_spell;
    bool m_hasCheckbox = false;
    int m_checkState = 0;
};

}  // namespace Detail
}  // namespace Book
}  // namespace Gui
