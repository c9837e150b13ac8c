/*
 * Feeds server-style records into the player's item code and reads back the stored state or the
 * captured commands. Item events go through itemInfo() into Bag::applyItemInfo, where the counts
 * stored also depend on the state of FightModel and SeaFightModel. Purchases, belts and queries go
 * through user(), and their effects show in data() or in the fixture's sent, alerts and bus. The
 * models and World are shared singletons, so a test fills them before the call that reads them,
 * and UserItemsTest::TearDown empties them. MoneyTest adds a store setting and templates to that
 * base, PurchaseTest a balance and a server time.
 */
#include <gtest/gtest.h>

#include "core/utils/Base64.h"
#include "modules/fight/model/FightModel.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "protocol/events/AccountEvents.h"
#include "user/Bag.h"
#include "user/ItemTplFields.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Tags a copy, so the caller's record stays as it was. The cast yields null if createServerEvent
// builds something other than an ItemInfo.
std::shared_ptr<ItemInfo> itemInfo(const Amf& fields) {
    Amf event = fields;
    event["evt"] = Amf("itemInfo");
    return std::dynamic_pointer_cast<ItemInfo>(createServerEvent(event));
}

class UserItemsTest : public qm::test::UserModelFixture {
protected:
    // The singletons outlive the test, so a template, slot or running fight left here would change
    // the counts of the next one. The enums are not among the things reset here; a test that
    // replaces them calls setEnums() itself. The base TearDown comes last.
    void TearDown() override {
        FightModel::getInstance()->reset();
        SeaFightModel::getInstance()->reset();
        World* world = World::getInstance();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setSlots(AmfLongMap<Slot>());
        world->setNpcItemGroups(AmfLongMap<NpcItemGroup>());
        world->setBadges(AmfLongMap<Badge>());
        world->setInjuries(AmfLongMap<Template::InjuryTpl>());
        world->setSeaFightTpls(AmfLongMap<SeaFightTpl>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        UserModelFixture::TearDown();
    }
};

// ---- the bag ----------------------------------------------------------------------------------

TEST_F(UserItemsTest, ItemInfoTellsWhetherPiecesCameBackFromTheAuction) {
    // The hint is about the bag and auction counts only: a move of 3 from auction to bag sets it,
    // and so does an update where both stay the same, even though the belt goes from 1 to 2. A bag
    // that grows from 5 to 6 with no auction change does not.
    struct Case {
        const char* title;
        Amf before, after;
        bool hint;
    };
    const Case cases[] = {
        {"back from the auction", places({{"bag", 2}, {"auction", 3}}), places({{"bag", 5}, {"auction", 0}}),
         true},
        {"put on the auction", places({{"bag", 5}}), places({{"bag", 2}, {"auction", 3}}), false},
        {"neither count changes", places({{"bag", 5}, {"belt", 1}}), places({{"bag", 5}, {"belt", 2}}), true},
        {"bought more", places({{"bag", 5}}), places({{"bag", 6}}), false},
    };
    for (const Case& c : cases) {
        // The comparison is with the stored item of the same id, so the "i1" of the previous case
        // has to go before this case's starting counts are added.
        data().m_bag.clear();
        addToBag(item("i1", 10, c.before));
        EventParams out;
        data().m_bag.applyItemInfo(itemInfo(item("i1", 10, c.after)), out);
        // any_cast throws unless the parameter holds exactly a bool, so this checks the type as
        // well as the value.
        EXPECT_EQ(boost::any_cast<bool>(out.at("isRemovedFromAuctionHint")), c.hint) << c.title;
    }
    // A new item: stored, hint false.
    EventParams out;
    data().m_bag.applyItemInfo(itemInfo(item("new", 11, places({{"bag", 1}}))), out);
    EXPECT_FALSE(boost::any_cast<bool>(out.at("isRemovedFromAuctionHint")));
    ASSERT_NE(data().m_bag.findItem("new"), nullptr);
    EXPECT_EQ(data().m_bag.findItem("new")->getPlace("bag"), 1);
}

TEST_F(UserItemsTest, ItemInfoDuringAFightLeavesOutWhatTheFighterHolds) {
    setItemTpls({{10, {}}, {20, {{ItemTplField::kMorok, true}}}});
    FightModel* fight = FightModel::getInstance();
    fight->setActive(true);
    // The keys are template ids written as strings: the fighter holds 2 of template 10 and 1 of
    // template 20. These are the amounts taken off below.
    fight->setOwnFighterItems({{"10", 2}, {"20", 1}});
    addToBag(item("i1", 10, places({{"bag", 7}})));

    EventParams out;
    // The amount held comes off both listed places: bag 5 - 2 = 3 and belt 4 - 2 = 2. The stored
    // count of 7 plays no part, since the correction starts from the incoming counts.
    data().m_bag.applyItemInfo(itemInfo(item("i1", 10, places({{"bag", 5}, {"belt", 4}}))), out);
    const ItemData* stored = data().m_bag.findItem("i1");
    EXPECT_EQ(stored->getPlace("bag"), 3);
    EXPECT_EQ(stored->getPlace("belt"), 2);
    EXPECT_TRUE(stored->getCountAdjusted());

    // A morok item: its belt is the morok belt.
    data().m_bag.applyItemInfo(itemInfo(item("m1", 20, places({{"belt", 4}, {"moroksBelt", 4}}))), out);
    // Template 20 is flagged kMorok, so the one held comes off moroksBelt (4 - 1 = 3) and the
    // plain belt keeps its 4.
    EXPECT_EQ(data().m_bag.findItem("m1")->getPlace("belt"), 4);
    EXPECT_EQ(data().m_bag.findItem("m1")->getPlace("moroksBelt"), 3);

    // A place given as one name is left alone.
    data().m_bag.applyItemInfo(itemInfo(item("i2", 10, Amf("bag"))), out);
    // A bare place name reads back as a count of 1. Taking off the 2 held would have changed it,
    // and the adjusted flag confirms that no correction took place.
    EXPECT_EQ(data().m_bag.findItem("i2")->getPlace("bag"), 1);
    EXPECT_FALSE(data().m_bag.findItem("i2")->getCountAdjusted());

    // Once the finish is announced nothing is corrected.
    fight->setFinishAnnounced(true);
    data().m_bag.applyItemInfo(itemInfo(item("i1", 10, places({{"bag", 5}}))), out);
    EXPECT_EQ(data().m_bag.findItem("i1")->getPlace("bag"), 5);
    EXPECT_FALSE(data().m_bag.findItem("i1")->getCountAdjusted());
}

// With 2 of template 10 held in an active fight, an ordinary update to 6 would be stored as 4.
// Here the event arrives inside the response to the player's own useItem command, and the 6 has to
// stay.
TEST_F(UserItemsTest, ItemInfoAnsweringTheOwnUseItemIsAppliedUncorrected) {
    FightModel* fight = FightModel::getInstance();
    fight->setActive(true);
    fight->setOwnFighterItems({{"10", 2}});
    addToBag(item("i1", 10, places({{"bag", 7}})));
    CommandSender* sender = CommandSender::getInstance();
    // The sequence number must equal the "seq" of the response below, because that is what ties
    // the answer to this useItem command.
    sender->addPending(12, object({{"cmd", "useItem"}, {"seq", 12}}), false);

    // The bag applies the event it is handed; record what arrives on the bus.
    struct Apply : EventListener {
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            auto event = boost::any_cast<std::shared_ptr<BaseEvent>>(params.at("evt"));
            // Other server events can travel on the same bus id; the cast gives null for them and
            // they are skipped.
            if (auto info = std::dynamic_pointer_cast<ItemInfo>(event)) {
                EventParams out;
                World::getInstance()->getUserVO()->getBag().applyItemInfo(info, out);
            }
        }
    } apply;
    Model::getInstance()->addListener(BusEvent::kServerData, &apply);
    Amf events(core::AmfKind::Array);
    events.append(item("i1", 10, places({{"bag", 6}})));
    events[0]["evt"] = Amf("itemInfo");
    // The event is nested in the response instead of being passed to the bag directly, so
    // CommandSender can relate it to the pending command before listeners see it.
    sender->onResponse(object({{"seq", 12}, {"status", true}, {"events", events}}));
    flush();
    // The listener lives on this function's stack, so it must be unregistered before the function
    // returns, or the model would keep a dangling pointer.
    Model::getInstance()->removeListener(BusEvent::kServerData, &apply);
    EXPECT_EQ(data().m_bag.findItem("i1")->getPlace("bag"), 6);
    EXPECT_FALSE(data().m_bag.findItem("i1")->getCountAdjusted());
}

