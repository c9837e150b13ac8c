// The double's quests: the NPC's list, each conversation outcome and refusal of "processQuest",
// "finishTask", and the tasks read back from the account record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Drives the quest commands against a character held in memory and checks the reply, the events
// sent and the character afterwards. Small builders make the messages, test::runGameCommand
// carries them out at one fixed time, and questNpcList tells what an NPC would offer. A
// conversation is kept between calls, so an answer is accepted only after the opening step of the
// same quest, at the point that step returned. Refusals are judged by comparing the stored form of
// the character before and after. The account record tests need no command and convert a character
// to its record and back.
constexpr double kQuestNow = 9000.0;

// The first quest is held open with no goal counted yet. Its assign time of 100 lies well before
// kQuestNow, and the bag is an empty array. Tests change this state directly when they need a
// later stage.
Character newcomer() {
    Character c;
    c.uid = 41;
    c.areaId = devcontent::kStartAreaId;
    c.items.setKind(core::AmfKind::Array);
    c.tasks[devcontent::kFirstQuestId].assignTime = 100;
    return c;
}

// A zero point or answer is left out of the message instead of being sent as 0. "history" is true
// just when no answer is given, so step(1, 1) opens a conversation and asks for it, while step(1,
// 1, 11, 111) answers at point 11 and does not.
core::Amf step(int npcId, int questId, int pointId = 0, int subpointId = 0) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processQuest");
    msg["npcId"] = npcId;
    msg["questId"] = questId;
    if (pointId != 0) msg["pointId"] = pointId;
    if (subpointId != 0) msg["subpointId"] = subpointId;
    msg["history"] = subpointId == 0;
    return msg;
}

