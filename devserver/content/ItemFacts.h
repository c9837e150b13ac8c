#pragma once
// Facts of the generated item templates and of the settings the item card reads, shared by the
// generator (which writes the tables from them) and the double (which checks and hands out items
// by them).

#include <cstddef>
#include <iterator>
#include <string>

namespace qm::devcontent {

/// The number of generated item templates (ids 1 to this); the starting kit also holds one item
/// of each of them in "bag".
constexpr int kGeneratedItemTpls = 18;

/// The potion: usable (in a fight too), goes to the belt and may be used automatically (in the
/// group kPotionAutoUseGroupId). The morok item goes to the moroks belt; the starting bag holds a
/// stack of it, two units of which fill the moroks belt but the third does not fit. What goes to a
/// belt, what it weighs there and what is used is the served record's (ServedItems.h).
constexpr int kPotionItemTpl = 10;
constexpr int kPotionAutoUseGroupId = 1;
constexpr int kMorokItemTpl = 11;
constexpr int kMorokStartCount = 3;
/// The second potion: like the first, without automatic use.
constexpr int kSecondPotionItemTpl = 18;

/// The elixirs' kind (kItemKinds' fourth row), of the potions and scrolls' subtype.
constexpr int kElixirKindId = 4;
/// The two-handed axe's kind: a weapon kind of its own in the swords' subtype, so that its card
/// does not call it a sword.
constexpr int kAxeKindId = 7;
/// The kinds of the wand (the weapons' subtype), the scroll (the potions' subtype) and the amulet
/// (a subtype of its own, kAmuletSubtypeId), so that their cards do not call them elixirs.
constexpr int kWandKindId = 8;
constexpr int kScrollKindId = 9;
constexpr int kAmuletKindId = 10;

/// One generated template: title, kind ("itemKinds" id), slot (position in the generator's slot
/// rows from 1; 0: not worn), level and price in game money.
struct ItemSpec {
    const char* title;
    int kind;
    int slot;
    int level;
    int price;
};
/// The generated templates, ids from 1 in this order; larger worlds repeat them.
inline constexpr ItemSpec kItems[] = {
    {"Ученический меч", 1, 1, 1, 10},   {"Стёганая куртка", 2, 2, 1, 12},
    {"Кожаный шлем", 3, 3, 1, 8},       {"Палаш стражника", 1, 1, 3, 60},
    {"Кольчуга", 2, 2, 3, 75},          {"Шлем с бармицей", 3, 3, 3, 50},
    {"Клинок зари", 1, 1, 6, 240},      {"Латы сумрака", 2, 2, 6, 300},
    {"Венец ветров", 3, 3, 6, 210},     {"Малое зелье здоровья", 4, 0, 1, 5},
    {"Зелье бодрости", 4, 0, 2, 9},     {"Эликсир прозрения", 4, 0, 5, 25},
    {"Двуручная секира", kAxeKindId, 1, 4, 180}, {"Шлем стихий", 3, 3, 4, 150},
    {"Жезл молний", kWandKindId, 0, 3, 90},       {"Свиток удачи", kScrollKindId, 0, 1, 15},
    {"Кристальный оберег", kAmuletKindId, 0, 2, 0}, {"Большое зелье здоровья", 4, 0, 3, 15},
};
static_assert(std::size(kItems) == kGeneratedItemTpls, "the starting bag holds one of each template");
/// The quality and the class ("trend") of a generated template: 2 from level 6 on, else 1.
constexpr int itemQuality(const ItemSpec& spec) { return spec.level >= 6 ? 2 : 1; }
constexpr int itemTrend(const ItemSpec& spec) { return spec.level >= 6 ? 2 : 1; }

/// The item kinds ("itemKinds" ids from 1, also their subtypes' ids): title, the subtype's item
/// type and the kind's category ("itemCategories": 1 equipment, 2 consumables).
struct ItemKindSpec {
    const char* title;
    int type;
    int categoryId;
};
inline constexpr ItemKindSpec kItemKinds[] = {{"Мечи", 1, 1}, {"Нагрудники", 2, 1}, {"Шлемы", 2, 1}, {"Эликсиры", 3, 2},
                                             {"Метки", 3, 2}};
/// kAxeKindId's row; its subtype is the swords' (1).
inline constexpr ItemKindSpec kAxeKind = {"Секиры", 1, 1};
/// The rows of the kinds beside kItemKinds and kAxeKind: id, title, subtype and category.
struct ExtraItemKindSpec {
    int id;
    const char* title;
    int subtypeId;
    int categoryId;
};
/// The subtypes beside kItemKinds' (ids from 1) and the gift subtype: the amulets and rings (of the
/// armour type), the materials, the tools and the other goods.
constexpr int kAmuletSubtypeId = 7;
constexpr int kMaterialSubtypeId = 8;
constexpr int kToolSubtypeId = 9;
constexpr int kGoodsSubtypeId = 10;
/// The provisions' subtype: the store's section "Еда".
constexpr int kFoodSubtypeId = 11;
/// The kinds of the templates that are neither swords, breastplates, helmets nor elixirs, so that
/// their cards and the store's tabs name what they are.
constexpr int kDaggerKindId = 11;
constexpr int kStaffKindId = 12;
constexpr int kRingKindId = 13;
constexpr int kMaterialKindId = 14;
constexpr int kCatchKindId = 15;
constexpr int kSeedKindId = 16;
constexpr int kFertiliserKindId = 17;
constexpr int kToolKindId = 18;
constexpr int kNetKindId = 19;
constexpr int kEggKindId = 20;
constexpr int kSealKindId = 21;
constexpr int kBadgeKindId = 22;
constexpr int kCoinKindId = 23;
constexpr int kTrophyKindId = 24;
constexpr int kCasketKindId = 25;
constexpr int kKeyKindId = 26;
constexpr int kSackKindId = 27;
constexpr int kHarnessKindId = 28;
constexpr int kRuneKindId = 29;
constexpr int kSchemeKindId = 30;
constexpr int kCharterKindId = 31;
constexpr int kCuriosKindId = 32;
constexpr int kOilKindId = 33;
constexpr int kEffectKindId = 34;
constexpr int kSpellKindId = 35;
constexpr int kTalentKindId = 36;
constexpr int kShellKindId = 37;
constexpr int kCouponKindId = 38;
constexpr int kBannerKindId = 39;
constexpr int kFoodKindId = 40;
inline constexpr ExtraItemKindSpec kExtraItemKinds[] = {
    {kAxeKindId, kAxeKind.title, 1, kAxeKind.categoryId},
    {kWandKindId, "Жезлы", 1, 1},
    {kScrollKindId, "Свитки", 4, 2},
    {kAmuletKindId, "Обереги", kAmuletSubtypeId, 1},
    {kDaggerKindId, "Кинжалы", 1, 1},
    {kStaffKindId, "Посохи", 1, 1},
    {kRingKindId, "Кольца", kAmuletSubtypeId, 1},
    {kMaterialKindId, "Материалы", kMaterialSubtypeId, 2},
    {kCatchKindId, "Улов", kMaterialSubtypeId, 2},
    {kSeedKindId, "Семена", kMaterialSubtypeId, 2},
    {kFertiliserKindId, "Удобрения", kMaterialSubtypeId, 2},
    {kToolKindId, "Инструменты", kToolSubtypeId, 1},
    {kNetKindId, "Сети", kToolSubtypeId, 1},
    {kEggKindId, "Яйца", kGoodsSubtypeId, 2},
    {kSealKindId, "Печати", kGoodsSubtypeId, 2},
    {kBadgeKindId, "Знаки", kGoodsSubtypeId, 2},
    {kCoinKindId, "Монеты и жетоны", kGoodsSubtypeId, 2},
    {kTrophyKindId, "Трофеи", kGoodsSubtypeId, 2},
    {kCasketKindId, "Ларцы", kGoodsSubtypeId, 2},
    {kKeyKindId, "Ключи и замки", kGoodsSubtypeId, 2},
    {kSackKindId, "Сумки", kGoodsSubtypeId, 2},
    {kHarnessKindId, "Упряжь", kGoodsSubtypeId, 1},
    {kRuneKindId, "Руны", kGoodsSubtypeId, 2},
    {kSchemeKindId, "Схемы", kGoodsSubtypeId, 2},
    {kCharterKindId, "Грамоты", kGoodsSubtypeId, 2},
    {kCuriosKindId, "Диковины", kGoodsSubtypeId, 2},
    {kOilKindId, "Масла", kGoodsSubtypeId, 2},
    {kEffectKindId, "Эффекты", kGoodsSubtypeId, 2},
    {kSpellKindId, "Заклинания", kGoodsSubtypeId, 2},
    {kTalentKindId, "Таланты", kGoodsSubtypeId, 2},
    {kShellKindId, "Снаряды", kGoodsSubtypeId, 2},
    {kCouponKindId, "Купоны", kGoodsSubtypeId, 2},
    {kBannerKindId, "Знамёна", kGoodsSubtypeId, 2},
    {kFoodKindId, "Провиант", kFoodSubtypeId, 2},
};
constexpr bool extraItemKindIdsDiffer() {
    for (std::size_t i = 0; i < std::size(kExtraItemKinds); ++i) {
        if (kExtraItemKinds[i].id <= static_cast<int>(std::size(kItemKinds))) return false;
        for (std::size_t j = i + 1; j < std::size(kExtraItemKinds); ++j)
            if (kExtraItemKinds[i].id == kExtraItemKinds[j].id) return false;
    }
    return true;
}
static_assert(extraItemKindIdsDiffer(), "every kind has an id of its own");
/// The subtypes' titles (the store's tabs), by kItemKinds position: a subtype holds more kinds
/// than its first one (the weapons' the axe, the wand, the dagger and the staff, the potions' the
/// scroll).
inline constexpr const char* kItemSubtypeTitles[] = {"Оружие", "Нагрудники", "Шлемы", "Зелья и свитки", "Метки"};
static_assert(std::size(kItemSubtypeTitles) == std::size(kItemKinds), "one title per subtype");
/// The store's tabs: the subtypes' "order" (kinds' ids; helmets and potions tie and go by id),
/// their served big pictures (a square of the colour marked with what the tab holds), and the gift
/// subtype that "settings" "giftSubtype" names (no kind of its own).
constexpr int kItemSubtypeOrders[] = {4, 1, 2, 2, 5};
static_assert(std::size(kItemSubtypeOrders) == std::size(kItemKinds), "one order per subtype");
constexpr int kGiftSubtypeId = 6;
/// The subtypes after the gift subtype, ids from kAmuletSubtypeId: title, item type ("itemTypes"
/// id) and the store's order. The amulets go after the helmets; the materials, tools and other
/// goods after the marks, the food last. The item types are three: what is neither a weapon nor
/// armour is of the potions' type.
struct ExtraItemSubtypeSpec {
    int id;
    const char* title;
    int typeId;
    int order;
};
inline constexpr ExtraItemSubtypeSpec kExtraItemSubtypes[] = {{kAmuletSubtypeId, "Обереги и кольца", 2, 3},
                                                              {kMaterialSubtypeId, "Материалы", 3, 7},
                                                              {kToolSubtypeId, "Инструменты", 3, 8},
                                                              {kGoodsSubtypeId, "Разное", 3, 9},
                                                              {kFoodSubtypeId, "Еда", 3, 10}};
/// The store's order of a subtype of kItemKinds or kExtraItemSubtypes; 0 for another.
constexpr int itemSubtypeOrder(int subtypeId) {
    for (const ExtraItemSubtypeSpec& subtype : kExtraItemSubtypes)
        if (subtype.id == subtypeId) return subtype.order;
    return subtypeId >= 1 && subtypeId <= static_cast<int>(std::size(kItemSubtypeOrders))
               ? kItemSubtypeOrders[subtypeId - 1]
               : 0;
}
struct SubtypeColour {
    unsigned char r, g, b;
};
/// By subtype id from 1: kItemKinds' subtypes, the gift subtype, kExtraItemSubtypes.
constexpr SubtypeColour kItemSubtypeColours[] = {
    {200, 70, 70},   {70, 120, 200}, {90, 180, 90},  {200, 160, 40},  {150, 80, 180},
    {230, 110, 170}, {60, 160, 170}, {140, 110, 80}, {110, 120, 130}, {170, 140, 60}, {190, 120, 50}};
static_assert(std::size(kItemSubtypeColours) == kFoodSubtypeId, "a colour per subtype");
inline std::string itemSubtypePicturePath(int subtypeId) {
    return "images/itemSubtypes/" + std::to_string(subtypeId) + ".png";
}
/// The mark items' kind ("settings" "invisMarkItemKind").
constexpr int kMarkItemKindId = 5;
/// The category of a kind id; 0 for an unknown kind.
constexpr int itemKindCategory(int kindId) {
    for (const ExtraItemKindSpec& kind : kExtraItemKinds)
        if (kind.id == kindId) return kind.categoryId;
    return kindId >= 1 && kindId <= static_cast<int>(std::size(kItemKinds)) ? kItemKinds[kindId - 1].categoryId : 0;
}
/// The big picture of an item category ("bigPicture" of "itemCategories", the auction's category
/// buttons), served.
inline std::string itemCategoryPicturePath(int categoryId) {
    return "images/itemCategories/" + std::to_string(categoryId) + ".png";
}

// Templates with a part of their own: the potion, the two-handed weapon, the one with enchant
// slots, the charged one, the one with a lifetime, the one with an effect text and the one sold
// for real money only.
constexpr int kEffectTpl = 12;
constexpr int kTwoHandedItemTpl = 13;
constexpr int kEnchantableTpl = 14;
/// The socketed helmet's "+1" form, made by its item upgrade (EnchantFacts.h kUpgradedHelmetItemTpl).
constexpr int kUpgradedEnchantableTpl = 9170;
constexpr int kChargedTpl = 15;
constexpr int kValidityTpl = 16;
constexpr int kRealPriceTpl = 17;
/// The charged template's "maxCharge", and the charge of the starting bag's item of it.
constexpr int kChargedMaxCharge = 10;
constexpr int kStartCharge = 3;
/// The lifetime template's "validity"; the starting bag's item of it expires this long after the
/// character was made.
constexpr double kValiditySeconds = 86400.0;
constexpr double kStartExpirySeconds = 3600.0;

/// Templates outside the generated ones (ids above every generated template id) for the item
/// card's rows: a priced one whose price is hidden ("hidePrice"), one recommended for a class
/// ("recomendedTrend" kRecommendedTrend), and one whose items bind when worn, which the starting
/// bag holds. "bindOnEquip" is a flag of the item, not of its template: the double sets it on the
/// items it makes of that template (bindsOnEquip).
constexpr int kHiddenPriceTpl = 90010;
constexpr int kRecommendedTpl = 90011;
constexpr int kRecommendedTrend = 2;
constexpr int kBindOnEquipTpl = 90012;
/// Whether the double's items of the template carry "bindOnEquip".
constexpr bool bindsOnEquip(int itemTplId) {
    return itemTplId == kBindOnEquipTpl;
}

/// Settings of the item card: the refund rate of a sale, the factor of a broken item, and the
/// names of the player attributes that make items worthless ("noValueItemsAttr") and lift the
/// class check ("mixTrendAttr"); the double never sets either attribute.
constexpr double kRefundRate = 0.25;
constexpr double kBrokenItemMult = 0.5;
constexpr const char* kNoValueItemsAttr = "noValueItems";
constexpr const char* kMixTrendAttr = "mixTrend";

/// Templates of the item card's disposal, each priced in game money and held once by the
/// starting bag: one that may be destroyed ("canDestruct"), one that may be neither sold nor
/// dropped ("denyDrop").
constexpr int kDestructibleTpl = 90013;
constexpr int kDestructiblePrice = 16;
constexpr int kNoDropTpl = 90014;
constexpr int kNoDropPrice = 22;
/// "repairCost" of every generated wearable, whatever the damage; their "maxDurability".
constexpr int kRepairCost = 7;
constexpr int kWearableMaxDurability = 100;
/// The bag: the starting bag's item of this wearable is worn to half its durability (the repair
/// tab shows it), and a weightless template ("noWeight", not counted against "bagSize") lies in
/// the starting bag once.
constexpr int kDamagedStartTpl = 4;
constexpr int kDamagedStartDurability = kWearableMaxDurability / 2;
constexpr int kNoWeightTpl = 90015;
constexpr int kNoWeightPrice = 3;
/// The "slotMask" values of the generated slot rows, by slot position from 1 (hand, body, head).
constexpr int kWearSlotMasks[] = {2, 1, 8};

}  // namespace qm::devcontent
