// The store's provisions: bought into one stack, eaten with "useItem" for the health each
// restores (refused in a fight, at full health and without a unit in the named place), set for
// automatic use, and eaten from the bag after a fight that left the character hurt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;
namespace dc = devcontent;

// Health is set and read for a given moment. Using one moment for setting, eating and reading
// keeps the expected numbers down to what the food restores.
constexpr double kFoodNow = 5000.0;
constexpr int kFoodUid = 1201;

// The members are written last, so one named "cmd" or "seq" would replace the value set above it.
Amf foodCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 4;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

// An order of one line. The line names the shop's offer id, which is not the item's template id;
// the bought item is later counted by its template.
Amf buyFood(int offerId, int count) {
    Amf msg = foodCommand("processStore", {{"npcId", dc::kShopNpcId}});
    Amf line(AmfKind::Array);
    line["npcItemId"] = offerId;
    line["cnt"] = count;
    msg["npcItems"].append(line);
    return msg;
}

// Returns the first match as a pointer into the given vector, so the vector must outlive it and
// must not be a temporary. Null means no such event, and a caller has to check that before
// reading.
const Amf* eventNamed(const std::vector<Amf>& events, const std::string& name) {
    for (const Amf& e : events)
        if (e.get("evt").toString() == name) return &e;
    return nullptr;
}

class Provisions : public ::testing::Test {
protected:
    // Sets only these fields and leaves the rest of the character alone. A test that starts over
    // has to assign a new Character before calling it.
    void SetUp() override {
        c.uid = kFoodUid;
        c.nick = "Едок";
        c.areaId = dc::kStartAreaId;
        c.level = 1;
        c.gameMoney = 1000;
        c.items = Amf(AmfKind::Array);
    }
    CommandCall run(const Amf& msg, double now = kFoodNow) { return test::runGameCommand(c, msg, now); }
    // Writes the item straight into the character, without a purchase. An id already in use is
    // overwritten, not added to.
    void give(const std::string& id, int tpl, const Amf& place) {
        Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["place"] = place;
    }
    // This form of a place maps its name to the units there, which lets units be counted per
    // place. The sword in the last test has the other form, a plain text.
    static Amf bag(int units) {
        Amf place(AmfKind::Array);
        place["bag"] = units;
        return place;
    }
    // Sums over all stacks of the template, so it cannot show whether units were joined into one;
    // the purchase test counts the stacks separately.
    int bagUnits(int tpl) const {
        int units = 0;
        for (const auto& [key, item] : c.items.members())
            if (item.get("itemTplId").toInt() == tpl) units += itemUnitsIn(item, "bag");
        return units;
    }
    Amf eat(const std::string& id, const Amf& place = Amf("bag")) {
        return foodCommand("useItem", {{"id", id}, {"place", place}});
    }
    Character c;
};

TEST_F(Provisions, EachOfferSellsItsFoodIntoOneStackAtItsPrice) {
    // Offers and foods are paired by index, so both tables must keep the same order. Each food is
    // bought twice, 2 units and then 1, so that the second purchase has a stack to join: 3 units,
    // 3 prices, 1 stack.
    for (std::size_t i = 0; i < std::size(dc::kFoods); ++i) {
        const dc::FoodFacts& food = dc::kFoods[i];
        SCOPED_TRACE(food.itemTplId);
        const int money = c.gameMoney;
        ASSERT_TRUE(run(buyFood(dc::kFoodOfferIds[i], 2)).ok);
        const CommandCall again = run(buyFood(dc::kFoodOfferIds[i], 1));
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(c.gameMoney, money - 3 * food.price);
        EXPECT_EQ(bagUnits(food.itemTplId), 3);
        int stacks = 0;
        for (const auto& [key, item] : c.items.members())
            stacks += item.get("itemTplId").toInt() == food.itemTplId;
        EXPECT_EQ(stacks, 1);
        EXPECT_EQ(dc::servedItemTemplate(food.itemTplId)->autoUseGroupId, dc::kFoodAutoUseGroupId);
    }
}

