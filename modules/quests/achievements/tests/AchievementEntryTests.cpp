// The entry frames of one achievement: the header's received look and star, the details'
// sections, progress caption and bar, the chain of previous achievements, the task and
// sub-achievement rows and their clicks, and the cell's description and data.
#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/quests/achievements/AchievementEntry.h"
#include "modules/quests/achievements/tests/AchievementsFixture.h"

namespace {

using qm::test::AchievementSpec;

// Entries are built straight from records here, without the window or the info page, so clicks are
// handed to onWidgetEvent by the tests themselves.
class AchievementEntryTest : public qm::test::AchievementsFixture {
protected:
    // Makes a new entry from the record and the user's data as they are now. Tests therefore set
    // tables, attributes and received marks before calling it, and call it again to see a changed
    // state.
    std::shared_ptr<GUIAchievementListItem> item(int id, int width = 900) {
        auto entry = std::make_shared<GUIAchievementListItem>(recordOf(id), width);
        entry->init();
        return entry;
    }
    /// The texts of the rows of a sub-entity list, top to bottom, and their marks' visibility.
    static std::vector<std::pair<std::string, bool>> rows(const GUIAchievementSubentity& list) {
        std::vector<std::pair<std::string, bool>> out;
        // A vertical layout stacks its children upwards from the first: the top row is the last.
        const auto& children = list.getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(*it);
            // Children that are not frames, or are frames with nothing in them, are not rows and
            // would add false empty entries to the result.
            if (!row || row->getChildren().empty()) continue;
            std::string text;
            bool marked = false;
            for (const auto& part : row->getChildren()) {
                if (auto label = std::dynamic_pointer_cast<GUILabel>(part)) text = label->getText();
                // A mark counts only while it is shown. A row with no sprite at all reads as
                // unmarked too, so the result does not tell the two apart.
                if (auto mark = std::dynamic_pointer_cast<GUISprite>(part)) marked = !mark->isHidden();
            }
            out.push_back({text, marked});
        }
        return out;
    }
};

TEST_F(AchievementEntryTest, WithoutSectionsTheDetailsAreEmptyAndTheHeaderInert) {
    // The record has no description, tasks, sub-achievements, progress or reward, so there is
    // nothing to make a details section from.
    setAchievements({{.id = 1, .title = "Простое", .subGroupId = 1, .score = 0}});
    auto entry = item(1);
    ASSERT_TRUE(entry->getDetails()->isEmpty());
    // With no target the header has nobody to report a click to, so an entry with nothing to show
    // cannot be toggled. The expand call below must leave the empty details closed as well.
    EXPECT_EQ(entry->getHeader()->getTarget(), nullptr);
    EXPECT_FALSE(entry->getDetails()->isVisible());
    entry->expand();
    EXPECT_FALSE(entry->getDetails()->isVisible());
    EXPECT_EQ(entry->getTag(), 1);
    // Score 0: no star; not received: the overlay shown, no mark, the "title" colour.
    EXPECT_FALSE(entry->getHeader()->getStar()->isVisible());
    EXPECT_TRUE(entry->getHeader()->getIcon()->getOverlay());
    EXPECT_FALSE(entry->getHeader()->getReceivedMark()->isVisible());
    EXPECT_EQ(entry->getHeader()->getTitle()->getColor(), Gui::getNamedColor("title"));
}

