// Server events and replies routed through the player's model: store replies, the enter reply,
// the dispatch rows, trade and tracking, battle queues, farm points and dice, and the user info
// members that reach the neighbours (fight model, houses, looks, clan, settings window).

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "protocol/events/BaseEvent.h"
#include "records/NpcShopRecords.h"
#include "user/ItemTplFields.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::BusRecorder;
using qm::test::object;

// Shared base for the tests below. It records the listed bus ids and adds a way to post command
// replies beside the server events that the tables fixture can already post.
class UserEventRoutingTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        // Stored before any event is posted, because the farm point test depends on farm 4 being
        // known as the clan war farm.
        storeFarmEnums();
        using namespace BusEvent;
        bus = std::make_unique<BusRecorder>(std::initializer_list<int>{
            kCommandReply,     kUserInfoApplied, kStorePurchased,      kStoreItems,           kDockInfo,
            kAreaItemDropped,  kClanPubInfo,     kUserFullPubData,     kQueueListed,          kQueueDeclined,
            kQueueInfoChanged, kQueuesChanged,   kFarmPointChanged,    kAreaFarmPointChanged, kDiceRoll,
            kTradeInfo,        kTradeClosed,     kUserTrackingUpdated, kUserTrackingFinished, kLooksChanged,
            kClanInfoChanged,  kHousesChanging});
    }
    void TearDown() override {
        // The fight model is a single instance that outlives the test. Without the reset its count
        // of reloaded states would carry over, and the fight test expects to start from 0.
        FightModel::getInstance()->reset();
        UserTablesFixture::TearDown();
    }

    // Takes the route of an answer to a command, not that of an event sent by the server on its
    // own. The list of accompanying events is empty, and the flush lets a test check the result
    // straight after the call.
    static void postReply(const std::string& command, const Amf& response) {
        CommandSender::postServerEvent(createReply(command, response),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        flush();
    }
    void clearBus() { bus->events.clear(); }
};

// ---- store replies ----------------------------------------------------------------------------

/// A bottom panel whose bars report the used weights set here.
class BeltWeightsPanel : public GUIBottomPanel {
public:
    // The room in a belt is worked out from these two numbers, so a test can set any used weight
    // without filling a real belt with items.
    int getBeltUsedWeight() const override { return beltWeight; }
    int getMoroksUsedWeight() const override { return moroksWeight; }
    int beltWeight = 0;
    int moroksWeight = 0;
};

// Ties purchases to replies: sendResult fixes the sequence number of a sent purchase at 12, so a
// reply with 12 answers it and another number does not. Money 1000 covers the offers, which cost 1
// apiece.
class StoreReplyTest : public UserEventRoutingTest {
protected:
    void SetUp() override {
        UserEventRoutingTest::SetUp();
        data().m_money = 1000;
        sendResult = 12;
        panel = std::make_shared<BeltWeightsPanel>();
        gui->setBottomPanel(panel);
    }
    // The offers differ in id, item template and group. The group is the key under which bought
    // amounts are counted in m_npcItemGroups.
    static NpcItem offer(int id, int tpl, int groupId) {
        NpcItem o;
        o.m_fields.setInt(NpcItem::kId, id);
        o.m_fields.setInt(NpcItem::kNpcId, 900);
        o.m_fields.setInt(NpcItem::kItemTplId, tpl);
        o.m_fields.setInt(NpcItem::kPrice, 1);
        o.m_fields.setInt(NpcItem::kMoneyType, 1);
        o.m_fields.setInt(NpcItem::kNpcItemGroupId, groupId);
        o.m_fields[NpcItem::kKey] = std::string("k");
        return o;
    }
    // The "npcItemGroups" object is present even when empty, so the default stands for a server
    // that sends no counters.
    static Amf storeReply(int seq, bool status, const Amf& groups = object({})) {
        return object(
            {{"seq", seq}, {"status", status}, {"npcItems", object({})}, {"npcItemGroups", groups}});
    }
    // Kept here as well as in the gui, so that a test can change the weights after the panel has
    // been handed over.
    std::shared_ptr<BeltWeightsPanel> panel;
};

