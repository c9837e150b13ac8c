// The achievements window, its groups tree and its info page: order, counts and admin records of
// the tree, the page's scope, conditions, order and check boxes, the selection event, the search
// and the points.
#include <gtest/gtest.h>

#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/quests/achievements/AchievementEntry.h"
#include "modules/quests/achievements/AchievementGroups.h"
#include "modules/quests/achievements/AchievementInfo.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "modules/quests/achievements/tests/AchievementsFixture.h"
#include "modules/store/GUIAuctionButton.h"

namespace {

using qm::test::AchievementSpec;

/// Group 1 "Задания" holds subgroups 11 (order 1) and 10 (order 2) and the fake 12; group 2 is all
/// fake; group 3's one subgroup has no achievement; group 4 and subgroup 40 are administrators'.
class AchievementWindowTest : public qm::test::AchievementsFixture {
protected:
    // Expected numbers in the tests are worked out from these tables. A new or changed entry
    // shifts the counts, percentages and points checked below.
    void SetUp() override {
        AchievementsFixture::SetUp();
        // Each group is given as id, title, order and the administrators' flag. Groups 1 and 3
        // share order 2, so their ids decide between them; group 4 has the lowest order and would
        // come first if it were shown.
        setGroups({{1, "Задания", 2, false}, {2, "Странствия", 1, false}, {3, "Пустая", 2, false},
                   {4, "Служебные", 0, true}});
        // The fields are id, title, group, order, the administrators' flag and the fake flag. Fake
        // subgroup 12 has the lowest order in group 1, so a row made for it by mistake would stand
        // at the top.
        setSubGroups({{10, "Первые шаги", 1, 2, false, false}, {11, "Поручения", 1, 1, false, false},
                      {12, "Свои", 1, 0, false, true}, {20, "Дороги", 2, 0, false, true},
                      {30, "Ничья", 3, 0, false, false}, {40, "Тайная", 4, 0, true, false}});
        // Group 1 counts 5 entries in subgroup 10 (all but the unavailable 103), 3 in subgroup 11
        // and 2 in the fake 12, which makes 10. The administrators' entry 113 makes it 11. Entries
        // 104 and 105 share an order so that the id has to decide, and "abc" occurs once in a
        // title and once inside a description.
        setAchievements({
            {.id = 100, .title = "Первое задание", .subGroupId = 10, .order = 3, .score = 10},
            {.id = 101, .title = "Abc", .subGroupId = 10, .order = 1, .score = 5},
            {.id = 102, .title = "Скрытое", .subGroupId = 10, .order = 0, .condVisible = 0},
            {.id = 103, .title = "Недоступное", .subGroupId = 10, .order = 0, .condAvailable = 0},
            {.id = 104, .title = "Четвёртое", .subGroupId = 10, .order = 2, .description = "Найти xABCy"},
            {.id = 105, .title = "Пятое", .subGroupId = 10, .order = 2},
            {.id = 110, .title = "Десятое", .subGroupId = 11},
            {.id = 111, .title = "Одиннадцатое", .subGroupId = 11},
            {.id = 112, .title = "Двенадцатое", .subGroupId = 11},
            {.id = 113, .title = "Служебное", .subGroupId = 11, .score = 100, .admin = true},
            {.id = 120, .title = "Своё", .subGroupId = 12, .score = 7},
            {.id = 121, .title = "Своё второе", .subGroupId = 12},
            {.id = 200, .title = "Дорога", .subGroupId = 20},
            {.id = 201, .title = "Тропа", .subGroupId = 20},
            {.id = 400, .title = "Тайное", .subGroupId = 40, .score = 50, .admin = true},
        });
    }
    // The rows are built from the tables and the user's data at the moment of fillGroups, so tests
    // set received marks and the administrator flag first.
    std::shared_ptr<GUIAchievementsGroupsList> makeList() {
        auto list = std::make_shared<GUIAchievementsGroupsList>();
        list->init();
        list->setSize(800, 1200);
        list->fillGroups();
        return list;
    }
    // The page is built without the window and lists nothing useful until a selection event gives
    // it a scope.
    std::shared_ptr<GUIAchievementInfo> makeInfo() {
        auto info = std::make_shared<GUIAchievementInfo>();
        info->init();
        info->setSize(900, 1200);
        info->build();
        return info;
    }
    std::shared_ptr<GUIAchievementsWindow> makeWindow() {
        auto window = std::make_shared<GUIAchievementsWindow>();
        window->init();
        return window;
    }
    // Dispatches at once, with no flush needed, unlike the clicks, which post to the queue. The
    // achievementId parameter is left out when it is 0, because its presence is what asks the page
    // to open an entry.
    static void select(int groupId, int subgroupId, const std::string& filter = "", int achievementId = 0) {
        EventParams params{{"groupId", groupId}, {"subgroupId", subgroupId}, {"filter", filter}};
        if (achievementId != 0) params["achievementId"] = achievementId;
        Model::getInstance()->dispatch(BusEvent::kAchievementSelect, params);
    }
    static std::vector<int> groupIds(const GUIAchievementsGroupsList& list) {
        std::vector<int> out;
        for (const auto& item : list.groupItems()) out.push_back(item->getGroupId());
        return out;
    }
    // Gives null for a group without a row. The tests use the result unchecked, so they must ask
    // for a group that the list really shows.
    static std::shared_ptr<GUIAchievementsGroupItem> group(const GUIAchievementsGroupsList& list, int id) {
        for (const auto& item : list.groupItems())
            if (item->getGroupId() == id) return item;
        return nullptr;
    }
    // Returns the ids from top to bottom as the user sees them, so expected lists can be written
    // in reading order.
    static std::vector<int> listed(const GUIAchievementInfo& info) {
        std::vector<int> out;
        // The panel's first item is the last added, the lowest.
        for (int i = info.getList()->getItemCount() - 1; i >= 0; --i) out.push_back(info.getList()->getItemAt(i)->getTag());
        return out;
    }
};

TEST_F(AchievementWindowTest, GroupsAreOrderedCountedAndAdminOnesOnlyForAnAdmin) {
    // Three of these count for group 1: 100, 101 and 120. The administrators' 113 is left out for
    // an ordinary user, and 200 belongs to group 2.
    receive({100, 101, 120, 113, 200});
    auto list = makeList();
    // Group 2 comes first with order 1, then 1 and 3 by id. Group 4 is missing for this user.
    EXPECT_EQ(groupIds(*list), (std::vector<int>{2, 1, 3}));
    auto tasks = group(*list, 1);
    // Subgroups by order; the fake one has no row, yet counts: 3 of 10 received, the admin one absent.
    std::vector<int> rows;
    for (const auto& sub : tasks->subgroupItems()) rows.push_back(sub->getSubgroupId());
    EXPECT_EQ(rows, (std::vector<int>{11, 10}));
    EXPECT_EQ(tasks->getCountLabel()->getText(), "3/10");
    // 3 of 10 gives 30 percent.
    EXPECT_EQ(tasks->getProgressBar()->getPercent(), 30);
    // Only the last row closes the connecting line, so the end piece depends on a row's place and
    // not on its data.
    EXPECT_TRUE(tasks->subgroupItems().back()->getEndConnector()->isVisible());
    EXPECT_FALSE(tasks->subgroupItems().front()->getEndConnector()->isVisible());
    // 2 of 5 in subgroup 10 (the unavailable one not counted, the hidden one counted).
    EXPECT_EQ(tasks->subgroupItems().back()->getProgressLabel()->getText(), "Прогресс 2/5");
    EXPECT_FALSE(tasks->subgroupItems().back()->getDoneIcon()->isVisible());
    // All fake: no rows, counted.
    EXPECT_TRUE(group(*list, 2)->subgroupItems().empty());
    EXPECT_EQ(group(*list, 2)->getCountLabel()->getText(), "1/2");
    // Nothing countable: "0/0" and an empty bar; the empty subgroup is complete.
    EXPECT_EQ(group(*list, 3)->getCountLabel()->getText(), "0/0");
    EXPECT_EQ(group(*list, 3)->getProgressBar()->getPercent(), 0);
    auto empty = group(*list, 3)->subgroupItems().front();
    EXPECT_EQ(empty->getProgressLabel()->getText(), "Получено");
    EXPECT_TRUE(empty->getDoneIcon()->isVisible());

    // The flag is set before a second list is filled. Group 4 then appears first by its order 0,
    // and the received entry 113 raises both numbers of group 1, from 3/10 to 4/11.
    user()->setAdmin(true);
    auto admin = makeList();
    EXPECT_EQ(groupIds(*admin), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(group(*admin, 1)->getCountLabel()->getText(), "4/11");
}

TEST_F(AchievementWindowTest, RowClicksPostTheSelectionAndTheSearchHidesRowsWithoutAMatch) {
    auto list = makeList();
    auto tasks = group(*list, 1);
    // A click on a closed group only posts a selection. The tree opens the group when the event
    // comes back, as the next step shows.
    tasks->onWidgetEvent(tasks->getHeadButton().get(), 0, GUIWidget::kUiClicked, {});
    flush();
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(getParam<int>(selected().back(), "groupId", -1), 1);
    select(1, 0);
    EXPECT_TRUE(tasks->isSelected());
    EXPECT_TRUE(tasks->getSubgroupsColumn()->isVisible());
    EXPECT_FALSE(group(*list, 2)->getSubgroupsColumn()->isVisible());
    // The open group closes; a highlighted subgroup falls back to its group.
    tasks->onWidgetEvent(tasks->getHeadButton().get(), 0, GUIWidget::kUiClicked, {});
    auto first = tasks->subgroupItems().front();
    // The click that closes the group is still queued, while this dispatch takes effect at once.
    // Row 11 is therefore highlighted with the group open when the row is clicked, which is the
    // state the second click needs.
    select(1, 11);
    EXPECT_TRUE(first->getRowButton()->isToggled());
    first->onWidgetEvent(first->getRowButton().get(), 0, GUIWidget::kUiClicked, {});
    // Delivers both queued clicks in the order they were made: the last but one selects group 0,
    // which closes the group, and the last selects group 1 with no subgroup.
    flush();
    const auto posts = selected();
    // At least the first click and the two later ones must be there. The positions are then
    // counted from the end, so further recorded selections do not matter.
    ASSERT_GE(posts.size(), 3u);
    EXPECT_EQ(getParam<int>(posts[posts.size() - 2], "groupId", -1), 0);
    EXPECT_EQ(getParam<int>(posts.back(), "groupId", -1), 1);
    EXPECT_EQ(getParam<int>(posts.back(), "subgroupId", -1), 0);

    // A match in the fake subgroup keeps its group; rows without a match of their own hide.
    Achievements::filteredAchievements()[120] = recordOf(120);
    // There is no window here to run a search, so the result table is filled by hand. The filter
    // text tells the tree that a search is on, and the rows are judged by the table.
    select(0, 0, "СВОЁ");
    EXPECT_TRUE(tasks->isVisible());
    EXPECT_FALSE(group(*list, 2)->isVisible());
    EXPECT_FALSE(group(*list, 3)->isVisible());
    for (const auto& sub : tasks->subgroupItems()) EXPECT_FALSE(sub->isVisible());
    Achievements::filteredAchievements()[110] = recordOf(110);
    // Subgroup 10 hides although its "Первое задание" contains the letter, because no entry of
    // that subgroup is in the result table. The text is not matched again here.
    select(0, 0, "Д");
    EXPECT_TRUE(tasks->subgroupItems().front()->isVisible());
    EXPECT_FALSE(tasks->subgroupItems().back()->isVisible());
    // The end of the search shows every row again.
    select(0, 0);
    for (int id : {1, 2, 3}) EXPECT_TRUE(group(*list, id)->isVisible());
    // The hand-filled results are still in the table at this point. An empty filter alone is
    // enough to show all rows again.
    for (const auto& sub : tasks->subgroupItems()) EXPECT_TRUE(sub->isVisible());
}

TEST_F(AchievementWindowTest, ThePageCountsItsScopeAndListsReceivedFirst) {
    // Given in the reverse of the expected order, so that the page cannot pass by keeping the
    // order in which they were received.
    receive({105, 101});
    auto info = makeInfo();
    // Subgroup 10 shows the difference between counted and listed: five entries count, but the
    // hidden 102 is not listed, so four rows appear.
    select(1, 10);
    EXPECT_EQ(info->getTitleLabel()->getText(), "Первые шаги");
    // Received by order (101 then 105), then the others by order then id; 102 counted not listed,
    // 103 neither.
    EXPECT_EQ(listed(*info), (std::vector<int>{101, 105, 104, 100}));
    EXPECT_EQ(info->getCountLabel()->getText(), "Получено 2/5");
    // 2 of 5 gives 40 percent.
    EXPECT_EQ(info->getProgressBar()->getPercent(), 40);
    // Both boxes cleared: nothing listed, the counts kept.
    info->onWidgetEvent(info->getReceivedBox().get(), 0, GUIWidget::kUiClicked, {});
    // The click clears the box and rebuilds the list at once: 101 and 105 go, while the rest keep
    // their order.
    EXPECT_EQ(listed(*info), (std::vector<int>{104, 100}));
    info->onWidgetEvent(info->getNotReceivedBox().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(listed(*info).empty());
    EXPECT_EQ(info->getCountLabel()->getText(), "Получено 2/5");
    // Both boxes are ticked again, since they apply to every later selection and would keep the
    // following lists empty.
    info->onWidgetEvent(info->getReceivedBox().get(), 0, GUIWidget::kUiClicked, {});
    info->onWidgetEvent(info->getNotReceivedBox().get(), 0, GUIWidget::kUiClicked, {});

    // A group lists its fake subgroups' achievements; a group without one lists nothing.
    select(1, 0);
    EXPECT_EQ(info->getTitleLabel()->getText(), "Задания");
    // The ordinary subgroups 10 and 11 are reached through their own rows, so their entries are
    // not repeated under the group. Entries 120 and 121 have equal order and stand by id.
    EXPECT_EQ(listed(*info), (std::vector<int>{120, 121}));
    // The only subgroup of group 3 is an ordinary one without entries, so there is nothing to list
    // and the count is 0/0.
    select(3, 0);
    EXPECT_EQ(info->getTitleLabel()->getText(), "Пустая");
    EXPECT_TRUE(listed(*info).empty());
    EXPECT_EQ(info->getCountLabel()->getText(), "Получено 0/0");
    // During a search the same group lists every result; without a selection, under no title.
    Achievements::filteredAchievements()[104] = recordOf(104);
    Achievements::filteredAchievements()[200] = recordOf(200);
    // Neither result belongs to group 3, and "Дорога" has no X in it: during a search the page
    // takes its entries from the result table, not from the selected group or the text. Entry 200
    // comes first with the lower order.
    select(3, 0, "X");
    EXPECT_EQ(info->getTitleLabel()->getText(), "Пустая");
    EXPECT_EQ(listed(*info), (std::vector<int>{200, 104}));  // by "order"
    select(0, 0, "X");
    EXPECT_EQ(info->getTitleLabel()->getText(), "");
    EXPECT_EQ(listed(*info), (std::vector<int>{200, 104}));
}

TEST_F(AchievementWindowTest, AnEventNamingAnEntryOpensItUnlessItIsFilteredOut) {
    // Replaces the table from the set-up. Both entries have a reward, because an entry without any
    // details section would stay closed whatever the event says.
    setAchievements({{.id = 100, .title = "С наградой", .subGroupId = 10, .impact = "Плащ"},
                     {.id = 101, .title = "Другое", .subGroupId = 10, .impact = "Шлем"}});
    // Makes 101 the entry that disappears once the box for received ones is cleared further down.
    receive({101});
    auto info = makeInfo();
    select(1, 10, "", 100);
    // The list holds items of a general type. The cast both reaches the details and shows that the
    // row is a full entry.
    auto entry = std::dynamic_pointer_cast<GUIAchievementListItem>(info->getList()->findItemByTag(100));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->getDetails()->isVisible());
    auto other = std::dynamic_pointer_cast<GUIAchievementListItem>(info->getList()->findItemByTag(101));
    // Only the named entry opens. The others in the same listing stay closed.
    EXPECT_FALSE(other->getDetails()->isVisible());
    info->onWidgetEvent(info->getReceivedBox().get(), 0, GUIWidget::kUiClicked, {});
    // The event names an entry that the boxes filter out. The boxes win: the entry is not added,
    // and the selection goes through without it.
    select(1, 10, "", 101);
    EXPECT_FALSE(info->getList()->findItemByTag(101));
}

TEST_F(AchievementWindowTest, TheGearOpensThePopupAndASecondClickClosesIt) {
    auto info = makeInfo();
    // The page is put into the main GUI, where the popup is shown. It has to be taken out again at
    // the end of the test.
    World::getInstance()->getMainGUI()->addChild(info);
    info->onWidgetEvent(info->getGearButton().get(), 0, GUIWidget::kUiClicked, {});
    flush();
    // Having a parent frame is how the test tells that the popup is open. The same check turns
    // false once it is closed.
    ASSERT_TRUE(info->getFilterFrame()->getParentFrame());
    // A click on a box changes the listing but leaves the popup open, so the next click on the
    // gear is the one that closes it.
    info->onWidgetEvent(info->getNotReceivedBox().get(), 0, GUIWidget::kUiClicked, {});
    info->onWidgetEvent(info->getGearButton().get(), 0, GUIWidget::kUiClicked, {});
    flush();
    EXPECT_FALSE(info->getFilterFrame()->getParentFrame());
    // Reopened, the boxes keep their state.
    info->onWidgetEvent(info->getGearButton().get(), 0, GUIWidget::kUiClicked, {});
    flush();
    EXPECT_TRUE(info->getFilterFrame()->getParentFrame());
    // The filter frame and its boxes outlive the popup, so the box cleared before closing is still
    // clear and the other still ticked.
    EXPECT_FALSE(info->getNotReceivedBox()->isChecked());
    EXPECT_TRUE(info->getReceivedBox()->isChecked());
    // The popup is closed and the flush done before the page leaves the main GUI, so that the
    // popup does not stay behind without its page.
    Gui::closePopups(Gui::kPopupAchievementInfo);
    flush();
    World::getInstance()->getMainGUI()->removeChild(std::shared_ptr<GUIWidget>(info), true);
}

TEST_F(AchievementWindowTest, TheSearchMatchesTitlesAndDescriptionsInAnyCase) {
    // The window is set up but never opened, so a search works on a closed window too.
    auto window = makeWindow();
    struct Case {
        const char* text;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"abc", {101, 104}},         // a title and a description
        {"задан", {100}},            // Cyrillic in any case
        {"скрыт", {}},               // hidden by its visibility condition
        {"недоступ", {}},            // and by its availability condition
        {"служеб", {}},              // an administrators' record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each search replaces the results of the one before: "задан" finds 100 alone, with 101
        // and 104 from the first case gone.
        window->setFilter(c.text);
        std::vector<int> found;
        for (const auto& [id, record] : Achievements::filteredAchievements()) found.push_back(id);
        EXPECT_EQ(found, c.found);
    }
    // The last text is kept in upper case even though it found nothing, so an empty result does
    // not end the search.
    EXPECT_EQ(window->getFilter(), "СЛУЖЕБ");
}

TEST_F(AchievementWindowTest, EnterSearchesOnceAndTheResetBringsTheHintBack) {
    auto window = makeWindow();
    // Opening is followed by a flush so that queued events are handled before the first look at
    // the hint and the points.
    window->open();
    flush();
    EXPECT_TRUE(window->getHint()->isVisible());
    EXPECT_EQ(window->getHint()->getText(), "Выберите достижение в списке слева");
    EXPECT_EQ(window->getPointsCounter()->getLabel()->getText(), "0");
    // The window takes its selection from the event like the tree and the page, so no method of
    // the window is called here.
    select(1, 10);
    EXPECT_FALSE(window->getHint()->isVisible());
    // Taken after the selection above, so that the later check counts only what Enter adds.
    const std::size_t before = selected().size();
    // Setting the text does not search by itself. The two submits that follow stand for Enter
    // pressed twice on the same text, and only the first one posts a selection.
    window->getSearchEdit()->setText("Abc");
    window->onWidgetEvent(window->getSearchEdit().get(), 0, GUIRichTextEdit::kUiSubmitted, {});
    window->onWidgetEvent(window->getSearchEdit().get(), 0, GUIRichTextEdit::kUiSubmitted, {});
    flush();
    ASSERT_EQ(selected().size(), before + 1);
    EXPECT_EQ(getParam<std::string>(selected().back(), "filter", ""), "ABC");
    EXPECT_EQ(getParam<int>(selected().back(), "groupId", -1), 0);  // a search clears the selection
    // The parameter is absent, not 0, so a search does not ask the page to open an entry.
    EXPECT_FALSE(selected().back().count("achievementId"));
    // Nothing is selected now, yet the hint stays hidden because the page shows the results of the
    // search.
    EXPECT_FALSE(window->getHint()->isVisible());
    // With the filter gone and group 0 selected, neither reason to show the page is left, so the
    // hint returns. The field is emptied as well.
    window->resetFilter();
    flush();
    EXPECT_TRUE(window->getHint()->isVisible());
    EXPECT_EQ(window->getSearchEdit()->getText(), "");
    // A group chosen during a search stays after the reset.
    window->setFilter("abc");
    // The search posts a selection of group 0. It has to be delivered before group 2 is chosen, or
    // it would arrive later and undo that choice.
    flush();
    // Stands for a click in the tree while the search is on, so the event carries the current
    // filter together with the group.
    select(2, 0, "ABC");
    window->resetFilter();
    flush();
    EXPECT_EQ(window->getGroupId(), 2);
    EXPECT_FALSE(window->getHint()->isVisible());
    window->close();
}

TEST_F(AchievementWindowTest, PointsCountReceivedOnesAndFollowTheEventsWhileOpen) {
    // Of these, entry 100 brings its 10 points, while the 50 points of the administrators' entry
    // 400 are held back for an ordinary user.
    receive({100, 103, 400});
    auto window = makeWindow();
    window->open();
    flush();
    EXPECT_EQ(window->getPointsCounter()->getValue(), 10);  // the unavailable one counts, the admin one not
    receive({120});
    // Changing the data does not move the counter. The event does, adding the 7 points of entry
    // 120 to make 17, even though its subgroup is fake and has no row.
    Model::getInstance()->post(BusEvent::kAchievementsChanged, {});
    flush();
    EXPECT_EQ(window->getPointsCounter()->getValue(), 17);
    window->close();
    // Closed: the events only mark the window for a refresh.
    user()->setAdmin(true);
    // Any of these would have the open window recount, and with the administrator flag set the sum
    // would now be 67. The counter still showing 17 proves that the closed window did no work.
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kTaskChanged, BusEvent::kAttrsChanged,
                   BusEvent::kAchievementsChanged})
        Model::getInstance()->post(id, {});
    flush();
    EXPECT_EQ(window->getPointsCounter()->getValue(), 17);
    EXPECT_TRUE(window->needsRefresh());
    // Opening uses up the pending refresh: 17 plus the 50 points of entry 400 gives 67. Entry 113
    // adds nothing because it was not received.
    window->open();
    flush();
    EXPECT_EQ(window->getPointsCounter()->getValue(), 67);
    window->close();
}

}  // namespace
