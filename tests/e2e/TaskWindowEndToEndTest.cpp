// The task window against the development server: the first quest's window pops up finishable
// and hands the task in; the second quest pops up new with its goals, is followed, walked,
// bought and bought done, then finished with a chosen award; another account refuses it and
// sells its awards; with --events NPC 3 offers the fair's errand, which pops up once per fair.
// After the double's restart the tasks are as they were left.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/QuestFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/ModuleRequests.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUIAwardList.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskGoal.h"
#include "modules/quests/GUITaskWindow.h"
#include "tests/e2e/QuestFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace task_window_e2e {
namespace {

namespace dc = devcontent;

constexpr int kRoad = 2;

class TaskWindowEndToEnd : public EndToEndWithQuests {
protected:
    TaskWindowEndToEnd() : EndToEndWithQuests("task window", "taskwindow_") { stepsLimit = std::chrono::seconds(20); }

    /// A cell's click as its default action button gives it to the cell's target.
    void choose(const std::shared_ptr<GUICell>& cell) {
        ASSERT_TRUE(cell && cell->getCellTarget());
        GUIWidget::notifyTarget(cell->getCellTarget(), cell, cell->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    void walk(int linkId) {
        EXPECT_TRUE(answered("processLink", send("processLink", {{"id", linkId}, {"teleport", false}}), true));
    }
    std::string lastLine(const std::string& prefix) const {
        std::string found;
        for (const std::string& line : server.lines())
            if (line.rfind(prefix, 0) == 0) found = line;
        return found;
    }
    int bagUnits(int itemTplId) const { return user()->getBag().countByTemplate(itemTplId, "bag"); }
};

TEST_F(TaskWindowEndToEnd, QuestsPopUpAdvanceAndAreHandedIn) {
    enterAsNewPlayer("tasks@example.org", "secret-pass-12", "Путник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    EXPECT_FALSE(taskWindow()->isOpen());  // nothing pops up at sign-in

    // 1. The elder's talk to its "done": the window pops up finishable on task 1.
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"history", true}}), true));
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"pointId", 11},
                                                              {"subpointId", 112}, {"history", false}}),
                         true));
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(1); }));
    auto window = taskWindow();
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ПЕРВЫЕ ШАГИ [1]");
    ASSERT_TRUE(goalRow(dc::questGoalId(1)));
    EXPECT_TRUE(goalRow(dc::questGoalId(1))->isDone());
    EXPECT_EQ(goalRow(dc::questGoalId(1))->getDoneLabel()->getStoredText(), "Выполнена");
    auto finish = window->getContent()->getFinishButton();
    ASSERT_TRUE(finish->isVisible());
    EXPECT_TRUE(finish->isInteractive());
    shoot("1_first_steps");
    const int money = user()->getMoney();
    press(finish);
    EXPECT_FALSE(window->isOpen());
    ASSERT_TRUE(server.waitForLine("task 1 items 0"));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money + 50 && user()->findTask(1)->isFinished(); }));

    // 2. "Дорога на север" taken: it pops up new with its goals in order.
    takeQuest(1, kRoad, 21, 211);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(kRoad); }));
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ДОРОГА НА СЕВЕР [1]");
    ASSERT_TRUE(goalRow(2002));
    EXPECT_EQ(goalRow(2002)->getMainLabel()->getStoredText(), "Купи припасы в лавке (Куплено: 0/2)");
    EXPECT_TRUE(goalRow(2002)->getBuyButton()->isVisible());
    EXPECT_TRUE(goalRow(2003)->getOptionalLabel()->isVisible());
    EXPECT_TRUE(window->getContent()->getContinueButton()->isVisible());
    EXPECT_TRUE(window->getContent()->getRefuseButton()->isVisible());
    EXPECT_FALSE(window->getContent()->getFinishButton()->isVisible());
    // The eye of the walk goal: followed and stored at the double, then let go.
    auto eye = goalRow(2001)->getFollowButton();
    ASSERT_TRUE(eye->isVisible());
    user()->setTargetTaskGoal(0, true);
    for (int i = 0; i < 5; ++i) step();
    press(eye);
    EXPECT_EQ(user()->getTargetTaskGoalId(), 2001);
    ASSERT_TRUE(stepsUntil([&] { return goalRow(2001) && goalRow(2001)->getFollowButton()->getName() == "button_task_unfollow_2001"; }));
    shoot("2_north_road");
    press(window->getContent()->getContinueButton());
    EXPECT_FALSE(window->isOpen());
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FALSE(window->isOpen());  // seen: it does not pop up again

    // 3. The walk reaches goal 2001; a loaf of bread counts one of two; the rest is bought done.
    walk(1);
    ASSERT_TRUE(stepsUntil([&] {
        const GoalVO* goal = user()->findTaskGoal(2001);
        return goal && goal->isReached();
    }));
    walk(2);  // back
    EXPECT_TRUE(answered("processStore", buyFrom(dc::kShopNpcId, dc::kFoodOfferIds[0], 1), true));
    ASSERT_TRUE(stepsUntil([&] { return user()->findTaskGoal(2002) && user()->findTaskGoal(2002)->getCount() == 1; }));
    openModule("taskWindow", kRoad);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(kRoad); }));
    EXPECT_EQ(goalRow(2002)->getMainLabel()->getStoredText(), "Купи припасы в лавке (Куплено: 1/2)");
    const int beforeBuy = user()->getMoney();
    press(goalRow(2002)->getBuyButton());
    ASSERT_TRUE(server.waitForLine("goal 2002 paid 30"));
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getMoney() == beforeBuy - 30 && window->getContent()->getFinishButton()->isVisible();
    }));
    for (int i = 0; i < 20; ++i) step();  // the task's events refill the award lists
    auto content = window->getContent();
    EXPECT_FALSE(content->getFinishButton()->isInteractive());  // a choice is pending
    auto main = content->getMainAwards();
    ASSERT_TRUE(main && main->hasChoice());
    auto cell = main->getChoiceCells()->findCellByItemId(4);
    ASSERT_TRUE(cell);
    choose(cell);
    EXPECT_EQ(main->getChosenItemTplId(), 4);
    EXPECT_TRUE(content->getFinishButton()->isInteractive());
    EXPECT_TRUE(content->getSellButton()->isVisible());
    shoot("3_awards");

    // 4. Handed in without the optional goal: the question, then the chosen award.
    const std::size_t asked = alerts.size();
    const int beforeFinish = user()->getMoney();
    const int item1 = bagUnits(1), item4 = bagUnits(4);
    press(content->getFinishButton());
    ASSERT_EQ(alerts.size(), asked + 1);
    EXPECT_NE(alerts.back().find("не забрав дополнительную награду"), std::string::npos);
    window->finishTask();  // the alert's "Да" (tag -57)
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(window->isOpen());
    ASSERT_TRUE(server.waitForLine("task 2 items 2"));
    // The bag gains item 1 and two of item 4; 120 game money, not the additional 40.
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == beforeFinish + 120 && bagUnits(4) == item4 + 2; }))
        << user()->getMoney() << " vs " << beforeFinish << " item 4: " << bagUnits(4);
    EXPECT_EQ(bagUnits(1), item1 + 1);

    // 5. The double restarts on its folder: the tasks are as left.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = user()->getId();
    signInAgain("tasks@example.org", "secret-pass-12", uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(user()->findTask(kRoad));
    EXPECT_TRUE(user()->findTask(kRoad)->isFinished());
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FALSE(taskWindow()->isOpen());

    for (const std::string& alert : alerts)
        EXPECT_NE(alert.find("не забрав дополнительную награду"), std::string::npos) << alert;
}

