// The task window on the main screen (1120 x 720): the goal order and goal rows, the award lists
// and the event task's frame, the content's buttons and the commands they send, and the window's
// opening, switching and automatic pop-up rules.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/quests/GUIAwardList.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskGoal.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/TaskGoalOrder.h"
#include "records/ItemTpl.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// One value serves both as the "desktop" entry of the platform enum and as the autoOpenNew field
// of the task rows, so changing it here keeps the two in step for the pop-up test.
constexpr int kDesktopBit = 4;

// Fixture that fills the World tables, brings the main GUI into its world state and keeps the
// "taskWindow" widget found there. The store and give helpers must be called in that order: a task
// given to the user refers to its template, so the tables have to exist first.
class TaskWindowTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        qm::test::loadTestAtlas();
        // Goal rows in these tests price themselves with moneyType 1 (game) or 2 (real), which
        // match these entries.
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["platform"]["desktop"] = kDesktopBit;
        World::getInstance()->setEnum(std::move(enums));
        AmfLongMap<TaskType> types;
        types[1] = TaskType(object({{"id", 1}, {"title", "Поручение"}}));
        World::getInstance()->setTaskTypes(std::move(types));
        // Prices chosen for the sell sums below: 10 for item 1, 1 for item 3 (so that half of it
        // rounds down to zero) and 30 for item 4.
        AmfLongMap<ItemTpl> items;
        items[1] = ItemTpl(object({{"id", 1}, {"price", 10}}));
        items[3] = ItemTpl(object({{"id", 3}, {"price", 1}}));
        items[4] = ItemTpl(object({{"id", 4}, {"price", 30}}));
        World::getInstance()->setItemTpls(std::move(items));
        // The 0.5 is the factor in the expected sell prices: item 1 with price 10 sells for 5.
        setSettings({{24, 0.5}});
        AmfLongMap<Level> levels;
        levels[1] = Level(object({{"id", 1}, {"level", 1}, {"expNorm", 10.0}}));
        World::getInstance()->setLevels(std::move(levels));
        // Matches the single row of the level table, whose expNorm is 10, so level-based awards
        // have a row to read.
        data().m_level = 1;
        // Paired with the stop() call in TearDown, which must use the same "TaskWindow" name.
        qm::test::KeptWorldWindows::start(
            "TaskWindow", {},
            {"GUIPersWindow", "GUIGiftsWindow", "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // The lookup comes after the state change and the flush. If the cast yields null, the
        // assertion ends SetUp early, and gtest then skips the test body but still runs TearDown.
        window = std::dynamic_pointer_cast<GUITaskWindow>(gui->findChildByName("taskWindow", false, false));
        ASSERT_TRUE(window);
        setServerTime(1000.0);
    }
    void TearDown() override {
        // Drops the fixture's own reference before the GUI is torn down, so the window is not kept
        // alive by the test past that point.
        window.reset();
        // World is a singleton that outlives the test, so these tables are replaced with empty
        // ones to keep their rows out of the next test.
        World::getInstance()->setTasks(AmfLongMap<Task>());
        World::getInstance()->setTaskGoals(AmfLongMap<TaskGoal>());
        World::getInstance()->setTaskTypes(AmfLongMap<TaskType>());
        World::getInstance()->setLevels(AmfLongMap<Level>());
        gui->setState(MainGUI::kStateTornDown);
        qm::test::KeptWorldWindows::stop("TaskWindow");
        UserModelFixture::TearDown();
    }

    // Replaces the whole task table rather than adding to it, so tasks stored earlier are gone
    // afterwards. Rows are keyed by their "id", and of two rows with the same id the later one
    // wins.
    void storeTasks(std::initializer_list<Amf> rows) {
        AmfLongMap<Task> tasks;
        for (const Amf& row : rows) tasks[row.get("id").toInt()] = Task(row);
        World::getInstance()->setTasks(std::move(tasks));
    }
    // Replaces the whole goal table in the same way. The goals stay linked to their task by the
    // "taskId" in the row, not by call order.
    void storeGoals(std::initializer_list<Amf> rows) {
        AmfLongMap<TaskGoal> goals;
        for (const Amf& row : rows) goals[row.get("id").toInt()] = TaskGoal(row);
        World::getInstance()->setTaskGoals(std::move(goals));
    }
    /// "taskInfo" for the task with its goals {id: (count, reached)}.
    void giveTask(int taskId, std::initializer_list<std::tuple<int, int, bool>> goals, bool finish = false) {
        // Goals are keyed by their id written as text, and each entry repeats that id as
        // "taskGoalId".
        Amf map = object({});
        for (const auto& [id, count, reached] : goals)
            map[std::to_string(id)] = object({{"taskGoalId", id}, {"count", count}, {"reached", reached}});
        Amf info = event("taskInfo", {{"taskId", taskId}, {"goals", map}});
        // The key is added just for a finishable task; otherwise the event carries no "finish" at
        // all instead of a false one.
        if (finish) info["finish"] = Amf(true);
        postServerData(info);
    }
    // Returns copies of the recorded commands with this name, in the order they were sent. The
    // record grows through the whole test, so a count covers earlier clicks too unless `sent` is
    // cleared.
    std::vector<Amf> sentWith(const std::string& name) const {
        std::vector<Amf> out;
        for (const Amf& command : sent)
            if (command.get("cmd").toString() == name) out.push_back(command);
        return out;
    }
    // Hands the click straight to the target's handler, with no hit test and no check that the
    // sender is visible or enabled. Tests therefore have to assert visibility and interactivity
    // separately.
    static void click(GUIWidget& target, GUIWidget* sender, int id) {
        target.onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// Quest 2 of the small world: three goals, main and additional awards.
    void storeNorthRoad(bool cancelable = true, bool optionalAward = true) {
        // In the award text, "3,4:2" offers a choice between one of item 3 and two of item 4,
        // since a missing count means 1. Item 1 is given without a choice. The two flags let a
        // test vary the refuse button and the optional award.
        storeTasks({object({{"id", 2}, {"title", "Дорога на север"}, {"type", 1}, {"level", 1}, {"npc", 1},
                            {"description", "Иди"}, {"finishText", "Готово"},
                            {"impactDescription", "exp=50\nmoney=120\nobligatedItems=1\nselectableItems=3,4:2"},
                            {"additionalImpactDescription", "money=40"}, {"cancelable", cancelable},
                            {"optionalAward", optionalAward}, {"autoOpenNew", kDesktopBit}})});
        // Each goal covers a different look: 21 is plain and has "hilights", 22 counts to 2 and
        // can be bought for 30 of money type 1, and 23 is optional.
        storeGoals({object({{"id", 21}, {"order", 1}, {"taskId", 2}, {"description", "Дойти"}, {"hilights", "x"}}),
                    object({{"id", 22}, {"order", 2}, {"taskId", 2}, {"description", "Купить"},
                            {"goalCounterHint", 2}, {"goalHint", "Куплено"}, {"price", 30}, {"moneyType", 1}}),
                    object({{"id", 23}, {"order", 3}, {"taskId", 2}, {"description", "Ещё"}, {"optional", true}})});
    }
    // Collects names in the fixed order continue, refuse, sell, finish, event, so expected lists
    // must follow that order and not the layout on screen. The refuse button reports the name
    // "buttonTaskCancel".
    std::vector<std::string> shownButtons(const GUITaskContent& content) {
        std::vector<std::string> out;
        for (const auto& button : {content.getContinueButton(), content.getRefuseButton(), content.getSellButton(),
                                   content.getFinishButton(), content.getEventButton()})
            if (button->isVisible()) out.push_back(button->getName());
        return out;
    }

    // Set in SetUp and released first in TearDown; null if SetUp failed to find the window.
    std::shared_ptr<GUITaskWindow> window;
};

// ---- goals ----

TEST_F(TaskWindowTest, GoalsAreOrderedMandatoryFirstThenByOrderThenById) {
    // Goals 9, 4 and 1 are mandatory and goal 2 is optional. Order 1 puts 4 and 9 ahead of goal 1
    // with order 2, the lower id settles 4 before 9, and goal 2 comes last despite its order 1.
    storeGoals({object({{"id", 1}, {"order", 2}}), object({{"id", 2}, {"order", 1}, {"optional", true}}),
                object({{"id", 9}, {"order", 1}}), object({{"id", 4}, {"order", 1}})});
    // A std::map keeps its elements in place when more are inserted, so the pointers collected in
    // `goals` stay valid, also after store[0] is added further down.
    std::map<int, GoalVO> store;
    std::vector<const GoalVO*> goals;
    for (int id : {1, 2, 9, 4}) {
        GoalVO& goal = store[id];
        goal.setTaskGoalId(id);
        goal.setTemplate(World::getInstance()->getTaskGoal(id));
        goals.push_back(&goal);
    }
    // Goal 9 precedes 4 in the input and a stable sort would leave equal elements that way round,
    // so getting 4 first proves that the comparison itself breaks the tie by id.
    std::stable_sort(goals.begin(), goals.end(),
                     [](const GoalVO* a, const GoalVO* b) { return compareTaskGoals(*a, *b); });
    std::vector<int> ids;
    for (const GoalVO* goal : goals) ids.push_back(goal->getTaskGoalId());
    EXPECT_EQ(ids, (std::vector<int>{4, 9, 1, 2}));
    // The lookup creates a goal with no template. Compared in either direction it gives false, so
    // it is neither before nor after the other goal.
    GoalVO& missing = store[0];
    EXPECT_FALSE(compareTaskGoals(missing, *goals[0]));
    EXPECT_FALSE(compareTaskGoals(*goals[0], missing));
}

TEST_F(TaskWindowTest, GoalRowsShowProgressReachedAndOptionalLooks) {
    storeNorthRoad();
    // Goal 21 is reached, 22 stands at 1 of 2, and the optional 23 is untouched, which gives one
    // row for each look checked below.
    giveTask(2, {{21, 1, true}, {22, 1, false}, {23, 0, false}});
    auto list = std::make_shared<GUITaskGoalsContainer>(800);
    list->init();
    list->setTask(2);
    ASSERT_EQ(list->getItemCount(), 3);
    auto row = [&list](int goalId) {
        // Rows are found by name, "task_goal_" plus the goal id, so the checks do not depend on
        // the order of the list.
        return std::dynamic_pointer_cast<GUITaskGoal>(list->findChildByName("task_goal_" + std::to_string(goalId), true, false));
    };
    auto reached = row(21);
    auto bought = row(22);
    auto optional = row(23);
    ASSERT_TRUE(reached && bought && optional);
    EXPECT_TRUE(reached->isDone());
    EXPECT_TRUE(reached->getDoneIcon()->isVisible());
    EXPECT_FALSE(reached->getFollowButton()->isVisible());
    EXPECT_FALSE(reached->getBuyButton()->isVisible());
    // The text joins the description, the goal hint, the current count 1 and the counter limit 2.
    EXPECT_EQ(bought->getMainLabel()->getStoredText(), "Купить (Куплено: 1/2)");
    EXPECT_TRUE(bought->getBuyButton()->isVisible());
    EXPECT_FALSE(bought->isDone());
    EXPECT_TRUE(optional->getOptionalLabel()->isVisible());
    EXPECT_FALSE(list->areAllGoalsDone());
    for (int i = 0; i < 3; ++i) EXPECT_GE(list->getItemAt(i)->getHeight(), Gui::Units::S(128.f));
    // The list is capped at 35% of the 720 screen height, that is 252, however much its three rows
    // need.
    EXPECT_LE(list->getHeight(), static_cast<int>(720 * 0.35f));
}

TEST_F(TaskWindowTest, FollowingTogglesTheSingleFollowedGoal) {
    storeNorthRoad();
    giveTask(2, {{21, 0, false}, {22, 0, false}, {23, 0, false}});
    // Clears any followed goal, so that the first click below is certain to switch following on
    // and not off.
    user()->setTargetTaskGoal(0, false);
    auto row = std::make_shared<GUITaskGoal>(800);
    row->init();
    row->setGoalId(21);
    row->refresh();
    ASSERT_TRUE(row->getFollowButton()->isVisible());
    // The two names differ in form: the follow name has no underscore before the id, while the
    // unfollow name has one.
    EXPECT_EQ(row->getFollowButton()->getName(), "button_task_follow21");
    click(*row, row->getFollowButton().get(), GUITaskGoal::kFollowEventId);
    EXPECT_EQ(user()->getTargetTaskGoalId(), 21);
    // The row is refreshed before its button is read again, so the new name reflects the changed
    // followed goal.
    row->refresh();
    EXPECT_EQ(row->getFollowButton()->getName(), "button_task_unfollow_21");
    // The label sends the same event id as the button, and the click toggles following just as
    // well: goal 21 was followed, so the target goes back to 0.
    click(*row, row->getMainLabel().get(), GUITaskGoal::kFollowEventId);
    EXPECT_EQ(user()->getTargetTaskGoalId(), 0);
}

TEST_F(TaskWindowTest, BuyingAGoalChecksTheMoneyOfItsType) {
    storeTasks({object({{"id", 5}, {"title", "T"}, {"type", 1}})});
    // moneyType 2 is the "real" entry of the enum, so the price of 50 is checked against m_real.
    storeGoals({object({{"id", 51}, {"taskId", 5}, {"description", "Д"}, {"price", 50}, {"moneyType", 2}})});
    giveTask(5, {{51, 0, false}});
    auto row = std::make_shared<GUITaskGoal>(800);
    row->init();
    row->setGoalId(51);
    row->refresh();
    ASSERT_TRUE(row->getBuyButton()->isVisible());
    // One short of the price: the click raises an alert and sends no command.
    data().m_real = 49;
    click(*row, row->getBuyButton().get(), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Сообщение");
    EXPECT_EQ(alerts[0].text,
              "Недостаточно денег для покупки цели задания. Воспользуйтесь банком для пополнения своего счета.");
    EXPECT_TRUE(sentWith("buyTaskGoal").empty());
    // Exactly the price is enough, which fixes the comparison as "at least", not "more than".
    data().m_real = 50;
    click(*row, row->getBuyButton().get(), 0);
    ASSERT_EQ(sentWith("buyTaskGoal").size(), 1u);
    EXPECT_EQ(sentWith("buyTaskGoal")[0].get("taskGoalId").toInt(), 51);
}

TEST_F(TaskWindowTest, ActionValuesGiveTheirButtons) {
    // One goal and what its row must show: `children` counts the widgets in the action row, while
    // `rate` and `skip` tell whether those buttons appear.
    struct Case {
        const char* params;
        bool notMobile;
        int children;
        bool rate;
        bool skip;
    };
    // The second case has stray spaces around its value, which must not matter. The third names a
    // known action with an unknown code and must add no button. The last has no action but is
    // marked notAvailableMobile, which brings up the skip button.
    const Case cases[] = {{"action: openbank", false, 1, false, false},
                          {"action:  ratethegame ", false, 1, true, false},
                          {"action: bindSocnet, code: nope", false, 0, false, false},
                          {"", true, 0, false, true}};
    int index = 0;
    std::vector<Amf> goalRows;
    // The comma joins the push and the increment into one statement, so both belong to the loop
    // without braces. The goals get ids 600 to 603 in the order of the cases.
    for (const Case& c : cases)
        goalRows.push_back(object({{"id", 600 + index}, {"taskId", 6}, {"description", "Д"}, {"additionalParams", c.params},
                                   {"notAvailableMobile", c.notMobile}, {"noTeleport", true}, {"hilights", "x"}})),
            ++index;
    storeTasks({object({{"id", 6}, {"title", "T"}, {"type", 1}})});
    // The table is built by hand because storeGoals takes an initializer list, which cannot be
    // made from a vector filled at run time.
    AmfLongMap<TaskGoal> goals;
    for (const Amf& row : goalRows) goals[row.get("id").toInt()] = TaskGoal(row);
    World::getInstance()->setTaskGoals(std::move(goals));
    giveTask(6, {{600, 0, false}, {601, 0, false}, {602, 0, false}, {603, 0, false}});
    // Restarts the count so that each case meets the goal id it was given above.
    index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        const int goalId = 600 + index++;
        auto row = std::make_shared<GUITaskGoal>(800);
        row->init();
        row->setGoalId(goalId);
        row->refresh();
        EXPECT_EQ(row->getActionRow()->getChildCount(), c.children);
        EXPECT_EQ(row->getActionRow()->hasRateButton(), c.rate);
        EXPECT_EQ(row->getSkipButton()->isVisible(), c.skip);
        // The goals are alike in "hilights" and noTeleport, so the follow button depends here on
        // notAvailableMobile alone.
        EXPECT_EQ(row->getFollowButton()->isVisible(), !c.notMobile);
        if (c.skip) {
            EXPECT_NE(row->getSecondLabel()->getStoredText().find("\"Пропустить\""), std::string::npos);
            // Removes earlier commands, so the count below belongs to this click.
            sent.clear();
            click(*row, row->getSkipButton().get(), 0);
            // Skipping a goal goes out as the same buyTaskGoal command that buying uses.
            EXPECT_EQ(sentWith("buyTaskGoal").size(), 1u);
        }
    }
}

// ---- awards ----

TEST_F(TaskWindowTest, AwardItemListsAndNumbersParse) {
    using Pairs = std::vector<std::pair<int, int>>;
    // Traced through: "12" has no count and gets 1, "13:5" gets 5, the empty entry is skipped,
    // "0:4" is dropped for its zero id, and "14:" keeps its id with an empty count read as 0.
    EXPECT_EQ(TaskAwards::parseAwardItems("12,13:5,,0:4,14:"), (Pairs{{12, 1}, {13, 5}, {14, 0}}));
    // A number too large for int gives 0, not the nearest limit, whereas trailing characters
    // merely end the parse, so "-7x" is -7.
    EXPECT_EQ(TaskAwards::parseBoundedInt("99999999999"), 0);
    EXPECT_EQ(TaskAwards::parseBoundedInt("-7x"), -7);
    // The product is cut down to a whole number, so 0.33 × 10 = 3.3 gives 3, and a product beyond
    // int stops at INT_MAX.
    EXPECT_EQ(TaskAwards::scaledAward(1.5, 10.0), 15);
    EXPECT_EQ(TaskAwards::scaledAward(0.33, 10.0), 3);
    EXPECT_EQ(TaskAwards::scaledAward(1e30, 10.0), INT_MAX);
    EXPECT_STREQ(TaskAwards::getBagIconPath(false, true), "static/data/gui/icons/bigBagInactive.png");
    EXPECT_STREQ(TaskAwards::getBagIconPath(true, true), "static/data/gui/icons/bigBagActive.png");
    EXPECT_STREQ(TaskAwards::getBagIconPath(true, false), "static/data/gui/icons/bigBagLHalfActive.png");
}

TEST_F(TaskWindowTest, AwardListShowsOnlyWhatTheDescriptionHolds) {
    struct Case {
        const char* description;
        bool visible;
        bool text;
    };
    // An unknown key such as "nothing" leaves the list empty, and an empty list hides itself. The
    // text view belongs to "text" alone: honor2 and expnorm make the list visible without it.
    for (const Case& c : {Case{"text=Только текст", true, true}, Case{"nothing=1", false, false},
                          Case{"honor2=5", true, false}, Case{"expnorm=1.5", true, false}}) {
        SCOPED_TRACE(c.description);
        // The task is stored but not given to the user, so the list has to work from the template.
        storeTasks({object({{"id", 7}, {"title", "T"}, {"type", 1}, {"impactDescription", c.description}})});
        auto list = std::make_shared<GUIAwardList>(600, std::string());
        list->init();
        list->setTask(7, false, true, true);
        EXPECT_EQ(list->isVisible(), c.visible);
        EXPECT_EQ(list->getTextView()->isVisible(), c.text);
    }
}

TEST_F(TaskWindowTest, ChoicesCycleUntilChosenAndTheSellPriceCountsEachCell) {
    storeNorthRoad();
    giveTask(2, {{21, 1, true}, {22, 2, true}, {23, 0, false}}, true);
    auto list = std::make_shared<GUIAwardList>(600, "Основная награда:");
    list->init();
    list->setTask(2, false, true, false);
    ASSERT_TRUE(list->hasChoice());
    EXPECT_EQ(list->getChoiceCells()->getChildCount(), 2);
    // Each step of 0.6 seconds is long enough to move the highlight by one. With two cells it goes
    // from 0 to 1 and then wraps to 0.
    list->update(0.6f);
    EXPECT_EQ(list->getHighlightIndex(), 1);
    list->update(0.6f);
    EXPECT_EQ(list->getHighlightIndex(), 0);
    // item 1 (price 10 × 0.5 = 5); nothing chosen yet
    EXPECT_EQ(list->getSellPrice(), 5);
    auto cell = list->getChoiceCells()->findCellByItemId(3);
    ASSERT_TRUE(cell);
    // The cell reports to the list through a raw pointer, which is why the click below is
    // delivered to the list.
    EXPECT_EQ(cell->getCellTarget(), list.get());
    click(*list, cell.get(), GUIAwardList::kCellsEventId);
    EXPECT_EQ(list->getChosenItemTplId(), 3);
    // Choosing a cell also opens the item's card, once per click.
    EXPECT_EQ(gui->getItemInfoCount(), 1);
    // item 3: floor(1 × 1 × 0.5) = 0 counts 1
    EXPECT_EQ(list->getSellPrice(), 6);
    // The highlight has stopped on index 0, the chosen item 3; still cycling, it would have moved
    // to 1.
    list->update(0.6f);
    EXPECT_EQ(list->getHighlightIndex(), 0);
    // can take false: the card shows, nothing is chosen
    list->setTask(2, false, false, false);
    // Setting the task again has also dropped the earlier choice of item 3, so the chosen id is 0
    // and stays 0 after this click.
    click(*list, list->getChoiceCells()->findCellByItemId(4).get(), GUIAwardList::kCellsEventId);
    EXPECT_EQ(list->getChosenItemTplId(), 0);
    list->update(0.6f);
    EXPECT_EQ(list->getHighlightIndex(), 0);
}

TEST_F(TaskWindowTest, EventFrameWithoutARunningEventSaysSo) {
    // The task has no event behind it, so the frame shows its inactive status and hides the buying
    // block.
    storeTasks({object({{"id", 8}, {"title", "T"}, {"type", 1}})});
    auto frame = std::make_shared<GUIEventTaskFrame>(8);
    frame->init();
    EXPECT_EQ(frame->getStatusLabel()->getStoredText(), "Событие не активно");
    EXPECT_FALSE(frame->getBuyBlock()->isVisible());
}

// ---- content ----

TEST_F(TaskWindowTest, ContentButtonsFollowTheTaskState) {
    // `finish` marks both mandatory goals reached and the task finishable, `optionalDone` marks
    // the optional goal reached, and `buttons` lists names in the order of shownButtons.
    struct Case {
        const char* name;
        bool cancelable;
        bool finish;
        bool optionalDone;
        std::vector<std::string> buttons;
        bool finishEnabled;
    };
    // While the task is open, continue is shown, joined by cancel if allowed. Once it is
    // finishable, a cancelable task swaps continue for cancel, and one that cannot be canceled
    // keeps continue just as long as the optional goal is open.
    const Case cases[] = {
        {"open, cancelable", true, false, false, {"buttonTaskContinue", "buttonTaskCancel"}, false},
        {"open", false, false, false, {"buttonTaskContinue"}, false},
        {"finishable, cancelable", true, true, false, {"buttonTaskCancel", "buttonTaskFinish"}, false},
        {"finishable, optional open", false, true, false, {"buttonTaskContinue", "buttonTaskFinish"}, false},
        {"finishable, all done", false, true, true, {"buttonTaskFinish"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().m_tasks.clear();  // they point into the tables stored next
        storeNorthRoad(c.cancelable, false);
        giveTask(2, {{21, 1, c.finish}, {22, 2, c.finish}, {23, 1, c.optionalDone}}, c.finish);
        auto content = std::make_shared<GUITaskContent>(1000);
        content->init();
        content->setTask(2, 600);
        EXPECT_EQ(shownButtons(*content), c.buttons);
        // a pending choice keeps the finish button disabled
        EXPECT_EQ(content->getFinishButton()->isInteractive(), c.finishEnabled);
        // Both award lists have a minimum height and share the same one, although their contents
        // differ.
        EXPECT_GE(content->getMainAwards()->getHeight(), Gui::Units::S(104.f));
        EXPECT_EQ(content->getMainAwards()->getHeight(), content->getAdditionalAwards()->getHeight());
    }
}

TEST_F(TaskWindowTest, ChoosingEnablesFinishAndSellSendsSellItems) {
    storeNorthRoad(false, true);
    giveTask(2, {{21, 1, true}, {22, 2, true}, {23, 1, true}}, true);
    auto content = std::make_shared<GUITaskContent>(1000);
    content->init();
    content->setTask(2, 600);
    // Item 3 or 4 has still to be picked, so finishing is disabled and there is no sell offer yet.
    EXPECT_FALSE(content->getFinishButton()->isInteractive());
    EXPECT_FALSE(content->getSellButton()->isVisible());
    auto main = content->getMainAwards();
    // Two steps, delivered by hand: the list records item 4 from the cell's click, then the
    // content receives the list's event and updates its buttons. The order matters, because the
    // content reads the choice from the list.
    click(*main, main->getChoiceCells()->findCellByItemId(4).get(), GUIAwardList::kCellsEventId);
    click(*content, main.get(), GUITaskContent::kMainAwardEventId);
    EXPECT_TRUE(content->getFinishButton()->isInteractive());
    ASSERT_TRUE(content->getSellButton()->isVisible());
    {
        // On the light yellow face: the gradient words in "title", the figures on their own plate.
        std::vector<const GUIWidget*> open{content->getSellButton().get()};
        const GUIMoney* money = nullptr;
        const GUILabel* words = nullptr;
        // Depth-first walk over the button's widgets. A GUIMoney is not searched further, so
        // labels inside it cannot be mistaken for the button's words. The raw pointers hold
        // because `content` keeps the tree alive.
        while (!open.empty()) {
            const GUIWidget* at = open.back();
            open.pop_back();
            if (const auto* m = dynamic_cast<const GUIMoney*>(at)) {
                money = m;
                continue;
            }
            if (const auto* l = dynamic_cast<const GUILabel*>(at); l && l->getText() == "Продать награду за") words = l;
            if (const auto* frame = dynamic_cast<const GUIFrame*>(at))
                for (const auto& child : frame->getChildren()) open.push_back(child.get());
        }
        ASSERT_TRUE(money);
        ASSERT_TRUE(words);
        EXPECT_FALSE(money->getDecorations().empty());
        EXPECT_TRUE(words->getColor() == Gui::getNamedColor("title"));
    }
    click(*content, content->getSellButton().get(), GUITaskContent::kSellEventId);
    const auto finishes = sentWith("finishTask");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].get("awardId").toInt(), 4);
    EXPECT_TRUE(finishes[0].get("sellItems").toBool());
    // A null pointer from find means the key is absent: the additional award is plain money with
    // nothing to choose, so no id is sent for it.
    EXPECT_EQ(finishes[0].find("additionalAwardId"), nullptr);
}

// Both awards worth the top of int to sell: the offer stays at the top of int.
TEST_F(TaskWindowTest, TwoAwardsEachWorthTheTopOfIntSellForTheTopOfInt) {
    // Replaces the items from SetUp. "5:4" is four of item 5, so with the factor 0.5 each list is
    // worth twice INT_MAX and has to be held at the limit.
    AmfLongMap<ItemTpl> items;
    items[5] = ItemTpl(object({{"id", 5}, {"price", INT_MAX}}));
    World::getInstance()->setItemTpls(std::move(items));
    storeTasks({object({{"id", 3},
                        {"title", "Сокровище"},
                        {"type", 1},
                        {"level", 1},
                        {"npc", 1},
                        {"description", "Найди"},
                        {"finishText", "Готово"},
                        {"impactDescription", "obligatedItems=5:4"},
                        {"additionalImpactDescription", "obligatedItems=5:4"},
                        {"optionalAward", true},
                        {"autoOpenNew", kDesktopBit}})});
    storeGoals(
        {object({{"id", 31}, {"order", 1}, {"taskId", 3}, {"description", "Найти"}}),
         object({{"id", 32}, {"order", 2}, {"taskId", 3}, {"description", "Ещё"}, {"optional", true}})});
    giveTask(3, {{31, 1, true}, {32, 1, true}}, true);
    auto content = std::make_shared<GUITaskContent>(1000);
    content->init();
    content->setTask(3, 600);
    // Each list limits its own price first; adding the two would overflow int again, so the total
    // shown on the button needs a limit of its own.
    EXPECT_EQ(content->getMainAwards()->getSellPrice(), INT_MAX);
    EXPECT_EQ(content->getAdditionalAwards()->getSellPrice(), INT_MAX);
    // Nothing here has to be chosen, so the sell button is available without a click.
    ASSERT_TRUE(content->getSellButton()->isVisible());
    std::vector<const GUIWidget*> open{content->getSellButton().get()};
    const GUIMoney* money = nullptr;
    // The walk stops at the first GUIMoney. The cast overwrites `money` on each pass, so the check
    // in the loop condition is what preserves the widget found.
    while (!open.empty() && !money) {
        const GUIWidget* at = open.back();
        open.pop_back();
        money = dynamic_cast<const GUIMoney*>(at);
        if (const auto* frame = dynamic_cast<const GUIFrame*>(at))
            for (const auto& child : frame->getChildren()) open.push_back(child.get());
    }
    ASSERT_TRUE(money);
    EXPECT_EQ(money->getMoney(), INT_MAX);
}

TEST_F(TaskWindowTest, FinishingWithoutTheAdditionalAwardAsksFirstAndRefusingNamesTheTask) {
    storeNorthRoad(true, true);
    // The optional goal 23 stays open while the task itself is finishable, which is the state in
    // which the additional award would be lost.
    giveTask(2, {{21, 1, true}, {22, 2, true}, {23, 0, false}}, true);
    auto content = std::make_shared<GUITaskContent>(1000);
    content->init();
    content->setTask(2, 600);
    // the additional list shows its award but it is not available
    content->getAdditionalAwards()->setVisible(true);
    auto main = content->getMainAwards();
    click(*main, main->getChoiceCells()->findCellByItemId(3).get(), GUIAwardList::kCellsEventId);
    click(*content, main.get(), GUITaskContent::kMainAwardEventId);
    // The click leads to a question instead of a command; finishTask is absent because the
    // question is never answered here.
    click(*content, content->getFinishButton().get(), GUITaskContent::kFinishEventId);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Вы уверены, что хотите завершить задание не забрав дополнительную награду?");
    EXPECT_TRUE(sentWith("finishTask").empty());
    click(*content, content->getRefuseButton().get(), GUITaskContent::kRefuseEventId);
    // Alerts add up over the test, so the refusal's question is the second one, and it too holds
    // back its command.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Вы уверены, что хотите отказаться от задания Дорога на север?");
    EXPECT_TRUE(sentWith("cancelTask").empty());
}

// ---- the window ----

TEST_F(TaskWindowTest, OpenTaskOpensSwitchesInPlaceAndCloses) {
    storeNorthRoad();
    // This replaces the task table, so of the previous call's data just the goals remain. Task 7
    // has type 9, which is not in the type table.
    storeTasks({object({{"id", 5}, {"title", "Title"}, {"type", 1}, {"level", 12}}),
                object({{"id", 7}, {"title", "Other"}, {"type", 9}, {"level", 3}})});
    giveTask(5, {});
    giveTask(7, {});
    window->openTask(5);
    flush();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTag(), 5);
    // The title is the task's own title in capitals followed by its level in brackets.
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "TITLE [12]");
    auto content = window->getContent();
    window->openTask(5);
    // Opening the task already shown keeps the same content object instead of building a new one.
    EXPECT_EQ(window->getContent(), content);
    window->openTask(7);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getCurrentTaskId(), 7);
    EXPECT_EQ(window->getContent()->getTaskId(), 7);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "TITLE [12]");  // unknown type: kept
    // Id 0 stands for no task: the window closes, its tag returns to 0 and the content is
    // released.
    window->openTask(0);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getTag(), 0);
    EXPECT_FALSE(window->getContent());
}

