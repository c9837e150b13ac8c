#pragma once
// Facts of the professions that the generator writes and the double decides by: the farming
// profession with its farm, points, seed, improvement and state codes; the crafting professions
// ("profs" of type "craft"), their recipes with ingredients, results and schemes, the real-money
// price of finishing a creation early; the farm's second seed and fertiliser and the farmer's point.

#include <string>
#include <string_view>

#include "devserver/content/ItemFacts.h"

namespace qm::devcontent {

/// The first location, where the farm's points stand (the world facts' kStartAreaId).
constexpr int kFarmAreaId = 1;
/// Farming. One farming profession whose "maxActivePointsFarmId" names the one ordinary farm;
/// the farm's id and "code" lie outside the "farm" enum group (kFarmKindCodes), so every reading
/// of a farm kind calls it ordinary. Its points stand in the first location; its one seed (an
/// item of kFarmSeedItemTpl, one unit of which a sowing takes from the bag) ripens in
/// kFarmSeedDuration seconds into one item of kFarmSeedResourceTpl.
constexpr int kFarmProfId = 1;
constexpr int kFarmId = 10;
constexpr int kFarmMaxActivePoints = 2;
struct FarmPointFacts {
    int id;
    int areaId;
    int place;
    int x;  // picture position on the location (y downwards)
    int y;
};
constexpr int kFarmPointTypeId = 1;
constexpr FarmPointFacts kFarmPoints[] = {{1, kFarmAreaId, 1, 260, 470}, {2, kFarmAreaId, 2, 760, 470}};
constexpr int kFarmSeedId = 1;
constexpr int kFarmSeedDuration = 20;
constexpr int kFarmSeedResourceTpl = 3;
constexpr int kFarmResourceId = 1;
/// The farm's one improvement ("farmImproves", every point type) of kFarmImproveItemTpl; improving
/// a point costs the price of that item's shop offer and lasts this long.
constexpr int kFarmImproveId = 1;
constexpr int kFarmImproveSeconds = 3600;
/// The "farmPointState" group: the codes of the states a point passes.
constexpr int kFarmStateGrow = 1;
constexpr int kFarmStateReady = 2;
constexpr int kFarmStateDead = 3;
constexpr int kFarmStateOccupied = 4;
/// The "farm" group: the codes of the contested farm kinds.
constexpr int kFarmCodeClanWar = 1;
constexpr int kFarmCodeLighthouse = 2;
constexpr int kFarmCodeSidians = 3;
static_assert(kFarmId != kFarmCodeClanWar && kFarmId != kFarmCodeLighthouse && kFarmId != kFarmCodeSidians,
              "the generated farm is ordinary");
/// The point of that id, or null.
constexpr const FarmPointFacts* farmPointFacts(int id) {
    for (const FarmPointFacts& point : kFarmPoints)
        if (point.id == id) return &point;
    return nullptr;
}

/// The crafting professions: tab order, administrator-only flag, the help link and collection.
struct CraftProfFacts {
    int id;
    const char* title;
    int order;
    bool admin;
    const char* link;
    int collectionId;
    int reputationId = 0;  // of AchievementFacts.h
};
/// The served picture of a crafting profession's tab ("tabBigPicture").
inline std::string craftTabPicturePath(int profId) {
    return "images/profs/tab" + std::to_string(profId) + ".png";
}
constexpr int kAlchemistProfId = 2;
constexpr int kSmithProfId = 3;
constexpr int kMasterProfId = 4;
constexpr CraftProfFacts kCraftProfs[] = {
    {kAlchemistProfId, "Алхимик", 1, false, "/wiki/professions/alchemist", 0, 6},
    {kSmithProfId, "Кузнец", 2, false, "", 0, 7},
    {kMasterProfId, "Мастер", 3, true, "", 0}};

/// The alchemist's reputation of a new character (the second of its ranks at 500, 2000 next).
struct CraftStartAttrFacts {
    const char* name;
    int value;
};
constexpr CraftStartAttrFacts kCraftStartAttrs[] = {{"repAlchemist", 600}};

/// The items of the recipes: ingredients, results and schemes ("activatorTplId").
constexpr int kHerbItemTpl = 91600;        // "Целебная трава"
/// The farm's seed (kFarmSeedItemTpl of the world facts), the potion's second ingredient.
constexpr int kChamomileSeedItemTpl = 90003;
constexpr int kHealPotionItemTpl = 91602;  // "Зелье лечения"
constexpr int kIngotItemTpl = 91603;       // "Стальной слиток"
constexpr int kBladeItemTpl = 91604;       // "Стальной клинок"
constexpr int kElixirItemTpl = 91605;      // "Эликсир силы"
constexpr int kPotionSchemeTpl = 91606;
constexpr int kBladeSchemeTpl = 91607;
constexpr int kElixirSchemeTpl = 91608;
constexpr int kRareElixirItemTpl = 92200;  // "Эликсир ясности", quality 5
constexpr int kRuneBladeItemTpl = 92201;   // "Рунный клинок", quality 5

/// "recipeGroups": the alchemist's three top groups ("order" 2.0, 1.0, 1.5; the last holds only
/// sub-groups, one chain of them four levels deep) and the smith's two.
struct RecipeGroupFacts {
    int id;
    const char* title;
    double order;
    int parentGroupId;
};
constexpr int kPotionGroupId = 91901;
constexpr int kElixirGroupId = 91902;
constexpr int kBasicsGroupId = 91903;
constexpr int kBrewGroupId = 91904;
constexpr int kInfusionGroupId = 91905;
constexpr int kDeepInfusionGroupId = 91906;
constexpr int kBladeGroupId = 91911;
constexpr int kMailGroupId = 92290;
constexpr int kMissingRecipeGroupId = 91999;  // no record
constexpr RecipeGroupFacts kRecipeGroups[] = {
    {kPotionGroupId, "Зелья", 2.0, 0},
    {kElixirGroupId, "Эликсиры", 1.0, 0},
    {kBasicsGroupId, "Основы алхимии", 1.5, 0},
    {kBrewGroupId, "Отвары", 1.0, kBasicsGroupId},
    {kInfusionGroupId, "Настои", 1.0, kBrewGroupId},
    {kDeepInfusionGroupId, "Редкие настои", 1.0, kInfusionGroupId},
    {kBladeGroupId, "Клинки", 1.0, 0},
    {kMailGroupId, "Доспехи", 2.0, 0},
};
struct RecipeIngredientFacts {
    int itemTplId;  // 0 ends the list
    int amount;
};
/// A recipe: its profession, result, price (0: free) in its money type (1 game, 2 real),
/// durations in seconds, scheme, ingredients in their "order", and whether a new character knows it.
struct RecipeFacts {
    int id;
    const char* title;
    int profId;
    int itemTplId;
    int itemCnt;
    int price;
    int moneyType;
    int process;
    int cooldown;
    int activatorTplId;
    RecipeIngredientFacts ingredients[3];
    bool learned;
    bool hideMissing = false;  // listed only once known
    bool admin = false;        // listed only for an administrator
    int order = 0;             // "order" (0: the id)
    int groupId = 0;           // "recipeGroupId" (0: recipeGroupOf's)
};
constexpr int kPotionRecipeId = 1;
constexpr int kBladeRecipeId = 2;
constexpr int kElixirRecipeId = 3;
constexpr int kMintInfusionRecipeId = 4;
constexpr int kMasterPotionRecipeId = 5;
constexpr int kLostBrewRecipeId = 6;
constexpr RecipeFacts kRecipes[] = {
    {kPotionRecipeId, "Зелье лечения", kAlchemistProfId, kHealPotionItemTpl, 3, 0, 1, 20, 30, kPotionSchemeTpl,
     {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 1}}, true},
    {kBladeRecipeId, "Стальной клинок", kSmithProfId, kBladeItemTpl, 1, 50, 1, 60, 0, kBladeSchemeTpl,
     {{kIngotItemTpl, 5}}, true},
    {kElixirRecipeId, "Эликсир силы", kAlchemistProfId, kElixirItemTpl, 1, 2, 2, 30, 0, kElixirSchemeTpl,
     {{kHerbItemTpl, 4}}, false},
    // Listed only once known (a new character knows it), for administrators only, and one whose
    // group record is missing (never listed).
    {kMintInfusionRecipeId, "Настой мяты", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl,
     {{kHerbItemTpl, 1}, {kChamomileSeedItemTpl, 1}}, true, true},
    {kMasterPotionRecipeId, "Зелье мастера", kAlchemistProfId, kElixirItemTpl, 1, 0, 1, 20, 0, kElixirSchemeTpl,
     {{kHerbItemTpl, 3}, {kChamomileSeedItemTpl, 1}}, false, false, true},
    {kLostBrewRecipeId, "Забытый отвар", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl,
     {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 2}}, false},
    // A dozen more per profession, two ingredients each: distinct and equal "order"s, products of
    // three qualities, one listed once known, one for administrators, one without a group record.
    {92201, "Зелье бодрости", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 1}, {kChamomileSeedItemTpl, 1}}, false, false, false, 8, kPotionGroupId},
    {92202, "Зелье стойкости", kAlchemistProfId, kElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 1}}, false, false, false, 7, kPotionGroupId},
    {92203, "Зелье ясности", kAlchemistProfId, kRareElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 3}, {kChamomileSeedItemTpl, 1}}, false, false, false, 7, kPotionGroupId},
    {92204, "Эликсир ловкости", kAlchemistProfId, kElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 1}, {kChamomileSeedItemTpl, 1}}, false, false, false, 5, kElixirGroupId},
    {92205, "Эликсир мудрости", kAlchemistProfId, kRareElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 1}}, false, false, false, 4, kElixirGroupId},
    {92206, "Отвар корня", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 3}, {kChamomileSeedItemTpl, 1}}, false, false, false, 3, kElixirGroupId},
    {92207, "Отвар коры", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 1}, {kChamomileSeedItemTpl, 1}}, false, false, false, 3, kElixirGroupId},
    {92208, "Настой шалфея", kAlchemistProfId, kElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 1}}, false, false, false, 2, kInfusionGroupId},
    {92209, "Редкий настой", kAlchemistProfId, kRareElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 3}, {kChamomileSeedItemTpl, 1}}, false, false, false, 1, kDeepInfusionGroupId},
    {92210, "Зелье посвящённых", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 1}}, false, true, false, 6, kPotionGroupId},
    {92211, "Зелье смотрителя", kAlchemistProfId, kRareElixirItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 2}, {kChamomileSeedItemTpl, 2}}, false, false, true, 6, kElixirGroupId},
    {92212, "Пропавшее зелье", kAlchemistProfId, kHealPotionItemTpl, 1, 0, 1, 20, 0, kPotionSchemeTpl, {{kHerbItemTpl, 1}, {kChamomileSeedItemTpl, 2}}, false, false, false, 1, kMissingRecipeGroupId},
    {92221, "Железный клинок", kSmithProfId, kBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 1}, {kHerbItemTpl, 1}}, false, false, false, 9, kBladeGroupId},
    {92222, "Бронзовый клинок", kSmithProfId, kBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 2}, {kHerbItemTpl, 1}}, false, false, false, 8, kBladeGroupId},
    {92223, "Стальной слиток", kSmithProfId, kIngotItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 3}, {kHerbItemTpl, 1}}, false, false, false, 8, kBladeGroupId},
    {92224, "Рунный клинок", kSmithProfId, kRuneBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 4}, {kHerbItemTpl, 1}}, false, false, false, 7, kBladeGroupId},
    {92225, "Кольчуга", kSmithProfId, kIngotItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 1}, {kHerbItemTpl, 1}}, false, false, false, 6, kMailGroupId},
    {92226, "Латный доспех", kSmithProfId, kBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 2}, {kHerbItemTpl, 1}}, false, false, false, 5, kMailGroupId},
    {92227, "Рунная кольчуга", kSmithProfId, kRuneBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 3}, {kHerbItemTpl, 1}}, false, false, false, 5, kMailGroupId},
    {92228, "Кольчужный капюшон", kSmithProfId, kIngotItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 4}, {kHerbItemTpl, 1}}, false, false, false, 4, kMailGroupId},
    {92229, "Клинок мастера", kSmithProfId, kRuneBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 1}, {kHerbItemTpl, 1}}, false, false, false, 3, kBladeGroupId},
    {92230, "Клинок посвящённых", kSmithProfId, kBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 2}, {kHerbItemTpl, 1}}, false, true, false, 2, kBladeGroupId},
    {92231, "Клинок смотрителя", kSmithProfId, kRuneBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 3}, {kHerbItemTpl, 1}}, false, false, true, 2, kMailGroupId},
    {92232, "Пропавший клинок", kSmithProfId, kBladeItemTpl, 1, 0, 1, 20, 0, kBladeSchemeTpl, {{kIngotItemTpl, 1}, {kHerbItemTpl, 2}}, false, false, false, 1, kMissingRecipeGroupId},};
