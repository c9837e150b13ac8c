#pragma once
// Facts of the generated world that the double also hands out (a new character's starting
// location, kit, money and first quest). The generator writes the tables around them.

#include <string>
#include <string_view>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ProfessionFacts.h"

namespace qm::devcontent {

/// The session languages, in the order of the shard directory.
constexpr const char* kLanguages[] = {"en", "de", "ru", "ja", "ko"};

constexpr int kStartAreaId = 1;
static_assert(kFarmAreaId == kStartAreaId, "the farm's points stand in the first location");
/// The locations of the generated world (ids 1 to this); larger worlds have more.
constexpr int kAreaCount = 4;
constexpr int kFirstQuestId = 1;
constexpr int kMaxHp = 100;
/// Amounts of game money ("1") and real money ("2").
constexpr int kStartGameMoney = 1000;
constexpr int kStartRealMoney = 10;

/// The starting kit: item template ids worn in slots 1, 2, ... (the "slots" masks: the jacket
/// on the body, the sword in the right hand).
constexpr int kStartKit[] = {2, 1, 9135};
/// The "slotMask" value of the tool slot, in which the kit's skinning knife is worn (the kit's
/// other items are worn in the slot of their position from 1).
constexpr int kSlotTool = 16;
/// The hero's paper-doll slots beside the generated ones, with their "slotMask" values.
struct HeroSlotFacts {
    const char* name;
    int mask;
};
constexpr HeroSlotFacts kHeroSlotFacts[] = {
    {"leftHand", 4},        {"ring1", 1 << 5},      {"ring2", 1 << 6},      {"bag1", 1 << 7},
    {"mech", 1 << 8},       {"bag2", 1 << 9},       {"morok1", 1 << 10},    {"belt1", 1 << 11},
    {"morok2", 1 << 12},    {"belt2", 1 << 13},     {"ear1", 1 << 14},      {"ear2", 1 << 15},
    {"brace", 1 << 16},     {"boot", 1 << 17},      {"glove", 1 << 18},     {"shoulder", 1 << 19},
    {"regal1", 1 << 20},    {"accessory", 1 << 21}, {"trousers", 1 << 22},  {"amulet", 1 << 23},
    {"neck", 1 << 24},      {"regal2", 1 << 25},
};
/// The class ("trends" id 1, "Воин") of every character; the fight screen shows its spells bars
/// only to a player with a class.
constexpr int kStartTrend = 1;
// The generated two-handed weapon (kTwoHandedItemTpl) draws "files/items/<id>_w.png".

/// The starting character's one timed buff: record id, item template (a buff item with a
/// picture, above every generated template id) and its time, counted from entering the world.
constexpr int kStartBuffId = 1;
constexpr int kStartBuffItemTpl = 90000;
constexpr double kStartBuffSeconds = 3600.0;
/// The price in game money of removing a buff of the template ("dropPrice"); 0: not removable.
constexpr int kStartBuffDropPrice = 5;
constexpr int buffDropPrice(int itemTplId) {
    return itemTplId == kStartBuffItemTpl ? kStartBuffDropPrice : 0;
}

/// The belts' capacities, handed out as the skills "beltSize" and "moroksBeltSize".
constexpr int kBeltSize = 20;
constexpr int kMoroksBeltSize = 10;

/// The stacks a new character carries on the belt ("belt"), as items of their own beside the
/// bag's one of each template; their weights fit "beltSize".
struct BeltStack {
    int itemTplId;
    int count;
};
constexpr BeltStack kStartBelt[] = {{kPotionItemTpl, 3}, {kSecondPotionItemTpl, 2}};

// ---- teleports ----
/// The teleport item ("Свиток перемещения", settings field 26): a stacked template sold for real
/// money, outside the starting kit. Holding it lets a tired or overloaded character jump a link
/// at the price of the cheapest route. No template blocks teleports (settings field 36 is empty);
/// teleports are open from kMinTeleportLevel (settings field 20).
constexpr int kTeleportItemTpl = 90001;
constexpr int kTeleportItemPrice = 5;
constexpr int kMinTeleportLevel = 1;
constexpr int kNoTeleportItemTpls[] = {0};  // 0 ends the list
/// The friends list holds at most kFriendListMaxSize players ("settings" "friendListMaxSize"); a
/// clan's page is kClanInfoUri on the game site with the clan's title ("clanInfoURI"); parties are
/// made and searched from kPartyMinLevel ("partySettings" "minLevel"), above a new character's level.
constexpr int kFriendListMaxSize = 20;
constexpr const char* kClanInfoUri = "clan.php?title=%s";
constexpr int kPartyMinLevel = 5;
/// The farm's items, stacked templates outside the generated ones: the seed ("farmSeeds"
/// "itemTplId"), of which a new character carries kFarmSeedStartCount units in the bag, and the
/// improvement ("farmImproves" "itemTplId"), which the shop sells for kFarmImprovePrice game money
/// (the price its buy button shows).
constexpr int kFarmSeedItemTpl = 90003;
static_assert(kFarmSeedItemTpl == kChamomileSeedItemTpl, "the potion takes the farm's seed");
static_assert(kFarmSeedItemTpl != kFarmSeedResourceTpl, "a seed is not its harvest");
constexpr int kFarmSeedStartCount = 3;
constexpr int kFarmImproveItemTpl = 90004;
constexpr int kFarmImprovePrice = 30;
/// The fair token ("Жетон ярмарки"): a stacked template outside the generated ones, the store
/// currency of badge kFairBadgeId ("badges" "itemTplId"). Offers paid in it take their price times
/// the count in units of it from the bag.
constexpr int kFairTokenItemTpl = 90030;
constexpr const char* kFairTokenTitle = "Жетон ярмарки";
constexpr int kFairBadgeId = 1;
/// The badge's served icons beside amounts ("pictureMobile") and on price rows ("pictureBigMobile").
constexpr const char* kFairBadgePicture = "images/badges/1.png";
constexpr const char* kFairBadgeBigPicture = "images/badges/1_big.png";
/// The global store's own goods, templates outside the generated ones (so that no auction search
/// of a generated template meets them): sold one at a time, for crystals, as the best deal, at a
/// discount, from level 5 and for fair tokens.
struct StoreGoodFacts {
    int itemTplId;
    const char* title;
    int kindId;  // "itemKinds" id (ItemFacts.h)
    int level;
    int quality;
    bool stacked;
    int trend = 1;
    int recomendedTrend = 0;
};
constexpr StoreGoodFacts kStoreGoods[] = {
    {90031, "Шлем новобранца", 3, 1, 1, false},
    {90032, "Кристальный венец", 3, 3, 2, false},
    {90033, "Свиток торговца", kScrollKindId, 1, 1, true},
    {90034, "Настой шиповника", kElixirKindId, 1, 1, true},
    {90035, "Эликсир мастера", kElixirKindId, 5, 2, true},
    {90037, "Ярмарочный клинок", 1, 2, 1, false},
    // The store's class and level range: a staff of no class (level 0) recommended to the second
    // class, a crown of the second class at the level cap.
    {91300, "Посох странника", kStaffKindId, 0, 1, false, 0, 2},
    {91301, "Венец старейшины", 3, 10, 2, false, 2, 0},
    // The provisions of the store's section "Еда" (kFoods).
    {92600, "Краюха хлеба", kFoodKindId, 1, 1, true},
    {92601, "Вяленая оленина", kFoodKindId, 1, 1, true},
    {92602, "Рыбный пирог", kFoodKindId, 1, 1, true},
};
/// The provisions: a unit eaten outside a fight restores `hp` health (up to the full bar). The
/// character eats one with "useItem", or the double feeds it from the bag after a fight that left
/// it hurt when the template is in its auto-use set: the auto-use group the settings name as
/// "foodAutoUseGroupId".
struct FoodFacts {
    int itemTplId;
    int hp;
    int price;  // game money, at the global store
};
constexpr int kFoodAutoUseGroupId = 2;
static_assert(kFoodAutoUseGroupId != kPotionAutoUseGroupId, "food is a group of its own");
constexpr FoodFacts kFoods[] = {{92600, 15, 3}, {92601, 35, 7}, {92602, 70, 12}};
constexpr const FoodFacts* foodFacts(int itemTplId) {
    for (const FoodFacts& food : kFoods)
        if (food.itemTplId == itemTplId) return &food;
    return nullptr;
}
/// True when holding an item of the template blocks teleports.
constexpr bool blocksTeleport(int itemTplId) {
    for (int tpl : kNoTeleportItemTpls)
        if (tpl != 0 && tpl == itemTplId) return true;
    return false;
}
/// The served pictures of the NPCs ("picture": two colours, left and right halves, so that a
/// mirrored picture shows; the faction NPCs keep their figures, whose right halves are the
/// faction colour inverted) and of the locations ("pictureMapMobile").
struct PictureColour {
    unsigned char r, g, b;
};
constexpr PictureColour kNpcPictureLeft = {200, 60, 60};
constexpr PictureColour kNpcPictureRight = {60, 90, 210};
constexpr PictureColour figureRightHalf(PictureColour left) {
    return {static_cast<unsigned char>(255 - left.r), static_cast<unsigned char>(255 - left.g),
            static_cast<unsigned char>(255 - left.b)};
}
inline std::string npcPicturePath(int npcId) {
    return "images/npcs/" + std::to_string(npcId) + ".png";
}
inline std::string areaPicturePath(int areaId) {
    return "images/areas/" + std::to_string(areaId) + ".png";
}
// ---- the backpack and its boost ----
/// The "bagSize" attribute of a new character (the double's --bag_size changes it).
constexpr int kDefaultBagSize = 30;
/// The usable boost item named by "settings" field 68 ("bagBoostItemTplId", above every generated
/// template id): a use adds kBagBoostSize to "bagSize" for kBagBoostSeconds. The starting bag holds
/// one; the global store sells it for real money (an entry of kShopOffers).
constexpr int kBagBoostItemTpl = 90002;
constexpr int kBagBoostSize = 30;
constexpr double kBagBoostSeconds = 3600.0;
constexpr int kBagBoostPrice = 3;
/// A template that takes no room of "bagSize" ("noWeight"): the feather and the dragon's items.
constexpr bool weightlessItemTpl(int itemTplId) {
    return itemTplId == kNoWeightTpl || dragonWeightlessTpl(itemTplId);
}

/// The hunter's mark ("Метка охотника"): the one template of the item kind named by "settings"
/// "invisMarkItemKind" (a kind of its own, "Метки", after the generated kinds). The starting bag
/// holds one that expires kMarkItemLifetime seconds after the character's creation; the world
/// map's pursuit page counts it down.
constexpr int kMarkItemTpl = 90020;
constexpr const char* kMarkItemTitle = "Метка охотника";
constexpr double kMarkItemLifetime = 7200.0;
/// The pursuit help page ("urls" "pursuit", relative to the game site).
constexpr const char* kPursuitHelpUrl = "/help/pursuit.html";

/// The clan founder's charter ("Грамота основателя"): the document founding a clan takes from the
/// bag ("clanSettings" "registerItems"); in no starting kit, the global store sells it for game
/// money (kShopOffers entry kClanCharterOfferId).
constexpr int kClanCharterItemTpl = 90040;
constexpr const char* kClanCharterItemTitle = "Грамота основателя";
constexpr int kClanCharterPrice = 50;
constexpr int kClanCharterOfferId = 15;
/// The fair's offer: the event task's reward at NPC 3 (kShopOffers entry kFairOfferId).
constexpr int kFairOfferId = 24;

/// The chat picture ("chatPictures" code) behind the discount badge of discounted offers.
constexpr const char* kDiscountPictureCode = "storeDiscount";
constexpr const char* kDiscountPicturePath = "images/store/discount.png";

/// The far armourer ("Оружейник Ратибор", kNpcs of the quest facts): his shop stands in the
/// third location for Sadar players and in the fourth for the others, and is the only one that
/// sells the blade oil (kFarShopOfferId).
constexpr int kFarShopNpcId = 4;
constexpr int kFarShopSadarAreaId = 3;
constexpr int kFarShopValorAreaId = 4;
constexpr int kFarShopItemTpl = 92100;
constexpr const char* kFarShopItemTitle = "Оружейное масло";
constexpr int kFarShopItemPrice = 40;

/// The shop ("npcItems"): offer id N (from 1) sells kShopOffers[N - 1].itemTplId at its price, in
/// game ("1") or real ("2") money, or, with a "badge", in units of that badge's template. Larger
/// worlds repeat the prices; the double sells these. "single": one unit per purchase;
/// "condBestDeal": the function name of the best-deal expression (empty: none); "minLevel" (0:
/// none) becomes "condBuy" as the level expression, and the double refuses it below that level.
constexpr int kShopNpcId = 2;
/// The merchant of the first location ("Торговка Ирма", kNpcs of the quest facts): her store is
/// not the global one; the double answers its content with a key per offer.
constexpr int kMerchantNpcId = 5;
struct ShopOffer {
    int itemTplId;
    int price;
    int moneyType;
    int npcId = kShopNpcId;
    bool single = false;
    int badge = 0;
    const char* condBestDeal = "";
    int discount = 0;
    const char* discountBgIcon = "";
    int minLevel = 0;
};
constexpr ShopOffer kShopOffers[] = {{1, 10, 1},
                                     {2, 12, 1},
                                     {3, 8, 1},
                                     {4, 60, 1},
                                     {5, 20, 2},
                                     {kTeleportItemTpl, kTeleportItemPrice, 2},
                                     {kBagBoostItemTpl, kBagBoostPrice, 2},
                                     {kFarmImproveItemTpl, kFarmImprovePrice, 1},
                                     // The global store's special offers (the constants below).
                                     {kStoreGoods[0].itemTplId, 50, 1, kShopNpcId, true},
                                     {kStoreGoods[1].itemTplId, 4, 2},
                                     {kStoreGoods[2].itemTplId, 15, 1, kShopNpcId, false, 0, "cond.ctrue"},
                                     {kStoreGoods[3].itemTplId, 5, 1, kShopNpcId, false, 0, "", 15,
                                      kDiscountPictureCode},
                                     {kStoreGoods[4].itemTplId, 25, 1, kShopNpcId, false, 0, "", 0, "", 5},
                                     {kStoreGoods[5].itemTplId, 5, 0, kShopNpcId, false, kFairBadgeId},
                                     {kClanCharterItemTpl, kClanCharterPrice, 1},
                                     // The merchant's offers (kMerchantShopOffers): helmets and potions.
                                     {3, 11, 1, kMerchantNpcId},
                                     {6, 55, 1, kMerchantNpcId},
                                     {9, 7, 2, kMerchantNpcId},
                                     {10, 6, 1, kMerchantNpcId},
                                     {11, 13, 1, kMerchantNpcId},
                                     {12, 30, 1, kMerchantNpcId, false, 0, "", 0, "", 5},
                                     // The global store's staff and crown (kStoreGoods 6 and 7).
                                     {kStoreGoods[6].itemTplId, 8, 1},
                                     {kStoreGoods[7].itemTplId, 90, 1},
                                     // The fair's offer at NPC 3 (kFairOfferId), two per character.
                                     {5, 15, 1, 3},
                                     // The crafting ingredient and the farm's seed.
                                     {kIngotItemTpl, kIngotPrice, 1},
                                     {kFarmSeedItemTpl, 2, 1},
                                     // The dragon's mastery: a unit bought is a point of "dragonExp".
                                     {kDragonMasteryItemTpl, kDragonMasteryPrice, 1},
                                     // The far armourer's blade oil (kFarShopOfferId).
                                     {kFarShopItemTpl, kFarShopItemPrice, 1, kFarShopNpcId},
                                     // The backstab assault's item (AreaFightFacts.h kBackstabItemTpl).
                                     {92401, 20, 1},
                                     // The battle-master's arrows (QueueFacts.h kArrowItems).
                                     {93111, 6, 1},
                                     {93112, 7, 1},
                                     {93113, 9, 1},
                                     // The collections' parts (CollectionFacts.h, kCollectionOfferIds).
                                     {kCopperCoinItemTpl, kCopperCoinPrice, 1},
                                     {kSilverCoinItemTpl, kSilverCoinPrice, 1},
                                     {kSealItemTpl, kSealPrice, 1},
                                     // The unique item (NoticeFacts.h kUniqueItemTpl).
                                     {kUniqueItemTpl, kUniqueItemPrice, 1},
                                     // The action scrolls (NoticeFacts.h kActionScrolls).
                                     {kActionScrolls[0].itemTplId, kActionScrolls[0].offerPrice, 1},
                                     {kActionScrolls[1].itemTplId, kActionScrolls[1].offerPrice, 1},
                                     // The ship builder's planks and canvas (SeaFacts.h kShipPlankOfferId).
                                     {94601, 20, 1},
                                     {94602, 30, 1},
                                     // The bank's bonus collection's missing part (kBankPartOfferId).
                                     {kTreasuryLockItemTpl, kTreasuryLockPrice, 1},
                                     // The sea battle's real shells (SeaFacts.h checks them).
                                     {92320, 15, 1},
                                     {92321, 3, 2},
                                     // The NPC action's buy offer (kNpcActionOfferId), 3.00 reals.
                                     {12, 300, 2},
                                     // The special effects (EffectFacts.h): stamina in coins, luck in
                                     // fair tokens (kEffectOfferIds).
                                     {kStaminaEffectItemTpl, kStaminaEffectPrice, 1},
                                     {kLuckEffectItemTpl, kLuckEffectPrice, 2, kShopNpcId, false, kFairBadgeId},
                                     // The rubies (EnchantFacts.h): the crafted one, and the locked
                                     // one from a level out of reach (kEnchantOfferIds).
                                     {kCraftedRubyItemTpl, kCraftedRubyPrice, 1},
                                     {kLockedRubyItemTpl, kLockedRubyPrice, 1, kShopNpcId, false, 0, "", 0, "",
                                      kLockedRubyMinLevel},
                                     // The ship buffs' fair wind and, from level 10, storm wind
                                     // (DockFacts.h kShipFairWindOfferId).
                                     {96311, 50, 1},
                                     {96312, 5, 2, kShopNpcId, false, 0, "", 0, "", 10},
                                     // The provisions (kFoods, kFoodOfferIds).
                                     {92600, 3, 1},
                                     {92601, 7, 1},
                                     {92602, 12, 1}};
/// The NPC action's buy offer at the global store (BonusFacts.h kNpcActionId).
constexpr int kNpcActionOfferId = 44;
/// The special effects' offers (stamina, luck) and the rubies' (crafted, locked).
constexpr int kEffectOfferIds[] = {45, 46};
constexpr int kEnchantOfferIds[] = {47, 48};
static_assert(kShopOffers[kEffectOfferIds[0] - 1].itemTplId == kStaminaEffectItemTpl &&
                  kShopOffers[kEffectOfferIds[1] - 1].badge == kFairBadgeId &&
                  kShopOffers[kEnchantOfferIds[1] - 1].minLevel == kLockedRubyMinLevel,
              "the effects' and rubies' offers");
static_assert(kShopOffers[kNpcActionOfferId - 1].moneyType == 2 && kShopOffers[kNpcActionOfferId - 1].price == 300,
              "the NPC action's offer");
/// The provisions' offers, in kFoods' order and at their prices.
constexpr int kFoodOfferIds[] = {51, 52, 53};
constexpr bool foodOffersMatch() {
    for (std::size_t i = 0; i < std::size(kFoods); ++i) {
        const ShopOffer& offer = kShopOffers[kFoodOfferIds[i] - 1];
        if (offer.itemTplId != kFoods[i].itemTplId || offer.price != kFoods[i].price || offer.moneyType != 1 ||
            offer.npcId != kShopNpcId)
            return false;
        bool listed = false;
        for (const StoreGoodFacts& good : kStoreGoods)
            listed = listed || (good.itemTplId == kFoods[i].itemTplId && good.kindId == kFoodKindId && good.stacked);
        if (!listed) return false;
    }
    return std::size(kFoodOfferIds) == std::size(kFoods);
}
static_assert(foodOffersMatch(), "the provisions' offers and goods");
constexpr int kBackstabOfferId = 29;
/// The arrows' offers at the global store, in kArrowItems' order (QueueFacts.h checks them).
constexpr int kArrowOfferIds[] = {30, 31, 32};
/// The collections' offers: the two coins (in the coins' group) and the seal (without a group).
constexpr int kCopperCoinOfferId = 33;
constexpr int kSilverCoinOfferId = 34;
constexpr int kSealOfferId = 35;
static_assert(kShopOffers[kCopperCoinOfferId - 1].itemTplId == kCopperCoinItemTpl &&
                  kShopOffers[kSilverCoinOfferId - 1].itemTplId == kSilverCoinItemTpl &&
                  kShopOffers[kSealOfferId - 1].itemTplId == kSealItemTpl,
              "the collections' offers");
/// The unique item's offer at the global store (NoticeFacts.h checks it).
constexpr int kUniqueItemOfferId = 36;
static_assert(kShopOffers[kUniqueItemOfferId - 1].itemTplId == kUniqueItemTpl &&
                  kShopOffers[kUniqueItemOfferId - 1].price == kUniqueItemPrice &&
                  kShopOffers[kUniqueItemOfferId - 1].moneyType == 1,
              "the unique item's offer");
/// The action scrolls' offers, in kActionScrolls' order.
constexpr int kActionScrollOfferIds[] = {37, 38};
static_assert(kShopOffers[kActionScrollOfferIds[0] - 1].itemTplId == kActionScrollATpl &&
                  kShopOffers[kActionScrollOfferIds[1] - 1].itemTplId == kActionScrollBTpl,
              "the action scrolls' offers");
/// The bonus collection's part at the global store (CollectionFacts.h kTreasuryLockItemTpl).
constexpr int kBankPartOfferId = 41;
static_assert(kShopOffers[kBankPartOfferId - 1].itemTplId == kTreasuryLockItemTpl, "the bank part's offer");
/// The real shells' offers: grape shot for game money, fire shot for real money.
constexpr int kSeaGrapeShotOfferId = 42;
constexpr int kSeaFireShotOfferId = 43;
constexpr int kIngotOfferId = 25;
constexpr int kFarmSeedOfferId = 26;
static_assert(kShopOffers[kClanCharterOfferId - 1].itemTplId == kClanCharterItemTpl, "the charter's offer");
static_assert(kShopOffers[kFairOfferId - 1].npcId == 3, "the fair's offer");
/// The special offers' ids (their entries' positions from 1): sold one at a time, for real
/// money, the best deal for everyone, at a discount, from level 5, and for fair tokens.
constexpr int kSingleShopOfferId = 9;
constexpr int kRealShopOfferId = 10;
constexpr int kBestDealShopOfferId = 11;
constexpr int kDiscountShopOfferId = 12;
constexpr int kMinLevelShopOfferId = 13;
constexpr int kBadgeShopOfferId = 14;
constexpr int kDragonMasteryOfferId = 27;
constexpr int kFarShopOfferId = 28;
static_assert(kShopOffers[kFarShopOfferId - 1].itemTplId == kFarShopItemTpl &&
                  kShopOffers[kFarShopOfferId - 1].npcId == kFarShopNpcId,
              "the far armourer's offer");
static_assert(kShopOffers[kSingleShopOfferId - 1].single && kShopOffers[kRealShopOfferId - 1].moneyType == 2 &&
                  kShopOffers[kBestDealShopOfferId - 1].condBestDeal[0] != '\0' &&
                  kShopOffers[kDiscountShopOfferId - 1].discount == 15 &&
                  kShopOffers[kMinLevelShopOfferId - 1].minLevel == 5 &&
                  kShopOffers[kBadgeShopOfferId - 1].badge == kFairBadgeId &&
                  kShopOffers[kDragonMasteryOfferId - 1].itemTplId == kDragonMasteryItemTpl,
              "the special offers' constants name their entries");

/// The merchant's offers (their ids): two helmets and a crown of subtype 3, three potions of
/// subtype 4; kMerchantLevelOfferId is sold from level 5 on.
constexpr int kMerchantShopOffers[] = {16, 17, 18, 19, 20, 21};
constexpr int kMerchantLevelOfferId = 21;
constexpr int kMerchantOfferCount = 6;
/// The global store's offers of the staff (level 0) and the crown (level 10).
constexpr int kStaffShopOfferId = 22;
constexpr int kCrownShopOfferId = 23;
static_assert(kShopOffers[kMerchantShopOffers[0] - 1].npcId == kMerchantNpcId &&
                  kShopOffers[kMerchantShopOffers[5] - 1].npcId == kMerchantNpcId &&
                  kShopOffers[kMerchantLevelOfferId - 1].minLevel == 5,
              "the merchant's offers are the last entries");

/// The item template a badge's units are (the "badges" record's "itemTplId"); 0 for no badge.
constexpr int badgeItemTpl(int badgeId) {
    return badgeId == kFairBadgeId ? kFairTokenItemTpl : 0;
}

/// Named extra sets of bag items for new characters (the double's --kit=SET, repeatable): a set
/// name and its stacks, each one item of the template with that many units in the bag.
struct KitStack {
    int itemTplId;
    int count;
};
struct KitSet {
    const char* name;
    KitStack stacks[8];  // itemTplId 0 ends a set
};
constexpr KitSet kKitSets[] = {
    {"store", {{kFairTokenItemTpl, 20}}},
    {"book", {{9140, 1}}},  // one fire rune (SpellBookFacts.h: kFireRuneItemTpl)
    // One creation of the potion (its herbs and a seed beside the starting ones), two of the
    // blade's five ingots and the elixir's scheme: three new cells, so the bag keeps its size.
    {"crafting", {{kHerbItemTpl, 2}, {kFarmSeedItemTpl, 1}, {kIngotItemTpl, 2}, {kElixirSchemeTpl, 1}}},
    // A silver coin and a seal: the old coins collection lacks a copper coin and a seal.
    {"collections", {{kSilverCoinItemTpl, 1}, {kSealItemTpl, 1}}},
    // The mine's pick, an intact net and a broken one (durabilities: kFarmingKitDurabilities),
    // and two sowings of the garden's seed.
    {kFarmingKitName,
     {{kMinerPickItemTpl, 1}, {kFlaxNetItemTpl, 1}, {kHempNetItemTpl, 1}, {kGardenSeedItemTpl, 2}}},
    // The bank: the discount collection whole, the bonus collection without its lock.
    {"bank", {{kDiscountCouponItemTpl, 1}, {kBankSealItemTpl, 1}, {kTreasuryKeyItemTpl, 1}}},
    // The curses: two casts of curse 1, one of curse 2 and a machinoid (CurseFacts.h).
    {"curse", {{kWeaknessScrollItemTpl, 2}, {kSlownessScrollItemTpl, 1}, {kMachinoidItemTpl, 1}}},
    // A stamina effect to use at once (EffectFacts.h).
    {"effects", {{kStaminaEffectItemTpl, 1}}},
    // Three clan standards for the clan attacks of --clan_war (ClanFacts.h kWarStandardItemTpl).
    {"clanwar", {{92410, 3}}},
    // The shipyard: the ship buff sold nowhere and a hull plating the sloops take (DockFacts.h
    // kShipTarItemTpl, kShipHullPlatingItemTpl).
    {"shipyard", {{96313, 1}, {96401, 1}}},
    // The enchant window's metas and the helmet upgrade's ore (EnchantFacts.h).
    {kEnchantKitName,
     {{kStrengthRubyItemTpl, 2}, {kWisdomTopazItemTpl, 1}, {kGreatRubyItemTpl, 1}, {kUpgradeOreItemTpl, 2}}},
};
/// The set of this name, or null.
constexpr const KitSet* kitSet(std::string_view name) {
    for (const KitSet& set : kKitSets)
        if (name == set.name) return &set;
    return nullptr;
}
/// The offer of the farm's improvement item: its price and money type are what improving costs.
constexpr const ShopOffer* farmImproveOffer() {
    for (const ShopOffer& offer : kShopOffers)
        if (offer.itemTplId == kFarmImproveItemTpl) return &offer;
    return nullptr;
}
/// Every offer belongs to the one offer group ("npcItemGroups"); a character buys at most
/// "maxCnt" units of its offers.
constexpr int kShopGroupId = 1;
constexpr int kShopGroupMaxCnt = 1000;
/// One offer is "hidden" in a second group of its own with a small "maxCnt": the auction's
/// search shows it with the purchases left.
constexpr int kLimitedShopOfferId = 3;
constexpr int kLimitedShopGroupId = 2;
constexpr int kLimitedShopGroupMaxCnt = 3;
/// The fair's offer in a group of its own.
constexpr int kFairShopGroupId = 3;
constexpr int kFairShopGroupMaxCnt = 2;
/// The offer group of an offer id.
constexpr int shopOfferGroup(int offerId) {
    if (offerId == kCopperCoinOfferId || offerId == kSilverCoinOfferId) return kCoinGroupId;
    if (offerId == kSealOfferId) return 0;  // no group, no limit
    return offerId == kLimitedShopOfferId ? kLimitedShopGroupId
           : offerId == kFairOfferId      ? kFairShopGroupId
                                          : kShopGroupId;
}
constexpr int shopOfferGroupMaxCnt(int offerId) {
    if (offerId == kCopperCoinOfferId || offerId == kSilverCoinOfferId) return kCoinGroupMaxCnt;
    return offerId == kLimitedShopOfferId ? kLimitedShopGroupMaxCnt
           : offerId == kFairOfferId      ? kFairShopGroupMaxCnt
                                          : kShopGroupMaxCnt;
}

/// The faction codes of "kinds" and of the "enum" group "kind", by kind value (1 and 2).
constexpr const char* kFactionCodes[] = {"sadar", "valor"};

/// The big pictures ("bigIcon") of ranks 1 and 2 (rank 3 has none) and of titles 1 to 3, served
/// beside the location pictures: a square of the colour marked with a shield (a rank) or a crown
/// (a title).
struct RankPicture {
    const char* path;
    unsigned char r, g, b;
};
constexpr RankPicture kRankPictures[] = {{"files/rank_1.png", 150, 120, 230},
                                         {"files/rank_2.png", 110, 80, 210}};
constexpr RankPicture kTitlePictures[] = {{"files/title_1.png", 240, 150, 40},
                                          {"files/title_2.png", 230, 110, 30},
                                          {"files/title_3.png", 220, 70, 20}};

/// The faction figures: "kinds" record K (1 and 2) names NPC kFactionNpcs[K - 1].npcId, whose
/// "picture" is a standing figure in the faction's colour, served beside the rank pictures (read
/// when shown, not listed).
struct FactionNpc {
    int npcId;
    const char* picture;
    unsigned char r, g, b;
};
constexpr FactionNpc kFactionNpcs[] = {{1, "files/npcs/figure_1.png", 70, 110, 190},
                                       {3, "files/npcs/figure_3.png", 190, 60, 50}};

/// The area links ("areaLinks") that move a character: the locations stand in a ring linked both
/// ways (link 2k - 1 leads from location k to the next, link 2k back), then come one link per
/// NPC of the first location (no destination), then one link from the first location across the
/// ring, a tiring second way across it and the first location's store (no destination). "cost"
/// is the price of jumping the link, "agilAmount" the vigour a walk takes.
struct AreaLinkFacts {
    int id = 0;
    int fromId = 0;
    int toId = 0;
    int cost = 0;
    int agilAmount = 0;
};
constexpr int kAreaLinkCost = 20;
/// Vigour: the "maxAgil" skill, the "agilCostMult" attribute (percent) and the seconds an empty
/// gauge takes to fill. A walk costs agilCostMult x the link's "agilAmount" / 100.
constexpr int kMaxVigour = 100;
constexpr int kVigourCostMult = 100;
constexpr int kVigourFillSeconds = 600;
/// The walk from the first location to the second tires a little.
constexpr int kFirstLinkAgilAmount = 10;
constexpr int kNpcLinkCount = 3;
/// The location the link across the ring leads to.
constexpr int kCrossLinkToArea = 3;
constexpr int crossLinkId(int areaCount) {
    return 2 * areaCount + kNpcLinkCount + 1;
}
/// A second way from the first location to the third that always tires more than the gauge
/// holds, and a store building of the first location (no destination).
constexpr int kTiringLinkAgilAmount = 150;
constexpr int tiringLinkId(int areaCount) {
    return crossLinkId(areaCount) + 1;
}
constexpr int storeLinkId(int areaCount) {
    return crossLinkId(areaCount) + 2;
}
/// Two more ways from the first location: one to the second that shows the confirmation
/// window of kLinkConfirmationId ("areaLinkConfirmations", the quest NPC's words), one to the
/// fourth that asks with its "confirmText".
constexpr int kLinkConfirmationId = 1;
constexpr int kConfirmedLinkToArea = 2;
constexpr int kAskingLinkToArea = 4;
constexpr int confirmedLinkId(int areaCount) {
    return storeLinkId(areaCount) + 1;
}
constexpr int askingLinkId(int areaCount) {
    return storeLinkId(areaCount) + 2;
}
// ---- the yard, the items lying on the first location, the free walk and the mill ----
/// Links of the first location after its store: "Во двор" opens the yard (sub-location
/// kYardSubAreaId), whose keeper has a link of its own inside it; one opens the list of the items
/// lying there; a free walk leads to the second location (cost 0: no teleport is offered for
/// it). The mill, a fifth location (id areaCount + 1) outside the ring, is linked both ways with
/// the first location like a ring step.
constexpr int kYardSubAreaId = 1;
constexpr int yardLinkId(int areaCount) {
    return storeLinkId(areaCount) + 3;
}
constexpr int yardKeeperLinkId(int areaCount) {
    return storeLinkId(areaCount) + 4;
}
constexpr int areaItemsLinkId(int areaCount) {
    return storeLinkId(areaCount) + 5;
}
constexpr int freeWalkLinkId(int areaCount) {
    return storeLinkId(areaCount) + 6;
}
constexpr int millLinkId(int areaCount) {
    return storeLinkId(areaCount) + 7;
}
constexpr int millBackLinkId(int areaCount) {
    return storeLinkId(areaCount) + 8;
}
constexpr int millAreaId(int areaCount = kAreaCount) {
    return areaCount + 1;
}
/// The walk of these links (id 0 for another link).
constexpr AreaLinkFacts yardAndMillLinkFacts(int linkId, int areaCount) {
    if (linkId == yardLinkId(areaCount) || linkId == yardKeeperLinkId(areaCount) ||
        linkId == areaItemsLinkId(areaCount))
        return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == freeWalkLinkId(areaCount)) return {linkId, kStartAreaId, 2, 0, 0};
    if (linkId == millLinkId(areaCount))
        return {linkId, kStartAreaId, millAreaId(areaCount), kAreaLinkCost, 0};
    if (linkId == millBackLinkId(areaCount))
        return {linkId, millAreaId(areaCount), kStartAreaId, kAreaLinkCost, 0};
    return {};
}

