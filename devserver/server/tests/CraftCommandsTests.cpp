// The double's crafting: every refusal of "useRecipe" and "finishRecipe" changes nothing; a
// creation takes its ingredients and price, ends on the timer (also across a restart, through
// the account file) or at once for the early finish's real money; the farmer's point is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;
// The clock reading the crafting tests pass to commands. Expected process and cooldown values are
// written as this number plus a length, because the character stores end times and not remaining
// seconds.
constexpr double kCraftNow = 500000.0;

// The id is taken as a ready Amf value and not as an int, so a test can also send a wrongly typed
// one, such as the text "1" for recipe 1.
core::Amf craftCommand(const char* name, const core::Amf& id) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    msg["id"] = id;
    return msg;
}

// Sets the bag count and does not add to it: the record's key is built from the template, so a
// second call for the same template writes over the first. With 1 herb left, hold(c, herb, 2) ends
// at 2, not 3.
void hold(Character& c, int itemTplId, int count) {
    core::Amf& item = c.items["s" + std::to_string(itemTplId)];
    item["id"] = "s" + std::to_string(itemTplId);
    item["itemTplId"] = itemTplId;
    item["place"]["bag"] = count;
}

/// A character who knows the two starting recipes, with the potion's ingredients and the money.
Character crafter(int gameMoney = 100, int realMoney = 10) {
    // Recipes are keyed by their id as text, which is why the tests reach the potion's record as
    // recipes["1"]. A zero "process" means nothing is being created, and a zero "cooldown" means
    // the recipe is ready.
    Character c;
    c.uid = 7;
    c.items.setKind(core::AmfKind::Array);
    c.gameMoney = gameMoney;
    c.realMoney = realMoney;
    for (int id : {dc::kPotionRecipeId, dc::kBladeRecipeId}) {
        core::Amf& r = c.recipes[std::to_string(id)];
        r["id"] = id;
        r["process"] = 0.0;
        r["cooldown"] = 0.0;
    }
    // Exactly one potion's worth: a creation empties both stacks, and taking away a single herb is
    // enough for the ingredient refusal.
    hold(c, dc::kHerbItemTpl, 2);
    hold(c, dc::kChamomileSeedItemTpl, 1);
    return c;
}

// Sums over all records of the template, because a crafted item may land under an id the test does
// not know. Units lying in other places than the bag are not counted.
int bagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

// Each row spoils a ready crafter in one way and names the exact text the client gets, so a row
// also fails when the command is refused for another reason than the intended one.
TEST(CraftCommands, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        const char* cmd;
        core::Amf id;
        // Empty in the rows that need no preparation, so it has to be tested before the call:
        // calling an empty std::function throws.
        std::function<void(Character&)> prepare;
        const char* error;
    };
    const Case cases[] = {
        {"not a number", "useRecipe", core::Amf(std::string("1")), {}, "Рецепт не изучен"},
        {"no such recipe", "useRecipe", core::Amf(99), {}, "Рецепт не изучен"},
        {"not learned", "useRecipe", core::Amf(dc::kElixirRecipeId), {}, "Рецепт не изучен"},
        {"already creating", "useRecipe", core::Amf(dc::kPotionRecipeId),
         [](Character& c) { c.recipes["1"]["process"] = kCraftNow + 5; }, "Предмет уже создаётся"},
        {"cooling down", "useRecipe", core::Amf(dc::kPotionRecipeId),
         [](Character& c) { c.recipes["1"]["cooldown"] = kCraftNow + 5; }, "Рецепт ещё не готов"},
        {"an ingredient short", "useRecipe", core::Amf(dc::kPotionRecipeId),
         [](Character& c) { c.items["s" + std::to_string(dc::kHerbItemTpl)]["place"]["bag"] = 1; },
         "Недостаточно ресурсов"},
        {"money short", "useRecipe", core::Amf(dc::kBladeRecipeId),
         [](Character& c) {
             // Enough ingots for the blade, so the ingredients cannot be the cause and the money
             // is what refuses it.
             hold(c, dc::kIngotItemTpl, 5);
             // Just short of the price: 49 is refused here, while the 100 of a plain crafter pays
             // for the blade in the early finish test.
             c.gameMoney = 49;
         },
         "Недостаточно денег"},
        {"nothing to finish", "finishRecipe", core::Amf(dc::kPotionRecipeId), {}, "Нечего завершать"},
        {"real money short", "finishRecipe", core::Amf(dc::kPotionRecipeId),
         [](Character& c) {
             // A creation has to be under way, or the refusal would be that there is nothing to
             // finish.
             c.recipes["1"]["process"] = kCraftNow + 5;
             // One unit below the price, the nearest amount that must still be refused.
             c.realMoney = dc::kFinishRecipeCost - 1;
         },
         "Недостаточно денег"},
        {"finishing an unlearned one", "finishRecipe", core::Amf(dc::kElixirRecipeId), {}, "Рецепт не изучен"},
    };
    for (const Case& c : cases) {
        // A new character for each row, so one row's preparation cannot leak into the next.
        Character ch = crafter();
        if (c.prepare) c.prepare(ch);
        // Taken after the preparation, so that the row's own changes are part of the state that
        // must stay the same.
        const auto before = test::storedCharacter(ch);
        const CommandCall call = test::runGameCommand(ch, craftCommand(c.cmd, c.id), kCraftNow);
        EXPECT_FALSE(call.ok) << c.what;
        EXPECT_EQ(call.error, c.error) << c.what;
        EXPECT_FALSE(call.changed) << c.what;
        EXPECT_TRUE(call.events.empty()) << c.what;
        // Compares the whole stored form, which also catches a half-done command, such as
        // ingredients taken before the money was found short.
        EXPECT_EQ(test::storedCharacter(ch), before) << c.what;
    }
}

