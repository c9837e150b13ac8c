// The double's collection exchange: each refusal changes nothing; an accepted exchange takes one
// of each part ("bag" first, else "collections") and each activator's count from "bag", and the
// reward gains its count in "bag" and one in "collections"; a second exchange counts two there.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/CollectionFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// The id is an Amf value rather than an int, so a test can also send text or a fraction as the id.
core::Amf exchange(const core::Amf& id) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("exchangeCollection");
    msg["id"] = id;
    return msg;
}

// The key depends on the template alone: a second call for the same template and place replaces
// the count instead of adding to it, while another place joins the same item.
void holdPart(Character& c, int itemTplId, const char* place, int count) {
    core::Amf& item = c.items["c" + std::to_string(itemTplId)];
    item["id"] = "c" + std::to_string(itemTplId);
    item["itemTplId"] = itemTplId;
    item["place"][place] = count;
}

// Sums over every item of the template, so a test needs no key for an item the command creates; a
// template not held gives 0.
int unitsOf(const Character& c, int itemTplId, const std::string& place) {
    int n = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) n += itemUnitsIn(item, place);
    return n;
}

/// Both coins in "bag", the copper one also kept in "collections", and the seals.
Character collector(int seals = dc::kOldCoinsSeals) {
    Character c;
    c.uid = 11;
    c.items.setKind(core::AmfKind::Array);
    holdPart(c, dc::kCopperCoinItemTpl, "bag", 1);
    // Silver lies only in "collections", so an exchange succeeds only by falling back from "bag"
    // to that place.
    holdPart(c, dc::kSilverCoinItemTpl, "collections", 2);
    holdPart(c, dc::kSealItemTpl, "bag", seals);
    return c;
}

TEST(CollectionExchange, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        core::Amf id;
        int seals;
        const char* error;
    };
    // The first four rows hold enough for the old coins exchange, so only the id can cause their
    // refusal; the last two name a collection but lack something it needs.
    const Case cases[] = {
        {"unknown id", core::Amf(99), dc::kOldCoinsSeals, "Коллекция не найдена"},
        {"admin only", core::Amf(dc::kAdminCollectionId), dc::kOldCoinsSeals, "Коллекция не найдена"},
        {"text id", core::Amf(std::string("1")), dc::kOldCoinsSeals, "Коллекция не найдена"},
        {"fractional id", core::Amf(1.5), dc::kOldCoinsSeals, "Коллекция не найдена"},
        {"too few seals", core::Amf(dc::kOldCoinsCollectionId), 1, "Недостаточно элементов"},
        {"missing part", core::Amf(dc::kHuntCollectionId), dc::kOldCoinsSeals, "Недостаточно элементов"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new character for each row keeps one row's changes out of the next.
        Character c = collector(test.seals);
        // The command works directly on c, so its stored form must be taken before the call to
        // have something to compare with.
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, exchange(test.id), 1000.0);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST(CollectionExchange, TakesThePartsAndCountsTheReward) {
    // Stock for exactly two exchanges: two sets of seals, two silver coins from collector() and,
    // after the next line, two copper coins.
    Character c = collector(2 * dc::kOldCoinsSeals);
    holdPart(c, dc::kCopperCoinItemTpl, "bag", 2);
    CommandCall first = test::runGameCommand(c, exchange(core::Amf(dc::kOldCoinsCollectionId)), 1000.0);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(unitsOf(c, dc::kCopperCoinItemTpl, "bag"), 1);
    EXPECT_EQ(unitsOf(c, dc::kSilverCoinItemTpl, "collections"), 1);  // none in the bag: the kept one
    EXPECT_EQ(unitsOf(c, dc::kSealItemTpl, "bag"), dc::kOldCoinsSeals);
    EXPECT_EQ(unitsOf(c, dc::kCoinBoxItemTpl, "bag"), 1);
    EXPECT_EQ(unitsOf(c, dc::kCoinBoxItemTpl, "collections"), 1);
    bool rewardEvent = false;
    // Looks through all the events, so the reward's notice may come at any position among others.
    for (const core::Amf& event : first.events)
        if (event.get("evt").toString() == "itemInfo" && event.get("itemTplId").toInt() == dc::kCoinBoxItemTpl)
            rewardEvent = true;
    EXPECT_TRUE(rewardEvent);

    // Runs on the same character, so the counts below add up over both exchanges: copper goes 2,
    // 1, 0 and the coin box 0, 1, 2 in each place.
    CommandCall second = test::runGameCommand(c, exchange(core::Amf(dc::kOldCoinsCollectionId)), 1001.0);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(unitsOf(c, dc::kCoinBoxItemTpl, "collections"), 2);
    EXPECT_EQ(unitsOf(c, dc::kCoinBoxItemTpl, "bag"), 2);
    EXPECT_EQ(unitsOf(c, dc::kCopperCoinItemTpl, "bag"), 0);
    EXPECT_EQ(unitsOf(c, dc::kSealItemTpl, "bag"), 0);
    // Nothing left: the third is refused.
    CommandCall third = test::runGameCommand(c, exchange(core::Amf(dc::kOldCoinsCollectionId)), 1002.0);
    EXPECT_FALSE(third.ok);
}

}  // namespace
}  // namespace qm::devserver
