// The queue row: tabs, the status and players lines, the tick, the pointer and the stars.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/tests/ArenaTestSupport.h"
#include "modules/main_screen/ActionPointer.h"

namespace qm::test {
namespace {

// Checks one queue row against records kept by the shared arena fixture. Each test stores queue
// records, builds a row through the helper and reads its child widgets back. A row joins the queue
// record, found by queue id, with the template named in queueTplId, so the templates set up here
// must exist before a row is built. Later changes reach the row through setJoined, setSelected,
// setPointerName, updateStars or update, while the countdown depends on the server time that the
// tests move.
class ArenaRow : public ArenaTest {
protected:
    // The base SetUp runs first, then the templates and teams are put in. The templates differ in
    // the fields that steer a row: 101 names a user attribute for stars, 105 has an instance id,
    // and 106 has both an instance id and a dice id.
    void SetUp() override {
        ArenaTest::SetUp();
        setTemplates({
            object({{"id", 101}, {"title", "Дуэль"}, {"thumbnail", "files/queues/101_thumb.png"},
                    {"levelGroups", object({{"1", 10}})}, {"userAttribute", "duelStars"}}),
            object({{"id", 104}, {"title", "Командный бой"}, {"levelGroups", object({{"1", 10}})}}),
            object({{"id", 105}, {"title", "Логово"}, {"instanceTplId", 1}}),
            object({{"id", 106}, {"title", "Кости"}, {"instanceTplId", 1}, {"diceTplId", 1}}),
        });
        setTeams({{1, 104, "Красные"}, {2, 104, "Синие"}});
    }
    // The row gets its content from setQueue, so callers can check it straight away. The queue
    // must be stored before this call, or the row is built as one without a record.
    std::shared_ptr<GUIArenaWidget> row(int queueId) {
        auto r = make<GUIArenaWidget>(queueId, 400);
        r->setQueue(queueId);
        return r;
    }
};

TEST_F(ArenaRow, BuildsFromRecordAndTemplate) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    storeQueue(object({{"id", 15}, {"queueTplId", 105}}));
    storeQueue(object({{"id", 16}, {"queueTplId", 106}}));
    auto duel = row(11);
    EXPECT_EQ(duel->getName(), "panel_queue_11");
    EXPECT_EQ(duel->getTag(), 11);
    EXPECT_EQ(duel->getTab(), GUIArenaWidget::kTabBattles);
    EXPECT_EQ(duel->getTitle()->getText(), "Дуэль");
    EXPECT_EQ(duel->getImagePath(), "files/queues/101_thumb.png");
    ASSERT_NE(duel->getImage(), nullptr);
    EXPECT_EQ(duel->getImage()->getPath(), "");  // the window loads it while open
    EXPECT_NE(duel->getStars(), nullptr);
    EXPECT_EQ(duel->getHeight(), S(156.f));
    EXPECT_EQ(row(15)->getTab(), GUIArenaWidget::kTabInstances);
    EXPECT_EQ(row(16)->getTab(), GUIArenaWidget::kTabDice);  // the dice test wins
    // Template 106 has no userAttribute, so its row has no stars widget at all and getStars gives
    // null; row 11 has one even before any task exists.
    EXPECT_EQ(row(16)->getStars(), nullptr);
    // No record: a battle row without title or picture.
    auto unknown = row(40);
    EXPECT_EQ(unknown->getTab(), GUIArenaWidget::kTabBattles);
    EXPECT_EQ(unknown->getTitle()->getText(), "");
    EXPECT_EQ(unknown->getImage(), nullptr);
}

TEST_F(ArenaRow, StatusLine) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    storeQueue(object({{"id", 12}, {"queueTplId", 101}, {"startTime", kNow - 5}}));
    // The fraction is dropped before the split into minutes: 65.5 seconds left count as 65, which
    // reads as 1 min. 5 sec.
    storeQueue(object({{"id", 13}, {"queueTplId", 101}, {"startTime", kNow + 65.5}}));
    storeQueue(object({{"id", 15}, {"queueTplId", 105}, {"startTime", kNow + 30}}));
    auto searching = row(11);
    searching->update(0.f);
    EXPECT_EQ(searching->getStatus()->getText(), "Идет поиск соперников");
    // A start time five seconds in the past clears the line; it neither goes negative nor falls
    // back to the search text used when no startTime is stored.
    auto passed = row(12);
    passed->update(0.f);
    EXPECT_EQ(passed->getStatus()->getText(), "");
    auto counting = row(13);
    counting->update(0.f);
    EXPECT_EQ(counting->getStatus()->getText(), "Старт через 1 мин. 5 сек.");
    // A hidden row keeps its line until it is shown and the second changes.
    counting->setVisible(false);
    // At this time 55.5 seconds are left, so a visible row would have a new text to write.
    setServerTime(kNow + 10);
    counting->update(0.f);
    EXPECT_EQ(counting->getStatus()->getText(), "Старт через 1 мин. 5 сек.");
    auto instance = row(15);
    // An instance row hides its status and leaves it empty even though its record has a start time
    // 30 seconds ahead.
    instance->update(0.f);
    EXPECT_FALSE(instance->getStatus()->isVisible());
    EXPECT_EQ(instance->getStatus()->getText(), "");
}

