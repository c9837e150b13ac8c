// The dock: its fourteen server events with their bus notices, the invitation decline and its
// reply, and the ship's states, times, prices and rights.

#include <memory>

#include "user/DockVO.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Drives the dock as the server would: handle() builds a named event, parses it, passes it to the
// dock and flushes the bus, and a recorder then shows which notices were posted and with what
// parameters. The dock is the one held in data(), so later steps of a test see the ships,
// invitations and pending commands that earlier steps left. Other tests set up a ShipVO directly
// and ask it for times, prices, texts and rights, which depend on the seaport settings and ship
// templates stored in SetUp() and on the server clock, set there to 1000.
class DockVOTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        storeSeaport(true);
        AmfLongMap<ShipTpl> tpls;
        tpls[1].m_fields.setInt(0, 1);
        tpls[2].m_fields.setInt(0, 2);
        // Field 4 of template 2 names template 1, which makes 2 the next template after 1, while 2
        // itself has none.
        tpls[2].m_fields.setInt(4, 1);
        store(&World::setShipTpls, std::move(tpls));
        recorder = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            BusEvent::kDockInfo, BusEvent::kDockStateChanged, BusEvent::kShipInfo,
            BusEvent::kShipStateChanged, BusEvent::kShipDropped, BusEvent::kShipItemChanged,
            BusEvent::kShipItemDropped, BusEvent::kShipsDetected, BusEvent::kShipsDisappeared,
            BusEvent::kShipInvitesChanged, BusEvent::kShipBuffAdded, BusEvent::kShipBuffDropped});
        setServerTime(1000);
    }
    void TearDown() override {
        // The recorder goes before the base fixture is torn down, in the reverse order of SetUp().
        recorder.reset();
        UserTablesFixture::TearDown();
    }

    /// Dock states Idle 0, Constructing 1, Busy 2 ("Idle" left out on request); ship states
    /// Idle 0, Constructing 1, Repairing 2, Sailing 3; the port 50, ships at the dock in 51.
    void storeSeaport(bool withIdle) {
        // Storing a fresh settings object replaces the earlier one as a whole, which is how a test
        // gets rid of "Idle" after SetUp() has stored it.
        SeaportSettings seaport;
        AmfMap<int> dockStates;
        if (withIdle) dockStates["Idle"] = 0;
        dockStates["Constructing"] = 1;
        dockStates["Busy"] = 2;
        AmfMap<int> shipStates;
        if (withIdle) shipStates["Idle"] = 0;
        shipStates["Constructing"] = 1;
        shipStates["Repairing"] = 2;
        shipStates["Sailing"] = 3;
        seaport.m_fields[2] = dockStates;
        seaport.m_fields[4] = shipStates;
        seaport.m_fields.setInt(1, 50);
        seaport.m_fields.setInt(8, 7);
        seaport.m_fields.setInt(10, 51);
        seaport.m_fields.setInt(12, 9);
        seaport.m_fields.setInt(14, 50);
        store(&World::setSeaportSettings, std::move(seaport));
    }

    void handle(const std::string& name, std::initializer_list<std::pair<std::string, Amf>> members) {
        Amf event = object(members);
        event["evt"] = Amf(name);
        std::shared_ptr<BaseEvent> parsed = createServerEvent(event);
        // ASSERT_TRUE leaves handle() only; the calling test runs on and fails again on its own
        // checks.
        ASSERT_TRUE(parsed) << name;
        // Notices are queued when posted, so without the flush after this call the recorder would
        // still show the state before the event.
        dock().handleServerEvent(parsed);
        flush();
    }
    static DockVO& dock() { return data().m_dock; }
    /// The parameters of the last bus event of that id; empty when none was posted.
    EventParams last(int id) const {
        auto all = recorder->of(id);
        return all.empty() ? EventParams() : all.back();
    }
    static std::string text(const EventParams& params, const char* key) {
        // at() throws when the key is missing and any_cast when the value is no std::string, so a
        // notice of the wrong shape fails the test.
        return boost::any_cast<std::string>(params.at(key));
    }

    std::unique_ptr<qm::test::BusRecorder> recorder;
};

