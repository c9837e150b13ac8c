// The double's purchases of stacked templates and past the group limit, and the jump along a link
// with the teleport item: what each changes and every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/SeaFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

constexpr double kShopNow = 7000.0;
constexpr int kTeleportOffer = 6;  // kShopOffers[5]
constexpr int kSwordOffer = 1;     // a template with a slot: one item per unit

CommandCall runCommand(Character& character, const core::Amf& msg) {
    return test::runGameCommand(character, msg, kShopNow);
}

core::Amf buy(int offerId, int count) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processStore");
    msg["npcId"] = devcontent::kShopNpcId;
    core::Amf line(core::AmfKind::Array);
    line["npcItemId"] = offerId;
    line["cnt"] = count;
    msg["npcItems"].append(line);
    return msg;
}

core::Amf jump(int linkId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processLink");
    msg["id"] = linkId;
    msg["teleport"] = true;
    return msg;
}

Character shopper() {
    Character c;
    c.uid = 9;
    c.areaId = devcontent::kStartAreaId;
    c.gameMoney = 1000;
    c.realMoney = 10;
    c.items.setKind(core::AmfKind::Array);
    return c;
}

/// Gives the character an item of the template with that place.
void give(Character& c, const std::string& id, int itemTplId, const core::Amf& place) {
    core::Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = itemTplId;
    item["place"] = place;
}

core::Amf counts(std::initializer_list<std::pair<const char*, int>> places) {
    core::Amf map(core::AmfKind::Array);
    for (const auto& [name, count] : places) map[name] = count;
    return map;
}

/// The units of the template in the bag over all the character's items, and the items holding them.
std::pair<int, int> storeBagUnits(const Character& c, int itemTplId) {
    int units = 0, items = 0;
    for (const auto& [id, item] : c.items.members()) {
        if (item.get("itemTplId").toInt() != itemTplId) continue;
        const core::Amf& place = item.get("place");
        const int n = place.isString() ? (place.toString() == "bag" ? 1 : 0) : place.get("bag").toInt();
        units += n;
        items += n > 0 ? 1 : 0;
    }
    return {units, items};
}

TEST(StoreCommands, AStackedTemplateJoinsTheHeldStackAndOthersGetAnItemPerUnit) {
    ASSERT_TRUE(devcontent::itemStacked(devcontent::kTeleportItemTpl));
    ASSERT_EQ(devcontent::kShopOffers[kTeleportOffer - 1].itemTplId, devcontent::kTeleportItemTpl);
    Character c = shopper();
    CommandCall first = runCommand(c, buy(kTeleportOffer, 1));
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(c.realMoney, 10 - devcontent::kTeleportItemPrice);
    EXPECT_EQ(storeBagUnits(c, devcontent::kTeleportItemTpl), std::make_pair(1, 1));
    // The new stack's place is a map of counts, sent as it is.
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[1].get("evt").toString(), "itemInfo");
    EXPECT_EQ(first.events[1].get("place").get("bag").toInt(), 1);
    const std::string stackId = first.events[1].get("id").toString();

    // A second purchase grows the same stack.
    CommandCall second = runCommand(c, buy(kTeleportOffer, 1));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(storeBagUnits(c, devcontent::kTeleportItemTpl), std::make_pair(2, 1));
    ASSERT_EQ(second.events.size(), 2u);
    EXPECT_EQ(second.events[1].get("id").toString(), stackId);
    EXPECT_EQ(second.events[1].get("place").get("bag").toInt(), 2);
    EXPECT_EQ(c.realMoney, 0);

    // A held unit whose place is the text "bag" becomes a map; units on the belt stay there.
    Character held = shopper();
    held.realMoney = 100;
    give(held, "9-1", devcontent::kTeleportItemTpl, core::Amf("bag"));
    give(held, "9-2", devcontent::kPotionItemTpl, counts({{"belt", 2}}));
    ASSERT_TRUE(runCommand(held, buy(kTeleportOffer, 3)).ok);
    EXPECT_EQ(held.items.get("9-1").get("place").get("bag").toInt(), 4);
    EXPECT_EQ(storeBagUnits(held, devcontent::kTeleportItemTpl), std::make_pair(4, 1));

    // A template with a slot: one item per unit.
    Character swords = shopper();
    CommandCall bought = runCommand(swords, buy(kSwordOffer, 3));
    ASSERT_TRUE(bought.ok) << bought.error;
    EXPECT_EQ(storeBagUnits(swords, devcontent::kShopOffers[0].itemTplId), std::make_pair(3, 3));
    EXPECT_EQ(bought.events.size(), 4u);  // the money, then one item each
}

