// The quest icon, the quest journal and the followed-task strip on the main screen (1120 x 720):
// the icon's marks and colours, the journal's listing, order, rows, countdown and tabs, the
// strip's order, hints, icons and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/quests/GUIQuestIcon.h"
#include "modules/quests/GUIQuestsWindow.h"
#include "modules/quests/GUITaskList.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

/// A task of the player: its template fields and its state.
struct TaskSpec {
    // The tests fill this struct by position, so the order of the fields is part of their meaning:
    // {1, 2, 1, true} is task 1 of type 2 at level 1 that can be finished. A field added in the
    // middle would shift the values in the tests without a compile error in many cases.
    int id = 0;
    int type = 1;
    int level = 1;
    // True when the task can be finished now, which gives the icon its tick. The next field,
    // finished, says that it has been done.
    bool finish = false;
    bool finished = false;
    bool isNew = false;
    // The id of the goal being followed; 0 means that none is.
    int followed = 0;
    int changed = 0;
    // Server time in seconds. A time still ahead of the clock holds back the icon's marks and
    // makes the journal count down to it.
    double assign = 0.0;
    // Server time in seconds; 0 means that the task does not expire and the icon shows no
    // countdown.
    double expire = 0.0;
    bool notActual = false;
    bool important = false;
    bool showOnTop = false;
    // Keeps the task out of both the journal and the strip. The next flag is tested for the
    // journal.
    bool hiddenMobile = false;
    bool hiddenInTaskList = false;
};