TEST_F(StoreReplyTest, ConfirmedPurchasePostsEachLineAndTakesTheServersCounters) {
    const NpcItem first = offer(1, 10, 4);
    const NpcItem second = offer(2, 11, 4);
    // Both lines belong to group 4 and go out as one purchase, which waits as a single entry under
    // sequence number 12.
    ASSERT_TRUE(user()->purchase({{&first, 2}, {&second, 1}}, "", ""));
    ASSERT_EQ(data().m_pendingPurchases.count(12), 1u);

    postReply("processStore", storeReply(12, true, object({{"4", 3}})));

    // One notice per purchased line, in the order of the purchase, with the item id and count
    // taken from the waiting entry, since the reply itself lists no items.
    const auto results = bus->of(BusEvent::kStorePurchased);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(param<int>(results[0], "npcItemId"), 1);
    EXPECT_EQ(param<int>(results[0], "count"), 2);
    EXPECT_TRUE(param<bool>(results[0], "result"));
    EXPECT_EQ(param<int>(results[1], "npcItemId"), 2);
    EXPECT_EQ(param<int>(results[1], "count"), 1);
    EXPECT_EQ(data().m_npcItemGroups, (std::map<int, int>{{4, 3}}));
    EXPECT_TRUE(data().m_pendingPurchases.empty());
    // The same command also answers store listings. A reply that matches a waiting purchase must
    // not be announced as a listing too.
    EXPECT_EQ(bus->count(BusEvent::kStoreItems), 0u);

    // Without a map from the server the counters add up.
    ASSERT_TRUE(user()->purchase({{&first, 2}}, "", ""));
    // The group stands at 3 from the first reply and two more pieces were bought, so it becomes 5.
    postReply("processStore", storeReply(12, true));
    EXPECT_EQ(data().m_npcItemGroups, (std::map<int, int>{{4, 5}}));
}

// Room is capacity less used weight: 5 - 3 = 2 in the belt and 4 - 1 = 3 in the morok belt. Weight
// 2 just fits, weight 3 does not, and the morok item of weight 4 is measured against the other
// belt and does not fit either.
TEST_F(StoreReplyTest, BeltPurchaseWarnsOnlyWhenTheItemDoesNotFit) {
    data().m_skills["beltSize"] = 5;
    data().m_skills["moroksBeltSize"] = 4;
    panel->beltWeight = 3;
    panel->moroksWeight = 1;
    setItemTpls({{10, {{ItemTplField::kWeight, 2}}},
                 {11, {{ItemTplField::kWeight, 3}}},
                 {12, {{ItemTplField::kWeight, 4}, {ItemTplField::kMorok, true}}}});
    struct Case {
        int tpl;
        const char* text;  // null: no alert
    };
    const Case cases[] = {
        {10, nullptr},
        {11, "Недостаточно места в поясе. Купленные предметы отправлены в рюкзак."},
        {12, "Недостаточно места в фиоларе. Купленные предметы отправлены в рюкзак."},
    };
    for (const Case& c : cases) {
        const NpcItem line = offer(c.tpl, c.tpl, 0);
        ASSERT_TRUE(user()->purchase({{&line, 1}}, "", "belt"));
        // The purchase meant for the belt is remembered by its number until the reply comes. The
        // reply sets it back to 0, so a later answer cannot raise the warning a second time.
        ASSERT_EQ(data().m_lastStoreSeq, 12);
        postReply("processStore", storeReply(12, true));
        EXPECT_EQ(data().m_lastStoreSeq, 0);
        if (!c.text) {
            EXPECT_TRUE(alerts.empty()) << c.tpl;
            continue;
        }
        // The size is asserted before alerts[0] is read, and the list is emptied at the end of the
        // pass so that the next case counts from zero.
        ASSERT_EQ(alerts.size(), 1u) << c.tpl;
        EXPECT_EQ(alerts[0].title, "Внимание");
        EXPECT_EQ(alerts[0].text, c.text);
        ASSERT_EQ(alerts[0].buttons.size(), 1u);
        EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
        EXPECT_EQ(alerts[0].buttons.front().style, "Green");
        alerts.clear();
    }
}

