// The double's item card commands: selling, dropping and destroying one item ("dropItem" in its
// single form), wearing ("itemToSlots"), repairing ("repairItem") and removing a buff
// ("dropBuff"): each acceptance and refusal, and the refund against the facts; which templates
// the belts take and "useItem" uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
// Every command in these tests runs with this one value, so no time passes between two commands of
// the same test.
constexpr double kCardNow = 300000.0;
constexpr int kCardSword = 1;       // hand slot (mask 2), price 10, level 1
constexpr int kCardHighSword = 7;   // level 6
constexpr int kCardMorok = devcontent::kMorokItemTpl;

// Builds a client message: "cmd" first, then each pair under its own key. An empty list leaves
// only "cmd", which is how the "undress" refusal without a place is made. A key given twice keeps
// its last value.
Amf cardCommand(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Puts `count` units of a template into one place of the character's items, under `id` as both the
// key and the "id" field. The place is written as an array from place name to units, for example
// {"bag": 3}. A worn item may instead carry the plain string "slots"; tests that need that form
// overwrite "place" afterwards.
void putCardItem(Character& c, const std::string& id, int tplId, const char* place, int count, int slot = 0,
         int durability = 100) {
    Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = tplId;
    item["place"].setKind(core::AmfKind::Array);
    item["place"][place] = count;
    item["slot"] = slot;
    item["durability"] = durability;
}

// A level 1 hero with 100 money and one item for each situation the tests need: wearable, already
// worn, too high in level, at zero durability, stacked, destructible and not droppable. The counts
// and the balance are repeated as literals in the expectations below, so changing them here means
// changing those too.
Character cardCharacter() {
    Character c;
    c.level = 1;
    c.gameMoney = 100;
    c.items.setKind(core::AmfKind::Array);
    putCardItem(c, "sword", kCardSword, "bag", 1);
    // Worn in slot 2, the slot the bag sword also goes to, so wearing any other sword has to move
    // this one out.
    putCardItem(c, "worn", kCardSword, "slots", 1, 2);
    putCardItem(c, "high", kCardHighSword, "bag", 1);
    // Only the durability is zero here. The separate "broken" mark, which lowers the selling
    // price, is set by the selling test itself.
    putCardItem(c, "broken", kCardSword, "bag", 1, 0, 0);
    putCardItem(c, "morok", kCardMorok, "bag", 3);
    putCardItem(c, "dust", devcontent::kDestructibleTpl, "bag", 2);
    putCardItem(c, "bound", devcontent::kNoDropTpl, "bag", 1);
    // The record is keyed by the buff id but also holds the template id of its item; "dropBuff" is
    // tested with each of the two.
    Amf& buff = c.buffs[std::to_string(devcontent::kStartBuffId)];
    buff["id"] = devcontent::kStartBuffId;
    buff["itemTplId"] = devcontent::kStartBuffItemTpl;
    buff["denyDrop"] = false;
    return c;
}

// Runs one command on `c` in place, so successive calls build on each other's result. The returned
// call holds the ok flag, the error text and the events.
CommandCall runCard(Character& c, const Amf& msg) {
    return test::runGameCommand(c, msg, kCardNow);
}

// Each row is refused for one reason on an otherwise suitable character. A refusal must give an
// error text, send no events and leave the stored character as it was.
TEST(ItemCardCommands, EveryRefusalChangesNothing) {
    const struct {
        const char* name;
        Amf msg;
        // The balance set before the command. It is 100 unless the row is about missing money,
        // where 3 or 4 is too little for the repair or the buff removal.
        int money;
    } refusals[] = {
        {"drop: unknown item", cardCommand("dropItem", {{"id", "nope"}, {"place", "bag"}, {"cnt", 1}}), 100},
        {"drop: more than held", cardCommand("dropItem", {{"id", "morok"}, {"place", "bag"}, {"cnt", 4}}), 100},
        {"drop: zero", cardCommand("dropItem", {{"id", "morok"}, {"place", "bag"}, {"cnt", 0}}), 100},
        {"drop: another place", cardCommand("dropItem", {{"id", "morok"}, {"place", "belt"}, {"cnt", 1}}), 100},
        {"drop: denyDrop", cardCommand("dropItem", {{"id", "bound"}, {"place", "bag"}, {"cnt", 1}}), 100},
        {"drop: destroy without canDestruct",
         cardCommand("dropItem", {{"id", "morok"}, {"place", "bag"}, {"cnt", 1}, {"destruct", true}}), 100},
        {"slots: not in the bag", cardCommand("itemToSlots", {{"id", "worn"}}), 100},
        {"slots: no slot", cardCommand("itemToSlots", {{"id", "morok"}}), 100},
        {"slots: level", cardCommand("itemToSlots", {{"id", "high"}}), 100},
        {"slots: broken", cardCommand("itemToSlots", {{"id", "broken"}}), 100},
        {"slots: broken, no money to repair", cardCommand("itemToSlots", {{"id", "broken"}, {"repair", true}}), 3},
        {"slots: a mount", cardCommand("itemToSlots", {{"id", "sword"}, {"mountId", 4}}), 100},
        {"repair: not damaged", cardCommand("repairItem", {{"id", "sword"}}), 100},
        {"repair: no money", cardCommand("repairItem", {{"id", "broken"}}), 3},
        {"buff: none of the template", cardCommand("dropBuff", {{"id", 12345}}), 100},
        {"buff: no money", cardCommand("dropBuff", {{"id", devcontent::kStartBuffItemTpl}}), 4},
        {"undress: the dragon", cardCommand("undress", {{"place", "dragon"}}), 100},
        {"undress: no place", cardCommand("undress", {}), 100},
        {"undress: a number", cardCommand("undress", {{"place", 1}}), 100},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        // A fresh character for each row, so a command wrongly accepted in one row cannot spoil
        // the next.
        Character c = cardCharacter();
        c.gameMoney = r.money;
        // Taken after the money is set; an earlier snapshot would differ from the result by the
        // row's own balance.
        const auto before = test::storedCharacter(c);
        const CommandCall call = runCard(c, r.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_FALSE(call.error.empty());
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

// Only the generated potions go to the belt and are used, and only the morok item to the moroks
// belt; a template with an id beyond them is neither, whatever base template its id would repeat.
TEST(ItemCardCommands, BeltsAndUseTakeTheGeneratedPotionsAndTheMorokItemOnly) {
    const struct {
        const char* title;
        // The template id alone decides the expected result; the title only labels a failure.
        int tplId;
        bool belt;
        bool moroksBelt;
        bool usable;
    } cases[] = {
        {"Малое зелье здоровья", devcontent::kPotionItemTpl, true, false, true},
        {"Большое зелье здоровья", devcontent::kSecondPotionItemTpl, true, false, true},
        {"the morok item", kCardMorok, false, true, false},
        {"Кожаный шлем", 3, false, false, false},
        {"Окунь (id of a potion's repeat)", devcontent::kPerchItemTpl, false, false, false},
        {"Рваная рана (id of a potion's repeat)", devcontent::kBearInjuryItem.itemTplId, false, false, false},
        {"Мясо краба (id of the morok item's repeat)", devcontent::kCrabMeatItemTpl, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Runs one command on a new character holding two units of the template, so the three
        // commands of a case do not see each other's changes. It also checks that a refusal stored
        // nothing. The checks inside have to be EXPECT: a fatal ASSERT needs a function returning
        // void, and this lambda returns the call.
        const auto outcome = [&c](const Amf& msg) {
            Character character = cardCharacter();
            putCardItem(character, "held", c.tplId, "bag", 2);
            const auto before = test::storedCharacter(character);
            const CommandCall call = runCard(character, msg);
            if (!call.ok) EXPECT_EQ(test::storedCharacter(character), before);
            return call;
        };
        const CommandCall belt = outcome(cardCommand("itemToBelt", {{"id", "held"}, {"place", "belt"}, {"cnt", 1}}));
        EXPECT_EQ(belt.ok, c.belt) << belt.error;
        // The exact text shows that the template was refused, and not, say, the place or the
        // count. Both belts answer with the same text.
        if (!c.belt) EXPECT_EQ(belt.error, "Этот предмет нельзя положить в пояс");
        const CommandCall morok = outcome(cardCommand("itemToMoroksBelt", {{"id", "held"}, {"cnt", 1}}));
        EXPECT_EQ(morok.ok, c.moroksBelt) << morok.error;
        if (!c.moroksBelt) EXPECT_EQ(morok.error, "Этот предмет нельзя положить в пояс");
        const CommandCall use = outcome(cardCommand("useItem", {{"id", "held"}, {"place", "bag"}}));
        EXPECT_EQ(use.ok, c.usable) << use.error;
        if (!c.usable) EXPECT_EQ(use.error, "Этот предмет нельзя использовать");
    }
}

// Units on auction or offered in a trade belong to the running lot or trade: selling, using or
// taking them back to the bag would leave the buyer or partner an item the seller still has.
TEST(ItemCardCommands, UnitsOfARunningLotOrTradeStayWhereTheyAre) {
    const struct {
        const char* name;
        Amf msg;
    } refusals[] = {
        {"sell from the auction", cardCommand("dropItem", {{"id", "lot"}, {"place", "auction"}, {"cnt", 1}})},
        {"sell from the trade", cardCommand("dropItem", {{"id", "offer"}, {"place", "trade"}, {"cnt", 1}})},
        {"back to the bag from the auction", cardCommand("itemToBag", {{"id", "lot"}, {"place", "auction"}, {"cnt", 1}})},
        {"back to the bag from the trade", cardCommand("itemToBag", {{"id", "offer"}, {"place", "trade"}, {"cnt", 2}})},
        {"use from the trade", cardCommand("useItem", {{"id", "boost"}, {"place", "trade"}})},
        {"use from the auction", cardCommand("useItem", {{"id", "boost"}, {"place", "auction"}})},
    };
    // The counts asked for are ones the place really holds, so the place itself is the only ground
    // for refusal. The error text is compared to make sure of that.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        Character c = cardCharacter();
        putCardItem(c, "lot", kCardSword, "auction", 1);
        putCardItem(c, "offer", kCardMorok, "trade", 2);
        putCardItem(c, "boost", devcontent::kBagBoostItemTpl, "trade", 1);
        // The same item now has one unit in the trade and one on auction, so it serves both
        // "useItem" rows.
        c.items["boost"]["place"]["auction"] = 1;
        const auto before = test::storedCharacter(c);
        const CommandCall call = runCard(c, r.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, "Неверное место");
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
        // The boost must not have started: a refused use leaves its end time at zero.
        EXPECT_EQ(c.bagBoostEnd, 0);
    }
}

// The card of an item bound when worn says it cannot be handed on once worn.
TEST(ItemCardCommands, AnItemBoundWhenWornIsNoLongerTradableOnceWorn) {
    Character c = cardCharacter();
    // The mark is set on this one item of the character and not on its template, so the second
    // character below has the same sword without it.
    c.items["sword"]["bindOnEquip"] = true;
    ASSERT_TRUE(runCard(c, cardCommand("itemToSlots", {{"id", "sword"}})).ok);
    EXPECT_FALSE(c.items.get("sword").get("tradable").toBool());
    // Shows that the flag was really written as false and is not merely absent.
    EXPECT_TRUE(c.items.get("sword").hasKey("tradable"));
    // An item without the mark keeps no such flag.
    Character other = cardCharacter();
    ASSERT_TRUE(runCard(other, cardCommand("itemToSlots", {{"id", "sword"}})).ok);
    EXPECT_FALSE(other.items.get("sword").hasKey("tradable"));
}

// The sales run one after another on the same character, so each expected balance includes the
// refunds before it.
TEST(ItemCardCommands, SellingPaysTheRefundDroppingTheLastUnitDropsTheItem) {
    Character c = cardCharacter();
    const CommandCall sold = runCard(c, cardCommand("dropItem", {{"id", "morok"}, {"place", "bag"}, {"cnt", 2}}));
    ASSERT_TRUE(sold.ok) << sold.error;
    // Template ids start at 1 and the table at 0, hence the minus one.
    const int price = devcontent::kItems[kCardMorok - 1].price;
    // The fraction is cut once, on the whole sum, not per unit. With a price of 3 and a rate of
    // 0.5, two units would pay 3, while cutting per unit would pay only 1 + 1 = 2.
    const int refund = static_cast<int>(std::trunc(price * 2 * devcontent::kRefundRate));
    EXPECT_EQ(c.gameMoney, 100 + refund);
    ASSERT_EQ(sold.events.size(), 2u);
    EXPECT_EQ(sold.events[0].get("evt").toString(), "itemInfo");
    // Two of the three units are sold, so the item stays and the event reports the one left.
    EXPECT_EQ(sold.events[0].get("place").get("bag").toInt(), 1);
    // The event carries the new balance, not the amount paid.
    EXPECT_EQ(sold.events[1].get("money").get("1").toInt(), c.gameMoney);

    // An item marked broken (as the card reads it) pays by the factor to the fourth (at least 1); a
    // worn one leaves its slot.
    c.items["broken"]["broken"] = true;
    const CommandCall broken = runCard(c, cardCommand("dropItem", {{"id", "broken"}, {"place", "bag"}, {"cnt", 1}}));
    ASSERT_TRUE(broken.ok) << broken.error;
    // The 10 is the sword's price. The factor to the fourth can push the product below one, and
    // the minimum of 1 still pays something then.
    EXPECT_EQ(c.gameMoney, 100 + refund +
                               std::max(1, static_cast<int>(std::trunc(10 * devcontent::kRefundRate *
                                                                       std::pow(devcontent::kBrokenItemMult, 4)))));
    // The last unit is gone, so the event is "itemDrop" where the partial sale above sent
    // "itemInfo".
    EXPECT_EQ(broken.events[0].get("evt").toString(), "itemDrop");
    const CommandCall worn = runCard(c, cardCommand("dropItem", {{"id", "worn"}, {"place", "slots"}, {"cnt", 1}}));
    ASSERT_TRUE(worn.ok) << worn.error;
    EXPECT_FALSE(c.items.hasKey("worn"));
    // The sword exists but lies in the bag; naming a place where it has no units is refused.
    EXPECT_FALSE(runCard(c, cardCommand("dropItem", {{"id", "sword"}, {"place", "slots"}, {"cnt", 1}})).ok);
}

// One of the two units is destroyed. The balance stays at 100 and there is a single event with the
// remaining unit, without the second event carrying money that a sale sends.
TEST(ItemCardCommands, DestroyingPaysNothing) {
    Character c = cardCharacter();
    const CommandCall call =
        runCard(c, cardCommand("dropItem", {{"id", "dust"}, {"place", "bag"}, {"cnt", 1}, {"destruct", true}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 100);
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("place").get("bag").toInt(), 1);
}

// Two swaps in a row through slot 2: the sword replaces the worn one, then the repaired "broken"
// one replaces the sword.
TEST(ItemCardCommands, WearingSwapsTheItemOfTheSlotAndRepairsFirstWhenAsked) {
    Character c = cardCharacter();
    const CommandCall call = runCard(c, cardCommand("itemToSlots", {{"id", "sword"}}));
    ASSERT_TRUE(call.ok) << call.error;
    // A worn item holds its place as a plain string, while the item put back in the bag returns to
    // the array form with a count and has its slot reset to 0.
    EXPECT_EQ(c.items.get("sword").get("place").toString(), "slots");
    EXPECT_EQ(c.items.get("sword").get("slot").toInt(), 2);
    EXPECT_EQ(c.items.get("worn").get("place").get("bag").toInt(), 1);
    EXPECT_EQ(c.items.get("worn").get("slot").toInt(), 0);
    EXPECT_EQ(call.events.size(), 2u);

    const CommandCall repaired = runCard(c, cardCommand("itemToSlots", {{"id", "broken"}, {"repair", true}}));
    ASSERT_TRUE(repaired.ok) << repaired.error;
    // The cost is taken once, and it brings the item from zero to full durability before it is
    // worn.
    EXPECT_EQ(c.gameMoney, 100 - devcontent::kRepairCost);
    EXPECT_EQ(c.items.get("broken").get("durability").toInt(), devcontent::kWearableMaxDurability);
    EXPECT_EQ(c.items.get("sword").get("place").get("bag").toInt(), 1);
}

// The three steps share one character: a half-worn item is repaired and worn, an intact one is
// only worn, and a damaged one is refused for lack of money.
TEST(ItemCardCommands, WearingWithRepairMendsAWornDownItemAndOnlyWearsAnIntactOne) {
    Character c = cardCharacter();
    putCardItem(c, "half", kCardSword, "bag", 1, 0, devcontent::kWearableMaxDurability / 2);
    const CommandCall mended = runCard(c, cardCommand("itemToSlots", {{"id", "half"}, {"repair", true}}));
    ASSERT_TRUE(mended.ok) << mended.error;
    EXPECT_EQ(c.items.get("half").get("durability").toInt(), devcontent::kWearableMaxDurability);
    EXPECT_EQ(c.items.get("half").get("place").toString(), "slots");
    EXPECT_EQ(c.gameMoney, 100 - devcontent::kRepairCost);
    // Intact: put on, nothing paid.
    const CommandCall worn = runCard(c, cardCommand("itemToSlots", {{"id", "sword"}, {"repair", true}}));
    ASSERT_TRUE(worn.ok) << worn.error;
    EXPECT_EQ(c.items.get("sword").get("place").toString(), "slots");
    // Same balance as after the first step, so the "repair" flag costs nothing on an item at full
    // durability.
    EXPECT_EQ(c.gameMoney, 100 - devcontent::kRepairCost);
    // Worn down without the money: refused, nothing changed.
    putCardItem(c, "half2", kCardSword, "bag", 1, 0, 10);
    // One unit short of the cost, the closest balance that must still be refused.
    c.gameMoney = devcontent::kRepairCost - 1;
    const auto before = test::storedCharacter(c);
    EXPECT_FALSE(runCard(c, cardCommand("itemToSlots", {{"id", "half2"}, {"repair", true}})).ok);
    // Comparing the whole character also covers the sword worn in the step before: the refused
    // swap must leave it in its slot.
    EXPECT_EQ(test::storedCharacter(c), before);
}

// Undressing has to handle both stored forms of a worn item: "worn" keeps the array with a count,
// "helmet" gets the plain string.
TEST(ItemCardCommands, UndressMovesEveryWornItemAndNothingElse) {
    Character c = cardCharacter();
    putCardItem(c, "helmet", kCardSword, "slots", 1, 4);
    c.items["helmet"]["place"] = "slots";  // the worn form of a single unit
    // A copy from before the command, used below to find changes to anything other than the two
    // worn items.
    Character untouched = c;
    const CommandCall call = runCard(c, cardCommand("undress", {{"place", "slots"}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(call.events.size(), 2u);
    for (const char* id : {"worn", "helmet"}) {
        EXPECT_EQ(c.items.get(id).get("place").get("bag").toInt(), 1) << id;
        EXPECT_FALSE(c.items.get(id).get("place").hasKey("slots")) << id;
        EXPECT_EQ(c.items.get(id).get("slot").toInt(), 0) << id;
    }
    // Only the two worn items changed: putting them back as they were restores the file.
    for (const char* id : {"worn", "helmet"}) untouched.items[id] = c.items.get(id);
    EXPECT_EQ(test::storedCharacter(c), test::storedCharacter(untouched));
    EXPECT_EQ(c.gameMoney, 100);
    // With nothing left to take off the command still succeeds, only without events; it is refused
    // only for a wrong or missing place.
    const CommandCall again = runCard(c, cardCommand("undress", {{"place", "slots"}}));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.events.empty());
}

// Each set is undressed by its own place name, so the item in "dragonform" goes to the bag while
// the hero's sword stays in "slots".
TEST(ItemCardCommands, UndressOfTheDragonformLeavesTheHeroDressed) {
    Character c = cardCharacter();
    putCardItem(c, "scale", kCardSword, "dragonform", 1, 4);
    c.items["scale"]["place"] = "dragonform";
    const CommandCall call = runCard(c, cardCommand("undress", {{"place", "dragonform"}}));
    ASSERT_TRUE(call.ok) << call.error;
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(c.items.get("scale").get("place").get("bag").toInt(), 1);
    EXPECT_FALSE(c.items.get("scale").get("place").hasKey("dragonform"));
    // The hero's worn item stays worn.
    EXPECT_EQ(c.items.get("worn").get("place").get("slots").toInt(), 1);
    const CommandCall again = runCard(c, cardCommand("undress", {{"place", "dragonform"}}));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.events.empty());
}

// One point of damage costs the same as the repair from zero durability in the wearing test; the
// price does not grow with the damage.
TEST(ItemCardCommands, RepairTakesTheCostWhateverTheDamage) {
    Character c = cardCharacter();
    c.items["sword"]["durability"] = 99;
    ASSERT_TRUE(runCard(c, cardCommand("repairItem", {{"id", "sword"}})).ok);
    EXPECT_EQ(c.gameMoney, 100 - devcontent::kRepairCost);
    EXPECT_EQ(c.items.get("sword").get("durability").toInt(), devcontent::kWearableMaxDurability);
}

TEST(ItemCardCommands, RemovingTheBuffTakesItsPriceAndKeepsItRemovedInTheFile) {
    Character c = cardCharacter();
    // The buff is named here by its item template, and the event below still answers with the
    // buff's own id.
    const CommandCall call = runCard(c, cardCommand("dropBuff", {{"id", devcontent::kStartBuffItemTpl}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 100 - devcontent::kStartBuffDropPrice);
    ASSERT_EQ(call.events.size(), 2u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "userInfo");
    EXPECT_EQ(call.events[1].get("evt").toString(), "dropBuff");
    EXPECT_EQ(call.events[1].get("id").toInt(), devcontent::kStartBuffId);
    // Writing the character to its record and reading it back must not bring the removed buff
    // back.
    const Character reread = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_FALSE(reread.buffs.hasKey(std::to_string(devcontent::kStartBuffId)));
    // No such buff is left, so a second removal is refused.
    EXPECT_FALSE(runCard(c, cardCommand("dropBuff", {{"id", devcontent::kStartBuffItemTpl}})).ok);
    // The client's form names the buff record.
    Character other = cardCharacter();
    ASSERT_TRUE(runCard(other, cardCommand("dropBuff", {{"id", devcontent::kStartBuffId}})).ok);
    EXPECT_EQ(other.gameMoney, 100 - devcontent::kStartBuffDropPrice);
}

}  // namespace
}  // namespace qm::devserver