TEST_F(AchievementEntryTest, TheStarAndTheMarkFollowTheReceivedState) {
    // The impact text gives the entry a details section, which the toggling checks further down
    // depend on.
    setAchievements({{.id = 1, .title = "Звезда", .subGroupId = 1, .score = 15, .impact = "Награда за труд"}});
    auto open = item(1);
    ASSERT_TRUE(open->getHeader()->getStar()->isVisible());
    EXPECT_EQ(open->getHeader()->getStar()->getLabel()->getText(), "15");
    // A star not yet earned is drawn at about half opacity, 127 of 255. The received entry below
    // has it at full strength.
    EXPECT_EQ(open->getHeader()->getStar()->getImage()->getOpacity(), 127);
    // Comes after the first entry was built, so the received look is checked on a second entry
    // made from the same record.
    receive({1});
    auto done = item(1);
    EXPECT_EQ(done->getHeader()->getStar()->getImage()->getOpacity(), 255);
    EXPECT_FALSE(done->getHeader()->getIcon()->getOverlay());
    EXPECT_TRUE(done->getHeader()->getReceivedMark()->isVisible());
    EXPECT_EQ(done->getHeader()->getTitle()->getColor(), Gui::getNamedColor("green"));
    // With details the header toggles them; expand only opens.
    ASSERT_FALSE(done->getDetails()->isEmpty());
    EXPECT_EQ(done->getHeader()->getTarget(), done.get());
    // The test plays the header's part and reports its click to the entry. The first click opens
    // the details, the expand call after it changes nothing, and the second click closes them.
    done->onWidgetEvent(done->getHeader().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(done->getDetails()->isVisible());
    done->expand();
    EXPECT_TRUE(done->getDetails()->isVisible());
    done->onWidgetEvent(done->getHeader().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(done->getDetails()->isVisible());
    // The icon's click opens the item information with the cell's data.
    auto gui = World::getInstance()->getMainGUI();
    // The main GUI keeps a running count, so the check compares with the value before the click
    // and not with a fixed number.
    const int shown = gui->getItemInfoCount();
    done->getHeader()->onWidgetEvent(done->getHeader()->getIcon().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(gui->getItemInfoCount(), shown + 1);
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "title", ""), "Звезда");
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "reward", ""), "Награда за труд");
    // The panel colours of the four states.
    EXPECT_EQ(GUIAchievementBaseFrame::panelColour(true, true, true), (cocos2d::ccColor3B{165, 205, 105}));
    // Only the third flag differs from the check before it, and it alone turns the green panel
    // grey.
    EXPECT_EQ(GUIAchievementBaseFrame::panelColour(true, true, false), (cocos2d::ccColor3B{192, 192, 192}));
    EXPECT_EQ(GUIAchievementBaseFrame::panelColour(true, false, true), (cocos2d::ccColor3B{215, 255, 155}));
    EXPECT_EQ(GUIAchievementBaseFrame::panelColour(false, true, false), (cocos2d::ccColor3B{255, 255, 255}));
}