TEST_F(DockVOTest, DockEventsChangeTheModelAndNotify) {
    // The starting state for the whole test: s1 is sailing (3) with template 1, s2 has template 2
    // and no state given. The later events change exactly these ships, so their order matters.
    handle("dockInfo",
           {{"id", 3},
            {"dockTplId", 4},
            {"state", 2},
            {"parkedShipId", "s1"},
            {"ships", object({{"s1", object({{"id", "s1"}, {"shipTplId", 1}, {"state", 3}})},
                              {"s2", object({{"id", "s2"}, {"shipTplId", 2}, {"dockId", 3}})}})}});
    EXPECT_EQ(recorder->count(BusEvent::kDockInfo), 1u);
    ASSERT_EQ(dock().getShips().size(), 2u);
    EXPECT_EQ(dock().getState(), 2);
    EXPECT_EQ(dock().findShip("s1")->getNextTplId(), 2);
    EXPECT_EQ(dock().findShip("s2")->getNextTplId(), 0);
    EXPECT_EQ(user()->getDockInfo().dockTplId, 4);

    handle("dockStateChanged", {{"id", 3}, {"state", 1}, {"stateFinish", 1300.0}});
    EXPECT_EQ(recorder->count(BusEvent::kDockStateChanged), 1u);
    // The finish time 1300 less the server time 1000 gives 300. The event names no parked ship,
    // and that clears the "s1" left by "dockInfo".
    EXPECT_EQ(dock().getTimeLeft(), 300.0);
    EXPECT_EQ(dock().getParkedShipId(), "");

    // Sailing to idle is an arrival; between two states that are not sailing it is not.
    handle("shipStateChanged", {{"id", "s1"}, {"state", 0}, {"areaTplId", 51}, {"captain", "Кэп"}});
    EventParams arrived = last(BusEvent::kShipStateChanged);
    EXPECT_TRUE(boost::any_cast<bool>(arrived.at("arrival")));
    EXPECT_EQ(text(arrived, "shipId"), "s1");
    EXPECT_EQ(dock().findShip("s1")->getCaptain(), "Кэп");
    handle("shipStateChanged", {{"id", "s1"}, {"state", 2}});
    EXPECT_FALSE(boost::any_cast<bool>(last(BusEvent::kShipStateChanged).at("arrival")));
    // A state change for a ship the dock does not hold posts nothing: the count stays at the two
    // events for s1.
    handle("shipStateChanged", {{"id", "zz"}, {"state", 2}});
    EXPECT_EQ(recorder->count(BusEvent::kShipStateChanged), 2u);

    handle("shipInfo", {{"id", "s2"}, {"shipTplId", 1}, {"title", "Чайка"}});
    EXPECT_EQ(text(last(BusEvent::kShipInfo), "shipId"), "s2");
    EXPECT_EQ(dock().findShip("s2")->getTitle(), "Чайка");
    // The next template follows the ship's current one: changing s2 to template 1 makes it 2, and
    // changing back makes it 0 again.
    EXPECT_EQ(dock().findShip("s2")->getNextTplId(), 2);
    handle("shipInfo", {{"id", "s2"}, {"shipTplId", 2}});
    EXPECT_EQ(dock().findShip("s2")->getNextTplId(), 0);

    handle("shipItemInfo", {{"shipId", "s2"}, {"id", "i1"}, {"itemTplId", 70}});
    EXPECT_EQ(text(last(BusEvent::kShipItemChanged), "shipId"), "s2");
    ASSERT_EQ(dock().findShip("s2")->getItems().count("i1"), 1u);
    EXPECT_EQ(dock().findShip("s2")->getItems().at("i1").getItemTplId(), 70);
    handle("shipItemDrop", {{"shipId", "s2"}, {"id", "i1"}});
    EXPECT_EQ(recorder->count(BusEvent::kShipItemDropped), 1u);
    EXPECT_TRUE(dock().findShip("s2")->getItems().empty());
    // An unknown ship is passed over without a notice here, unlike in "shipDrop" below.
    handle("shipItemDrop", {{"shipId", "zz"}, {"id", "i1"}});
    EXPECT_EQ(recorder->count(BusEvent::kShipItemDropped), 1u);

    handle("addShipBuff", {{"shipId", "s2"}, {"id", 8}, {"itemTplId", 71}});
    EXPECT_EQ(boost::any_cast<int>(last(BusEvent::kShipBuffAdded).at("buffId")), 8);
    // Buffs are kept under their own id 8, not under the item template 71.
    EXPECT_EQ(dock().findShip("s2")->getBuffs().count(8), 1u);
    handle("dropShipBuff", {{"shipId", "s2"}, {"id", 8}});
    EXPECT_EQ(boost::any_cast<int>(last(BusEvent::kShipBuffDropped).at("buffId")), 8);
    EXPECT_TRUE(dock().findShip("s2")->getBuffs().empty());

    handle("shipsDetected", {{"ships", object({{"0", object({{"id", 5}, {"kind", 2}, {"cargoLoaded", 1}})},
                                               {"1", object({{"id", 6}})}})}});
    // The detected ships are kept under their own ids 5 and 6, not under the list keys 0 and 1;
    // "shipsDisappeared" likewise names ids as values.
    EXPECT_EQ(dock().getDetectedShips().size(), 2u);
    EXPECT_EQ(dock().getDetectedShips().at(5).getKind(), 2);
    handle("shipsDisappeared", {{"ids", object({{"0", 5}})}});
    EXPECT_EQ(recorder->count(BusEvent::kShipsDisappeared), 1u);
    EXPECT_EQ(dock().getDetectedShips().count(5), 0u);
    EXPECT_EQ(recorder->count(BusEvent::kShipsDetected), 1u);

    handle("shipDrop", {{"shipId", "s1"}});
    // Dropping a ship that is not there still posts, with the id as received, so listeners must
    // cope with ids they do not know.
    handle("shipDrop", {{"shipId", "unknown"}});
    EXPECT_EQ(recorder->count(BusEvent::kShipDropped), 2u);
    EXPECT_EQ(text(last(BusEvent::kShipDropped), "shipId"), "unknown");
    EXPECT_EQ(dock().findShip("s1"), nullptr);

    // "dockInfo" replaces the ship list, so an empty one removes the remaining s2.
    handle("dockInfo", {{"id", 3}, {"ships", object({})}});
    EXPECT_TRUE(dock().getShips().empty());
}