TEST_F(TaskWindowEndToEnd, ARefusedTaskIsOfferedAgainAndItsAwardsSold) {
    enterAsNewPlayer("refuser@example.org", "secret-pass-13", "Отказник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"history", true}}), true));
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"pointId", 11},
                                                              {"subpointId", 112}, {"history", false}}),
                         true));
    EXPECT_TRUE(answered("finishTask", ScriptClient::finishTask(1, 0, 0, false), true));
    ASSERT_TRUE(stepsUntil([&] { return user()->findTask(1) && user()->findTask(1)->isFinished(); }));
    if (taskWindow()->isOpen()) taskWindow()->close();

    // Refused: the alert names the task; "Да" drops it and the elder offers it again.
    takeQuest(1, kRoad, 21, 211);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(kRoad); }));
    auto window = taskWindow();
    press(window->getContent()->getRefuseButton());
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().find("Дорога на север"), std::string::npos);
    window->cancelTask();  // the alert's "Да" (tag -56)
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(window->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return !user()->findTask(kRoad) || user()->findTask(kRoad)->isNotActual(); }));

    // Taken again; every goal reached: two equal award lists and the sale.
    takeQuest(1, kRoad, 21, 211);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(kRoad); }));
    window->close();
    walk(1);
    walk(3);
    ASSERT_TRUE(stepsUntil([&] { return user()->findTaskGoal(2003) && user()->findTaskGoal(2003)->isReached(); }));
    EXPECT_TRUE(answered("buyTaskGoal", ScriptClient::buyTaskGoal(2002), true));
    ASSERT_TRUE(stepsUntil([&] { return user()->findTask(kRoad)->isFinish(); }));
    for (int i = 0; i < 5; ++i) step();
    if (!window->isOpen()) openModule("taskWindow", kRoad);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(kRoad); }));
    for (int i = 0; i < 20; ++i) step();
    auto content = window->getContent();
    ASSERT_TRUE(content->getAdditionalAwards() && content->getAdditionalAwards()->isVisible());
    EXPECT_EQ(content->getMainAwards()->getHeight(), content->getAdditionalAwards()->getHeight());
    choose(content->getMainAwards()->getChoiceCells()->findCellByItemId(3));
    ASSERT_TRUE(content->getSellButton()->isVisible());
    shoot("4_sell");
    const int before = user()->getMoney();
    const int items = static_cast<int>(user()->getBag().getItems().size());
    press(content->getSellButton());
    ASSERT_TRUE(server.waitForLine("task 2 sold 2 with additional"));
    // 120 + 40 and the sale: item 1 (10 × 0.25) and item 3 (8 × 0.25), at least 1 each.
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == before + 120 + 40 + 2 + 2; }));
    EXPECT_EQ(static_cast<int>(user()->getBag().getItems().size()), items);
}