// ---- the houses' links of the first location ----
/// After the mill's way back: one link per house standing in the first location (houses 1 to 3:
/// the tavern room, the store room, the clan's main house; no destination, each opens its chest),
/// then the paid way that a bought tavern room offers (to the second location, for reals).
constexpr int kHouseLinkCount = 3;
constexpr int kBoughtRoomLinkCost = 200;
constexpr int houseLinkId(int houseId, int areaCount) {
    return millBackLinkId(areaCount) + houseId;
}
constexpr int boughtRoomLinkId(int areaCount) {
    return millBackLinkId(areaCount) + kHouseLinkCount + 1;
}
/// The house a link opens (0 for another link).
constexpr int linkHouseId(int linkId, int areaCount) {
    return linkId > millBackLinkId(areaCount) && linkId <= millBackLinkId(areaCount) + kHouseLinkCount
               ? linkId - millBackLinkId(areaCount)
               : 0;
}
constexpr AreaLinkFacts houseLinkFacts(int linkId, int areaCount) {
    if (linkHouseId(linkId, areaCount) != 0) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == boughtRoomLinkId(areaCount)) return {linkId, kStartAreaId, 2, kBoughtRoomLinkCost, 0};
    return {};
}

/// The merchant's link of the first location: the last link id.
constexpr int merchantLinkId(int areaCount) {
    return boughtRoomLinkId(areaCount) + 1;
}