TEST_F(DockVOTest, InvitationsArriveExpireAndAreDeclined) {
    handle("shipInvite",
           {{"shipId", "s9"}, {"areaId", 12}, {"clan", object({{"id", 4}})}, {"title", "Чайка"}});
    const EventParams invited = last(BusEvent::kShipInvitesChanged);
    // The notice carries the invitation itself as a ShipInviteData, so any_cast must name exactly
    // that type.
    const auto copy = boost::any_cast<ShipInviteData>(invited.at("inviteData"));
    EXPECT_EQ(copy.m_fields.getInt(1), 12);
    ASSERT_NE(dock().findInvite("s9"), nullptr);

    handle("shipInviteExpired", {{"shipId", "s9"}, {"title", "Чайка"}});
    // Arrival, expiry and refusal share one bus event id; a listener tells them apart by the
    // parameters present, here "inviteExpiredShipId" and below "inviteDeclinedNick".
    const EventParams expired = last(BusEvent::kShipInvitesChanged);
    EXPECT_EQ(text(expired, "inviteExpiredShipId"), "s9");
    EXPECT_EQ(text(expired, "title"), "Чайка");
    EXPECT_EQ(dock().findInvite("s9"), nullptr);

    handle("shipInvite", {{"shipId", "s8"}});
    handle("shipInviteDeclined", {{"shipId", "s8"}, {"nick", "Ари"}});
    EXPECT_EQ(text(last(BusEvent::kShipInvitesChanged), "inviteDeclinedNick"), "Ари");
    EXPECT_EQ(dock().findInvite("s8"), nullptr);
}

