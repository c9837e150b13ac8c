// The repair window: the item and ship views, the cost and time, the commands of "Ремонт" by dress
// flag, slot and mounts with their alerts in order, the money alert and the bus events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/bank/GUIRepairWindow.h"
#include "modules/bank/tests/EquipmentServicesTestSupport.h"
#include "world/widgets/GUIDurabilityWidget.h"

namespace qm::test {
namespace {

// Fixture that puts one repair window on the test screen before each test. The screen, the bag and
// dock helpers and the records of sent commands and alerts come from the shared test support, so a
// test only prepares the player's state, opens the window and reads back what the window shows and
// sends.
class RepairWindow : public EquipmentTest {
protected:
    void SetUp() override {
        EquipmentTest::SetUp();
        window = make<GUIRepairWindow>();
        gui->addChild(window);
    }
    // Undoes SetUp in reverse: the window is closed, taken off the screen and released while the
    // base fixture's screen still exists, and only then does the base tear down.
    void TearDown() override {
        window->close();
        gui->removeChild(window, true);
        window.reset();
        EquipmentTest::TearDown();
    }
    // Hands the click straight to the window's handler with the button as sender. No touch or hit
    // test takes part, so a passing click says nothing about the button being visible or enabled.
    void click(const std::shared_ptr<GUIWidget>& button) {
        window->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    }

    std::shared_ptr<GUIRepairWindow> window;
};

// The three durabilities pin the edge of the warning: 2 hides it together with the separator above
// index 1, while 3 and 9 show both. The second separator stays visible either way.
TEST_F(RepairWindow, ShowsTheItemItsDurabilityAndTheTemplatesCost) {
    struct Case {
        int durability;
        bool warning;
    };
    for (const Case test : {Case{2, false}, Case{3, true}, Case{9, true}}) {
        SCOPED_TRACE(test.durability);
        const ItemData item = bagItem("a1", kArmour, test.durability);
        window->setup(item, 0);
        ASSERT_TRUE(window->isOpen());
        EXPECT_EQ(window->getTitleLabel()->getText(), "Наплечник");
        EXPECT_EQ(window->getTypeLabel()->getText(), "Тип: Части");
        EXPECT_EQ(window->getCell()->getIconPath(), "test_white.png");
        EXPECT_EQ(window->getDurability()->getCurrent(), test.durability);
        EXPECT_EQ(window->getDurability()->getMax(), kArmourMax);
        EXPECT_EQ(window->getDurability()->getTitleLabel()->getText(), "текущее состояние предмета");
        EXPECT_EQ(window->getWarningView()->isVisible(), test.warning);
        EXPECT_EQ(window->getSeparator(0)->isVisible(), test.warning);
        EXPECT_TRUE(window->getSeparator(1)->isVisible());
        // The template's cost whatever the damage (9 of 10 is almost intact).
        EXPECT_EQ(window->getCostView()->getText(), "Стоимость ремонта:{MONEY 250, 1}");
        EXPECT_EQ(window->getRepairCost(), kArmourCost);
        // Closing here makes the ASSERT_TRUE of the next round prove that setup itself opened the
        // window, not that it was still open from the last durability.
        window->close();
    }
}

// Without a template the name falls back to a fixed text and the maximum to 0, which hides the
// bar, but the current value 4 still comes from the item. A cost of 0 does not block the button:
// the repair command goes out and the window closes.
TEST_F(RepairWindow, AnItemWithoutTemplateCostsNothingAndShowsNoBar) {
    ItemData item = bagItem("x1", kMissing, 4);
    window->setup(item, 0);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getText(), "Untitled Item");
    EXPECT_EQ(window->getDurability()->getCurrent(), 4);
    EXPECT_EQ(window->getDurability()->getMax(), 0);
    EXPECT_FALSE(window->getDurability()->getBar()->isVisible());
    EXPECT_EQ(window->getRepairCost(), 0);
    click(window->getRepairButton());
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"repairItem id=x1"}));
    EXPECT_FALSE(window->isOpen());
}

TEST_F(RepairWindow, AnItemThatLeftTheBagOpensNothing) {
    // Built by hand instead of through bagItem, so the bag holds no item with this id. The
    // template is a valid one, which shows that presence in the bag decides whether the window
    // opens.
    ItemData item;
    item.setId("gone");
    item.setItemTplId(kArmour);
    window->setup(item, 1);
    EXPECT_FALSE(window->isOpen());
}

// Unlike an item's fixed price, a ship's cost and time grow with the missing durability, and the
// command carries the ship's id.
TEST_F(RepairWindow, TheShipShowsItsKindCostAndRepairTime) {
    addShip("s1", 85);
    window->setupFor("s1");
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getText(), "Чайка");
    EXPECT_EQ(window->getTypeLabel()->getText(), "Класс корабля: Фрегат");
    EXPECT_EQ(window->getDurability()->getCurrent(), 85);
    EXPECT_EQ(window->getDurability()->getMax(), kShipMax);
    // 15 missing points at 10 coins and 60 seconds each.
    EXPECT_EQ(window->getCostView()->getText(), "Стоимость ремонта:{MONEY 150, 1}\nПолный ремонт займет:" + Utils::formatDuration(900, false, 2));
    click(window->getRepairButton());
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"startShipRepairing shipId=s1"}));
    EXPECT_FALSE(window->isOpen());
}