TEST(StoreCommands, TheShipMaterialsAndTheRealShellsAreBoughtIntoOneStack) {
    // Their templates are "stacked", so the shipyard's cells and the double count one stack.
    const int offers[] = {devcontent::kShipPlankOfferId, devcontent::kShipCanvasOfferId,
                          devcontent::kSeaGrapeShotOfferId, devcontent::kSeaFireShotOfferId};
    for (int offer : offers) {
        const int tpl = devcontent::kShopOffers[offer - 1].itemTplId;
        Character c = shopper();
        ASSERT_TRUE(runCommand(c, buy(offer, 2)).ok) << offer;
        ASSERT_TRUE(runCommand(c, buy(offer, 1)).ok) << offer;
        EXPECT_EQ(storeBagUnits(c, tpl), std::make_pair(3, 1)) << offer;
    }
}

TEST(StoreCommands, TheGroupLimitCountsEachCharactersUnitsAndRefusesPastIt) {
    const int max = devcontent::kShopGroupMaxCnt;
    struct Row {
        const char* name;
        int boughtBefore;
        int count;
        bool accepted;
        int offer = kSwordOffer;
        int group = devcontent::kShopGroupId;
    };
    const int coins = devcontent::kCoinGroupMaxCnt;
    const Row rows[] = {
        {"well below", 0, 2, true},
        {"up to the limit", max - 2, 2, true},
        {"one past", max - 1, 2, false},
        {"at the limit", max, 1, false},
        // The old coins share a group of their own; the units of both count.
        {"coins up to their limit", coins - 2, 2, true, devcontent::kCopperCoinOfferId, devcontent::kCoinGroupId},
        {"coins one past", coins - 1, 2, false, devcontent::kCopperCoinOfferId, devcontent::kCoinGroupId},
        {"silver coins at the limit", coins, 1, false, devcontent::kSilverCoinOfferId, devcontent::kCoinGroupId},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = shopper();
        if (row.boughtBefore > 0) c.npcItemGroups[row.group] = row.boughtBefore;
        const CommandCall call = runCommand(c, buy(row.offer, row.count));
        EXPECT_EQ(call.ok, row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(call.error, "Лимит покупок исчерпан");
            EXPECT_EQ(c.gameMoney, 1000);  // nothing is taken
            continue;
        }
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(c.npcItemGroups[row.group], row.boughtBefore + row.count);
        EXPECT_EQ(call.replyFields.get("npcItemGroups").get(std::to_string(row.group)).toInt(),
                  row.boughtBefore + row.count);
    }
    // The seal is sold without a group: no limit and no group purchases.
    Character sealer = shopper();
    const CommandCall seals = runCommand(sealer, buy(devcontent::kSealOfferId, 50));
    ASSERT_TRUE(seals.ok) << seals.error;
    EXPECT_TRUE(sealer.npcItemGroups.empty());
    EXPECT_EQ(storeBagUnits(sealer, devcontent::kSealItemTpl), std::make_pair(50, 1)) << "one stack";
    EXPECT_EQ(sealer.gameMoney, 1000 - 50 * devcontent::kSealPrice);
    // Another character counts from nothing.
    Character other = shopper();
    EXPECT_TRUE(runCommand(other, buy(kSwordOffer, 1)).ok);
}

TEST(StoreCommands, BeltPlacementIsLoggedAndTheGoodsGoToTheBag) {
    Character c = shopper();
    core::Amf msg = buy(kSwordOffer, 1);
    msg["toBeltPlace"] = std::string("belt");
    msg["toBeltItemTplId"] = devcontent::kPotionItemTpl;
    const CommandCall call = runCommand(c, msg);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_NE(call.note.find("belt belt"), std::string::npos) << call.note;
    EXPECT_EQ(storeBagUnits(c, devcontent::kShopOffers[0].itemTplId).first, 1);
}