/// The first location's way to the sea battle location ("Морской бой", the id after the sea
/// location): the last link id.
constexpr int seaBattleLinkId(int areaCount) {
    return merchantLinkId(areaCount) + 1;
}
/// The first location's way to the fire raid ("Огненный рейд", the id after the sea battle): the
/// last link id.
constexpr int seaRaidLinkId(int areaCount) {
    return seaBattleLinkId(areaCount) + 1;
}

/// The port "Гавань" (the id after the fire raid), where the clan docks build and upgrade
/// ships: the first location's way there and the port's way back.
constexpr int portAreaId(int areaCount = kAreaCount) {
    return millAreaId(areaCount) + 4;
}
constexpr int portLinkId(int areaCount) {
    return seaRaidLinkId(areaCount) + 1;
}
constexpr int portBackLinkId(int areaCount) {
    return seaRaidLinkId(areaCount) + 2;
}
/// The first location's button to the clan money exchanger (no destination).
constexpr int clanExchangerLinkId(int areaCount) {
    return portBackLinkId(areaCount) + 1;
}
/// The first location's mini-game links, the last link ids: "Сад загадок" opens the garden
/// mini-game (no walk), "Игральный стол" seats the character at the dice table (no walk).
constexpr int miniGameLinkId(int areaCount) {
    return clanExchangerLinkId(areaCount) + 1;
}
constexpr int diceTableLinkId(int areaCount) {
    return clanExchangerLinkId(areaCount) + 2;
}
/// The first location's button to the dress room "Цирюльня" (no destination).
constexpr int dressRoomLinkId(int areaCount) {
    return diceTableLinkId(areaCount) + 1;
}
constexpr const char* kDressRoomLinkTitle = "Цирюльня";
constexpr int kDressRoomButtonX = 40, kDressRoomButtonY = 300;
/// The port's "Верфь" button: opens the clan shipyard (no destination).
constexpr int seaDockLinkId(int areaCount) {
    return dressRoomLinkId(areaCount) + 1;
}
/// The first location's button to the class selection "Зал классов" (no destination): the last
/// link id.
constexpr int classSelectionLinkId(int areaCount) {
    return seaDockLinkId(areaCount) + 1;
}
constexpr const char* kClassSelectionLinkTitle = "Зал классов";
constexpr int kClassSelectionButtonX = 40, kClassSelectionButtonY = 200;

