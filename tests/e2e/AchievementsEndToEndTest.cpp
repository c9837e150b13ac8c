// The achievements window against the development server: opened from the button panel it shows
// the double's groups and points; finishing the first task earns "Первое задание", which the
// window shows received at once; the search, its reset, the link of a chat line, the page's
// filter and, after the double's restart, the kept achievement.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/cache/GetParam.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/quests/achievements/AchievementEntry.h"
#include "modules/quests/achievements/AchievementGroups.h"
#include "modules/quests/achievements/AchievementInfo.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "modules/store/GUIAuctionButton.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace achievements_e2e {
namespace {

namespace dc = devcontent;

// Adds lookups to the location fixture. They search the live widgets by id at each call, so they
// also find entries that the window has rebuilt.
class AchievementsEndToEnd : public EndToEndOnLocation {
protected:
    AchievementsEndToEnd() : EndToEndOnLocation("achievements", "achievements_") { stepsLimit = std::chrono::seconds(20); }

    // Null while there is no GUI, no child of that name or one of another type; group(),
    // subgroup(), listed() and entry() use it unchecked and need the window to exist.
    std::shared_ptr<GUIAchievementsWindow> achievements() const {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<GUIAchievementsWindow>(g->findChildByName("achievements", false, false))
                 : nullptr;
    }
    std::shared_ptr<GUIAchievementsGroupItem> group(int id) const {
        for (const auto& item : achievements()->getGroupsList()->groupItems())
            if (item->getGroupId() == id) return item;
        return nullptr;
    }
    std::shared_ptr<GUIAchievementSubgroupItem> subgroup(int groupId, int id) const {
        for (const auto& item : group(groupId)->subgroupItems())
            if (item->getSubgroupId() == id) return item;
        return nullptr;
    }
    // Gives the ids from the last item to the first: tags 3, 2, 1 at places 0, 1, 2 come out as 1,
    // 2, 3. The items' tags are the achievement ids.
    std::vector<int> listed() const {
        std::vector<int> out;
        const auto& list = achievements()->getInfo()->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i) out.push_back(list->getItemAt(i)->getTag());
        return out;
    }
    std::shared_ptr<GUIAchievementListItem> entry(int id) const {
        return std::dynamic_pointer_cast<GUIAchievementListItem>(achievements()->getInfo()->getList()->findItemByTag(id));
    }
    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        // Half the size in the widget's own coordinates, then to the world: a widget of 200 by 40
        // gives the point (100, 20) before the conversion.
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    // A failed ASSERT leaves this method but not the test, so callers look at HasFatalFailure()
    // afterwards. The button's frame must be visible before the click, which is aimed at a point
    // and not at the widget.
    void openFromPanel() {
        auto button = gui()->getButtonPanel()->findButton("achievements");
        ASSERT_TRUE(button);
        ASSERT_TRUE(stepsUntil([&] { return button->getButtonFrame()->isVisible(); }));
        click(centreOf(*button->getButtonFrame()));
        // The window may not exist yet, so the pointer is tested before isOpen().
        ASSERT_TRUE(stepsUntil([&] { return achievements() && achievements()->isOpen(); }));
    }
    void search(const std::string& text) {
        auto edit = achievements()->getSearchEdit();
        edit->setText(text);
        GUIWidget::notifyTarget(edit->getTarget(), edit, 0, GUIRichTextEdit::kUiSubmitted, UiEventPoint{});
        // A fixed number of steps, since a repeated search has no change to wait for.
        for (int i = 0; i < 3; ++i) step();
    }
    // Needs the entry to be listed, its mark shown and its title green. An entry that is not
    // listed gives false, so this can be polled while the page is filled; to read false as "not
    // received", check entry() first.
    bool received(int id) const {
        auto e = entry(id);
        return e && e->getHeader()->getReceivedMark()->isVisible() &&
               e->getHeader()->getTitle()->getColor() == Gui::getNamedColor("green");
    }
};

