/*
 * Feeds server events and command replies into the player's model and checks two results: what the
 * model then holds, and which bus events it posted, in what order and with which parameters. A
 * message goes in through postServerData, itemInfo or postReply, the model updates its data, and
 * the recorder "bus" keeps the events as pairs of id and parameters. Notifications are checked
 * apart from that, through items<>(). The fixtures fill tables of the shared World, which
 * therefore must be emptied again after each test. Recorded events pile up within a test, so loops
 * over cases clear them before posting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "modules/fight/model/FightModel.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/ItemTpl.h"
#include "user/ExpirableItemsManager.h"
#include "user/ItemTplFields.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;
namespace N = Modules::Notifications;

// An injury with this value in its field 3 is announced as a curse when its buff arrives.
constexpr int kItemEventsCurseSlot = 47185;
constexpr std::uint8_t kItemEventsMaxDurability = ItemTplBase::kMaxDurability;

/// The player's model with the bus ids of the item and progress family recorded, the generic
/// reply notice (18) included so that its absence shows.
class ItemEventsTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        using namespace BusEvent;
        // An id missing from this list is not recorded, so an exact comparison of ids() says
        // nothing about other events. A new event of this family has to be added here before a
        // test can see it.
        bus = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            kCommandReply, kBuffsChanged, kAttrsChanged, kBagItemChanged, kBagItemDropped, kStatuesInfo,
            kStatueUpdated, kRepRankReached, kOtherRepRankReached, kRecipesChanged, kRecipeFinished,
            kNpcDialogChanged, kNpcActionRunning, kGiftAdded, kGiftDropped, kTaskChanged, kTaskGoalChanged,
            kQuestReplyStored, kAchievementsChanged});
    }
    void TearDown() override {
        // FightModel and World are singletons that outlive the fixture. Whatever a derived fixture
        // stored in them would otherwise reach the next test.
        FightModel::getInstance()->reset();
        World* world = World::getInstance();
        world->setReputations(AmfLongMap<Reputation>());
        world->setReputationRanks(ReputationRanks());
        world->setNpcActions(AmfLongMap<NpcAction>());
        world->setAchievements(AmfLongMap<Achievement>());
        world->setInjuries(AmfLongMap<Template::InjuryTpl>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        // The index is built in a step of its own, so it is rebuilt after the offers are emptied;
        // left alone it would still describe the old table.
        world->indexNpcItems();
        world->setNpcs(AmfLongMap<Npc>());
        UserModelFixture::TearDown();
    }

    static void postReply(const std::string& command, const Amf& response) {
        // The reply comes with an empty list of accompanying events, so what the recorder sees is
        // due to the reply alone.
        CommandSender::postServerEvent(createReply(command, response),
                                       std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        // Delivers the queued bus events, so that the caller can read the recorder right after
        // this returns.
        flush();
    }
    /// The "itemInfo" event of the item.
    static void itemInfo(std::initializer_list<std::pair<std::string, Amf>> fields) {
        postServerData(event("itemInfo", fields));
    }
    /// A value expression of one constant.
    static Amf constant(int value) {
        // "func" names the function and "a.0" carries the value, so constant(1) serves as a
        // condition that holds and constant(0) as one that does not.
        Amf node(core::AmfKind::Array);
        node["func"] = Amf("value.const");
        node["a.0"] = Amf(value);
        return node;
    }
};

// ---- attributes -------------------------------------------------------------------------------

/// Reputation 1 counts in "rep" (ranks 11 at 100, 12 at 200, 13 at 300), clan reputation 2 in
/// "clanRep" (rank 21 at 100), the "notRep" reputation 3 in "deeds" (rank 31 at 50); NPC action 7
/// runs until the time in "brewEnd".
class AttrEventsTest : public ItemEventsTest {
protected:
    void SetUp() override {
        ItemEventsTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<Reputation> reputations;
        // Fills field 0 with the id and field 2 with the attribute that counts the reputation. A
        // flag field of 0 means a plain reputation; 9 marks the clan's and 8 the "notRep" kind.
        auto reputation = [&](int id, const char* attr, int flagField) {
            reputations[id].m_fields.setInt(0, id);
            reputations[id].m_fields[2] = std::string(attr);
            if (flagField != 0) reputations[id].m_fields[static_cast<std::uint8_t>(flagField)] = true;
        };
        reputation(1, "rep", 0);
        reputation(2, "clanRep", 9);
        reputation(3, "deeds", 8);
        world->setReputations(std::move(reputations));
        auto rank = [](int id, int value, int reputationId) {
            return object({{"id", id}, {"attrValue", value}, {"reputationId", reputationId}});
        };
        world->setReputationRanks(ReputationRanks::readFromAmf(object({{"11", rank(11, 100, 1)},
                                                                       {"12", rank(12, 200, 1)},
                                                                       {"13", rank(13, 300, 1)},
                                                                       {"21", rank(21, 100, 2)},
                                                                       {"31", rank(31, 50, 3)}})));
        AmfLongMap<NpcAction> actions;
        // Actions 7 and 9 share one attribute on purpose of the ordering test, which expects the
        // first of them to be reported.
        actions[7].m_fields[7] = std::string("brewEnd");
        actions[9].m_fields[7] = std::string("brewEnd");
        world->setNpcActions(std::move(actions));
        setServerTime(1000.0);
        // Drops whatever the setup itself posted, so that a test's first event stands at index 0.
        bus->events.clear();
    }
};

TEST_F(AttrEventsTest, AnEventWithoutIncrementsPostsNothing) {
    // "seq" and "time" belong to the message and are not attributes: they are neither stored nor
    // reported.
    postServerData(event("addAttr", {{"seq", Amf(4)}, {"time", Amf(1000.0)}}));
    EXPECT_TRUE(bus->events.empty());
    EXPECT_TRUE(data().m_attrs.empty());
}

TEST_F(AttrEventsTest, RanksReachedAndTheirBusEvents) {
    using namespace BusEvent;
    struct Case {
        const char* title;
        std::string attr;
        int start;
        int increment;
        std::vector<int> posted;
        int repRankId;  // of the 150 or 151 posted
    };
    // The first case goes from 50 to 300, passing 100 and 200 and landing on 300, and yields a
    // single event for rank 13. 150 + 50 lands exactly on 200, which is enough for rank 12. 250 -
    // 100 = 150 drops from rank 12 to 11 and is posted like a rise, so what matters is that the
    // rank differs, not that it grew.
    const Case cases[] = {
        {"two ranks crossed report the higher", "rep", 50, 250, {kAttrsChanged, kRepRankReached}, 13},
        {"a step inside one rank", "rep", 120, 50, {kAttrsChanged}, 0},
        {"exactly on the next rank", "rep", 150, 50, {kAttrsChanged, kRepRankReached}, 12},
        {"a missing attribute counts 0", "rep", -1, 100, {kAttrsChanged, kRepRankReached}, 11},
        {"a clan reputation is left to the clan", "clanRep", 0, 150, {kAttrsChanged}, 0},
        {"a notRep reputation", "deeds", 10, 60, {kAttrsChanged, kOtherRepRankReached}, 31},
        {"an attribute of no reputation", "luck", 3, 5, {kAttrsChanged}, 0},
        {"falling back a rank reports the lower one", "rep", 250, -100, {kAttrsChanged, kRepRankReached}, 11},
    };
    for (const Case& c : cases) {
        // The attributes and the remembered rank are reset because both would carry over from the
        // previous case.
        data().m_attrs.clear();
        data().m_repRankId = 0;
        // A start of -1 leaves the attribute out of the map altogether, which is not the same
        // setup as storing 0.
        if (c.start >= 0) data().m_attrs[c.attr] = c.start;
        bus->events.clear();
        postServerData(event("addAttr", {{c.attr, Amf(c.increment)}, {"time", Amf(1000.0)}}));
        EXPECT_EQ(ids(), c.posted) << c.title;
        EXPECT_EQ(data().m_attrs[c.attr], (c.start < 0 ? 0 : c.start) + c.increment) << c.title;
        // The event carries the increments, not the new totals, and leaves out "time": one entry
        // with 250 for the first case, not 300.
        const auto increments = param<AmfMap<int>>(bus->of(kAttrsChanged).at(0), "attrs");
        EXPECT_EQ(increments.size(), 1u) << c.title;
        EXPECT_EQ(increments.at(c.attr), c.increment) << c.title;
        // A case with a single event has no rank event whose parameter could be read.
        if (c.posted.size() < 2) continue;
        EXPECT_EQ(param<int>(bus->events.back().second, "repRankId"), c.repRankId) << c.title;
        // Only a plain rank is remembered as the last rank reached.
        EXPECT_EQ(data().m_repRankId, c.posted.back() == kRepRankReached ? c.repRankId : 0) << c.title;
    }
}

TEST_F(AttrEventsTest, OneEventWithEverythingPostsInTheFixedOrder) {
    // 90 + 20 = 110 passes the 100 of rank 11, 55 passes the 50 of rank 31, and 1600 lies ahead of
    // the clock at 1000, so one message triggers all three follow-ups.
    data().m_attrs["rep"] = 90;
    postServerData(event("addAttr", {{"rep", Amf(20)},
                                     {"deeds", Amf(55)},
                                     {"brewEnd", Amf(1600)},
                                     {"seq", Amf(3)},
                                     {"time", Amf(1000.0)}}));
    using namespace BusEvent;
    // The running action comes before the attribute change, and the ranks after it. The parameter
    // checks below go by index and depend on this order.
    EXPECT_EQ(ids(),
              (std::vector<int>{kNpcActionRunning, kAttrsChanged, kOtherRepRankReached, kRepRankReached}));
    EXPECT_EQ(param<int>(bus->events[0].second, "npcActionId"), 7);  // the first action of the attribute
    // The three are "rep", "deeds" and "brewEnd"; "seq" and "time" are not among them.
    EXPECT_EQ(param<AmfMap<int>>(bus->events[1].second, "attrs").size(), 3u);
    EXPECT_EQ(param<int>(bus->events[2].second, "repRankId"), 31);
    EXPECT_EQ(param<int>(bus->events[3].second, "repRankId"), 11);
    EXPECT_EQ(data().m_repRankId, 11);
}

TEST_F(AttrEventsTest, AnNpcActionRunsOnlyWhileItsAttributeLiesAhead) {
    // The value is added to a missing attribute that counts as 0, so it becomes 1000, equal to the
    // clock and not ahead of it.
    postServerData(event("addAttr", {{"brewEnd", Amf(1000)}}));  // ends now: not running
    EXPECT_EQ(ids(), std::vector<int>{BusEvent::kAttrsChanged});
    bus->events.clear();
    // This adds 1 rather than setting 1: the attribute reaches 1001, one second ahead, and the
    // action now runs.
    postServerData(event("addAttr", {{"brewEnd", Amf(1)}}));
    EXPECT_EQ(ids(), (std::vector<int>{BusEvent::kNpcActionRunning, BusEvent::kAttrsChanged}));
    EXPECT_EQ(data().m_attrs["brewEnd"], 1001);
}

// ---- bag items --------------------------------------------------------------------------------

/// Template 5 is worn in slot 3 with a maximum durability of 2, 6 in slot 3 with a maximum of 1,
/// 7 has a maximum of 2 but no slot; 20 goes to the belt, 30 to the morok belt.
class BagItemEventsTest : public ItemEventsTest {
protected:
    void SetUp() override {
        ItemEventsTest::SetUp();
        setItemTpls({{5, {{ItemTplField::kSlotId, 3}, {kItemEventsMaxDurability, 2}}},
                     {6, {{ItemTplField::kSlotId, 3}, {kItemEventsMaxDurability, 1}}},
                     {7, {{kItemEventsMaxDurability, 2}}},
                     {20, {{ItemTplField::kToBelt, true}}},
                     {30, {{ItemTplField::kMorok, true}}}});
    }
    // Needs at least one recorded item change; a test calls it after an itemInfo.
    EventParams lastItemChange() const { return bus->of(BusEvent::kBagItemChanged).back(); }
};

TEST_F(BagItemEventsTest, ANewItemReportsNoOldCountAndNoBrokenNotice) {
    // Durability 0 on a slot item with a maximum of 2 looks broken, but the bag held no intact
    // item before, so there is nothing to announce.
    itemInfo(
        {{"id", Amf("n1")}, {"itemTplId", Amf(5)}, {"place", places({{"bag", 3}})}, {"durability", Amf(0)}});
    EXPECT_EQ(ids(), std::vector<int>{BusEvent::kBagItemChanged});
    const EventParams params = lastItemChange();
    EXPECT_EQ(param<std::string>(params, "itemId"), "n1");
    EXPECT_EQ(param<int>(params, "itemTplId"), 5);
    EXPECT_EQ(param<int>(params, "oldCountInBag"), 0);
    EXPECT_FALSE(param<bool>(params, "showBrokenNotification"));
    EXPECT_FALSE(param<bool>(params, "isRemovedFromAuctionHint"));
    ASSERT_TRUE(user()->getBag().findItem("n1"));
    EXPECT_EQ(user()->getBag().findItem("n1")->getPlace("bag"), 3);

    // The next update reports the count the bag held before it.
    itemInfo({{"id", Amf("n1")}, {"itemTplId", Amf(5)}, {"place", places({{"bag", 1}})}});
    EXPECT_EQ(param<int>(lastItemChange(), "oldCountInBag"), 3);
}

TEST_F(BagItemEventsTest, TheBrokenNoticeNeedsAnIntactWornItemOfTwoOrMoreDurability) {
    struct Case {
        const char* title;
        int tpl;
        int before;
        int after;
        bool notice;
    };
    // The notice needs a slot, a maximum of at least 2 and a change from above 0 to 0. Against the
    // first row, the second and third change the template, the fourth starts at 0 and the last
    // goes from 2 to 1 without reaching 0.
    const Case cases[] = {
        {"worn, maximum 2, 1 -> 0", 5, 1, 0, true},
        {"maximum durability 1", 6, 1, 0, false},
        {"no slot", 7, 1, 0, false},
        {"already broken", 5, 0, 0, false},
        {"still intact", 5, 2, 1, false},
    };
    for (const Case& c : cases) {
        Amf record = item("d", c.tpl, places({{"bag", 1}}));
        record["durability"] = Amf(c.before);
        // The earlier state is put into the bag directly, so the itemInfo after it is the change
        // under test and not the item's arrival.
        addToBag(record);
        itemInfo({{"id", Amf("d")}, {"itemTplId", Amf(c.tpl)}, {"durability", Amf(c.after)}});
        EXPECT_EQ(param<bool>(lastItemChange(), "showBrokenNotification"), c.notice) << c.title;
        // The same id serves every case, so the item is removed to keep its durability out of the
        // next one.
        data().m_bag.clear();
    }
}

TEST_F(BagItemEventsTest, AnItemThatArrivedByEventKnowsItsMaximumDurability) {
    itemInfo(
        {{"id", Amf("a")}, {"itemTplId", Amf(5)}, {"place", places({{"bag", 1}})}, {"durability", Amf(1)}});
    // The event did not send a maximum; it comes from template 5. Without it the drop from 1 to 0
    // below could not meet the rule of two or more.
    EXPECT_EQ(user()->getBag().findItem("a")->getMaxDurability(), 2);
    // The template is left out here, so the model has to take it from the item it already holds.
    itemInfo({{"id", Amf("a")}, {"durability", Amf(0)}});
    EXPECT_TRUE(param<bool>(lastItemChange(), "showBrokenNotification"));
}

TEST_F(BagItemEventsTest, AnExpiringItemIsTracked) {
    setServerTime(100.0);
    // The manager must exist before the item arrives, because the tracking starts while the event
    // is handled. The expiry at 1e6 is far ahead of the clock at 100.
    gui->createExpirableItemsManager();
    itemInfo(
        {{"id", Amf("e")}, {"itemTplId", Amf(7)}, {"place", places({{"bag", 1}})}, {"expireTime", Amf(1e6)}});
    EXPECT_EQ(gui->getExpirableItemsManager()->getTimers().count("e"), 1u);

    // Dropping it stops the tracking.
    postServerData(event("itemDrop", {{"id", Amf("e")}}));
    EXPECT_EQ(gui->getExpirableItemsManager()->getTimers().count("e"), 0u);
}

TEST_F(BagItemEventsTest, BeltItemsUsedUpInAFightRecordTheirRefillCount) {
    gui->setState(MainGUI::kStateFight);
    // The own fighter's items are given as template id to count. These counts, 2 and 4, are what
    // is remembered once the bag runs out of the item.
    FightModel::getInstance()->setOwnFighterItems({{"20", 2}, {"30", 4}});
    addToBag(item("b", 20, places({{"bag", 2}, {"belt", 2}})));
    addToBag(item("m", 30, places({{"bag", 4}, {"moroksBelt", 4}})));
    // Both the bag and the belt go to 0, which is what marks the item as used up. The remembered
    // count is filed under the belt's place name and the template id.
    itemInfo({{"id", Amf("b")}, {"itemTplId", Amf(20)}, {"place", places({{"bag", 0}, {"belt", 0}})}});
    itemInfo({{"id", Amf("m")}, {"itemTplId", Amf(30)}, {"place", places({{"bag", 0}, {"moroksBelt", 0}})}});
    EXPECT_EQ(data().m_beltFightCounts["belt"][20], 2);
    EXPECT_EQ(data().m_beltFightCounts["moroksBelt"][30], 4);

    // In the fight the counts stay while the belt changes.
    itemInfo({{"id", Amf("b")}, {"itemTplId", Amf(20)}, {"place", places({{"bag", 0}, {"belt", 1}})}});
    EXPECT_EQ(data().m_beltFightCounts["belt"][20], 2);

    // Back in the world, refilling the belt uses the counts up; at 0 the entry goes.
    gui->setState(4);
    FightModel::getInstance()->reset();
    // The belt grows from 1 to 2, a refill of one, and the remembered count falls from 2 to 1. The
    // next update, from 2 to 3, takes the last one and the entry is removed.
    itemInfo({{"id", Amf("b")}, {"itemTplId", Amf(20)}, {"place", places({{"bag", 3}, {"belt", 2}})}});
    EXPECT_EQ(data().m_beltFightCounts["belt"][20], 1);
    itemInfo({{"id", Amf("b")}, {"itemTplId", Amf(20)}, {"place", places({{"bag", 3}, {"belt", 3}})}});
    EXPECT_EQ(data().m_beltFightCounts["belt"].count(20), 0u);
    // The belt grows by 9 while 4 were remembered. The entry is removed instead of going below 0.
    itemInfo({{"id", Amf("m")}, {"itemTplId", Amf(30)}, {"place", places({{"bag", 1}, {"moroksBelt", 9}})}});
    EXPECT_EQ(data().m_beltFightCounts["moroksBelt"].count(30), 0u);
    // The generic reply notice is among the recorded ids, so a count of 0 shows that it was not
    // posted by any of these updates.
    EXPECT_EQ(bus->count(BusEvent::kCommandReply), 0u);
}

TEST_F(BagItemEventsTest, AnItemStillInTheBagOrOutsideAFightRecordsNothing) {
    gui->setState(MainGUI::kStateFight);
    FightModel::getInstance()->setOwnFighterItems({{"20", 1}});
    addToBag(item("b", 20, places({{"bag", 3}, {"belt", 3}})));
    // Two pieces remain in the bag, so the item is not used up even though a fight is on.
    itemInfo({{"id", Amf("b")}, {"place", places({{"bag", 2}, {"belt", 2}})}});
    EXPECT_TRUE(data().m_beltFightCounts.empty());

    // The same drop to 0 as in the test above, but in a state other than a fight. Both conditions
    // are therefore needed: the fight and the empty bag.
    gui->setState(4);
    itemInfo({{"id", Amf("b")}, {"place", places({{"bag", 0}, {"belt", 0}})}});
    EXPECT_TRUE(data().m_beltFightCounts.empty());
}

// ---- item removal and the out-of-item offer ---------------------------------------------------

/// Template 10 is an auto-use item sold in the global store (npc 900).
class ItemDropTest : public ItemEventsTest {
protected:
    void SetUp() override {
        ItemEventsTest::SetUp();
        // Setting 8 names the npc whose offers count as the global store.
        setSettings({{8, 900}});
        setItemTpls({{10, {}}});
        AmfLongMap<NpcItem> offers;
        offers[1].m_fields.setInt(0, 1);
        // Field 0 is the id of the offer, field 1 the npc that sells and field 2 the item template
        // sold.
        offers[1].m_fields.setInt(1, 900);
        offers[1].m_fields.setInt(2, 10);
        World* world = World::getInstance();
        world->setNpcItems(std::move(offers));
        // Indexing works on the stored offers, so it has to follow setNpcItems.
        world->indexNpcItems();
        AmfLongMap<Npc> npcs;
        // Subscripting inserts an empty npc; that the id exists is enough for the store.
        npcs[900];
        world->setNpcs(std::move(npcs));
        // The offer depends on the player's own settings too: the switch for dropped auto-use
        // items and the list that contains template 10.
        data().m_globalSettings = object({{"dropAutoUseItem", true}});
        data().m_autoUseItemTpls = {{0, 10}};
    }
};

TEST_F(ItemDropTest, ADropInAFightKeepsACopyOffersTheItemAndPosts146) {
    gui->setState(MainGUI::kStateFight);
    // The state of the window and the active flag of the fight model are set separately; this test
    // sets both, together with the fighter's items.
    FightModel::getInstance()->setActive(true);
    FightModel::getInstance()->setOwnFighterItems({{"10", 1}});
    addToBag(item("p", 10, places({{"bag", 1}})));
    postServerData(event("itemDrop", {{"id", Amf("p")}}));

    EXPECT_EQ(user()->getBag().findItem("p"), nullptr);
    // The bag has already lost the item, so this entry is a copy that survives the removal.
    ASSERT_EQ(user()->getDroppedItems().size(), 1u);
    EXPECT_EQ(user()->getDroppedItems()[0].getId(), "p");
    const auto offers = items<N::OutForItem::ItemFrame>();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getItem().getItemTplId(), 10);
    EXPECT_EQ(ids(), std::vector<int>{BusEvent::kBagItemDropped});
    const EventParams& params = bus->events[0].second;
    EXPECT_EQ(param<std::string>(params, "itemId"), "p");
    // The template is still known although the item has left the bag, so it has to be read before
    // the removal.
    EXPECT_EQ(param<int>(params, "itemTplId"), 10);
}

TEST_F(ItemDropTest, UnknownItemsAndDropsOutsideAFight) {
    // Dropping an id the bag does not hold still posts the event, with 0 for the template, so a
    // listener must be ready for that value.
    postServerData(event("itemDrop", {{"id", Amf("nowhere")}}));
    ASSERT_EQ(ids(), std::vector<int>{BusEvent::kBagItemDropped});
    EXPECT_EQ(param<std::string>(bus->events[0].second, "itemId"), "nowhere");
    EXPECT_EQ(param<int>(bus->events[0].second, "itemTplId"), 0);

    addToBag(item("q", 10, places({{"bag", 1}})));
    postServerData(event("itemDrop", {{"id", Amf("q")}}));
    EXPECT_EQ(param<int>(bus->events.back().second, "itemTplId"), 10);
    // The copy of a dropped item is kept for fights; outside of one the item simply goes.
    EXPECT_TRUE(user()->getDroppedItems().empty());
    EXPECT_EQ(user()->getBag().findItem("q"), nullptr);
    // Out of a fight an auto-use item is offered again.
    EXPECT_EQ(items<N::OutForItem::ItemFrame>().size(), 1u);
}

// ---- buffs, gifts, dialogs, statues -----------------------------------------------------------

TEST_F(ItemEventsTest, BuffsFollowTheServerAndANewCurseIsAnnouncedOnce) {
    AmfLongMap<Template::InjuryTpl> injuries;
    // Field 3 of the injury is what makes buff 4 a curse: the buff leads to injury 8, and the
    // injury to this value.
    injuries[8].m_fields.setInt(3, kItemEventsCurseSlot);
    World::getInstance()->setInjuries(std::move(injuries));
    const Amf curse = event("addBuff", {{"id", Amf(4)}, {"itemTplId", Amf(70)}, {"injuryId", Amf(8)}});
    postServerData(curse);
    ASSERT_EQ(items<N::Curse::ItemFrame>().size(), 1u);
    EXPECT_EQ(items<N::Curse::ItemFrame>()[0]->getInjuryId(), 8);
    ASSERT_EQ(user()->getBuffs().count(4), 1u);
    EXPECT_EQ(user()->getBuffs().at(4).m_fields.getInt(1), 70);
    EXPECT_EQ(user()->hasInjury(), true);

    // The buff id 4 is already held, so no second notice appears, but the change event is posted
    // again. With the drop that makes the three events checked at the end.
    postServerData(curse);  // held already: no second notice
    EXPECT_EQ(items<N::Curse::ItemFrame>().size(), 1u);
    postServerData(event("dropBuff", {{"id", Amf(4)}}));
    EXPECT_TRUE(user()->getBuffs().empty());
    using namespace BusEvent;
    EXPECT_EQ(ids(), (std::vector<int>{kBuffsChanged, kBuffsChanged, kBuffsChanged}));
}

TEST_F(ItemEventsTest, GiftsDialogsQuestRepliesAndStatuesGoldenLog) {
    postServerData(event("addGift", {{"id", Amf(3)}, {"giftTplId", Amf(12)}, {"author", Amf("Ann")}}));
    // Gifts are kept by id: the second gift with id 3 replaces the first, and both post an added
    // event.
    postServerData(event("addGift", {{"id", Amf(3)}, {"giftTplId", Amf(13)}}));
    ASSERT_EQ(user()->getGifts().size(), 1u);
    EXPECT_EQ(user()->getGifts().at(3).getInt(1), 13);  // replaced
    postServerData(event("dropGift", {{"id", Amf(3)}}));
    EXPECT_TRUE(user()->getGifts().empty());

    postServerData(event("npcDialog", {{"npcId", Amf(44)}, {"items", Amf(true)}}));
    EXPECT_EQ(user()->getNpcDialog().getInt(0), 44);
    // A quest reply is stored as the conversation, its text in field 3, apart from the dialog set
    // by the event before it.
    postReply("processQuest", object({{"pointId", Amf(2)}, {"text", Amf("Здравствуй")}}));
    EXPECT_EQ(user()->getNpcConversation().getString(3), "Здравствуй");

    const Amf statue = object({{"createTime", Amf(5.0)}, {"viewId", Amf(2)}});
    // The full information nests the statues two levels deep under string keys, while the update
    // below sends one level under "data". The parameters at the end keep these shapes, with the
    // keys as numbers.
    postServerData(event("statuesInfo", {{"statues", object({{"1", object({{"1", statue}})}})}}));
    postServerData(event("statueUpdated", {{"data", object({{"1", statue}})}}));

    using namespace BusEvent;
    // This is the complete log in order. The reply to "processQuest" appears as its own event and
    // not as the generic one, which would be recorded too.
    EXPECT_EQ(ids(), (std::vector<int>{kGiftAdded, kGiftAdded, kGiftDropped, kNpcDialogChanged,
                                       kQuestReplyStored, kStatuesInfo, kStatueUpdated}));
    EXPECT_EQ(param<int>(bus->events[0].second, "giftId"), 3);
    EXPECT_EQ(param<int>(bus->events[2].second, "giftId"), 3);
    EXPECT_EQ(param<int>(bus->events[3].second, "npcId"), 44);
    EXPECT_TRUE(param<bool>(bus->events[3].second, "items"));
    const auto statues = param<AmfLongMap<AmfLongMap<StatueData>>>(bus->events[5].second, "statues");
    EXPECT_EQ(statues.at(1).at(1).m_fields.getInt(1), 2);
    EXPECT_EQ(param<AmfLongMap<StatueData>>(bus->events[6].second, "data").size(), 1u);
}

// ---- recipes ----------------------------------------------------------------------------------

TEST_F(ItemEventsTest, RecipesTakeWhatTheServerSends) {
    // "process" is kept in field 1 and "cooldown" in field 2, the indexes that the checks below
    // read.
    postServerData(event("recipeUpdated", {{"id", Amf(6)}, {"process", Amf(50.0)}, {"cooldown", Amf(80.0)}}));
    ASSERT_TRUE(user()->findRecipe(6));
    EXPECT_EQ(user()->findRecipe(6)->getDouble(1), 50.0);
    EXPECT_EQ(user()->findRecipe(6)->getDouble(2), 80.0);

    // Absent members keep their values.
    postReply("useRecipe", object({{"id", Amf(6)}, {"cooldown", Amf(90.0)}}));
    EXPECT_EQ(user()->findRecipe(6)->getDouble(1), 50.0);
    EXPECT_EQ(user()->findRecipe(6)->getDouble(2), 90.0);

    // An id of 0 means no recipe. Both replies are dropped: nothing is stored, and the event list
    // at the end has no entry for them.
    postReply("useRecipe", object({{"id", Amf(0)}, {"process", Amf(1.0)}}));
    postReply("finishRecipe", object({{"id", Amf(0)}}));
    EXPECT_EQ(user()->getRecipes().size(), 1u);

    // Recipe 8 was not known before. Finishing creates it with the cooldown sent and a process
    // time of 0.
    postReply("finishRecipe", object({{"id", Amf(8)}, {"cooldown", Amf(120.0)}}));
    ASSERT_TRUE(user()->findRecipe(8));
    EXPECT_EQ(user()->findRecipe(8)->getDouble(1), 0.0);
    EXPECT_EQ(user()->findRecipe(8)->getDouble(2), 120.0);
    EXPECT_TRUE(user()->hasRecipe(8));

    using namespace BusEvent;
    // The first three events come from the update, the use and the finish. Finishing adds a fourth
    // of its own after the general change.
    EXPECT_EQ(ids(), (std::vector<int>{kRecipesChanged, kRecipesChanged, kRecipesChanged, kRecipeFinished}));
    EXPECT_EQ(param<int>(bus->events.back().second, "recipeId"), 8);
}

// ---- achievements -----------------------------------------------------------------------------

TEST_F(ItemEventsTest, AchievementsAreStoredAndAnnouncedWhenAvailable) {
    AmfLongMap<Achievement> achievements;
    // The condition decides about the notification, not about the storing: 0 hides it, 1 shows it,
    // and a missing condition counts as fulfilled.
    achievements[1] =
        Achievement(object({{"id", Amf(1)}, {"picture", Amf("a1.png")}, {"condAvailable", constant(0)}}));
    achievements[2] =
        Achievement(object({{"id", Amf(2)}, {"picture", Amf("a2.png")}, {"condAvailable", constant(1)}}));
    achievements[3] = Achievement(object({{"id", Amf(3)}, {"picture", Amf("a3.png")}}));
    World::getInstance()->setAchievements(std::move(achievements));

    struct Case {
        const char* title;
        int id;
        const char* picture;  // of the notification, null when none
    };
    const Case cases[] = {
        {"not available", 1, nullptr},
        {"available", 2, "a2.png"},
        {"no condition", 3, "a3.png"},
        {"no template", 4, nullptr},
    };
    for (const Case& c : cases) {
        // Notifications stay from case to case, unlike the bus events cleared below, so a case is
        // judged by how many were added.
        const std::size_t before = items<N::Achievement::ItemFrame>().size();
        bus->events.clear();
        postServerData(event("achievementInfo", {{"id", Amf(c.id)}, {"createTime", Amf(77.0)}}));
        EXPECT_TRUE(user()->hasAchievement(c.id)) << c.title;
        // The creation time is stored even for the achievement that is not available and for id 4,
        // which has no template.
        EXPECT_EQ(data().m_achievements.at(c.id), 77.0) << c.title;
        EXPECT_EQ(ids(), std::vector<int>{BusEvent::kAchievementsChanged}) << c.title;
        const auto shown = items<N::Achievement::ItemFrame>();
        ASSERT_EQ(shown.size() - before, c.picture ? 1u : 0u) << c.title;
        // The remaining checks read the newest notification, which would belong to an earlier case
        // if none was added now.
        if (!c.picture) continue;
        EXPECT_EQ(shown.back()->getAchievementId(), c.id);
        EXPECT_EQ(shown.back()->getPicture(), c.picture);
    }
    bus->events.clear();
    // A drop posts the same event as an arrival, so a listener has to ask the model which of the
    // two happened.
    postServerData(event("achievementDrop", {{"id", Amf(2)}}));
    EXPECT_FALSE(user()->hasAchievement(2));
    EXPECT_EQ(ids(), std::vector<int>{BusEvent::kAchievementsChanged});
}

// ---- tasks ------------------------------------------------------------------------------------

TEST_F(ItemEventsTest, TasksAndGoalsPostTheirIds) {
    postServerData(event("taskInfo", {{"taskId", Amf(31)}, {"assignTime", Amf(10.0)}}));
    ASSERT_TRUE(user()->findTask(31));
    // A task that arrives with just its id and assign time counts as new.
    EXPECT_TRUE(user()->findTask(31)->isNew());
    // "reached" is left out here and is reported as false; the next goal sends it as true.
    postServerData(event("taskGoalInfo", {{"taskGoalId", Amf(5)}, {"count", Amf(1)}}));
    postServerData(event("taskGoalInfo", {{"taskGoalId", Amf(6)}, {"reached", Amf(true)}}));

    using namespace BusEvent;
    ASSERT_EQ(ids(), (std::vector<int>{kTaskChanged, kTaskGoalChanged, kTaskGoalChanged}));
    EXPECT_EQ(param<int>(bus->events[0].second, "taskId"), 31);
    // The message calls it "taskGoalId", the bus parameter "goalId".
    EXPECT_EQ(param<int>(bus->events[1].second, "goalId"), 5);
    EXPECT_FALSE(param<bool>(bus->events[1].second, "reached"));
    EXPECT_EQ(param<int>(bus->events[2].second, "goalId"), 6);
    EXPECT_TRUE(param<bool>(bus->events[2].second, "reached"));
}

}  // namespace
