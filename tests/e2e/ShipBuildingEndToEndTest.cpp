// The shipyard against the double's --dock --clan_role=leader: the planks and canvas bought at
// the store, a sloop named in the naming window and built by the double (the dock constructing
// beside the new ship), "Чайка" renamed in the rename window for the rename price, and a second
// build refused while the dock works. Each step waits for the double's "cmd ... ok" line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/DockFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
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
};

TEST_F(ShipBuildingEndToEnd, ASloopIsBuiltFromBoughtMaterialsNamedAndRenamedThroughTheWindows) {
    enterAsNewPlayer("shipbuilding@example.org", "ship-pass-72", "Корабел");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") != nullptr; }));
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == dc::kStartRealMoney; }));

    // 1. The materials from the store; the double takes their price.
    const int money = user()->getMoney();
    ScriptClient::processStore(dc::kShopNpcId, "", 0,
                               {ProcessStoreItem(dc::kShipPlankOfferId, 1, ""), ProcessStoreItem(dc::kShipCanvasOfferId, 1, "")});
    ASSERT_TRUE(stepsUntil([&] { return okLines("processStore") == 1; })) << testing::PrintToString(server.lines());
    const int materials = dc::kShopOffers[dc::kShipPlankOfferId - 1].price + dc::kShopOffers[dc::kShipCanvasOfferId - 1].price;
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == money - materials; }));

    // 2. The naming window: a three-letter name stays on the client, four letters build.
    auto window = this->window<GUIShipRenameWindow>("shipRenameWindow");
    ASSERT_TRUE(window);
    gui()->openShipRenameWindowWithName(1);
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen(); }));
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

    // 4. While the dock builds, the double refuses the next build and changes nothing.
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    const int before = user()->getMoney();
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
    EXPECT_EQ(user()->getMoney(), before);
}

}  // namespace
}  // namespace qm::test