// Tests put templates into World and tasks into the player's data, then make a widget read them by
// opening, resetting, refreshing or updating it. giveTasks alone does not redraw what is already
// on the screen. Time stands still unless a test moves the server time, so countdowns can be
// compared exactly.
class QuestJournalTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        qm::test::loadTestAtlas();
        AmfLongMap<TaskType> types;
        // The three types cover the empty text in its three forms: an empty string here, no field
        // for type 2, and a text of its own for type 3. The colour word ends up in the names of
        // the icon's images.
        types[1] = TaskType(object({{"id", 1}, {"title", "Поручение"}, {"color", "Gold"}, {"emptyText", ""},
                                    {"iconMobile", "images/quests/type_1.png"}, {"infoUrl", "help/quests"}}));
        types[2] = TaskType(object({{"id", 2}, {"title", "Ежедневные"}, {"color", "Blue"}}));
        types[3] = TaskType(object({{"id", 3}, {"title", "Событие"}, {"color", "Red"},
                                    {"emptyText", "Событийных заданий нет"}}));
        World::getInstance()->setTaskTypes(std::move(types));
        AmfLongMap<Npc> npcs;
        npcs[1] = Npc(object({{"id", 1}, {"title", "Старейшина"}, {"iconMobile", "images/npcs/1_icon.png"}}));
        World::getInstance()->setNpcs(std::move(npcs));
        qm::test::KeptWorldWindows::start("QuestJournal", {"GUIQuestsWindow"},
                                          {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow",
                                           "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // Journal and strip belong to the main screen and are looked up by name once the world
        // state has been reached. The assertions below end the test in set-up if either is missing
        // or of another type.
        journal = std::dynamic_pointer_cast<GUIQuestsWindow>(gui->findChildByName("taskslog", false, false));
        strip = std::dynamic_pointer_cast<GUITaskList>(gui->findChildByName("GUITaskList", false, false));
        ASSERT_TRUE(journal);
        ASSERT_TRUE(strip);
        // The moment the tests count from: an expiry of 4600 is an hour away, and an assign time
        // of 1090 is 90 seconds away.
        setServerTime(1000.0);
        // Recording starts after the main screen is up, so that requests made while building it
        // are not taken for a test's own.
        openBus = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{BusEvent::kOpenModule});
    }
    void TearDown() override {
        openBus.reset();
        // A test that stops at a failed assertion can leave the journal open. The null check
        // covers a set-up that ended before the journal was found.
        if (journal && journal->isOpen()) journal->close();
        journal.reset();
        strip.reset();
        // The tasks were given templates from World, so they are cleared before the tables they
        // came from.
        data().m_tasks.clear();
        World::getInstance()->setTasks(AmfLongMap<Task>());
        World::getInstance()->setTaskGoals(AmfLongMap<TaskGoal>());
        World::getInstance()->setTaskTypes(AmfLongMap<TaskType>());
        World::getInstance()->setNpcs(AmfLongMap<Npc>());
        gui->setState(MainGUI::kStateTornDown);
        qm::test::KeptWorldWindows::stop("QuestJournal");
        UserModelFixture::TearDown();
    }

    /// Stores the templates of the specs and gives the player the tasks.
    void giveTasks(const std::vector<TaskSpec>& specs) {
        // The templates are stored in a first pass because the second looks each one up with
        // getTask.
        AmfLongMap<Task> tasks;
        for (const TaskSpec& s : specs)
            tasks[s.id] = Task(object({{"id", s.id}, {"title", "Задание " + std::to_string(s.id)}, {"type", s.type},
                                       {"level", s.level}, {"npc", 1}, {"importantTutorial", s.important},
                                       {"showOnTop", s.showOnTop}, {"hiddenMobile", s.hiddenMobile},
                                       {"hiddenInTaskList", s.hiddenInTaskList}}));
        World::getInstance()->setTasks(std::move(tasks));
        // The player's former tasks are dropped: a call replaces the list and does not add to it.
        data().m_tasks.clear();
        for (const TaskSpec& s : specs) {
            TaskVO task;
            task.setTaskId(s.id);
            task.setTemplate(World::getInstance()->getTask(s.id));
            task.setFinish(s.finish);
            task.setFinished(s.finished);
            task.setNew(s.isNew);
            task.setFollowedGoalId(s.followed);
            task.setGoalsUpdated(s.changed);
            task.setAssignTime(s.assign);
            task.setExpireTime(s.expire);
            task.setNotActual(s.notActual);
            data().m_tasks[s.id] = task;
        }
    }
    // Returns the stored task itself, so that a test can change it in place. An unknown id would
    // be added as an empty task, so only ids passed to giveTasks should be used.
    TaskVO& task(int id) { return data().m_tasks[id]; }
    std::shared_ptr<GUIQuestIcon> makeIcon(int taskId) {
        auto icon = std::make_shared<GUIQuestIcon>(taskId);
        icon->init();
        return icon;
    }
    /// The task ids of the journal's tiles, row by row, and the tiles per row.
    std::vector<std::vector<int>> journalRows() const {
        // The order is read from where the rows and tiles stand on the screen and not from their
        // index in the list, which need not be the same.
        std::vector<std::vector<int>> rows;
        const auto& list = journal->getTaskList()->getList();
        std::vector<std::shared_ptr<GUIFrame>> frames;
        for (int i = 0; i < list->getItemCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(i))) frames.push_back(row);
        // The y axis points up, so the row with the highest bottom edge is the top one and comes
        // first.
        std::stable_sort(frames.begin(), frames.end(),
                         [](const auto& a, const auto& b) { return a->getBottom() > b->getBottom(); });
        for (const auto& row : frames) {
            std::vector<std::shared_ptr<GUIQuestItem>> tiles;
            for (int j = 0; j < row->getChildCount(); ++j)
                if (auto tile = std::dynamic_pointer_cast<GUIQuestItem>(row->getChildAt(j))) tiles.push_back(tile);
            std::stable_sort(tiles.begin(), tiles.end(),
                             [](const auto& a, const auto& b) { return a->getLeft() < b->getLeft(); });
            std::vector<int> ids;
            for (const auto& tile : tiles) ids.push_back(tile->getTaskId());
            rows.push_back(ids);
        }
        return rows;
    }
    std::vector<int> journalIds() const {
        std::vector<int> out;
        for (const auto& row : journalRows()) out.insert(out.end(), row.begin(), row.end());
        return out;
    }
    /// A fresh strip like the main screen's, holding the player's tasks.
    std::shared_ptr<GUITaskList> freshStrip() {
        auto list = std::make_shared<GUITaskList>();
        list->init();
        gui->addChild(list, 0.f, 0);
        list->open();
        list->reset();
        return list;
    }

    std::shared_ptr<GUIQuestsWindow> journal;
    std::shared_ptr<GUITaskList> strip;
    std::unique_ptr<qm::test::BusRecorder> openBus;
};

// ---- the quest icon ----

