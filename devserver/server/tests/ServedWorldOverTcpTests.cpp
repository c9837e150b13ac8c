// The served world played over the double's real protocol as a new player plays it: gathered
// goods (runes, ore) sold for their served price until they are gone, a stack filled to its bound
// with the rest in a new stack, and the first session's tasks ("Первые шаги", "Дорога на север"
// with its provisions, "Ежедневный обход") talked, walked, bought and played to their awards; a
// monster fight won with the results' damage the monster's health and the same stance square
// struck turn after turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/QuestProgress.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace served_world_over_tcp {

namespace dc = qm::devcontent;
using core::Amf;

Amf args(std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf a(core::AmfKind::Array);
    for (const auto& [key, value] : members) a[key] = value;
    return a;
}

/// The id of the character's bag item of the template, as the entry told it; empty for none.
std::string heldItem(const Amf& items, int tplId) {
    for (const auto& [id, item] : items.members())
        if (item.get("itemTplId").toInt() == tplId) return id;
    return {};
}

/// Units in the bag of an item record as an event tells it (a place name or a map of counts).
int bagUnits(const Amf& item) {
    const Amf& place = item.get("place");
    if (place.isString()) return place.toString() == "bag" ? 1 : 0;
    return place.get("bag").toInt();
}

class ServedWorldOverTcp : public ::testing::Test {
protected:
    void TearDown() override {
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }
    void startAndEnter(const std::vector<std::string>& options, const std::string& nick) {
        ASSERT_TRUE(server.start(options)) << server.stderrText();
        player.useServer(server);
        ASSERT_TRUE(player.signUp(nick + "@world.example.org", nick)) << player.lastError().dump();
        ASSERT_TRUE(player.enter());
    }
    /// Sends the command and expects it accepted; the reply.
    Amf accepted(const std::string& cmd, Amf a = Amf(core::AmfKind::Array)) {
        const auto reply = player.call(cmd, std::move(a));
        EXPECT_TRUE(reply && reply->get("status").toBool()) << cmd << " " << (reply ? reply->dump() : "no reply");
        return reply ? *reply : Amf();
    }
    /// The game money the last money event told, waiting for it.
    int moneyAfter() {
        const auto info = player.waitFor("userInfo", std::chrono::seconds(5),
                                         [](const Amf& e) { return e.get("money").hasKey("1"); });
        EXPECT_TRUE(info);
        return info ? info->get("money").get("1").toInt() : -1;
    }
    /// Buys units of a global store offer.
    Amf buy(int offerId, int count) {
        Amf lines(core::AmfKind::Array);
        lines.append(args({{"npcItemId", offerId}, {"cnt", count}}));
        return accepted("processStore", args({{"npcId", dc::kShopNpcId}, {"npcItems", lines}}));
    }
    /// The goal's count as the last "taskGoalInfo" of it since the events were cleared told it
    /// (waiting for the first); -1 when none came.
    int goalCount(int goalId) {
        player.waitFor("taskGoalInfo", std::chrono::seconds(5),
                       [goalId](const Amf& e) { return e.get("taskGoalId").toInt() == goalId; });
        int count = -1;
        for (const Amf& e : player.events("taskGoalInfo"))
            if (e.get("taskGoalId").toInt() == goalId) count = e.get("count").toInt();
        return count;
    }
    void walk(int linkId) {
        SCOPED_TRACE(linkId);
        player.clearEvents();
        accepted("processLink", args({{"id", linkId}, {"teleport", false}}));
    }

    DevServerProcess server;
    PeerPlayer player{server};
};

// The book's rune and the enchanting ore: each unit sold pays trunc(served price x refund rate),
// at least 1 (the rune's price 3 is worth less than one at the rate), and the last one leaves the
// bag.
TEST_F(ServedWorldOverTcp, RunesAndOreAreSoldForTheirServedPriceUntilTheyAreGone) {
    startAndEnter({"--kit=book", "--kit=enchant"}, "Рудознатец");
    if (HasFatalFailure()) return;
    const Amf tpls = devserver::test::servedTable("itemTpls");
    int money = player.userInfo().get("money").get("1").toInt();
    for (const int tplId : {9140, 9171}) {
        const Amf& tpl = tpls.get(std::to_string(tplId));
        SCOPED_TRACE(std::to_string(tplId) + " " + tpl.get("title").toString());
        ASSERT_GT(tpl.get("price").toInt(), 0);
        ASSERT_FALSE(tpl.get("denyDrop").toBool());
        const std::string id = heldItem(player.userInfo().get("items"), tplId);
        ASSERT_FALSE(id.empty());
        int units = bagUnits(player.userInfo().get("items").get(id));
        ASSERT_GE(units, 1);
        const int refund = std::max(1, static_cast<int>(std::trunc(tpl.get("price").toInt() * dc::kRefundRate)));
        for (; units > 0; --units) {
            player.clearEvents();
            accepted("dropItem", args({{"id", id}, {"place", "bag"}, {"cnt", 1}}));
            money += refund;
            EXPECT_EQ(moneyAfter(), money);
            if (units > 1) {
                const auto left = player.waitFor("itemInfo");
                ASSERT_TRUE(left);
                EXPECT_EQ(bagUnits(*left), units - 1);
            } else {
                const auto gone = player.waitFor("itemDrop");
                ASSERT_TRUE(gone);
                EXPECT_EQ(gone->get("id").toString(), id);
            }
        }
    }
}