TEST_F(AchievementEntryTest, ProgressIsCappedAtTheTargetAndFullWhenReceived) {
    // The function just formats what it is given: the percentage is passed in, not worked out from
    // 3 and 5.
    EXPECT_EQ(GUIAchievementExpandFrame::progressText(3, 5, 60),
              "Выполнено: <b>{sys 3/5,0x3E9B30}</b> (60%)");
    struct Case {
        const char* title;
        int value;
        int target;
        bool received;
        std::string caption;
        int percent;
    };
    // Covers the edges of the calculation. A value of 9 with target 5 is capped to 5/5, a received
    // entry shows 5/5 although the value is 1, a target of 0 counts as full so nothing is divided
    // by zero, and 1 of 3 gives the whole number 33.
    const Case cases[] = {
        {"3 of 5", 3, 5, false, "3/5", 60},
        {"above the target", 9, 5, false, "5/5", 100},
        {"received whatever the value", 1, 5, true, "5/5", 100},
        {"target 0", 0, 0, false, "0/0", 100},
        {"1 of 3", 1, 3, false, "1/3", 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // All cases use the same user and the same id 1. Without this the mark set by the received
        // case would carry over to the cases after it and make them full too.
        data().m_achievements.clear();
        setAchievements({{.id = 1, .title = "Счёт", .subGroupId = 1, .progressAttr = "questsDone", .targetValue = c.target}});
        // The current value comes from the user's attribute that the record names in progressAttr,
        // so it has to be set before the entry is built.
        data().m_attrs["questsDone"] = c.value;
        if (c.received) receive({1});
        auto entry = item(1);
        const auto& details = entry->getDetails();
        ASSERT_TRUE(details->getProgressCaption());
        // The expected text is made with the same formatter, taking the shown value from the part
        // before the slash: "5/5" gives 5, although the raw value was 9.
        EXPECT_EQ(details->getProgressCaption()->getText(),
                  GUIAchievementExpandFrame::progressText(std::stoi(c.caption.substr(0, c.caption.find('/'))),
                                                          c.target, c.percent));
        // Looks for the caption exactly as the table spells it, which checks the shown target
        // independently of the formatter call above.
        EXPECT_NE(details->getProgressCaption()->getText().find("{sys " + c.caption + ","), std::string::npos);
        EXPECT_EQ(details->getProgressBar()->getPercent(), c.percent);
    }
}

TEST_F(AchievementEntryTest, RowsListInOrderWithMarksOrOnlyTheCurrentOne) {
    // Each task is given as id, title and level. Task 2 has the lowest level, and tasks 1 and 3
    // share level 2, so the id has to settle their order.
    setTasks({{1, "Первое", 2}, {2, "Второе", 1}, {3, "Третье", 2}});
    // Id 77 has no task record on purpose. Entries 2 and 3 read the same "step" attribute but hold
    // three tasks and two, so one value lies inside the first list and past the end of the second.
    // Entry 4 names its parts in reverse id order to show that they are sorted.
    setAchievements({
        {.id = 1, .title = "Все задачи", .subGroupId = 1, .tasks = {1, 2, 3, 77}},
        {.id = 2, .title = "Текущая", .subGroupId = 1, .progressAttr = "step", .targetValue = 3, .tasks = {1, 2, 3},
         .chained = true},
        {.id = 3, .title = "Вне списка", .subGroupId = 1, .progressAttr = "step", .targetValue = 3, .tasks = {1, 2},
         .chained = true},
        {.id = 4, .title = "Составное", .subGroupId = 1, .subs = {6, 5}},
        {.id = 5, .title = "Б", .subGroupId = 1, .order = 2},
        {.id = 6, .title = "А", .subGroupId = 1, .order = 2},
    });
    // Task 3 is given as finished and task 1 as still open. Only the finished one gets a mark
    // below, so merely having a task is not enough.
    giveTask(3, true);
    giveTask(1, false);
    receive({6});
    // A step of 3 picks the third task, "Третье". Entry 3 has only two tasks, so it has no current
    // one and its list stays empty.
    data().m_attrs["step"] = 3;
    // By level, then id; a task without a record follows with an empty text.
    EXPECT_EQ(rows(*item(1)->getDetails()->getLastList()),
              (std::vector<std::pair<std::string, bool>>{{"Второе", false}, {"Первое", false}, {"Третье", true}, {"", false}}));
    // Chained: only the current task, with its prefix.
    auto current = item(2)->getDetails()->getLastList();
    // The current task shows no mark here although task 3 is finished.
    EXPECT_EQ(rows(*current), (std::vector<std::pair<std::string, bool>>{{"Текущая задача: Третье", false}}));
    EXPECT_TRUE(item(3)->getDetails()->getLastList()->getChildren().empty());
    // Sub-achievements: equal order by id; a mark only on the received one.
    EXPECT_EQ(rows(*item(4)->getDetails()->getLastList()),
              (std::vector<std::pair<std::string, bool>>{{"Б", false}, {"А", true}}));
}

TEST_F(AchievementEntryTest, RowClicksOpenTheTaskOrSelectTheSubAchievement) {
    // Both tasks have records but only task 1 is given to the user. That is the difference the
    // single opened window below depends on.
    setTasks({{1, "Своё", 1}, {2, "Чужое", 1}});
    // The subgroup belongs to group 7. A click on a sub-achievement has to look this group up
    // through the subgroup, because an achievement record names only its subgroup.
    setSubGroups({{40, "Подгруппа", 7, 1, false, false}});
    setAchievements({
        {.id = 1, .title = "Задачи", .subGroupId = 40, .tasks = {1, 2}},
        {.id = 2, .title = "Составное", .subGroupId = 40, .subs = {3, 9}},
        {.id = 3, .title = "Часть", .subGroupId = 40},
    });
    giveTask(1, false);
    auto tasks = item(1)->getDetails()->getLastList();
    // Rows carry the id of their task or achievement as a tag. Children with tag 0 stand for none
    // and are skipped.
    for (const auto& child : tasks->getChildren())
        if (child->getTag() != 0) tasks->onWidgetEvent(child.get(), 0, GUIWidget::kUiClicked, {});
    // The click posts its event to the queue, so nothing is recorded until the flush.
    flush();
    const auto opened = selections->of(BusEvent::kOpenModule);
    // Two rows were clicked but one event arrived: the task the user does not have opens nothing.
    // The size is asserted because the next line reads the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(getParam<std::string>(opened[0], "module", ""), "taskWindow");

    auto subs = item(2)->getDetails()->getLastList();
    for (const auto& child : subs->getChildren())
        if (child->getTag() != 0) subs->onWidgetEvent(child.get(), 0, GUIWidget::kUiClicked, {});
    flush();
    ASSERT_EQ(selected().size(), 1u);  // the id without a record does nothing
    EXPECT_EQ(getParam<int>(selected()[0], "groupId", 0), 7);
    EXPECT_EQ(getParam<int>(selected()[0], "subgroupId", 0), 40);
    EXPECT_EQ(getParam<int>(selected()[0], "achievementId", 0), 3);
}

TEST_F(AchievementEntryTest, TheChainStandsOldestLeftAndACycleEnds) {
    // Ids 1, 2 and 3 form a plain chain. Ids 11, 12 and 13 form a ring through prev, which would
    // make a walk without a stop run forever.
    setAchievements({
        {.id = 1, .title = "Первое", .subGroupId = 1},
        {.id = 2, .title = "Второе", .subGroupId = 1, .prev = 1},
        {.id = 3, .title = "Третье", .subGroupId = 1, .prev = 2},
        {.id = 11, .title = "Круг 1", .subGroupId = 1, .prev = 13},
        {.id = 12, .title = "Круг 2", .subGroupId = 1, .prev = 11},
        {.id = 13, .title = "Круг 3", .subGroupId = 1, .prev = 12},
    });
    // Reads the tags in the order of the children, which is the order the cells stand in.
    auto tags = [](const GUIAchievementsLine& line) {
        std::vector<int> out;
        for (const auto& child : line.getChildren()) out.push_back(child->getTag());
        return out;
    };
    auto chain = item(3)->getDetails()->getPreviousLine();
    ASSERT_TRUE(chain);
    EXPECT_EQ(tags(*chain), (std::vector<int>{1, 2}));  // children from the highest order: left to right
    // From 13 the walk goes to 12, then 11, whose previous one is 13 again. It stops there, so the
    // starting entry does not appear in its own line.
    auto cycle = item(13)->getDetails()->getPreviousLine();
    EXPECT_EQ(tags(*cycle), (std::vector<int>{11, 12}));
    // A cell of the chain opens the item information with its data.
    auto gui = World::getInstance()->getMainGUI();
    const int before = gui->getItemInfoCount();
    // The front child is the oldest entry, id 1, which is the id the item information must then
    // carry.
    chain->onWidgetEvent(chain->getChildren().front().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    EXPECT_EQ(getParam<int>(gui->getLastItemInfo(), "id", 0), 1);
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "chatButton", ""), "achiev");
}