TEST_F(Provisions, EatingRestoresTheFoodsHealthUpToFullAndTakesAUnit) {
    const dc::FoodFacts& bread = dc::kFoods[0];
    // The second row starts 1 below full, so the bread's health is cut off at the maximum. The
    // third eats the last unit, so the item itself goes and "itemDrop" is expected in place of
    // "itemInfo".
    const struct {
        int hp;        // before
        int units;     // held in the bag
        int expected;  // after
    } rows[] = {{10, 2, 10 + bread.hp}, {dc::kMaxHp - 1, 2, dc::kMaxHp}, {0, 1, bread.hp}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hp);
        c.items = Amf(AmfKind::Array);
        give("bread", bread.itemTplId, bag(row.units));
        setHealth(c, row.hp, kFoodNow);
        // Confirms the starting health first; otherwise a wrong start could be taken for a wrong
        // effect of the food.
        ASSERT_EQ(healthAt(c, kFoodNow), row.hp);
        const CommandCall call = run(eat("bread"));
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(healthAt(c, kFoodNow), row.expected);
        EXPECT_EQ(bagUnits(bread.itemTplId), row.units - 1);
        const Amf* health = eventNamed(call.events, "userInfo");
        ASSERT_NE(health, nullptr);
        EXPECT_TRUE(health->hasKey("hpT0") && health->hasKey("hpT1"));
        EXPECT_NE(eventNamed(call.events, row.units == 1 ? "itemDrop" : "itemInfo"), nullptr);
    }
}