// Values are passed as Amf so that a test can send a member of the wrong kind, or leave one out,
// which the int parameters of step() do not allow.
core::Amf questMessage(const char* cmd, std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(cmd);
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

core::Amf finish(int taskId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("finishTask");
    msg["taskId"] = taskId;
    return msg;
}

// Gives -1 when the quest is not in the NPC's list, so a test can tell "not listed" from a listed
// status. The list is keyed by the quest id as text.
int listedStatus(const Character& c, int npcId, int questId) {
    const core::Amf list = questNpcList(c, npcId, kQuestNow);
    return list.hasKey(std::to_string(questId)) ? list.get(std::to_string(questId)).get("status").toInt() : -1;
}

TEST(QuestCommands, TheElderListsWhatTheCharacterMayTake) {
    Character c = newcomer();
    EXPECT_EQ(listedStatus(c, 1, 1), devcontent::kQuestStatusAvailableTalk);
    EXPECT_EQ(listedStatus(c, 1, 2), devcontent::kQuestStatusAvailableSoon);
    EXPECT_EQ(listedStatus(c, 3, 3), devcontent::kQuestStatusAvailable);
    EXPECT_EQ(listedStatus(c, 2, 1), -1);  // not the shop's quest
    // The elder's and NPC 3's links are marked; the shop's is not.
    const core::Amf links = areaLinkSet(c.areaId, &c);
    EXPECT_EQ(links.get("9").toInt(), devcontent::kQuestStatusAvailableTalk);
    EXPECT_EQ(links.get("10").toInt(), 0);
    // NPC 3's quest is listed above as available, yet his link carries the talk mark, so a link's
    // mark is not simply a copy of the list's status.
    EXPECT_EQ(links.get("11").toInt(), devcontent::kQuestStatusAvailableTalk);

    // Finishing the first quest has two effects: it leaves the elder's list, and the second quest
    // moves from "soon" to available.
    c.tasks[1].finished = true;
    c.tasks[1].finishTime = 50;
    EXPECT_EQ(listedStatus(c, 1, 1), -1);
    EXPECT_EQ(listedStatus(c, 1, 2), devcontent::kQuestStatusAvailable);
    // The daily quest waits its period after a finish, then is offered again.
    c.tasks[3].finished = true;
    c.tasks[3].finishTime = kQuestNow - 100;
    EXPECT_EQ(listedStatus(c, 3, 3), devcontent::kQuestStatusAvailableSoon);
    // The two finish times bracket the wait: at 8900 the 100 seconds passed are too few, at 8700
    // the 300 passed are enough.
    c.tasks[3].finishTime = kQuestNow - 300;
    EXPECT_EQ(listedStatus(c, 3, 3), devcontent::kQuestStatusAvailableReusable);
}

// One character goes through the whole quest, so each call depends on those before it: the opening
// leads to point 11, answer 111 to point 12, and answer 121 ends the talk and reaches the goal.
// Only then is the hand-in accepted.
TEST(QuestCommands, TheFirstQuestIsTalkedToItsGoalAndFinishedOnce) {
    Character c = newcomer();
    CommandCall first = test::runGameCommand(c, step(1, 1), kQuestNow);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.replyFields.get("pointId").toInt(), 11);
    EXPECT_TRUE(first.replyFields.get("history").members().empty());
    EXPECT_TRUE(first.replyFields.get("subpoints").hasKey("111"));
    EXPECT_TRUE(first.replyFields.get("subpoints").hasKey("112"));

    CommandCall more = test::runGameCommand(c, step(1, 1, 11, 111), kQuestNow);
    ASSERT_TRUE(more.ok) << more.error;
    EXPECT_EQ(more.replyFields.get("pointId").toInt(), 12);
    const core::Amf& history = more.replyFields.get("history");
    // One exchange leaves two entries, the NPC's words under his own id and then the chosen answer
    // under npcId 0. The size is asserted first because both entries are read by index below.
    ASSERT_EQ(history.members().size(), 2u);
    EXPECT_EQ(history.get("0").get("npcId").toInt(), 1);
    EXPECT_EQ(history.get("1").get("npcId").toInt(), 0);
    EXPECT_EQ(history.get("1").get("text").toString(), "Расскажи подробнее");

    // Not yet done: finishing is refused and changes nothing.
    const auto before = test::storedCharacter(c);
    // The talk stands at point 12 here and the goal is not reached, so the same message that
    // succeeds further down is refused.
    CommandCall early = test::runGameCommand(c, finish(1), kQuestNow);
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.error, "Задание ещё не выполнено");
    EXPECT_EQ(test::storedCharacter(c), before);

    CommandCall ready = test::runGameCommand(c, step(1, 1, 12, 121), kQuestNow);
    ASSERT_TRUE(ready.ok) << ready.error;
    EXPECT_EQ(ready.replyFields.get("pointId").toInt(), 0);
    // The order is part of the check: the goal's event comes before the task's, and the lines
    // below read them by position.
    EXPECT_EQ(test::eventNames(ready), (std::vector<std::string>{"taskGoalInfo", "taskInfo", "userInfo"}));
    EXPECT_EQ(ready.events[0].get("taskGoalId").toInt(), devcontent::questGoalId(1));
    EXPECT_TRUE(ready.events[0].get("reached").toBool());
    EXPECT_TRUE(ready.events[1].get("finish").toBool());
    // The talk ends: no quests, so the dialog closes and the task window takes over.
    EXPECT_TRUE(ready.replyFields.get("quests").members().empty());
    EXPECT_TRUE(ready.replyFields.get("subpoints").members().empty());

    // Kept before the hand-in so that the reward is checked as a gain, 20 experience and 50 money,
    // whatever the character had.
    const int exp = c.exp, money = c.gameMoney;
    CommandCall done = test::runGameCommand(c, finish(1), kQuestNow);
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(c.exp, exp + 20);
    EXPECT_EQ(c.gameMoney, money + 50);
    // The first finished task earns its achievement.
    EXPECT_EQ(test::eventNames(done), (std::vector<std::string>{"taskInfo", "achievementInfo", "npcDialog", "userInfo"}));
    // Position 3 is "userInfo", the last of the four events named above. Its money member "1" must
    // already hold the sum after the reward.
    EXPECT_EQ(done.events[3].get("money").get("1").toInt(), money + 50);
    // Handed in beside the elder: his dialog opens again without the finished quest and with
    // the second one now open to take.
    const core::Amf& dialog = done.events[2];
    EXPECT_EQ(dialog.get("npcId").toInt(), 1);
    EXPECT_FALSE(dialog.get("items").toBool());
    EXPECT_FALSE(dialog.get("quests").hasKey("1"));
    EXPECT_EQ(dialog.get("quests").get("2").get("status").toInt(), devcontent::kQuestStatusAvailable);
    // A finished task is treated as not found, not as unfinished, so a repeated hand-in cannot pay
    // the reward twice.
    CommandCall again = test::runGameCommand(c, finish(1), kQuestNow);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "Задание не найдено");
}

