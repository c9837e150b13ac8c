/*
 * Turns the static school, rank and spell tables and the player's state into what the book's pages
 * show. For a spell list, a caller fills a chain map with collectSchoolSpells and passes it to
 * buildSpellList, which removes the learned chains from it, so the map has to be filled afresh for
 * another list. The results hold pointers to the world's records and must not outlive them. The
 * cell at the end reads its tick from the player and reads it again when the bus reports a change.
 */
#include "modules/spellbook/book/SchoolData.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Gui {
namespace Book {
namespace Detail {

using namespace Fields;

std::string getRomanNumeral(int rank) {
    static const char* const kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (rank <= 0) return std::string();
    if (rank > 10) return "XI";
    return kNumerals[rank - 1];
}

MasteryState computeMastery(const DmgType& school) {
    MasteryState state;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // Without a player the mastery counts as 0.
    const double x = user ? user->getAttr(school.m_fields.getString(kSchoolAttr)) : 0.0;
    std::vector<const SpellRank*> ranks;
    for (const auto& entry : world->getSpellRanks()) ranks.push_back(&entry.second);
    std::stable_sort(ranks.begin(), ranks.end(), [](const SpellRank* a, const SpellRank* b) {
        return a->m_fields.getInt(kRankAttr) < b->m_fields.getInt(kRankAttr);
    });
    const std::size_t n = ranks.size();
    for (std::size_t i = 1; i < n; ++i) {
        const int prevAttr = ranks[i - 1]->m_fields.getInt(kRankAttr);
        const int curAttr = ranks[i]->m_fields.getInt(kRankAttr);
        // Neighbouring ranks form a range, and the last range has no upper end. With attrs 0, 100
        // and 250, x = 130 falls in the second pair: span 150, progress 30, percent 20. At x = 300
        // the same pair applies with progress 200, and percent is held at 100. Below the lowest
        // attr, or with fewer than two ranks, all fields stay 0.
        if (x >= prevAttr && (x < curAttr || i == n - 1)) {
            state.rank = ranks[i - 1]->m_fields.getInt(kRankRank);
            // The subtraction is done in long long, so two distant int values cannot overflow.
            state.span = Utils::serverInteger<int>(static_cast<double>(static_cast<long long>(curAttr) - prevAttr));
            state.progress = Utils::serverInt(x - prevAttr);
            // Two ranks at the same mastery: the rank is reached.
            state.percent = state.span > 0
                                ? Utils::clampedInteger<int>(std::int64_t{state.progress} * 100 / state.span, 0, 100)
                                : 100;
            break;
        }
    }
    return state;
}

void collectSchoolSpells(SchoolSpells& spells, const DmgType& school, int kind) {
    // Another kind leaves the map as it was.
    if (kind < 0 || kind > 2) return;
    const int code = school.m_fields.getInt(kSchoolCode);
    for (const auto& entry : World::getInstance()->getSpells()) {
        const Spell& spell = entry.second;
        // Spells name their school by its code, so that is compared and not the record's address.
        if (spell.m_fields.getInt(kSpellDmgType) != code) continue;
        const bool dragon = spell.m_fields.getBool(kSpellDragonForm);
        if ((kind == 1 && dragon) || (kind == 2 && !dragon)) continue;
        // The map is not cleared first, so calls for several schools or kinds add up in it.
        spells[spell.m_fields.getInt(kSpellFirstSpellId)].push_back(&spell);
    }
}

std::vector<SpellListEntry> buildSpellList(SchoolSpells& spells) {
    World* world = World::getInstance();
    std::vector<SpellListEntry> entries;
    // Without a player no chain is claimed, and all of them are handled as not started below.
    if (const UserVO* user = world->getUserVO()) {
        for (int id : user->getBook()) {
            const Spell* spell = world->getSpell(id);
            if (!spell) continue;
            auto it = spells.find(spell->m_fields.getInt(kSpellFirstSpellId));
            if (it == spells.end()) continue;
            // Removing the chain keeps it to one entry: if the book holds spells 12 and 11 of the
            // same chain in that order, 12 makes the entry and 11 finds nothing. What remains in
            // the map is the chains not yet started.
            spells.erase(it);
            // The order comes from the learned spell's own record, not from the first spell of its
            // chain.
            entries.push_back({spell->m_fields.getInt(kSpellOrder), spell,
                               world->getSpell(spell->m_fields.getInt(kSpellNextSpellId))});
        }
    }
    for (const auto& chain : spells) {
        // A key without a record of its own gives no order: the chain is left out.
        const Spell* first = world->getSpell(chain.first);
        if (!first) continue;
        entries.push_back({first->m_fields.getInt(kSpellOrder), nullptr, first});
    }
    // The map gives its chains in no fixed order, so the list needs this sort; entries of equal
    // order have no guaranteed sequence.
    std::sort(entries.begin(), entries.end(),
              [](const SpellListEntry& a, const SpellListEntry& b) { return a.order < b.order; });
    return entries;
}

CheckedItemCell::CheckedItemCell(const Spell* spell, const std::string& background)
    : GUIItemCell(background, std::string(), getItemInfoOverlayPath()), m_spell(spell) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (m_spell) {
        const DmgType* school = world->getDmgType(m_spell->m_fields.getInt(kSpellDmgType));
        m_hasCheckbox = school && user && servesTrend(*school, user->getTrend()) &&
                        !school->m_fields.getString(kSchoolAttr).empty();
    }
    // The source depends on the check box, so m_hasCheckbox must be settled before this.
    setSource(m_hasCheckbox ? "currentSpells" : "currentSpellsWithoutCheckbox");
    if (m_spell) setItemId(m_spell->m_fields.getInt(kSpellItemTplId), 0.f);
    if (m_hasCheckbox) {
        refreshCheck();
        // Cells without a check box do not listen, and their check state stays 0.
        Model::getInstance()->addListener(BusEvent::kSpellDisabledChanged, this);
    }
}

CheckedItemCell::~CheckedItemCell() = default;

void CheckedItemCell::refreshCheck() {
    const UserVO* user = World::getInstance()->getUserVO();
    m_checkState = user && m_spell && user->isSpellDisabled(m_spell->m_fields.getInt(kSpellId)) ? 2 : 1;
    setCheckState(m_checkState);
}

void CheckedItemCell::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The event's parameters are not examined: a change to any spell makes the cell read its own
    // state again.
    if (eventId == BusEvent::kSpellDisabledChanged && m_hasCheckbox) refreshCheck();
    GUICell::onEvent(eventId, sender, params);
}

}  // namespace Detail
}  // namespace Book
}  // namespace Gui