TEST_F(UserItemsTest, ShipAmmunitionIsLeftOutOfTheBagDuringATrueAmmoSeaFight) {
    AmfLongMap<SeaFightTpl> seaFights;
    // The first 3 is the sea fight template id, which setSeaFightTplId selects below; the second
    // is the index of the field that turns the deduction on.
    seaFights[3].m_fields[3] = true;
    World::getInstance()->setSeaFightTpls(std::move(seaFights));
    SeaFightModel::getInstance()->setSeaFightTplId(3);
    // Four of template 10 are counted by the sea fight, so an incoming bag count of 9 is stored as
    // 9 - 4 = 5.
    SeaFightModel::getInstance()->setItemCount(10, 4);
    SeaFightModel::getInstance()->setInProgress(true);
    EventParams out;
    data().m_bag.applyItemInfo(itemInfo(item("i1", 10, places({{"bag", 9}}))), out);
    EXPECT_EQ(data().m_bag.findItem("i1")->getPlace("bag"), 5);
    // Once the battle is over the bag shows the server's counts again.
    SeaFightModel::getInstance()->setFinished(1);
    // The incoming count is already 5 here. If the deduction were still applied, the bag would end
    // up with 1.
    data().m_bag.applyItemInfo(itemInfo(item("i1", 10, places({{"bag", 5}}))), out);
    EXPECT_EQ(data().m_bag.findItem("i1")->getPlace("bag"), 5);
}

