// The school data of the spell book: rank numerals, mastery against the school ranks, spell
// chains by kind, the chain list with learned and next ranks, and the learned spell's cell.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "modules/spellbook/book/tests/BookTestSupport.h"

namespace qm::test {
namespace {

using namespace Gui::Book::Detail;

// Turns a record into its id, with 0 for null, so the expected rows below can write 0 where an
// entry has no learned or no next spell.
int idOf(const Spell* spell) {
    return spell ? spell->m_fields.getInt(Gui::Book::Fields::kSpellId) : 0;
}

// Ranks below 1 give an empty text and ranks above 11 stay at "XI", as 25 shows.
TEST(BookRomanNumerals, Table) {
    const std::pair<int, const char*> cases[] = {{-3, ""}, {0, ""}, {1, "I"}, {4, "IV"}, {9, "IX"},
                                                 {10, "X"}, {11, "XI"}, {25, "XI"}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(getRomanNumeral(rank), text) << rank;
}

using BookSchoolData = BookTest;

// The value is placed between two neighbouring ranks: 150 lies between 100 and 300, so progress is
// 150 - 100 = 50, span 300 - 100 = 200, percent 25 and rank that of the lower one, 2. Past the
// last rank progress keeps growing (1000 - 100 = 900) while percent stops at 100. A value below
// the first rank, or fewer than two ranks, gives zeros, and a span of 0 gives 100 percent.
TEST_F(BookSchoolData, MasteryAgainstTheRanks) {
    struct Case {
        std::vector<RankRow> ranks;
        int value;
        int progress, span, rank, percent;
    };
    const std::vector<RankRow> standard = {{0, 1, 1}, {100, 2, 1}, {300, 3, 3}};
    const Case cases[] = {
        {standard, 0, 0, 100, 1, 0},
        {standard, 50, 50, 100, 1, 50},
        {standard, 150, 50, 200, 2, 25},
        {standard, 300, 200, 200, 2, 100},   // the last pair is used
        {standard, 1000, 900, 200, 2, 100},  // beyond the last rank
        {{{10, 1, 1}, {100, 2, 1}}, 5, 0, 0, 0, 0},
        {{{0, 1, 1}}, 50, 0, 0, 0, 0},
        {{}, 50, 0, 0, 0, 0},
        {{{0, 1, 1}, {100, 2, 1}, {100, 3, 1}}, 100, 0, 0, 2, 100},  // two ranks at one mastery
        {{{300, 3, 3}, {0, 1, 1}, {100, 2, 1}}, 120, 20, 200, 2, 10},  // sorted by "attr"
    };
    for (const Case& c : cases) {
        setRanks(c.ranks);
        // The key must match the "attr" of the school passed to computeMastery, which is
        // "masteryFire" for "Огонь".
        user()->getData().m_attrs["masteryFire"] = c.value;
        const MasteryState m = computeMastery(*schoolRecord(kFire));
        // All four numbers are compared as one vector, so a failing case prints the whole state at
        // once.
        EXPECT_EQ((std::vector<int>{m.progress, m.span, m.rank, m.percent}),
                  (std::vector<int>{c.progress, c.span, c.rank, c.percent}))
            << c.value << " over " << c.ranks.size() << " ranks";
    }
}

// Kind 0 takes every chain of the school, 1 those without the dragon form mark, 2 those with it,
// and other values, negative ones included, take none. Spell 41 belongs to another school and must
// not appear under any kind.
TEST_F(BookSchoolData, SpellKindsOverASchoolWithOneDragonFormSpell) {
    setSpells({spell(11, kFire, 11, 0, 1, 1), spell(21, kFire, 21, 0, 2, 1), spell(51, kFire, 51, 0, 3, 1, true),
               spell(41, kLife, 41, 0, 1, 1)});
    const std::pair<int, std::set<int>> cases[] = {{0, {11, 21, 51}}, {1, {11, 21}}, {2, {51}}, {3, {}}, {-1, {}}};
    for (const auto& [kind, keys] : cases) {
        SchoolSpells spells;
        collectSchoolSpells(spells, *schoolRecord(kFire), kind);
        std::set<int> got;
        for (const auto& chain : spells) got.insert(chain.first);
        EXPECT_EQ(got, keys) << "kind " << kind;
    }
}

// The key is the chain's "firstSpellId", so spells 11 and 12 share key 11.
TEST_F(BookSchoolData, ChainsKeepTheirRanksInTableOrder) {
    SchoolSpells spells;
    collectSchoolSpells(spells, *schoolRecord(kFire), 0);
    ASSERT_EQ(spells.count(11), 1u);
    ASSERT_EQ(spells[11].size(), 2u);
    EXPECT_EQ(idOf(spells[11][0]), 11);
    EXPECT_EQ(idOf(spells[11][1]), 12);
}

// A started chain gives its learned rank and the record "nextSpellId" points to; one not started
// gives no learned rank and its first spell as next. Entries are sorted by "order". With 12
// learned, chain A reads {2, 12, 13}, while B and C offer 21 and 31.
TEST_F(BookSchoolData, SpellListOfLearnedAndUnstartedChains) {
    // Chain A: 11 -> 12 -> 13 (order 2); chain B: 21 (order 1); chain C: 31 -> 32, last rank.
    setSpells({spell(11, kFire, 11, 12, 2, 1), spell(12, kFire, 11, 13, 2, 2), spell(13, kFire, 11, 0, 2, 3),
               spell(21, kFire, 21, 0, 1, 1), spell(31, kFire, 31, 32, 3, 1), spell(32, kFire, 31, 0, 3, 2)});
    struct Case {
        const char* what;
        std::vector<int> book;
        std::vector<std::vector<int>> entries;  // {order, learned, next}
    };
    const Case cases[] = {
        {"rank 2 learned, B and C not started", {12}, {{1, 0, 21}, {2, 12, 13}, {3, 0, 31}}},
        {"the last rank has no next one", {32}, {{1, 0, 21}, {2, 0, 11}, {3, 32, 0}}},
        {"two ranks of one chain: the first listed", {12, 11}, {{1, 0, 21}, {2, 12, 13}, {3, 0, 31}}},
        {"an unknown learned id is skipped", {999, 21}, {{1, 21, 0}, {2, 0, 11}, {3, 0, 31}}},
    };
    for (const Case& c : cases) {
        // buildSpellList gets only the chains and reads the learned ids from the player's book, so
        // the book must be filled before the call.
        user()->getData().m_book = c.book;
        SchoolSpells spells;
        collectSchoolSpells(spells, *schoolRecord(kFire), 0);
        const std::vector<SpellListEntry> list = buildSpellList(spells);
        std::vector<std::vector<int>> got;
        for (const SpellListEntry& e : list) got.push_back({e.order, idOf(e.learned), idOf(e.next)});
        EXPECT_EQ(got, c.entries) << c.what;
    }
}

// The map passed in is changed: each chain with a learned rank is erased from it, and what remains
// are the chains not started. Code that still needs all chains must use them before this call or
// keep a copy.
TEST_F(BookSchoolData, SpellListTakesTheLearnedChainsOutOfTheMap) {
    user()->getData().m_book = {12};
    SchoolSpells spells;
    collectSchoolSpells(spells, *schoolRecord(kFire), 0);
    // The first spell of a chain not started is looked up by its key. No spell 77 exists, so the
    // chain yields no entry but stays in the map.
    spells[77].push_back(world->getSpell(11));  // a key without a record of its own
    const std::vector<SpellListEntry> list = buildSpellList(spells);
    EXPECT_EQ(list.size(), 3u);  // chain 11 learned, 21 and 31 not started; 77 left out
    std::set<int> left;
    for (const auto& chain : spells) left.insert(chain.first);
    EXPECT_EQ(left, (std::set<int>{21, 31, 77}));
}

// The player's trend 1 matches "Огонь", so the cell has a checkbox: state 1 while the spell is
// enabled for fights, 2 when disabled. The item id is that of the spell's template, 11 + 1000.
TEST_F(BookSchoolData, CellOfTheClassSchoolFollowsTheFightFlag) {
    auto cell = make<CheckedItemCell>(world->getSpell(11), "test_white.png");
    EXPECT_TRUE(cell->hasCheckbox());
    EXPECT_EQ(cell->getSource(), "currentSpells");
    EXPECT_EQ(cell->getItemId(), 1011);
    EXPECT_EQ(cell->getCheckState(), 1);
    user()->setSpellDisabled(11, true);
    EXPECT_EQ(cell->getCheckState(), 1);  // until the bus flush
    flush();
    EXPECT_EQ(cell->getCheckState(), 2);
    // An event naming another spell refreshes it as well.
    user()->getData().m_fightSpellsDisabled["11"] = core::Amf(false);
    user()->setSpellDisabled(21, true);
    flush();
    EXPECT_EQ(cell->getCheckState(), 1);
}

// Without a checkbox the state stays 0 and the cell does not listen for the flag, so disabling the
// spell changes nothing. A school id without a record, 99 here, is treated like a school of
// another class.
TEST_F(BookSchoolData, CellOfAnotherClassHasNoMark) {
    setSpells({spell(61, kWater, 61, 0, 1, 1), spell(62, 99, 62, 0, 1, 1)});
    for (int id : {61, 62}) {  // a school of another class; a school the world does not know
        auto cell = make<CheckedItemCell>(world->getSpell(id), "test_white.png");
        EXPECT_FALSE(cell->hasCheckbox()) << id;
        EXPECT_EQ(cell->getSource(), "currentSpellsWithoutCheckbox") << id;
        user()->setSpellDisabled(id, true);
        flush();
        EXPECT_EQ(cell->getCheckState(), 0) << id;
        EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kSpellDisabledChanged, cell.get())) << id;
    }
}

}  // namespace
}  // namespace qm::test
