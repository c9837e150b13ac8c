// The ships in sight: a row per detected ship with its kind, hold level and attack button, the
// list bounded to half the screen, the window following the dock's map and closing on an empty one.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/GUIDetectedShipsWindow.h"
#include "records/AmfContainers.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

using qm::test::object;

// Drives the detected-ships window and its row widget from the dock record and a small table of
// two ship kinds. A test puts ships into the dock through setDetected, then opens the window, or
// posts a bus event and flushes it to make an open window reread the dock. Clicks are handed
// straight to a row's event handler, and the resulting commands land in sent for inspection. The
// dock, the kind table and the send sink belong to singletons, so the teardown has to restore
// them.
class DetectedShipsTest : public qm::test::MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        AmfLongMap<ShipKind> kinds;
        kinds[1] = ShipKind(object({{"id", 1}, {"title", "Шлюп"}, {"picture", "files/ships/kind1.png"}}));
        kinds[2] = ShipKind(object({{"id", 2}, {"title", "Галеон"}, {"picture", "files/ships/kind2.png"}}));
        world->setShipKinds(std::move(kinds));
        qm::test::keepSentCommands(sent);
    }
    // The sink goes first because the commands were being kept in a member that dies with the
    // fixture. The flush delivers whatever is still queued now, so that it cannot reach the next
    // test's widgets.
    void TearDown() override {
        CommandSender::setSendSink(nullptr);
        dock().setDetectedShips({});
        world->setShipKinds({});
        Model::getInstance()->flush();
        MainScreenToolkitTest::TearDown();
    }
    static DockVO& dock() { return World::getInstance()->getUserVO()->getData().m_dock; }
    static ShipDetectedVO detected(int id, int kind, int cargo) {
        ShipDetectedVO ship;
        ship.setId(id);
        ship.setKind(kind);
        ship.setCargoLoaded(cargo);
        return ship;
    }
    // Replaces the dock's whole map, keyed by ship id, so of two ships with one id the later wins.
    // It announces nothing: an open window follows after a posted event is flushed.
    void setDetected(const std::vector<ShipDetectedVO>& ships) {
        std::map<int, ShipDetectedVO> map;
        for (const ShipDetectedVO& ship : ships) map[ship.getId()] = ship;
        dock().setDetectedShips(map);
    }
    // Looks two levels down, through children that are frames, and returns the first rich text
    // found there. An empty string means that the row has no such text.
    static std::string cargoLine(GUIDetectedShipUnit& unit) {
        for (const auto& child : unit.getChildren())
            if (auto column = std::dynamic_pointer_cast<GUIFrame>(child))
                for (const auto& inner : column->getChildren())
                    if (auto text = std::dynamic_pointer_cast<GUIRichTextView>(inner)) return text->getText();
        return std::string();
    }
    std::shared_ptr<GUIDetectedShipsWindow> openWindow() {
        auto window = std::make_shared<GUIDetectedShipsWindow>();
        window->init();
        gui->addChild(window, 10.f, 0);
        window->open();
        return window;
    }

    World* const world = World::getInstance();
    std::vector<core::Amf> sent;
};

TEST_F(DetectedShipsTest, ARowShowsPictureKindHoldLevelAndButton) {
    struct Case {
        int cargo;
        const char* text;
    };
    // Levels 1 to 3 have their own words. The values outside that range, 0 and 4, both fall back
    // to the lowest word, so 4 must not read as the fullest hold.
    const Case cases[] = {{0, "Мало"}, {1, "Мало"}, {2, "Средне"}, {3, "Много"}, {4, "Мало"}};
    for (const Case& k : cases) {
        auto unit = std::make_shared<GUIDetectedShipUnit>(detected(101, 1, k.cargo), 500);
        unit->init();
        EXPECT_EQ(cargoLine(*unit), std::string("Заполненность трюма: ") + k.text) << k.cargo;
        EXPECT_EQ(unit->getTag(), 101);
        EXPECT_EQ(unit->getHeight(), S(170.f));
        ASSERT_NE(unit->getAttackButton(), nullptr);
        EXPECT_EQ(unit->getChildCount(), 3);
    }
}

