#pragma once
// A connection keeper that only records the network errors it is told about, and the fixture of
// the game-client tests that installs one.

#include <memory>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "tests/support/NetworkThread.h"
#include "world/World.h"

class RecordingKeeper : public ConnectionKeeper {
public:
    void onNetworkError(const std::error_condition& condition) override { errors.push_back(condition); }
    std::vector<std::error_condition> errors;
};

/// Set-up of the game-client tests: the network thread running, no command sender, and a
/// recording keeper as the world's connection keeper.
class GameClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qm::test::startNetwork();
        CommandSender::destroyInstance();
        keeper = std::make_shared<RecordingKeeper>();
        World::getInstance()->setConnectionKeeper(keeper);
    }

    std::shared_ptr<RecordingKeeper> keeper;
};