// Follows one potion from the command through a save and load to its delivery. The clock is moved
// by the arguments, so nothing waits for real time.
TEST(CraftCommands, ACreationTakesItsIngredientsAndEndsOnTheTimerAcrossARestart) {
    Character ch = crafter();
    const CommandCall call =
        test::runGameCommand(ch, craftCommand("useRecipe", core::Amf(dc::kPotionRecipeId)), kCraftNow);
    ASSERT_TRUE(call.ok) << call.error;
    const dc::RecipeFacts& potion = *dc::recipeFacts(dc::kPotionRecipeId);
    EXPECT_EQ(call.replyFields.get("id").toInt(), dc::kPotionRecipeId);
    // The reply carries the moment the creation ends, not how long it takes.
    EXPECT_EQ(call.replyFields.get("process").toDouble(), kCraftNow + potion.process);
    EXPECT_EQ(bagUnits(ch, dc::kHerbItemTpl), 0);
    EXPECT_EQ(bagUnits(ch, dc::kChamomileSeedItemTpl), 0);
    EXPECT_EQ(ch.gameMoney, 100);  // free
    // The double restarts: the creation is kept in the account file.
    Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(ch));
    // Filled by finishDueRecipes with the time of the nearest creation still running, which lets a
    // caller know when to look again.
    double next = 0;
    std::vector<core::Amf> events;
    // One second early nothing is due: the call returns false, but still reports the end time
    // through next.
    EXPECT_FALSE(finishDueRecipes(back, kCraftNow + potion.process - 1, next, events));
    EXPECT_EQ(next, kCraftNow + potion.process);
    // The end time itself already counts as due; no further second has to pass.
    EXPECT_TRUE(finishDueRecipes(back, kCraftNow + potion.process, next, events));
    EXPECT_EQ(bagUnits(back, dc::kHealPotionItemTpl), potion.itemCnt);
    // One event for the delivered item, then one for the recipe, and the checks below depend on
    // that order.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get("evt").toString(), "itemInfo");
    EXPECT_EQ(events[1].get("evt").toString(), "recipeUpdated");
    EXPECT_EQ(events[1].get("process").toDouble(), 0.0);
    // The cooldown is also an end time and starts when the creation ends, not when it was ordered.
    EXPECT_EQ(events[1].get("cooldown").toDouble(), kCraftNow + potion.process + potion.cooldown);
    // During the cooldown a new creation is refused.
    hold(back, dc::kHerbItemTpl, 2);
    // The ingredients are put back so that the cooldown is the only thing left to refuse the new
    // creation.
    hold(back, dc::kChamomileSeedItemTpl, 1);
    EXPECT_EQ(test::runGameCommand(back, craftCommand("useRecipe", core::Amf(dc::kPotionRecipeId)),
                                   kCraftNow + potion.process + 1)
                  .error,
              "Рецепт ещё не готов");
}