TEST_F(UserItemsTest, PricesWeightsAndPlaces) {
    setSettings({{3, 0.5}, {24, 0.5}});
    EXPECT_FLOAT_EQ(refundPrice(100, true), 3.125f);
    EXPECT_FLOAT_EQ(refundPrice(100, false), 50.f);
    // The fee rate falls as the price rises: 6 of 100 is 6%, 400 of 10000 is 4% and 20000 of
    // 1000000 is 2%. The tolerance widens with the amount because the results are floating point.
    EXPECT_NEAR(auctionFee(100), 6.f, 1e-3);
    EXPECT_NEAR(auctionFee(10000), 400.f, 1e-2);
    EXPECT_NEAR(auctionFee(1000000), 20000.f, 1.f);

    setItemTpls({{1, {{ItemTplField::kWeight, 2}}},
                 {2, {{ItemTplField::kNoWeight, true}, {ItemTplField::kWeight, 9}}}});
    addToBag(item("a", 1, places({{"bag", 3}})));
    addToBag(item("b", 1, places({{"auction", 1}})));
    addToBag(item("c", 2, places({{"bag", 1}})));
    // Zero and negative counts are there on purpose: "d" must add nothing to the occupied space or
    // weight, and must not be listed as lying in the bag.
    addToBag(item("d", 1, places({{"bag", 0}, {"belt", -2}})));
    // Occupied space takes the template weight once per stack, whatever its count, and leaves out
    // kNoWeight templates: "a" gives 2 and "c" gives 0. The same rule makes the single "b" on the
    // auction occupy 2.
    EXPECT_EQ(data().m_bag.countOccupied("bag"), 2);
    EXPECT_EQ(data().m_bag.countOccupied("auction"), 2);
    EXPECT_EQ(data().m_bag.countOccupied("belt"), 0);
    // Place weight multiplies by the count and does not look at kNoWeight: "a" gives 3 * 2 and "c"
    // gives 1 * 9. For the belt, the count of -2 in "d" yields 0 and not -4.
    EXPECT_EQ(data().m_bag.getPlaceWeight("bag"), 6 + 9);
    EXPECT_EQ(data().m_bag.getPlaceWeight("belt"), 0);
    EXPECT_EQ(data().m_bag.countByTemplate(1, "bag"), 3);
    EXPECT_EQ(data().m_bag.findByTemplate(1, "auction")->getId(), "b");
    EXPECT_EQ(data().m_bag.getItemsInPlace("bag").size(), 2u);
    data().m_bag.addPlaceCount("a", "bag", -1);
    data().m_bag.addPlaceCount("a", "belt", 4);  // not listed: nothing
    EXPECT_EQ(data().m_bag.findItem("a")->getPlace("bag"), 2);
    EXPECT_EQ(data().m_bag.findItem("a")->getPlace("belt"), 0);
    // findByTemplate with a place found "b" above, but this lookup takes the first item of the
    // template and then reads its place, so the one lying on the auction is not seen.
    EXPECT_EQ(user()->getBagItemCount(1, "auction"), 0);  // the first item of the template is "a"
    EXPECT_EQ(user()->getBagItemCount(1, "bag"), 2);
}

// ---- lists and belts --------------------------------------------------------------------------

TEST_F(UserItemsTest, ListsAndBelts) {
    // Adding is refused for an article already in the list, and also for the linked list when the
    // article is already on the belt, so 5 ends up stored exactly once.
    user()->addToBelt(5, "belt");
    user()->addToBelt(5, "belt");
    user()->addToBelt(5, "linked");
    EXPECT_EQ(data().m_beltArticles, (std::vector<int>{5}));
    EXPECT_TRUE(data().m_linkedArticles.empty());

    data().m_belt2Articles = {7, 8};
    // The third argument is an offset. A move past either end, an offset of 0 and an unknown list
    // name return false; only the real move of 7 from index 0 to 1 changes the order.
    EXPECT_FALSE(user()->moveInList(7, "belt2", -1));
    EXPECT_FALSE(user()->moveInList(7, "belt2", 0));
    EXPECT_TRUE(user()->moveInList(7, "belt2", 1));
    EXPECT_EQ(data().m_belt2Articles, (std::vector<int>{8, 7}));
    EXPECT_FALSE(user()->moveInList(7, "belt2", 1));
    EXPECT_FALSE(user()->moveInList(7, "other", 1));

    data().m_linked2Articles = {1, 3};
    data().m_moroksBeltArticles = {9};
    EXPECT_EQ(user()->getLinkedIndex(3, "linked2"), 1);
    // Asking for "belt" gives the position in the linked2 list {1, 3}, as the line above does,
    // since 3 is not in m_beltArticles.
    EXPECT_EQ(user()->getLinkedIndex(3, "belt"), 1);
    EXPECT_EQ(user()->getLinkedIndex(3, "linked"), -1);
    // Comparing addresses shows that getBeltList returns the stored list itself, not a copy. It
    // falls back to the morok belt for "linked", while getBeltIndex below finds nothing under that
    // name.
    EXPECT_EQ(&user()->getBeltList("linked"), &data().m_moroksBeltArticles);
    EXPECT_EQ(user()->getBeltIndex(9, "linked"), -1);
    EXPECT_EQ(user()->getBeltIndex(9, "moroksBelt"), 0);
}