/// The ancient capital "Древняя столица" (the id after the port), a battleground location: the
/// first location's way there, the capital's way back, and the capital's figures of the players
/// of the other team (no destination; the slots of CapitalFacts.h).
constexpr int capitalAreaId(int areaCount = kAreaCount) {
    return portAreaId(areaCount) + 1;
}
constexpr int capitalLinkId(int areaCount) {
    return classSelectionLinkId(areaCount) + 1;
}
constexpr int capitalBackLinkId(int areaCount) {
    return classSelectionLinkId(areaCount) + 2;
}
constexpr int capitalFiguresLinkId(int areaCount) {
    return classSelectionLinkId(areaCount) + 3;
}

/// The link with that id in a world of areaCount locations; id 0 when there is none.
constexpr AreaLinkFacts areaLinkFacts(int linkId, int areaCount = kAreaCount) {
    if (linkId < 1 || areaCount < 2) return {};
    if (linkId <= 2 * areaCount) {
        const int from = (linkId + 1) / 2;
        const int next = from % areaCount + 1;
        if (linkId % 2 == 1)
            return {linkId, from, next, kAreaLinkCost, linkId == 1 ? kFirstLinkAgilAmount : 0};
        return {linkId, next, from, kAreaLinkCost, 0};
    }
    if (linkId <= 2 * areaCount + kNpcLinkCount) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == crossLinkId(areaCount) && areaCount >= kCrossLinkToArea)
        return {linkId, kStartAreaId, kCrossLinkToArea, kAreaLinkCost, 0};
    if (linkId == tiringLinkId(areaCount) && areaCount >= kCrossLinkToArea)
        return {linkId, kStartAreaId, kCrossLinkToArea, kAreaLinkCost, kTiringLinkAgilAmount};
    if (linkId == storeLinkId(areaCount)) return {linkId, kStartAreaId, 0, 0, 0};
    // The first location's two ways that ask before the walk.
    if (linkId == confirmedLinkId(areaCount))
        return {linkId, kStartAreaId, kConfirmedLinkToArea, kAreaLinkCost, 0};
    if (linkId == askingLinkId(areaCount) && areaCount >= kAskingLinkToArea)
        return {linkId, kStartAreaId, kAskingLinkToArea, kAreaLinkCost, 0};
    if (yardAndMillLinkFacts(linkId, areaCount).id != 0) return yardAndMillLinkFacts(linkId, areaCount);
    if (houseLinkFacts(linkId, areaCount).id != 0) return houseLinkFacts(linkId, areaCount);
    if (linkId == merchantLinkId(areaCount)) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == seaBattleLinkId(areaCount)) return {linkId, kStartAreaId, millAreaId(areaCount) + 2, 0, 0};
    if (linkId == seaRaidLinkId(areaCount)) return {linkId, kStartAreaId, millAreaId(areaCount) + 3, 0, 0};
    if (linkId == portLinkId(areaCount)) return {linkId, kStartAreaId, portAreaId(areaCount), kAreaLinkCost, 0};
    if (linkId == portBackLinkId(areaCount)) return {linkId, portAreaId(areaCount), kStartAreaId, kAreaLinkCost, 0};
    if (linkId == clanExchangerLinkId(areaCount)) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == miniGameLinkId(areaCount) || linkId == diceTableLinkId(areaCount))
        return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == dressRoomLinkId(areaCount)) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == seaDockLinkId(areaCount)) return {linkId, portAreaId(areaCount), 0, 0, 0};
    if (linkId == classSelectionLinkId(areaCount)) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == capitalLinkId(areaCount)) return {linkId, kStartAreaId, capitalAreaId(areaCount), kAreaLinkCost, 0};
    if (linkId == capitalBackLinkId(areaCount)) return {linkId, capitalAreaId(areaCount), kStartAreaId, kAreaLinkCost, 0};
    if (linkId == capitalFiguresLinkId(areaCount)) return {linkId, capitalAreaId(areaCount), 0, 0, 0};
    return {};
}
/// The number of link ids of a world of areaCount locations (some may be empty).
constexpr int areaLinkCount(int areaCount = kAreaCount) {
    return capitalFiguresLinkId(areaCount);
}
static_assert(areaLinkFacts(1).fromId == 1 && areaLinkFacts(1).toId == 2, "ring link out");
static_assert(areaLinkFacts(8).fromId == 1 && areaLinkFacts(8).toId == 4, "ring link back");
static_assert(areaLinkFacts(12).toId == kCrossLinkToArea, "link across the ring");

