// The shipyard against the double's --dock: the leader walks to the port, where the creation
// list shows the frigate held back by the clan level and the sloop by its materials; the planks
// and canvas bought at the store clear that line, "Построить" opens the naming window and the
// double builds the sloop (the dock constructing beside the new ship); "Чайка" is renamed in the
// rename window for the rename price, and a second build is refused while the dock works. A
// fresh double upgrades "Чайка" from the list's one upgrade row; a member is refused every build
// on the client. Each step waits for the double's "cmd ... ok" line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipInfo.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace ship_building_e2e {
namespace {

namespace dc = qm::devcontent;

class ShipBuildingEndToEnd : public EndToEndOnLocation {
protected:
    ShipBuildingEndToEnd() : EndToEndOnLocation("shipbuilding", "shipbuilding_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--dock", "--clan_role=leader"}; }
    const DockVO& dock() const { return user()->getDock(); }
    /// The double's lines of the command that went through ("cmd NAME seq ... ok").
    int okLines(const std::string& cmd) const {
        int n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " seq ", 0) == 0 && line.find(" ok") != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> refusals() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) out.push_back(line);
        return out;
    }
    const ShipVO* shipTitled(const std::string& title) const {
        for (const auto& [id, ship] : dock().getShips())
            if (ship.getTitle() == title) return &ship;
        return nullptr;
    }
    /// The walk from "Туманная гавань" to the port "Гавань", the dock's location.
    void walkToThePort() {
        static_assert(dc::areaLinkFacts(dc::portLinkId(dc::kAreaCount)).toId == dc::kDockAreaId, "the way to the port");
        clickLinkButton(dc::portLinkId(dc::kAreaCount));
        ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::kDockAreaId && shows(dc::kDockAreaId); }))
            << testing::PrintToString(server.lines());
    }
    /// The creation list as the shipyard window makes it, on the running main screen.
    std::shared_ptr<GUICreateShipFrame> creationFrame() {
        auto frame = std::make_shared<GUICreateShipFrame>(700, 500);
        frame->init();
        gui()->addChild(frame, 50.f, 0);
        return frame;
    }
    /// The rows top to bottom (the list stacks from the bottom).
    static std::vector<std::shared_ptr<GUIConstructShipItem>> rowsOf(GUICreateShipFrame& frame) {
        frame.getList()->updateLayout();
        std::vector<std::shared_ptr<GUIConstructShipItem>> rows;
        for (int i = 0; i < frame.getList()->getItemCount(); ++i)
            rows.push_back(std::dynamic_pointer_cast<GUIConstructShipItem>(frame.getList()->getItemAt(i)));
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        return rows;
    }
    static std::string errorOf(const GUIConstructShipItem& row) {
        return row.getRequirements() ? row.getRequirements()->getText() : std::string("(none)");
    }
    /// "item:have/required" of the row's ingredient cells.
    std::string countsOf(const GUIConstructShipItem& row) const {
        std::string out;
        for (const auto& cell : row.getIngredientCells())
            out += std::to_string(cell->getItemId()) + ":" + std::to_string(cell->getCount()) + "/" +
                   std::to_string(cell->getRequiredCount()) + " bag " +
                   std::to_string(user()->getBag().countByTemplate(cell->getItemId(), "bag")) + "; ";
        return out;
    }
    /// A click of the row's button, through the button's target.
    void press(const GUIConstructShipItem& row) {
        ASSERT_TRUE(row.getActionButton());
        row.getActionButton()->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        for (int i = 0; i < 3; ++i) step();
    }
    void buy(std::vector<ProcessStoreItem> items) {
        const int before = okLines("processStore");
        ScriptClient::processStore(dc::kShopNpcId, "", 0, std::move(items));
        ASSERT_TRUE(stepsUntil([&] { return okLines("processStore") == before + 1; }))
            << testing::PrintToString(server.lines());
    }
};