TEST_F(DockVOTest, DeclineWaitsForItsOwnReply) {
    auto invite = [this](const char* id) { handle("shipInvite", {{"shipId", id}}); };
    // Stands in for the server's answer to a command: "seq" says which command is answered and
    // "status" whether it succeeded.
    auto reply = [](int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
    };
    Model* model = Model::getInstance();
    invite("s1");
    // The value the next send returns. The dock keeps it as the sequence number to wait for; -1
    // further down stands for a command that could not be sent.
    sendResult = 17;
    dock().declineInvite("s1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "declineShipInvite");
    EXPECT_TRUE(model->hasListener(BusEvent::kCommandReply, &dock()));
    // The invitation itself has already posted notices, so the later check compares against this
    // count.
    const std::size_t notices = recorder->count(BusEvent::kShipInvitesChanged);

    // The answer to some other command: the invitation stays and the dock goes on listening.
    reply(5, true);
    EXPECT_NE(dock().findInvite("s1"), nullptr);
    EXPECT_TRUE(model->hasListener(BusEvent::kCommandReply, &dock()));
    // The matching success removes the invitation, posts one notice without parameters and ends
    // the listening.
    reply(17, true);
    EXPECT_EQ(dock().findInvite("s1"), nullptr);
    EXPECT_EQ(recorder->count(BusEvent::kShipInvitesChanged), notices + 1);
    EXPECT_TRUE(last(BusEvent::kShipInvitesChanged).empty());
    EXPECT_FALSE(model->hasListener(BusEvent::kCommandReply, &dock()));

    invite("s2");
    dock().declineInvite("s2");
    // A refusal also ends the wait, but keeps the invitation, so it can be declined again.
    reply(17, false);
    EXPECT_NE(dock().findInvite("s2"), nullptr);
    EXPECT_FALSE(model->hasListener(BusEvent::kCommandReply, &dock()));

    sendResult = -1;
    dock().declineInvite("s2");
    // After a failed send nothing may stay pending, as no reply would come to clear it.
    EXPECT_EQ(dock().getPendingDeclineSeq(), -1);
    EXPECT_EQ(dock().getPendingDeclineShipId(), "");
    EXPECT_FALSE(model->hasListener(BusEvent::kCommandReply, &dock()));

    // A user reset ends the wait: a late reply changes nothing.
    sendResult = 17;
    dock().declineInvite("s2");
    Model::getInstance()->post(BusEvent::kConnectionReset, {});
    flush();
    // Invites s2 again so that the late reply would have something to remove if the wait had
    // outlived the reset.
    invite("s2");
    reply(17, true);
    EXPECT_NE(dock().findInvite("s2"), nullptr);
}

TEST_F(DockVOTest, MissingIdleStateIsNoMatch) {
    storeSeaport(false);
    // State 0 is the value that a missing "Idle" entry would give if it were read as 0. The dock
    // must then still count as busy, and the ship below as not idle.
    dock().setState(0);
    EXPECT_TRUE(dock().isBusy());
    EXPECT_EQ(dock().getTimeLeft(), 0.0);
    ShipVO ship;
    ship.setState(0);
    EXPECT_TRUE(ship.isNotIdle());
    EXPECT_FALSE(ship.isSailing());
    EXPECT_EQ(ship.getStatusText(), "Не известно");
}

TEST_F(DockVOTest, ShipTimesPricesAndRefunds) {
    ShipVO ship;
    ship.setState(9);
    EXPECT_EQ(ship.getStatusText(), "Не известно");
    ship.setState(3);
    EXPECT_EQ(ship.getStatusText(), "Плывет");

    // With exactly one day left, 86400 seconds, the price is 7. One second left still costs 1, and
    // a finish time already past costs 0.
    ship.setStateFinish(1000 + 86400);
    EXPECT_EQ(ship.getSpeedupPrice(), 7);
    ship.setStateFinish(1001);
    EXPECT_EQ(ship.getSpeedupPrice(), 1);
    ship.setStateFinish(900);
    EXPECT_EQ(ship.getSpeedupPrice(), 0);
    ship.setStateFinish(1500);
    // A paused ship counts from the moment of the pause: 1500 - 1100 = 400 at either clock time,
    // where the running clock would give 100 and then 50.
    ship.setPauseTime(1100);
    setServerTime(1400);
    EXPECT_EQ(ship.getStateTimeLeft(), 400.0);
    setServerTime(1450);
    EXPECT_EQ(ship.getStateTimeLeft(), 400.0);

    // Template 4 ← 3 ← 4: the chain ends, each template counted once.
    AmfLongMap<ShipTpl> tpls;
    tpls[3].m_fields.setInt(0, 3);
    tpls[3].m_fields.setInt(4, 4);
    tpls[4].m_fields.setInt(0, 4);
    tpls[4].m_fields.setInt(4, 3);
    // An empty skill map gives the template no durability of its own, so the maximum comes from
    // installed items alone.
    tpls[4].m_fields[11] = AmfMap<double>();
    tpls[4].m_fields.setInt(13, 10);
    tpls[4].m_fields[14] = 2.0;
    store(&World::setShipTpls, std::move(tpls));
    AmfLongMap<ShipIngredient> ingredients;
    auto row = [&ingredients](int id, int tpl, int item, int amount) {
        ingredients[id].m_fields.setInt(1, tpl);
        ingredients[id].m_fields.setInt(3, item);
        ingredients[id].m_fields.setInt(4, amount);
    };
    row(1, 4, 80, 3);
    row(2, 3, 80, 3);
    row(3, 3, 81, 1);
    store(&World::setShipIngredients, std::move(ingredients));
    ship.setShipTplId(4);
    // The numbers fit halving each row and rounding up: item 80 gives 2 for template 4 and 2 for
    // template 3, in all 4, and item 81 gives 1. Halving the sum of 6 would give 3.
    EXPECT_EQ(ship.getDismantleRefund(), (std::map<int, int>{{80, 4}, {81, 1}}));

    // Repairs: nothing at full durability; an installed item raising "maxDurability" adds.
    AmfMap<double> skills;
    skills["maxDurability"] = 20;
    AmfLongMap<ItemTpl> items;
    items[90].m_fields[27] = skills;
    store(&World::setItemTpls, std::move(items));
    EXPECT_EQ(ship.getMaxDurability(), 0);
    EXPECT_EQ(ship.getRepairPrice(), 0);
    EXPECT_EQ(ship.getRepairDuration(), 0.0);
    // The item must lie in the place "slots" to count as installed.
    ItemData installed(object({{"id", "i"}, {"itemTplId", 90}, {"place", object({{"slots", 1}})}}));
    ship.getItems()["i"] = installed;
    EXPECT_EQ(ship.getMaxDurability(), 20);
    // The ship's current durability was not set, so all 20 points are missing: 20 × 10 from field
    // 13 is 200, and 20 × 2.0 from field 14 is 40.
    EXPECT_EQ(ship.getRepairPrice(), 200);
    EXPECT_EQ(ship.getRepairDuration(), 40.0);
}

TEST_F(DockVOTest, ManageSummonAndInviteRights) {
    ClanVO& clan = data().m_clan;
    clan.setId(1);
    // The player is made a member and leader of the clan, because the rights below are asked for
    // the player named "Ари".
    clan.addMember(BaseUser(object({{"nick", "Ари"}, {"leader", true}})));
    data().name = "Ари";
    data().m_areaId = 50;
    dock().setId(3);
    ShipVO away;
    away.setId("s1");
    away.setDockId(3);
    away.setAreaTplId(60);
    // The ship belongs to dock 3, but lies in area 60 instead of 51, where ships at the dock are.
    // It can be summoned as long as it has no captain.
    EXPECT_FALSE(away.canManage());
    EXPECT_EQ(away.getManageDeniedReason(), "Корабль не у причала");
    EXPECT_TRUE(away.canSummon());
    away.setCaptain("Кэп");
    EXPECT_FALSE(away.canSummon());

    // The copy keeps the captain, who prevents summoning but not managing.
    ShipVO docked = away;
    docked.setAreaTplId(51);
    EXPECT_TRUE(docked.canManage());
    EXPECT_EQ(docked.getManageDeniedReason(), "");
    // A foreign dock id is refused although the ship still lies at the dock.
    docked.setDockId(4);
    EXPECT_EQ(docked.getManageDeniedReason(), "Этот корабль не принадлежит вашему клану");

    // The crew's party: its ship is idle, but the party template is missing.
    PartyVO party;
    // The crew's party is tied to its ship by carrying the ship's id, and its template 9 is the
    // one in field 12 of the seaport settings.
    party.setId("s1");
    party.setTplId(9);
    party.setMembers({BaseUser(object({{"nick", "Ари"}, {"leader", true}}))});
    data().m_party = party;
    ShipVO crewShip;
    crewShip.setId("s1");
    dock().getShips()["s1"] = crewShip;
    EXPECT_FALSE(dock().canInviteToShip());
    AmfLongMap<PartyTpl> partyTpls;
    partyTpls[9].m_fields.setInt(2, 3);
    store(&World::setPartyTpls, std::move(partyTpls));
    EXPECT_TRUE(dock().canInviteToShip());
}

}  // namespace