TEST(QuestCommands, TheSecondQuestIsLeftOrAccepted) {
    Character c = newcomer();
    // Without the first quest finished the second would still be waiting, and opening its
    // conversation would be refused.
    c.tasks[1].finished = true;
    c.tasks[1].goalCounts[devcontent::questGoalId(1)] = 1;
    ASSERT_TRUE(test::runGameCommand(c, step(1, 2), kQuestNow).ok);
    CommandCall leave = test::runGameCommand(c, step(1, 2, 21, 212), kQuestNow);
    ASSERT_TRUE(leave.ok) << leave.error;
    EXPECT_EQ(leave.replyFields.get("pointId").toInt(), 0);
    // Leaving returns to the NPC's list with the quest still on offer. Accepting it, further down,
    // returns an empty list instead.
    EXPECT_TRUE(leave.replyFields.get("quests").hasKey("2"));
    EXPECT_FALSE(leave.changed);
    // count() is used because the [] operator would itself create the task whose absence is being
    // checked.
    EXPECT_EQ(c.tasks.count(2), 0u);

    // The leaving answer ended the conversation with point 0, so it must be opened again before
    // answer 211 can be given.
    ASSERT_TRUE(test::runGameCommand(c, step(1, 2), kQuestNow).ok);
    CommandCall take = test::runGameCommand(c, step(1, 2, 21, 211), kQuestNow);
    ASSERT_TRUE(take.ok) << take.error;
    EXPECT_TRUE(take.replyFields.get("quests").members().empty());
    ASSERT_FALSE(take.events.empty());
    EXPECT_EQ(take.events[0].get("evt").toString(), "taskInfo");
    EXPECT_EQ(take.events[0].get("goals").members().size(), 3u);
    ASSERT_EQ(c.tasks.count(2), 1u);
    // The assign time is the time of the command, and the new task starts with an entry for each
    // of its three goals.
    EXPECT_EQ(c.tasks[2].assignTime, kQuestNow);
    EXPECT_EQ(c.tasks[2].goalCounts.size(), 3u);
    EXPECT_EQ(listedStatus(c, 1, 2), devcontent::kQuestStatusActive);
}