TEST_F(StoreReplyTest, BeltRoomIsTheCapacityLessTheUsedWeightNotTheItemCount) {
    // Two heavy stacks: few items, little room.
    data().m_skills["beltSize"] = 20;
    // 20 - 18 leaves room for 2. The item of weight 3 warns and the one of weight 2 fits exactly.
    // Counting stacks instead of weight would find plenty of room for both.
    panel->beltWeight = 18;
    setItemTpls({{10, {{ItemTplField::kWeight, 3}}}, {11, {{ItemTplField::kWeight, 2}}}});
    for (int tpl : {10, 11}) {
        const NpcItem line = offer(tpl, tpl, 0);
        ASSERT_TRUE(user()->purchase({{&line, 1}}, "", "belt"));
        postReply("processStore", storeReply(12, true));
        EXPECT_EQ(alerts.size(), tpl == 10 ? 1u : 0u) << tpl;
        alerts.clear();
    }
}

TEST_F(StoreReplyTest, FailedPurchaseAndStoreListing) {
    // Weight 30 with no belt size set would bring up the warning if the purchase had gone through.
    // The empty alert list below therefore shows that a failed purchase skips the belt check.
    setItemTpls({{11, {{ItemTplField::kWeight, 30}}}});
    const NpcItem line = offer(1, 11, 4);
    ASSERT_TRUE(user()->purchase({{&line, 1}}, "", "belt"));
    postReply("processStore", storeReply(12, false));
    EXPECT_EQ(bus->count(BusEvent::kStorePurchased), 0u);
    EXPECT_TRUE(alerts.empty());
    // Failure clears the waiting entry and the remembered number just as success does, but posts
    // no purchase notice and counts nothing for group 4.
    EXPECT_EQ(data().m_lastStoreSeq, 0);
    EXPECT_TRUE(data().m_pendingPurchases.empty());
    EXPECT_TRUE(data().m_npcItemGroups.empty());
    EXPECT_EQ(bus->count(BusEvent::kStoreItems), 0u);

    // A reply nobody waits for lists a store, even when it failed.
    postReply("processStore",
              object({{"seq", 40},
                      {"status", false},
                      {"npcItems", object({{"7", object({{"id", 7}, {"itemTplId", 11}})}})}}));
    // The number 40 matches no waiting purchase, which makes the reply a listing. Its status is
    // not what decides, and the listeners get the number along with the items.
    const auto listing = bus->of(BusEvent::kStoreItems);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(param<int>(listing[0], "seq"), 40);
    const auto items = param<AmfLongMap<NpcItem>>(listing[0], "items");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.begin()->second.m_fields.getInt(NpcItem::kItemTplId), 11);
}

// ---- enter reply, reset and guest limit -------------------------------------------------------

TEST_F(UserEventRoutingTest, EnterResetAndGuestLimit) {
    // The gui has to be built up before it is asked for the guest window, and the pointer is
    // asserted because the rest of the test works on it.
    gui->rebuildRegistry();
    gui->refreshHud();
    auto window = gui->getGuestRegistrationWindow();
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->isOpen());
    // One reply carries both flags and both take effect: the registration window opens and the
    // reset alert appears.
    postReply("enter", object({{"status", true}, {"reset", true}, {"guestExceeded", true}}));
    EXPECT_TRUE(window->isOpen());
    ASSERT_EQ(alerts.size(), 1u);
    // The alert from the enter reply offers a second button, "Отмена", to cancel. The reset event
    // sent by the server below shows an alert with one button, so there the player gets no such
    // choice.
    EXPECT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.back().text, "Отмена");
    alerts.clear();

    // Closed first, so that an open window further down can only be the work of the guestExceeded
    // event. The reset event in between must leave it closed.
    window->close();
    postServerData(object({{"evt", "reset"}}));
    EXPECT_FALSE(window->isOpen());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.size(), 1u);
    alerts.clear();

    postServerData(object({{"evt", "guestExceeded"}}));
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(alerts.empty());
}