TEST_F(AchievementEntryTest, TheCellCarriesTheDescriptionWithTasksAndSubAchievements) {
    // The levels run against the ids, so the description can only list "Ранняя" first if it sorts
    // by level.
    setTasks({{1, "Поздняя", 5}, {2, "Ранняя", 1}});
    setAchievements({
        {.id = 1, .title = "Итог", .subGroupId = 1, .score = 7, .description = "Начало", .tasks = {1, 2}, .subs = {2},
         .impact = "Плащ"},
        {.id = 2, .title = "Часть", .subGroupId = 1},
        {.id = 3, .title = "Цепь", .subGroupId = 1, .description = "Только это", .tasks = {1}, .chained = true},
    });
    // The cell is built from the record alone, with no entry frame around it. Its custom data is
    // what the item information receives when such a cell is clicked.
    auto cell = createAchievementCell(World::getInstance()->getAchievement(1), 0, 0);
    ASSERT_TRUE(cell);
    const auto& data = cell->getCustomData();
    // The parts follow in a fixed order: the description, the tasks by level, then the
    // sub-achievements, each of these on its own line in bold.
    EXPECT_EQ(getParam<std::string>(data, "description", ""), "Начало\n<b>Ранняя</b>\n<b>Поздняя</b>\n<b>Часть</b>");
    EXPECT_EQ(getParam<std::string>(data, "reward", ""), "Плащ");
    EXPECT_EQ(getParam<int>(data, "stars", 0), 7);
    EXPECT_EQ(getParam<int>(data, "id", 0), 1);
    EXPECT_EQ(cell->getTag(), 1);
    // Entry 3 has a task too, but it is chained, so the task is left out and the plain description
    // remains.
    EXPECT_EQ(buildAchievementDescription(recordOf(3)), "Только это");
    // A missing record gives no cell, so the result of a failed lookup can be passed in but the
    // cell must be checked before use.
    EXPECT_FALSE(createAchievementCell(static_cast<const Achievement*>(nullptr), 0, 0));
}

}  // namespace
