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

private:
    struct Tables : StaticStoreFixture {
        void TestBody() override {}
        using StaticStoreFixture::store;
        void clear() { StaticStoreFixture::TearDown(); }
    };
    Tables m_tables;
};

}  // namespace qm::test
