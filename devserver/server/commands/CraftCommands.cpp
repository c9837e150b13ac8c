// Crafting by the generated recipes. The double decides from its own facts: a creation needs the
// recipe learned, nothing running, the cooldown over, the ingredients in the bag and the price in
// its money; all of it is taken at the start and the results join the bag when the creation ends
// (on the double's timer, or at once for real money with "finishRecipe"). A refusal changes
// nothing.
#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kCraftNotLearned = "Рецепт не изучен";
const char* const kCraftRunning = "Предмет уже создаётся";
const char* const kCraftCoolingDown = "Рецепт ещё не готов";
const char* const kCraftNoIngredients = "Недостаточно ресурсов";
const char* const kCraftNoMoney = "Недостаточно денег";
const char* const kCraftNothingToFinish = "Нечего завершать";

/// The units of the template the character holds in the bag, over all its items.
int craftBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

core::Amf craftMoneyEvent(const Character& c) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "userInfo";
    event["money"]["1"] = c.gameMoney;
    event["money"]["2"] = c.realMoney;
    return event;
}

core::Amf craftRecipeUpdated(const core::Amf& record) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "recipeUpdated";
    event["id"] = record.get("id").toInt();
    event["process"] = record.get("process").toDouble();
    event["cooldown"] = record.get("cooldown").toDouble();
    return event;
}

/// The recipe named by the command and the character's record of it; a refusal when either is
/// missing.
core::Amf* craftLearnedRecipe(CommandCall& call, const devcontent::RecipeFacts*& facts) {
    int id = 0;
    commandWholeNumber(call.msg.get("id"), id);
    call.note = "recipe " + std::to_string(id);
    facts = devcontent::recipeFacts(id);
    const std::string key = std::to_string(id);
    if (!facts || !call.character.recipes.find(key)) {
        call.fail(kCraftNotLearned);
        return nullptr;
    }
    return &call.character.recipes[key];
}

void craftUseRecipe(CommandCall& call) {
    Character& c = call.character;
    const devcontent::RecipeFacts* facts = nullptr;
    core::Amf* record = craftLearnedRecipe(call, facts);
    if (!record) return;
    if (record->get("process").toDouble() > 0) return call.fail(kCraftRunning);
    if (record->get("cooldown").toDouble() > call.now) return call.fail(kCraftCoolingDown);
    for (const devcontent::RecipeIngredientFacts& need : facts->ingredients)
        if (need.itemTplId != 0 && craftBagUnits(c, need.itemTplId) < need.amount) return call.fail(kCraftNoIngredients);
    int& money = facts->moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < facts->price) return call.fail(kCraftNoMoney);
    money -= facts->price;
    for (const devcontent::RecipeIngredientFacts& need : facts->ingredients)
        for (int unit = 0; need.itemTplId != 0 && unit < need.amount; ++unit)
            takeItemUnit(call, itemHeldIn(c, need.itemTplId, "bag"), "bag");
    (*record)["process"] = std::floor(call.now) + std::ceil(serverClock().span(facts->process));
    call.changed = true;
    call.note += " price " + std::to_string(facts->price) + " until " +
                 std::to_string(static_cast<long long>(record->get("process").toDouble()));
    call.replyFields["id"] = facts->id;
    call.replyFields["process"] = record->get("process").toDouble();
    call.replyFields["cooldown"] = record->get("cooldown").toDouble();
    if (facts->price > 0) call.events.push_back(craftMoneyEvent(c));
}

/// The results of the recipe join the bag; the record ends its creation and starts its cooldown.
void craftDeliverResults(Character& c, const devcontent::RecipeFacts& facts, core::Amf& record, double now,
                    std::vector<core::Amf>& events) {
    for (core::Amf& item : giveItemUnits(c, facts.itemTplId, facts.itemCnt, now)) events.push_back(std::move(item));
    record["process"] = 0.0;
    record["cooldown"] = facts.cooldown > 0 ? std::floor(now) + facts.cooldown : 0.0;
}

void craftFinishRecipe(CommandCall& call) {
    Character& c = call.character;
    const devcontent::RecipeFacts* facts = nullptr;
    core::Amf* record = craftLearnedRecipe(call, facts);
    if (!record) return;
    if (record->get("process").toDouble() <= 0) return call.fail(kCraftNothingToFinish);
    if (c.realMoney < devcontent::kFinishRecipeCost) return call.fail(kCraftNoMoney);
    c.realMoney -= devcontent::kFinishRecipeCost;
    craftDeliverResults(c, *facts, *record, call.now, call.events);
    call.changed = true;
    call.note += " finished for " + std::to_string(devcontent::kFinishRecipeCost);
    call.replyFields["id"] = facts->id;
    call.replyFields["cooldown"] = record->get("cooldown").toDouble();
    call.events.push_back(craftMoneyEvent(c));
    call.events.push_back(craftRecipeUpdated(*record));
}

}  // namespace

bool finishDueRecipes(Character& character, double now, double& next, std::vector<core::Amf>& events) {
    bool changed = false;
    next = 0;
    std::vector<std::string> keys;
    for (const auto& member : character.recipes.members()) keys.push_back(member.first);
    for (const std::string& key : keys) {
        core::Amf& record = character.recipes[key];
        const double due = record.get("process").toDouble();
        if (due <= 0) continue;
        const devcontent::RecipeFacts* facts = devcontent::recipeFacts(record.get("id").toInt());
        if (!facts) continue;
        if (due > now) {
            if (next == 0 || due < next) next = due;
            continue;
        }
        craftDeliverResults(character, *facts, record, now, events);
        events.push_back(craftRecipeUpdated(record));
        changed = true;
    }
    return changed;
}

void addCraftCommands(CommandTable& table) {
    table.add("useRecipe", CommandTimer::Wakes, craftUseRecipe);
    table.add("finishRecipe", craftFinishRecipe);
}

}  // namespace qm::devserver