/// The group of a recipe of kRecipes.
constexpr int recipeGroupOf(int recipeId);
constexpr int recipeGroupOfListed(int recipeId) {
    return recipeId == kPotionRecipeId ? kPotionGroupId
           : recipeId == kElixirRecipeId ? kElixirGroupId
           : recipeId == kBladeRecipeId  ? kBladeGroupId
           : recipeId == kMintInfusionRecipeId ? kInfusionGroupId
           : recipeId == kMasterPotionRecipeId ? kPotionGroupId
           : recipeId == kLostBrewRecipeId     ? kMissingRecipeGroupId
                                               : 0;
}
/// The recipe of that id, or null.
constexpr const RecipeFacts* recipeFacts(int id);
constexpr int recipeGroupOf(int recipeId) {
    const RecipeFacts* facts = recipeFacts(recipeId);
    return facts && facts->groupId != 0 ? facts->groupId : recipeGroupOfListed(recipeId);
}
/// The "order" of a recipe of kRecipes.
constexpr int recipeOrderOf(const RecipeFacts& recipe) {
    return recipe.order != 0 ? recipe.order : recipe.id;
}
/// The "recipeIngredients" id of a recipe's ingredient (by its position from 0).
constexpr int recipeIngredientId(int recipeId, int index) {
    return recipeId * 10 + index + 1;
}
/// The recipe of that id, or null.
constexpr const RecipeFacts* recipeFacts(int id) {
    for (const RecipeFacts& recipe : kRecipes)
        if (recipe.id == id) return &recipe;
    return nullptr;
}
/// "settings" "finishRecipeCost": the real money an early finish costs.
constexpr int kFinishRecipeCost = 3;