// ---- dispatch rows ----------------------------------------------------------------------------

TEST_F(UserEventRoutingTest, RowsPostTheirEventBeforeTheReplyNotice) {
    using namespace BusEvent;
    postServerData(object({{"evt", "dockInfo"}, {"id", 3}, {"ships", object({})}}));
    EXPECT_EQ(ids(), (std::vector<int>{kDockInfo, kCommandReply}));
    clearBus();

    // An area id that matches nothing known still produces the drop notice.
    postServerData(object({{"evt", "areaItemDrop"}, {"id", "nowhere"}}));
    EXPECT_EQ(ids(), (std::vector<int>{kAreaItemDropped, kCommandReply}));
    clearBus();

    postReply("getClanPubInfo", object({{"seq", 4}}));
    ASSERT_EQ(bus->count(kClanPubInfo), 1u);
    // The reply holds no clan data besides its number. The notice then carries an empty clan with
    // id 0, so listeners can read the parameter without testing for its presence.
    EXPECT_EQ(param<ClanType>(bus->of(kClanPubInfo)[0], "clan").getId(), 0);
    clearBus();

    // The reply is matched to the request by this number, and the request keeps what the reply
    // does not say: the nick asked for and the compare flag.
    sendResult = 5;
    ASSERT_EQ(user()->requestUserPubData("Bob", true), 5);
    postReply("getUserFullPubData", object({{"seq", 5}, {"nick", "Other"}, {"level", 9}}));
    const auto pub = bus->of(kUserFullPubData);
    ASSERT_EQ(pub.size(), 1u);
    EXPECT_EQ(param<int>(pub[0], "seq"), 5);
    EXPECT_TRUE(param<bool>(pub[0], "compare"));
    // The notice names the nick that was asked for, "Bob", while the stored data keeps the nick
    // the server sent, "Other". The test gives them different values to keep the two sources
    // apart.
    EXPECT_EQ(param<std::string>(pub[0], "nick"), "Bob");
    EXPECT_EQ(data().m_pubData.m_fields.getString(2), "Other");
}

// ---- trade and tracking -----------------------------------------------------------------------

TEST_F(UserEventRoutingTest, TradeFlagAndTrackedUsers) {
    using namespace BusEvent;
    // Closing when no trade is open is still announced, and the flag simply stays false.
    postServerData(object({{"evt", "tradeClose"}}));
    EXPECT_EQ(ids(), (std::vector<int>{kTradeClosed, kCommandReply}));
    EXPECT_FALSE(user()->isTrading());
    postServerData(object({{"evt", "tradeInfo"}, {"money", 30}, {"note", "n"}, {"ready", true}}));
    EXPECT_TRUE(user()->isTrading());
    EXPECT_EQ(param<int>(bus->of(kTradeInfo).at(0), "money"), 30);
    postServerData(object({{"evt", "tradeClose"}}));
    EXPECT_FALSE(user()->isTrading());
    clearBus();

    auto tracking = [](int area) {
        return object({{"evt", "userTrackingUpdated"},
                       {"target", object({{"nick", "Eve"}})},
                       {"areaId", area},
                       {"online", true}});
    };
    // Two updates for the same nick. The tracked users are kept one per nick, so the second
    // overwrites the area, 5 becoming 8 in slot 2, while both updates are announced.
    postServerData(tracking(5));
    postServerData(tracking(8));
    ASSERT_EQ(user()->getUserTracking().size(), 1u);
    EXPECT_EQ(user()->getUserTracking()[0].getInt(2), 8);
    EXPECT_EQ(bus->count(kUserTrackingUpdated), 2u);

    // Finishing an unknown nick removes nobody but is still told with the nick from the event.
    // Eve's entry goes when her own nick arrives.
    postServerData(object({{"evt", "userTrackingFinished"}, {"nick", "Nobody"}}));
    EXPECT_EQ(user()->getUserTracking().size(), 1u);
    EXPECT_EQ(param<std::string>(bus->of(kUserTrackingFinished).at(0), "nick"), "Nobody");
    postServerData(object({{"evt", "userTrackingFinished"}, {"nick", "Eve"}}));
    EXPECT_TRUE(user()->getUserTracking().empty());
}

