// Talking to the elder against the development server: a click on the elder's sign opens the NPC
// dialog with the quest list; the first quest is talked to its goal and finished, the second one
// taken; a stray answer is refused; after the double's restart the tasks are as they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/location/AreaMap.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/NpcDialogSlots.h"
#include "records/MiscRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace npc_dialog_e2e {
namespace {

namespace dc = devcontent;

class NpcDialogEndToEnd : public EndToEndOnLocation {
protected:
    NpcDialogEndToEnd() : EndToEndOnLocation("npc dialog", "npcdialog_") { stepsLimit = std::chrono::seconds(20); }

    std::shared_ptr<GUINpcDialog> dialog() const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<GUINpcDialog>(g->findChildByName("npcDialog", false, false)) : nullptr;
    }
    /// The frame's slots of the kind, top to bottom.
    template <class Slot>
    static std::vector<std::shared_ptr<Slot>> slots(const std::shared_ptr<GUIFrame>& frame) {
        std::vector<std::shared_ptr<Slot>> out;
        const auto& children = frame->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto slot = std::dynamic_pointer_cast<Slot>(*it)) out.push_back(slot);
        return out;
    }
    std::vector<int> tabTags() const {
        std::vector<int> out;
        for (const auto& tab : dialog()->getQuestTabs()->getTabs()) out.push_back(tab->getTag());
        return out;
    }
    std::vector<std::string> commandLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0) out.push_back(line);
        return out;
    }
    /// A click through the world's touch routing on a point of the elder's sign (or his figure:
    /// any object of his link), once the location picks one there.
    void clickTheSign() { clickMapLink(2 * dc::kAreaCount + dc::kQuestNpcId, 400.f, 390.f, 160); }
    /// A click on a widget's own event, as its touch would post it.
    std::shared_ptr<GUIAnswerSlot> answer(const std::string& text) const {
        for (const auto& slot : slots<GUIAnswerSlot>(dialog()->getAnswers()))
            if (slot->getAnswerText() == text) return slot;
        return nullptr;
    }
    bool waitQuestCommand(std::size_t count) {
        return stepsUntil([&] { return countLines("cmd processQuest") >= count; });
    }
};