/// The item facts of the crafting items: title, kind id, quality, description.
struct CraftItemFacts {
    int id;
    const char* title;
    int kindId;
    int quality;
    const char* description;
};
constexpr CraftItemFacts kCraftItems[] = {
    {kHerbItemTpl, "Целебная трава", kMaterialKindId, 1, "Трава для целебных зелий."},
    {kHealPotionItemTpl, "Зелье лечения", kElixirKindId, 1, "Восстанавливает здоровье."},
    {kIngotItemTpl, "Стальной слиток", kMaterialKindId, 1, "Слиток для кузнечного дела."},
    {kBladeItemTpl, "Стальной клинок", 1, 2, "Клинок работы кузнеца."},
    {kElixirItemTpl, "Эликсир силы", kElixirKindId, 2, "Придаёт сил."},
    {kPotionSchemeTpl, "Схема: Зелье лечения", kSchemeKindId, 1, "Схема рецепта зелья лечения."},
    {kBladeSchemeTpl, "Схема: Стальной клинок", kSchemeKindId, 1, "Схема рецепта стального клинка."},
    {kElixirSchemeTpl, "Схема: Эликсир силы", kSchemeKindId, 2, "Схема рецепта эликсира силы."},
    {kRareElixirItemTpl, "Эликсир ясности", kElixirKindId, 5, "Проясняет разум."},
    {kRuneBladeItemTpl, "Рунный клинок", 1, 5, "Клинок с рунами мастера."}};
