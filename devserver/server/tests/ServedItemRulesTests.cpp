// The double's item rules against the item table it serves: for every served template, whether
// units of it stack and how many one stack holds, whether it may change hands or go up for
// auction, its least start price, and what an auction search finds and sorts it by; whether it is
// sold (for what), thrown away, destroyed, worn (where, from which level), repaired (for what),
// breaks, and sold among a fight's awards; and the one way items come into a bag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace served_item_rules_tests {

using core::Amf;
constexpr double kNow = 1.7e9;

/// The lots the query finds, as template ids in the order sent.
std::vector<int> foundTemplates(const AuctionHouse& house, const AuctionQuery& q) {
    bool overflow = false;
    const Amf lots = house.query(q, "Покупатель", 2, kNow, overflow);
    std::vector<int> out;
    for (int i = 0; i < lots.size(); ++i) out.push_back(lots.get(i).get("item").get("itemTplId").toInt());
    return out;
}

bool contains(const std::vector<int>& ids, int id) {
    for (int each : ids)
        if (each == id) return true;
    return false;
}

// Every template the client reads: the double stacks, trades, prices and puts up for auction
// exactly what the table says, and a lot of every template that may go up is found by its title,
// its level, its kind, its category, its quality and its class.
TEST(ServedItemRules, EveryServedTemplateIsStackedTradedPricedAndFoundAsTheTableSays) {
    const Amf tpls = test::servedTable("itemTpls");
    const Amf kinds = test::servedTable("itemKinds");
    AuctionHouse house;  // not loaded: lots in memory only
    std::vector<int> auctionable;
    for (const auto& [key, tpl] : tpls.members()) {
        const int id = std::stoi(key);
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        const devcontent::ServedItemTemplate* served = devcontent::servedItemTemplate(id);
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(devcontent::itemStacked(id), tpl.get("stacked").toBool());
        Amf item(core::AmfKind::Array);
        item["itemTplId"] = id;
        EXPECT_EQ(itemTradable(item), tpl.get("tradable").toBool());
        const bool mayGoUp = tpl.get("tradable").toBool() && !tpl.get("denyDrop").toBool();
        EXPECT_EQ(auctionTradable(id), mayGoUp);
        EXPECT_EQ(auctionMinStartPrice(id, 4, false), static_cast<int>(devcontent::kRefundRate * tpl.get("price").toInt() * 4));
        if (!mayGoUp) continue;
        auctionable.push_back(id);
        AuctionLot& lot = house.addLot();
        lot.sellerUid = 1;
        lot.sellerNick = "Продавец";
        lot.itemTplId = id;
        lot.itemId = "1-" + key;
        lot.startPrice = lot.price = 10;
        lot.end = kNow + 3600;
    }
    // The starting kit's idol and feather go up like the generated goods.
    EXPECT_TRUE(contains(auctionable, devcontent::kDestructibleTpl));
    EXPECT_TRUE(contains(auctionable, devcontent::kNoWeightTpl));
    EXPECT_FALSE(contains(auctionable, devcontent::kNoDropTpl));
    EXPECT_GT(auctionable.size(), 60u);

    for (int id : auctionable) {
        const Amf& tpl = tpls.get(std::to_string(id));
        SCOPED_TRACE(std::to_string(id) + " " + tpl.get("title").toString());
        AuctionQuery byTitle;
        byTitle.title = tpl.get("title").toString();
        EXPECT_TRUE(contains(foundTemplates(house, byTitle), id));
        AuctionQuery byAll = byTitle;
        byAll.minLevel = byAll.maxLevel = tpl.get("level").toInt();
        byAll.kindId = tpl.get("kindId").toInt();
        byAll.categoryId = kinds.get(std::to_string(byAll.kindId)).get("categoryId").toInt();
        byAll.qualities = {tpl.get("quality").toInt()};
        byAll.trends = {tpl.get("trend").toInt()};
        EXPECT_TRUE(contains(foundTemplates(house, byAll), id));
        // Another level or kind leaves it out.
        AuctionQuery otherLevel = byTitle;
        otherLevel.minLevel = tpl.get("level").toInt() + 1;
        EXPECT_FALSE(contains(foundTemplates(house, otherLevel), id));
        AuctionQuery otherKind = byTitle;
        otherKind.kindId = tpl.get("kindId").toInt() + 100000;
        EXPECT_TRUE(foundTemplates(house, otherKind).empty());
    }

    // Sorted by the served title and level (a search sends its first fifty).
    for (const char* order : {"title", "level"}) {
        SCOPED_TRACE(order);
        AuctionQuery q;
        q.order = order;
        const std::vector<int> ids = foundTemplates(house, q);
        ASSERT_EQ(ids.size(), AuctionHouse::kSearchLimit);
        for (std::size_t i = 1; i < ids.size(); ++i) {
            const Amf& before = tpls.get(std::to_string(ids[i - 1]));
            const Amf& after = tpls.get(std::to_string(ids[i]));
            if (std::string(order) == "title")
                EXPECT_LE(before.get("title").toString(), after.get("title").toString()) << i;
            else
                EXPECT_LE(before.get("level").toInt(), after.get("level").toInt()) << i;
        }
    }
    // An id the world does not write neither stacks nor goes up.
    EXPECT_FALSE(devcontent::itemStacked(123456789));
    EXPECT_FALSE(auctionTradable(123456789));
}

