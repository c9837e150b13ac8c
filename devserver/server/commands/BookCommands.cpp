// "learnSpell" {"spellId"}: the character learns the next rank of a spell chain of the spell
// book. The double decides from its own facts: the spell must be a rank of a chain, the book must
// hold the chain's previous rank (nothing of the chain for a first rank), the school rank of the
// character's mastery must reach the spell's rank and the level that rank's level, and the bag must
// hold the rank's runes, which are taken. The book then holds the spell in place of the previous
// rank; a "userInfo" {"book"} follows. A refusal changes nothing.

#include <algorithm>
#include <string>

#include "devserver/content/SpellBookFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

namespace dc = devcontent;

const char* const kSpellUnavailable = "Заклинание недоступно";
const char* const kNoMastery = "Недостаточно мастерства";
const char* const kNoResources = "Недостаточно ресурсов";

/// One rank of a chain as the double knows it.
struct ChainRank {
    int id = 0;
    int dmgType = 0;
    int firstSpellId = 0;
    int previous = 0;  // the rank before it; 0 for a first rank
    int rank = 0;
    int runes = 0;
};

bool findChainRank(int spellId, ChainRank& out) {
    for (const dc::BookChainFacts& chain : dc::kBookChains) {
        if (chain.spellRowId != spellId) continue;
        for (const dc::BookSpellFact& spell : dc::kMoreBookSpells)
            if (spell.spellRowId == spellId) out = {spellId, chain.dmgType, spellId, 0, spell.rank, 0};
        return out.id != 0;
    }
    for (const dc::ChainSpellFacts& spell : dc::kHigherRankSpells) {
        if (spell.id != spellId) continue;
        int previous = 0;
        for (const dc::BookChainFacts& chain : dc::kBookChains)
            if (chain.nextSpellId == spellId) previous = chain.spellRowId;
        for (const dc::ChainSpellFacts& other : dc::kHigherRankSpells)
            if (other.nextSpellId == spellId) previous = other.id;
        out = {spell.id, spell.dmgType, spell.firstSpellId, previous, spell.rank, spell.runes};
        return true;
    }
    return false;
}

/// The chain of a learned spell; 0 for a spell of no chain.
int chainOf(int spellId) {
    ChainRank rank;
    return findChainRank(spellId, rank) ? rank.firstSpellId : 0;
}

/// The greatest school rank whose mastery the value reaches; 0 below the first.
int schoolRankAt(int mastery) {
    int reached = 0;
    for (const dc::SchoolRankFacts& rank : dc::kSchoolRanks)
        if (rank.attr <= mastery) reached = std::max(reached, rank.rank);
    return reached;
}

/// The level a school rank needs; 0 for a rank without a record.
int rankLevel(int rank) {
    for (const dc::SchoolRankFacts& record : dc::kSchoolRanks)
        if (record.rank == rank) return record.level;
    return 0;
}

const char* schoolAttr(int dmgType) {
    for (const dc::SchoolFacts& school : dc::kSchools)
        if (school.code == dmgType) return school.attr;
    return nullptr;
}

int bagUnitsOf(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

core::Amf bookUpdate(const Character& c) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    core::Amf& book = info["book"];
    book.setKind(core::AmfKind::Array);
    for (std::size_t i = 0; i < c.book.size(); ++i) book[std::to_string(i)] = c.book[i];
    return info;
}

}  // namespace

bool bookGoodsBought(CommandCall& call, int itemTplId, int count) {
    Character& c = call.character;
    if (itemTplId == dc::kFireMasteryItemTpl) {
        const char* attr = schoolAttr(dc::kDmgTypePhysical);
        int& mastery = c.attrs[attr];
        mastery += dc::kFireMasteryCapacity * count;
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        info["attrs"][attr] = mastery;
        call.events.push_back(info);
        return true;
    }
    if (const dc::ClassFacts* chosen = dc::classOfItem(itemTplId)) {
        c.trend = chosen->trendId;
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        info["trend"] = c.trend;
        call.events.push_back(info);
    }
    return false;
}

void addBookCommands(CommandTable& table) {
    table.add("learnSpell", [](CommandCall& call) {
        Character& c = call.character;
        int spellId = 0;
        ChainRank rank;
        if (!commandWholeNumber(call.msg.get("spellId"), spellId) || !findChainRank(spellId, rank))
            return call.fail(kSpellUnavailable);
        // The right step of the chain: its previous rank learned, or nothing of it for a first rank.
        if (std::find(c.book.begin(), c.book.end(), spellId) != c.book.end()) return call.fail(kSpellUnavailable);
        auto previous = c.book.end();
        bool chainStarted = false;
        for (auto it = c.book.begin(); it != c.book.end(); ++it) {
            if (chainOf(*it) == rank.firstSpellId) chainStarted = true;
            if (rank.previous != 0 && *it == rank.previous) previous = it;
        }
        if (rank.previous != 0 ? previous == c.book.end() : chainStarted) return call.fail(kSpellUnavailable);
        const char* attr = schoolAttr(rank.dmgType);
        const auto mastery = attr ? c.attrs.find(attr) : c.attrs.end();
        if (schoolRankAt(mastery == c.attrs.end() ? 0 : mastery->second) < rank.rank) return call.fail(kNoMastery);
        if (c.level < rankLevel(rank.rank)) return call.fail(dc::kLevelTooLowText);
        if (bagUnitsOf(c, dc::kFireRuneItemTpl) < rank.runes) return call.fail(kNoResources);
        for (int i = 0; i < rank.runes; ++i) takeItemUnit(call, itemHeldIn(c, dc::kFireRuneItemTpl, "bag"), "bag");
        if (previous != c.book.end())
            *previous = spellId;
        else
            c.book.push_back(spellId);
        call.changed = true;
        call.events.push_back(bookUpdate(c));
    });
}

}  // namespace qm::devserver