/// The NPC a link of the first location stands for (0 for the other links).
constexpr int areaLinkNpcId(int linkId, int areaCount = kAreaCount) {
    if (linkId == merchantLinkId(areaCount)) return kMerchantNpcId;
    return linkId > 2 * areaCount && linkId <= 2 * areaCount + kNpcLinkCount ? linkId - 2 * areaCount : 0;
}

/// Quest marks: every generated quest is given by NPC 1; the "enum" group "questStatus".
constexpr int kQuestNpcId = 1;
constexpr int kQuestStatusNone = 0;
constexpr int kQuestStatusAvailableTalk = 1;
constexpr int kQuestStatusInFight = 2;
// The statuses of an NPC's quest list; "platform" bits of "autoOpenNew".
constexpr int kQuestStatusAvailable = 3;
constexpr int kQuestStatusAvailableSoon = 4;
constexpr int kQuestStatusAvailableReusable = 5;
constexpr int kQuestStatusActive = 6;
constexpr int kPlatformWeb = 1;
constexpr int kPlatformMobile = 2;
constexpr int kPlatformDesktop = 4;
/// The one goal ("taskGoals") of a generated quest.
constexpr int questGoalId(int questId) {
    return questId;
}
/// The area object of the quest NPC's sign (its link's SWF block; one of kAreaObjects).
constexpr int kQuestSignObjectId = 5;