// Units given twice to a bag that holds none: a stacked template keeps them in one item, any
// other makes an item per unit; a record (a trade's, a lot's) stays whole with its units.
TEST(ServedItemRules, UnitsGivenJoinTheHeldStackExactlyWhenTheTableSaysStacked) {
    const Amf tpls = test::servedTable("itemTpls");
    int stackedSeen = 0, singleSeen = 0;
    for (const auto& [key, tpl] : tpls.members()) {
        const int id = std::stoi(key);
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        Character c;
        c.uid = 7;
        c.items.setKind(core::AmfKind::Array);
        const std::vector<Amf> first = giveItemUnits(c, id, 2, kNow);
        const std::vector<Amf> second = giveItemUnits(c, id, 2, kNow);
        int units = 0;
        for (const auto& [itemId, item] : c.items.members()) {
            EXPECT_EQ(item.get("itemTplId").toInt(), id);
            units += itemUnitsIn(item, "bag");
        }
        EXPECT_EQ(units, 4);
        if (tpl.get("stacked").toBool()) {
            ++stackedSeen;
            EXPECT_EQ(c.items.members().size(), 1u);
            ASSERT_EQ(second.size(), 1u);
            EXPECT_EQ(second[0].get("evt").toString(), "itemInfo");
            EXPECT_EQ(itemUnitsIn(second[0], "bag"), 4);
        } else {
            ++singleSeen;
            EXPECT_EQ(c.items.members().size(), 4u);
            EXPECT_EQ(first.size() + second.size(), 4u);
        }
    }
    EXPECT_GT(stackedSeen, 60);
    EXPECT_GT(singleSeen, 60);

    // A record given: a stacked template joins the stack held (the record goes), else the record
    // is one item with all its units.
    Character c;
    c.uid = 8;
    c.items.setKind(core::AmfKind::Array);
    Amf record(core::AmfKind::Array);
    record["id"] = "9-1";
    record["durability"] = 40;
    record["expireTime"] = kNow + 600;
    record["slot"] = 2;
    const std::vector<Amf> sword = giveItemUnits(c, 7, 1, kNow, record);
    ASSERT_EQ(sword.size(), 1u);
    const Amf& given = c.items.get(sword[0].get("id").toString());
    EXPECT_NE(sword[0].get("id").toString(), "9-1");
    EXPECT_EQ(given.get("durability").toInt(), 40);
    EXPECT_EQ(given.get("expireTime").toDouble(), kNow + 600);
    EXPECT_FALSE(given.hasKey("slot"));
    giveItemUnits(c, devcontent::kPotionItemTpl, 3, kNow);
    const std::vector<Amf> potions = giveItemUnits(c, devcontent::kPotionItemTpl, 2, kNow, record);
    ASSERT_EQ(potions.size(), 1u);
    EXPECT_EQ(itemUnitsIn(potions[0], "bag"), 5);
    EXPECT_EQ(c.items.members().size(), 2u);
}