TEST_F(NpcDialogEndToEnd, TheElderGivesTheFirstQuestsGoalAndTheSecondQuest) {
    enterAsNewPlayer("elder@example.org", "secret-pass-11", "Путник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. The sign: the double takes the link, then the elder's dialog opens with the list.
    clickTheSign();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dialog() && dialog()->isOpen(); })) << testing::PrintToString(commandLines());
    EXPECT_TRUE(server.waitForLine("link " + std::to_string(2 * dc::kAreaCount + dc::kQuestNpcId)));
    auto window = dialog();
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "СТАРЕЙШИНА ВЕЛИМИР");
    EXPECT_EQ(window->getCaptionLabel()->getStoredText(), "Список квестов");
    const auto entries = slots<GUIDialogSlot>(window->getConversation());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(slots<GUIConversationSlot>(window->getConversation()).size(), 1u);  // the greeting
    EXPECT_EQ(entries[0]->getTitleLabel()->getStoredText(), "Первые шаги");
    EXPECT_TRUE(entries[0]->isInteractive());
    EXPECT_EQ(entries[1]->getTitleLabel()->getStoredText(), "Дорога на север");
    EXPECT_FALSE(entries[1]->isInteractive());
    EXPECT_EQ(tabTags(), (std::vector<int>{-1, 2}));
    shoot("1_list");

    // 2. "Первые шаги": its first step.
    std::size_t steps = countLines("cmd processQuest");
    press(entries[0]);
    ASSERT_TRUE(waitQuestCommand(steps + 1));
    ASSERT_TRUE(stepsUntil([&] { return !slots<GUIAnswerSlot>(window->getAnswers()).empty(); }));
    EXPECT_EQ(window->getCaptionLabel()->getStoredText(), "Первые шаги");
    EXPECT_EQ(slots<GUIConversationSlot>(window->getConversation()).size(), 1u);
    const auto answers = slots<GUIAnswerSlot>(window->getAnswers());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->getAnswerText(), "Расскажи подробнее");
    EXPECT_EQ(answers[1]->getAnswerText(), "Я готов");

    // 3. "Расскажи подробнее": the player's line at once, three lines after the reply.
    steps = countLines("cmd processQuest");
    press(answers[0]);
    auto lines = slots<GUIConversationSlot>(window->getConversation());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[1]->isPlayerSide());
    ASSERT_TRUE(waitQuestCommand(steps + 1));
    ASSERT_TRUE(stepsUntil([&] { return slots<GUIConversationSlot>(window->getConversation()).size() == 3u; }));
    shoot("2_talk");

    // 4. "Я готов": the goal reached, the talk ends and the dialog closes; the task window pops
    // up on the finishable task, alone on the screen.
    steps = countLines("cmd processQuest");
    ASSERT_TRUE(answer("Я готов"));
    press(answer("Я готов"));
    ASSERT_TRUE(waitQuestCommand(steps + 1));
    auto taskWindow = [&] {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<GUITaskWindow>(g->findChildByName("taskWindow", false, false)) : nullptr;
    };
    ASSERT_TRUE(stepsUntil([&] {
        const GoalVO* goal = user->findTaskGoal(dc::questGoalId(dc::kFirstQuestId));
        auto task = taskWindow();
        return goal && goal->isReached() && !window->isOpen() && task && task->isOpen() &&
               task->getCurrentTaskId() == dc::kFirstQuestId && task->getContent();
    }));

    // 5. "Забрать награду": the award is paid and the elder's dialog opens again by itself on what
    // he offers now: the second quest, open to take; the finished one is gone.
    const int exp = user->getExp(), money = user->getMoney();
    auto finishButton = taskWindow()->getContent()->getFinishButton();
    ASSERT_TRUE(finishButton->isVisible());
    press(finishButton);
    ASSERT_TRUE(stepsUntil([&] { return user->getExp() == exp + 20 && user->getMoney() == money + 50; }));
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen() && tabTags() == std::vector<int>{-1, 3}; }))
        << testing::PrintToString(tabTags()) << testing::PrintToString(commandLines());
    EXPECT_FALSE(taskWindow()->isOpen());
    EXPECT_EQ(window->getCaptionLabel()->getStoredText(), "Список квестов");
    ASSERT_EQ(slots<GUIDialogSlot>(window->getConversation()).size(), 1u);
    EXPECT_EQ(slots<GUIDialogSlot>(window->getConversation())[0]->getTitleLabel()->getStoredText(), "Дорога на север");
    for (int i = 0; i < 20; ++i) step();  // the task window has faded out, the dialog in
    shoot("3_after_award");
    EXPECT_TRUE(slots<GUIDialogSlot>(window->getConversation())[0]->isInteractive());
    steps = countLines("cmd processQuest");
    UiEventPoint point;
    point.y = 3;
    window->onWidgetEvent(window->getQuestTabs().get(), GUINpcDialog::kTabsEventId, GUITabPanel::kUiTabSelected, point);
    ASSERT_TRUE(waitQuestCommand(steps + 1));
    ASSERT_TRUE(stepsUntil([&] { return answer("Берусь") != nullptr; }));
    press(answer("Берусь"));
    ASSERT_TRUE(stepsUntil([&] { return user->findTask(2) && !window->isOpen(); }));
    EXPECT_EQ(user->findTask(2)->getGoals().size(), 3u);
    // A second finish of the first task is refused (its alert now covers the screen).
    const int seq = ScriptClient::finishTask(dc::kFirstQuestId, 0, 0, false);
    EXPECT_TRUE(answered("finishTask", seq, false));

    // 6. A stray answer of another point is refused.
    {
        core::Amf cmd(core::AmfKind::Array);
        cmd["cmd"] = "processQuest";
        cmd["npcId"] = dc::kQuestNpcId;
        cmd["questId"] = 2;
        cmd["pointId"] = 21;
        cmd["subpointId"] = 111;
        cmd["history"] = false;
        const int stray = getNextCommandSeq();
        CommandSender::getInstance()->send(cmd, false);
        EXPECT_TRUE(answered("processQuest", stray, false));
    }

    // 7. The double restarts on its folder: task 1 is finished and task 2 open.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = user->getId();
    signInAgain("elder@example.org", "secret-pass-11", uid);
    if (HasFatalFailure()) return;
    user = world->getUserVO();  // the restarted world's model
    ASSERT_TRUE(user->findTask(dc::kFirstQuestId));
    EXPECT_TRUE(user->findTask(dc::kFirstQuestId)->isFinished());
    ASSERT_TRUE(user->findTask(2));
    EXPECT_FALSE(user->findTask(2)->isFinished());

    // 8. Only the provoked refusals were shown.
    for (const std::string& alert : alerts)
        EXPECT_TRUE(alert.find("Задание не найдено") != std::string::npos ||
                    alert.find("Нет такого ответа") != std::string::npos)
            << alert;
}

}  // namespace
}  // namespace npc_dialog_e2e
}  // namespace qm::test
