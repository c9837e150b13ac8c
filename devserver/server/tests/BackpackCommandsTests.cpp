// The double's backpack: the boost item's use (its size ahead of the reply, its end), the size
// of characters from older files, and the items lying on the locations.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

constexpr double kBackpackNow = 200000.0;

CommandCall use(Character& character, const core::Amf& msg) {
    return test::runGameCommand(character, msg, kBackpackNow);
}

core::Amf useItem(const std::string& id, const std::string& place) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("useItem");
    msg["id"] = id;
    msg["place"] = place;
    return msg;
}

Character withItem(int itemTplId, int units) {
    Character c;
    c.bagSize = 5;
    c.items.setKind(core::AmfKind::Array);
    core::Amf& item = c.items["b"];
    item["id"] = std::string("b");
    item["itemTplId"] = itemTplId;
    item["place"]["bag"] = units;
    return c;
}

TEST(BackpackCommands, TheBoostRaisesTheSizeForItsTimeAndSendsItAheadOfTheReply) {
    Character c = withItem(devcontent::kBagBoostItemTpl, 2);
    const CommandCall call = use(c, useItem("b", "bag"));
    ASSERT_TRUE(call.ok) << call.error;
    ASSERT_EQ(call.eventsBefore.size(), 1u);
    EXPECT_EQ(call.eventsBefore[0].get("evt").toString(), "userInfo");
    EXPECT_EQ(call.eventsBefore[0].get("attrs").get("bagSize").toInt(), 5 + devcontent::kBagBoostSize);
    // One unit used; the unit left follows after the reply.
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("place").get("bag").toInt(), 1);
    EXPECT_DOUBLE_EQ(c.bagBoostEnd, kBackpackNow + devcontent::kBagBoostSeconds);
    EXPECT_EQ(bagSizeAt(c, kBackpackNow + devcontent::kBagBoostSeconds - 1), 5 + devcontent::kBagBoostSize);
    EXPECT_EQ(bagSizeAt(c, kBackpackNow + devcontent::kBagBoostSeconds), 5) << "past the end: the base";

    // Other items send nothing ahead; a refused boost neither raises nor sends.
    Character potion = withItem(devcontent::kPotionItemTpl, 1);
    EXPECT_TRUE(use(potion, useItem("b", "bag")).eventsBefore.empty());
    Character elsewhere = withItem(devcontent::kBagBoostItemTpl, 1);
    const CommandCall refused = use(elsewhere, useItem("b", "belt"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.eventsBefore.empty());
    EXPECT_EQ(elsewhere.bagBoostEnd, 0);

    // A character of an older file (no size kept) has the default.
    EXPECT_EQ(bagSizeAt(Character{}, kBackpackNow), devcontent::kDefaultBagSize);
}

// A new character's bag fits the default size (the free walk's overload needs a smaller one) and
// holds the boost item; the size is the one set for new characters.
TEST(BackpackCommands, ANewCharactersBagFitsTheDefaultSizeAndHoldsTheBoostItem) {
    AccountStore store;
    Account& account = store.createAccount("bag@example.ru", PasswordHash{});
    const Character& standard = store.createCharacter(account, "Первый", 1, 1, kBackpackNow);
    EXPECT_EQ(bagSizeAt(standard, kBackpackNow), devcontent::kDefaultBagSize);
    int records = 0, boosts = 0, seeds = 0, weighing = 0, worn = 0;
    for (const auto& [id, item] : standard.items.members()) {
        const core::Amf& place = item.get("place");
        if (place.isString() && place.toString() == "slots") ++worn;
        if (!place.isArray() || place.get("bag").toInt() < 1) continue;
        ++records;
        if (!devcontent::weightlessItemTpl(item.get("itemTplId").toInt())) ++weighing;
        boosts += item.get("itemTplId").toInt() == devcontent::kBagBoostItemTpl ? 1 : 0;
        if (item.get("itemTplId").toInt() == devcontent::kFarmSeedItemTpl) seeds += place.get("bag").toInt();
    }
    EXPECT_LE(records, devcontent::kDefaultBagSize);
    EXPECT_GT(records, 1);
    EXPECT_EQ(boosts, 1);
    EXPECT_EQ(seeds, devcontent::kFarmSeedStartCount) << "the farm's seeds";
    EXPECT_EQ(bagCellsUsed(standard), weighing) << "the feather and the dragon's items weigh nothing";
    EXPECT_LT(weighing, records);
    EXPECT_FALSE(bagOverloaded(standard, kBackpackNow));
    // Taking off everything the character wears still fits the bag.
    EXPECT_GT(worn, 0);
    EXPECT_LE(weighing + worn, devcontent::kDefaultBagSize);
    store.setNewBagSize(1);
    const Character& small = store.createCharacter(account, "Второй", 1, 1, kBackpackNow);
    EXPECT_EQ(bagSizeAt(small, kBackpackNow), 1);
    EXPECT_TRUE(bagOverloaded(small, kBackpackNow));
}

TEST(BackpackCommands, TheFirstLocationsItemsAreHandedOutAndNoneElsewhere) {
    const core::Amf first = areaItemsOf(devcontent::kStartAreaId);
    ASSERT_EQ(first.members().size(), std::size(devcontent::kAreaItems));
    for (const devcontent::AreaItemFacts& fact : devcontent::kAreaItems) {
        const core::Amf& item = first.get(fact.id);
        EXPECT_EQ(item.get("id").toString(), fact.id);
        EXPECT_EQ(item.get("itemTplId").toInt(), fact.itemTplId);
        EXPECT_EQ(item.get("place").get("bag").toInt(), 1);
    }
    EXPECT_TRUE(areaItemsOf(2).members().empty());
    const core::Amf message = areaItemsMessage(2, kBackpackNow);
    EXPECT_EQ(message.get("events").get(0).get("evt").toString(), "areaItems");
    EXPECT_TRUE(message.get("events").get(0).get("items").isArray());
}

}  // namespace
}  // namespace qm::devserver