TEST_F(RepairWindow, AShipAtFullDurabilityCostsNothingAndIsStillSent) {
    addShip("s1", kShipMax);
    // With no money at all the click still goes through, because a cost of 0 is covered by a
    // balance of 0. The time line is shown too, with a duration of zero.
    user()->getData().m_money = 0;
    window->setupFor("s1");
    EXPECT_EQ(window->getCostView()->getText(), "Стоимость ремонта:{MONEY 0, 1}\nПолный ремонт займет:" + Utils::formatDuration(0, false, 2));
    click(window->getRepairButton());
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"startShipRepairing shipId=s1"}));
}

TEST_F(RepairWindow, AShipGoneFromTheDockCostsNothingWithoutTimePart) {
    addShip("s1", 50);
    window->setupFor("s1");
    // The dock is emptied without any bus event, so refresh is called by hand. It finds no ship:
    // the cost falls to 0 and the time line is left out, unlike for an undamaged ship, which shows
    // a zero duration.
    user()->getData().m_dock.setShips({});
    window->refresh();
    EXPECT_EQ(window->getCostView()->getText(), "Стоимость ремонта:{MONEY 0, 1}");
    EXPECT_EQ(window->getTitleLabel()->getText(), "Чайка");  // the last content stays
}

// Runs one table through the same steps: set the mounts, open the window for the item with the
// row's flag, click repair, then compare commands and alerts exactly, order included.
TEST_F(RepairWindow, RepairSendsByDressFlagSlotAndMounts) {
    const std::string noSummon = "Данную вещь можно одеть только на ездовое животное! В данный момент ездовое "
                                 "животное не призвано.";
    const std::string choose = "Данную вещь можно одеть только на ездовое животное! Откройте интерфейс ездовых "
                               "животных и выберите животное, на которое нужно одеть вещи!";
    const std::string toBag = "В данный момент ездовое животное не призвано. Вещь помещена в рюкзак.";
    const std::string group = "Данная вещь не подходит выбранному животному";
    const std::string colour = "Цвет вещи должен быть не выше цвета ездового животного";
    // One row of the table. A summoned value of 0 means that no mount is summoned; otherwise it is
    // the id of one of the mounts in the list.
    struct Case {
        const char* name;
        int flag;
        int tplId;
        std::vector<int> mounts;
        int summoned;
        std::vector<std::string> commands;
        std::vector<std::string> alerts;
    };
    // With flag 1 and mount equipment, a single mount is taken whether summoned or not, and among
    // several the summoned one is taken, here id 40 in both cases. If no mount can be chosen, two
    // alerts appear; if the chosen one does not fit, one alert does. In those cases the item is
    // still repaired, by the plain command that does not dress it. Flag 0 skips the choice of a
    // mount altogether, as the last row shows.
    const Case cases[] = {
        {"flag 0", 0, kArmour, {}, 0, {"repairItem id=i1"}, {}},
        {"flag 1, a slot without masks", 1, kBare, {}, 0, {"repairItem id=i1"}, {}},
        {"flag 1, plain equipment", 1, kArmour, {}, 0, {"itemToSlots id=i1 repair=true"}, {}},
        {"one mount, not summoned", 1, kSaddle, {kMountGood}, 0, {"itemToSlots id=i1 repair=true mountId=40"}, {}},
        {"one mount, summoned", 1, kSaddle, {kMountGood}, kMountGood, {"itemToSlots id=i1 repair=true mountId=40"}, {}},
        {"several, one summoned", 1, kSaddle, {kMountPale, kMountGood}, kMountGood,
         {"itemToSlots id=i1 repair=true mountId=40"}, {}},
        {"no mount", 1, kSaddle, {}, 0, {"repairItem id=i1"}, {noSummon, toBag}},
        {"several, none summoned", 1, kSaddle, {kMountGood, kMountPale}, 0, {"repairItem id=i1"}, {choose, toBag}},
        {"another group", 1, kSaddle, {kMountOther}, 0, {"repairItem id=i1"}, {group}},
        {"a colour above the mount's", 1, kSaddle, {kMountPale}, 0, {"repairItem id=i1"}, {colour}},
        {"a mount without template", 1, kSaddle, {77}, 0, {"repairItem id=i1"}, {group}},
        {"flag 0 on mount equipment", 0, kSaddle, {kMountGood}, 0, {"repairItem id=i1"}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setMounts(test.mounts, test.summoned);
        const ItemData item = bagItem("i1", test.tplId, 1);
        window->setup(item, test.flag);
        // Cleared after setup, so that the comparison covers only what the click causes and
        // nothing left over from the previous row.
        sent.clear();
        alerts.clear();
        click(window->getRepairButton());
        EXPECT_EQ(sentLines(), test.commands);
        EXPECT_EQ(alertTexts(), test.alerts);
        for (const auto& alert : alerts) EXPECT_EQ(alert.first, "Внимание");
        EXPECT_FALSE(window->isOpen());
    }
}

// One coin short, 249 against a cost of 250, must stop the repair before any command is sent and
// leave the window open, so the player can try again after getting money.
TEST_F(RepairWindow, TooLittleMoneyShowsTheBankAlertAndSendsNothing) {
    user()->getData().m_money = kArmourCost - 1;
    const ItemData item = bagItem("i1", kArmour, 1);
    window->setup(item, 1);
    sent.clear();
    click(window->getRepairButton());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window->isOpen());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Ремонт");
    EXPECT_EQ(alerts[0].second,
              "Недостаточно денег для ремонта. Воспользуйтесь банком для пополнения своего счета.");
    EXPECT_EQ(alertButtons[0], "Закрыть/Red/-255;Банк/Green/-63;");
    // Exactly the cost is enough.
    user()->getData().m_money = kArmourCost;
    // The second click uses the same open window without a new setup, so the balance is read at
    // the click. The exact list also shows that the refused click left no command behind.
    click(window->getRepairButton());
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"itemToSlots id=i1 repair=true"}));
}

