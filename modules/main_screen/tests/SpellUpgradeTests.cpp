// The spell book's upgrade answer from the spell tables and the player's level, trend,
// attributes and known spells.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "modules/main_screen/SpellUpgrade.h"
#include "user/tests/UserModelFixture.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Puts small damage type, rank and spell tables into the shared World, and level, trend,
// attributes and known spells into the player, then asks for the upgrade answer. SetUp gives the
// baseline: trend 1, level 3, an empty book and one three-spell fire chain. Tests vary it through
// data(), setRanks and the spells member, which reaches World only through storeSpells. World
// outlives each test, so TearDown replaces its three tables with empty ones.
class SpellUpgradeTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setSpellUpgradeAnswer(nullptr);
        data().m_level = 3;
        data().m_trend = 1;
        data().m_attrs.clear();
        data().m_book.clear();
        // "fire" counts for trend 1; "water" is another trend's; code 3 names no attribute.
        AmfLongMap<DmgType> dmgTypes;
        setFields(dmgTypes[1].m_fields, {{0, 1}, {2, 1}}, "fire");
        setFields(dmgTypes[2].m_fields, {{0, 2}, {2, 2}}, "water");
        setFields(dmgTypes[3].m_fields, {{0, 3}, {2, 1}}, "");
        World::getInstance()->setDmgTypes(std::move(dmgTypes));
        // Ranks out of order on purpose: rank 1 free, rank 2 at attribute 10, rank 3 at level 5.
        setRanks({{3, 20, 5}, {1, 0, 1}, {2, 10, 1}});
        // The fire chain 10 -> 11 -> 12.
        spells = {{10, 1, 10, 11, 1}, {11, 1, 10, 12, 2}, {12, 1, 10, 0, 3}};
        storeSpells();
    }
    void TearDown() override {
        World* world = World::getInstance();
        world->setSpells(AmfLongMap<Spell>());
        world->setSpellRanks(AmfLongMap<SpellRank>());
        world->setDmgTypes(AmfLongMap<DmgType>());
        data().m_book.clear();
        data().m_attrs.clear();
        UserModelFixture::TearDown();
    }

    // Integer field 0 is the type's code, field 2 its trend, and slot 3 the key under which the
    // player's attribute is stored in m_attrs.
    static void setFields(PropertyBag& bag, std::initializer_list<std::pair<int, int>> ints,
                          const std::string& attr) {
        for (const auto& field : ints) bag.setInt(static_cast<PropertyBag::Field>(field.first), field.second);
        bag[3] = attr;
    }
    /// (rank, attr, level)
    static void setRanks(std::initializer_list<std::array<int, 3>> ranks) {
        AmfLongMap<SpellRank> table;
        // Keys count up from 100 in the order given, so they say nothing about the rank: {3, 20,
        // 5} gets key 100 and {1, 0, 1} key 101. Code under test has to order by field 0.
        int id = 100;
        for (const auto& rank : ranks) {
            PropertyBag& bag = table[id++].m_fields;
            bag.setInt(0, rank[0]);
            bag.setInt(1, rank[1]);
            bag.setInt(2, rank[2]);
        }
        World::getInstance()->setSpellRanks(std::move(table));
    }
    /// (id, dmgType, firstSpellId, nextSpellId, rank)
    struct SpellRow {
        // A chain's first spell names itself in first, later ones name that same spell, and next
        // is 0 at the chain's end.
        int id, dmgType, first, next, rank;
    };
    void storeSpells() {
        AmfLongMap<Spell> table;
        for (const SpellRow& row : spells) {
            // The id is both key and field 0. Two rows with one id would end as one record holding
            // the later row's values.
            PropertyBag& bag = table[row.id].m_fields;
            bag.setInt(0, row.id);
            bag.setInt(2, row.dmgType);
            bag.setInt(3, row.first);
            bag.setInt(5, row.next);
            bag.setInt(7, row.rank);
        }
        World::getInstance()->setSpells(std::move(table));
    }

    std::vector<SpellRow> spells;
};