/// The zone file of a location and its two zones, inside the 960 x 540 back picture (y down):
/// "fills" holds subdivs x subdivs cells, '0' cells at the listed indexes.
struct ZoneFacts {
    const char* name;
    int x, y, width, height, subdivs, color;
    int emptyCells[3];
};
constexpr ZoneFacts kZones[] = {{"north", 120, 120, 260, 180, 4, 0x40A040, {0, 5, 15}},
                                {"south", 600, 150, 280, 190, 5, 0x4060C0, {4, 12, 20}}};
/// The served path of a location's zone file.
inline std::string zoneFilePath(int areaId) {
    return "zones/area_" + std::to_string(areaId) + ".amf";
}

/// The roaming bots ("areaBots" records with a zone): two or three per location, walking the
/// zones of its file. The double hands them out with the server ids kServerBotIdBase + id.
struct RoamingBotFacts {
    int id;
    int areaId;
    int botTplId;
    const char* zone;
};
/// The bot templates of the pack that roams the first location together (its fight values lie
/// in the fight facts); above every generated template.
constexpr int kPackBotTplWolf = 5001;
constexpr int kPackBotTplSheWolf = 5002;
constexpr int kPackBotTplBear = 5003;
/// The Тролль of the first location: a lone monster of its own template.
constexpr int kTrollBotTplId = 5004;
constexpr RoamingBotFacts kRoamingBots[] = {{1, 2, 1, "north"},
                                            {2, 3, 2, "north"},
                                            {3, 4, 3, "north"},
                                            {4, 1, 1, "north"},
                                            {5, 1, 2, "south"},
                                            {6, 2, 3, "south"},
                                            {7, 3, 1, "south"},
                                            {8, 4, 2, "south"},
                                            {9, 1, 3, "south"},
                                            {10, 1, kPackBotTplWolf, "north"},
                                            {11, 1, kPackBotTplSheWolf, "south"},
                                            {12, 1, kPackBotTplBear, "north"},
                                            {13, 1, kTrollBotTplId, "south"}};