/// A command of the item card for the named item of the character.
Amf cardCall(const char* cmd, const std::string& id, int cnt = 0) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(cmd);
    msg["id"] = id;
    if (cnt > 0) {
        msg["place"] = "bag";
        msg["cnt"] = cnt;
    }
    return msg;
}

/// A character with two units of the template in the bag (one item holding both, or two items),
/// durability at the given value; the id of the first item.
std::string holdTwo(Character& c, int tplId, int durability) {
    c = Character();
    c.uid = 9;
    c.level = 100;
    c.gameMoney = 1000;
    c.items.setKind(core::AmfKind::Array);
    const std::vector<Amf> given = giveItemUnits(c, tplId, 2, kNow);
    for (const auto& [itemId, item] : c.items.members()) c.items[itemId]["durability"] = durability;
    return given.front().get("id").toString();
}

// Every served template through the item card's rules: sold for its served price (a broken one of
// a template that wears at the broken factor), thrown away, destroyed, worn in its served slot
// from its served level, repaired for its served cost up to its served durability, and sold among
// a fight's awards at the awards' rate; each refusal exactly where the table says so.
TEST(ServedItemRules, EveryServedTemplateIsSoldWornRepairedAndBrokenAsTheTableSays) {
    const Amf tpls = test::servedTable("itemTpls");
    const Amf slots = test::servedTable("slots");
    int sold = 0, refused = 0, worn = 0, repaired = 0, destroyed = 0;
    for (const auto& [key, tpl] : tpls.members()) {
        const int id = std::stoi(key);
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        const int price = tpl.get("price").toInt();
        const bool denyDrop = tpl.get("denyDrop").toBool();
        const int maxDurability = tpl.get("maxDurability").toInt();
        Character c;

        // Sold: one unit for trunc(price x rate); throwing away is the same command, paid nothing
        // for a template without a price.
        std::string item = holdTwo(c, id, maxDurability > 0 ? maxDurability : 100);
        CommandCall sale = test::runGameCommand(c, cardCall("dropItem", item, 1), kNow);
        EXPECT_EQ(sale.ok, !denyDrop) << sale.error;
        if (sale.ok) {
            ++sold;
            EXPECT_EQ(c.gameMoney, 1000 + static_cast<int>(std::trunc(price * devcontent::kRefundRate)));
            int left = 0;
            for (const auto& [itemId, held] : c.items.members()) left += itemUnitsIn(held, "bag");
            EXPECT_EQ(left, 1);
        } else {
            ++refused;
            EXPECT_EQ(sale.error, "Этот предмет нельзя продать или выкинуть");
        }

        // Broken: a template that wears sells at the broken factor once its durability is gone.
        item = holdTwo(c, id, 0);
        if (test::runGameCommand(c, cardCall("dropItem", item, 1), kNow).ok) {
            const double value = price * devcontent::kRefundRate *
                                 (maxDurability > 0 ? std::pow(devcontent::kBrokenItemMult, 4) : 1.0);
            EXPECT_EQ(c.gameMoney, 1000 + static_cast<int>(std::trunc(value)));
        }

        // Destroyed: only a template that says so.
        item = holdTwo(c, id, 100);
        Amf destroy = cardCall("dropItem", item, 1);
        destroy["destruct"] = true;
        const bool destroyable = !denyDrop && tpl.get("canDestruct").toBool();
        EXPECT_EQ(test::runGameCommand(c, destroy, kNow).ok, destroyable);
        destroyed += destroyable;

        // Worn: in the served slot's mask, not below the served level.
        const int slotId = tpl.get("slotId").toInt();
        const int mask = slotId == 0 ? 0 : slots.get(std::to_string(slotId)).get("mask").toInt();
        item = holdTwo(c, id, maxDurability > 0 ? maxDurability : 100);
        const bool single = itemUnitsIn(c.items.get(item), "bag") == 1;
        c.level = tpl.get("level").toInt() - 1;
        CommandCall low = test::runGameCommand(c, cardCall("itemToSlots", item), kNow);
        c.level = tpl.get("level").toInt();
        CommandCall wear = test::runGameCommand(c, cardCall("itemToSlots", item), kNow);
        if (single && mask != 0) {
            ++worn;
            EXPECT_TRUE(wear.ok) << wear.error;
            EXPECT_EQ(c.items.get(item).get("slot").toInt(), mask);
            if (tpl.get("level").toInt() > 0) EXPECT_EQ(low.error, "Недостаточный уровень");
        } else if (single) {
            EXPECT_EQ(wear.error, "Этот предмет нельзя надеть");
        }

        // Repaired: a worn-down item of a template that wears, for its served "repairCost", back
        // to its served durability; any other is not damaged.
        item = holdTwo(c, id, maxDurability > 0 ? maxDurability - 1 : 100);
        CommandCall repair = test::runGameCommand(c, cardCall("repairItem", item), kNow);
        EXPECT_EQ(repair.ok, maxDurability > 0) << repair.error;
        if (repair.ok) {
            ++repaired;
            EXPECT_EQ(c.gameMoney, 1000 - tpl.get("repairCost").toInt());
            EXPECT_EQ(c.items.get(item).get("durability").toInt(), maxDurability);
        }
        // A new item of a template that wears starts whole.
        if (maxDurability > 0) {
            Character fresh;
            fresh.uid = 10;
            fresh.items.setKind(core::AmfKind::Array);
            const std::vector<Amf> given = giveItemUnits(fresh, id, 1, kNow);
            EXPECT_EQ(given.front().get("durability").toInt(), maxDurability);
        }

        // Among a fight's awards: any template with a price that may be sold, at the awards' rate.
        item = holdTwo(c, id, 100);
        Amf awards(core::AmfKind::Array);
        awards["cmd"] = "dropItem";
        awards["items"][item]["bag"] = 1;
        CommandCall award = test::runGameCommand(c, awards, kNow);
        EXPECT_EQ(award.ok, !denyDrop && price >= 1) << award.error;
        if (award.ok)
            EXPECT_EQ(c.gameMoney, 1000 + std::max(1, static_cast<int>(std::floor(price * devcontent::kRemoveEnchantRefundRate))));
    }
    // The ores, runes, gems and herbs sell like the rest; the nets, the knife and the kit wear.
    EXPECT_GT(sold, 180);
    EXPECT_GT(refused, 0);
    EXPECT_GT(worn, 10);
    EXPECT_GT(repaired, 10);
    EXPECT_GT(destroyed, 0);
}

