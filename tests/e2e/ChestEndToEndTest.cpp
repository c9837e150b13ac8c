// The chest window against the development server: the tavern room's link opens it with the bag
// side and the free room's offer; renting starts the countdown and takes the game money; two of
// a stack go into the room and one comes back; buying keeps the room; the world map's chest
// entry shows the room read-only; after a restart the room is still bought and holds its item.
// A clan member deposits reals into the clan's treasury, which the double keeps; a member
// without the right to take clan property offered "Забрать" is refused by the double and told so.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIMoney.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIChestBag.h"
#include "modules/inventory/GUIChestPanel.h"
#include "modules/inventory/GUIClanChestPanel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace chest_e2e {

namespace dc = qm::devcontent;

class ChestEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--real_money=5000"}; }
    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    static std::shared_ptr<GUIChest> chest() {
        auto g = gui();
        return g ? std::dynamic_pointer_cast<GUIChest>(g->findChildByName("chest", true, false)) : nullptr;
    }
    /// The location's link of the house, used as its button does.
    void useHouseLink(int houseId) {
        auto area = gui()->getAreaMap();
        ASSERT_TRUE(area);
        core::Amf params(core::AmfKind::Array);
        ASSERT_TRUE(area->runAction(dc::houseLinkId(houseId, dc::kAreaCount), params));
        ASSERT_TRUE(ticksUntil([houseId] { return chest() && chest()->isOpen() && chest()->getHouseId() == houseId; }));
    }
    void expectNoFaults() {
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        for (const std::string& line : server.lines()) {
            EXPECT_EQ(line.find("fault"), std::string::npos) << line;
            if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        }
    }
};