TEST_F(UserItemsTest, BeltCapacityAndPacks) {
    setItemTpls({{30, {{ItemTplField::kWeight, 4}, {ItemTplField::kMorok, true}}},
                 {31, {{ItemTplField::kPackItemTplId, 40}}},
                 {32, {{ItemTplField::kPackItemTplId, 41}}}});
    // Three items of weight 4 make 12 against a capacity of 10; the free weight stops at 0 instead
    // of going to -2.
    data().m_skills["moroksBeltSize"] = 10;
    for (const char* id : {"a", "b", "c"}) addToBag(item(id, 30, places({{"moroksBelt", 1}})));
    EXPECT_EQ(user()->getMoroksBeltFreeWeight(), 0);
    // The skill value is fractional, and free weight drops the fraction: 7.9 gives 7.
    data().m_skills["beltSize"] = 7.9;
    EXPECT_EQ(user()->getBeltFreeWeight(), 7);

    // Templates 31 and 32 are packs for 40 and 41. Looking for 40 therefore finds the morok belt
    // through its entry 31, and entry reports the pack that matched.
    data().m_moroksBeltArticles = {31};
    data().m_beltArticles = {32};
    int entry = 0;
    EXPECT_EQ(user()->findBeltFor(40, entry), "moroksBelt");
    EXPECT_EQ(entry, 31);
    entry = 0;
    EXPECT_EQ(user()->findBeltFor(41, entry), "belt");
    EXPECT_EQ(entry, 32);
    entry = 0;
    // Template 32 is listed on the belt itself, so no pack is involved and entry stays 0.
    // Resetting entry before the calls keeps an earlier result from passing for a new one.
    EXPECT_EQ(user()->findBeltFor(32, entry), "belt");
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(user()->findBeltFor(99, entry), "");

    // The outer key is the belt name and the inner key the template id; a count under either belt
    // is enough for the query.
    data().m_beltFightCounts["moroksBelt"][30] = 1;
    EXPECT_TRUE(user()->isInBeltFightCounts(30));
    data().m_beltFightCounts["belt"][31] = 1;
    EXPECT_TRUE(user()->isInBeltFightCounts(31));
    EXPECT_FALSE(user()->isInBeltFightCounts(99));
}

TEST_F(UserItemsTest, StoringAListSendsItsArticles) {
    data().m_beltArticles = {12, 7};
    // The list travels as base64 text around an AMF value, which is why the test has to decode
    // twice before it can compare articles.
    user()->storeSlotList("belt");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData");
    EXPECT_EQ(sent[0].get("key").toString(), "beltArticles");
    Base64Buffer buffer;
    int length = 0;
    const unsigned char* bytes = base64Decode(buffer, sent[0].get("val").toString().c_str(), &length);
    ASSERT_NE(bytes, nullptr);
    Amf value;
    ASSERT_GT(value.decode(bytes, length), 0);
    // Articles are stored as members keyed by their position in text form, so the order 12, 7
    // survives. The member count rules out extra entries.
    EXPECT_EQ(value.get("0").toInt(), 12);
    EXPECT_EQ(value.get("1").toInt(), 7);
    EXPECT_EQ(value.members().size(), 2u);
    // An unknown list name sends nothing, so the count stays at the one command from above.
    user()->storeSlotList("other");
    EXPECT_EQ(sent.size(), 1u);
}

// ---- money ------------------------------------------------------------------------------------

class MoneyTest : public UserItemsTest {
protected:
    void SetUp() override {
        UserItemsTest::SetUp();
        // Setting 8 names the npc whose offers count as the global store, and setOffer gives its
        // offer the same 900. Template 1 points to template 2 as its pack, while template 3 has
        // none.
        setSettings({{8, 900}});
        setItemTpls({{1, {{ItemTplField::kPackItemTplId, 2}}}, {3, {}}});
    }
    /// One offer of the global store (npc 900) for template 2.
    void setOffer(int moneyType, int price, int groupId = 0) {
        // The new map replaces the whole offer table, so one offer exists at a time and a second
        // setOffer call overrides the first.
        AmfLongMap<NpcItem> offers;
        NpcItem& offer = offers[50];
        offer.m_fields.setInt(0, 50);
        offer.m_fields.setInt(1, 900);
        offer.m_fields.setInt(2, 2);
        offer.m_fields.setInt(3, price);
        offer.m_fields.setInt(4, moneyType);
        offer.m_fields.setInt(5, groupId);
        World::getInstance()->setNpcItems(std::move(offers));
        // The index has to be rebuilt after the table is replaced; otherwise lookups would work
        // from the previous offers.
        World::getInstance()->indexNpcItems();
    }
};