TEST_F(TaskWindowTest, NewTasksPopUpOnceLowerIdFirstAndNotInFights) {
    storeTasks({object({{"id", 3}, {"title", "A"}, {"type", 1}, {"autoOpenNew", kDesktopBit}}),
                object({{"id", 4}, {"title", "B"}, {"type", 1}, {"autoOpenNew", kDesktopBit}})});
    // Both arrive at once (a task event alone pops its own task up through bus 119).
    for (int id : {4, 3}) {
        // Written straight into the user's data, with task 4 ahead of 3, so that the lower id
        // popping up first is not just the order of insertion.
        TaskVO& task = data().m_tasks[id];
        task.setTaskId(id);
        task.setTemplate(World::getInstance()->getTask(id));
        task.setNew(true);
    }
    // A fight holds the pop-up back without using up the new mark: the same tasks still open once
    // the world state returns.
    gui->setState(MainGUI::kStateFight);
    window->update(0.f);
    flush();
    EXPECT_FALSE(window->isOpen());
    gui->setState(MainGUI::kStateWorld);
    flush();
    window->update(0.f);
    flush();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getCurrentTaskId(), 3);
    // Popping up clears the mark, which is what keeps task 3 from opening again.
    EXPECT_FALSE(user()->findTask(3)->isNew());
    window->close();
    // With 3 no longer new, the next update after closing moves on to task 4; after that one is
    // closed too, nothing is left to open.
    window->update(0.f);
    flush();
    EXPECT_EQ(window->getCurrentTaskId(), 4);
    window->close();
    window->update(0.f);
    flush();
    EXPECT_FALSE(window->isOpen());
}

}  // namespace
