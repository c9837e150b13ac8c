#pragma once
// The player's model under test with static tables of its own: every table stored through
// store() is emptied again after the test (after the player's record is reset).

#include <utility>

#include "tests/support/world/StaticStoreFixture.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class UserTablesFixture : public UserModelFixture {
protected:
    template <class Table>
    void store(void (World::*setter)(Table&&), Table table) {
        m_tables.store(setter, std::move(table));
    }
    void TearDown() override {
        UserModelFixture::TearDown();
        m_tables.clear();
        setEnums();
    }

    /// The "enum" groups of the fixture and the farm groups: "farm" clanWar 4, lighthouse 5,
    /// sidians 9; "farmPointState" grow 1, ready 2, dead 3.
    void storeFarmEnums() {
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["punishmentType"]["prison"] = 4;
        enums["farm"]["clanWar"] = 4;
        enums["farm"]["lighthouse"] = 5;
        enums["farm"]["sidians"] = 9;
        enums["farmPointState"]["grow"] = 1;
        enums["farmPointState"]["ready"] = 2;
        enums["farmPointState"]["dead"] = 3;
        store(&World::setEnum, std::move(enums));
    }

    /// Farm 3 of profession 2, whose reputation 6 counts in the attribute "rep6", with ranks at
    /// 100 points (quality 2) and 300 (quality 3); farm 4 names profession 8, which is missing.
    void storeFarmReputation() {
        AmfLongMap<Farm> farms;
        farms[3].m_fields.setInt(1, 2);
        farms[4].m_fields.setInt(1, 8);
        store(&World::setFarms, std::move(farms));
        AmfLongMap<Prof> profs;
        profs[2].m_fields.setInt(5, 6);
        store(&World::setProfs, std::move(profs));
        AmfLongMap<Reputation> reputations;
        reputations[6].m_fields.setInt(0, 6);
        reputations[6].m_fields[2] = std::string("rep6");
        store(&World::setReputations, std::move(reputations));
        store(&World::setReputationRanks,
              ReputationRanks::readFromAmf(object(
                  {{"1", object({{"id", 1}, {"attrValue", 100}, {"quality", 2}, {"reputationId", 6}})},
                   {"2", object({{"id", 2}, {"attrValue", 300}, {"quality", 3}, {"reputationId", 6}})}})));
    }

private:
    struct Tables : StaticStoreFixture {
        void TestBody() override {}
        using StaticStoreFixture::store;
        void clear() { StaticStoreFixture::TearDown(); }
    };
    Tables m_tables;
};

}  // namespace qm::test