TEST_F(MoneyTest, AffordableOffersAndPurchaseCounters) {
    // A negative balance reads as 0, which still covers an offer with price 0.
    data().m_money = -50;
    EXPECT_EQ(user()->getMoney(), 0);
    setOffer(1, 0);
    EXPECT_NE(user()->findAffordableStoreOffer(1), nullptr);
    EXPECT_EQ(user()->findAffordableStoreOffer(3), nullptr);  // no pack

    // Money type 2 is paid from m_real, so 1000 in m_money does not help: 99 is one short of the
    // price and 100 is just enough.
    setOffer(2, 100);
    data().m_money = 1000;
    data().m_real = 99;
    EXPECT_EQ(user()->findAffordableStoreOffer(1), nullptr);
    data().m_real = 100;
    EXPECT_NE(user()->findAffordableStoreOffer(1), nullptr);
    // A money type the lookup does not accept is turned down even at price 0.
    setOffer(7, 0);
    EXPECT_EQ(user()->findAffordableStoreOffer(1), nullptr);
    EXPECT_EQ(user()->getMoneyOfType(2), 100);
    EXPECT_EQ(user()->getMoneyOfType(1), 1000);

    AmfLongMap<NpcItemGroup> groups;
    groups[4].setMaxCnt(3);
    World::getInstance()->setNpcItemGroups(std::move(groups));
    NpcItem offer;
    offer.m_fields.setInt(5, 4);
    data().m_npcItemGroups[4] = 3;
    data().m_npcItemGroupsExpiration[4] = 77.0;
    EXPECT_EQ(user()->getPurchasesMade(offer), 3);
    EXPECT_EQ(user()->getPurchasesLeft(offer), 0);
    EXPECT_EQ(user()->getPurchasePeriodEnd(offer), 77.0);
    // -1 means that no limit applies, as opposed to 0 for a used-up one. Group 5 has no record,
    // and an offer without a group is treated the same way.
    EXPECT_EQ(user()->getGroupPurchasesLeft(5), -1);
    NpcItem ungrouped;
    EXPECT_EQ(user()->getPurchasesLeft(ungrouped), -1);
}

// ---- buffs and equipment ----------------------------------------------------------------------

TEST_F(UserItemsTest, BuffAndEquipmentQueries) {
    setItemTpls({{10, {{ItemTplField::kBuffGroupId, 0}}},
                 {11, {{ItemTplField::kBuffGroupId, 6}, {ItemTplField::kMountId, 70}}},
                 {12, {{ItemTplField::kMountId, 71}, {ItemTplField::kNoParty, true}}},
                 {20, {{ItemTplField::kSlotId, 2}}}});
    // Field 0 is the buff id, field 1 its item template and field 5 the injury id, where 0 means
    // none.
    auto buff = [](int id, int tpl, int injury = 0) {
        BuffData b;
        b.m_fields.setInt(0, id);
        b.m_fields.setInt(1, tpl);
        b.m_fields.setInt(5, injury);
        return b;
    };
    data().m_buffs = {{1, buff(1, 10)}, {3, buff(3, 12)}, {2, buff(2, 11)}};
    // Buff 1 has a template whose group is 0, but 0 stands for no group and must not match.
    EXPECT_FALSE(user()->hasBuffOfGroup(0));
    EXPECT_TRUE(user()->hasBuffOfGroup(6));
    EXPECT_TRUE(user()->hasBuffGroup(6));
    EXPECT_EQ(user()->getMountIdFromBuffs(), 70);  // buff 2 comes before buff 3
    EXPECT_TRUE(user()->hasNoPartyBuff());
    EXPECT_FALSE(user()->hasNoAssaultBuff());
    EXPECT_FALSE(user()->hasInjury());
    data().m_buffs[4] = buff(4, 99, 8);
    // Injury id 8 does not count until World holds a record for it. The bare injuries[8] below
    // creates that record through operator[], with default contents.
    EXPECT_FALSE(user()->hasInjury());
    AmfLongMap<Template::InjuryTpl> injuries;
    injuries[8];
    World::getInstance()->setInjuries(std::move(injuries));
    EXPECT_TRUE(user()->hasInjury());

    // Slots: the requested slot's non-zero masks are compared for equality.
    AmfLongMap<Slot> slots;
    slots[1].setMountMask(8);
    slots[2].setMask(3);
    slots[2].setMountMask(8);
    slots[5].setMask(1);
    World::getInstance()->setSlots(std::move(slots));
    CpyItemsCL::Items items;
    items["x"] = ItemData(item("x", 20, places({{"slots", 1}}), 3));
    EXPECT_EQ(UserVO::findItemInSlot(1, "", items).getId(), "x");
    EXPECT_EQ(UserVO::findItemInSlot(1, "slots", items).getId(), "x");
    EXPECT_TRUE(UserVO::findItemInSlot(1, "bag", items).isEmpty());
    // Slot 5 has mask 1 and the item has slot value 3. They share a bit, yet the item is not
    // found, because the masks must be equal. Slot 9 has no record at all and also gives an empty
    // item.
    EXPECT_TRUE(UserVO::findItemInSlot(5, "", items).isEmpty());
    EXPECT_TRUE(UserVO::findItemInSlot(9, "", items).isEmpty());

    data().m_skills["maxHp"] = 1234.9;
    EXPECT_EQ(user()->getMaxHp(), 1234);
    // The conversion cuts towards zero, so -3.7 becomes -3 and not -4.
    data().m_skills["maxHp"] = -3.7;
    EXPECT_EQ(user()->getMaxHp(), -3);
}

