// The double's item rules against the item table it serves: for every served template, whether
// units of it stack and how many one stack holds, whether it may change hands or go up for
// auction, its least start price, and what an auction search finds and sorts it by; whether it is
// sold (for what), thrown away, destroyed, worn (where, from which level), repaired (for what),
// breaks, and sold among a fight's awards; and the one way items come into a bag, the exchanges'
// rewards too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/WorldFacts.h"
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

// Every item given starts at its served template's "maxDurability" (0 where the template does not
// wear), however it is given: one by one or as a stack, in a new character's kit (every set, the
// injured start's healer kit), and on a location. The kit's deliberately worn-down items are the
// only exceptions.
TEST(ServedItemRules, EveryItemGivenStartsAtItsServedDurability) {
    const Amf tpls = test::servedTable("itemTpls");
    auto servedMax = [&tpls](const Amf& item) {
        return tpls.get(std::to_string(item.get("itemTplId").toInt())).get("maxDurability").toInt();
    };
    int wearing = 0;
    for (const auto& [key, tpl] : tpls.members()) {
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        Character c;
        c.uid = 12;
        c.items.setKind(core::AmfKind::Array);
        for (const Amf& given : giveItemUnits(c, std::stoi(key), 2, kNow))
            EXPECT_EQ(given.get("durability").toInt(), tpl.get("maxDurability").toInt());
        wearing += tpl.get("maxDurability").toInt() > 0;
    }
    EXPECT_GT(wearing, 10);

    AccountStore store;
    std::vector<std::string> kits;
    for (const devcontent::KitSet& set : devcontent::kKitSets) kits.push_back(set.name);
    store.setNewKits(kits);
    store.setNewInjured(true);
    Account& account = store.createAccount("durability@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Новичок", 1, 1, kNow);
    std::vector<int> wornDown = {devcontent::kDamagedStartTpl};
    for (const devcontent::KitDurabilityFacts& fact : devcontent::kFarmingKitDurabilities)
        if (fact.durability != devcontent::itemStartDurability(fact.itemTplId)) wornDown.push_back(fact.itemTplId);
    int checked = 0;
    for (const auto& [id, item] : c.items.members()) {
        SCOPED_TRACE(id + " " + std::to_string(item.get("itemTplId").toInt()));
        if (std::count(wornDown.begin(), wornDown.end(), item.get("itemTplId").toInt()) != 0) {
            EXPECT_LT(item.get("durability").toInt(), servedMax(item));
            continue;
        }
        EXPECT_EQ(item.get("durability").toInt(), servedMax(item));
        checked += servedMax(item) > 0;
    }
    // The worn kit, the healer's kit, the dragonform's armour, the saddle, the nets and the pick.
    EXPECT_GE(checked, 5);

    for (const devcontent::AreaItemFacts& fact : devcontent::kAreaItems) {
        const Amf items = areaItemsOf(fact.areaId);
        const Amf& item = items.get(fact.id);
        EXPECT_EQ(item.get("durability").toInt(), servedMax(item)) << fact.id;
    }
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

        // Sold: one unit for trunc(price x rate), at least 1 for a template with a price; throwing
        // away is the same command, paid nothing for a template without a price.
        std::string item = holdTwo(c, id, maxDurability > 0 ? maxDurability : 100);
        CommandCall sale = test::runGameCommand(c, cardCall("dropItem", item, 1), kNow);
        EXPECT_EQ(sale.ok, !denyDrop) << sale.error;
        if (sale.ok) {
            ++sold;
            const int paid = static_cast<int>(std::trunc(price * devcontent::kRefundRate));
            EXPECT_EQ(c.gameMoney, 1000 + (price >= 1 ? std::max(1, paid) : 0));
            int left = 0;
            for (const auto& [itemId, held] : c.items.members()) left += itemUnitsIn(held, "bag");
            EXPECT_EQ(left, 1);
        } else {
            ++refused;
            EXPECT_EQ(sale.error, "Этот предмет нельзя продать или выкинуть");
        }

        // Broken: an item its record marks "broken" (the mark the card's sale window reads) sells at
        // the broken factor; one worn down to nothing without the mark at the whole refund.
        for (const bool marked : {true, false}) {
            SCOPED_TRACE(marked ? "marked broken" : "worn down");
            item = holdTwo(c, id, 0);
            std::vector<std::string> ids;
            for (const auto& [itemId, held] : c.items.members()) ids.push_back(itemId);
            if (marked)
                for (const std::string& itemId : ids) c.items[itemId]["broken"] = true;
            if (test::runGameCommand(c, cardCall("dropItem", item, 1), kNow).ok) {
                const double value =
                    price * devcontent::kRefundRate * (marked ? std::pow(devcontent::kBrokenItemMult, 4) : 1.0);
                EXPECT_EQ(c.gameMoney, 1000 + (price >= 1 ? std::max(1, static_cast<int>(std::trunc(value))) : 0));
            }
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

/// A command that moves or uses units of the named item at a place.
Amf placeCall(const char* cmd, const std::string& id, const char* place, int cnt) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(cmd);
    msg["id"] = id;
    msg["place"] = std::string(place);
    msg["cnt"] = cnt;
    return msg;
}

// Every served template through the belts, their weight and using: it goes to the belt or the
// moroks belt exactly where the table says so, only while its served "weight" fits the belt's free
// weight (units of it already there weigh that much too), is used from the bag where the table
// marks it usable (a unit taken), and is offered automatic use where the table gives it a group.
// The provisions, the effects and the action scrolls have uses of their own (FoodCommands,
// EffectCommands, ActionCommands).
TEST(ServedItemRules, EveryServedTemplateGoesToTheBeltsAndIsUsedAsTheTableSays) {
    const Amf tpls = test::servedTable("itemTpls");
    int belted = 0, morok = 0, used = 0, autoUsed = 0;
    for (const auto& [key, tpl] : tpls.members()) {
        const int id = std::stoi(key);
        SCOPED_TRACE(key + " " + tpl.get("title").toString());
        const int weight = tpl.get("weight").toInt();
        for (const bool moroks : {false, true}) {
            const bool goes = tpl.get(moroks ? "morok" : "toBelt").toBool();
            const char* place = moroks ? "moroksBelt" : "belt";
            const int size = moroks ? devcontent::kMoroksBeltSize : devcontent::kBeltSize;
            const char* cmd = moroks ? "itemToMoroksBelt" : "itemToBelt";
            Character c;
            const std::string item = holdTwo(c, id, tpl.get("maxDurability").toInt());
            CommandCall one = test::runGameCommand(c, placeCall(cmd, item, place, 1), kNow);
            EXPECT_EQ(one.ok, goes && weight <= size) << one.error;
            if (!goes) {
                EXPECT_EQ(one.error, "Этот предмет нельзя положить в пояс");
                continue;
            }
            (moroks ? morok : belted) += 1;
            EXPECT_EQ(itemUnitsIn(c.items.get(item), place), 1);
            if (weight < 1 || weight > size) continue;
            // Units of it already in the belt: one more fits exactly while the weight allows.
            const int fit = size / weight;
            for (const int there : {fit - 1, fit}) {
                Character full;
                const std::string next = holdTwo(full, id, 0);
                full.items["held"]["itemTplId"] = id;
                full.items["held"]["place"][place] = there;
                CommandCall more = test::runGameCommand(full, placeCall(cmd, next, place, 1), kNow);
                EXPECT_EQ(more.ok, there < fit) << there << " " << more.error;
                if (!more.ok) EXPECT_EQ(more.error, "Недостаточно места в поясе");
            }
        }

        const bool ownUse = devcontent::foodFacts(id) || devcontent::effectByItemTpl(id) || devcontent::actionScroll(id);
        if (!ownUse) {
            Character c;
            const std::string item = holdTwo(c, id, tpl.get("maxDurability").toInt());
            const bool usable = tpl.get("usable").toBool();
            CommandCall use = test::runGameCommand(c, placeCall("useItem", item, "bag", 1), kNow);
            // The double makes every use the table offers but the reins' (a mount summoned).
            EXPECT_EQ(use.ok, usable && tpl.get("mountId").toInt() == 0) << use.error;
            if (use.ok) {
                ++used;
                int left = 0;
                for (const auto& [itemId, held] : c.items.members()) left += itemUnitsIn(held, "bag");
                EXPECT_EQ(left, 1);
            } else {
                EXPECT_EQ(use.error, "Этот предмет нельзя использовать");
            }
        }

        Character c;
        holdTwo(c, id, 0);
        Amf autoUse(core::AmfKind::Array);
        autoUse["cmd"] = "setAutoUse";
        autoUse["itemTplId"] = id;
        const bool grouped = tpl.get("autoUseGroupId").toInt() != 0;
        EXPECT_EQ(test::runGameCommand(c, autoUse, kNow).ok, grouped);
        autoUsed += grouped;
    }
    EXPECT_GE(belted, 2);
    EXPECT_GE(morok, 1);
    EXPECT_GE(used, 3);
    EXPECT_GE(autoUsed, 2);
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

// Every collection's reward and the bank's chest come into the bag as the table stacks them: a
// collection exchanged twice leaves no item holding more units in the bag than its template's
// bound (one where the template does not stack), the reward's units add up to twice its count and
// its collected count to two.
TEST(ServedItemRules, EveryExchangeRewardComesIntoTheBagAsTheTableStacksIt) {
    int walked = 0;
    for (const devcontent::CollectionFacts& facts : devcontent::kCollections) {
        if (facts.adminOnly) continue;
        SCOPED_TRACE(facts.title);
        Character c;
        c.uid = 12;
        c.items.setKind(core::AmfKind::Array);
        for (const devcontent::CollectionPartFacts& part : facts.items)
            if (part.key) giveItemUnits(c, part.itemTplId, 2, kNow);
        for (const devcontent::CollectionActivatorFacts& activator : facts.activators)
            if (activator.itemTplId != 0) giveItemUnits(c, activator.itemTplId, 2 * activator.count, kNow);
        for (int round = 0; round < 2; ++round) {
            Amf msg(core::AmfKind::Array);
            msg["cmd"] = "exchangeCollection";
            msg["id"] = facts.id;
            // The bank's discount has run out before the second.
            const CommandCall call =
                test::runGameCommand(c, msg, kNow + round * (devcontent::kBankDiscountSeconds + 1.0));
            ASSERT_TRUE(call.ok) << round << ": " << call.error;
        }
        int rewards = 0, kept = 0, chests = 0;
        for (const auto& [itemId, item] : c.items.members()) {
            const int tplId = item.get("itemTplId").toInt();
            EXPECT_LE(itemUnitsIn(item, "bag"), devcontent::itemStackMax(tplId)) << item.dump();
            if (tplId == facts.targetItem) {
                rewards += itemUnitsIn(item, "bag");
                kept += itemUnitsIn(item, "collections");
            }
            if (tplId == devcontent::kBankBonusItemTplId) chests += itemUnitsIn(item, "bag");
        }
        EXPECT_EQ(rewards, 2 * facts.targetItemCnt);
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(chests, facts.id == devcontent::kBankBonusCollectionId ? 2 : 0);
        ++walked;
    }
    EXPECT_GE(walked, 6);
}

}  // namespace served_item_rules_tests
}  // namespace qm::devserver
