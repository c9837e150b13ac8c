// Every goal of the served tasks done the way its text reads, found in the served world and run
// through the double's own commands: the NPC to talk to stands at a link of some location, the
// place is reached by walking the served links from the start, the provisions are bought at the
// store, the dice table seats the player, a buyable or skippable goal is bought, the duel master's
// victories are won in fights against another player; each reaches its goal.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealthFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace quest_walk_tests {

using core::Amf;
constexpr double kWalkNow = 80000.0;

Amf command(const std::string& cmd, std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = cmd;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

/// A character holding the task (every earlier one finished), standing at the start with money
/// and a full vigour gauge.
Character holder(const devcontent::QuestFacts& quest) {
    Character c;
    c.uid = 90;
    c.level = 10;
    c.areaId = devcontent::kStartAreaId;
    c.gameMoney = 100000;
    c.realMoney = 1000;
    c.items.setKind(core::AmfKind::Array);
    c.agilT0 = kWalkNow - devcontent::kVigourFillSeconds;
    c.agilT1 = kWalkNow;
    for (const devcontent::QuestFacts& earlier : devcontent::kQuests) {
        if (earlier.taskId == quest.taskId) break;
        c.tasks[earlier.taskId].finished = true;
        c.tasks[earlier.taskId].finishTime = 1;
    }
    c.tasks[quest.taskId].assignTime = 100;
    for (const devcontent::QuestGoalFacts& goal : quest.goals) c.tasks[quest.taskId].goalCounts[goal.id] = 0;
    return c;
}

int goalCount(const Character& c, int taskId, int goalId) {
    const auto task = c.tasks.find(taskId);
    if (task == c.tasks.end()) return 0;
    const auto it = task->second.goalCounts.find(goalId);
    return it == task->second.goalCounts.end() ? 0 : it->second;
}

/// The served links that walk somewhere, as a path of link ids from one location to another
/// (breadth first); empty when there is none.
std::vector<int> pathOf(const Amf& links, int from, int to) {
    std::map<int, std::pair<int, int>> came;  // area -> (previous area, link)
    std::deque<int> open = {from};
    came[from] = {0, 0};
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        if (at == to) break;
        for (const auto& [key, link] : links.members()) {
            const int next = link.get("toId").toInt();
            if (link.get("fromId").toInt() != at || next == 0 || came.count(next)) continue;
            came[next] = {at, link.get("id").toInt()};
            open.push_back(next);
        }
    }
    std::vector<int> path;
    if (!came.count(to)) return path;
    for (int at = to; at != from; at = came[at].first) path.insert(path.begin(), came[at].second);
    return path;
}

/// Walks the path with the double's "processLink"; false when a step is refused.
bool walkPath(Character& c, const std::vector<int>& path) {
    for (int link : path) {
        const CommandCall call =
            test::runGameCommand(c, command("processLink", {{"id", link}, {"teleport", false}}), kWalkNow);
        EXPECT_TRUE(call.ok) << "link " << link << ": " << call.error;
        if (!call.ok) return false;
    }
    return true;
}

