// The double's task progress and hand-in: goals advanced by walks and purchases, "buyTaskGoal",
// "finishTask" with choices, sales and the additional award, "cancelTask", the fair's errand with
// and without --events, the duel master's goals counted by won fights, and counts kept through the
// account record. Every refusal changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Checks how ordinary commands and won duels move the goals of a held task, and what the hand-in
// then pays. Each test starts from its own traveller(), sends messages through run() at one fixed
// time, and reads the result from the events, the goal counts and the bag. Most variants are rows
// of a table, each run on a new character so that rows cannot affect one another. A refused
// command must leave the stored character equal to the copy taken before it. The duel test calls
// questDuelWon directly and needs no fight.
constexpr double kProgressNow = 50000.0;
// The three goals below belong to this task. Walking and buying are required, while the third may
// stay open and only adds to the award.
constexpr int kRoadQuest = 2;
constexpr int kWalkGoal = 2001;
constexpr int kBuyGoal = 2002;
constexpr int kOptionalGoal = 2003;
constexpr int kDailyQuest = 3;

// Holds the road task with its goals at 0 and the first quest finished. The 500 game money is the
// base from which the tests work out prices and gains.
Character traveller() {
    Character c;
    c.uid = 77;
    c.areaId = devcontent::kStartAreaId;
    c.gameMoney = 500;
    c.realMoney = 5;
    c.items.setKind(core::AmfKind::Array);
    // The two times lie one whole fill period apart and end at the tests' own time, so a walk made
    // then does not lack vigour.
    c.agilT0 = kProgressNow - devcontent::kVigourFillSeconds;  // a full gauge
    c.agilT1 = kProgressNow;
    c.tasks[1].finished = true;
    c.tasks[kRoadQuest].assignTime = 100;
    for (int goal : {kWalkGoal, kBuyGoal, kOptionalGoal}) c.tasks[kRoadQuest].goalCounts[goal] = 0;
    return c;
}

core::Amf msg(const std::string& cmd, std::initializer_list<std::pair<std::string, core::Amf>> fields) {
    core::Amf m(core::AmfKind::Array);
    m["cmd"] = cmd;
    for (const auto& [key, value] : fields) m[key] = value;
    return m;
}

// The character is changed in place, so later calls in a test build on earlier ones. The time
// never moves here; a test that needs a later moment passes it to questNpcList itself.
CommandCall run(Character& c, const core::Amf& m) {
    return test::runGameCommand(c, m, kProgressNow);
}

// Returns -1 when the task is not held and 0 when it is held but the goal has no entry. Looking up
// with find() keeps the character unchanged, where the [] operator would add entries.
int count(const Character& c, int taskId, int goalId) {
    auto task = c.tasks.find(taskId);
    if (task == c.tasks.end()) return -1;
    auto it = task->second.goalCounts.find(goalId);
    return it == task->second.goalCounts.end() ? 0 : it->second;
}

