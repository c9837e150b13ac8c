#pragma once
// A test fixture over the world's static store: each table a test stores through a World setter
// is emptied again after the test, so tests never see each other's tables.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "world/World.h"

namespace qm::test {

class StaticStoreFixture : public ::testing::Test {
protected:
    /// Stores the table with the setter (for example &World::setItemTpls); the teardown stores
    /// an empty one.
    template <class Table>
    void store(void (World::*setter)(Table&&), Table table) {
        (world->*setter)(std::move(table));
        World* const target = world;
        m_resets.push_back([target, setter] { (target->*setter)(Table{}); });
    }

    void TearDown() override {
        for (auto it = m_resets.rbegin(); it != m_resets.rend(); ++it) (*it)();
        m_resets.clear();
    }

    World* const world = World::getInstance();

private:
    std::vector<std::function<void()>> m_resets;
};

}  // namespace qm::test
