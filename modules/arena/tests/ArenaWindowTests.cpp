// The arena window: rows by tab and order, the selection rules, the requested and remembered
// queues, the task-goal pointer, the sea mode, the instances header and the open/close posts.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/arena/GUIArenaInfo.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/GUIArenaWindow.h"
#include "modules/arena/tests/ArenaTestSupport.h"
#include "modules/main_screen/ActionPointer.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// The ship's state number for sailing; it has to equal the "Sailing" entry of the seaport
// settings' state table, and differ from 0, the "Idle" one.
constexpr int kSailing = 3;

// Each test starts with five templates and an initialised but unopened window holding no queues; a
// test lists the queues itself when it needs them.
class ArenaWindowTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // "order" falls as the id grows, so sorting by "order" and sorting by id give different
        // lists. The templates cover the cases the tabs tell apart: 1 and 2 are battles, 3 is kept
        // out by "condVisible", 4 is an instance and 5 a dice game.
        setTemplates({object({{"id", 1}, {"title", "Дуэль"}, {"order", 50}}),
                      object({{"id", 2}, {"title", "Стенка"}, {"order", 40}}),
                      object({{"id", 3}, {"title", "Тайная"}, {"order", 30}, {"condVisible", "0"}}),
                      object({{"id", 4}, {"title", "Логово"}, {"order", 10}, {"instanceTplId", 9}}),
                      object({{"id", 5}, {"title", "Кости"}, {"order", 5}, {"diceTplId", 2}})});
        window = std::make_shared<GUIArenaWindow>();
        window->init();
        gui->addChild(window);
    }
    void TearDown() override {
        // The window is empty when the set-up stopped before creating it. It closes before the
        // base class empties the tables and removes the command sink.
        if (window) {
            window->close();
            gui->removeChild(window);
        }
        window.reset();
        // ArenaTest resets queues, tasks, attributes, level, kind and money, but not the ships,
        // party and skills set by tests here, so they are cleared before it runs.
        user()->getData().m_dock.setShips({});
        user()->getData().m_party.clear();
        user()->getData().m_skills.clear();
        world->setSkills(AmfMap<Skill>());
        ArenaTest::TearDown();
    }
    /// The queues 11..15 of the templates 1..5 and the list changed.
    void listQueues(int joined = 0) {
        // Queue ids are 10 plus the template id, so queue 14 is the instance. The default 0 equals
        // none of 11..15, so no queue is joined; with 12, the second queue also gets a
        // "queueUpdated" event.
        for (int i = 1; i <= 5; ++i) storeQueue(object({{"id", 10 + i}, {"queueTplId", i}}), 10 + i == joined);
        // Posted once all five queues are stored; the flush delivers it before the caller checks
        // the window.
        Model::getInstance()->post(BusEvent::kQueuesChanged, {});
        flush();
    }
    /// The titles of the visible rows from the top of the list down (the last item on top).
    std::vector<std::string> visibleRows() const {
        std::vector<std::string> titles;
        auto list = window->getList();
        // The list keeps its top row last, hence the walk from the end. Items that are not arena
        // rows, or are hidden, are left out.
        for (int i = list->getItemCount() - 1; i >= 0; --i) {
            auto row = std::dynamic_pointer_cast<GUIArenaWidget>(list->getItemAt(i));
            if (row && row->isVisible()) titles.push_back(row->getTitle()->getText());
        }
        return titles;
    }
    std::shared_ptr<GUIArenaWindow> window;
};