constexpr int kServerBotIdBase = 100000;

/// The one location of each character kind (1 and 2) on the world map: "kind" set and a map
/// position; every other location has neither.
constexpr int kKindMapAreas[] = {1, 3};
/// The kind map location of a character kind; 0 when none.
constexpr int kindMapArea(int kind) {
    return kind == 1 ? kKindMapAreas[0] : kind == 2 ? kKindMapAreas[1] : 0;
}
// The looks and skin tints: devserver/content/AppearanceFacts.h (included above).

/// The chat channels ("chatChannels" rows, the "enum" group "chatChannel"), shared by the
/// generator and the double's chat rooms: name, channel number, mask bit, "checkFunction",
/// "hideInSettings", "hideInInput", "langDepend", "iconType", title and "textColor", and the
/// colour of the generated icon.
struct ChatChannelFacts {
    const char* name;
    int channel;
    int bit;
    const char* checkFunction;
    bool hideInSettings;
    bool hideInInput;
    bool langDepend;
    int iconType;
    const char* title;
    const char* textColor;
    unsigned char iconR, iconG, iconB;
};
constexpr ChatChannelFacts kChatChannelFacts[] = {
    {"user", 1, 1, "", true, true, false, 1, "Личный", "#B10000", 200, 40, 40},
    {"area", 2, 2, "", false, false, false, 2, "Общий", "#2F2F2F", 70, 110, 200},
    {"trade", 3, 4, "checkTrade", false, false, true, 3, "Торговый", "#6B4A00", 210, 170, 30},
    {"partySearch", 4, 8, "checkPartySearch", false, false, false, 4, "Поиск группы", "#00506B", 40, 160, 170},
    {"clan", 5, 16, "checkClan", false, false, false, 5, "Клан", "#004F00", 60, 150, 60},
    {"party", 6, 32, "checkParty", false, false, false, 6, "Группа", "#3A2A80", 120, 90, 200},
    {"raid", 7, 64, "checkRaid", false, false, false, 7, "Рейд", "#6B0040", 190, 70, 140},
    {"fightTeam", 8, 128, "", true, false, false, 8, "Текущий бой", "#6B2000", 200, 100, 40},
    {"mentors", 9, 256, "checkMentor", false, false, false, 9, "Наставники", "#00406B", 60, 130, 200}};
/// The chat channel of the name; null for an unknown name.
constexpr const ChatChannelFacts* chatChannelFacts(const std::string_view name) {
    for (const ChatChannelFacts& facts : kChatChannelFacts)
        if (name == facts.name) return &facts;
    return nullptr;
}
constexpr const ChatChannelFacts* chatChannelFacts(int channel) {
    for (const ChatChannelFacts& facts : kChatChannelFacts)
        if (channel == facts.channel) return &facts;
    return nullptr;
}
/// The level from which the trade channel is open ("settings" "tradeMinLevel").
constexpr int kTradeMinLevel = 1;

/// The smiles: "code" "(name)", two of them "personal"; each picture "images/smiles/<id>.png" is
/// served (a face of the colour with the smile's own features).
struct SmileFacts {
    int id;
    const char* name;
    const char* title;
    bool personal;
    unsigned char r, g, b;
};
constexpr SmileFacts kSmiles[] = {
    {1, "smile", "Улыбка", false, 250, 210, 40},  {2, "sad", "Грусть", false, 120, 150, 220},
    {3, "laugh", "Смех", false, 250, 180, 30},    {4, "wink", "Подмигивание", false, 240, 200, 80},
    {5, "angry", "Злость", false, 220, 60, 40},   {6, "cool", "Круто", false, 60, 60, 80},
    {7, "cry", "Слёзы", false, 90, 140, 230},     {8, "love", "Любовь", false, 230, 80, 130},
    {9, "think", "Раздумье", false, 180, 160, 120}, {10, "sleep", "Сон", false, 140, 140, 190},
    {11, "crown", "Корона", true, 240, 190, 20},  {12, "dragon", "Дракон", true, 60, 160, 80}};
inline std::string smilePicturePath(int id) { return "images/smiles/" + std::to_string(id) + ".png"; }

/// Parties and raids: the manual party template (the one a player makes and leads) and the crew
/// template of a ship (kSeaportPartyTplId); the two party roles with their order; an invitation
/// stands kGroupInviteSeconds; a raid holds at most kRaidMaxUsers.
constexpr int kManualPartyTplId = 1;
constexpr int kCrewPartyTplId = 2;
constexpr int kPartyMaxUsers = 5;
constexpr int kCrewMaxUsers = 8;
constexpr int kRaidMaxUsers = 10;
constexpr double kGroupInviteSeconds = 60;
struct PartyRoleFacts {
    int id;
    const char* title;
    int partyTplId;
    int order;
    unsigned char r, g, b;
};
constexpr PartyRoleFacts kPartyRoles[] = {{1, "Капитан", kCrewPartyTplId, 1, 200, 60, 40},
                                          {2, "Матрос", kCrewPartyTplId, 2, 60, 120, 200}};
/// Each role's picture ("iconMobile"), served as a square of the role's colour marked with the
/// captain's crown or the sailor's anchor.
inline std::string partyRolePicturePath(int id) { return "images/partyRoles/" + std::to_string(id) + ".png"; }

// ---- the world map ----
/// The maps ("maps"): the main map, a second one with a small picture (enlarged on screen to
/// cover the map window), the sea map and a catacomb map. Sizes are in map units, half the
/// picture's pixels; every picture is served.
struct MapFacts {
    int id;
    const char* title;
    int width, height;  // map units
    bool isPublic, isCatacomb;
    int order;
    unsigned char r, g, b;  // the picture's ground colour
};
constexpr int kMainMapId = 1;
constexpr int kSecondMapId = 2;
constexpr int kSeaMapId = 3;
constexpr int kCatacombMapId = 4;
// The maps' ground is dark: the locations' light yellow names read on it.
constexpr MapFacts kMaps[] = {{kMainMapId, "Материк", 800, 500, true, false, 1, 40, 68, 36},
                              {kSecondMapId, "Острова", 200, 125, true, false, 2, 36, 56, 96},
                              {kSeaMapId, "Море", 800, 500, true, false, 3, 30, 60, 120},
                              {kCatacombMapId, "Катакомбы", 400, 250, false, true, 4, 50, 45, 40}};
inline std::string mapBackPath(int mapId) { return "images/maps/" + std::to_string(mapId) + "_bg.png"; }
inline std::string mapFrontPath(int mapId) { return "images/maps/" + std::to_string(mapId) + "_fg.png"; }
inline std::string mapTabIconPath(int mapId) { return "images/maps/" + std::to_string(mapId) + "_tab.png"; }
/// The least level that sees the catacomb maps ("settings" "minLevelCatacomb").
constexpr int kMinLevelCatacomb = 1;
/// The colour of a location's square on its map picture.
constexpr PictureColour kMapPointColour = {200, 40, 40};
/// Half the side of that square, in picture pixels.
constexpr int kMapPointHalfSide = 6;

/// A location's point on its map ("mapId", "mapPosX", "mapPosY", map units: the map window draws
/// a unit as one picture pixel, from the picture's top-left corner); the map title is
/// the location's title, lifted "mapTitleOffsetY" above the point.
struct MapPointFacts {
    int mapId;
    double x, y;  // 0, 0: no point
};
constexpr double kMapTitleOffsetY = -10;
/// The ring's locations 1 to 3 lie on the main map, location 4 on the second map; the mill has
/// no point; the further locations of the large world lie on the main map.
constexpr MapPointFacts mapPointOf(int areaId, int areaCount) {
    if (areaId == 1) return {kMainMapId, 100, 80};
    if (areaId == 2) return {kMainMapId, 220, 260};
    if (areaId == 3) return {kMainMapId, 300, 80};
    if (areaId == 4) return {kSecondMapId, 100, 60};
    if (areaId > 4 && areaId <= areaCount)
        return {kMainMapId, 20.0 + (areaId * 37) % 760, 20.0 + (areaId * 53) % 460};
    return {kMainMapId, 0, 0};
}