TEST_F(ChestEndToEnd, ARoomIsRentedFilledBoughtViewedAndKeptOverARestart) {
    enterAsNewPlayer("chest@example.org", "chest-pass-26", "Постоялец");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    const int uid = user->getId();

    // 1. The tavern room: the bag side and the free room's offer; its grid ignores clicks.
    useHouseLink(dc::kRoomHouseId);
    if (HasFatalFailure()) return;
    auto window = chest();
    ASSERT_TRUE(window->getBag() && window->getRoomPanel());
    auto room = window->getRoomPanel();
    EXPECT_TRUE(room->getBuyButton()->isVisible());
    EXPECT_TRUE(room->getRentButton()->isVisible());
    EXPECT_FALSE(room->getCells()->isInteractive());
    EXPECT_NE(room->getStatusText().find("арендовать 25 ячеек на 7 д."), std::string::npos) << room->getStatusText();

    // 2. "Арендовать": the countdown from 7 days, only "Выкупить", 100 game money less.
    const int money = user->getMoney();
    room->onWidgetEvent(room->getRentButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(ticksUntil([&] { return chest()->getRoomPanel()->getRentEnd() > 0; }));
    room = chest()->getRoomPanel();
    EXPECT_NE(room->getStatusText().find("Аренда заканчивается через 6 д."), std::string::npos)
        << room->getStatusText();
    EXPECT_FALSE(room->getRentButton()->isVisible());
    EXPECT_TRUE(room->getBuyButton()->isVisible());
    EXPECT_EQ(user->getMoney(), money - 100);

    // 3. Two units of a bag stack into the room, 4. one back.
    std::string stackId;
    int stackCount = 0;
    for (const auto& [id, item] : user->getBag().getItems())
        if (item.getPlace("bag") >= 2 && item.getPlace("room1") == 0) {
            stackId = id;
            stackCount = item.getPlace("bag");
            break;
        }
    ASSERT_FALSE(stackId.empty());
    const int put = ScriptClient::itemToChest(stackId, 2, dc::kRoomHouseId);
    ASSERT_TRUE(answered("itemToChest", put, true));
    ASSERT_TRUE(ticksUntil([&] { return user->getBag().getItems().at(stackId).getPlace("room1") == 2; }));
    EXPECT_EQ(user->getBag().getItems().at(stackId).getPlace("bag"), stackCount - 2);
    ASSERT_TRUE(ticksUntil([&] { return chest()->getRoomPanel()->getOccupied() == 1; }));
    const int back = ScriptClient::itemToBag(stackId, "room1", 1, dc::kRoomHouseId, false);
    ASSERT_TRUE(answered("itemToBag", back, true));
    ASSERT_TRUE(ticksUntil([&] { return user->getBag().getItems().at(stackId).getPlace("room1") == 1; }));

    // 5. "Выкупить": the room is the player's for good.
    room = chest()->getRoomPanel();
    room->onWidgetEvent(room->getBuyButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(ticksUntil([&] { return chest()->getRoomPanel()->getStatusText() == "Комната выкуплена"; }));

    // 6. The world map's chest entry: read-only, without the bag side.
    EventParams params;
    params["houseId"] = dc::kRoomHouseId;
    Model::getInstance()->post(BusEvent::kHouseChest, params);
    ASSERT_TRUE(ticksUntil([] { return chest()->isOpen() && chest()->isViewOnly(); }));
    EXPECT_FALSE(chest()->getBag());
    EXPECT_EQ(chest()->getRoomPanel()->getCells()->countFilledCells(), 1);
    chest()->close();
    expectNoFaults();

    // 7. A restart of the double and a new entry: the room is bought and holds its item.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--real_money=5000"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain("chest@example.org", "chest-pass-26", uid);
    if (HasFatalFailure()) return;
    user = World::getInstance()->getUserVO();
    EXPECT_EQ(user->getChestRentState(dc::kRoomHouseId, false), 3);
    EXPECT_EQ(user->getBag().getItems().at(stackId).getPlace("room1"), 1);
}

class ClanChestEndToEnd : public ChestEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override {
        return {"--clan_role=member", "--real_money=500"};
    }
};

TEST_F(ClanChestEndToEnd, AMemberDepositsRealsWithinTheMonthsLimit) {
    enterAsNewPlayer("clan@example.org", "clan-pass-26", "Казначей");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_EQ(user->getClanId(), dc::kDevClanId);
    useHouseLink(dc::kClanMainHouseId);
    if (HasFatalFailure()) return;
    auto panel = chest()->getClanPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getModeButtons()->getChildCount(), 2) << "a member: the two deposits";
    EXPECT_NE(panel->getCaptionText().find("Клановая казна:"), std::string::npos);
    const int treasury = user->getClan()->getReal();

    // 8. "1.5" reals: 150 sent, the treasury and the player's reals follow.
    panel->onWidgetEvent(panel.get(), static_cast<int>(ClanChestMode::DepositReal), GUIWidget::kUiClicked,
                         UiEventPoint{});
    panel->getAmount()->getRealField()->setText("1.5");
    panel->onWidgetEvent(panel->getTransferButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(ticksUntil([&] { return user->getClan()->getReal() == treasury + 150; }));
    ASSERT_TRUE(ticksUntil([&] { return user->getReal() == 350; }));
    EXPECT_EQ(chest()->getClanPanel()->getMode(), ClanChestMode::Overview);

    // 12. Past the month's limit: the client's alert, nothing sent.
    panel = chest()->getClanPanel();
    panel->onWidgetEvent(panel.get(), static_cast<int>(ClanChestMode::DepositReal), GUIWidget::kUiClicked,
                         UiEventPoint{});
    panel->getAmount()->getRealField()->setText("2");
    panel->onWidgetEvent(panel->getTransferButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Клановый сундук: На данный момент в клановую казну можно внести {real 150} реалов.");
    alerts.clear();
    expectNoFaults();
}

TEST_F(ClanChestEndToEnd, AMemberWithoutTheRightTakingAnItemIsToldByTheDouble) {
    enterAsNewPlayer("clan-take@example.org", "clan-pass-27", "Ключник");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    useHouseLink(dc::kClanMainHouseId);
    if (HasFatalFailure()) return;
    // A bag stack into the clan chest: a counted stack needs no confirmation.
    std::string stackId;
    for (const auto& [id, item] : user->getBag().getItems())
        if (item.getPlace("bag") >= 2) {
            stackId = id;
            break;
        }
    ASSERT_FALSE(stackId.empty());
    const int put = ScriptClient::itemToChest(stackId, 1, dc::kClanMainHouseId);
    ASSERT_TRUE(answered("itemToChest", put, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([] {
        auto panel = chest() ? chest()->getClanPanel() : nullptr;
        return panel && panel->getCells() && !panel->getCells()->getItems().empty();
    }));
    const ItemData held = chest()->getClanPanel()->getCells()->getItems().front();
    const std::string place = dc::houseFacts(dc::kClanMainHouseId)->chest;

    // Its card offers "Забрать" whatever the rank; the double decides and its refusal is shown.
    gui()->showItemInfo({{"place", place}, {"itemTplId", held.getItemTplId()}, {"itemData", held},
                         {"houseId", dc::kClanMainHouseId}});
    auto card = gui()->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    bool offered = false;
    for (const auto& desc : card->getBarButtons()) offered = offered || (desc.id == "item_fromhouse" && desc.eventId == -125);
    ASSERT_TRUE(offered);
    const int seq = getNextCommandSeq();
    card->onWidgetEvent(card.get(), -125, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(answered("itemToBag", seq, false)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([this] {
        for (const std::string& a : alerts)
            if (a.find("Недостаточно прав") != std::string::npos) return true;
        return false;
    })) << testing::PrintToString(alerts);
}

}  // namespace chest_e2e
}  // namespace qm::test