/// The shop price (game money) of the ingot, the buy button of the smith's recipe.
constexpr int kIngotPrice = 6;

/// The farm's second seed and second fertiliser (quality 2), and the fertiliser of quality 0 is
/// the farm's first improvement. Templates of the seed window's second columns.
constexpr int kRoseSeedItemTpl = 91609;
constexpr int kRoseSeedId = 2;
constexpr int kRichImproveItemTpl = 91610;
constexpr int kRichImproveId = 2;

/// The gathering professions ("profs" of type "farm"): kFarmProfId ("Травник") first and active
/// for a new character, two more by "order" 2, 1, 3, and one for administrators; each with its
/// reputation (AchievementFacts.h) and texts; the free changes and the price of a paid one.
struct FarmProfFacts {
    int id;
    const char* title;
    int order;
    bool admin;
    int reputationId;
    const char* reputationAttr;
    int startValue;  // a new character's reputation
    const char* activeDescription;
    const char* description;
    const char* link;
};
constexpr int kMinerProfId = 92210;
constexpr int kFisherProfId = 92211;
constexpr int kWardenProfId = 92212;
constexpr int kHerbalismRepId = 92220;
constexpr int kMiningRepId = 92221;
constexpr int kFishingRepId = 92222;
constexpr FarmProfFacts kFarmProfs[] = {
    {kFarmProfId, "Травник", 2, false, kHerbalismRepId, "repHerbalism", 600,
     "Вы собираете травы на грядках.", "Травник выращивает и собирает травы.", "/wiki/professions/herbalist"},
    {kMinerProfId, "Рудокоп", 1, false, kMiningRepId, "repMining", 2000,
     "Вы добываете руду.", "Рудокоп добывает руду в шахтах.", "/wiki/professions/miner"},
    {kFisherProfId, "Рыболов", 3, false, kFishingRepId, "repFishing", 0,
     "Вы ловите рыбу.", "Рыболов ловит рыбу сетями.", ""},
    {kWardenProfId, "Смотритель угодий", 4, true, kHerbalismRepId, "repHerbalism", 0,
     "", "Профессия администрации.", ""}};