TEST_F(UserItemsTest, SlotsSettingAndPresets) {
    // Before settings arrive, every queried slot counts as lacking; afterwards a missing group and
    // a missing slot name give the same answer.
    EXPECT_TRUE(user()->slotsSettingLacks("enchant_slot", "ring1"));
    data().m_slotsSettings = object({{"enchant_slot", object({{"ring1", true}})}});
    EXPECT_FALSE(user()->slotsSettingLacks("enchant_slot", "ring1"));
    EXPECT_TRUE(user()->slotsSettingLacks("enchant_slot", "ring2"));
    EXPECT_TRUE(user()->slotsSettingLacks("other", "ring1"));

    // Field 0 is the preset id, under which the pending preset is filed, and field 1 its name.
    // Filing also clears the pending record and its sequence number, so the same preset cannot be
    // filed twice from it.
    data().m_pendingPreset.setInt(0, 6);
    data().m_pendingPreset[1] = std::string("PvP");
    data().m_pendingPresetSeq = 40;
    user()->onItemPresetEquipped();
    flush();
    EXPECT_EQ(data().m_itemPresets.at(6).getString(1), "PvP");
    ASSERT_EQ(bus->count(BusEvent::kItemPresetFiled), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus->of(BusEvent::kItemPresetFiled)[0].at("id")), 6);
    EXPECT_EQ(data().m_pendingPresetSeq, 0);
    EXPECT_TRUE(data().m_pendingPreset.empty());
}

// ---- slot map ---------------------------------------------------------------------------------

TEST_F(UserItemsTest, SlotMap) {
    AmfMap<AmfMap<int>> enums;
    enums["slotMask"]["ring1"] = 1;
    enums["slotMask"]["ring2"] = 2;
    enums["slotMask"]["dual"] = 99;
    World::getInstance()->setEnum(std::move(enums));
    UserSlots slots;
    slots.addStandardSlots();
    // Slot 7 is created with mask 7 although no enum entry has that value, and the 99 given for
    // "dual" is not used as a slot.
    EXPECT_EQ(slots.getSlots().at(7).getMask(), 7);
    EXPECT_EQ(slots.getSlots().count(99), 0u);
    EXPECT_EQ(slots.getSlots().size(), 4u);  // 1, 2, 7 and 0 for every unknown name

    Bag bag;
    // "a" and "b" both claim slot 1 and the later one, template 200, wins. "c" has slot value 2
    // but lies in the bag, so slot 2 stays empty; "d" names slot 55, which the map does not have.
    bag.addItem(ItemData(item("a", 100, places({{"slots", 1}}), 1)));
    bag.addItem(ItemData(item("b", 200, places({{"slots", 1}}), 1)));
    bag.addItem(ItemData(item("c", 300, places({{"bag", 1}}), 2)));
    bag.addItem(ItemData(item("d", 400, places({{"slots", 1}}), 55)));
    slots.refreshFromBag(bag);
    EXPECT_EQ(slots.getSlots().at(1).getItemTplId(), 200);
    EXPECT_EQ(slots.getSlots().at(2).getItemTplId(), 0);
    bag.clear();
    // Refreshing from an empty bag must put slot 1 back to 0, so old contents are cleared and not
    // merely overwritten.
    slots.refreshFromBag(bag);
    EXPECT_EQ(slots.getSlots().at(1).getItemTplId(), 0);
    setEnums();
}

TEST_F(UserItemsTest, ToolIsTheFirstItemWornInTheToolSlot) {
    AmfMap<AmfMap<int>> enums;
    enums["slotMask"]["tool"] = 64;
    enums["slotMask"]["ring1"] = 1;
    World::getInstance()->setEnum(std::move(enums));
    AmfLongMap<Slot> slots;
    slots[1].setMask(1);
    slots[9].setMask(64);
    World::getInstance()->setSlots(std::move(slots));

    struct Case {
        const char* title;
        std::vector<std::pair<const char*, int>> items;  // id and slot value
        const char* tool;                                // nullptr: none
    };
    const Case cases[] = {
        {"empty bag", {}, nullptr},
        {"nothing worn", {{"a", 0}}, nullptr},
        {"worn in another slot", {{"a", 1}}, nullptr},
        {"a slot value no record has", {{"a", 65}}, nullptr},
        {"the tool", {{"a", 1}, {"b", 64}}, "b"},
        {"two tools: the first id", {{"z", 64}, {"c", 64}, {"a", 0}}, "c"},
    };
    for (const Case& c : cases) {
        Bag bag;
        for (const auto& entry : c.items)
            bag.addItem(ItemData(item(entry.first, 10, places({{"slots", 1}}), entry.second)));
        // The result points at an item owned by the bag, so it is valid only while this case's bag
        // exists.
        const ItemData* tool = bag.findTool();
        if (c.tool) {
            ASSERT_TRUE(tool) << c.title;
            EXPECT_EQ(tool->getId(), c.tool) << c.title;
        } else {
            EXPECT_FALSE(tool) << c.title;
        }
    }

    // No tool mask, or no slot record with it: nothing is a tool.
    AmfMap<AmfMap<int>> noTool;
    // The slot record with mask 64 from above is still in place and the item carries 64; only the
    // "tool" name is gone from the enum, and that alone is enough to find nothing.
    noTool["slotMask"]["ring1"] = 1;
    World::getInstance()->setEnum(std::move(noTool));
    Bag bag;
    bag.addItem(ItemData(item("a", 10, places({{"slots", 1}}), 64)));
    EXPECT_FALSE(bag.findTool());
    setEnums();
}

