// The collection buy controller: counts, readiness, the maximum within the offer groups, the cost
// of the missing parts and their purchase.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"

namespace qm::test {
namespace {

// Stock of one template, split between the bag and the collections count. Both count as owned: a
// bag of 0 with 2 in collections is expected to give two sets.
struct Owned {
    int tpl, bag, collections;
};
// The expected price of the parts missing for count collections, in real and in game money.
struct CostCase {
    int count, real, game;
};
// One row of the table: items are parts needed once per set, activators map a template to the
// number needed per set, and the fields from ready on are the expected answers.
struct ControllerCase {
    const char* what;
    std::vector<std::pair<std::string, int>> items;
    std::map<int, int> activators;
    std::vector<Owned> owned;
    std::vector<CollectionsTest::Offer> offers;
    std::vector<CollectionsTest::Group> groups;
    bool ready;
    // Follows the item parts alone: 10 owned of an activator of 5 give 0 sets here, though the
    // maximum is 2.
    int sets;
    // Empty means that nothing bounds the count, while 0 means that not even one collection can be
    // reached.
    std::optional<int> max;
    std::vector<CostCase> costs;
};

class CollectionBuyControllerTest : public CollectionsTest {};

TEST_F(CollectionBuyControllerTest, CountsReadinessMaximumAndCostFollowTheStockTheOffersAndTheGroups) {
    // In the group rows A needs k units and B, with 2 owned, needs k - 2. With 3 left, k = 2 takes
    // 2 units but k = 3 would take 4, so the maximum is 2. With 4 left, k = 3 fits and costs 3 x 4
    // + 1 x 6 = 18.
    const std::vector<ControllerCase> cases = {
        {"nothing to gather", {}, {}, {}, {}, {}, true, 0, std::nullopt, {{1, 0, 0}, {5, 0, 0}}},
        {"a part lacking without an offer", {{"0", A}}, {}, {}, {}, {}, false, 0, 0, {{1, 0, 0}}},
        {"a part lacking with an offer", {{"0", A}}, {}, {}, {{A, 4, kGame, 0}}, {}, false, 0, std::nullopt,
         {{1, 0, 4}, {3, 0, 12}}},
        {"bag 0, collections 2", {{"0", A}}, {}, {{A, 0, 2}}, {}, {}, true, 2, 2, {{2, 0, 0}}},
        {"every part sold without a group", {{"0", A}, {"1", B}}, {}, {{A, 1, 0}}, {{A, 4, kGame, 0}, {B, 5, kReal, 0}},
         {}, false, 0, std::nullopt, {{0, 0, 0}, {1, 5, 0}, {2, 10, 4}}},
        {"items owned 3 and 1", {{"0", A}, {"1", B}}, {}, {{A, 3, 0}, {B, 1, 0}}, {}, {}, true, 1, 1, {}},
        {"one item missing", {{"0", A}, {"1", B}}, {}, {{A, 3, 0}}, {}, {}, false, 0, 0, {}},
        {"an activator of 5, 3 owned, no offer", {}, {{C, 5}}, {{C, 3, 0}}, {}, {}, false, 0, 0, {}},
        {"an activator of 5, 10 owned, no offer", {}, {{C, 5}}, {{C, 10, 0}}, {}, {}, true, 0, 2, {{2, 0, 0}}},
        {"A and B in a group with 3 left", {{"0", A}, {"1", B}}, {}, {{B, 2, 0}}, {{A, 4, kGame, 7}, {B, 6, kGame, 7}},
         {{7, 5, 2}}, false, 0, 2, {{2, 0, 8}}},
        {"A and B in a group with 4 left", {{"0", A}, {"1", B}}, {}, {{B, 2, 0}}, {{A, 4, kGame, 7}, {B, 6, kGame, 7}},
         {{7, 4, 0}}, false, 0, 3, {{3, 0, 18}}},
        {"a part of 3, 4 owned, alone in a group with 2 left", {}, {{C, 3}}, {{C, 4, 0}}, {{C, 2, kGame, 7}},
         {{7, 2, 0}}, true, 0, 2, {{1, 0, 0}, {2, 0, 4}}},
        {"an activator of 0 is skipped", {{"0", A}}, {{C, 0}}, {{A, 1, 0}}, {}, {}, true, 1, 1, {{1, 0, 0}}},
        {"other money types and parts without an offer add nothing", {{"0", A}, {"1", B}}, {}, {},
         {{A, 4, 5, 0}}, {}, false, 0, 0, {{1, 0, 0}}},
        {"a missing group record is ignored", {{"0", A}}, {}, {}, {{A, 4, kGame, 8}}, {}, false, 0, std::nullopt,
         {{2, 0, 8}}},
    };
    for (const ControllerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so stock, offers and groups are replaced before each;
        // otherwise a row would inherit the parts of the one before.
        user()->getBag().setItems({});
        setOffers(c.offers);
        setGroups(c.groups);
        for (const Owned& o : c.owned) own(o.tpl, o.bag, o.collections);
        const Template::Collection* collection = setCollection(c.items, c.activators);
        ASSERT_TRUE(collection);
        // Built after the stock, the offers and the groups are in place, because the controller
        // answers from a snapshot.
        CollectionBuyController controller(*collection);
        EXPECT_EQ(controller.isReady(), c.ready);
        EXPECT_EQ(controller.getCompleteSets(), c.sets);
        // Compares optionals, so an unbounded maximum and a maximum of 0 are told apart.
        EXPECT_EQ(controller.getMaxCollectable(), c.max);
        for (const CostCase& cost : c.costs) {
            // Starts at -1, a value no row expects, so an output that is left unwritten fails even
            // where the price is 0.
            int real = -1, game = -1;
            controller.getMissingPartsCost(cost.count, real, game);
            EXPECT_EQ(real, cost.real) << "count " << cost.count;
            EXPECT_EQ(game, cost.game) << "count " << cost.count;
        }
    }
}

TEST_F(CollectionBuyControllerTest, TheFirstEntryOfATemplateWinsAndAnUnreadableActivatorIsSkipped) {
    own(A, 2);
    // A is both an item part needed once and an activator needed 5 times. The map keeps the 1, yet
    // the 2 owned fall short of 5, so the collection isn't ready.
    const Template::Collection* collection = setCollection({{"0", A}}, {{A, 5}});
    CollectionBuyController controller(*collection);
    EXPECT_EQ(controller.getRequiredCounts().at(A), 1);
    EXPECT_FALSE(controller.isReady()) << "the activator's need still counts toward readiness";
    EXPECT_EQ(controller.getRequiredCounts().size(), 1u);
}

TEST_F(CollectionBuyControllerTest, ATotalBeyondTheIntRangeIsTheLargestInt) {
    setOffers({{A, std::numeric_limits<int>::max(), kGame, 0}, {B, 1000000, kReal, 0}});
    const Template::Collection* collection = setCollection({{"0", A}, {"1", B}});
    CollectionBuyController controller(*collection);
    int real = 0, game = 0;
    // Both totals leave the int range: A's price is already the largest int, and B comes to 9999 x
    // 1,000,000 = 9,999,000,000. Each must stop at the limit instead of wrapping.
    controller.getMissingPartsCost(9999, real, game);
    EXPECT_EQ(game, std::numeric_limits<int>::max());
    EXPECT_EQ(real, std::numeric_limits<int>::max());
}

TEST_F(CollectionBuyControllerTest, TheMissingPartsAreBoughtInOneStoreCommandInAscendingTemplateId) {
    // Listed against the template order, so the expected lines show sorting by template and not by
    // offer id.
    setOffers({{C, 3, kGame, 0}, {B, 6, kGame, 7}, {A, 4, kGame, 7}});
    setGroups({{7, 3, 0}});
    own(B, 1);
    own(C, 1);
    const Template::Collection* collection = setCollection({{"0", B}, {"1", A}, {"2", 104}}, {{C, 2}});
    CollectionBuyController controller(*collection);
    ASSERT_EQ(controller.getMaxCollectable(), 0) << "the part 104 is neither owned nor sold";
    // The purchase isn't held back by the maximum of 0: whatever the store sells is still ordered.
    // Two sets need 2 A, 2 B and 4 C, less the one B and one C owned.
    controller.buyMissingParts(2);
    flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "processStore");
    const core::Amf& lines = sent[0].get("npcItems");
    ASSERT_EQ(lines.size(), 3);
    // Offers 3 (A), 2 (B) and 1 (C): A x2, B x1, C x3; the unsold part is left out.
    EXPECT_EQ(lines.get(0).get("npcItemId").toInt(), 3);
    EXPECT_EQ(lines.get(0).get("cnt").toInt(), 2);
    EXPECT_EQ(lines.get(1).get("npcItemId").toInt(), 2);
    EXPECT_EQ(lines.get(1).get("cnt").toInt(), 1);
    EXPECT_EQ(lines.get(2).get("npcItemId").toInt(), 1);
    EXPECT_EQ(lines.get(2).get("cnt").toInt(), 3);

    // Once the player holds the parts, a refresh changes the cost and what is bought.
    sent.clear();
    own(A, 2);
    own(B, 2);
    own(C, 4);
    int real = 0, game = 0;
    controller.getMissingPartsCost(2, real, game);
    // Two A at 4, one B at 6 and three C at 3, although the new stock already covers them.
    EXPECT_EQ(game, 8 + 6 + 9) << "before the refresh the old snapshot prices";
    controller.refresh();
    controller.getMissingPartsCost(2, real, game);
    EXPECT_EQ(game, 0);
    controller.buyMissingParts(2);
    flush();
    // Part 104 is still lacking but has no offer, so no command goes out at all, not even one
    // without lines.
    EXPECT_TRUE(sent.empty()) << "nothing is missing that the store sells";
}

}  // namespace
}  // namespace qm::test