// The fixture's unnamed namespace is closed above, but its names stay visible to the end of this
// source file.
TEST_F(DockVOTest, LocationTextIngredientsAndAreaLinks) {
    AmfLongMap<Area> areas;
    areas[60].m_fields[25] = std::string("Бухта");
    store(&World::setAreas, std::move(areas));
    ShipVO ship;
    ship.setState(3);
    ship.setAreaTplId(60);
    EXPECT_EQ(ship.getLocationText(), "Плывет\nЛокация: «Бухта»");
    ship.setAreaTplId(61);  // no such area: the title is empty
    EXPECT_EQ(ship.getLocationText(), "Плывет\nЛокация: «»");

    AmfLongMap<ShipIngredient> ingredients;
    // The rows are filled with id 5 before 2, so the expected {2, 5} shows that the result comes
    // in id order and that the row of template 1 is left out.
    for (auto [id, tpl] : {std::pair{5, 2}, std::pair{2, 2}, std::pair{3, 1}}) {
        ingredients[id].m_fields.setInt(0, id);
        ingredients[id].m_fields.setInt(1, tpl);
    }
    store(&World::setShipIngredients, std::move(ingredients));
    std::vector<int> ids;
    for (const ShipIngredient& row : ShipVO::getIngredients(2)) ids.push_back(row.m_fields.getInt(0));
    EXPECT_EQ(ids, (std::vector<int>{2, 5}));
    EXPECT_TRUE(ShipVO::getIngredients(7).empty());

    // Links into the player's area 50 leave from 60 only; 70 links elsewhere.
    AmfLongMap<AreaLink> links;
    for (auto [id, from, to] : {std::tuple{1, 60, 50}, std::tuple{2, 70, 55}, std::tuple{3, 50, 70}}) {
        links[id].setId(id);
        links[id].setFromId(from);
        links[id].setToId(to);
    }
    store(&World::setAreaLinks, std::move(links));
    data().m_areaId = 50;
    ship.setAreaTplId(60);
    EXPECT_TRUE(ship.isAreaLinked());
    // Area 70 is joined to 50 by link 3, but that one runs from 50 to 70; the direction counts.
    ship.setAreaTplId(70);
    EXPECT_FALSE(ship.isAreaLinked());
    ShipInviteData invite;
    invite.m_fields.setInt(1, 60);
    EXPECT_TRUE(DockVO::isInviteAreaLinked(invite));
    // The player's own area is not linked to itself: that would take a link from 50 to 50.
    invite.m_fields.setInt(1, 50);
    EXPECT_FALSE(DockVO::isInviteAreaLinked(invite));
}