/// The farm profession of that id, or null.
constexpr const FarmProfFacts* farmProfFacts(int id) {
    for (const FarmProfFacts& prof : kFarmProfs)
        if (prof.id == id) return &prof;
    return nullptr;
}
/// "settings" "freeProfChangeCnt" and "profChangePrice" (game money).
constexpr int kFreeProfChangeCount = 1;
constexpr int kProfChangePrice = 600;
/// What a gathering adds to the active profession's reputation.
constexpr int kGatherReputationIncrement = 50;
/// "urls" "profs": the gathering page's link while no profession is shown (relative to the site).
constexpr int kProfsUrlId = 93200;
constexpr const char* kProfsUrl = "/wiki/professions";

/// The gathering professions' farms and what each rank of their reputations brings: the farm
/// tables' records of the ranks' qualities (1, 2, 5) under the farms' six captions. kFarmId gets its captions;
/// the herbalist has a second farm (tool captions starting with В and Б, resource captions one
/// the start of the other); the spade is a tool and an improvement of the same quality; the crab
/// meat is the one "meat" resource.
struct GatherFarmFacts {
    int id;
    int profId;
    const char* toolsCaption;
    const char* seedsCaption;
    const char* netsCaption;
    const char* improvesCaption;
    const char* resourcesCaption;
    const char* onlyMeatCaption;
};
constexpr int kMeadowFarmId = 92240;
constexpr int kMineFarmId = 92241;
constexpr int kPondFarmId = 92242;
constexpr GatherFarmFacts kGatherFarms[] = {
    {kFarmId, kFarmProfId, "Вилы и серпы", "Семена", "Сети", "Удобрения", "Травы", "Мясо"},
    {kMeadowFarmId, kFarmProfId, "Бороны", "Семена лугов", "Сети", "Подкормка", "Травы лугов", "Мясо"},
    {kMineFarmId, kMinerProfId, "Кирки", "Семена", "Сети", "Крепь", "Руда", "Мясо"},
    {kPondFarmId, kFisherProfId, "Снасти", "Наживка", "Сети", "Прикормка", "Улов", "Мясо"}};
struct GatherItemFacts {
    int id;
    const char* title;
    int quality;
    int kindId;  // "itemKinds" id
};
constexpr int kSickleItemTpl = 92250;
constexpr int kHarrowItemTpl = 92251;
constexpr int kSpadeItemTpl = 92252;
constexpr int kMeadowHerbItemTpl = 92253;
constexpr int kMandrakeItemTpl = 92254;
constexpr int kPickItemTpl = 92255;
constexpr int kCopperOreItemTpl = 92256;
constexpr int kIronOreItemTpl = 92257;
constexpr int kGoldOreItemTpl = 92258;
constexpr int kFishNetItemTpl = 92259;
constexpr int kPerchItemTpl = 92260;
constexpr int kCrabMeatItemTpl = 92261;
constexpr int kPikeItemTpl = 92262;
constexpr int kSturgeonItemTpl = 92263;
constexpr GatherItemFacts kGatherItems[] = {{kSickleItemTpl, "Серп", 1, kToolKindId},
                                            {kHarrowItemTpl, "Борона", 1, kToolKindId},
                                            {kSpadeItemTpl, "Лопата", 2, kToolKindId},
                                            {kMeadowHerbItemTpl, "Луговая трава", 1, kMaterialKindId},
                                            {kMandrakeItemTpl, "Мандрагора", 5, kMaterialKindId},
                                            {kPickItemTpl, "Кирка", 1, kToolKindId},
                                            {kCopperOreItemTpl, "Медная руда", 1, kMaterialKindId},
                                            {kIronOreItemTpl, "Железная руда", 2, kMaterialKindId},
                                            {kGoldOreItemTpl, "Золотая руда", 5, kMaterialKindId},
                                            {kFishNetItemTpl, "Рыболовная сеть", 1, kNetKindId},
                                            {kPerchItemTpl, "Окунь", 1, kCatchKindId},
                                            {kCrabMeatItemTpl, "Мясо краба", 1, kCatchKindId},
                                            {kPikeItemTpl, "Щука", 2, kCatchKindId},
                                            {kSturgeonItemTpl, "Осётр", 5, kCatchKindId}};
