// The shipyard's rows and panels against the double's --dock --kit=shipyard at the port "Гавань",
// made on the running main screen as the shipyard window makes them: "Чайка"'s list item and top
// panel with its starting buff until the double expires it, "Буревестник" sped up, "Чайка"
// repaired and sped up, "Кайра" summoned and dismantled for its refund, the ship buffs window,
// and a member refused the speed-up on the client. Each step waits for the double's "cmd ... ok".

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/bank/GUIRepairWindow.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/GUIShipBuffs.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/Bag.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace ship_panels_e2e {
namespace {

namespace dc = qm::devcontent;

class ShipPanelsEndToEnd : public EndToEndOnLocation {
protected:
    ShipPanelsEndToEnd() : EndToEndOnLocation("ship_panels", "shippanels_") {}
    std::vector<std::string> extraServerArguments() const override {
        return {"--dock", "--clan_role=leader", "--kit=shipyard"};
    }
    // The starting buff's 90 s (and the repair's 150 s) pass ten times sooner; the buff still
    // holds when the first panel is read, a few seconds after the dock was made.
    int clockScale() const override { return 10; }

    const DockVO& dock() const { return user()->getDock(); }
    const ShipVO* ship(const std::string& id) const { return dock().findShip(id); }
    int okLines(const std::string& cmd) const {
        int n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " seq ", 0) == 0 && line.find(" ok") != std::string::npos) ++n;
        return n;
    }
    void walkToThePort() {
        clickLinkButton(dc::portLinkId(dc::kAreaCount));
        ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kDockAreaId && shows(dc::kDockAreaId); }))
            << testing::PrintToString(server.lines());
    }
    /// The top panel as the ship page fills it.
    std::shared_ptr<GUIShipTopPanel> topPanel(const std::string& shipId) {
        auto panel = std::make_shared<GUIShipTopPanel>(470);
        panel->init();
        panel->reset();
        panel->setShipId(shipId);
        panel->refresh();
        panel->listenShipEvents();
        panel->setPosition(630, 60, GUIWidget::kAlignDefault);
        gui()->addChild(panel, 40);
        return panel;
    }
    std::shared_ptr<GUIShipItem> item(const std::string& shipId) {
        auto row = std::make_shared<GUIShipItem>(shipId, 600);
        row->init();
        row->setHeight(150);
        row->setPosition(20, 60, GUIWidget::kAlignDefault);
        gui()->addChild(row, 40);
        return row;
    }
    void press(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    /// Runs the action of the last alert's button of that text.
    void answer(const std::string& text) {
        // The button closes the alert, then runs its action.
        if (const auto& alert = gui()->getAlert()) alert->close();
        for (const GUIAlertButtonWithTag& button : lastButtons)
            if (button.text == text && button.callback) return button.callback();
        ADD_FAILURE() << "no button " << text;
    }
    /// Speeds the ship's work up through its top panel: "Ускорить", then "Да".
    void speedUp(GUIShipTopPanel& panel) {
        const auto& busy = panel.getBusyPanel();
        ASSERT_TRUE(busy->isOpen());
        ASSERT_FALSE(busy->getSpeedUpButton()->isHidden());
        alerts.clear();
        const int before = okLines("leaveShipState");
        press(busy->getSpeedUpButton());
        ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
        EXPECT_EQ(alerts[0], "Ускорить: Уверены, что хотите ускорить действие? Вы потратите свои собственные деньги.");
        alerts.clear();
        answer("Да");
        ASSERT_TRUE(stepsUntil([&] { return okLines("leaveShipState") == before + 1; }))
            << testing::PrintToString(server.lines());
    }
    int bagUnits(int itemTplId) const { return user()->getBag().countByTemplate(itemTplId, "bag"); }

};