TEST_F(ArenaRow, PlayersLineAndTick) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    // The counts are nested by level group, then by team id: in group 1, team 1 has 7 players and
    // team 2 has 4.
    storeQueue(object({{"id", 14},
                       {"queueTplId", 104},
                       {"teamInfo", object({{"1", object({{"1", 7}, {"2", 4}})}})}}));
    auto empty = row(11);
    EXPECT_FALSE(empty->getPlayers()->isVisible());
    EXPECT_FALSE(empty->getTick()->isVisible());
    // The second argument is the joined team, 0 for a queue without teams. Joining shows both the
    // tick and the players line, and a record without counts gives the text for an empty queue.
    empty->setJoined(true, 0);
    EXPECT_TRUE(empty->getTick()->isVisible());
    EXPECT_TRUE(empty->getPlayers()->isVisible());
    EXPECT_EQ(empty->getPlayers()->getText(), "В очереди никого");
    auto teams = row(14);
    teams->setJoined(true, 2);
    // The joined team's count comes first: team 2 gives 4/7, not 7/4.
    EXPECT_EQ(teams->getPlayers()->getText(), "В очереди 4/7");
    teams->setJoined(false, 0);
    EXPECT_FALSE(teams->getTick()->isVisible());
}

TEST_F(ArenaRow, PointerOnlyForAnUnselectedRowNotJoined) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    auto r = row(11);
    EXPECT_FALSE(r->getPointer()->isVisible());
    r->setPointerName("mouse");
    EXPECT_TRUE(r->getPointer()->isVisible());
    EXPECT_TRUE(r->getPointer()->isAnimating());
    // Selecting hides the pointer but keeps its name, so deselecting brings it back without
    // another setPointerName call.
    r->setSelected(true);
    EXPECT_FALSE(r->getPointer()->isVisible());
    r->setSelected(false);
    EXPECT_TRUE(r->getPointer()->isVisible());
    r->setJoined(true, 0);
    EXPECT_FALSE(r->getPointer()->isVisible());
    EXPECT_FALSE(r->getPointer()->isAnimating());
}

TEST_F(ArenaRow, Stars) {
    storeQueue(object({{"id", 11}, {"queueTplId", 101}}));
    auto none = row(11);
    EXPECT_FALSE(none->getStars()->isVisible());
    // The task belongs to queue 11 and has 1 of 4 steps done, which become the filled and total
    // stars. It is added after the row was built, so updateStars has to be called.
    addTask(70, 11, 4, 1);
    none->updateStars();
    EXPECT_TRUE(none->getStars()->isVisible());
    EXPECT_EQ(none->getStars()->getFilled(), 1);
    EXPECT_EQ(none->getStars()->getTotal(), 4);
    // A finished task: the template's attribute of 1 to 5 replaces them.
    user()->getData().m_tasks.clear();
    addTask(71, 11, 4, 4, true);
    // Only 3 lies within 1 to 5 and gives 3 of 5 stars. The values 0, 6 and -1 fall outside, so
    // the task's own 4 of 4 stays.
    for (const auto& [value, filled, total] : std::vector<std::tuple<int, int, int>>{{3, 3, 5}, {0, 4, 4}, {6, 4, 4}, {-1, 4, 4}}) {
        user()->getData().m_attrs["duelStars"] = value;
        // A new row is built for each value, so it reads the attribute just set.
        auto r = row(11);
        EXPECT_EQ(r->getStars()->getFilled(), filled) << value;
        EXPECT_EQ(r->getStars()->getTotal(), total) << value;
    }
    auto stars = std::make_shared<GUIArenaStarsWidget>("a.png", "b.png");
    stars->init();
    stars->setStars(2, 3);
    // The child count follows the total, not the filled number: 2 of 3 stars make three children.
    // A total of 0 removes them and hides the widget.
    EXPECT_EQ(stars->getChildCount(), 3);
    stars->setStars(0, 0);
    EXPECT_FALSE(stars->isVisible());
    EXPECT_EQ(stars->getChildCount(), 0);
}

}  // namespace
}  // namespace qm::test