// Covers the paid finish and then a second recipe on the same character, which shows that the two
// recipes keep separate cooldowns.
TEST(CraftCommands, TheEarlyFinishCostsTheDoublesPriceAndDeliversAtOnce) {
    Character ch = crafter(100, 10);
    ASSERT_TRUE(
        test::runGameCommand(ch, craftCommand("useRecipe", core::Amf(dc::kPotionRecipeId)), kCraftNow).ok);
    // Two seconds after the start, so this relies on the potion taking longer than that to make.
    const CommandCall call =
        test::runGameCommand(ch, craftCommand("finishRecipe", core::Amf(dc::kPotionRecipeId)), kCraftNow + 2);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(ch.realMoney, 10 - dc::kFinishRecipeCost);
    EXPECT_EQ(bagUnits(ch, dc::kHealPotionItemTpl), 3);
    EXPECT_EQ(ch.recipes.get("1").get("process").toDouble(), 0.0);
    // The cooldown runs from the moment of the early finish, kCraftNow + 2, and not from the time
    // the creation would have ended.
    EXPECT_EQ(call.replyFields.get("cooldown").toDouble(), kCraftNow + 2 + dc::recipeFacts(1)->cooldown);
    // The blade costs its game money and five ingots.
    hold(ch, dc::kIngotItemTpl, 5);
    // The potion is cooling down at this point, yet the blade is accepted. The clock is back at
    // kCraftNow, which does not matter to the blade, as its own record still holds zeros.
    const CommandCall blade =
        test::runGameCommand(ch, craftCommand("useRecipe", core::Amf(dc::kBladeRecipeId)), kCraftNow);
    ASSERT_TRUE(blade.ok) << blade.error;
    // Counted from the full 100: the potion was free and its early finish took real money, so the
    // blade's price is the whole difference.
    EXPECT_EQ(ch.gameMoney, 100 - dc::recipeFacts(dc::kBladeRecipeId)->price);
    EXPECT_EQ(bagUnits(ch, dc::kIngotItemTpl), 0);
}

// The character stands in the point's area and holds the seeds, so that neither is a reason for
// the refusal.
TEST(CraftCommands, TheFarmersPointIsRefused) {
    Character ch = crafter();
    ch.areaId = dc::kStartAreaId;
    hold(ch, dc::kFarmSeedItemTpl, 2);
    // The same point is tried as a plain planting and as an attack; each has its own refusal text.
    for (bool attack : {false, true}) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = std::string("startFarming");
        msg["farmPointId"] = dc::kFarmerPointId;
        msg["seedId"] = dc::kFarmSeedId;
        msg["seedCnt"] = 1;
        // The member is left out in the first pass and not sent as false, so the plain planting is
        // a message without "attack".
        if (attack) msg["attack"] = true;
        const auto before = test::storedCharacter(ch);
        const CommandCall call = test::runGameCommand(ch, msg, kCraftNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, attack ? "Нападение на чужую делянку недоступно" : "Место занято");
        EXPECT_EQ(test::storedCharacter(ch), before);
    }
    // Although it cannot be used, the point is listed for its area with its owner's nick.
    const core::Amf info = areaFarmPointsEvent(dc::kStartAreaId, kCraftNow);
    EXPECT_EQ(info.get("farmPoints").get(std::to_string(dc::kFarmerPointId)).get("owner").get("nick").toString(),
              dc::kFarmerNick);
    // Area 2 gets a valid event with an empty list.
    EXPECT_TRUE(areaFarmPointsEvent(2, kCraftNow).get("farmPoints").members().empty());
}

}  // namespace
}  // namespace qm::devserver