TEST_F(ShipPanelsEndToEnd, RowsAndPanelsRepairSpeedUpSummonAndDismantle) {
    enterAsNewPlayer("shippanels@example.org", "ship-pass-29", "Боцман");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return ship("s1") != nullptr && user()->getReal() == dc::kStartRealMoney; }));
    walkToThePort();
    if (HasFatalFailure()) return;

    // 1. "Чайка" at the berth: its item and its top panel, whose strip holds the starting buff.
    auto seagull = item("s1");
    EXPECT_EQ(seagull->getTitleLabel()->getStoredText(), "Чайка");
    EXPECT_EQ(seagull->getCapacityLabel()->getStoredText(),
              "Вместимость: " + std::to_string(ship("s1")->getMaxTeamSize()));
    EXPECT_EQ(seagull->getStatusLabel()->getStoredText(), std::string("Статус: У причала\nЛокация: «") +
                                                              dc::kPortAreaTitle + "»");
    EXPECT_EQ(seagull->getDurabilityLabel()->getStoredText(), "Состояние: 45/60");
    EXPECT_EQ(seagull->getStickerPath(), "static/data/gui/seadock/sticker_anchor.png");
    auto top = topPanel("s1");
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 45/60");
    EXPECT_EQ(top->getStateBar()->getPercent(), 75);
    // Read once the strip holds it, not on the panel's first frame (on a busy machine the strip
    // was once seen empty there); a buff the strip drops for good still fails.
    ASSERT_TRUE(stepsUntil([&] { return top->getBuffsPanel()->getBuffFrame()->getBuffCount() == 1; }))
        << top->getBuffsPanel()->getBuffFrame()->getBuffCount();
    EXPECT_EQ(top->getBuffsPanel()->getBuffFrame()->getBuffs().begin()->second.getItemTplId(),
              dc::kShipFairWindItemTpl);
    for (int i = 0; i < 5; ++i) step();
    shoot("1_seagull");
    gui()->removeChild(top, true);

    // 2. "Буревестник" builds for an hour: one real ends it, and the double takes its own price.
    auto petrel = topPanel("s2");
    EXPECT_EQ(petrel->getBusyPanel()->getStateLabel()->getStoredText(), "Строительство закончится через");
    EXPECT_FALSE(petrel->getBusyPanel()->getTimeLabel()->getStoredText().empty());
    EXPECT_EQ(ship("s2")->getSpeedupPrice(), 1);
    for (int i = 0; i < 3; ++i) step();
    shoot("2_petrel_busy");
    const int real = user()->getReal();
    speedUp(*petrel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return ship("s2")->isIdle() && user()->getReal() == real - 1; }));
    ASSERT_TRUE(stepsUntil([&] { return !petrel->getBusyPanel()->isOpen(); }));
    gui()->removeChild(petrel, true);

    // 3. "Чайка" repaired as the repair window sends it: its busy panel and the dock's count down;
    // a speed-up ends the repair at 60/60.
    top = topPanel("s1");
    auto dockPanel = std::make_shared<GUIDockBusyPanel>();
    dockPanel->init();
    dockPanel->setPosition(20, 700, GUIWidget::kAlignDefault);
    gui()->addChild(dockPanel, 40);
    const int money = user()->getMoney();
    ScriptClient::startShipRepairing("s1");
    ASSERT_TRUE(stepsUntil([&] { return okLines("startShipRepairing") == 1 && ship("s1")->isRepairing(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - 15 * 2 && !dockPanel->isHidden(); }));
    EXPECT_EQ(top->getBusyPanel()->getStateLabel()->getStoredText(), "Ремонт закончится через");
    EXPECT_FALSE(dockPanel->getTimeLabel()->getStoredText().empty());
    auto firstLabel = std::dynamic_pointer_cast<GUILabel>(dockPanel->getChildren().front());
    ASSERT_TRUE(firstLabel);
    EXPECT_EQ(firstLabel->getStoredText(), "Причал занят: ");
    const std::string shownAt = top->getBusyPanel()->getTimeLabel()->getStoredText();
    ASSERT_TRUE(stepsUntil([&] { return top->getBusyPanel()->getTimeLabel()->getStoredText() != shownAt; }))
        << "the repair counts down";
    for (int i = 0; i < 3; ++i) step();
    shoot("3_repairing");
    speedUp(*top);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return ship("s1")->isIdle() && ship("s1")->getDurability() == 60; }));
    ASSERT_TRUE(stepsUntil([&] { return top->getStateLabel()->getStoredText() == "Состояние: 60/60"; }));
    ASSERT_TRUE(stepsUntil([&] { return dockPanel->isHidden(); }));
    EXPECT_EQ(user()->getReal(), real - 2);
    gui()->removeChild(dockPanel, true);

    // 4. "Кайра" away: "Призвать" for the summon price, sent unasked; the ship comes to the port.
    auto kaira = item("s4");
    auto kairaTop = topPanel("s4");
    ASSERT_FALSE(kairaTop->getSummonButton()->isHidden());
    EXPECT_EQ(dc::kShipSummonPrice, 300);
    alerts.clear();
    const int beforeSummon = user()->getMoney();
    press(kairaTop->getSummonButton());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    ASSERT_TRUE(stepsUntil([&] { return okLines("summonShip") == 1 && ship("s4")->isAtDock(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return kairaTop->getSummonButton()->isHidden(); }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == beforeSummon - dc::kShipSummonPrice; }));
    EXPECT_NE(kaira->getStatusLabel()->getStoredText().find(std::string("«") + dc::kPortAreaTitle + "»"),
              std::string::npos)
        << kaira->getStatusLabel()->getStoredText();
    gui()->removeChild(kairaTop, true);

    // 5. Dismantling "Кайра": the question lists the refund; "Да" sends "dropShip"; the ship goes
    // and the bag holds the returned pieces.
    const int planks = bagUnits(dc::kShipPlankItemTpl);
    const int canvas = bagUnits(dc::kShipCanvasItemTpl);
    kaira->setSelected(true);
    alerts.clear();
    press(kaira->getCloseButton());
    ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(alerts[0], std::string("Кайра: Вы уверены, что хотите разобрать корабль?\n \nВам будут возвращены "
                                     "ресурсы: \n{item ") +
                             std::to_string(dc::kShipPlankItemTpl) + "}{sys x1, 0x49331a}, {item " +
                             std::to_string(dc::kShipCanvasItemTpl) + "}{sys x1, 0x49331a}");
    alerts.clear();
    answer("Да");
    ASSERT_TRUE(stepsUntil([&] { return okLines("dropShip") == 1 && ship("s4") == nullptr; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        return bagUnits(dc::kShipPlankItemTpl) == planks + 1 && bagUnits(dc::kShipCanvasItemTpl) == canvas + 1;
    }));
    gui()->removeChild(kaira, true);

    // 6. The ship buffs window: only the available block, its two kinds, the storm wind red.
    ASSERT_TRUE(gui()->openModule("shipBuffsWindow", {}));
    auto buffs = window<GUIShipBuffs>("shipBuffsWindow");
    ASSERT_TRUE(buffs);
    ASSERT_TRUE(stepsUntil([&] { return buffs->isOpen(); }));
    EXPECT_TRUE(buffs->getActiveBlock()->isHidden());
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<GUIShipBuffsLine>> shown;
    for (const auto& child : buffs->getAvailablePanel()->getChildren())
        if (auto line = std::dynamic_pointer_cast<GUIShipBuffsLine>(child)) shown.push_back(line);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
    for (const auto& line : shown) {
        std::string text = line->getTitleLabel()->getStoredText() + ":";
        for (const auto& c : line->getRow()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUICell>(c)) {
                auto overlay = cell->getOverlay();
                const bool red = overlay && overlay->isVisible() && overlay->getColor().g == 0;
                text += " " + std::to_string(cell->getItemId()) + "x" + std::to_string(cell->getCount()) +
                        (red ? "r" : "");
            }
        lines.push_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         std::string(dc::kShipWindKindTitle) + ": " + std::to_string(dc::kShipFairWindItemTpl) +
                             "x0 " + std::to_string(dc::kShipStormWindItemTpl) + "x0r",
                         std::string(dc::kShipHullKindTitle) + ": " + std::to_string(dc::kShipTarItemTpl) + "x1"}));
    for (int i = 0; i < 5; ++i) step();
    shoot("6_ship_buffs");
    buffs->close();

    // 1, continued. The double's timer ends the starting buff 90 s (by the quick clock 9 s) after
    // the dock was made.
    top->reset();
    top->setShipId("s1");
    top->refresh();
    if (top->getBuffsPanel()->getBuffFrame()->getBuffCount() == 1)
        ASSERT_TRUE(stepsUntil([&] { return top->getBuffsPanel()->getBuffFrame()->getBuffCount() == 0; },
                               std::chrono::seconds(120)));
    EXPECT_TRUE(ship("s1")->getBuffs().empty());
    EXPECT_FALSE(serverLines("ship buffs expired").empty()) << testing::PrintToString(server.lines());
    gui()->removeChild(seagull, true);
    gui()->removeChild(top, true);
    expectNoAlertAndNoErrorReply();
}

