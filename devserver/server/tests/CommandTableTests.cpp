// The double's command table: a handler by its command's name, and the column of the commands that
// wake the timer when they succeed.

#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::devserver {
namespace command_table_tests {

TEST(CommandTable, KeepsEachCommandsHandlerWithWhetherItWakesTheTimer) {
    CommandTable table;
    table.add("plain", [](CommandCall&) {});
    table.add("timed", CommandTimer::Wakes, [](CommandCall&) {});
    ASSERT_NE(table.find("plain"), nullptr);
    ASSERT_NE(table.find("timed"), nullptr);
    EXPECT_NE(table.find("plain"), table.find("timed"));
    EXPECT_EQ(table.find("absent"), nullptr);
    EXPECT_FALSE(table.wakesTimer("plain"));
    EXPECT_TRUE(table.wakesTimer("timed"));
    EXPECT_FALSE(table.wakesTimer("absent"));
    // A command added again takes the new entry whole.
    table.add("timed", [](CommandCall&) {});
    EXPECT_FALSE(table.wakesTimer("timed"));
}

TEST(CommandTable, TheCommandsThatStartWhatTheTimerRunsWakeIt) {
    const CommandTable& table = test::gameCommandTable();
    for (const char* name : {"startFarming", "startClanLeaderVoting", "useRecipe", "dissolveClan",
                             "startShipBuilding", "startShipUpgrading", "processLink", "startShipRepairing",
                             "boardShip"}) {
        ASSERT_NE(table.find(name), nullptr) << name;
        EXPECT_TRUE(table.wakesTimer(name)) << name;
    }
    for (const char* name :
         {"gatherFarmPoint", "finishRecipe", "giveClanLeaderVote", "castSpell", "attackBot"}) {
        ASSERT_NE(table.find(name), nullptr) << name;
        EXPECT_FALSE(table.wakesTimer(name)) << name;
    }
}

}  // namespace command_table_tests
}  // namespace qm::devserver