TEST_F(ShipBuildingEndToEnd, ASloopIsBuiltFromBoughtMaterialsNamedAndRenamedThroughTheWindows) {
    enterAsNewPlayer("shipbuilding@example.org", "ship-pass-72", "Корабел");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") != nullptr; }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == dc::kStartRealMoney; }));

    // 1. At the port the creation list shows the frigate first, held back by the clan level,
    // then the sloop, short of its materials.
    walkToThePort();
    if (HasFatalFailure()) return;
    auto frame = creationFrame();
    frame->fill("");
    auto rows = rowsOf(*frame);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getTitleLabel()->getStoredText(), dc::kShipTpls[dc::kFrigateTplId - 1].title);
    EXPECT_EQ(errorOf(*rows[0]), "Чтобы построить этот корабль ваш клан должен достигнуть 5 уровня");
    EXPECT_EQ(rows[1]->getTitleLabel()->getStoredText(), dc::kShipTpls[0].title);
    EXPECT_EQ(errorOf(*rows[1]), "Недостаточно ресурсов");

    // The materials from the store; the double takes their price and the line clears.
    const int money = user()->getMoney();
    buy({ProcessStoreItem(dc::kShipPlankOfferId, 1, ""), ProcessStoreItem(dc::kShipCanvasOfferId, 1, "")});
    if (HasFatalFailure()) return;
    const int materials = dc::kShopOffers[dc::kShipPlankOfferId - 1].price + dc::kShopOffers[dc::kShipCanvasOfferId - 1].price;
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - materials; }));
    ASSERT_TRUE(stepsUntil([&] { return errorOf(*rows[1]).empty(); })) << errorOf(*rows[1]);
    EXPECT_EQ(errorOf(*rows[0]), "Чтобы построить этот корабль ваш клан должен достигнуть 5 уровня");

    // 2. "Построить" opens the naming window and sends nothing; a three-letter name stays on the
    // client, four letters build.
    auto window = this->window<GUIShipRenameWindow>("shipRenameWindow");
    ASSERT_TRUE(window);
    const std::size_t before = answeredCommandCount();
    press(*rows[1]);
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen(); }));
    EXPECT_EQ(answeredCommandCount(), before) << testing::PrintToString(commands());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    ASSERT_TRUE(window->getNameEdit());
    window->getNameEdit()->setWideText(u"Бри");
    EXPECT_FALSE(window->submit());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(okLines("startShipBuilding"), 0);
    window->getNameEdit()->setWideText(u"Бриг");
    ASSERT_TRUE(window->submit());
    ASSERT_TRUE(stepsUntil([&] { return okLines("startShipBuilding") == 1; })) << testing::PrintToString(server.lines());
    const ShipVO* built = nullptr;
    ASSERT_TRUE(stepsUntil([&] { return (built = shipTitled("Бриг")) != nullptr; }));
    EXPECT_EQ(built->getState(), dc::kShipConstructingState);
    EXPECT_EQ(built->getShipTplId(), 1) << "the naming window builds the row's template";
    ASSERT_TRUE(stepsUntil([&] { return dock().getState() == dc::kDockConstructingState; }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - materials - dc::kShipTplDocks[0].price; }));
    EXPECT_EQ(dock().findShip(built->getId()), built);
    window->close();

    // 3. The rename window on "Чайка" (the new ship is still being built): the real money of the
    // rename price goes.
    gui()->openShipRenameWindow("s1");
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen(); }));
    EXPECT_EQ(window->getInitialName(), u"Чайка");
    window->getNameEdit()->setWideText(u"Бригантина");
    ASSERT_TRUE(window->submit());
    ASSERT_TRUE(stepsUntil([&] { return okLines("renameShip") == 1; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] {
        const ShipVO* ship = dock().findShip("s1");
        return ship && ship->getTitle() == "Бригантина";
    }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == dc::kStartRealMoney - dc::kShipRenamePrice; }));
    window->close();
    // The ship information names it after the template, with the new name in double quotes.
    auto info = this->window<GUIShipInfo>("shipInfoWindow");
    ASSERT_TRUE(info);
    gui()->openShipInfo(1, "s1");
    ASSERT_TRUE(stepsUntil([&] { return info->isOpen(); }));
    EXPECT_EQ(info->getTitleLabel()->getStoredText(), "ШХУНА \"БРИГАНТИНА\"") << "the title's caption is upper case";
    info->close();

    // 4. While the dock builds, the double refuses the next build and changes nothing.
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    ScriptClient::startShipBuilding(1, "Баркас");
    ASSERT_TRUE(stepsUntil([&] { return !refusals().empty(); }));
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_EQ(refusals()[0].rfind("cmd startShipBuilding ", 0), 0u) << refusals()[0];
    ASSERT_TRUE(stepsUntil([&] {
        for (const std::string& alert : alerts)
            if (alert.find("Док занят") != std::string::npos) return true;
        return false;
    })) << testing::PrintToString(alerts);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(shipTitled("Баркас"), nullptr);
    EXPECT_EQ(user()->getMoney(), money - materials - dc::kShipTplDocks[0].price);
    gui()->removeChild(frame, true);
}

