// Party, raid and auction records, and the appearance read from AMF.

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/AuctionRecords.h"
#include "records/MiscRecords.h"
#include "records/PartyRecords.h"
#include "records/OutwardLooks.h"

#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// Reads party, raid, auction and appearance records from hand-built AMF objects, and clears filled
// ones to see that old values are gone. Users are checked through their property bag, where index
// 2 holds the nick and index 4 the level. Small helpers build the arrays and party members that
// the tests pass in.
Amf list(std::vector<Amf> elements) {
    return Amf(elements);
}

// Sends the leader flag even when it is false; the tests build a user by hand where the member has
// to be missing.
BaseUser member(const std::string& nick, bool leader) {
    return BaseUser(object({{"nick", Amf(nick)}, {"leader", Amf(leader)}}));
}

TEST(PartyRecords, LeaderAndClear) {
    PartyVO party;
    // "a" sends false, "b" sends no flag, and both "c" and "d" claim to lead: the first of them in
    // list order is the leader.
    party.setMembers(
        {member("a", false), BaseUser(object({{"nick", "b"}})), member("c", true), member("d", true)});
    ASSERT_NE(party.getLeader(), nullptr);
    EXPECT_EQ(party.getLeader()->m_fields.getString(2), "c");
    party.setMembers({member("a", false), BaseUser(object({{"nick", "b"}}))});
    EXPECT_EQ(party.getLeader(), nullptr);

    // The members checked after clear first get values unlike their defaults, so a member that
    // clear skipped would show.
    party.setId("p1");
    party.setTplId(4);
    party.setLevel(30);
    party.setDropMode(2);
    party.setInstance(true);
    party.setMembers(
        {member("a", false), member("b", false), member("c", true), member("d", false), member("e", false)});
    AmfMap<PartyItem> items;
    for (const char* id : {"i1", "i2", "i3"}) items[id] = PartyItem(object({{"id", id}, {"vote", 1}}));
    party.setItems(items);
    party.clear();
    EXPECT_EQ(party.getId(), "");
    EXPECT_EQ(party.getTplId(), 0);
    EXPECT_EQ(party.getLevel(), 0);
    EXPECT_EQ(party.getDropMode(), 0);
    EXPECT_FALSE(party.getInstance());
    EXPECT_TRUE(party.getMembers().empty());
    EXPECT_TRUE(party.getItems().empty());
    // The leader must follow the emptied list; a pointer kept from the old members would dangle
    // here.
    EXPECT_EQ(party.getLeader(), nullptr);
}

TEST(PartyRecords, PartyItemIsAnItemWithAVote) {
    PartyItem item(
        object({{"id", "i7"}, {"itemTplId", 3}, {"place", object({{"party", 2}})}, {"durability", 9}}));
    EXPECT_EQ(item.getVote(), 0);
    EXPECT_EQ(item.getItemTplId(), 3);
    EXPECT_EQ(item.getPlace("party"), 2);
    EXPECT_EQ(item.getDurability(), 9);
    item.setVote(4);
    item.addToPlace("party", -1);
    // Copied after both edits, so the copy has to carry the vote 4 as well as the place count, 2 -
    // 1 = 1.
    const PartyItem copy = item;
    EXPECT_EQ(copy.getVote(), 4);
    EXPECT_EQ(copy.getPlace("party"), 1);
    EXPECT_EQ(PartyItem().getVote(), 0);
    EXPECT_TRUE(PartyItem().isEmpty());
}

TEST(PartyRecords, Raid) {
    // Of the keys "3", "x" and "1", "x" is no number and its entry is dropped, which leaves two
    // members. They are ordered by number, so 1 comes before 3 although it was sent last. The
    // raid's own id goes the other way, from the number 12 to text.
    const RaidType raid(object(
        {{"id", 12},
         {"members", object({{"3", object({{"nick", "a"}})}, {"x", object({})}, {"1", object({})}})}}));
    EXPECT_EQ(raid.getId(), "12");
    ASSERT_EQ(raid.m_members.size(), 2u);
    EXPECT_EQ(raid.m_members.begin()->first, 1);
    EXPECT_EQ(raid.m_members.at(3).m_fields.getString(2), "a");
    const RaidType none(object({}));
    EXPECT_EQ(none.getId(), "");
    EXPECT_TRUE(none.m_members.empty());
}