TEST_F(DetectedShipsTest, AKindMissingFromTheTableGivesAnEmptyRow) {
    // Kind 77 is not among the two stored kinds. The row then gets no children and no button, yet
    // its tag and padding are still set, so code using a row must allow for a null button.
    auto unit = std::make_shared<GUIDetectedShipUnit>(detected(5, 77, 3), 500);
    unit->init();
    EXPECT_EQ(unit->getChildCount(), 0);
    EXPECT_EQ(unit->getAttackButton(), nullptr);
    EXPECT_EQ(unit->getPaddingLeft(), S(16.f));
    EXPECT_EQ(unit->getTag(), 5);
}

TEST_F(DetectedShipsTest, TheWindowIsCentredAtHalfTheScreen) {
    auto window = std::make_shared<GUIDetectedShipsWindow>();
    window->init();
    EXPECT_EQ(window->getName(), "detectShipsWindow");
    EXPECT_EQ(window->getWidth(), gui->getWidth() / 2);
    // The limit leaves out the paddings, so that list and paddings together fill half the screen.
    // With a height of 720 and paddings of 20 each it would be 360 - 40 = 320.
    EXPECT_EQ(window->getMaxListHeight(), gui->getHeight() / 2 - window->getPaddingTop() - window->getPaddingBottom());
}

TEST_F(DetectedShipsTest, TheListGrowsWithItsRowsUpToHalfTheScreen) {
    setDetected({detected(101, 1, 2)});
    auto window = openWindow();
    const auto list = window->getList();
    EXPECT_EQ(list->getItemCount(), 1);
    EXPECT_EQ(list->getHeight(), std::min(window->getMaxListHeight(), list->getContentHeight()));
    EXPECT_EQ(window->getHeight(), list->getHeight() + window->getPaddingTop() + window->getPaddingBottom());
    const int oneRow = window->getHeight();

    std::vector<ShipDetectedVO> many;
    // Twelve different ids give twelve map entries. 1 + id % 2 alternates between kinds 2 and 1,
    // both in the table, and id % 4 runs through the levels 0 to 3.
    for (int id = 101; id <= 112; ++id) many.push_back(detected(id, 1 + id % 2, id % 4));
    setDetected(many);
    // The event is queued by post and delivered by flush; the counts below would be read too early
    // without the flush.
    Model::getInstance()->post(BusEvent::kShipsDetected, EventParams());
    Model::getInstance()->flush();
    EXPECT_EQ(list->getItemCount(), 12);
    EXPECT_GT(list->getContentHeight(), window->getMaxListHeight());
    EXPECT_EQ(list->getHeight(), window->getMaxListHeight());
    EXPECT_GT(window->getHeight(), oneRow);
    EXPECT_EQ(window->getHeight(), window->getMaxListHeight() + window->getPaddingTop() + window->getPaddingBottom());
}

TEST_F(DetectedShipsTest, AttackSendsTheRowsShipAndAnEmptyMapCloses) {
    setDetected({detected(101, 1, 2), detected(102, 2, 3)});
    auto window = openWindow();
    ASSERT_TRUE(window->isOpen());
    auto first = std::dynamic_pointer_cast<GUIDetectedShipUnit>(window->getList()->findItemByTag(101));
    ASSERT_NE(first, nullptr);
    // The row was found by its tag, so the check does not depend on the order of rows in the list.
    first->onWidgetEvent(first->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "attackShip");
    EXPECT_EQ(sent[0].get("id").toInt(), first->getTag());
    // Ordering an attack leaves the window open; what closes it below is the dock's map becoming
    // empty.
    EXPECT_TRUE(window->isOpen());

    // Another widget's click is not an attack.
    first->onWidgetEvent(first.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_EQ(sent.size(), 1u);

    // One of the two ships remains, so the same event must drop a row without closing the window.
    setDetected({detected(102, 2, 3)});
    Model::getInstance()->post(BusEvent::kShipsDisappeared, EventParams());
    Model::getInstance()->flush();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getList()->getItemCount(), 1);

    setDetected({});
    Model::getInstance()->post(BusEvent::kShipsDisappeared, EventParams());
    Model::getInstance()->flush();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getList()->getItemCount(), 0);
}

}  // namespace