// A stacked template's units beyond a stack's bound fill the stack held and start new ones, never
// more than the bound in one; a template that does not stack holds one unit an item.
TEST(ServedItemRules, AStackHoldsItsBoundAndTheRestStartsANewStack) {
    const Amf tpls = test::servedTable("itemTpls");
    const int bound = devcontent::kStackMaxUnits;
    int filled = 0;
    for (const auto& [key, tpl] : tpls.members()) {
        const int id = std::stoi(key);
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        EXPECT_EQ(devcontent::itemStackMax(id), tpl.get("stacked").toBool() ? bound : 1);
        if (!tpl.get("stacked").toBool() || filled == 2) continue;
        ++filled;
        Character c;
        c.uid = 11;
        c.items.setKind(core::AmfKind::Array);
        giveItemUnits(c, id, bound - 2, kNow);
        const std::vector<Amf> more = giveItemUnits(c, id, 5, kNow);
        ASSERT_EQ(more.size(), 2u);
        EXPECT_EQ(itemUnitsIn(more[0], "bag"), bound);
        EXPECT_EQ(itemUnitsIn(more[1], "bag"), 3);
        giveItemUnits(c, id, 2 * bound + 1, kNow);
        long long units = 0;
        for (const auto& [itemId, item] : c.items.members()) {
            EXPECT_LE(itemUnitsIn(item, "bag"), bound);
            units += itemUnitsIn(item, "bag");
        }
        EXPECT_EQ(c.items.members().size(), 4u);
        EXPECT_EQ(units, 3LL * bound + 4);
    }
    EXPECT_EQ(filled, 2);
}

}  // namespace served_item_rules_tests
}  // namespace qm::devserver
