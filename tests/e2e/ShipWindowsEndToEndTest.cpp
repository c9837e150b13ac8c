// The ship windows against the double's --dock --sea_sighting: the two ships in sight listed by
// the detected ships window and attacked one by one until it closes, and a ship renamed for the
// rename price, the second rename refused for want of real money.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/sea/GUIDetectedShipsWindow.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

class ShipWindowsEndToEnd : public EndToEndOnLocation {
protected:
    ShipWindowsEndToEnd() : EndToEndOnLocation("shipwindows", "shipwindows_") {}
    std::vector<std::string> extraServerArguments() const override {
        return {"--dock", "--sea_sighting", "--clan_role=leader"};
    }
    const DockVO& dock() const { return user()->getDock(); }
    bool logged(const std::string& prefix, const std::string& suffix) const {
        for (const std::string& line : server.lines())
            if (line.find(prefix) != std::string::npos && line.size() >= suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }
    std::vector<std::string> refusals() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(ShipWindowsEndToEnd, ShipsInSightAreAttackedAndAShipIsRenamedOnce) {
    enterAsNewPlayer("shipwindows@example.org", "ship-pass-27", "Боцман");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. Two ships in sight; the window lists them and follows the attacks until it closes.
    ASSERT_TRUE(stepsUntil([&] { return dock().getDetectedShips().size() == 2; }))
        << testing::PrintToString(server.lines());
    Model::getInstance()->post(BusEvent::kOpenModule, EventParams{{"module", std::string("detectShipsWindow")}});
    const auto window = this->window<GUIDetectedShipsWindow>("detectShipsWindow");
    ASSERT_TRUE(window);
    ASSERT_TRUE(stepsUntil([&] { return window->isOpen(); }));
    ASSERT_EQ(window->getList()->getItemCount(), 2);
    for (int i = 0; i < 40; ++i) step();
    shoot("1_ships_in_sight");
    auto first = std::dynamic_pointer_cast<GUIDetectedShipUnit>(window->getList()->findItemByTag(101));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->getAttackButton());
    first->onWidgetEvent(first->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return dock().getDetectedShips().size() == 1; }));
    EXPECT_TRUE(logged("attackShip ", " 101"));
    ASSERT_TRUE(stepsUntil([&] { return window->getList()->getItemCount() == 1; }));
    EXPECT_TRUE(window->isOpen());
    auto second = std::dynamic_pointer_cast<GUIDetectedShipUnit>(window->getList()->findItemByTag(102));
    ASSERT_TRUE(second);
    second->onWidgetEvent(second->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return !window->isOpen(); }));
    EXPECT_TRUE(dock().getDetectedShips().empty());

    // 2. The rename: affordable with the start's real money, renamed, then refused.
    auto rename = this->window<GUIShipRenameWindow>("shipRenameWindow");
    ASSERT_TRUE(rename);
    rename->setShipId("s1");
    rename->setTemplateId(0);
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == dc::kStartRealMoney; }));
    EXPECT_TRUE(rename->canAfford());
    ScriptClient::renameShip("s1", "Ласточка");
    ASSERT_TRUE(stepsUntil([&] { return dock().findShip("s1") && dock().findShip("s1")->getTitle() == "Ласточка"; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return user()->getReal() == 0; }));
    EXPECT_FALSE(rename->canAfford());
    EXPECT_TRUE(refusals().empty()) << testing::PrintToString(refusals());
    ScriptClient::renameShip("s1", "Чайка-2");
    ASSERT_TRUE(stepsUntil([&] { return !refusals().empty(); }));
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_EQ(refusals()[0].rfind("cmd renameShip ", 0), 0u) << refusals()[0];
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(dock().findShip("s1")->getTitle(), "Ласточка");
    // No alert but the refusal's.
    for (const std::string& alert : alerts) EXPECT_NE(alert.find("Недостаточно денег"), std::string::npos) << alert;
}

}  // namespace
}  // namespace qm::test