TEST(AuctionRecords, LotFromAmf) {
    // Several members are sent in another type than they are read in: the id as text, the status
    // as a number, the bid flags as 1 and "1". The store-offer members carry values unlike their
    // defaults, so reading them by mistake would show.
    const Lot lot(object({{"id", "31"},
                          {"user", object({{"nick", "Продавец"}, {"level", 20}})},
                          {"item", object({{"id", "i1"}, {"itemTplId", 5}, {"place", "auction"}})},
                          {"price", 100},
                          {"buyout", 250},
                          {"minPrice", 90},
                          {"time", 3600.5},
                          {"cancel", true},
                          {"status", 2},
                          {"bid", 1},
                          {"myBid", "1"},
                          {"limitedStoreOffer", true},
                          {"storeOffer", true},
                          {"moneyType", 2},
                          {"badge", 7}}));
    EXPECT_EQ(lot.getId(), 31);
    EXPECT_EQ(lot.getUser().m_fields.getString(2), "Продавец");
    EXPECT_EQ(lot.getUser().m_fields.getInt(4), 20);
    EXPECT_EQ(lot.getItem().getId(), "i1");
    EXPECT_EQ(lot.getItem().getPlace("auction"), 1);
    EXPECT_EQ(lot.getPrice(), 100);
    EXPECT_EQ(lot.getBuyout(), 250);
    EXPECT_EQ(lot.getMinPrice(), 90);
    EXPECT_EQ(lot.getTime(), 3600.5);
    EXPECT_TRUE(lot.getCancel());
    EXPECT_EQ(lot.getStatus(), "2");
    EXPECT_TRUE(lot.getBid());
    EXPECT_TRUE(lot.getMyBid());
    // The store-offer members are the auction screen's own.
    EXPECT_FALSE(lot.getLimitedStoreOffer());
    EXPECT_FALSE(lot.getStoreOffer());
    EXPECT_EQ(lot.getMoneyType(), 0);
    EXPECT_EQ(lot.getBadge(), 0);
}

TEST(AuctionRecords, LotWithoutUserOrItemAndReset) {
    const Lot bare(object({{"id", 4}}));
    EXPECT_TRUE(bare.getUser().m_fields.empty());
    EXPECT_EQ(bare.getUser().m_fields.getString(2), "");
    // A lot sent without an item still has one whose place counts one piece under the empty name.
    // After reset, in contrast, the item has no places at all.
    EXPECT_EQ(bare.getItem().getPlaceType().getPlaces(), (std::map<std::string, int>{{"", 1}}));
    EXPECT_EQ(bare.getItem().getItemTpl(), nullptr);
    EXPECT_EQ(bare.getItem().getItemTplId(), 0);

    Lot lot(object({{"id", 4},
                    {"user", object({{"nick", "n"}})},
                    {"item", object({{"id", "i"}})},
                    {"price", 3},
                    {"status", "open"},
                    {"bid", true}}));
    // Reading skips these four members, so setters must fill them before reset can be seen to
    // clear them.
    lot.setStoreOffer(true);
    lot.setLimitedStoreOffer(true);
    lot.setMoneyType(2);
    lot.setBadge(1);
    lot.reset();
    EXPECT_EQ(lot.getId(), 0);
    EXPECT_TRUE(lot.getUser().m_fields.empty());
    EXPECT_TRUE(lot.getItem().isEmpty());
    EXPECT_TRUE(lot.getItem().getPlaceType().getPlaces().empty());
    EXPECT_EQ(lot.getPrice(), 0);
    EXPECT_FALSE(lot.getBid());
    EXPECT_FALSE(lot.getStoreOffer());
    EXPECT_FALSE(lot.getLimitedStoreOffer());
    EXPECT_EQ(lot.getMoneyType(), 0);
    EXPECT_EQ(lot.getStatus(), "");
    EXPECT_EQ(lot.getBadge(), 0);
}

TEST(OutwardLooks, ReadFromAmf) {
    struct Case {
        const char* name;
        Amf source;
        int hairColor;
        int skinTint;
        std::list<int> looks;
    };
    // An array keeps its own order and converts the text "20". An object is ordered by its keys as
    // numbers: 2 comes before 10, giving 7 and then 1, whereas text order would put "10" first.
    // The key "x" is no number, so its 9 is dropped. A number in place of the looks gives an empty
    // list, and a null colour gives 0.
    const Case cases[] = {
        {"array in order",
         object({{"looks", list({Amf(30), Amf(10), Amf("20")})}, {"hairColor", 0xAA5500}}),
         0xAA5500,
         0,
         {30, 10, 20}},
        {"object in ascending key order",
         object({{"looks", object({{"10", 1}, {"2", 7}, {"x", 9}})}, {"skinTint", "3"}}),
         0,
         3,
         {7, 1}},
        {"nothing", object({}), 0, 0, {}},
        {"looks of another kind", object({{"looks", 5}, {"hairColor", Amf(core::AmfKind::Null)}}), 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutwardLooks looks;
        // Old values go in first. Reading must replace all three even when the source sends none
        // of them, or 99, 1 and 2 would survive.
        looks.setLookIds({99});
        looks.setHairColor(1);
        looks.setSkinTint(2);
        looks.readFromAmf(c.source);
        EXPECT_EQ(looks.getHairColor(), c.hairColor);
        EXPECT_EQ(looks.getSkinTint(), c.skinTint);
        EXPECT_EQ(looks.getLookIds(), c.looks);
        EXPECT_EQ(OutwardLooks(c.source).getLookIds(), c.looks);
    }
}

}  // namespace