// One run in seven steps that build on each other: the task finished in step 3 gives the 1/3 of
// step 5 and the achievement looked for after the restart in step 7.
TEST_F(AchievementsEndToEnd, AFinishedTaskEarnsItsAchievementWhichTheWindowShows) {
    enterAsNewPlayer("achiever@example.org", "secret-pass-51", "Собиратель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    BusRecorder selections({BusEvent::kAchievementSelect});

    // 1. The button panel's "Достижения": the hint, the points, the groups without the service one.
    openFromPanel();
    if (HasFatalFailure()) return;
    auto window = achievements();
    EXPECT_TRUE(window->getHint()->isVisible());
    EXPECT_EQ(window->getHint()->getText(), "Выберите достижение в списке слева");
    EXPECT_EQ(window->getPointsCounter()->getLabel()->getText(), "0");
    std::vector<int> groups;
    for (const auto& item : window->getGroupsList()->groupItems()) groups.push_back(item->getGroupId());
    EXPECT_EQ(groups, (std::vector<int>{dc::kTasksAchievementGroupId, dc::kTravelAchievementGroupId}));
    // Three is the one achievement of the first steps and the two of the errands, which step 6
    // counts as 1/1 and 0/2.
    EXPECT_EQ(group(dc::kTasksAchievementGroupId)->getCountLabel()->getText(), "0/3");
    shoot("1_opened");

    // 2. "Задания", then "Первые шаги": one entry, not received.
    press(group(dc::kTasksAchievementGroupId)->getHeadButton());
    ASSERT_TRUE(stepsUntil([&] { return group(dc::kTasksAchievementGroupId)->isSelected(); }));
    // Held to step 6 and pressed again there, so the row must stay the same widget through the
    // search and the reopening.
    auto firstSteps = subgroup(dc::kTasksAchievementGroupId, dc::kFirstStepsSubGroupId);
    ASSERT_TRUE(firstSteps);
    press(firstSteps->getRowButton());
    ASSERT_TRUE(stepsUntil([&] { return window->getSubgroupId() == dc::kFirstStepsSubGroupId; }));
    EXPECT_FALSE(window->getHint()->isVisible());
    EXPECT_EQ(listed(), (std::vector<int>{dc::kFirstTaskAchievementId}));
    ASSERT_TRUE(entry(dc::kFirstTaskAchievementId));
    EXPECT_TRUE(entry(dc::kFirstTaskAchievementId)->getHeader()->getIcon()->getOverlay());
    // 127 of 255 is about half: the star is dimmed while the achievement is not received.
    EXPECT_EQ(entry(dc::kFirstTaskAchievementId)->getHeader()->getStar()->getImage()->getOpacity(), 127);
    EXPECT_FALSE(received(dc::kFirstTaskAchievementId));
    shoot("2_first_steps");

    // 3. Task 1 talked to its end and finished: the double gives the achievement.
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"history", true}}), true));
    EXPECT_TRUE(answered("processQuest", send("processQuest", {{"npcId", 1}, {"questId", 1}, {"pointId", 11},
                                                              {"subpointId", 112}, {"history", false}}),
                         true));
    EXPECT_TRUE(answered("finishTask", send("finishTask", {{"taskId", 1}}), true));
    // First the server's own line, then the window: a failure shows which side did not act.
    ASSERT_TRUE(server.waitForLine("achievement " + std::to_string(dc::kFirstTaskAchievementId)));
    // The window stays open and nothing in it is pressed, so the entry has to change by itself.
    ASSERT_TRUE(stepsUntil([&] { return received(dc::kFirstTaskAchievementId); }));
    if (auto task = gui()->findChildByName("taskWindow", false, false)) task->close();
    EXPECT_EQ(firstSteps->getProgressLabel()->getText(), "Получено");
    EXPECT_TRUE(firstSteps->getDoneIcon()->isVisible());
    EXPECT_EQ(group(dc::kTasksAchievementGroupId)->getCountLabel()->getText(), "1/3");
    // 1 of 3 is 33.3 percent; the bar holds the whole number 33.
    EXPECT_EQ(group(dc::kTasksAchievementGroupId)->getProgressBar()->getPercent(), 33);
    EXPECT_EQ(window->getPointsCounter()->getValue(), 10);
    for (int i = 0; i < 5; ++i) step();
    shoot("3_received");

    // 4. "задан" and Enter: only the matching group stays, the page lists the three matches; a
    // second Enter posts nothing; "Сбросить" brings the hint back.
    search("задан");
    // The filter is kept in upper case, so the text entered as "задан" is waited for as "ЗАДАН".
    ASSERT_TRUE(stepsUntil([&] { return window->getFilter() == "ЗАДАН"; }));
    ASSERT_TRUE(stepsUntil([&] { return !group(dc::kTravelAchievementGroupId)->isVisible(); }));
    EXPECT_TRUE(group(dc::kTasksAchievementGroupId)->isVisible());
    // The search runs across subgroups: the first id belongs to the first steps, the other two to
    // the errands.
    EXPECT_EQ(listed(), (std::vector<int>{dc::kFirstTaskAchievementId, dc::kThreeTasksAchievementId,
                                          dc::kErrandsMasterAchievementId}));
    // Counted before the repeat, because the earlier presses and the first search may have posted
    // as well.
    const std::size_t posts = selections.count(BusEvent::kAchievementSelect);
    search("задан");
    EXPECT_EQ(selections.count(BusEvent::kAchievementSelect), posts);
    shoot("4_search");
    window->resetFilter();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(window->getHint()->isVisible());
    EXPECT_TRUE(group(dc::kTravelAchievementGroupId)->isVisible());

    // 5. A chat line's achievement link opens the window on "Три задания", expanded, with its
    // progress 1/3.
    window->close();
    // The line is not added to the screen: the click on its link is posted as an event that
    // carries the line as a GUIWidget.
    auto line = GUICustomRichTextView::create(600.f, 0.f);
    line->setText("{achiev " + std::to_string(dc::kThreeTasksAchievementId) + "}");
    Model::getInstance()->post(BusEvent::kRichTextLinkClicked,
                               {{"tag", std::string("achievement")},
                                {"achievId", dc::kThreeTasksAchievementId},
                                {"item", std::static_pointer_cast<GUIWidget>(line)}});
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen() && entry(dc::kThreeTasksAchievementId); }));
    // The event names the achievement alone, so the window has to work out the subgroup itself.
    EXPECT_EQ(window->getSubgroupId(), dc::kErrandsSubGroupId);
    auto three = entry(dc::kThreeTasksAchievementId);
    EXPECT_TRUE(three->getDetails()->isVisible());
    ASSERT_TRUE(three->getDetails()->getProgressCaption());
    const std::string caption = three->getDetails()->getProgressCaption()->getText();
    EXPECT_NE(caption.find("Выполнено"), std::string::npos) << caption;
    // The caption is searched as markup, {sys ...} included, and in pieces, so the wording between
    // them is free. One of three tasks gives 1/3 and (33%).
    EXPECT_NE(caption.find("{sys 1/3,"), std::string::npos) << caption;
    EXPECT_NE(caption.find(" (33%)"), std::string::npos) << caption;
    EXPECT_EQ(three->getDetails()->getProgressBar()->getPercent(), 33);
    shoot("5_link");

    // 6. The gear, "Не полученные" cleared: only received entries, the counts kept.
    press(firstSteps->getRowButton());
    ASSERT_TRUE(stepsUntil([&] { return window->getSubgroupId() == dc::kFirstStepsSubGroupId; }));
    auto info = window->getInfo();
    press(info->getGearButton());
    ASSERT_TRUE(stepsUntil([&] { return info->getFilterFrame()->getParentFrame() != nullptr; }));
    shoot("6_filter");
    press(info->getNotReceivedBox());
    EXPECT_FALSE(info->getNotReceivedBox()->isChecked());
    EXPECT_EQ(listed(), (std::vector<int>{dc::kFirstTaskAchievementId}));
    // The count ignores the filter: here it is 1/1, and below 0/2 although the list is empty.
    EXPECT_EQ(info->getCountLabel()->getText(), "Получено 1/1");
    press(firstSteps->getRowButton());  // back to the group: its own entries, none received
    press(subgroup(dc::kTasksAchievementGroupId, dc::kErrandsSubGroupId)->getRowButton());
    ASSERT_TRUE(stepsUntil([&] { return window->getSubgroupId() == dc::kErrandsSubGroupId; }));
    // Neither of the two errands is received, so the cleared box hides both; it stays cleared when
    // the subgroup changes.
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(info->getCountLabel()->getText(), "Получено 0/2");
    window->close();

    // 7. The double restarts on its folder: the achievement and the points are kept.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    // Read after the start, since the port may differ from the first run's; the directory must
    // name the new address before the sign-in.
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = user()->getId();
    signInAgain("achiever@example.org", "secret-pass-51", uid);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(user()->hasAchievement(dc::kFirstTaskAchievementId));
    openFromPanel();
    if (HasFatalFailure()) return;
    // Looked up again: the pointer from before the restart may belong to a window that has left
    // the GUI.
    window = achievements();
    EXPECT_EQ(window->getPointsCounter()->getValue(), 10);
    Model::getInstance()->post(BusEvent::kAchievementSelect,
                               {{"groupId", dc::kTasksAchievementGroupId}, {"subgroupId", dc::kFirstStepsSubGroupId}});
    ASSERT_TRUE(stepsUntil([&] { return received(dc::kFirstTaskAchievementId); }));

    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    // The space before the word keeps it from matching the end of a longer word.
    for (const std::string& logged : server.lines())
        EXPECT_EQ(logged.find(" error"), std::string::npos) << logged;
}

}  // namespace
}  // namespace achievements_e2e
}  // namespace qm::test
