#pragma once
// A test fixture over the world's static store: each table a test stores through a World setter
// is emptied again after the test, so tests never see each other's tables.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "world/World.h"

namespace qm::test {

/// The tables a fixture stores, each emptied again by resetStoredTables (in the reverse order).
/// A base for fixtures that derive from another test class.
class StoredTables {
protected:
    /// Stores the table with the setter (for example &World::setItemTpls); resetStoredTables
    /// stores an empty one.
    template <class Table>
    void store(void (World::*setter)(Table&&), Table table) {
        World* const target = World::getInstance();
        (target->*setter)(std::move(table));
        m_resets.push_back([target, setter] { (target->*setter)(Table{}); });
    }
    void resetStoredTables() {
        for (auto it = m_resets.rbegin(); it != m_resets.rend(); ++it) (*it)();
        m_resets.clear();
    }

private:
    std::vector<std::function<void()>> m_resets;
};

class StaticStoreFixture : public ::testing::Test, protected StoredTables {
protected:
    void TearDown() override { resetStoredTables(); }

    World* const world = World::getInstance();
};

}  // namespace qm::test