TEST_F(ArenaWindowTest, TabsListRowsByOrderAndSelectTheJoinedOrLastRow) {
    EXPECT_EQ(window->getTabTitle()->getText(), "СРАЖЕНИЯ");
    listQueues();
    EXPECT_EQ(window->getTabTitle()->getText(), "Сражения");
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"Дуэль", "Стенка"}));  // not "Тайная"
    EXPECT_EQ(window->getInfo()->m_queueId, 11);                           // the last row: the top one
    EXPECT_EQ(window->getQueueTitle()->getText(), "Дуэль");

    // Queue 12 is the lower of the two battle rows, so selecting it shows that a joined queue wins
    // over the top row.
    listQueues(12);
    window->selectTab(GUIArenaWidget::kTabBattles);
    EXPECT_EQ(window->getInfo()->m_queueId, 12);  // the joined row

    window->selectTab(GUIArenaWidget::kTabInstances);
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"Логово"}));
    EXPECT_TRUE(window->getHeader()->isVisible());

    // Erasing from the user's data directly sends no event, so the list change is posted by hand.
    // Template 5 is the only dice one, which leaves that tab empty.
    user()->getData().m_queues.erase(15);
    Model::getInstance()->post(BusEvent::kQueuesChanged, {});
    flush();
    window->selectTab(GUIArenaWidget::kTabDice);
    EXPECT_TRUE(visibleRows().empty());
    EXPECT_FALSE(window->getInfo()->isVisible());
    EXPECT_EQ(window->getQueueTitle()->getText(), "");
}

// A queue asked for too early is held as the request. When the list arrives, 14 leads to template
// 4 and so to the instances tab, and the request returns to 0.
TEST_F(ArenaWindowTest, RequestedQueueSwitchesTabOnceTheListExists) {
    window->showEntry(14);  // before any reply
    EXPECT_EQ(window->getRequestedQueue(), 14);
    listQueues();
    EXPECT_EQ(window->getTab(), GUIArenaWidget::kTabInstances);
    EXPECT_EQ(window->getInfo()->m_queueId, 14);
    EXPECT_EQ(window->getRequestedQueue(), 0);
}

TEST_F(ArenaWindowTest, OpenAndCloseRememberAndPost) {
    // The recorder must exist before the window opens, or the "open" post would be missed.
    BusRecorder bus({BusEvent::kArenaWindowToggled});
    listQueues();
    window->open();
    flush();
    ASSERT_FALSE(sent.empty());
    // Checking the front relies on the fixture clearing the sent commands at the end of its
    // set-up, and on listing queues sending none.
    EXPECT_EQ(sent.front().get("cmd").toString(), "getQueuesInfo");
    window->selectQueue(11);
    window->close();
    flush();
    auto posts = bus.of(BusEvent::kArenaWindowToggled);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(posts[0].at("state")), "open");
    EXPECT_EQ(boost::any_cast<std::string>(posts[1].at("state")), "close");
    EXPECT_EQ(window->getRememberedQueue(), 11);
    window->open();
    EXPECT_EQ(window->getInfo()->m_queueId, 11);  // the remembered queue again

    // 99 matches none of the listed queues 11..15. The reset must drop the requested and the
    // remembered id as well as close the window.
    window->showEntry(99);
    Model::getInstance()->post(BusEvent::kUserRecordReset, {});
    flush();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getRequestedQueue(), 0);
    EXPECT_EQ(window->getRememberedQueue(), 0);
}

TEST_F(ArenaWindowTest, TargetPointsAtItsRowWithoutLeavingTheShoreTabs) {
    listQueues();
    window->open();
    TargetObjectVO target;
    target.parse("type:interface,subType:enterToBattle,id:11");
    window->showQuestTarget(target);
    // Selecting another row shows that the pointer stays with the target's row and does not follow
    // the selection.
    window->selectQueue(12);
    auto row = window->findRow(11);
    ASSERT_TRUE(row && row->getPointer());
    EXPECT_TRUE(row->getPointer()->isVisible());

    // Queue 15 belongs to the dice tab, which is shut on land, so the target must not switch the
    // tab.
    TargetObjectVO dice;
    dice.parse("type:interface,subType:enterToBattle,id:15");
    window->showQuestTarget(dice);
    EXPECT_EQ(window->getTab(), GUIArenaWidget::kTabBattles);  // not at sea
}