/// Two players of level 10 at the start, online: the holder "Дуэлянт" (1) and "Соперник" (2).
struct Duellists : test::CharacterWorld {
    Duellists() : CharacterWorld({"Дуэлянт", "Соперник"}) {
        for (auto& [uid, c] : characters) {
            c.level = 10;
            c.areaId = devcontent::kStartAreaId;
            c.items.setKind(core::AmfKind::Array);
        }
    }
    /// The command of `uid` through the double's table; the changes to the other applied when it
    /// succeeds.
    CommandCall run(int uid, const std::string& cmd, std::initializer_list<std::pair<const char*, Amf>> args,
                    double now) {
        std::map<std::string, Amf> members;
        for (const auto& [key, value] : args) members[key] = value;
        CommandCall call = CharacterWorld::run(uid, cmd, members, now);
        if (call.ok)
            for (auto& [to, change] : call.othersChanges) change(characters[to]);
        return call;
    }
    /// The holder attacks the other and strikes in the magic stance each turn, the other answers in
    /// the defence stance, until the fight ends; true when it ended with the holder's win.
    bool fightToAWin(double now) {
        const CommandCall attack = run(1, "attackUser", {{"nick", Amf("Соперник")}}, now);
        EXPECT_TRUE(attack.ok) << attack.error;
        if (!attack.ok) return false;
        for (int turn = 0; turn < 60; ++turn) {
            const int uid = turn % 2 == 0 ? 1 : 2;
            const devcontent::StanceAttackFact& square = devcontent::kStanceAttacks[uid == 1 ? 2 : 1];
            const CommandCall cast = run(uid, "castSpell",
                                         {{"srcType", devcontent::kSpellSrcPersonal},
                                          {"srcId", square.attackId},
                                          {"targetId", 3 - uid}},
                                         now);
            EXPECT_TRUE(cast.ok) << turn << ": " << cast.error;
            if (!cast.ok) return false;
            if (const Amf* finish = test::eventTo(cast, 1, "fightFinish"))
                return finish->get("winnerTeam").toInt() == devcontent::kPlayerTeam;
        }
        return false;
    }
};