// ---- store purchase ---------------------------------------------------------------------------

class PurchaseTest : public UserItemsTest {
protected:
    void SetUp() override {
        UserItemsTest::SetUp();
        data().m_money = 1000;
        data().m_real = 10;
        setServerTime(1000);
        // The tests count commands from zero, so whatever the setup sent is dropped.
        sent.clear();
    }
    // The positions are those of MoneyTest::setOffer, plus the badge id in field 12 and in field
    // 15 a key such as "k1", which the store command must repeat.
    static NpcItem offer(int id, int tpl, int price, int moneyType, int groupId = 0, int badge = 0) {
        NpcItem o;
        o.m_fields.setInt(0, id);
        o.m_fields.setInt(1, 900);
        o.m_fields.setInt(2, tpl);
        o.m_fields.setInt(3, price);
        o.m_fields.setInt(4, moneyType);
        o.m_fields.setInt(5, groupId);
        o.m_fields.setInt(12, badge);
        o.m_fields[15] = std::string("k" + std::to_string(id));
        return o;
    }
    // Expects exactly one alert and then clears the list, so the next check starts empty. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void expectAlert(const std::string& title, const std::string& text, std::size_t buttons = 0) {
        ASSERT_EQ(alerts.size(), 1u) << text;
        EXPECT_EQ(alerts[0].title, title);
        EXPECT_EQ(alerts[0].text, text);
        EXPECT_EQ(alerts[0].buttons.size(), buttons);
        alerts.clear();
    }
};

TEST_F(PurchaseTest, RefusalsShowTheirAlertAndSendNothing) {
    const NpcItem game = offer(1, 10, 100, 1);
    NpcItem restricted = offer(2, 11, 1, 1);
    restricted.m_fields[14] = std::string("Только для клана");
    // The restricted offer is second and affordable, yet its text in field 14 refuses the whole
    // basket, including the valid first line.
    EXPECT_FALSE(user()->purchase({{&game, 1}, {&restricted, 1}}, "", ""));
    expectAlert("Покупка", "Только для клана");

    AmfLongMap<Badge> badges;
    // Field 2 of the badge is the item template that serves as currency. The offer costs 3 of
    // template 77: one stack of 2 is refused, and 2 + 1 over two stacks is accepted.
    badges[5].m_fields.setInt(2, 77);
    World::getInstance()->setBadges(std::move(badges));
    const NpcItem badged = offer(3, 12, 3, 0, 0, 5);
    addToBag(item("s1", 77, places({{"bag", 2}})));
    EXPECT_FALSE(user()->purchase({{&badged, 1}}, "", ""));
    expectAlert("Сообщение", "Требуемой валюты {item 77} не хватает для совершения покупки");
    addToBag(item("s2", 77, places({{"bag", 1}})));  // a second stack makes it enough
    EXPECT_TRUE(user()->purchase({{&badged, 1}}, "", ""));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(sent.size(), 1u);
    sent.clear();

    const NpcItem unknownBadge = offer(4, 12, 3, 0, 0, 6);
    EXPECT_FALSE(user()->purchase({{&unknownBadge, 1}}, "", ""));
    EXPECT_TRUE(alerts.empty());

    const NpcItem dear = offer(5, 13, 2000, 1);
    EXPECT_FALSE(user()->purchase({{&dear, 1}}, "", ""));
    expectAlert("Сообщение",
                "Недостаточно денег для покупки предмета. Воспользуйтесь банком для пополнения своего счета.",
                1);
    const NpcItem dearReal = offer(6, 13, 11, 2);
    EXPECT_FALSE(user()->purchase({{&dearReal, 1}}, "", ""));
    ASSERT_EQ(alerts.size(), 1u);
    // This reference points into alerts, so the checks on the button must come before
    // alerts.clear().
    const GUIAlertButtonWithTag& bank = alerts[0].buttons.front();
    EXPECT_EQ(bank.text, "Банк");
    EXPECT_EQ(bank.style, "Green");
    EXPECT_EQ(bank.tag, -63);
    alerts.clear();
    EXPECT_TRUE(sent.empty());
}

