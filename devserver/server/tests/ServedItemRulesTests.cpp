// The double's item rules against the item table it serves: for every served template, whether
// units of it stack, whether it may change hands or go up for auction, its least start price, and
// what an auction search finds and sorts it by; and the one way items come into a bag.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace served_item_rules_tests {

using core::Amf;
constexpr double kNow = 1.7e9;

Amf servedTable(const std::string& name) {
    Amf table;
    EXPECT_TRUE(table.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/data/" + name + ".amf"))
        << name;
    return table;
}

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
    const Amf tpls = servedTable("itemTpls");
    const Amf kinds = servedTable("itemKinds");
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
    const Amf tpls = servedTable("itemTpls");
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

}  // namespace served_item_rules_tests
}  // namespace qm::devserver