/// A farm table's record ("farmTools", "farmSeeds", "farmNets", "farmImproves", "farmResources");
/// resourceType is the resources' "farmResourceTypeId".
struct GatherTableFacts {
    const char* table;
    int id;
    int farmId;
    int itemTplId;
    int quality;
    const char* resourceType;
};
constexpr GatherTableFacts kGatherTableRecords[] = {
    {"farmTools", 92243, kFarmId, kSickleItemTpl, 1, ""},
    {"farmTools", 92244, kMeadowFarmId, kHarrowItemTpl, 1, ""},
    {"farmTools", 92245, kFarmId, kSpadeItemTpl, 2, ""},
    {"farmImproves", 92246, kFarmId, kSpadeItemTpl, 2, ""},
    {"farmResources", 92247, kMeadowFarmId, kMeadowHerbItemTpl, 1, "plant"},
    {"farmResources", 92248, kMeadowFarmId, kMandrakeItemTpl, 5, "plant"},
    {"farmTools", 92264, kMineFarmId, kPickItemTpl, 1, ""},
    {"farmResources", 92265, kMineFarmId, kCopperOreItemTpl, 1, "ore"},
    {"farmResources", 92266, kMineFarmId, kIronOreItemTpl, 2, "ore"},
    {"farmResources", 92267, kMineFarmId, kGoldOreItemTpl, 5, "ore"},
    {"farmNets", 92268, kPondFarmId, kFishNetItemTpl, 1, ""},
    {"farmResources", 92269, kPondFarmId, kPerchItemTpl, 1, "fish"},
    {"farmResources", 92270, kPondFarmId, kCrabMeatItemTpl, 1, "meat"},
    {"farmResources", 92271, kPondFarmId, kPikeItemTpl, 2, "fish"},
    {"farmResources", 92272, kPondFarmId, kSturgeonItemTpl, 5, "fish"}};

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The farmer "Огородник" and his own point of the farm in the first location, where his crop
/// grows: the double lists it among the location's points and refuses sowing or attacking it. It
/// stands at the location's left edge, clear of the other pictures and of the screen's panels.
constexpr int kFarmerPointId = 6;
constexpr int kFarmerPointPlace = 3;
constexpr int kFarmerPointX = 20;
constexpr int kFarmerPointY = 230;
constexpr int kFarmerUid = 990001;
constexpr const char* kFarmerNick = "Огородник";
constexpr int kFarmerLevel = 7;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The mine "Рудник" (code "miner" of the "farm" group) with its group "Рудная жила" of three
/// points in the first location, shown as the front movie's second region: point 1 free, point 2
/// worked by the generated miner "Рудокоп", point 3 of a resource beyond a new character's
/// mastery. Both farms belong to the farming profession a new character works, so they are
/// shown to him. The pick is the mine's seed; it ripens into the ore.
constexpr int kMinerFarmId = 93700;
constexpr int kMinerFarmCode = kMinerFarmId;
constexpr int kMinerGroupId = 93701;
constexpr const char* kMinerGroupTitle = "Рудная жила";
constexpr int kMinerRegionFrame = 2;  // "object2" of the front movie
constexpr int kMinerPointTypeId = 93702;
constexpr int kMinerFreePointId = 93703;
constexpr int kMinerWorkedPointId = 93704;
constexpr int kMinerDeepPointId = 93705;
constexpr int kMinerOreResourceId = 93706;
constexpr int kMinerNuggetResourceId = 93707;
constexpr int kMinerPickSeedId = 93708;
constexpr int kMinerPickItemTpl = 93712;
constexpr int kMinerOreItemTpl = 93710;
constexpr int kMinerNuggetItemTpl = 93711;
constexpr int kMinerOreCount = 3;
constexpr int kMinerPickDuration = 12;
/// Seconds after the start of a mining of the free point at which "Рудокоп" challenges it.
constexpr int kMinerChallengeDelay = 5;
constexpr const char* kMinerNick = "Рудокоп";
constexpr int kMinerUid = 993700;
constexpr int kMinerLevel = 9;
constexpr int kMinerWorkHours = 2;
/// The farm point fight of a challenge, one per character and point.
inline std::string minerFightId(int uid, int pointId) {
    return "farm-" + std::to_string(uid) + "-" + std::to_string(pointId);
}
struct MinerPointFacts {
    int id;
    int resourceId;
};
constexpr MinerPointFacts kMinerPoints[] = {
    {kMinerFreePointId, kMinerOreResourceId},
    {kMinerWorkedPointId, kMinerOreResourceId},
    {kMinerDeepPointId, kMinerNuggetResourceId}};
