// The fight result record: emptiness, text views of ids, id-keyed injuries and drop items.

#include <gtest/gtest.h>

#include "records/FightResultRecords.h"

#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// Feeds hand-built AMF objects to FightResultVO and checks what its getters return. A record built
// from an AMF object, even one without members, counts as non-empty, while a default one stays
// empty even after a setter has filled a map. The later tests follow members through their
// conversions and add drop items to a map that was read before.
TEST(FightResultVO, OnlyADefaultRecordIsEmpty) {
    EXPECT_TRUE(FightResultVO().getEmpty());
    const FightResultVO read(object({}));
    EXPECT_FALSE(read.getEmpty());
    EXPECT_EQ(read.getFightId(), "");
    EXPECT_EQ(read.getExp(), 0);
    EXPECT_FALSE(read.getPvp());
    EXPECT_TRUE(read.getInjuries().empty());
    // Copies keep the flag and the member that reading never fills.
    FightResultVO withIds;
    AmfLongMap<int> damaged;
    damaged[4] = 2;
    withIds.setDamagedItemsById(damaged);
    const FightResultVO copy = withIds;
    EXPECT_TRUE(copy.getEmpty());
    EXPECT_EQ(copy.getDamagedItemsById().at(4), 2);
}

TEST(FightResultVO, ReadsMembersByTheirViews) {
    // The outer key decides whether an entry is kept: "7" parses as an id, while "x" does not and
    // is dropped although its record carries id 9. One injury remains, found under 7.
    Amf injuries = object(
        {{"7", object({{"id", 7}, {"injuryId", 3}, {"initNick", "Арвен"}})}, {"x", object({{"id", 9}})}});
    // fightId is sent as a number and read as text; the pvp flags are sent as texts, where "1"
    // gives true and "0" false.
    const FightResultVO result(object({
        {"fightId", 12345},
        {"pvp", "1"},
        {"interracialPvp", "0"},
        {"exp", 40},
        {"awards", Amf(std::vector<Amf>{"first", "second"})},
        {"injuries", injuries},
        {"skinnerProductsTime", 1.5},
        {"toolItemId", "t-1"},
    }));
    EXPECT_EQ(result.getFightId(), "12345");
    EXPECT_TRUE(result.getPvp());
    EXPECT_FALSE(result.getInterracialPvp());
    EXPECT_EQ(result.getExp(), 40);
    ASSERT_EQ(result.getAwards().size(), 2u);
    EXPECT_EQ(result.getAwards().at(0), "first");
    EXPECT_EQ(result.getAwards().at(1), "second");
    ASSERT_EQ(result.getInjuries().size(), 1u);
    const Injury& injury = result.getInjuries().at(7);
    EXPECT_EQ(injury.getInjuryId(), 3);
    EXPECT_EQ(injury.getInitNick(), "Арвен");
    EXPECT_TRUE(result.getAppliedInjuries().empty());
    EXPECT_TRUE(result.getDamagedItemsById().empty());
    EXPECT_DOUBLE_EQ(result.getSkinnerProductsTime(), 1.5);
    EXPECT_EQ(result.getToolItemId(), "t-1");
}

TEST(FightResultVO, AddDropItemKeepsAnExistingCount) {
    FightResultVO result(object({{"dropItems", object({{"sword", 3}})}}));
    // An overwrite would turn the 3 into 0 here; "shield" is new and takes the passed 2.
    result.addDropItem("sword", 0);
    result.addDropItem("shield", 2);
    EXPECT_EQ(result.getDropItems().at("sword"), 3);
    EXPECT_EQ(result.getDropItems().at("shield"), 2);
}

}  // namespace
