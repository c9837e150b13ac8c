// The "reputationRanks" table object: the rank reached at a value, ranks by quality and the
// per-reputation lists.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/ReputationRanks.h"

#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// Builds a small table of reputation ranks and checks the lookups on it: the last rank reached at
// a value, the lowest id of a quality, and the sorted list of one reputation. Most expectations
// rest on ranks 20 and 25, which share both value and quality and so show how ties are settled.
// The helpers turn found ranks into plain ids for comparison.
Amf rankObject(int reputationId, int attrValue, int quality = 0) {
    return object({{"reputationId", reputationId}, {"attrValue", attrValue}, {"quality", quality}});
}

// Lookups return null when nothing fits; -1 stands for that here, as no sample rank has a negative
// id.
int rankIdOf(const ReputationRank* rank) {
    return rank ? rank->m_fields.getInt(ReputationRank::kId) : -1;
}

std::vector<int> rankIds(const std::list<ReputationRank>& ranks) {
    std::vector<int> ids;
    for (const ReputationRank& rank : ranks) ids.push_back(rank.m_fields.getInt(ReputationRank::kId));
    return ids;
}

/// Reputation 4: ranks 30 (500), 10 (0), 20 (100) and 25 (100); reputation 6: rank 40 (0).
/// Rank 50 has no "reputationId". Every rank carries its own id.
ReputationRanks sampleRanks() {
    // Written out of value order, so that the sorted lists cannot simply repeat the order of this
    // table.
    Amf table = object({
        {"30", rankObject(4, 500, 3)},
        {"10", rankObject(4, 0, 1)},
        {"20", rankObject(4, 100, 2)},
        {"25", rankObject(4, 100, 2)},
        {"40", rankObject(6, 0, 1)},
        {"50", object({{"attrValue", 7}})},
    });
    // rankIdOf and rankIds read the id field of the record, not the table key, so each record
    // needs its own id.
    for (const char* id : {"10", "20", "25", "30", "40", "50"}) table[id]["id"] = std::stoi(id);
    return ReputationRanks::readFromAmf(table);
}

TEST(ReputationRanks, FindRankGivesTheLastRankReached) {
    const ReputationRanks ranks = sampleRanks();
    struct Case {
        int reputationId;
        int value;
        int rankId;  // -1: none
    };
    // At 499 the ranks 10 (0), 20 and 25 (100) are reached and 30 (500) is not, so the last one,
    // 25, is given. The bound is inclusive: at exactly 500 rank 30 is found. Below the lowest
    // value, as with -1, there is none.
    for (const Case& c : {
             Case{4, -1, -1},
             Case{4, 0, 10},
             Case{4, 99, 10},
             Case{4, 100, 25},  // equal values: the one with the larger id
             Case{4, 499, 25},
             Case{4, 500, 30},
             Case{4, 10000, 30},
             Case{6, 5, 40},
             Case{5, 100, -1},  // a reputation without ranks
             Case{0, 7, 50},    // a rank without "reputationId" is listed under 0
             Case{0, 6, -1},
         }) {
        SCOPED_TRACE("reputation " + std::to_string(c.reputationId) + " value " + std::to_string(c.value));
        EXPECT_EQ(rankIdOf(ranks.findRank(c.reputationId, c.value)), c.rankId);
    }
}

TEST(ReputationRanks, ListsAreSortedByValueAndStable) {
    const ReputationRanks ranks = sampleRanks();
    // Ranks 20 and 25 tie at 100 and stay in id order, in line with findRank giving 25 at that
    // value.
    EXPECT_EQ(rankIds(ranks.getRanks(4)), (std::vector<int>{10, 20, 25, 30}));
    EXPECT_EQ(rankIds(ranks.getRanks(0)), std::vector<int>{50});
    EXPECT_TRUE(ranks.getRanks(5).empty());
    // Without an argument the list covers the whole table, rank 50 with its missing reputation
    // included.
    EXPECT_EQ(ranks.getRanks().size(), 6u);
    EXPECT_EQ(rankIdOf(ranks.getRank(25)), 25);
    EXPECT_EQ(ranks.getRank(26), nullptr);
}

TEST(ReputationRanks, FindRankByQualityGivesTheLowestId) {
    const ReputationRanks ranks = sampleRanks();
    // Both 20 and 25 have quality 2, and the lower id wins, whereas findRank settles a tie of
    // values towards the larger id.
    EXPECT_EQ(rankIdOf(ranks.findRankByQuality(4, 2)), 20);
    EXPECT_EQ(rankIdOf(ranks.findRankByQuality(4, 3)), 30);
    // Reputation 6 has ranks, but none of quality 2; reputation 7 below has no ranks at all.
    EXPECT_EQ(rankIdOf(ranks.findRankByQuality(6, 2)), -1);
    EXPECT_EQ(rankIdOf(ranks.findRankByQuality(7, 1)), -1);
}

TEST(ReputationRanks, EmptyOrNonObjectTable) {
    // An empty object, a default value and a number all give a usable table without ranks, so
    // lookups need no check of their own.
    for (const Amf& table : {object({}), Amf(), Amf(3)}) {
        const ReputationRanks ranks = ReputationRanks::readFromAmf(table);
        EXPECT_EQ(ranks.findRank(0, 100), nullptr);
        EXPECT_TRUE(ranks.getRanks(0).empty());
        EXPECT_TRUE(ranks.getRanks().empty());
    }
}

TEST(ReputationRank, ReadsItsThirteenFields) {
    const ReputationRank rank(object({
        {"id", 3},
        {"title", "Друг"},
        {"attrValue", "250"},
        {"description", "d"},
        {"items", object({{"17", 2}})},
        {"medal", "m"},
        {"medalDescription", "md"},
        {"medalTitle", "mt"},
        {"quality", 4},
        {"reputationId", 9},
        {"sharePicture", "s"},
        {"achievementId", 77},
        {"gcAchievement", "gc"},
    }));
    const PropertyBag& f = rank.m_fields;
    // One entry for each member sent. The literal indices below pin the field order, so moving a
    // field in the record breaks these reads.
    EXPECT_EQ(f.size(), 13u);
    EXPECT_EQ(f.get<int>(0), 3);
    EXPECT_EQ(f.get<std::string>(1), "Друг");
    EXPECT_EQ(f.get<int>(2), 250);
    EXPECT_EQ(f.get<std::string>(3), "d");
    // The item id is sent as the key "17" and looked up as a number.
    EXPECT_EQ(f.get<AmfLongMap<int>>(4).at(17), 2);
    EXPECT_EQ(f.get<std::string>(5), "m");
    EXPECT_EQ(f.get<std::string>(6), "md");
    EXPECT_EQ(f.get<std::string>(7), "mt");
    EXPECT_EQ(f.get<int>(8), 4);
    EXPECT_EQ(f.get<int>(9), 9);
    EXPECT_EQ(f.get<std::string>(10), "s");
    EXPECT_EQ(f.get<int>(11), 77);
    EXPECT_EQ(f.get<std::string>(12), "gc");
}

}  // namespace