/// Resource quality: 0 for the ore, 5 for the nugget (the herbalism rank of quality 5 lies beyond
/// a new character's reputation).
constexpr int kMinerOreQuality = 0;
constexpr int kMinerNuggetQuality = 5;

/// The fishing farm "Заводь": one point in the first location (not drawn on the picture), which
/// needs a net; three nets (qualities 5, 1, 1 in table order) of maximum durability 10.
constexpr int kPondNetFarmId = 93720;
constexpr const char* kPondNetCaption = "Заводь";
constexpr int kPondNetPointTypeId = 93721;
constexpr int kPondNetPointId = 93722;
constexpr int kPondNetResourceId = 93723;
constexpr int kPondFishItemTpl = 93724;
constexpr int kNetMaxDurability = 10;
struct PondNetFacts {
    int id;
    int itemTplId;
    int quality;
    const char* title;
};
constexpr int kSilkNetItemTpl = 93730;
constexpr int kFlaxNetItemTpl = 93731;
constexpr int kHempNetItemTpl = 93732;
constexpr PondNetFacts kPondNets[] = {{93725, kSilkNetItemTpl, 5, "Шёлковая сеть"},
                                      {93726, kFlaxNetItemTpl, 1, "Льняная сеть"},
                                      {93727, kHempNetItemTpl, 1, "Пеньковая сеть"}};
/// The net of that item template, or null.
constexpr const PondNetFacts* pondNetOfItem(int itemTplId) {
    for (const PondNetFacts& net : kPondNets)
        if (net.itemTplId == itemTplId) return &net;
    return nullptr;
}
/// The kit set "farming": the pick, the intact flax net and the broken hemp net.
constexpr const char* kFarmingKitName = "farming";
struct KitDurabilityFacts {
    int itemTplId;
    int durability;
};
constexpr KitDurabilityFacts kFarmingKitDurabilities[] = {{kFlaxNetItemTpl, kNetMaxDurability},
                                                          {kHempNetItemTpl, 0}};

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The watering farm "Огород" of the farming profession: one garden bed at the right edge of the
/// first location, below the fire raid's link. Its seed grows for kGardenSeedDuration seconds and
/// may be watered from kGardenWateringDelay seconds after the sowing; a crop not watered by its
/// ripening dies.
constexpr int kGardenFarmId = 95100;
constexpr const char* kGardenFarmTitle = "Огород";
constexpr int kGardenPointTypeId = 95101;
constexpr int kGardenPointId = 95102;
constexpr int kGardenPointX = 860;
constexpr int kGardenPointY = 362;
constexpr int kGardenSeedId = 95103;
constexpr int kGardenSeedItemTpl = 95104;  // "Семена тыквы"
constexpr int kGardenCropItemTpl = 95105;  // "Тыква"
constexpr int kGardenResourceId = 95106;
constexpr int kGardenSeedDuration = 40;
constexpr int kGardenWateringDelay = 10;
constexpr const char* kGardenBadIcon = "static/data/gui/icons/farm_dead.png";
/// What a gathering brings with --gather_results: experience and the "farmExp" attribute.
constexpr int kGatherResultExp = 10;
constexpr int kGatherResultFarmExp = 5;
constexpr const char* kFarmExpAttr = "farmExp";
constexpr const char* kFarmExpTitle = "Опыт земледельца";

}  // namespace qm::devcontent