// A bread stack one short of its bound: two more breads fill it and start a new stack of one.
TEST_F(ServedWorldOverTcp, AStackFillsToItsBoundAndTheRestStartsANewStack) {
    startAndEnter({}, "Запасливый");
    if (HasFatalFailure()) return;
    const int uid = player.uid();
    const int bread = dc::kFoods[0].itemTplId;
    player.disconnect();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    {
        devserver::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.load(server.dataDir(), error)) << error;
        devserver::Character* c = store.character(uid);
        ASSERT_NE(c, nullptr);
        Amf& stack = c->items[std::to_string(uid) + "-bread"];
        stack["id"] = std::to_string(uid) + "-bread";
        stack["itemTplId"] = bread;
        stack["createTime"] = 1.0;
        stack["place"] = args({{"bag", dc::kStackMaxUnits - 1}});
        ASSERT_TRUE(store.saveAccount(c->accountId));
    }
    ASSERT_TRUE(server.start({})) << server.stderrText();
    player.useServer(server);
    ASSERT_TRUE(player.enterAgain());
    player.clearEvents();
    buy(dc::kFoodOfferIds[0], 2);
    player.poll(std::chrono::milliseconds(300));
    std::vector<Amf> breads;
    for (const Amf& e : player.events("itemInfo"))
        if (e.get("itemTplId").toInt() == bread) breads.push_back(e);
    ASSERT_EQ(breads.size(), 2u);
    EXPECT_EQ(breads[0].get("id").toString(), std::to_string(uid) + "-bread");
    EXPECT_EQ(bagUnits(breads[0]), dc::kStackMaxUnits);
    EXPECT_EQ(bagUnits(breads[1]), 1);
    // As kept: a new entry holds the full stack and the new one.
    ASSERT_TRUE(player.enterAgain());
    int stacks = 0, units = 0;
    for (const auto& [id, item] : player.userInfo().get("items").members())
        if (item.get("itemTplId").toInt() == bread) {
            ++stacks;
            units += bagUnits(item);
            EXPECT_LE(bagUnits(item), dc::kStackMaxUnits);
        }
    EXPECT_EQ(stacks, 2);
    EXPECT_EQ(units, dc::kStackMaxUnits + 1);
}