// The store and the item card show no limit for a full bag: a purchase into it is answered, and
// the character is then overloaded (it cannot walk until the bag has room).
TEST(StoreCommands, APurchaseIntoAFullBagIsAnsweredAndOverloadsIt) {
    Character c = shopper();
    c.bagSize = 1;
    give(c, "9-1", devcontent::kPotionItemTpl, core::Amf("bag"));
    ASSERT_FALSE(bagOverloaded(c, kShopNow));
    const CommandCall call = runCommand(c, buy(kSwordOffer, 1));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(bagOverloaded(c, kShopNow));
}

core::Amf basket(std::initializer_list<std::pair<int, int>> lines, int npcId = devcontent::kShopNpcId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processStore");
    msg["npcId"] = npcId;
    msg["npcItems"].setKind(core::AmfKind::Array);
    for (const auto& [offerId, count] : lines) {
        core::Amf line(core::AmfKind::Array);
        line["npcItemId"] = offerId;
        line["cnt"] = count;
        msg["npcItems"].append(line);
    }
    return msg;
}

// The special offers: one unit of a "single" offer, badge units taken over every bag stack (the
// belt's do not count), another NPC, the level-bound offer, and a basket of three currencies.
// Every refusal leaves the character as it was.
TEST(StoreCommands, SpecialOffersAreSoldByTheDoublesOwnFactsAndRefusalsChangeNothing) {
    namespace dc = devcontent;
    const dc::ShopOffer& single = dc::kShopOffers[dc::kSingleShopOfferId - 1];
    const dc::ShopOffer& real = dc::kShopOffers[dc::kRealShopOfferId - 1];
    const dc::ShopOffer& token = dc::kShopOffers[dc::kBadgeShopOfferId - 1];
    const dc::ShopOffer& sword = dc::kShopOffers[kSwordOffer - 1];
    ASSERT_EQ(dc::badgeItemTpl(token.badge), dc::kFairTokenItemTpl);
    ASSERT_EQ(token.price, 5);
    struct Row {
        // A refused row names no spending.
        Row(const char* name, core::Amf msg, int level, const char* error, int money = 0, int real = 0, int tokens = 0)
            : name(name), msg(std::move(msg)), level(level), error(error), money(money), real(real), tokens(tokens) {}
        const char* name;
        core::Amf msg;
        int level;
        const char* error;  // null: accepted
        int money, real, tokens;  // spent
    };
    const Row rows[] = {
        {"single, one unit", basket({{dc::kSingleShopOfferId, 1}}), 1, nullptr, single.price, 0, 0},
        {"single, two units", basket({{dc::kSingleShopOfferId, 2}}), 1, "Этот товар продаётся по одной штуке"},
        {"single, two lines", basket({{dc::kSingleShopOfferId, 1}, {dc::kSingleShopOfferId, 1}}), 1,
         "Этот товар продаётся по одной штуке"},
        {"badge over two stacks", basket({{dc::kBadgeShopOfferId, 1}}), 1, nullptr, 0, 0, 5},
        {"badge short (belt units do not count)", basket({{dc::kBadgeShopOfferId, 2}}), 1, "Недостаточно валюты"},
        {"another NPC", basket({{kSwordOffer, 1}}, dc::kFarShopNpcId), 1, "Товар не найден"},
        {"an NPC who sells nothing", basket({{kSwordOffer, 1}}, 99), 1, "Торговец не найден"},
        {"level-bound, below", basket({{dc::kMinLevelShopOfferId, 1}}), 4, "Товар недоступен"},
        {"level-bound, at the level", basket({{dc::kMinLevelShopOfferId, 1}}), 5, nullptr,
         dc::kShopOffers[dc::kMinLevelShopOfferId - 1].price, 0, 0},
        {"level-bound in a basket, below", basket({{kSwordOffer, 1}, {dc::kMinLevelShopOfferId, 1}}), 1,
         "Товар недоступен"},
        {"three currencies", basket({{dc::kBadgeShopOfferId, 1}, {kSwordOffer, 2}, {dc::kRealShopOfferId, 1}}), 1,
         nullptr, 2 * sword.price, real.price, 5},
        {"three currencies, tokens short",
         basket({{kSwordOffer, 2}, {dc::kRealShopOfferId, 1}, {dc::kBadgeShopOfferId, 2}}), 1, "Недостаточно валюты"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = shopper();
        c.level = row.level;
        // Seven tokens in the bag over two stacks, two more on the belt.
        give(c, "9-t1", dc::kFairTokenItemTpl, counts({{"bag", 4}}));
        give(c, "9-t2", dc::kFairTokenItemTpl, counts({{"bag", 3}, {"belt", 2}}));
        const Character before = c;
        const CommandCall call = runCommand(c, row.msg);
        if (row.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, row.error);
            EXPECT_FALSE(call.changed);
            EXPECT_TRUE(call.events.empty());
            EXPECT_EQ(c.gameMoney, before.gameMoney);
            EXPECT_EQ(c.realMoney, before.realMoney);
            EXPECT_EQ(c.items.dump(), before.items.dump());
            EXPECT_EQ(c.npcItemGroups, before.npcItemGroups);
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(c.gameMoney, before.gameMoney - row.money);
        EXPECT_EQ(c.realMoney, before.realMoney - row.real);
        EXPECT_EQ(storeBagUnits(c, dc::kFairTokenItemTpl).first, 7 - row.tokens);
        // The belt's tokens stay; the first stack goes with its last unit.
        EXPECT_EQ(c.items.get("9-t2").get("place").get("belt").toInt(), 2);
        if (row.tokens == 5) {
            EXPECT_FALSE(c.items.hasKey("9-t1"));
            EXPECT_EQ(c.items.get("9-t2").get("place").get("bag").toInt(), 2);
            bool dropped = false;
            for (const core::Amf& event : call.events)
                dropped = dropped || (event.get("evt").toString() == "itemDrop" && event.get("id").toString() == "9-t1");
            EXPECT_TRUE(dropped);
        }
        // The bought offers come back in ascending id.
        std::vector<int> ids;
        for (const auto& [key, record] : call.replyFields.get("npcItems").members()) ids.push_back(record.get("id").toInt());
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    }
    // The three-currency basket's goods: two swords and the real-money and token offers' items.
    Character c = shopper();
    give(c, "9-t1", dc::kFairTokenItemTpl, counts({{"bag", 5}}));
    ASSERT_TRUE(runCommand(c, basket({{kSwordOffer, 2}, {dc::kRealShopOfferId, 1}, {dc::kBadgeShopOfferId, 1}})).ok);
    EXPECT_EQ(storeBagUnits(c, sword.itemTplId).first, 2);
    EXPECT_EQ(storeBagUnits(c, real.itemTplId).first, 1);
    EXPECT_EQ(storeBagUnits(c, token.itemTplId).first, 1);
    EXPECT_EQ(storeBagUnits(c, dc::kFairTokenItemTpl).first, 0);
}

// The links of the first location: 1 to the second (ring), 12 across to the third, 9 an NPC (no
// destination), 2 from the second back.
TEST(TeleportLink, AJumpPaysTheDoublesOwnRouteAndEveryRefusalChangesNothing) {
    const int cross = devcontent::crossLinkId(devcontent::kAreaCount);
    const int npcLink = 2 * devcontent::kAreaCount + 1;
    struct Row {
        const char* name;
        int linkId;
        int money;
        core::Amf itemPlace;  // undefined: no teleport item
        const char* error;    // null: accepted
    };
    const Row rows[] = {
        {"ring link", 1, 1000, core::Amf("bag"), nullptr},
        {"across, a stack", cross, 1000, counts({{"bag", 3}}), nullptr},
        {"exactly the money", cross, devcontent::kAreaLinkCost, counts({{"bag", 1}}), nullptr},
        {"short of money", cross, devcontent::kAreaLinkCost - 1, core::Amf("bag"),
         "Недостаточно денег для перемещения"},
        {"no item", 1, 1000, core::Amf(), "Перемещение невозможно"},
        {"item only on the belt", 1, 1000, counts({{"belt", 1}, {"bag", 0}}), "Перемещение невозможно"},
        {"not from here", 2, 1000, core::Amf("bag"), "Перемещение невозможно"},
        {"no destination", npcLink, 1000, core::Amf("bag"), "Перемещение невозможно"},
        {"no such link", 999, 1000, core::Amf("bag"), "Перемещение невозможно"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character c = shopper();
        c.gameMoney = row.money;
        // Empty vigour: a jump does not walk.
        c.agilT0 = kShopNow;
        c.agilT1 = kShopNow + devcontent::kVigourFillSeconds;
        if (!row.itemPlace.isUndefined()) give(c, "9-7", devcontent::kTeleportItemTpl, row.itemPlace);
        const CommandCall call = runCommand(c, jump(row.linkId));
        if (row.error) {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, row.error);
            EXPECT_EQ(c.areaId, devcontent::kStartAreaId);
            EXPECT_EQ(c.gameMoney, row.money);
            EXPECT_TRUE(call.events.empty());
            continue;
        }
        ASSERT_TRUE(call.ok) << call.error;
        const int to = devcontent::areaLinkFacts(row.linkId).toId;
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(c.areaId, to);
        EXPECT_EQ(c.gameMoney, row.money - devcontent::kAreaLinkCost);
        // The teleport item is kept.
        EXPECT_TRUE(c.items.hasKey("9-7"));
        ASSERT_EQ(call.events.size(), 1u);
        const core::Amf& info = call.events[0];
        EXPECT_EQ(info.get("evt").toString(), "userInfo");
        EXPECT_EQ(info.get("areaId").toInt(), to);
        EXPECT_TRUE(info.get("areaLinks").isArray());
        EXPECT_EQ(info.get("money").get("1").toInt(), c.gameMoney);
        EXPECT_FALSE(info.hasKey("agilT1"));
    }
}

core::Amf content(int npcId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processStore");
    msg["npcId"] = npcId;
    return msg;
}

/// A purchase of one unit of the merchant's offer with the key (no key member when null).
core::Amf merchantBuy(int offerId, const char* key) {
    core::Amf msg = basket({{offerId, 1}}, devcontent::kMerchantNpcId);
    if (key) msg["npcItems"][0]["key"] = std::string(key);
    return msg;
}

/// One unit of the far armourer's oil bought from the NPC, with the armourer's key for the character.
core::Amf farBuy(int npcId, const Character& c) {
    core::Amf msg = basket({{devcontent::kFarShopOfferId, 1}}, npcId);
    msg["npcItems"][0]["key"] = storeOfferKey(c, devcontent::kFarShopOfferId, kShopNow);
    return msg;
}

// The content of a store: per offer of the NPC its id, the level it needs while the character is
// below it, and a key of 16 hex digits for the character and the day; an NPC without offers has an
// empty map, an unknown NPC none. A merchant's purchase needs the key of that character, offer and
// day and a level at least the offer's; a refusal changes nothing.
TEST(StoreCommands, AMerchantsContentCarriesItsLevelRuleAndKeysThatItsPurchasesNeed) {
    namespace dc = devcontent;
    Character c = shopper();
    c.level = 1;
    const CommandCall call = runCommand(c, content(dc::kMerchantNpcId));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_FALSE(call.changed);
    const core::Amf& offers = call.replyFields.get("npcItems");
    std::vector<int> ids;
    for (const auto& [key, record] : offers.members()) {
        SCOPED_TRACE(key);
        const int id = std::stoi(key);
        ids.push_back(id);
        EXPECT_EQ(record.get("id").toInt(), id);
        EXPECT_EQ(record.get("restricted").toString(), id == dc::kMerchantLevelOfferId ? "Доступно с 5 уровня" : "");
        const std::string offerKey = record.get("key").toString();
        EXPECT_EQ(offerKey.size(), 16u);
        EXPECT_EQ(offerKey.find_first_not_of("0123456789abcdef"), std::string::npos) << offerKey;
        EXPECT_EQ(offerKey, storeOfferKey(c, id, kShopNow));
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<int>(std::begin(dc::kMerchantShopOffers), std::end(dc::kMerchantShopOffers)));
    // At level 5 nothing is restricted.
    c.level = 5;
    const CommandCall grown = runCommand(c, content(dc::kMerchantNpcId));
    for (const auto& [key, record] : grown.replyFields.get("npcItems").members())
        EXPECT_EQ(record.get("restricted").toString(), "") << key;
    // The global store is answered too; the far armourer sells his one ware; an NPC without
    // offers has an empty map; an unknown NPC is refused.
    const auto globalOffers = std::count_if(std::begin(dc::kShopOffers), std::end(dc::kShopOffers),
                                            [](const dc::ShopOffer& o) { return o.npcId == dc::kShopNpcId; });
    EXPECT_EQ(runCommand(c, content(dc::kShopNpcId)).replyFields.get("npcItems").members().size(),
              static_cast<size_t>(globalOffers));
    const CommandCall far = runCommand(c, content(dc::kFarShopNpcId));
    ASSERT_TRUE(far.ok) << far.error;
    ASSERT_EQ(far.replyFields.get("npcItems").members().size(), 1u);
    EXPECT_EQ(far.replyFields.get("npcItems").get(std::to_string(dc::kFarShopOfferId)).get("id").toInt(),
              dc::kFarShopOfferId);
    const CommandCall none = runCommand(c, content(dc::kQuestNpcId));
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_TRUE(none.replyFields.get("npcItems").isArray());
    EXPECT_TRUE(none.replyFields.get("npcItems").members().empty());
    const CommandCall unknown = runCommand(c, content(99));
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.error, "Торговец не найден");

    // The keys of purchases: the offer's own, another offer's, another character's, yesterday's.
    const int potion = dc::kMerchantShopOffers[3];
    const dc::ShopOffer& sold = dc::kShopOffers[potion - 1];
    Character other = shopper();
    other.uid = 10;
    const std::string right = storeOfferKey(c, potion, kShopNow);
    const std::string ofAnotherOffer = storeOfferKey(c, dc::kMerchantShopOffers[4], kShopNow);
    const std::string ofAnotherCharacter = storeOfferKey(other, potion, kShopNow);
    const std::string ofYesterday = storeOfferKey(c, potion, kShopNow - 86400.0);
    const std::string bound = storeOfferKey(c, dc::kMerchantLevelOfferId, kShopNow);
    EXPECT_NE(right, ofAnotherCharacter);
    EXPECT_NE(right, ofYesterday);
    struct Row {
        const char* name;
        core::Amf msg;
        int level;
        bool accepted;
        int money;
    };
    const Row rows[] = {
        {"its key", merchantBuy(potion, right.c_str()), 1, true, sold.price},
        {"no key", merchantBuy(potion, nullptr), 1, false, 0},
        {"a wrong key", merchantBuy(potion, "0123456789abcdef"), 1, false, 0},
        {"another offer's key", merchantBuy(potion, ofAnotherOffer.c_str()), 1, false, 0},
        {"another character's key", merchantBuy(potion, ofAnotherCharacter.c_str()), 1, false, 0},
        {"yesterday's key", merchantBuy(potion, ofYesterday.c_str()), 1, false, 0},
        {"level-bound, below", merchantBuy(dc::kMerchantLevelOfferId, bound.c_str()), 4, false, 0},
        {"level-bound, at the level", merchantBuy(dc::kMerchantLevelOfferId, bound.c_str()), 5, true,
         dc::kShopOffers[dc::kMerchantLevelOfferId - 1].price},
        {"her offer at the global store", basket({{potion, 1}}), 1, false, 0},
        {"the armourer's oil at the armourer", farBuy(dc::kFarShopNpcId, c), 1, true, dc::kFarShopItemPrice},
        {"the armourer's oil at the global store", farBuy(dc::kShopNpcId, c), 1, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Character buyer = shopper();
        buyer.level = row.level;
        const Character before = buyer;
        const CommandCall bought = runCommand(buyer, row.msg);
        EXPECT_EQ(bought.ok, row.accepted) << bought.error;
        EXPECT_EQ(buyer.gameMoney, before.gameMoney - row.money);
        if (row.accepted) continue;
        EXPECT_TRUE(bought.error == "Товар недоступен" || bought.error == "Товар не найден") << bought.error;
        EXPECT_FALSE(bought.changed);
        EXPECT_EQ(buyer.items.dump(), before.items.dump());
        EXPECT_EQ(buyer.npcItemGroups, before.npcItemGroups);
    }
}

}  // namespace
}  // namespace qm::devserver