TEST_F(ArenaWindowTest, SailingShipSelectsDiceUntilItArrives) {
    SeaportSettings seaport(object({{"mapId", 3}}));
    AmfMap<int> states;
    states["Idle"] = 0;
    states["Sailing"] = kSailing;
    seaport.m_fields[4] = states;
    world->setSeaportSettings(std::move(seaport));
    // The party's id is the key of its ship in the dock, and the arrival event below names the
    // same id.
    user()->getData().m_party.setId("p1");
    ShipVO ship;
    ship.setState(kSailing);
    user()->getData().m_dock.setShips({{"p1", ship}});
    listQueues();
    window->open();
    EXPECT_EQ(window->getTab(), GUIArenaWidget::kTabDice);
    EXPECT_FALSE(window->getTabs()->getTab(GUIArenaWidget::kTabBattles)->isInteractive());
    EXPECT_FALSE(window->getTabs()->getTab(GUIArenaWidget::kTabInstances)->isInteractive());

    ship.setState(0);
    // The dock holds a copy of the ship, so the changed state has to be stored again. This comes
    // before the post, because the event carries the ship's id and the arrival flag but not its
    // state.
    user()->getData().m_dock.setShips({{"p1", ship}});
    Model::getInstance()->post(BusEvent::kShipStateChanged, {{"shipId", std::string("p1")}, {"arrival", true}});
    flush();
    EXPECT_EQ(window->getTab(), GUIArenaWidget::kTabBattles);
    EXPECT_TRUE(window->getTabs()->getTab(GUIArenaWidget::kTabBattles)->isInteractive());
    EXPECT_FALSE(window->getTabs()->getTab(GUIArenaWidget::kTabDice)->isInteractive());
    // Neither tear-down of the arena fixtures resets these settings. The checks above are EXPECTs,
    // which carry on after a failure, so this line is still reached.
    world->setSeaportSettings(SeaportSettings());
}

// A shut tab's face is tinted grey: its caption turns light ("navajoWhite") on it, and "title"
// again once the tab opens.
TEST_F(ArenaWindowTest, AShutTabsCaptionTurnsLightOnItsGreyFace) {
    listQueues();
    window->open();
    // Finds the first label among the children of the tab's content frame and returns its colour.
    // A content that is not a frame skips the loop and ends in the failure below.
    auto caption = [&](int tag) -> cocos2d::ccColor3B {
        auto row = std::dynamic_pointer_cast<GUIFrame>(window->getTabs()->getTab(tag)->getContent());
        for (int i = 0; row && i < row->getChildCount(); ++i)
            if (auto label = std::dynamic_pointer_cast<GUILabel>(row->getChildAt(i))) return label->getColor();
        // ASSERT macros return without a value and cannot be used in a lambda that returns a
        // colour, so the failure is added by hand.
        ADD_FAILURE() << "no caption on tab " << tag;
        return {};
    };
    const auto same = [](cocos2d::ccColor3B a, const cocos2d::ccColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    ASSERT_FALSE(window->getTabs()->getTab(GUIArenaWidget::kTabDice)->isInteractive());  // on land
    EXPECT_TRUE(same(caption(GUIArenaWidget::kTabDice), Gui::getNamedColor("navajoWhite")));
    EXPECT_TRUE(same(caption(GUIArenaWidget::kTabBattles), Gui::getNamedColor("title")));
    EXPECT_TRUE(same(caption(GUIArenaWidget::kTabInstances), Gui::getNamedColor("title")));
}

TEST_F(ArenaWindowTest, InstancesHeaderRewrittenOnlyOnChange) {
    AmfMap<Skill> skills;
    skills["maxInstAgil"] = Skill(object({{"id", 1.0}, {"title", "Энергия инстансов"}, {"code", "maxInstAgil"}}));
    world->setSkills(std::move(skills));
    // The player's skill value is the number after the slash in the header; the title before it
    // comes from the skill table.
    user()->getData().m_skills["maxInstAgil"] = 10;
    listQueues();
    window->selectTab(GUIArenaWidget::kTabInstances);
    const std::string shown = window->getAgilLabel()->getText();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(shown.rfind("Энергия инстансов: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("/10"), std::string::npos);
    // The marker replaces the text without the window knowing. It survives the update only if the
    // window compares the values it last showed and skips the label when they are equal.
    window->getAgilLabel()->setText("marker");
    window->updateInstAgil();
    EXPECT_EQ(window->getAgilLabel()->getText(), "marker");  // unchanged values: no rewrite
    // Going from 10 to 12 makes the values differ, so the same call now overwrites the marker.
    user()->getData().m_skills["maxInstAgil"] = 12;
    window->updateInstAgil();
    EXPECT_NE(window->getAgilLabel()->getText().find("/12"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