// A new player's first session: the elder's "Первые шаги" talked to its end and handed in, "Дорога
// на север" taken, walked, stocked with two breads (any provisions count) and handed in with its
// chosen item, then the smith's "Ежедневный обход" walked and played at the dice table; each
// award as the task names it.
TEST_F(ServedWorldOverTcp, TheFirstSessionsTasksArePlayedToTheirAwards) {
    startAndEnter({}, "Новичок");
    if (HasFatalFailure()) return;
    const dc::QuestFacts& first = *dc::findQuestFacts(1);
    const dc::QuestFacts& road = *dc::findQuestFacts(2);
    const dc::QuestFacts& round = *dc::findQuestFacts(3);
    int exp = player.userInfo().get("exp").toInt();
    int money = player.userInfo().get("money").get("1").toInt();
    // Handed in: the task is finished, and its experience and money come on top of what was held.
    auto handIn = [&](const dc::QuestFacts& quest, Amf extra) {
        SCOPED_TRACE(quest.title);
        extra["taskId"] = quest.taskId;
        player.clearEvents();
        accepted("finishTask", extra);
        const auto done = player.waitFor("taskInfo", std::chrono::seconds(5),
                                         [&](const Amf& e) { return e.get("finished").toBool(); });
        ASSERT_TRUE(done);
        EXPECT_EQ(done->get("taskId").toInt(), quest.taskId);
        const auto info = player.waitFor("userInfo", std::chrono::seconds(5),
                                         [](const Amf& e) { return e.hasKey("exp"); });
        ASSERT_TRUE(info);
        exp += devserver::questAwardValue(quest.awards, "exp");
        money += devserver::questAwardValue(quest.awards, "money");
        EXPECT_EQ(info->get("exp").toInt(), exp);
        EXPECT_EQ(info->get("money").get("1").toInt(), money);
    };

    // 1. "Первые шаги": the elder's talk, "Расскажи подробнее" then "Я готов".
    Amf talk = accepted("processQuest", args({{"npcId", first.npcId}, {"questId", first.taskId}, {"history", true}}));
    ASSERT_EQ(talk.get("pointId").toInt(), first.points[0].pointId);
    talk = accepted("processQuest", args({{"npcId", first.npcId}, {"questId", first.taskId}, {"pointId", 11},
                                          {"subpointId", 111}, {"history", false}}));
    ASSERT_EQ(talk.get("pointId").toInt(), 12);
    player.clearEvents();
    accepted("processQuest", args({{"npcId", first.npcId}, {"questId", first.taskId}, {"pointId", 12},
                                   {"subpointId", 121}, {"history", false}}));
    EXPECT_EQ(goalCount(dc::questGoalId(1)), 1);
    handIn(first, Amf(core::AmfKind::Array));
    if (HasFatalFailure()) return;

    // 2. "Дорога на север": taken from the elder.
    accepted("processQuest", args({{"npcId", road.npcId}, {"questId", road.taskId}, {"history", true}}));
    accepted("processQuest", args({{"npcId", road.npcId}, {"questId", road.taskId}, {"pointId", 21},
                                   {"subpointId", 211}, {"history", false}}));
    const auto taken = player.waitFor("taskInfo", std::chrono::seconds(5),
                                      [&](const Amf& e) { return e.get("taskId").toInt() == road.taskId; });
    ASSERT_TRUE(taken);
    // Through the ash forest and back.
    walk(1);
    EXPECT_EQ(goalCount(2001), 1);
    walk(2);
    // "Купи припасы в лавке": two breads from the store's "Еда" count 2 of 2.
    const dc::QuestGoalFacts& provisions = road.goals[1];
    ASSERT_EQ(std::string(provisions.description), "Купи припасы в лавке");
    player.clearEvents();
    buy(dc::kFoodOfferIds[0], 2);
    money -= 2 * dc::kFoods[0].price;
    EXPECT_EQ(moneyAfter(), money);
    EXPECT_EQ(goalCount(provisions.id), 2);
    handIn(road, args({{"awardId", 4}}));
    if (HasFatalFailure()) return;
    player.poll(std::chrono::milliseconds(200));
    int swords = 0;
    for (const Amf& e : player.events("itemInfo")) swords += e.get("itemTplId").toInt() == 4 ? bagUnits(e) : 0;
    EXPECT_GE(swords, 2) << "the chosen award item";

    // 3. "Ежедневный обход" from the smith: to the far outpost and back, then a game of dice.
    accepted("processQuest", args({{"npcId", round.npcId}, {"questId", round.taskId}, {"history", true}}));
    accepted("processQuest", args({{"npcId", round.npcId}, {"questId", round.taskId}, {"pointId", 31},
                                   {"subpointId", 311}, {"history", false}}));
    for (int link : {1, 3, 5}) walk(link);
    EXPECT_EQ(goalCount(3001), 1);
    for (int link : {6, 4, 2}) walk(link);
    player.clearEvents();
    walk(dc::diceTableLinkId(dc::kAreaCount));
    money -= dc::kDiceStake;
    EXPECT_EQ(moneyAfter(), money);
    EXPECT_EQ(goalCount(dc::kDiceGoalId), 1);
    handIn(round, Amf(core::AmfKind::Array));
}

// A lone monster fought with the same square every turn: the square is taken each time, and the
// results' damage is the monster's whole health, however far the last blow would have gone.
TEST_F(ServedWorldOverTcp, AMonsterFoughtWithOneSquareGivesTheDamageItsHealth) {
    startAndEnter({"--results_delay=0"}, "Рубака");
    if (HasFatalFailure()) return;
    const dc::StanceAttackFact& magic = dc::kStanceAttacks[2];
    ASSERT_NE(dc::kLoneMonster.hp % magic.damage, 0) << "the last blow must overshoot";
    const int bot = dc::kServerBotIdBase + 4;  // a lone monster of the first location
    accepted("attackBot", args({{"id", bot}}));
    const auto state = player.waitFor("fightState");
    ASSERT_TRUE(state);
    int dealt = 0, strikes = 0;
    while (strikes < 40) {
        player.clearEvents();
        const auto reply = player.call("castSpell", args({{"srcType", dc::kSpellSrcPersonal},
                                                          {"srcId", strikes % 6 < 3 ? magic.attackId
                                                                                    : dc::kStanceAttacks[0].attackId},
                                                          {"targetId", bot}}));
        ASSERT_TRUE(reply && reply->get("status").toBool()) << strikes << " " << (reply ? reply->dump() : "");
        ++strikes;
        const auto cast = player.waitFor("cast", std::chrono::seconds(5),
                                         [](const Amf& e) { return e.hasKey("dmg"); });
        ASSERT_TRUE(cast);
        dealt -= cast->get("events").get(0).get("hp").toInt();
        EXPECT_EQ(cast->get("dmg").toInt(), dealt);
        if (cast->get("events").get(0).get("death").toBool()) break;
    }
    const auto results = player.waitFor("fightResults", std::chrono::seconds(10));
    ASSERT_TRUE(results);
    EXPECT_EQ(results->get("winnerTeam").toInt(), dc::kPlayerTeam);
    EXPECT_EQ(results->get("dmg").toInt(), dc::kLoneMonster.hp);
    EXPECT_EQ(dealt, dc::kLoneMonster.hp);
}

}  // namespace served_world_over_tcp
}  // namespace qm::test