class ShipPanelsMemberEndToEnd : public ShipPanelsEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--dock", "--clan_role=member"}; }
};

TEST_F(ShipPanelsMemberEndToEnd, AMemberIsRefusedTheSpeedUpAndNothingIsSent) {
    enterAsNewPlayer("shippanelsmember@example.org", "ship-pass-30", "Юнга");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && ship("s2") != nullptr; }));
    walkToThePort();
    if (HasFatalFailure()) return;
    auto petrel = topPanel("s2");
    const std::size_t before = answeredCommandCount();
    alerts.clear();
    press(petrel->getBusyPanel()->getSpeedUpButton());
    EXPECT_EQ(alerts, (std::vector<std::string>{"Ускорить: Ускорение невозможно. У Вас недостаточно прав."}));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(answeredCommandCount(), before) << testing::PrintToString(commands());
    EXPECT_EQ(okLines("leaveShipState"), 0);
    gui()->removeChild(petrel, true);
}

// The repair window in ship mode, as the top panel's repair button opens it: "Чайка"'s 15 missing
// points at its template's price, and "Ремонт" repairing it at the double for the double's price.
TEST_F(ShipPanelsEndToEnd, TheRepairWindowRepairsTheShipForTheDoublesPrice) {
    enterAsNewPlayer("shiprepair@example.org", "ship-pass-31", "Плотник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && ship("s1") != nullptr; }));
    walkToThePort();
    if (HasFatalFailure()) return;
    ASSERT_EQ(ship("s1")->getDurability(), 45);
    gui()->openRepairWindowFor("s1");
    auto repair = window<GUIRepairWindow>("repairWindow");
    ASSERT_TRUE(repair);
    ASSERT_TRUE(stepsUntil([&] { return repair->isOpen(); }));
    EXPECT_EQ(repair->getShipId(), "s1");
    const dc::ShipTplRepairFacts* facts = dc::shipTplRepairs(1);
    ASSERT_TRUE(facts);
    EXPECT_EQ(repair->getRepairCost(), 15 * facts->pricePerPoint);
    ASSERT_TRUE(repair->getCostView());
    EXPECT_FALSE(repair->getCostView()->getText().empty());
    const int money = user()->getMoney();
    alerts.clear();
    press(repair->getRepairButton());
    ASSERT_TRUE(stepsUntil([&] { return okLines("startShipRepairing") == 1 && ship("s1")->isRepairing(); }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(stepsUntil([&] { return user()->getMoney() == money - 15 * facts->pricePerPoint; }))
        << user()->getMoney();
    EXPECT_FALSE(repair->isOpen());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace ship_panels_e2e
}  // namespace qm::test