TEST_F(SpellUpgradeTest, AnswersFromTheChainsThePlayerCanTakeNow) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool expected;
    };
    // The setups run later, one per loop pass. An empty book answers false even with a free first
    // rank, so the other cases know at least one spell.
    const std::vector<Case> cases = {
        {"no known spell, though a free first rank exists", [] {}, false},
        {"known first rank, the attribute short of rank 2",
         [] {
             data().m_book = {10};
             data().m_attrs["fire"] = 9;
         },
         false},
        {"the attribute at rank 2's threshold",
         [] {
             data().m_book = {10};
             data().m_attrs["fire"] = 10;
         },
         true},
        {"the next rank already known",
         [] {
             data().m_book = {10, 11};
             data().m_attrs["fire"] = 10;
         },
         false},
        {"a higher rank known starts the chain: rank 3 needs level 5",
         [] {
             // Spell 11 leads to 12 of rank 3. Attribute 99 passes its threshold of 20, so only
             // level 3 against the needed 5 refuses it.
             data().m_book = {11};
             data().m_attrs["fire"] = 99;
         },
         false},
        {"a new chain whose first spell needs level 5, at level 3",
         [this] {
             data().m_book = {10};
             spells.push_back({20, 1, 20, 0, 3});
             storeSpells();
         },
         false},
        {"the same chain at level 5",
         [this] {
             data().m_book = {10};
             data().m_level = 5;
             // Spell 10 now ends its chain, which leaves spell 20 as the one source of a true
             // answer. No attribute is set although rank 3 lists 20, so a chain's first spell is
             // judged by level and not by attribute.
             spells = {{10, 1, 10, 0, 1}, {20, 1, 20, 0, 3}};
             storeSpells();
         },
         true},
        {"first spells of another trend's type and of a type without attribute",
         [this] {
             data().m_book = {10};
             // Both added spells have the free rank 1, so nothing but their damage type can refuse
             // them.
             spells.push_back({30, 2, 30, 0, 1});
             spells.push_back({40, 3, 40, 0, 1});
             storeSpells();
         },
         false},
        {"a first spell id naming no spell",
         [this] {
             data().m_book = {10};
             // Rank and type would allow this one; it fails because 999 is not in the table. Spell
             // 60 below differs by naming itself and is accepted.
             spells.push_back({50, 1, 999, 0, 1});
             storeSpells();
         },
         false},
        {"an open first rank of a new chain",
         [this] {
             data().m_book = {10};
             spells.push_back({60, 1, 60, 0, 1});
             storeSpells();
         },
         true},
    };
    // Cases append to spells or replace it, so each pass starts again from this copy.
    const std::vector<SpellRow> initial = spells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spells = initial;
        // Stored before the setup because cases that leave spells alone never store it, and World
        // would still hold the previous case's table.
        storeSpells();
        data().m_book.clear();
        data().m_attrs.clear();
        data().m_level = 3;
        c.setup();
        EXPECT_EQ(canLearnOrUpgradeSpell(), c.expected);
    }
}

TEST_F(SpellUpgradeTest, TheAvailableRankStopsAtTheFirstRankTheAttributeMisses) {
    setRanks({{2, 10, 1}, {1, 5, 1}, {3, 20, 1}});
    const auto ranks = SpellUpgrade::sortedSpellRanks();
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks.front()->getInt(0), 1);
    const auto types = SpellUpgrade::dmgTypesByCode(SpellUpgrade::playerDmgTypes());
    ASSERT_EQ(types.size(), 1u);  // "fire" only
    const PropertyBag& fire = *types.at(1);
    // Thresholds are 5, 10 and 20. Attribute 19 reaches 10 but misses 20, giving rank 2. Values 0
    // and 4 miss even the first threshold and still give rank 1, the lowest answer while there are
    // ranks.
    const struct {
        int attribute;
        int rank;
    } cases[] = {{0, 1}, {4, 1}, {5, 1}, {10, 2}, {19, 2}, {20, 3}, {500, 3}};
    for (const auto& c : cases) {
        data().m_attrs["fire"] = c.attribute;
        EXPECT_EQ(SpellUpgrade::availableSpellRank(ranks, fire), c.rank) << c.attribute;
    }
    // With no ranks at all the answer is 0, not the floor of 1.
    EXPECT_EQ(SpellUpgrade::availableSpellRank({}, fire), 0);
}

}  // namespace
}  // namespace qm::test
