// The voyage strip: the voyage's time while the crew's ship sails, the countdown to the kraken's
// fight once its link shows, one refresh per frame, and closing when neither applies.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/GUISeaJourneyStatus.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using qm::test::object;

// Drives the voyage strip through a whole voyage, a trap and a fight, with a clock the cases move
// by hand. The fixture puts one sailing ship, "s1", into the shared World, makes it the crew's
// ship and hangs a closed strip on a MainGUI. A case opens the strip with start(), changes ship or
// link data, posts the matching event and then calls frame(), which delivers it. As World, Model
// and CommandSender outlive a case, TearDown has to put the changed state back.
constexpr int kCrewTpl = 77;
constexpr int kKrakenLink = 901;

class SeaJourneyTest : public qm::test::MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        Utils::setServerTimeFunction([] { return getServerTime(); });
        // The clock is set before the ship's finish time is taken from now(); moving it afterwards
        // would change the 120 seconds of voyage that the expected texts count on.
        setTime(50000.0);
        // The ship's state 3 counts as sailing only through this table, and the party is the crew
        // only because its template equals partyTplId.
        world->setSeaportSettings(SeaportSettings(object(
            {{"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})},
             {"partyTplId", kCrewTpl},
             {"trapDuration", 60},
             {"arealinkToKraken", kKrakenLink}})));
        std::map<std::string, ShipVO> ships;
        ShipVO& ship = ships["s1"];
        ship.setId("s1");
        ship.setShipTplId(1);
        ship.setState(3);
        ship.setStateFinish(now() + 120.0);
        data().m_dock.setId(1);
        data().m_dock.setShips(ships);
        data().m_party.setId("s1");
        data().m_party.setTplId(kCrewTpl);
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        strip = std::make_shared<GUISeaJourneyStatus>();
        strip->init();
        gui->addChild(strip);
        strip->close();
    }
    // The strip goes first, then the GUI, and only then are queued events flushed, so none is left
    // in the queue for the next case.
    void TearDown() override {
        strip->reset();
        strip.reset();
        world->setMainGUI(nullptr);
        gui.reset();
        Model::getInstance()->flush();
        data().m_dock.clear();
        data().m_party = PartyVO();
        data().m_areaLinks.clear();
        world->setSeaportSettings(SeaportSettings());
        Utils::setServerTimeFunction(nullptr);
        MainScreenToolkitTest::TearDown();
    }
    static UserVO::Data& data() { return World::getInstance()->getUserVO()->getData(); }
    static ShipVO& ship() { return *data().m_dock.findShip("s1"); }
    static double now() { return getServerTime(); }
    // The clock takes only a step, so the target time is turned into its difference from now().
    static void setTime(double t) { CommandSender::getInstance()->update(static_cast<float>(t - now())); }
    // Order matters: the time moves first, then the events arrive, and the strip updates last,
    // seeing both. frame(0.0) delivers events and refreshes without letting time pass.
    void frame(double seconds) {
        setTime(now() + seconds);
        Model::getInstance()->flush();
        strip->update(static_cast<float>(seconds));
    }
    // Sets the pause and the kraken link, then only queues the event; the strip learns of it in
    // the next frame(). With a trap of 60 seconds, trap(20.0) leaves 40 on the countdown.
    void trap(double pausedAgo) {
        ship().setPauseTime(now() - pausedAgo);
        data().m_areaLinks[kKrakenLink] = 1;
        Model::getInstance()->post(BusEvent::kAreaLinksChanged, EventParams{{"areaLinks", data().m_areaLinks}});
    }
    std::string text() const { return strip->getLabel()->getStoredText(); }

    World* const world = World::getInstance();
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUISeaJourneyStatus> strip;
};

TEST_F(SeaJourneyTest, TheVoyageShowsItsTimeAndTheTrapCountsDownToTheFight) {
    ASSERT_TRUE(strip->start("s1"));
    EXPECT_TRUE(strip->isOpen());
    EXPECT_EQ(text(), "2м");
    // 120 - 1.5 leaves 118.5 seconds, which the voyage text cuts to 118.
    frame(1.5);
    EXPECT_EQ(text(), Utils::formatDuration(118, true, 2));

    trap(20.0);
    frame(0.0);
    EXPECT_TRUE(strip->isTrapped());
    EXPECT_EQ(text(), "До начала боя: 40с");
    // 40 - 1.5 leaves 38.5 seconds, shown as 39: the countdown does not cut the fraction as the
    // voyage text does.
    frame(1.5);
    EXPECT_EQ(text(), "До начала боя: 39с");
    // The voyage pauses during the trap; at the fight's start the voyage shows again.
    const double left = ship().getStateTimeLeft();
    // The trap has now run 20 + 1.5 + 38.6 = 60.1 seconds, just past its 60.
    frame(38.6);
    frame(0.1);
    EXPECT_FALSE(strip->isTrapped());
    EXPECT_TRUE(strip->isOpen());
    EXPECT_EQ(text(), Utils::formatDuration(static_cast<int>(left), true, 2));
}

TEST_F(SeaJourneyTest, EventsOfOneFrameRefreshOnceAndAnEndedVoyageCloses) {
    ASSERT_TRUE(strip->start("s1"));
    // Compared as a difference, because start() may have refreshed already.
    const int refreshes = strip->getRefreshCount();
    for (int id : {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipsDetected})
        Model::getInstance()->post(id, EventParams{{"shipId", std::string("s1")}, {"arrival", false}});
    frame(0.1);
    EXPECT_EQ(strip->getRefreshCount(), refreshes + 1);

    // State 0 is "Idle". Ending the voyage also clears the ship id, unlike a plain close(), after
    // which the strip still follows its ship.
    ship().setState(0);
    Model::getInstance()->post(BusEvent::kShipStateChanged, EventParams{{"shipId", std::string("s1")}, {"arrival", true}});
    frame(0.1);
    EXPECT_FALSE(strip->isOpen());
    EXPECT_EQ(strip->getShipId(), "");
}

TEST_F(SeaJourneyTest, InTheFightTheVoyageStopsAndTheNextRefreshClosesUnlessTheTrapRuns) {
    ASSERT_TRUE(strip->start("s1"));
    gui->setState(MainGUI::kStateFight);
    const std::string shown = text();
    frame(5.0);
    EXPECT_EQ(text(), shown) << "the voyage text stops in the fight";
    // The frame before left the strip open with its old text; it is refresh() that finds nothing
    // to show, closes it and returns false.
    EXPECT_FALSE(strip->refresh());
    EXPECT_FALSE(strip->isOpen());

    // A running trap opens a closed strip that follows the ship, even in the fight state.
    gui->setState(MainGUI::kStateWorld);
    ASSERT_TRUE(strip->start("s1"));
    strip->close();
    gui->setState(MainGUI::kStateFight);
    trap(0.0);
    frame(0.0);
    EXPECT_TRUE(strip->isOpen());
    EXPECT_EQ(text(), "До начала боя: 1м");
}

}  // namespace
