// The clan dock against the double's --dock: the new player's four ships with their finish times,
// one ship row per ship counting its timer down on the running main screen beside the dock's busy
// line, the shipyard window opened through the main screen, and the same dock after a new
// sign-in on the restarted double.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUISimpleCell.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/DockVO.h"
#include "user/UserVO.h"

namespace qm::test {
namespace shipyard_e2e {
namespace {

namespace dc = qm::devcontent;

constexpr const char* kDockEmail = "dock@example.org";
constexpr const char* kDockPassword = "dock-pass-26";

class ShipyardEndToEnd : public EndToEndOnLocation {
protected:
    ShipyardEndToEnd() : EndToEndOnLocation("shipyard", "shipyard_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--dock"}; }

    const DockVO& dock() const { return user()->getDock(); }
    std::map<std::string, double> finishTimes() const {
        std::map<std::string, double> out;
        for (const auto& [id, ship] : dock().getShips()) out[id] = ship.getStateFinish();
        return out;
    }
    /// The double refused no command and the client showed no alert.
    void expectNoErrors() const {
        for (const std::string& line : server.lines())
            EXPECT_FALSE(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) << line;
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    }
};

TEST_F(ShipyardEndToEnd, TheDocksRowsCountDownAndTheShipyardOpens) {
    enterAsNewPlayer(kDockEmail, kDockPassword, "Шкипер");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. The dock: four ships with the double's titles and finish times, four of five sections.
    ASSERT_TRUE(stepsUntil([&] { return dock().getShips().size() == 4; })) << testing::PrintToString(server.lines());
    const double now = getServerTime();
    for (const dc::DockShipFacts& facts : dc::kDockShips) {
        SCOPED_TRACE(facts.id);
        const ShipVO* ship = dock().findShip(facts.id);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getTitle(), facts.title);
        EXPECT_EQ(ship->getShipTplId(), facts.shipTplId);
        EXPECT_EQ(ship->getState(), facts.state);
        if (facts.finishAfter > 0) {
            EXPECT_GT(ship->getStateFinish() - now, facts.finishAfter - 120);
            EXPECT_LE(ship->getStateFinish() - now, facts.finishAfter);
        } else {
            EXPECT_EQ(ship->getStateFinish(), 0.0);
        }
    }
    EXPECT_EQ(dock().getUsedSections(), 4);
    EXPECT_EQ(dock().getMaxSections(), dc::kDockSections);
    EXPECT_FALSE(dock().isBusy());
    const auto links = window<GUIAreaLinks>("GUIAreaLinks");
    ASSERT_TRUE(links);
    ASSERT_TRUE(stepsUntil([&] { return links->getShipsButton()->isVisible(); }));

    // 2. One row per ship and the dock's busy line on the running screen, as the ship list holds them.
    auto column = GUIFrame::create();
    column->setSize(620, 4 * 150);
    column->setLayout(GUIFrame::kLayoutVertical, 4);
    column->setLayoutIgnored(true);
    column->setPosition(20, 20, GUIWidget::kAlignDefault);
    std::map<std::string, std::shared_ptr<GUIShipItem>> rows;
    for (const char* id : {"s4", "s3", "s2", "s1"}) {
        auto row = std::make_shared<GUIShipItem>(id, 600);
        row->init();
        row->setHeight(140);
        rows[id] = row;
        column->addChild(row);
    }
    auto busy = std::make_shared<GUIDockBusyPanel>();
    busy->init();
    gui()->addChild(column, 40);
    gui()->addChild(busy, 40);
    for (int i = 0; i < 5; ++i) step();
    const auto picture = shoot("1_rows");
    ASSERT_TRUE(picture);
    for (const auto& [id, row] : rows) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(row->getCell()) << "the picture cell";
        ASSERT_TRUE(row->getTimerLabel());
    }
    for (const char* id : {"s2", "s3"}) {
        const ShipVO* ship = dock().findShip(id);
        EXPECT_TRUE(rows[id]->isTimerRunning()) << id;
        EXPECT_FALSE(rows[id]->getTimerLabel()->isHidden()) << id;
        // The label was written at the row's last whole second; the clock may have passed the
        // next one since (the picture takes its time on a busy machine).
        const int left = static_cast<int>(ship->getStateTimeLeft());
        const std::string shown = rows[id]->getTimerLabel()->getStoredText();
        EXPECT_TRUE(shown == Utils::formatDuration(left, true, 2) || shown == Utils::formatDuration(left + 1, true, 2))
            << id << " " << shown << " at " << left << " s";
    }
    for (const char* id : {"s1", "s4"}) {
        EXPECT_FALSE(rows[id]->isTimerRunning()) << id;
        EXPECT_EQ(rows[id]->getTimerLabel()->getStoredText(), "") << id;
    }
    EXPECT_TRUE(busy->isHidden()) << "an idle dock";
    // A second later the timers read one second less.
    const std::string before = rows["s3"]->getTimerLabel()->getStoredText();
    const double leftBefore = dock().findShip("s3")->getStateTimeLeft();
    ASSERT_TRUE(stepsUntil([&] { return rows["s3"]->getTimerLabel()->getStoredText() != before; }));
    const double leftAfter = dock().findShip("s3")->getStateTimeLeft();
    // The label turns at its next whole second, not at a later tick; the frame that shows it may
    // come late on a busy machine (1.29 s was seen), so the bound is the tick after it.
    EXPECT_LT(leftBefore - leftAfter, 2.0);
    EXPECT_EQ(rows["s3"]->getTimerLabel()->getStoredText(), Utils::formatDuration(static_cast<int>(leftAfter), true, 2));
    EXPECT_EQ(rows["s2"]->getTimerLabel()->getStoredText(),
              Utils::formatDuration(static_cast<int>(dock().findShip("s2")->getStateTimeLeft()), true, 2));
    shoot("2_rows_a_second_later");
    gui()->removeChild(column, true);
    gui()->removeChild(busy, true);

    // 3. The shipyard through the main screen: "Верфь" over the ship list; closed, unavailable.
    gui()->openSeaDock();
    const auto shipyard = window<GUISeaDock>("seaDockWindow");
    ASSERT_TRUE(shipyard);
    ASSERT_TRUE(stepsUntil([&] { return shipyard->isOpen(); }));
    EXPECT_EQ(shipyard->getMode(), SeadDockMode::ShipList);
    ASSERT_TRUE(shipyard->getSuperTitleLabel());
    EXPECT_EQ(shipyard->getSuperTitleLabel()->getStoredText(), Utils::toUpper(std::string("Верфь")));
    for (int i = 0; i < 5; ++i) step();
    shoot("3_shipyard");
    shipyard->close();
    EXPECT_EQ(shipyard->getMode(), SeadDockMode::Unavailable);
    EXPECT_EQ(shipyard->countWidgetMembers(), 0);

    // 4. The double restarts on its folder: a new sign-in reads the same ships and times.
    const std::map<std::string, double> times = finishTimes();
    const int uid = user()->getId();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--dock"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(kDockEmail, kDockPassword, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dock().getShips().size() == 4; }));
    EXPECT_EQ(finishTimes(), times);
    expectNoErrors();
}

}  // namespace
}  // namespace shipyard_e2e
}  // namespace qm::test