// ---- battle queues, farm points and dice ------------------------------------------------------

TEST_F(UserEventRoutingTest, QueueInfoPostsOnlyForAKeptQueue) {
    using namespace BusEvent;
    auto queueInfo = [](double start) {
        return object({{"evt", "queueInfo"}, {"id", 6}, {"startTime", start}});
    };
    // The first info about queue 6 stores it silently. Notices start with the second info, when
    // there is a kept queue to compare with.
    postServerData(queueInfo(100));
    EXPECT_EQ(user()->getQueues().count(6), 1u);
    EXPECT_TRUE(ids().empty());  // the family's own type: no reply notice either

    postServerData(queueInfo(100));
    EXPECT_EQ(ids(), (std::vector<int>{kQueueInfoChanged, kQueuesChanged}));
    // The start time is compared with the stored one: 100 against 100 is no change, 150 against
    // 100 is.
    EXPECT_FALSE(param<bool>(bus->of(kQueueInfoChanged)[0], "startTimeChange"));
    clearBus();
    postServerData(queueInfo(150));
    EXPECT_TRUE(param<bool>(bus->of(kQueueInfoChanged).at(0), "startTimeChange"));
    clearBus();

    postServerData(object({{"evt", "queueUpdated"}, {"id", 6}}));
    EXPECT_EQ(ids(), (std::vector<int>{kQueueListed, kQueuesChanged}));
    clearBus();
    // Queue 99 was never kept, so the decline is told with its id but the list of queues is not
    // reported as changed.
    postServerData(object({{"evt", "queueDeclined"}, {"id", 99}}));
    EXPECT_EQ(ids(), (std::vector<int>{kQueueDeclined}));
    EXPECT_EQ(param<int>(bus->of(kQueueDeclined)[0], "queueId"), 99);
    clearBus();
    // Hiding removes the kept queue and reports just the changed list, with no notice about the
    // single queue.
    postServerData(object({{"evt", "queueHidden"}, {"id", 6}}));
    EXPECT_EQ(ids(), (std::vector<int>{kQueuesChanged}));
    EXPECT_TRUE(user()->getQueues().empty());
}

TEST_F(UserEventRoutingTest, ClanFarmPointsGoToTheClanRecord) {
    // The event names a point by id alone, so the farm it belongs to must come from this table.
    // Slot 2 is the farm: point 100 is on farm 4 and goes to the clan record, point 200 stays with
    // the player.
    AmfLongMap<FarmPoint> points;
    points[100].m_fields.setInt(2, 4);  // "clanWar"
    points[200].m_fields.setInt(2, 1);  // another farm
    store(&World::setFarmPoints, std::move(points));

    postServerData(object({{"evt", "farmPointUpdated"}, {"id", 100}, {"state", 1}}));
    EXPECT_EQ(data().m_clan.getClanFarmPoints().count(100), 1u);
    EXPECT_TRUE(data().m_farmPoints.empty());
    EXPECT_EQ(param<int>(bus->of(BusEvent::kFarmPointChanged).at(0), "id"), 100);
    postServerData(object({{"evt", "farmPointUpdated"}, {"id", 200}, {"state", 1}}));
    EXPECT_EQ(data().m_farmPoints.count(200), 1u);

    // One message mixes both kinds and is split point by point, so 100 must not end up in the
    // player's area table as well.
    postServerData(
        object({{"evt", "areaFarmPointsInfo"},
                {"farmPoints", object({{"100", object({{"state", 1}})}, {"200", object({{"state", 1}})}})}}));
    EXPECT_EQ(data().m_clan.getClanAreaFarmPoints().count(100), 1u);
    EXPECT_EQ(data().m_areaFarmPoints.count(200), 1u);
    EXPECT_EQ(data().m_areaFarmPoints.count(100), 0u);

    // An empty message clears the player's area points, but the clan keeps the point it has. The
    // two tables do not follow the same rule here.
    postServerData(object({{"evt", "areaFarmPointsInfo"}, {"farmPoints", object({})}}));
    EXPECT_TRUE(data().m_areaFarmPoints.empty());
    EXPECT_EQ(data().m_clan.getClanAreaFarmPoints().size(), 1u);

    // The table was just emptied, so this single update has to add point 200 again and not merely
    // change an existing entry.
    postServerData(object({{"evt", "areaFarmPointUpdated"}, {"id", 200}, {"state", 2}}));
    EXPECT_EQ(data().m_areaFarmPoints.count(200), 1u);
    EXPECT_EQ(param<int>(bus->of(BusEvent::kAreaFarmPointChanged).at(0), "id"), 200);
}