TEST_F(RepairWindow, CancelClosesWithoutSending) {
    const ItemData item = bagItem("i1", kArmour, 1);
    window->setup(item, 0);
    click(window->getCancelButton());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(sent.empty());
    // Closing also drops the item the window was holding.
    EXPECT_TRUE(window->getItem().isEmpty());
}

// Events carry only an id, so the window has to match both the kind of event and the id. Posted
// events take effect at flush, which is why each check follows one.
TEST_F(RepairWindow, BusEventsOfItsItemOrShipRefreshOrClose) {
    const ItemData item = bagItem("i1", kArmour, 3);
    bagItem("i2", kArmour, 3);
    window->setup(item, 0);
    auto* bus = Model::getInstance();
    // Another item, another event id: nothing changes.
    user()->getBag().removeItem("i2");
    bus->post(BusEvent::kBagItemDropped, {{"itemId", std::string("i2")}});
    // A ship event with the item's own id: the ids match but the kind does not, so a window
    // showing an item must ignore it. The ship half below makes the same check the other way
    // round.
    bus->post(BusEvent::kShipDropped, {{"shipId", std::string("i1")}});
    flush();
    EXPECT_TRUE(window->isOpen());
    // Its own item changed: read again from the bag.
    ItemData changed = item;
    changed.setDurability(7);
    // The changed copy reaches the window only through the bag, since the event names just the id.
    // The bag must therefore be updated before the event is delivered.
    user()->getBag().addItem(changed);
    bus->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i1")}});
    flush();
    EXPECT_EQ(window->getDurability()->getCurrent(), 7);
    // Its own item left the bag.
    user()->getBag().removeItem("i1");
    bus->post(BusEvent::kBagItemDropped, {{"itemId", std::string("i1")}});
    flush();
    EXPECT_FALSE(window->isOpen());

    ShipVO& ship = addShip("s1", 40);
    addShip("s2", 40);
    window->setupFor("s1");
    bus->post(BusEvent::kShipDropped, {{"shipId", std::string("s2")}});
    bus->post(BusEvent::kBagItemDropped, {{"itemId", std::string("s1")}});
    flush();
    EXPECT_TRUE(window->isOpen());
    // Changes the ship in place through the reference from addShip; the window picks up 60 when
    // the state event makes it read the ship again.
    ship.setDurability(60);
    bus->post(BusEvent::kShipStateChanged, {{"shipId", std::string("s1")}, {"arrival", false}});
    flush();
    EXPECT_EQ(window->getDurability()->getCurrent(), 60);
    // The ship is not taken out of the dock here, so the event alone is what closes the window.
    bus->post(BusEvent::kShipDropped, {{"shipId", std::string("s1")}});
    flush();
    EXPECT_FALSE(window->isOpen());
    // Closed: no longer listening.
    bus->post(BusEvent::kShipInfo, {{"shipId", std::string("s1")}});
    flush();
    EXPECT_FALSE(window->isOpen());
}

// Uses whole pixels, as the window does: a screen 1024 wide and a window 701 wide leave 323, which
// gives a left edge of 161.
TEST_F(RepairWindow, OpensCentredOnTheScreen) {
    const ItemData item = bagItem("i1", kArmour, 3);
    window->setup(item, 0);
    const cocos2d::CCSize screen = MainGUI::screenSize();
    EXPECT_EQ(window->getLeft(), (static_cast<int>(screen.width) - window->getWidth()) / 2);
    EXPECT_EQ(window->getBottom(), (static_cast<int>(screen.height) - window->getHeight()) / 2);
}

}  // namespace
}  // namespace qm::test
