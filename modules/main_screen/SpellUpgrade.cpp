/*
 * Works out whether the player has a spell to learn or raise, by walking the spell table against
 * the player's book, level, trend and attributes. The damage types open to the player's trend
 * select the spells, and each remaining spell leads to its chain's first spell. A chain not yet
 * started is judged by level alone, a started one by the next rank of a known spell, under both
 * level and attribute. An installed answer function bypasses the whole computation.
 */
#include "modules/main_screen/SpellUpgrade.h"

#include <algorithm>
#include <utility>

#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "spells"
constexpr PropertyBag::Field kSpellDmgType = 2;
constexpr PropertyBag::Field kSpellFirst = 3;
constexpr PropertyBag::Field kSpellNext = 5;
constexpr PropertyBag::Field kSpellRank = 7;
// "spellRanks"
constexpr PropertyBag::Field kRankRank = 0;
constexpr PropertyBag::Field kRankAttr = 1;
constexpr PropertyBag::Field kRankLevel = 2;
// "dmgTypes"
constexpr PropertyBag::Field kDmgCode = 0;
constexpr PropertyBag::Field kDmgTrends = 2;
constexpr PropertyBag::Field kDmgAttr = 3;

// Returned by reference so that the setter and the reader share one function object, which is
// created empty on first use.
std::function<bool()>& answerHook() {
    static std::function<bool()> hook;
    return hook;
}

const PropertyBag* findSpell(int id) {
    const Spell* spell = World::getInstance()->getSpell(id);
    return spell ? &spell->m_fields : nullptr;
}

/// The rank record of that number; null when none.
const PropertyBag* findRank(const std::vector<const PropertyBag*>& ranks, int rank) {
    // Matches the rank number, not the position, so the list need not be sorted here.
    for (const PropertyBag* record : ranks)
        if (record->getInt(kRankRank) == rank) return record;
    return nullptr;
}

bool levelAllows(const std::vector<const PropertyBag*>& ranks, int rank, int level) {
    const PropertyBag* record = findRank(ranks, rank);
    // A rank without a record counts as closed, whatever the level.
    return record && record->getInt(kRankLevel) <= level;
}

bool knows(const std::vector<int>& book, int spellId) {
    return std::find(book.begin(), book.end(), spellId) != book.end();
}

/// The player knows the chain's first spell or a higher rank of its chain.
bool chainStarted(const std::vector<int>& book, int firstId, const PropertyBag& first) {
    if (knows(book, firstId)) return true;
    const int chain = first.getInt(kSpellFirst);
    const int firstRank = first.getInt(kSpellRank);
    // A higher rank counts even if the first spell is not in the book. With first spell 10 of rank
    // 1, a book holding only spell 12 of rank 3 whose chain field is 10 means the chain is
    // started.
    for (int id : book) {
        const PropertyBag* known = findSpell(id);
        if (known && known->getInt(kSpellFirst) == chain && known->getInt(kSpellRank) > firstRank)
            return true;
    }
    return false;
}

bool computeAnswer() {
    const UserVO* user = World::getInstance()->getUserVO();
    const std::vector<int>& book = user->getBook();
    // An empty book ends the check before any first spell is considered, even one open at the
    // player's level.
    if (book.empty()) return false;
    const auto byCode = SpellUpgrade::dmgTypesByCode(SpellUpgrade::playerDmgTypes());
    const auto ranks = SpellUpgrade::sortedSpellRanks();
    const int level = user->getLevel();
    for (const auto& entry : World::getInstance()->getSpells()) {
        const PropertyBag& spell = entry.second.m_fields;
        const auto dmgType = byCode.find(spell.getInt(kSpellDmgType));
        // Spells of a damage type outside the player's trend, or whose type has no attribute, are
        // skipped.
        if (dmgType == byCode.end()) continue;
        const int firstId = spell.getInt(kSpellFirst);
        const PropertyBag* first = findSpell(firstId);
        if (!first) continue;
        if (chainStarted(book, firstId, *first)) {
            // In a started chain only the spells actually in the book can offer their next rank.
            if (!knows(book, entry.first)) continue;
            const int nextId = spell.getInt(kSpellNext);
            const PropertyBag* next = findSpell(nextId);
            // The end of a chain shows as a next id that finds no spell; a next rank already in
            // the book is no upgrade.
            if (!next || knows(book, nextId)) continue;
            const int nextRank = next->getInt(kSpellRank);
            // Both limits must hold: if the attribute allows rank 3 but the level only rank 2, a
            // next spell of rank 3 does not count.
            if (nextRank <= SpellUpgrade::availableSpellRank(ranks, *dmgType->second) &&
                levelAllows(ranks, nextRank, level))
                return true;
        } else if (levelAllows(ranks, first->getInt(kSpellRank), level)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace SpellUpgrade {

std::vector<const PropertyBag*> playerDmgTypes() {
    const int trend = World::getInstance()->getUserVO()->getTrend();
    std::vector<const PropertyBag*> out;
    for (const auto& entry : World::getInstance()->getDmgTypes()) {
        const PropertyBag& record = entry.second.m_fields;
        // Trends are bit masks: a record with 6 suits a player with trend 2 (6 & 2 = 2) but not
        // one with trend 1 (6 & 1 = 0).
        if ((record.getInt(kDmgTrends) & trend) != 0 && !record.getString(kDmgAttr).empty())
            out.push_back(&record);
    }
    // The stable sort keeps records of equal code in table order, which decides the one kept by
    // dmgTypesByCode.
    std::stable_sort(out.begin(), out.end(), [](const PropertyBag* a, const PropertyBag* b) {
        return a->getInt(kDmgCode) < b->getInt(kDmgCode);
    });
    return out;
}

std::vector<const PropertyBag*> sortedSpellRanks() {
    std::vector<const PropertyBag*> out;
    for (const auto& entry : World::getInstance()->getSpellRanks()) out.push_back(&entry.second.m_fields);
    std::stable_sort(out.begin(), out.end(), [](const PropertyBag* a, const PropertyBag* b) {
        return a->getInt(kRankRank) < b->getInt(kRankRank);
    });
    return out;
}

std::unordered_map<int, const PropertyBag*> dmgTypesByCode(const std::vector<const PropertyBag*>& dmgTypes) {
    std::unordered_map<int, const PropertyBag*> out;
    // emplace does not overwrite, so the first record of a repeated code stays.
    for (const PropertyBag* record : dmgTypes) out.emplace(record->getInt(kDmgCode), record);
    return out;
}

int availableSpellRank(const std::vector<const PropertyBag*>& ranks, const PropertyBag& dmgType) {
    if (ranks.empty()) return 0;
    const double value = World::getInstance()->getUserVO()->getAttr(dmgType.getString(kDmgAttr));
    const PropertyBag* reached = ranks.front();
    for (const PropertyBag* rank : ranks) {
        // Stopping at the first unmet rank relies on the list being sorted by rank and on
        // requirements that do not fall as ranks rise. With ranks 1, 2, 3 needing 10, 50, 120, a
        // value of 80 gives 2, and a value of 5 still gives 1.
        if (rank->getInt(kRankAttr) > value) break;
        reached = rank;
    }
    return reached->getInt(kRankRank);
}

}  // namespace SpellUpgrade

bool canLearnOrUpgradeSpell() {
    // An empty function tests false, so setting null brings the computed answer back.
    if (answerHook()) return answerHook()();
    return computeAnswer();
}

void setSpellUpgradeAnswer(std::function<bool()> answer) {
    answerHook() = std::move(answer);
}