TEST(QuestCommands, RefusalsChangeNothing) {
    // "areaId" is where the character stands when the message arrives, "error" the exact refusal
    // text, and "what" names the row in a failure.
    struct Row {
        const char* what;
        core::Amf msg;
        int areaId;
        const char* error;
    };
    // The error text matters as much as the refusal. A well-formed hand-in of this unfinished task
    // would answer "Задание ещё не выполнено", so "Задание не найдено" for a text award or sale
    // shows that the kinds of the members are checked before the goals.
    const Row rows[] = {
        {"an unknown quest", step(1, 99), devcontent::kStartAreaId, "Задание не найдено"},
        {"another NPC's quest", step(2, 1), devcontent::kStartAreaId, "Задание не найдено"},
        {"a quest still waiting", step(1, 2), devcontent::kStartAreaId, "Задание не найдено"},
        {"the NPC far away", step(1, 1), 2, "Собеседник далеко"},
        {"an answer without a conversation", step(1, 1, 11, 112), devcontent::kStartAreaId, "Нет такого ответа"},
        // Members of another kind than the client's ints and bools.
        {"the quest as text", questMessage("processQuest", {{"npcId", 1}, {"questId", std::string("1")}}),
         devcontent::kStartAreaId, "Задание не найдено"},
        {"the NPC as a fraction", questMessage("processQuest", {{"npcId", 1.5}, {"questId", 1}}),
         devcontent::kStartAreaId, "Задание не найдено"},
        {"no quest", questMessage("processQuest", {{"npcId", 1}}), devcontent::kStartAreaId, "Задание не найдено"},
        {"the task as text", questMessage("finishTask", {{"taskId", std::string("1")}}), devcontent::kStartAreaId,
         "Задание не найдено"},
        {"the award as text", questMessage("finishTask", {{"taskId", devcontent::kFirstQuestId}, {"awardId", std::string("1")}}),
         devcontent::kStartAreaId, "Задание не найдено"},
        {"selling as text", questMessage("finishTask", {{"taskId", devcontent::kFirstQuestId}, {"sellItems", std::string("yes")}}),
         devcontent::kStartAreaId, "Задание не найдено"},
        {"the goal as text", questMessage("buyTaskGoal", {{"taskGoalId", std::string("1")}}), devcontent::kStartAreaId,
         "Цель не найдена"},
        {"the goal as NaN", questMessage("buyTaskGoal", {{"taskGoalId", std::nan("")}}), devcontent::kStartAreaId,
         "Цель не найдена"},
        {"cancelling a text task", questMessage("cancelTask", {{"taskId", std::string("1")}}), devcontent::kStartAreaId,
         "Задание нельзя отменить"},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh character, so nothing left by one row can decide the result of the
        // next.
        Character c = newcomer();
        c.areaId = row.areaId;
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, row.msg, kQuestNow);
        EXPECT_FALSE(call.ok) << row.what;
        EXPECT_EQ(call.error, row.error) << row.what;
        // A refusal must also be silent: an event would tell the client of a change that did not
        // happen.
        EXPECT_TRUE(call.events.empty()) << row.what;
        EXPECT_EQ(test::storedCharacter(c), before) << row.what;
    }
    // Inside a conversation: an answer of another point, or the wrong point, is refused.
    Character c = newcomer();
    ASSERT_TRUE(test::runGameCommand(c, step(1, 1), kQuestNow).ok);
    // 112 is a valid answer at point 11, as the last line of the test shows, so only its being
    // text can cause the refusal.
    core::Amf textAnswer = step(1, 1, 11, 112);
    textAnswer["subpointId"] = std::string("112");
    // In turn: an answer that belongs to point 12, a point the talk has not reached, an answer id
    // that does not exist, and a right answer of the wrong kind. All four go to the same
    // conversation, so the accepted answer afterwards proves that none of them moved or closed it.
    for (const core::Amf& msg : {step(1, 1, 11, 121), step(1, 1, 12, 111), step(1, 1, 11, 999), textAnswer}) {
        CommandCall call = test::runGameCommand(c, msg, kQuestNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Нет такого ответа");
    }
    // The conversation still stands at its point.
    EXPECT_TRUE(test::runGameCommand(c, step(1, 1, 11, 112), kQuestNow).ok);
}