TEST_F(PurchaseTest, GroupLimitCountsWhatIsAsked) {
    AmfLongMap<NpcItemGroup> groups;
    groups[4].setMaxCnt(3);
    World::getInstance()->setNpcItemGroups(std::move(groups));
    const NpcItem limited = offer(1, 10, 1, 1, 4);
    struct Case {
        int made, count;
        double end;
        const char* text;  // null: bought
    };
    // The limit is 3 and the test is made + count > 3: 2 + 2 and even 5 + 0 are refused, while 2 +
    // 1 just fits. With the server time at 1000, an end of 1090 leaves 90 seconds, shown as 1 min
    // 30 s; ends of 0 and 500 are past, so the text only says later.
    const Case cases[] = {
        {3, 1, 1090, "Предмет временно недоступен. Вы сможете приобрести его через 1 мин. 30 сек."},
        {3, 1, 0, "Предмет временно недоступен. Вы сможете приобрести его позже."},
        {3, 1, 500, "Предмет временно недоступен. Вы сможете приобрести его позже."},
        {2, 2, 0, "Предмет временно недоступен. Вы сможете приобрести его позже."},
        {5, 0, 0, "Предмет временно недоступен. Вы сможете приобрести его позже."},
        {2, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        sent.clear();
        alerts.clear();
        data().m_npcItemGroups[4] = c.made;
        data().m_npcItemGroupsExpiration[4] = c.end;
        const bool bought = user()->checkPurchaseLimit(limited, c.count, "");
        EXPECT_EQ(bought, c.text == nullptr) << c.made << "+" << c.count;
        if (c.text) {
            expectAlert("Внимание", c.text);
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_EQ(sent.size(), 1u);
        }
    }
}

TEST_F(PurchaseTest, AcceptedBasketSendsTheStoreCommand) {
    data().m_beltArticles = {10};
    const NpcItem a = offer(1, 10, 100, 1);
    const NpcItem b = offer(2, 11, 5, 2);
    // The number the send returns becomes the key of the pending purchase and the last store
    // number.
    sendResult = 41;
    EXPECT_TRUE(user()->purchase({{&a, 2}, {&b, 1}}, "", "belt"));
    ASSERT_EQ(sent.size(), 1u);
    Amf expected =
        object({{"cmd", "processStore"}, {"npcId", 900}, {"toBeltPlace", "belt"}, {"toBeltItemTplId", 10}});
    Amf lines(core::AmfKind::Array);
    lines.append(object({{"npcItemId", 1}, {"key", "k1"}, {"cnt", 2}}));
    lines.append(object({{"npcItemId", 2}, {"key", "k2"}, {"cnt", 1}}));
    expected["npcItems"] = lines;
    // Comparing the encoded forms covers the whole command, so an extra or missing field fails as
    // well as a wrong value.
    EXPECT_EQ(qm::test::encodeAmf(sent[0]), qm::test::encodeAmf(expected));
    ASSERT_EQ(data().m_pendingPurchases.count(41), 1u);
    EXPECT_EQ(data().m_pendingPurchases.at(41).size(), 2u);
    EXPECT_EQ(data().m_pendingPurchases.at(41)[0].count, 2);
    EXPECT_EQ(data().m_lastStoreSeq, 41);

    // During a fight: no belt place, and the last store number stays.
    FightModel::getInstance()->setActive(true);
    sent.clear();
    sendResult = 42;
    EXPECT_TRUE(user()->purchase({{&a, 1}}, "", "belt"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("toBeltPlace"), nullptr);
    EXPECT_EQ(sent[0].find("toBeltItemTplId"), nullptr);
    EXPECT_EQ(data().m_lastStoreSeq, 41);
    EXPECT_EQ(data().m_pendingPurchases.count(42), 1u);

    // A refused send leaves nothing pending.
    FightModel::getInstance()->setActive(false);
    sendResult = -1;
    // The purchase still returns true when the send gives -1, so true means that the basket passed
    // the checks, not that it was sent. The two pending entries are the earlier 41 and 42.
    EXPECT_TRUE(user()->purchase({{&a, 1}}, "", "belt"));
    EXPECT_EQ(data().m_pendingPurchases.size(), 2u);
    EXPECT_EQ(data().m_lastStoreSeq, 41);
}

TEST_F(PurchaseTest, ConfirmationWaitsForYesAndReachesTheCurrentPlayer) {
    const NpcItem a = offer(1, 10, 100, 1);
    sendResult = 7;
    // With a question text the call returns true at once, but nothing is sent until the callback
    // of the yes button runs.
    EXPECT_TRUE(user()->purchase({{&a, 1}}, "Купить?", ""));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Внимание");
    EXPECT_EQ(alerts[0].text, "Купить?");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    // The buttons are copied, so the callback can be run later without depending on the alerts
    // list.
    const GUIAlertButtonWithTag yes = alerts[0].buttons.front();
    const GUIAlertButtonWithTag no = alerts[0].buttons.back();
    EXPECT_EQ(yes.text, "Да");
    EXPECT_EQ(yes.style, "Green");
    EXPECT_EQ(yes.tag, 0);
    EXPECT_EQ(no.text, "Нет");
    EXPECT_EQ(no.style, "Red");
    EXPECT_EQ(no.tag, 0);
    EXPECT_FALSE(no.callback);
    ASSERT_TRUE(yes.callback);

    // The record is emptied meanwhile (as a replaced player would be): "Да" files into the
    // record the world holds when it runs.
    user()->reset("init");
    yes.callback();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(data().m_pendingPurchases.count(7), 1u);
}

}  // namespace