TEST_F(Provisions, EatingIsRefusedWithItsReasonAndChangesNothing) {
    const dc::FoodFacts& meat = dc::kFoods[1];
    // Each row breaks one condition. Health 40 keeps the full-health refusal out of the other
    // rows, and one unit in the bag makes the food available wherever the row names it there.
    // Leaving the place out gets the same answer as a place that holds no unit.
    const struct {
        const char* title;
        Amf msg;
        int hp;
        bool inFight;
        const char* error;
    } cases[] = {
        {"not held", eat("nothing"), 40, false, "Предмет не найден"},
        {"no unit in the place", eat("meat", Amf("belt")), 40, false, "Неверное количество"},
        {"no place", foodCommand("useItem", {{"id", "meat"}}), 40, false, "Неверное количество"},
        {"held by a lot", eat("meat", Amf("auction")), 40, false, "Неверное место"},
        {"in a fight", eat("meat"), 40, true, "В бою провиант не используют"},
        {"at full health", eat("meat"), dc::kMaxHp, false, "Вы полностью здоровы"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        c.items = Amf(AmfKind::Array);
        give("meat", meat.itemTplId, bag(1));
        setHealth(c, k.hp, kFoodNow);
        // Cleared for each row, since the fight set by one row would otherwise refuse the next. An
        // id is enough for the character to count as fighting.
        c.fight = DevFight();
        if (k.inFight) c.fight.id = "fight-1";
        // Taken after the row is fully set up, so that a difference can come only from the
        // command.
        const std::vector<std::uint8_t> before = test::storedCharacter(c);
        const CommandCall call = run(k.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, k.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(test::storedCharacter(c), before);
    }
}

TEST_F(Provisions, AutomaticUseIsSetForHeldFoodAndFeedsAHurtCharacterFromTheBag) {
    const dc::FoodFacts& bread = dc::kFoods[0];
    const dc::FoodFacts& pie = dc::kFoods[2];
    // Not held: refused; held in the bag: set.
    EXPECT_EQ(run(foodCommand("setAutoUse", {{"itemTplId", bread.itemTplId}})).error,
              "Этот предмет нельзя использовать автоматически");
    give("bread", bread.itemTplId, bag(5));
    give("pie", pie.itemTplId, bag(1));
    // The order of these two commands is the order of eating: bread first, then pie.
    ASSERT_TRUE(run(foodCommand("setAutoUse", {{"itemTplId", bread.itemTplId}})).ok);
    ASSERT_TRUE(run(foodCommand("setAutoUse", {{"itemTplId", pie.itemTplId}})).ok);

    // The set's order: the bread until it is gone, then the pie; eating stops at full health.
    const struct {
        int hp;
        bool ate;
        int after;
        int breadLeft;
        int pieLeft;
    } rows[] = {{dc::kMaxHp - bread.hp, true, dc::kMaxHp, 4, 1},
                {dc::kMaxHp - 2 * bread.hp - 1, true, dc::kMaxHp, 1, 1},
                {0, true, bread.hp + pie.hp, 0, 0},
                {10, false, 10, 0, 0},
                {dc::kMaxHp, false, dc::kMaxHp, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hp);
        setHealth(c, row.hp, kFoodNow);
        // New for each row, so that being empty speaks of this row alone.
        std::vector<Amf> events;
        EXPECT_EQ(feedFromAutoUse(c, kFoodNow, events), row.ate);
        EXPECT_EQ(healthAt(c, kFoodNow), row.after);
        EXPECT_EQ(bagUnits(bread.itemTplId), row.breadLeft);
        EXPECT_EQ(bagUnits(pie.itemTplId), row.pieLeft);
        EXPECT_EQ(events.empty(), !row.ate);
    }
}

// A won fight that leaves the character hurt ends with the food of its auto-use set eaten: the
// health the fight's finish tells is the fed one, and the bag's unit is gone.
TEST_F(Provisions, AFightsEndFeedsTheCharacterFromItsAutoUseSet) {
    // Runs the same fight from a fresh character with the same sword and times. The comparison
    // below needs this: the health lost without food is taken as the loss in the run with food.
    const auto fightToTheEnd = [this](bool withFood) {
        c = Character();
        SetUp();
        Amf& sword = c.items["sword"];
        sword["id"] = "sword";
        sword["itemTplId"] = dc::kStartKit[1];
        sword["slot"] = 2;
        sword["place"] = "slots";
        sword["durability"] = 100;
        if (withFood) {
            give("pie", dc::kFoods[2].itemTplId, bag(3));
            // Written directly into the set under position "0", without the "setAutoUse" command.
            c.autoUseItemTpls["0"] = dc::kFoods[2].itemTplId;
        }
        EXPECT_TRUE(run(foodCommand("attackBot", {{"id", dc::kServerBotIdBase + 10}}), 100.0).ok);
        std::vector<Amf> last;
        // The guard ends the loop after 30 casts if the fight does not finish, and the check after
        // it then fails. Each cast replaces the events, so the ones returned are those of the cast
        // that ended the fight.
        for (int guard = 0; guard < 30 && c.fight.active(); ++guard)
            last = run(foodCommand("castSpell", {{"srcType", dc::kSpellSrcBook},
                                                 {"srcId", 9001},
                                                 {"targetId", c.fight.monster().id}}),
                       100.0)
                       .events;
        EXPECT_FALSE(c.fight.active());
        return last;
    };
    fightToTheEnd(false);
    // Read at 100, the moment all the fight's commands run at, and not at the fixture's default
    // time.
    const int hurt = healthAt(c, 100.0);
    ASSERT_LT(hurt, dc::kMaxHp) << "the fight costs health";

    // The same fight again, with three pies in the set: as many eaten as fill the bar.
    const std::vector<Amf> finish = fightToTheEnd(true);
    const int pie = dc::kFoods[2].hp;
    // Division rounded up. With 30 health missing and a pie of 20, (30 + 19) / 20 gives 2 pies;
    // they restore 40, and the surplus is cut off at the maximum. The result must not exceed the 3
    // pies given.
    const int eaten = (dc::kMaxHp - hurt + pie - 1) / pie;
    const int fed = healthAt(c, 100.0);
    EXPECT_EQ(fed, std::min(dc::kMaxHp, hurt + eaten * pie));
    EXPECT_EQ(bagUnits(dc::kFoods[2].itemTplId), 3 - eaten);
    // The finish's health event tells the fed health.
    bool told = false;
    // Health is told as times, so the expected value is worked out from the fed health at the same
    // moment. A userInfo event without "hpT1" is passed over, and the flag makes the test fail if
    // no event carried it.
    for (const Amf& e : finish)
        if (e.get("evt").toString() == "userInfo" && e.hasKey("hpT1")) {
            const HealthTimes times = healthTimesFor(fed, 100.0);
            EXPECT_DOUBLE_EQ(e.get("hpT1").toDouble(), times.t1);
            told = true;
        }
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace qm::devserver