TEST_F(QuestJournalTest, IconMarksFollowTheTaskState) {
    const std::string folder = "static/data/gui/quests/";
    struct Case {
        const char* what;
        TaskSpec spec;
        std::string circle;
        bool tick, exclamation, eye;
    };
    // The circle takes the colour of the type, red for an important tutorial, and gold when the
    // type has no record. It is highlighted when the task can be finished and has already been
    // assigned. The marks exclude one another: a task both new and followed shows the exclamation
    // and not the eye. With the clock at 1000, an assign time of 2000 hides the tick, the
    // highlight and the exclamation.
    const Case cases[] = {
        {"blue, can be finished", {1, 2, 1, true}, folder + "circleFrameHighlightBlue.png", true, false, false},
        {"important tutorial of a blue type", {1, 2, 1, false, false, false, 0, 0, 0, 0, false, true},
         folder + "circleFrameRed.png", false, false, false},
        {"new and followed", {1, 1, 1, false, false, true, 11}, folder + "circleFrameGold.png", false, true, false},
        {"followed", {1, 1, 1, false, false, false, 11}, folder + "circleFrameGold.png", false, false, true},
        {"finishable, assigned later", {1, 1, 1, true, false, false, 0, 0, 2000.0},
         folder + "circleFrameGold.png", false, false, false},
        {"new, assigned later", {1, 1, 1, false, false, true, 0, 0, 2000.0}, folder + "circleFrameGold.png", false,
         false, false},
        {"a type without a record", {1, 9, 1, true}, folder + "circleFrameHighlightGold.png", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tasks have to be in place before the icon is made, since it finds its task by id.
        giveTasks({c.spec});
        auto icon = makeIcon(1);
        EXPECT_EQ(icon->getCircleImage(), c.circle);
        EXPECT_EQ(icon->getTick()->isVisible(), c.tick);
        EXPECT_EQ(icon->getExclamation()->isVisible(), c.exclamation);
        EXPECT_EQ(icon->getEye()->isVisible(), c.eye);
        EXPECT_FALSE(icon->getCountdown()->isVisible());
        EXPECT_EQ(icon->getTag(), 1);
        EXPECT_GT(icon->getWidth(), 0);
        if (c.tick) {
            // The tick's image ends in the word of the task's colour, so the blue case uses a
            // different file from the gold one. It sits in the lower right corner of the icon.
            EXPECT_EQ(icon->getTickImage(), folder + "checked" + GUIQuestIcon::colourWord(task(1)) + ".png");
            EXPECT_EQ(icon->getTick()->getRight(), icon->getWidth());
            EXPECT_EQ(icon->getTick()->getBottom(), 0);
        }
        if (c.exclamation) {
            EXPECT_EQ(icon->getExclamation()->getLeft(), 0);
            EXPECT_EQ(icon->getExclamation()->getTop(), icon->getHeight());
        }
        if (c.eye) {
            // The eye shares the upper left corner with the exclamation, one pixel further in. The
            // two do not meet, as a new task hides the eye.
            EXPECT_EQ(icon->getEye()->getLeft(), 1);
            EXPECT_EQ(icon->getEye()->getTop(), icon->getHeight());
        }
    }
}

TEST_F(QuestJournalTest, IconShowsTheEyeOnceTheNewFlagIsCleared) {
    giveTasks({{1, 1, 1, false, false, true, 11}});
    auto icon = makeIcon(1);
    EXPECT_TRUE(icon->getExclamation()->isVisible());
    EXPECT_FALSE(icon->getEye()->isVisible());
    task(1).setNew(false);
    // Clearing the flag on the task does not reach the icon by itself; refresh() makes it read the
    // task again.
    icon->refresh();
    EXPECT_FALSE(icon->getExclamation()->isVisible());
    EXPECT_TRUE(icon->getEye()->isVisible());
    EXPECT_EQ(icon->getEyeImage(), "static/data/gui/quests/eyeGold.png");
}

TEST_F(QuestJournalTest, IconCountsTheExpiryDownAndStopsAtZero) {
    giveTasks({{1, 1, 1, false, false, false, 0, 0, 0.0, 1000.0 + 3600.0}});
    auto icon = makeIcon(1);
    ASSERT_TRUE(icon->getCountdown()->isVisible());
    EXPECT_EQ(icon->getCountdown()->getStoredText(), Utils::formatDuration(3600, true, 2));
    EXPECT_EQ(icon->getCountdown()->getX(), icon->getWidth() / 2);
    // One second later the text has to show 3599, which proves that update() recomputes it from
    // the server time and not from the step it is given.
    setServerTime(1001.0);
    icon->update(0.f);
    EXPECT_EQ(icon->getCountdown()->getStoredText(), Utils::formatDuration(3599, true, 2));
    // At 5000 the expiry of 4600 lies 400 seconds back. The countdown holds at zero and does not
    // go negative.
    setServerTime(1000.0 + 4000.0);
    icon->update(0.f);
    EXPECT_EQ(icon->getCountdown()->getStoredText(), Utils::formatDuration(0, true, 2));
}

TEST_F(QuestJournalTest, IconCountdownsOfExpiryTimesNoClockReachesStayInTheIntRange) {
    // The limit applies to the expiry time and not to the difference. At clock 1000 the longest
    // countdown is INT_MAX - 1000, and it still falls by one each second; a limit on the
    // difference would freeze it at INT_MAX. A value that is not a number, or one far below zero,
    // shows no countdown.
    const struct {
        const char* what;
        double expire;
        bool shown;
        int first, later;  // the seconds shown at 1000 and at 1001
    } cases[] = {
        {"1e300", 1e300, true, INT_MAX - 1000, INT_MAX - 1001},
        {"infinity", std::numeric_limits<double>::infinity(), true, INT_MAX - 1000, INT_MAX - 1001},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false, 0, 0},
        {"-1e300", -1e300, false, 0, 0},
        {"an hour", 1000.0 + 3600.0, true, 3600, 3599},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before may have left the clock at 1001, so it is set back before the icon is
        // made.
        setServerTime(1000.0);
        giveTasks({{1, 1, 1, false, false, false, 0, 0, 0.0, c.expire}});
        auto icon = makeIcon(1);
        ASSERT_EQ(icon->getCountdown()->isVisible(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(icon->getCountdown()->getStoredText(), Utils::formatDuration(c.first, true, 2));
        setServerTime(1001.0);
        icon->update(0.f);
        EXPECT_EQ(icon->getCountdown()->getStoredText(), Utils::formatDuration(c.later, true, 2));
    }
}

TEST_F(QuestJournalTest, IconOfATaskThePlayerLacksHasNoSizeAndPressingTints) {
    giveTasks({{1}});
    // The player has no task 5. The icon is still created, but with no size and no circle image,
    // and it must survive init().
    auto missing = makeIcon(5);
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    EXPECT_TRUE(missing->getCircleImage().empty());
    auto icon = makeIcon(1);
    const cocos2d::ccColor3B grey{196, 196, 196}, white{255, 255, 255};
    auto same = [](cocos2d::ccColor3B a, cocos2d::ccColor3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    icon->setPressed(true);
    EXPECT_TRUE(same(icon->getCircle()->getColor(), grey));
    EXPECT_TRUE(same(icon->getPortrait()->getColor(), grey));
    icon->setPressed(false);
    EXPECT_TRUE(same(icon->getCircle()->getColor(), white));
    // Hovering uses the same grey as pressing, and leaving it restores white.
    icon->setHovered(true);
    EXPECT_TRUE(same(icon->getPortrait()->getColor(), grey));
    icon->setHovered(false);
    EXPECT_TRUE(same(icon->getCircle()->getColor(), white));
}

// ---- the journal ----

TEST_F(QuestJournalTest, JournalListsHighestLevelFirstAndHidesWhatIsNotCurrent) {
    // Tasks are given out of order and with gaps, so the expected 7, 1, 3 has to come from
    // sorting: level 10 first, then the two of level 5 by id. Tasks 5, 6 and 8 carry one hiding
    // flag each. Task 9 has the highest level but is of type 2, so it must not appear under the
    // first tab.
    giveTasks({{3, 1, 5}, {7, 1, 10}, {1, 1, 5},
               {4, 1, 1, false, true, false, 0, 0, 900.0},  // done, available again: not listed
               {5, 1, 1, false, false, false, 0, 0, 0, 0, true},
               {6, 1, 1, false, false, false, 0, 0, 0, 0, false, false, false, true},
               {8, 1, 1, false, false, false, 0, 0, 0, 0, false, false, false, false, true},
               {9, 2, 20}});
    ASSERT_TRUE(journal->open());
    EXPECT_EQ(journal->getSelectedType(), 1);
    EXPECT_EQ(journalIds(), (std::vector<int>{7, 1, 3}));
    EXPECT_EQ(journal->getCaption()->getStoredText(), "Поручение");
    // Tabs follow the stored types and not the tasks: type 3 has a tab although none of these
    // tasks belongs to it.
    EXPECT_EQ(journal->getTabs()->getTabCount(), 3);
    EXPECT_FALSE(journal->getTaskList()->getEmptyText()->isVisible());
    auto tile = journal->getTaskList()->findTile(7);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isInteractive());
    EXPECT_EQ(tile->getTitleLabel()->getStoredText(), "Задание 7");
    ASSERT_TRUE(tile->getLevelLabel());
    EXPECT_EQ(tile->getLevelLabel()->getStoredText(), "10 уровень");
    // A task that is open now has no countdown label, so this getter gives null for it.
    EXPECT_FALSE(tile->getAvailabilityLabel());
}

TEST_F(QuestJournalTest, JournalCountsDownARepeatableTaskThatIsNotYetAvailable) {
    // Finished, with an assign time 90 seconds ahead. Such a task stays listed but can not be
    // clicked, unlike the finished one in the test before, whose time of 900 had passed.
    giveTasks({{4, 1, 1, false, true, false, 0, 0, 1090.0}});
    ASSERT_TRUE(journal->open());
    auto tile = journal->getTaskList()->findTile(4);
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->isInteractive());
    ASSERT_TRUE(tile->getAvailabilityLabel());
    const auto text = [](int s) { return "Доступен через: " + Utils::formatDuration(s, true, 2); };
    EXPECT_EQ(tile->getAvailabilityLabel()->getStoredText(), text(90));
    // Leaves 89.5 seconds, and the label shows 89: the fraction is cut off and not rounded up.
    setServerTime(1000.5);
    tile->update(0.f);
    EXPECT_EQ(tile->getAvailabilityLabel()->getStoredText(), text(89));
    setServerTime(1031.0);
    tile->update(0.f);
    EXPECT_EQ(tile->getAvailabilityLabel()->getStoredText(), text(59));
    // At 1200 the assign time is 110 seconds past, and the label stays at zero.
    setServerTime(1200.0);
    tile->update(0.f);
    EXPECT_EQ(tile->getAvailabilityLabel()->getStoredText(), text(0));
}

TEST_F(QuestJournalTest, JournalShowsTheTypesEmptyTextOrItsOwn) {
    giveTasks({{1, 1, 1}});
    ASSERT_TRUE(journal->open());
    // Imitates the tab panel's event, in which the y of the point carries the tag of the tab, here
    // the type's id.
    const auto selectTab = [this](int type) {
        UiEventPoint point;
        point.y = static_cast<std::int16_t>(type);
        journal->onWidgetEvent(journal->getTabs().get(), GUIQuestsWindow::kTabsEventId, GUITabPanel::kUiTabSelected,
                               point);
    };
    selectTab(3);
    EXPECT_TRUE(journal->getTaskList()->getEmptyText()->isVisible());
    EXPECT_EQ(journal->getTaskList()->getEmptyText()->getText(), "Событийных заданий нет");
    EXPECT_EQ(journal->getCaption()->getStoredText(), "Событие");
    // Type 2 has no empty text in its record, so the journal falls back to its general one.
    selectTab(2);
    EXPECT_EQ(journal->getTaskList()->getEmptyText()->getText(), "Задания отсутствуют");
    selectTab(1);
    EXPECT_FALSE(journal->getTaskList()->getEmptyText()->isVisible());
    EXPECT_EQ(journalIds(), (std::vector<int>{1}));
}

TEST_F(QuestJournalTest, JournalSpreadsTilesOverRows) {
    std::vector<TaskSpec> seven;
    for (int id = 1; id <= 7; ++id) seven.push_back({id});
    giveTasks(seven);
    // This first frame, of width 0, serves to learn the width of a tile, from which the width for
    // exactly three is worked out.
    auto frame = std::make_shared<GUIQuestsFrame>(0, 600);
    frame->init();
    const int perRow = 3;
    // Each tile needs its own width and a gap of 16 units. The 4 extra pixels keep rounding from
    // costing the third tile.
    const int width = perRow * (frame->getTileWidth() + Gui::Units::S(16.f)) + 4;
    frame = std::make_shared<GUIQuestsFrame>(width, 600);
    frame->init();
    ASSERT_EQ(frame->getTilesPerRow(), perRow);
    frame->fill(1);
    // Seven tiles at three to a row make rows of 3, 3 and 1.
    ASSERT_EQ(frame->getList()->getItemCount(), 3);
    std::vector<int> counts;
    int lastRowLeft = -1;
    for (int i = 0; i < 3; ++i) {
        auto row = std::dynamic_pointer_cast<GUIFrame>(frame->getList()->getItemAt(i));
        ASSERT_TRUE(row);
        counts.push_back(row->getChildCount());
        // The distance of the lone tile from the row's inner left edge. Zero means that a short
        // row starts at the left and is not centred, and the initial -1 would show that no row
        // with one tile was found.
        if (row->getChildCount() == 1) lastRowLeft = row->getChildAt(0)->getLeft() - row->getPaddingLeft();
    }
    // Sorted before the comparison, so the check does not depend on which end of the list holds
    // the short row.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(lastRowLeft, 0);
    // Too narrow for two tiles: one per row, without a fault.
    auto narrow = std::make_shared<GUIQuestsFrame>(frame->getTileWidth(), 600);
    narrow->init();
    // The frame is as wide as one tile and has no room for its gap, so a plain division by tile
    // and gap would give 0. The count is held at 1, and the seven tiles take seven rows.
    EXPECT_EQ(narrow->getTilesPerRow(), 1);
    narrow->fill(1);
    EXPECT_EQ(narrow->getList()->getItemCount(), 7);
}

TEST_F(QuestJournalTest, JournalTileOpensTheTaskWindowAndTabsAndClosingReset) {
    std::vector<TaskSpec> many;
    for (int id = 1; id <= 12; ++id) many.push_back({id});
    giveTasks(many);
    ASSERT_TRUE(journal->open());
    auto tile = journal->getTaskList()->findTile(2);
    ASSERT_TRUE(tile);
    // The click goes to the frame that holds the tiles, with the tile as its sender. The frame
    // reads the task from the tile and asks for the window over the bus.
    journal->getTaskList()->onWidgetEvent(tile.get(), GUIQuestsFrame::kItemEventId, GUIWidget::kUiClicked, {});
    flush();
    const auto opened = openBus->of(BusEvent::kOpenModule);
    ASSERT_FALSE(opened.empty());
    // boost::any_cast throws unless the stored type matches exactly, so the event has to carry the
    // module as a std::string and the id as an int.
    EXPECT_EQ(boost::any_cast<std::string>(opened.back().at("module")), "taskWindow");
    EXPECT_EQ(boost::any_cast<int>(opened.back().at("id")), 2);

    const auto& list = journal->getTaskList()->getList();
    list->scrollTo(list->getMaxScroll());
    // Read back from the list after scrolling, so that the later comparison uses the position
    // really reached.
    const int scrolled = list->getScrollPosition();
    Model* model = Model::getInstance();
    // The money label listens to the model while the journal is open. The check after close()
    // makes sure that a closed journal leaves no listener behind.
    EXPECT_TRUE(model->hasListener(BusEvent::kUserInfoApplied, journal->getMoneyLabel().get()));
    journal->close();
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(journal->getTabs()->getTabCount(), 0);
    EXPECT_FALSE(model->hasListener(BusEvent::kUserInfoApplied, journal->getMoneyLabel().get()));
    ASSERT_TRUE(journal->open());
    // Closing emptied the list, yet opening again returns to the old position. Choosing a tab
    // below goes to the top, even though type 1 was the one already shown.
    EXPECT_EQ(list->getScrollPosition(), scrolled);
    UiEventPoint point;
    point.y = 1;
    journal->onWidgetEvent(journal->getTabs().get(), GUIQuestsWindow::kTabsEventId, GUITabPanel::kUiTabSelected,
                           point);
    EXPECT_EQ(list->getScrollPosition(), 0);

    // Row 121 refreshes the open journal.
    giveTasks({{5}});
    // The tasks changed while the journal was open; clearSelection() lists them anew, and the
    // twelve old tiles give way to the single new one.
    journal->clearSelection();
    EXPECT_EQ(journalIds(), (std::vector<int>{5}));
}

// ---- the followed-task strip ----

TEST_F(QuestJournalTest, StripOrderTakesTheFirstRuleThatSeparates) {
    struct Case {
        const char* rule;
        TaskSpec first, second;
    };
    // In the cases before the last, the first task has id 2 and the second id 1, so the second
    // would win if the named rule did not decide. Several second tasks also lead by a lower rule:
    // against the followed goal stands one that is finishable, new and changed. Of two expiry
    // times the later goes first, 6000 before 5000, but a task with an expiry goes before one
    // without.
    const Case cases[] = {
        {"followed goal", {2, 1, 1, false, false, false, 5}, {1, 1, 1, true, false, true, 0, 1}},
        {"can be finished", {2, 1, 1, true}, {1, 1, 1, false, false, true, 0, 1}},
        {"new", {2, 1, 1, false, false, true}, {1, 1, 1, false, false, false, 0, 1}},
        {"goal changed", {2, 1, 1, false, false, false, 0, 1}, {1, 1, 1, false, false, false, 0, 0, 0, 5000}},
        {"later expiry", {2, 1, 1, false, false, false, 0, 0, 0, 6000}, {1, 1, 1, false, false, false, 0, 0, 0, 5000}},
        {"an expiry before none", {2, 1, 1, false, false, false, 0, 0, 0, 5000},
         {1, 1, 1, false, false, false, 0, 0, 0, 0, false, true}},
        {"important tutorial", {2, 1, 1, false, false, false, 0, 0, 0, 0, false, true},
         {1, 1, 9, false, false, false, 0, 0, 0, 0, false, false, true}},
        {"show on top", {2, 1, 1, false, false, false, 0, 0, 0, 0, false, false, true}, {1, 1, 9}},
        {"level", {2, 1, 9}, {1, 1, 1}},
        {"id", {1, 1, 1}, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        giveTasks({c.first, c.second});
        // Both directions are checked, because sorting needs a strict order: of two different
        // tasks exactly one may come before the other.
        EXPECT_TRUE(compareFollowedTasks(task(c.first.id), task(c.second.id)));
        EXPECT_FALSE(compareFollowedTasks(task(c.second.id), task(c.first.id)));
        strip->reset();
        EXPECT_EQ(strip->listedTaskIds(), (std::vector<int>{c.first.id, c.second.id}));
    }
    // Finished, refused or hidden tasks stand nowhere.
    giveTasks({{1}, {2, 1, 1, false, true}, {3, 1, 1, false, false, false, 0, 0, 0, 0, true},
               {4, 1, 1, false, false, false, 0, 0, 0, 0, false, false, false, true}});
    // Task 2 is finished, task 3 is no longer current and task 4 is hidden by hiddenMobile, so
    // task 1 remains.
    strip->reset();
    EXPECT_EQ(strip->listedTaskIds(), (std::vector<int>{1}));
}

TEST_F(QuestJournalTest, StripTaskChangeRebuildsAndClearsTheGoalFlagAfterOrdering) {
    // Task 2 has a changed goal, which puts it before task 1 in spite of its higher id.
    giveTasks({{1}, {2, 1, 1, false, false, false, 0, 1}});
    strip->reset();
    // Holding the old entry keeps it alive, so the new one can not take the same address and the
    // comparison below can be relied on.
    auto before = strip->findItem(2);
    strip->refreshTask(2);
    EXPECT_EQ(strip->listedTaskIds(), (std::vector<int>{2, 1}));
    // The flag is cleared after the strip has been ordered. Cleared earlier, it would have left
    // the order at 1, 2, and the change would not have brought the task forward.
    EXPECT_EQ(task(2).getGoalsUpdated(), 0);
    EXPECT_NE(strip->findItem(2), before);
    // With the flag gone, the next reset falls back on the ids.
    strip->reset();
    EXPECT_EQ(strip->listedTaskIds(), (std::vector<int>{1, 2}));
}

TEST_F(QuestJournalTest, StripHintsShowTheLastStateFired) {
    // The task is both finishable and new, so more than one hint could apply; the one for
    // completion has to be the last.
    giveTasks({{1, 1, 1, true, false, true}});
    strip->refreshTask(1);
    auto item = strip->findItem(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getLastHint(), "Задание выполнено");
    // The completion sound plays with the hint's opening (checked end to end, where the hint's
    // texture is drawn).
    EXPECT_FLOAT_EQ(item->getPointer()->getDuration(), 2.f);
    EXPECT_EQ(item->getName(), "task_icon_1");

    giveTasks({{1, 1, 1, false, false, false, 11}});
    strip->refreshTask(1);
    EXPECT_EQ(strip->findItem(1)->getLastHint(), "Cлежение");
}

TEST_F(QuestJournalTest, StripGoalProgressKeepsEntriesAndShowsTheCount) {
    AmfLongMap<TaskGoal> goals;
    // Goal 21 has a hint text and a counter, goal 22 has neither, and goal 31 belongs to a task
    // the player does not have. These lead to the three outcomes checked below.
    goals[21] = TaskGoal(object({{"id", 21}, {"taskId", 1}, {"goalHint", "goalHint"}, {"goalCounterHint", 5}}));
    goals[22] = TaskGoal(object({{"id", 22}, {"taskId", 1}}));
    goals[31] = TaskGoal(object({{"id", 31}, {"taskId", 9}}));
    World::getInstance()->setTaskGoals(std::move(goals));
    giveTasks({{1}, {2}});
    GoalVO counted;
    counted.setTaskGoalId(21);
    counted.setCount(3);
    counted.setProgressed(true);
    GoalVO reached;
    reached.setTaskGoalId(22);
    reached.setReached(true);
    reached.setProgressed(true);
    TaskVO::Goals goalMap;
    goalMap[21] = counted;
    goalMap[22] = reached;
    // Goals are set after giveTasks, which builds the tasks afresh and would drop them.
    task(1).setGoals(goalMap);
    strip->reset();
    auto item = strip->findItem(1);
    strip->refreshGoal(21);
    // Progress on a goal keeps the entry that is there, unlike refreshTask, which replaces it. A
    // caller may hold on to the entry across this call.
    EXPECT_EQ(strip->findItem(1), item);
    // The goal's own text, then the count of 3 and the 5 from its record.
    EXPECT_EQ(item->getLastHint(), "goalHint: 3/5");
    strip->refreshGoal(22);
    // A reached goal without a text of its own gets the general message.
    EXPECT_EQ(item->getLastHint(), "Цель выполнена");
    // A goal of a task not listed only re-orders; an unknown goal changes nothing.
    strip->refreshGoal(31);
    strip->refreshGoal(99);
    EXPECT_EQ(strip->findItem(1), item);
    EXPECT_EQ(strip->listedTaskIds(), (std::vector<int>{1, 2}));
}

TEST_F(QuestJournalTest, StripHoldsIconsOnlyWhileOpenAndFollowsTheHudHeights) {
    giveTasks({{1}, {2}});
    strip->reset();
    if (!strip->isOpen()) strip->open();
    for (int id : {1, 2}) EXPECT_TRUE(strip->findItem(id)->getIcon());
    strip->close();
    // Closing takes the icons away but leaves the entries, so the strip can still be searched by
    // task id and builds the icons again when it opens.
    for (int id : {1, 2}) EXPECT_FALSE(strip->findItem(id)->getIcon());
    strip->open();
    for (int id : {1, 2}) EXPECT_TRUE(strip->findItem(id)->getIcon());
    EXPECT_EQ(strip->getLeft(), 0);

    strip->refresh(false);
    const int full = strip->getHeight();
    strip->refresh(true);
    // With the argument true the strip gives up 160 units of its height. Both heights are taken in
    // the same place, so the difference does not depend on the size of the screen.
    EXPECT_EQ(strip->getHeight(), full - Gui::Units::S(160.f));
    Model::getInstance()->post(BusEvent::kBottomHudHeight, {{"height", 0}});
    flush();
    const int top = gui->getTopPanelHeight(false);
    // The strip begins 72 units below the top panel, measured down from the upper edge of the
    // screen.
    EXPECT_EQ(strip->getTop(), gui->getHeight() - top - Gui::Units::S(72.f));
    // Taking this height from the top just checked puts the strip's lower edge 40 units above the
    // bottom HUD. The event posted above makes the strip work this out again, so it replaces the
    // height from refresh(true).
    EXPECT_EQ(strip->getHeight(), gui->getHeight() - (Gui::Units::S(40.f) + gui->getBottomHudHeight(false, true) +
                                                      top + Gui::Units::S(72.f)));

    // A click on an entry opens the task window on its task.
    auto item = strip->findItem(2);
    // The entry is the sender, and its task id has to arrive in the request. Task 2 is used and
    // not the first one, so that a fixed choice of the first entry would be noticed.
    strip->onWidgetEvent(item.get(), GUITaskList::kItemEventId, GUIWidget::kUiClicked, {});
    flush();
    const auto opened = openBus->of(BusEvent::kOpenModule);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(boost::any_cast<std::string>(opened.back().at("module")), "taskWindow");
    EXPECT_EQ(boost::any_cast<int>(opened.back().at("id")), 2);
}

}  // namespace