// Adds up all stacks of the template, counting only the units that lie in the bag.
int bagUnitsOf(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

// Replaces the whole map with each goal's full count: one walk, two purchases, and the optional
// goal once.
void reachAll(Character& c) {
    c.tasks[kRoadQuest].goalCounts = {{kWalkGoal, 1}, {kBuyGoal, 2}, {kOptionalGoal, 1}};
}

// Takes the road task to the finishable state through play: first the walk, then a purchase that
// does not count, then one that does.
TEST(QuestProgress, AWalkReachesTheLocationsGoalAndTellsTheTaskFinishableOnce) {
    Character c = traveller();
    core::Amf walk = msg("processLink", {{"id", 1}, {"teleport", false}});
    CommandCall call = run(c, walk);
    ASSERT_TRUE(call.ok) << call.error;
    // The link's own events first, then the goal's.
    ASSERT_GE(call.events.size(), 2u);
    EXPECT_EQ(call.events.front().get("evt").toString(), "userInfo");
    // The goal's event is the last one. No "taskInfo" follows, because the purchases are still at
    // 0 and the task cannot be handed in yet.
    EXPECT_EQ(call.events.back().get("evt").toString(), "taskGoalInfo");
    EXPECT_EQ(call.events.back().get("taskGoalId").toInt(), kWalkGoal);
    EXPECT_TRUE(call.events.back().get("reached").toBool());
    EXPECT_EQ(count(c, kRoadQuest, kWalkGoal), 1);
    // A purchase of another kind counts nothing; provisions beyond the target stop at it and the
    // task becomes finishable.
    c.areaId = devcontent::kStartAreaId;
    CommandCall helmet = run(c, msg("processStore", {{"npcId", devcontent::kShopNpcId},
                                                      {"npcItems", [] {
                                                           // The lambda is called on the spot so that the array
                                                           // of purchase lines can be built inside the field
                                                           // list. Each line holds an offer id and a count.
                                                           core::Amf lines(core::AmfKind::Array);
                                                           core::Amf line(core::AmfKind::Array);
                                                           line["npcItemId"] = devcontent::kLimitedShopOfferId;
                                                           line["cnt"] = 1;
                                                           lines.append(line);
                                                           return lines;
                                                       }()}}));
    ASSERT_TRUE(helmet.ok) << helmet.error;
    EXPECT_EQ(count(c, kRoadQuest, kBuyGoal), 0);
    CommandCall bought = run(c, msg("processStore", {{"npcId", devcontent::kShopNpcId},
                                                      {"npcItems", [] {
                                                           core::Amf lines(core::AmfKind::Array);
                                                           core::Amf line(core::AmfKind::Array);
                                                           line["npcItemId"] = devcontent::kFoodOfferIds[0];
                                                           // Three units against a goal of two: the count must
                                                           // stop at 2, not run on to 3.
                                                           line["cnt"] = 3;
                                                           lines.append(line);
                                                           return lines;
                                                       }()}}));
    ASSERT_TRUE(bought.ok) << bought.error;
    EXPECT_EQ(count(c, kRoadQuest, kBuyGoal), 2);
    const auto evts = test::eventNames(bought);
    // The goal is told once for the whole purchase, not once for each of the three units.
    EXPECT_EQ(std::count(evts.begin(), evts.end(), "taskGoalInfo"), 1);
    // "taskInfo" with "finish" set comes last, after the goal's own event. It is sent although the
    // optional goal is still at 0, since only the required ones hold up the hand-in.
    EXPECT_EQ(evts.back(), "taskInfo");
    EXPECT_TRUE(bought.events.back().get("finish").toBool());
    // Counts survive the account record.
    const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(count(back, kRoadQuest, kWalkGoal), 1);
    EXPECT_EQ(count(back, kRoadQuest, kBuyGoal), 2);
}

TEST(QuestProgress, BuyTaskGoalTakesItsPriceOrIsFreeOrIsRefused) {
    // "moneyAfter" is the whole sum left, not the price, so a refused row repeats its starting
    // money.
    struct Row {
        const char* name;
        int goalId;
        int gameMoney;
        bool accepted;
        const char* error;
        int moneyAfter;
    };
    // The first two rows mark the edge of the price: 30 is just enough and leaves 0, 29 is refused
    // and stays 29. The dice goal exists but belongs to the daily task, which this traveller does
    // not hold, so it is reported as not found.
    const Row rows[] = {
        {"priced", kBuyGoal, 30, true, "", 0},
        {"short of money", kBuyGoal, 29, false, "Недостаточно денег", 29},
        {"no price", kWalkGoal, 500, false, "Цель нельзя купить", 500},
        {"unknown goal", 999, 500, false, "Цель не найдена", 500},
        {"not open", devcontent::kDiceGoalId, 500, false, "Цель не найдена", 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = traveller();
        c.gameMoney = row.gameMoney;
        const auto before = test::storedCharacter(c);
        CommandCall call = run(c, msg("buyTaskGoal", {{"taskGoalId", row.goalId}}));
        EXPECT_EQ(call.ok, row.accepted);
        EXPECT_EQ(c.gameMoney, row.moneyAfter);
        if (!row.accepted) {
            EXPECT_EQ(call.error, row.error);
            EXPECT_EQ(test::storedCharacter(c), before);
            continue;
        }
        // Buying fills the goal to its full count of 2 in one step instead of adding one.
        EXPECT_EQ(count(c, kRoadQuest, row.goalId), 2);
        // The payment is told before the goal. No "taskInfo" comes, as the walk is still open.
        EXPECT_EQ(test::eventNames(call), (std::vector<std::string>{"userInfo", "taskGoalInfo"}));
        // bought again: no longer open
        EXPECT_EQ(run(c, msg("buyTaskGoal", {{"taskGoalId", row.goalId}})).error, "Цель не найдена");
    }
    // The daily round's skipped and rated goals are free.
    Character c = traveller();
    // Holding the daily task is what opens its goals. The same dice goal was refused in the table
    // above without it.
    c.tasks[kDailyQuest].assignTime = 10;
    for (int goal : {devcontent::kDiceGoalId, devcontent::kRateGoalId}) {
        CommandCall call = run(c, msg("buyTaskGoal", {{"taskGoalId", goal}}));
        EXPECT_TRUE(call.ok) << goal << " " << call.error;
        EXPECT_EQ(count(c, kDailyQuest, goal), 1);
    }
    EXPECT_EQ(c.gameMoney, 500);
    // A goal of the task with no price that cannot be skipped is not for sale.
    EXPECT_EQ(run(c, msg("buyTaskGoal", {{"taskGoalId", 3001}})).error, "Цель нельзя купить");
}

TEST(QuestProgress, FinishTaskGrantsTheChosenAwardsOrTheirValue) {
    // The sale from the item facts: item 1 once, the choice (item 3 once or item 4 twice).
    const int sellWith3 = std::max(1, int(devcontent::servedItemTemplate(1)->price * devcontent::kRefundRate)) +
                          std::max(1, int(devcontent::servedItemTemplate(3)->price * devcontent::kRefundRate));
    // Each entry is rounded down on its own and is worth at least 1, and the count is multiplied
    // before the rounding. With a price of 5 and a rate of 0.5, two units would give 5, not 2 + 2
    // = 4.
    const int sellWith4 = std::max(1, int(devcontent::servedItemTemplate(1)->price * devcontent::kRefundRate)) +
                          std::max(1, int(2 * devcontent::servedItemTemplate(4)->price * devcontent::kRefundRate));
    // The pairs are template id and units. This ties the helper to the same sum that the rows
    // below expect from the command.
    EXPECT_EQ(questSellValue({{1, 1}, {4, 2}}), sellWith4);
    struct Row {
        const char* name;
        bool optionalReached;
        int awardId;
        bool sell;
        bool accepted;
        const char* error;
        int moneyGain;
        int item4;
    };
    // The task pays 120 money. Reaching the optional goal as well adds 40, which makes 160, and a
    // sale adds the value of the items in place of the items themselves. Item 1 is part of the
    // award but not one of the choices, so naming it is refused like naming none.
    const Row rows[] = {
        {"choice of item 4, no optional", false, 4, false, true, "", 120, 2},
        {"all reached: the additional money too", true, 4, false, true, "", 160, 2},
        {"sold with item 3", true, 3, true, true, "", 160 + sellWith3, 0},
        {"no choice", false, 0, false, false, "Выберите награду", 0, 0},
        {"not a choice", false, 1, false, false, "Выберите награду", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = traveller();
        reachAll(c);
        // Puts only the optional goal back to 0, so the task can still be handed in but without
        // the additional money.
        if (!row.optionalReached) c.tasks[kRoadQuest].goalCounts[kOptionalGoal] = 0;
        const auto before = test::storedCharacter(c);
        core::Amf m = msg("finishTask", {{"taskId", kRoadQuest}});
        // A row with award 0 sends no "awardId" at all, which is the case of a player who chose
        // nothing.
        if (row.awardId) m["awardId"] = row.awardId;
        if (row.sell) m["sellItems"] = true;
        CommandCall call = run(c, m);
        EXPECT_EQ(call.ok, row.accepted) << call.error;
        if (!row.accepted) {
            EXPECT_EQ(call.error, row.error);
            EXPECT_EQ(test::storedCharacter(c), before);
            continue;
        }
        EXPECT_EQ(c.gameMoney, 500 + row.moneyGain);
        EXPECT_EQ(bagUnitsOf(c, 4), row.item4);
        // Item 1 comes with every accepted hand-in, whatever the choice, and is missing only when
        // the award is sold.
        EXPECT_EQ(bagUnitsOf(c, 1), row.sell ? 0 : 1);
        EXPECT_TRUE(c.tasks[kRoadQuest].finished);
        // Only the first and the last event are fixed here; what lies between is left open.
        EXPECT_EQ(test::eventNames(call).front(), "taskInfo");
        EXPECT_EQ(test::eventNames(call).back(), "userInfo");
    }
    // Not done, and a sale of a task whose award cannot be sold.
    Character c = traveller();
    EXPECT_EQ(run(c, msg("finishTask", {{"taskId", kRoadQuest}, {"awardId", 4}})).error, "Задание ещё не выполнено");
    // The rating goal is left out of the counts, and the hand-in further down still succeeds, so
    // it is not needed to finish.
    c.tasks[kDailyQuest].goalCounts = {{3001, 1}, {devcontent::kDiceGoalId, 1}};
    // The refused sale must not use up the task, because the plain hand-in after it relies on it
    // still being open.
    EXPECT_EQ(run(c, msg("finishTask", {{"taskId", kDailyQuest}, {"sellItems", true}})).error,
              "Награду нельзя продать");
    // A repeatable task waits its period.
    CommandCall daily = run(c, msg("finishTask", {{"taskId", kDailyQuest}}));
    ASSERT_TRUE(daily.ok) << daily.error;
    // The next round is stored as an assign time in the future, the hand-in time plus the repeat
    // period. Ten seconds later the task is therefore still listed as "soon".
    EXPECT_DOUBLE_EQ(c.tasks[kDailyQuest].assignTime,
                     kProgressNow + devcontent::findQuestFacts(kDailyQuest)->repeatSeconds);
    EXPECT_EQ(questNpcList(c, 3, kProgressNow + 10).get("3").get("status").toInt(),
              devcontent::kQuestStatusAvailableSoon);
}

// A duel won counts on the first goal of the battle-master task not yet reached; the goal that
// reaches its count pays its award (its only one, else the one of the level) and the last goal
// finishes the task; a character without the task, or with it finished, counts nothing.
TEST(QuestProgress, ADuelWonCountsTheBattleMasterGoalsInTurnAndPaysEachStar) {
    namespace dc = devcontent;
    // The number of wins a goal needs. One win short of it is the starting point of the rows that
    // pay an award.
    const int hint = dc::kBattleMasterGoalCounterHint;
    struct Row {
        const char* name;
        int level;
        bool held;
        bool finished;
        int reachedGoals;  // the first goals already at their count
        int openCount;     // the next goal's count before the win
        int goal;          // the goal counted; 0: none
        int awardItem;     // 0: no award
        bool finishes;
    };
    // In the level 5 row for the fifth star, the first four goals are full and the fifth stands at
    // hint - 1. The win fills it, pays item 93102 and finishes the task. The same win at level 15
    // pays 93103 instead. In the last two rows no goal is open, so nothing may be sent or counted.
    const Row rows[] = {
        {"the first win", 5, true, false, 0, 0, 9311, 0, false},
        {"the third win", 5, true, false, 0, hint - 1, 9311, 93101, false},
        {"the next goal", 5, true, false, 1, 0, 9312, 0, false},
        {"the fifth star at level 5", 5, true, false, 4, hint - 1, 9315, 93102, true},
        {"the fifth star at level 15", 15, true, false, 4, hint - 1, 9315, 93103, true},
        {"a finished task", 5, true, true, 5, 0, 0, 0, false},
        {"no task", 5, false, false, 0, 0, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = traveller();
        c.level = row.level;
        // The task is touched only in rows that hold it, because the [] operator would create it
        // in the "no task" row.
        if (row.held) {
            CharacterTask& task = c.tasks[dc::kBattleMasterTaskId];
            task.assignTime = 100;
            task.finished = row.finished;
            for (int i = 0; i < row.reachedGoals; ++i) task.goalCounts[dc::kBattleMasterGoals[i].id] = hint;
            // With all five goals reached there is no next one, and the index would run past the
            // fifth.
            if (row.reachedGoals < 5) task.goalCounts[dc::kBattleMasterGoals[row.reachedGoals].id] = row.openCount;
        }
        const std::vector<core::Amf> events = questDuelWon(test::testSession(), c, kProgressNow);
        std::vector<std::string> names;
        for (const core::Amf& e : events) names.push_back(e.get("evt").toString());
        // Built in the order the events must come: the goal, then the award's two events, then the
        // finished task. A star that also finishes the task gives four names, a plain win just
        // one.
        std::vector<std::string> expected;
        if (row.goal != 0) expected.push_back("taskGoalInfo");
        if (row.awardItem != 0) expected.insert(expected.end(), {"userInfo", "itemInfo"});
        if (row.finishes) expected.push_back("taskInfo");
        EXPECT_EQ(names, expected);
        if (row.goal != 0) {
            const int count = row.openCount + 1;
            EXPECT_EQ(events[0].get("taskGoalId").toInt(), row.goal);
            EXPECT_EQ(events[0].get("count").toInt(), count);
            EXPECT_EQ(events[0].get("reached").toBool(), count == hint);
            EXPECT_EQ(c.tasks[dc::kBattleMasterTaskId].goalCounts[row.goal], count);
        }
        // The award from the battle-rating facts: experience, honour and its item.
        int exp = 0, honor = 0;
        // The expected experience and honour are looked up by the award's item, so they follow the
        // facts. A row whose item matches no award expects 0 of both.
        for (const dc::BattleRatingAwardFacts& award : dc::kBattleRatingAwards)
            if (award.itemTplId == row.awardItem) {
                exp = static_cast<int>(award.exp);
                honor = static_cast<int>(award.honor);
            }
        EXPECT_EQ(c.exp, exp);
        EXPECT_EQ(c.honor, honor);
        // All three items are checked in every row, so an award meant for another goal or level is
        // noticed as well as a missing one.
        for (const int item : {93101, 93102, 93103}) EXPECT_EQ(bagUnitsOf(c, item), item == row.awardItem ? 1 : 0) << item;
        // The check for a held task is needed here too: reading through the [] operator would add
        // the task and break the count on the next line.
        if (row.held) EXPECT_EQ(c.tasks[dc::kBattleMasterTaskId].finished, row.finished || row.finishes);
        EXPECT_EQ(c.tasks.count(dc::kBattleMasterTaskId), row.held ? 1u : 0u);
    }
}

TEST(QuestProgress, CancelTaskDropsACancelableTaskOnly) {
    Character c = traveller();
    c.tasks[kDailyQuest].assignTime = 10;
    // One copy serves the three refusals below: a held task that may not be cancelled, a finished
    // one, and an id that is not held. All three give the same text, and the comparison after them
    // covers them together.
    const auto before = test::storedCharacter(c);
    EXPECT_EQ(run(c, msg("cancelTask", {{"taskId", kDailyQuest}})).error, "Задание нельзя отменить");
    EXPECT_EQ(run(c, msg("cancelTask", {{"taskId", 1}})).error, "Задание нельзя отменить");
    EXPECT_EQ(run(c, msg("cancelTask", {{"taskId", 42}})).error, "Задание нельзя отменить");
    EXPECT_EQ(test::storedCharacter(c), before);
    CommandCall call = run(c, msg("cancelTask", {{"taskId", kRoadQuest}}));
    ASSERT_TRUE(call.ok) << call.error;
    // Cancelling removes the task altogether instead of marking it finished, which is why NPC 1
    // can offer it again at once.
    EXPECT_EQ(c.tasks.count(kRoadQuest), 0u);
    // The first event tells the client to drop the task from its list.
    EXPECT_TRUE(call.events.front().get("notActual").toBool());
    EXPECT_EQ(questNpcList(c, 1, kProgressNow).get("2").get("status").toInt(),
              devcontent::kQuestStatusAvailable);
}

TEST(QuestProgress, TheFairsErrandIsListedOnlyWhileTheFairRuns) {
    Character c = traveller();
    // The last argument says whether the fair is running. The character and the time are the same
    // in both calls, so it alone makes the difference.
    EXPECT_FALSE(questNpcList(c, 3, kProgressNow, false).hasKey("4"));
    EXPECT_TRUE(questNpcList(c, 3, kProgressNow, true).hasKey("4"));
    // A fair ended for this character hides the errand even while the argument says that the fair
    // runs.
    c.fairEnded = true;
    EXPECT_FALSE(questNpcList(c, 3, kProgressNow, true).hasKey("4"));
    // Taken, it stays listed after the fair.
    c.tasks[devcontent::kFairQuestId].assignTime = 10;
    // Both reasons to hide the errand hold here, the argument being false and fairEnded still set,
    // yet the held task is listed so that it can be completed.
    EXPECT_TRUE(questNpcList(c, 3, kProgressNow, false).hasKey("4"));
}

}  // namespace
}  // namespace qm::devserver