class FairTaskEndToEnd : public TaskWindowEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--events"}; }
};

TEST_F(FairTaskEndToEnd, TheFairsErrandPopsUpOncePerFair) {
    enterAsNewPlayer("fair@example.org", "secret-pass-14", "Ярмарочник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(taskWindow()->isOpen());
    takeQuest(3, dc::kFairQuestId, 41, 411);
    ASSERT_TRUE(stepsUntil([&] { return taskWindowOn(dc::kFairQuestId); }));
    auto window = taskWindow();
    EXPECT_TRUE(window->getContent()->getEventButton()->isVisible());
    const core::Amf& recorded = user()->getEventTasksSetting();
    EXPECT_TRUE(recorded.hasKey(std::to_string(dc::kFairQuestId)));
    ASSERT_TRUE(stepsUntil([&] {
        for (const std::string& line : server.lines())
            if (line.find("eventTasks") != std::string::npos) return true;
        return false;
    }));
    auto frame = std::make_shared<GUIEventTaskFrame>(dc::kFairQuestId);
    frame->init();
    EXPECT_EQ(frame->getStatusLabel()->getStoredText().rfind("Время до конца события: 1 ч. 59 мин.", 0), 0u)
        << frame->getStatusLabel()->getStoredText();
    ASSERT_EQ(frame->getBuyItems().size(), 1u);
    ASSERT_TRUE(frame->getBuyItems()[0]->getLimitLabel());
    EXPECT_EQ(frame->getBuyItems()[0]->getLimitLabel()->getStoredText(), "(макс: 2)");
    press(window->getContent()->getEventButton());
    shoot("5_fair");
    window->close();

    // Signed in again: the fair's errand stays silent.
    const int uid = user()->getId();
    signInAgain("fair@example.org", "secret-pass-14", uid);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FALSE(taskWindow()->isOpen());
}

}  // namespace
}  // namespace task_window_e2e
}  // namespace qm::test
