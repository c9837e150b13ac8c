#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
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

CommandCall attackListed(Character& character, const std::string& fightId, int team, int assaultId = 0) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("attack");
    msg["fightId"] = fightId;
    msg["team"] = team;
    if (assaultId != 0) msg["assaultId"] = assaultId;
    CommandCall call = test::runGameCommand(character, msg, 100.0);
    if (call.ok) character = call.character;
    return call;
}

/// The fighters of the fight state the call sent, by nick, with their teams.
std::vector<std::pair<std::string, int>> fighters(const CommandCall& call) {
    std::vector<std::pair<std::string, int>> out;
    for (const core::Amf& e : call.events)
        if (e.get("evt").toString() == "fightState")
            for (const auto& [id, entry] : e.get("persList").members())
                out.emplace_back(entry.get("nick").toString(), entry.get("team").toInt());
    return out;
}

TEST(FightListCommand, EveryOpenListedFightCanBeJoinedAndTheClosedOnesAndOthersCannot) {
    struct Case {
        const char* name;
        const char* fightId;
        int areaId;
        int team;
        const char* error;  // empty: joined
        int opponents;
    };
    const Case cases[] = {
        {"the hunt, no side given: against its monsters", "2", devcontent::kStartAreaId, 0, "", 5},
        {"the hunt on the monsters' side: against its one player", "2", devcontent::kStartAreaId, 1, "", 1},
        {"the duel of two listed players", "10", devcontent::kStartAreaId, 0, "", 1},
        {"the closed fight", "11", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"a fight of another location", "20", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"the other location's fight from there", "20", devcontent::kSecondFightAreaId, 0, "", 1},
        {"no such fight", "99", devcontent::kStartAreaId, 0, "Бой не найден", 0},
        {"a team the fight does not have", "2", devcontent::kStartAreaId, 3, "Противник не найден", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character character;
        character.uid = 7;
        character.nick = "Ратник";
        character.areaId = c.areaId;
        character.level = 3;
        const CommandCall call = attackListed(character, c.fightId, c.team);
        EXPECT_EQ(call.ok, std::string(c.error).empty()) << call.error;
        if (!call.ok) {
            EXPECT_EQ(call.error, c.error);
            EXPECT_FALSE(call.character.fight.active());
            EXPECT_TRUE(call.events.empty());
            continue;
        }
        ASSERT_TRUE(character.fight.active());
        EXPECT_EQ(static_cast<int>(character.fight.monsters.size()), c.opponents);
        const auto listed = fighters(call);
        EXPECT_EQ(static_cast<int>(listed.size()), c.opponents + 1);
        for (const auto& [nick, team] : listed)
            EXPECT_EQ(team, nick == "Ратник" ? 1 : 2) << nick;
        // A second join while fighting is refused and changes nothing.
        const std::string id = character.fight.id;
        const CommandCall again = attackListed(character, c.fightId, c.team);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "Вы уже в бою");
        EXPECT_EQ(character.fight.id, id);
    }
}

TEST(FightListCommand, HelpingInTheListedAssaultTakesOneOfItsItemsFromTheBag) {
    Character character;
    character.uid = 7;
    character.nick = "Ратник";
    character.areaId = devcontent::kStartAreaId;
    const CommandCall without = attackListed(character, "12", 1, devcontent::kAssaultId);
    EXPECT_FALSE(without.ok);
    EXPECT_EQ(without.error, "Нет предмета нападения");
    EXPECT_FALSE(character.fight.active());
    EXPECT_FALSE(attackListed(character, "12", 1, 77).ok) << "an assault the double does not know";

    storeAddToStack(character, devcontent::kAssaultItemTpl, 2, 0.0);
    const std::string item = itemHeldIn(character, devcontent::kAssaultItemTpl, "bag");
    ASSERT_FALSE(item.empty());
    const CommandCall helped = attackListed(character, "12", 1, devcontent::kAssaultId);
    ASSERT_TRUE(helped.ok) << helped.error;
    EXPECT_TRUE(helped.changed);
    EXPECT_EQ(itemUnitsIn(character.items.get(item), "bag"), 1);
    ASSERT_TRUE(character.fight.active());
    EXPECT_EQ(character.fight.assaultId, devcontent::kAssaultId);
    ASSERT_EQ(character.fight.monsters.size(), 1u);
}

}  // namespace
}  // namespace qm::devserver