TEST_F(UserEventRoutingTest, DiceEvents) {
    postServerData(object({{"evt", "diceRollInfo"}, {"nick", "Eve"}, {"score", 7}}));
    postServerData(object({{"evt", "diceRollInfo"}, {"nick", "Eve"}, {"roll", object({{"0", 3}})}}));
    const auto rolls = bus->of(BusEvent::kDiceRoll);
    ASSERT_EQ(rolls.size(), 2u);
    // Without a roll in the event the parameter is missing altogether, not empty. A listener has
    // to look for "roll" before reading it.
    EXPECT_EQ(rolls[0].count("roll"), 0u);
    EXPECT_EQ(param<int>(rolls[0], "score"), 7);
    EXPECT_EQ(param<AmfLongMap<int>>(rolls[1], "roll").at(0), 3);
    // Dice events send their own notice without a reply notice after it, unlike the rows tested
    // above.
    EXPECT_EQ(bus->count(BusEvent::kCommandReply), 0u);

    auto dice = std::make_shared<GUIDiceWindow>();
    gui->setDiceWindow(dice);
    // diceInfo goes straight to the dice window, which has to be set in the gui beforehand; its
    // update counter is the thing to check.
    postServerData(object({{"evt", "diceInfo"}, {"id", 2}}));
    EXPECT_EQ(dice->getUpdates(), 1);
    // Taken out again so that the gui does not keep the test's window.
    gui->setDiceWindow(nullptr);
}

// ---- user info members reaching the neighbours ------------------------------------------------

TEST_F(UserEventRoutingTest, FullStateDuringAFightIsToldToTheFightModel) {
    // The fight model is told during a fight, so the state is set before the first event. The
    // event with "exp" then shows that an ordinary user info does not count as a full state.
    gui->setState(MainGUI::kStateFight);
    postServerData(object({{"evt", "userInfo"}, {"exp", 1}}));
    EXPECT_EQ(FightModel::getInstance()->getUserStateReloaded(), 0);
    // The value sent is false, and still the event counts as a reload. A plain test for a true
    // value would miss it.
    postServerData(object({{"evt", "userInfo"}, {"userState", false}}));
    EXPECT_EQ(FightModel::getInstance()->getUserStateReloaded(), 1);
}

TEST_F(UserEventRoutingTest, HousesRentedForMoreThanADayAreLongRented) {
    // Fixes "now" at 1000 so that the rent ends below can be placed exactly one day, 86400
    // seconds, and one second more ahead.
    setServerTime(1000);
    AmfLongMap<House> houses;
    for (int id : {1, 2, 3, 4}) houses[id];
    houses[4].m_fields[9] = true;  // a clan chest
    store(&World::setHouses, std::move(houses));
    auto house = [](double rent, double bought) { return object({{"rent", rent}, {"bought", bought}}); };
    // House 1 ends after exactly a day, which is not more than a day. House 2 is one second over
    // and qualifies. House 3 has enough rent left but was bought, and house 4 is a clan chest, so
    // both are left out.
    postServerData(object({{"evt", "userInfo"},
                           {"houses", object({{"1", house(1000 + 86400, 0)},
                                              {"2", house(1000 + 86401, 0)},
                                              {"3", house(1000 + 90000, 5)},
                                              {"4", house(1000 + 90000, 0)}})}}));
    EXPECT_EQ(bus->count(BusEvent::kHousesChanging), 1u);
    ASSERT_EQ(user()->getLongRentedHouses().size(), 1u);
    // The set holds pointers to the entries of m_houses, not copies, so a house in it is compared
    // by address.
    EXPECT_EQ(*user()->getLongRentedHouses().begin(), &data().m_houses.at(2));
}