/// The instance templates whose entrance ("enterLocationMap") is location 3, and the chat
/// pictures on the map: one shown by a condition that always holds, one of the clan wars.
constexpr int kInstanceTplIds[] = {1, 2};
constexpr int kInstanceEntranceAreaId = 3;
inline std::string mapPicturePath(int n) { return "images/mapPictures/" + std::to_string(n) + ".png"; }


// ---- the contested farms: the clan war's points and the sidian deposits at sea ----
/// The clan-war farm and the sidian farm: id and "code" both the "farm" enum value (so that the
/// readings by id and by code agree), no profession; each with its counter's limit and caption
/// and its map icon (a frame of the GUI atlas).
struct ContestedFarmFacts {
    int id;
    int maxActivePoints;
    const char* useCntCaption;
    const char* mapIcon;
    int pointTypeId;  // "farmPointTypes": the kind of its points
    const char* pointTypeTitle;
};
constexpr ContestedFarmFacts kContestedFarms[] = {
    {kFarmCodeClanWar, 3, "Кристальные жилы", "static/data/gui/map/farm_clan_war.png", 2, "Кристальная жила"},
    {kFarmCodeSidians, 2, "Гейзеры", "static/data/gui/map/farm_sidian.png", 3, "Сидиановый гейзер"}};
/// The sea location: on the sea map, the id after the mill, no links, no bots, no kind.
constexpr int seaAreaId(int areaCount = kAreaCount) {
    return millAreaId(areaCount) + 1;
}
constexpr const char* kSeaAreaTitle = "Сидиановая отмель";
constexpr MapPointFacts kSeaAreaMapPoint = {kSeaMapId, 420, 260};
/// The resources of the contested points: what they yield (a stacked template of its own) and
/// the crystal the world map shows for them ("mapIconType").
struct ContestedResourceFacts {
    int id;
    int farmId;
    int itemTplId;
    const char* itemTitle;
    const char* mapIconType;
};
constexpr ContestedResourceFacts kContestedResources[] = {
    {2, kFarmCodeClanWar, 90520, "Кристалл войны", "purple"},
    {3, kFarmCodeSidians, 90521, "Голубой сидиан", "blue"},
    {4, kFarmCodeSidians, 90522, "Алый сидиан", "red"}};
/// The contested points: one clan-war point in location 2, two sidian points at the sea location
/// (areaId 0). The double hands none of them out as the player's own.
struct ContestedPointFacts {
    int id;
    int farmId;
    int areaId;  // 0: the sea location
    int resourceId;
};
constexpr ContestedPointFacts kContestedPoints[] = {
    {3, kFarmCodeClanWar, 2, 2}, {4, kFarmCodeSidians, 0, 3}, {5, kFarmCodeSidians, 0, 4}};
constexpr int contestedPointArea(const ContestedPointFacts& point, int areaCount = kAreaCount) {
    return point.areaId != 0 ? point.areaId : seaAreaId(areaCount);
}
constexpr bool contestedPointsApart() {
    for (const ContestedPointFacts& point : kContestedPoints)
        if (farmPointFacts(point.id) != nullptr) return false;
    return true;
}
static_assert(contestedPointsApart(), "the contested points are not the ordinary farm's");

// ---- sea routes and instances of the main map ----
/// The sea routes of map 1 ("seaRoutesJson"): "Северный путь" of one curve with one control,
/// "Озёрный путь" of two curves, the second with two controls. Points in map units (y down).
struct SeaPointFacts {
    int x, y;
};
struct SeaCurveFacts {
    SeaPointFacts start, finish;
    SeaPointFacts controls[2];
    int controlCount;
};
struct SeaRouteFacts {
    int id;
    const char* title;
    int color;
    SeaCurveFacts curves[2];
    int curveCount;
};
constexpr SeaRouteFacts kSeaRoutes[] = {
    {1, "Северный путь", 0x3366cc, {{{120, 80}, {520, 80}, {{320, 20}, {0, 0}}, 1}, {}}, 1},
    {2, "Озёрный путь", 0x33aa66, {{{220, 300}, {420, 340}, {{320, 400}, {0, 0}}, 1},
                                   {{420, 340}, {700, 300}, {{500, 440}, {620, 440}}, 2}}, 2},
};
/// The ring links carrying the routes: links 1 and 2 (locations 1 and 2) "Северный путь", links 3
/// and 4 (locations 2 and 3) "Озёрный путь"; the even links run them backwards.
constexpr const char* seaRouteOfLink(int linkId) {
    return linkId == 1 || linkId == 2 ? kSeaRoutes[0].title : linkId == 3 || linkId == 4 ? kSeaRoutes[1].title : nullptr;
}
inline std::string seaRoutesJson() {
    const auto point = [](const SeaPointFacts& p) {
        return "{\"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) + "}";
    };
    std::string text = "{";
    for (const SeaRouteFacts& route : kSeaRoutes) {
        if (text.size() > 1) text += ", ";
        text += "\"route" + std::to_string(route.id) + "\": {\"id\": " + std::to_string(route.id) + ", \"title\": \"" +
                route.title + "\", \"color\": " + std::to_string(route.color) + ", \"pathCollection\": [";
        for (int c = 0; c < route.curveCount; ++c) {
            const SeaCurveFacts& curve = route.curves[c];
            text += std::string(c ? ", " : "") + "{\"startPoint\": " + point(curve.start) +
                    ", \"finishPoint\": " + point(curve.finish) + ", \"curvePoints\": [";
            for (int k = 0; k < curve.controlCount; ++k) text += std::string(k ? ", " : "") + point(curve.controls[k]);
            text += "]}";
        }
        text += "]}";
    }
    return text + "}";
}
/// The seaport's ship states ("shipStates"), by name.
struct ShipStateFacts {
    const char* name;
    int value;
};
constexpr ShipStateFacts kShipStates[] = {{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}};
/// The instances of the entrance: title, minimum level, bosses (pack bots) and the location whose
/// "instanceTplId" names it (its "pictureMapMobile" is the instance's picture): the second map's
/// location and the mill.
struct InstanceFacts {
    int id;
    const char* title;
    int minLevel;
    int bosses[2];
    int bossCount;
    int areaId;
};
constexpr InstanceFacts kInstances[] = {{1, "Волчье логово", 3, {kPackBotTplWolf, kPackBotTplSheWolf}, 2, 4},
                                        {2, "Медвежья пещера", 6, {kPackBotTplBear, 0}, 1, millAreaId()}};
static_assert(std::size(kInstances) == std::size(kInstanceTplIds), "every instance template has its facts");

/// The character's four stat attributes: the "skills" code (listed under their own group), its
/// title and every character's value, sent in "userInfo" "attrs" and as the profile's "skills".
struct StatAttrFacts {
    const char* code;
    const char* title;
    int value;
};
constexpr int kStatSkillGroup = 3;
constexpr const char* kStatSkillGroupTitle = "Характеристики";
constexpr StatAttrFacts kStatAttrs[] = {
    {"strength", "Мощь", 12}, {"agility", "Ловкость", 9}, {"intuition", "Интуиция", 7}, {"endurance", "Выносливость", 15}};

/// The server's time zone ("settings" "timezoneOffset", seconds east of UTC): the clan ledger's
/// days and times are shown in it.
constexpr int kServerTimezoneOffset = 10800;

}  // namespace qm::devcontent