TEST_F(ShipBuildingEndToEnd, ChaikaIsUpgradedFromItsOneUpgradeRowAndTheBusyDockRefusesABuild) {
    enterAsNewPlayer("shipupgrade@example.org", "ship-pass-73", "Мастер");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") != nullptr; }));
    EXPECT_EQ(dock().findShip("s1")->getDurability(), 45);

    walkToThePort();
    if (HasFatalFailure()) return;
    // The upgrade's materials from the store: planks and grape shot for game money, fire shot
    // for real money.
    std::vector<ProcessStoreItem> materials;
    for (const dc::ShipIngredientFacts& need : dc::kShipIngredients) {
        if (need.shipTplId != 2) continue;
        const int offer = need.itemTplId == dc::kShipPlankItemTpl      ? dc::kShipPlankOfferId
                          : need.itemTplId == dc::kSeaGrapeShotItemTpl ? dc::kSeaGrapeShotOfferId
                                                                       : dc::kSeaFireShotOfferId;
        ASSERT_EQ(dc::kShopOffers[offer - 1].itemTplId, need.itemTplId);
        materials.emplace_back(offer, need.amount, "");
    }
    buy(std::move(materials));
    if (HasFatalFailure()) return;

    // 4. The list for "Чайка": its one upgrade, to template 2, with the old ship's cell.
    auto frame = creationFrame();
    frame->fill("s1");
    auto rows = rowsOf(*frame);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]->isUpgrading());
    EXPECT_TRUE(rows[0]->getFromCell());
    EXPECT_EQ(rows[0]->getTitleLabel()->getStoredText(), "Чайка");
    ASSERT_TRUE(stepsUntil([&] { return errorOf(*rows[0]).empty(); })) << errorOf(*rows[0]) << " " << countsOf(*rows[0]);
    const int money = user()->getMoney();

    // "Улучшить" sends the upgrade: the dock turns busy with "Чайка" parked, the ship constructing.
    press(*rows[0]);
    ASSERT_TRUE(stepsUntil([&] { return okLines("startShipUpgrading") == 1; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return dock().getState() == dc::kDockBusyState && dock().getParkedShipId() == "s1"; }));
    ASSERT_TRUE(stepsUntil([&] {
        const ShipVO* ship = dock().findShip("s1");
        return ship && ship->getState() == dc::kShipConstructingState;
    }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - dc::kShipTplDocks[1].price; }));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());

    // A build sent now is refused: the dock works.
    ScriptClient::startShipBuilding(1, "Баркас");
    ASSERT_TRUE(stepsUntil([&] { return !refusals().empty(); }));
    ASSERT_EQ(refusals().size(), 1u) << testing::PrintToString(refusals());
    EXPECT_EQ(refusals()[0].rfind("cmd startShipBuilding ", 0), 0u) << refusals()[0];
    ASSERT_TRUE(stepsUntil([&] {
        return std::any_of(alerts.begin(), alerts.end(), [](const std::string& a) { return a.find("Док занят") != std::string::npos; });
    })) << testing::PrintToString(alerts);
    // And the row now names the busy dock.
    ASSERT_TRUE(stepsUntil([&] { return !errorOf(*rows[0]).empty(); }));
    gui()->removeChild(frame, true);
}

class ShipBuildingMemberEndToEnd : public ShipBuildingEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--dock", "--clan_role=member"}; }
};

TEST_F(ShipBuildingMemberEndToEnd, AMemberWithoutTheRightIsRefusedOnTheClientAndNothingIsSent) {
    enterAsNewPlayer("shipmember@example.org", "ship-pass-74", "Матрос");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") != nullptr; }));
    walkToThePort();
    if (HasFatalFailure()) return;

    // 5. Every row reads the missing right; the sloop's button shows it in the alert "Верфь".
    auto frame = creationFrame();
    frame->fill("");
    auto rows = rowsOf(*frame);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) EXPECT_EQ(errorOf(*row), "У Вас недостаточно прав");
    const std::size_t before = answeredCommandCount();
    press(*rows[1]);
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Верфь: У Вас недостаточно прав"}));
    auto window = this->window<GUIShipRenameWindow>("shipRenameWindow");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isOpen());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(answeredCommandCount(), before) << testing::PrintToString(commands());
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    gui()->removeChild(frame, true);
}

}  // namespace
}  // namespace ship_building_e2e
}  // namespace qm::test