TEST(QuestWalk, EveryServedGoalIsDoneTheWayItsTextReads) {
    const Amf goals = test::servedTable("taskGoals");
    const Amf links = test::servedTable("areaLinks");
    const Amf offers = test::servedTable("npcItems");
    const Amf tpls = test::servedTable("itemTpls");
    std::set<int> walked;
    for (const devcontent::QuestFacts& quest : devcontent::kQuests)
        for (const devcontent::QuestGoalFacts& goal : quest.goals) {
            SCOPED_TRACE(std::string(quest.title) + ": " + goal.description);
            const Amf& served = goals.get(std::to_string(goal.id));
            ASSERT_TRUE(served.isArray()) << goal.id;
            EXPECT_EQ(served.get("taskId").toInt(), quest.taskId);
            Character c = holder(quest);
            switch (goal.kind) {
                case devcontent::QuestGoalKind::TalkToNpc: {
                    // The NPC stands at a link of some location: the player walks there and talks
                    // the conversation through, taking the answer that ends it where one does.
                    int standsAt = 0;
                    for (const auto& [key, link] : links.members())
                        if (link.get("npcId").toInt() == goal.target) standsAt = link.get("fromId").toInt();
                    ASSERT_NE(standsAt, 0) << "the NPC stands nowhere";
                    ASSERT_TRUE(walkPath(c, pathOf(links, c.areaId, standsAt)));
                    int point = 0;
                    for (int step = 0; step < 8 && goalCount(c, quest.taskId, goal.id) < goal.count; ++step) {
                        Amf msg = command("processQuest", {{"npcId", goal.target}, {"questId", quest.taskId}});
                        const devcontent::QuestPointFacts* at =
                            point == 0 ? nullptr : devcontent::findQuestPoint(quest, point);
                        if (at) {
                            const devcontent::QuestAnswerFacts* answer = &at->answers.front();
                            for (const devcontent::QuestAnswerFacts& a : at->answers)
                                if (a.outcome == devcontent::QuestOutcome::Done) answer = &a;
                            msg["pointId"] = point;
                            msg["subpointId"] = answer->subpointId;
                        }
                        msg["history"] = at == nullptr;
                        const CommandCall call = test::runGameCommand(c, msg, kWalkNow);
                        ASSERT_TRUE(call.ok) << call.error;
                        point = call.replyFields.get("pointId").toInt();
                    }
                    break;
                }
                case devcontent::QuestGoalKind::ReachArea:
                    // The place exists and the served links lead there from the start.
                    ASSERT_FALSE(pathOf(links, c.areaId, goal.target).empty()) << "no way to " << goal.target;
                    ASSERT_TRUE(walkPath(c, pathOf(links, c.areaId, goal.target)));
                    break;
                case devcontent::QuestGoalKind::BuyItemOfKind: {
                    // The store sells a template of the kind: the goal's count of it is bought there.
                    int offerId = 0;
                    for (const auto& [key, offer] : offers.members())
                        if (offer.get("npcId").toInt() == devcontent::kShopNpcId && !offer.get("hidden").toBool() &&
                            tpls.get(std::to_string(offer.get("itemTplId").toInt())).get("kindId").toInt() ==
                                goal.target)
                            offerId = offer.get("id").toInt();
                    ASSERT_NE(offerId, 0) << "the store sells nothing of kind " << goal.target;
                    Amf lines(core::AmfKind::Array);
                    Amf line(core::AmfKind::Array);
                    line["npcItemId"] = offerId;
                    line["cnt"] = goal.count;
                    lines.append(line);
                    const CommandCall call = test::runGameCommand(
                        c, command("processStore", {{"npcId", devcontent::kShopNpcId}, {"npcItems", lines}}), kWalkNow);
                    ASSERT_TRUE(call.ok) << call.error;
                    break;
                }
                case devcontent::QuestGoalKind::PlayDice: {
                    // The dice table is a served link of a location the player walks to.
                    const Amf& table = links.get(std::to_string(devcontent::diceTableLinkId(devcontent::kAreaCount)));
                    ASSERT_TRUE(table.isArray());
                    ASSERT_TRUE(walkPath(c, pathOf(links, c.areaId, table.get("fromId").toInt())));
                    const CommandCall call = test::runGameCommand(
                        c, command("processLink", {{"id", table.get("id").toInt()}, {"teleport", false}}), kWalkNow);
                    ASSERT_TRUE(call.ok) << call.error;
                    break;
                }
                case devcontent::QuestGoalKind::Manual: {
                    // Bought, or skipped for free (rating the game).
                    const CommandCall call =
                        test::runGameCommand(c, command("buyTaskGoal", {{"taskGoalId", goal.id}}), kWalkNow);
                    ASSERT_TRUE(call.ok) << call.error;
                    break;
                }
            }
            EXPECT_EQ(goalCount(c, quest.taskId, goal.id), goal.count);
            walked.insert(goal.id);
        }
    // The duel master's victories: the holder meets another player where attacks are allowed and
    // wins the goal's count of fights, each fought to a death.
    for (const devcontent::BattleMasterGoalFacts& goal : devcontent::kBattleMasterGoals) {
        SCOPED_TRACE(std::string(devcontent::kBattleMasterTitle) + ": " + std::to_string(goal.order));
        const Amf& served = goals.get(std::to_string(goal.id));
        ASSERT_TRUE(served.isArray()) << goal.id;
        EXPECT_EQ(served.get("taskId").toInt(), devcontent::kBattleMasterTaskId);
        Duellists duel;
        CharacterTask& task = duel.characters[1].tasks[devcontent::kBattleMasterTaskId];
        task.assignTime = 100;
        for (const devcontent::BattleMasterGoalFacts& earlier : devcontent::kBattleMasterGoals)
            if (earlier.order < goal.order) task.goalCounts[earlier.id] = devcontent::kBattleMasterGoalCounterHint;
        double now = kWalkNow;
        for (int won = 0; won < served.get("goalCounterHint").toInt(); ++won) {
            ASSERT_TRUE(duel.fightToAWin(now));
            now += devcontent::kHealthFillSeconds;
        }
        EXPECT_EQ(goalCount(duel.characters[1], devcontent::kBattleMasterTaskId, goal.id),
                  devcontent::kBattleMasterGoalCounterHint);
        walked.insert(goal.id);
    }
    // The one served goal beyond: the introduction's tutorial, which the client's script reaches.
    std::set<int> others;
    for (const auto& [key, goal] : goals.members())
        if (!walked.count(std::stoi(key))) others.insert(std::stoi(key));
    EXPECT_EQ(others, std::set<int>{devcontent::kIntroGoalId});
}

}  // namespace quest_walk_tests
}  // namespace qm::devserver
