#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

core::Amf fightsIn(int areaId) {
    Character character;
    character.areaId = areaId;
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("fightList");
    const CommandCall call = test::runGameCommand(character, msg, 0.0);
    EXPECT_TRUE(call.ok);
    return call.replyFields.get("fights");
}

TEST(FightListCommand, AnswersTheLocationsFightsInTheirWrittenForm) {
    const core::Amf first = fightsIn(devcontent::kStartAreaId);
    ASSERT_TRUE(first.isArray());
    EXPECT_EQ(first.size(), 0);  // an object: members only
    std::vector<std::string> keys;
    for (const auto& entry : first.members()) keys.push_back(entry.first);
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_TRUE(first.hasKey("2") && first.hasKey("10"));
    const core::Amf& bots = first.get("2");
    EXPECT_FALSE(bots.get("pvp").toBool());
    int team1 = 0;
    for (const auto& member : bots.get("persList").members())
        if (member.second.get("team").toInt() == 1) ++team1;
    EXPECT_EQ(team1, 5);
    EXPECT_TRUE(first.get("10").get("pvp").toBool());
    EXPECT_GT(first.get("12").get("assaultId").toInt(), 0);

    const core::Amf second = fightsIn(devcontent::kSecondFightAreaId);
    ASSERT_EQ(second.size(), 1);  // an array by position
    EXPECT_EQ(second.get(0).get("id").toString(), "20");

    const core::Amf none = fightsIn(999);
    EXPECT_TRUE(none.isArray());
    EXPECT_EQ(none.size(), 0);
    EXPECT_TRUE(none.members().empty());
}

}  // namespace
}  // namespace qm::devserver