TEST_F(UserEventRoutingTest, LooksChangeIsPostedOnce) {
    AmfLongMap<BotTpl> bots;
    bots[8].m_fields.setInt(14, 2);  // "gender"
    store(&World::setBotTpls, std::move(bots));
    struct Case {
        std::vector<std::pair<std::string, Amf>> members;
        std::size_t posts;
    };
    // An outward and a known bot in one event still make a single post. Bot 77 is not in the
    // stored table and posts nothing, and neither does a member unrelated to looks.
    const Case cases[] = {
        {{{"outward", object({{"hairColor", 1}})}, {"botTplId", 8}}, 1},
        {{{"outward", object({{"hairColor", 1}})}}, 1},
        {{{"botTplId", 8}}, 1},
        {{{"botTplId", 77}}, 0},
        {{{"exp", 1}}, 0},
    };
    for (const Case& c : cases) {
        clearBus();
        Amf info = object({{"evt", "userInfo"}});
        for (const auto& member : c.members) info[member.first] = member.second;
        postServerData(info);
        EXPECT_EQ(bus->count(BusEvent::kLooksChanged), c.posts) << c.members.front().first;
    }
    // The gender comes from slot 14 of bot 8. The unknown bot 77 came later and did not disturb
    // it.
    EXPECT_EQ(user()->getGender(), 2);
}

TEST_F(UserEventRoutingTest, ClanAllianceRequestsBecomeNotifications) {
    // The list may already hold entries, so the test compares the growth and not the total.
    const std::size_t before = notifications().size();
    postServerData(object(
        {{"evt", "userInfo"},
         {"clan",
          object({{"id", 3},
                  {"clanAllianceRequests",
                   object({{"toMe", object({{"1", object({{"id", 11}})}, {"2", object({{"id", 12}})}})},
                           {"my", object({{"5", object({{"id", 15}})}})}})}})}}));
    // Two requests to the clan and one sent by it arrive, and the list grows by two: a request of
    // our own needs no answer from the player and makes no notification.
    EXPECT_EQ(notifications().size(), before + 2);
    const auto clan = bus->of(BusEvent::kClanInfoChanged);
    ASSERT_EQ(clan.size(), 1u);
    EXPECT_TRUE(param<bool>(clan[0], "userInfo"));
    EXPECT_EQ(user()->getClanId(), 3);
}

TEST_F(UserEventRoutingTest, StoredSettingsWithoutGlobalSettingsReloadTheSettingsPage) {
    auto settings = std::make_shared<GUIGlobalSettings>();
    gui->setGlobalSettingsWindow(settings);
    // Stored settings travel as base64 text under a name. The name "chat" has nothing to do with
    // the settings page itself, yet its arrival reloads the page once.
    postServerData(object({{"evt", "userInfo"}, {"customData", object({{"chat", base64Of(object({}))}})}}));
    EXPECT_EQ(settings->getMainPageReloads(), 1);
    // "globalSettings" itself is left to the main screen, which reloads the page once on its
    // bus 116.
    postServerData(
        object({{"evt", "userInfo"}, {"customData", object({{"globalSettings", base64Of(object({}))}})}}));
    // One reload more, not two. If the user info handler reloaded the page for this member as
    // well, the count would be 3.
    EXPECT_EQ(settings->getMainPageReloads(), 2);
    gui->setGlobalSettingsWindow(nullptr);
}

}  // namespace