// Writes tasks to the account record and reads them back, first in the present form and then in
// the older one with a single "activeQuest".
TEST(QuestCommands, TasksSurviveTheAccountRecord) {
    Character c = newcomer();
    c.tasks[1].finished = true;
    c.tasks[1].finishTime = 77;
    c.tasks[2].assignTime = 88;
    c.tasks[2].goalCounts[2002] = 1;
    const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    // Two tasks are expected, the newcomer's own first one and the second added above. The size is
    // asserted before at(), which throws on a missing key.
    ASSERT_EQ(back.tasks.size(), 2u);
    EXPECT_TRUE(back.tasks.at(1).finished);
    EXPECT_EQ(back.tasks.at(1).finishTime, 77);
    EXPECT_EQ(back.tasks.at(2).assignTime, 88);
    EXPECT_EQ(back.tasks.at(2).goalCounts.at(2002), 1);
    // An older file's one open quest reads as that task.
    core::Amf old(core::AmfKind::Array);
    // The older record is made from a present one by copying every member except "tasks", so the
    // task read back can only come from "activeQuest".
    const core::Amf current = AccountStore::characterRecord(newcomer());
    for (const auto& [key, value] : current.members())
        if (key != "tasks") old[key] = value;
    old["activeQuest"] = 1;
    const Character legacy = AccountStore::characterFromRecord(old);
    ASSERT_EQ(legacy.tasks.count(1), 1u);
    EXPECT_FALSE(legacy.tasks.at(1).finished);
    // "userInfo" sends them split into active and finished, with their goals.
    const core::Amf tasks = questUserTasks(back);
    EXPECT_TRUE(tasks.get("finished").hasKey("1"));
    // Tasks are keyed by task id and their goals by goal id, both as text. The finished task 1 and
    // the open task 2 must land in different groups.
    EXPECT_TRUE(tasks.get("active").get("2").get("goals").hasKey("2002"));
}

}  // namespace
// Finished tasks are counted in "questsDone"; the first and the third give their achievements,
// each once, and the account record keeps them.
TEST(QuestCommands, FinishedTasksEarnTheirAchievementsOnce) {
    // "doneBefore" is the counter before the hand-in, and "earned" the one achievement the hand-in
    // should give.
    struct Case {
        const char* title;
        int doneBefore;
        bool alreadyHeld;
        int earned;  // 0: none
    };
    // The counter after the hand-in decides: 0 becomes 1 and gives the first achievement, 2
    // becomes 3 and gives the other, while 2 and 4 give nothing. The second row shows that one
    // already held is not given again.
    const Case cases[] = {
        {"the first finished task", 0, false, devcontent::kFirstTaskAchievementId},
        {"the first again, already held", 0, true, 0},
        {"the second", 1, false, 0},
        {"the third", 2, false, devcontent::kThreeTasksAchievementId},
        {"the fourth", 3, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        Character c = newcomer();
        c.attrs[devcontent::kQuestsDoneAttr] = k.doneBefore;
        // The time 5 differs from kQuestNow, so giving the achievement anew would overwrite it and
        // fail the comparison below.
        if (k.alreadyHeld) c.achievements[devcontent::kFirstTaskAchievementId] = 5;
        // Marks the goal as reached directly, which lets the hand-in succeed without playing the
        // conversation.
        c.tasks[1].goalCounts[devcontent::questGoalId(1)] = 1;
        const auto heldBefore = c.achievements;
        CommandCall done = test::runGameCommand(c, finish(1), kQuestNow);
        ASSERT_TRUE(done.ok) << done.error;
        EXPECT_EQ(c.attrs[devcontent::kQuestsDoneAttr], k.doneBefore + 1);
        // The last event is "userInfo", and it must carry the counter already raised.
        EXPECT_EQ(done.events.back().get("attrs").get(devcontent::kQuestsDoneAttr).toInt(), k.doneBefore + 1);
        // Stays 0 when no achievement event is found. A second such event fails inside the loop,
        // where "given" is no longer 0.
        int given = 0;
        for (const core::Amf& e : done.events)
            if (e.get("evt").toString() == "achievementInfo") {
                EXPECT_EQ(given, 0) << "given twice";
                given = e.get("id").toInt();
                EXPECT_EQ(e.get("createTime").toDouble(), kQuestNow);
            }
        EXPECT_EQ(given, k.earned);
        // The expected set is what was held before plus at most one new entry stamped with the
        // command's time, so both a lost and an extra achievement show up.
        auto expected = heldBefore;
        if (k.earned != 0) expected[k.earned] = kQuestNow;
        EXPECT_EQ(c.achievements, expected);
        // A restart reads the same achievements and count back.
        const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
        EXPECT_EQ(back.achievements, expected);
        EXPECT_EQ(back.attrs.at(devcontent::kQuestsDoneAttr), k.doneBefore + 1);
    }
}

}  // namespace qm::devserver
