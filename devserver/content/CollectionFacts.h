#pragma once
// Facts of the collections, shared by the generator (which writes "collectionTypes",
// "collections", the parts' and rewards' "itemTpls", the coins' offer group and the offers) and
// the double (which sells the parts and keeps the group's limit). Plain constants only: the
// world facts include this file for the offers, the stacks and the "collections" kit.

#include <iterator>

#include "devserver/content/ItemFacts.h"

namespace qm::devcontent {

// ---- collection types ----
/// "collectionTypes": the antiques (with a page on the game site and served pictures), the
/// trophies and the crafts (bound to the herbalism reputation, AchievementFacts.h).
struct CollectionTypeFacts {
    int id;
    const char* title;
    int order;
    const char* bigPicture;  // served; "" for none
    const char* picture;     // served; "" for none
    int repId;
    const char* url;  // relative to the game site; "" for none
};
constexpr int kAntiquesCollectionType = 1;
constexpr int kTrophiesCollectionType = 2;
constexpr int kCraftsCollectionType = 3;
constexpr int kCraftsCollectionRepId = 92220;  // "Травничество"
inline constexpr CollectionTypeFacts kCollectionTypes[] = {
    {kAntiquesCollectionType, "Древности", 2, "images/collections/type1_big.png", "images/collections/type1.png", 0,
     "/collections/antique"},
    {kTrophiesCollectionType, "Трофеи", 1, "", "", 0, ""},
    {kCraftsCollectionType, "Промыслы", 3, "", "", kCraftsCollectionRepId, ""},
};

// ---- templates ----
/// The parts (stacked, each with a served picture) and the rewards of the collections.
struct CollectionItemTplFacts {
    int id;
    const char* title;
    const char* description;
    int quality;
    bool stacked;
    int kindId;  // "itemKinds" id
};
constexpr int kCopperCoinItemTpl = 9180;
constexpr int kSilverCoinItemTpl = 9181;
constexpr int kSealItemTpl = 9182;  // the old coins' activator
constexpr int kFangItemTpl = 9183;
constexpr int kGuardSignItemTpl = 9184;
constexpr int kCoinBoxItemTpl = 9185;
constexpr int kHuntTrophyItemTpl = 9186;
constexpr int kGuardBannerItemTpl = 9187;
constexpr int kHerbWreathItemTpl = 93300;
// The bank's payment collections (BankFacts.h): their parts, rewards and the bonus chest.
constexpr int kDiscountCouponItemTpl = 95000;
constexpr int kBankSealItemTpl = 95001;
constexpr int kTreasuryKeyItemTpl = 95002;
constexpr int kTreasuryLockItemTpl = 95003;  // the bonus collection's part sold at the global store
constexpr int kDiscountTokenItemTpl = 95004;
constexpr int kTreasuryTokenItemTpl = 95005;
constexpr int kTreasuryChestItemTpl = 95006;
inline constexpr CollectionItemTplFacts kCollectionItemTpls[] = {
    {kCopperCoinItemTpl, "Медная монета", "Старинная монета из медных копей.", 1, true, kCoinKindId},
    {kSilverCoinItemTpl, "Серебряная монета", "Старинная монета с профилем забытого короля.", 1, true,
     kCoinKindId},
    {kSealItemTpl, "Печать", "Печать хранителя древностей: скрепляет собранные монеты.", 1, true,
     kSealKindId},
    {kFangItemTpl, "Клык", "Клык лесного зверя.", 1, true, kMaterialKindId},
    {kGuardSignItemTpl, "Знак стражи", "Знак отличия стражи перевала.", 1, true, kBadgeKindId},
    {kCoinBoxItemTpl, "Шкатулка монет", "Шкатулка со старинными монетами.", 2, false, kCasketKindId},
    {kHuntTrophyItemTpl, "Охотничий трофей", "Трофей удачной охоты.", 1, false, kTrophyKindId},
    {kGuardBannerItemTpl, "Знамя стражи", "Знамя стражи перевала.", 1, false, kBannerKindId},
    {kHerbWreathItemTpl, "Венок травника", "Венок из трав долин.", 1, false, kTrophyKindId},
    {kDiscountCouponItemTpl, "Купон скидки", "Купон банка на скидку.", 1, true, kCouponKindId},
    {kBankSealItemTpl, "Печать банка", "Печать банкира.", 1, true, kSealKindId},
    {kTreasuryKeyItemTpl, "Ключ казначея", "Ключ от казны.", 1, true, kKeyKindId},
    {kTreasuryLockItemTpl, "Замок казначея", "Замок от казны.", 1, true, kKeyKindId},
    {kDiscountTokenItemTpl, "Знак скидки", "Знак собранной скидки.", 1, false, kBadgeKindId},
    {kTreasuryTokenItemTpl, "Знак казны", "Знак открытой казны.", 1, false, kBadgeKindId},
    {kTreasuryChestItemTpl, "Сундук казначея", "Сундук с дарами банка.", 2, false, kCasketKindId},
};

// ---- collections ----
struct CollectionPartFacts {
    const char* key;  // "items" key; nullptr ends the list
    int itemTplId;
};
struct CollectionActivatorFacts {
    int itemTplId;  // 0 ends the list
    int count;
};
struct CollectionFacts {
    int id;
    const char* title;
    int type;
    CollectionPartFacts items[4];
    CollectionActivatorFacts activators[2];
    int targetItem;
    int targetItemCnt;
    int order;
    const char* impactDesc;  // "" for none
    bool adminOnly;
};
constexpr int kOldCoinsCollectionId = 1;
constexpr int kHuntCollectionId = 2;
constexpr int kGuardCollectionId = 3;
constexpr int kAdminCollectionId = 4;
/// The gathering professions' collection (ProfessionFacts.h "collectionId").
constexpr int kHerbsCollectionId = 5;
constexpr int kOldCoinsSeals = 2;  // seals one old coins collection takes
/// The bank's payment collections ("paymentSettings", BankFacts.h).
constexpr int kDiscountCollectionId = 95010;
constexpr int kBonusCollectionId = 95011;
inline constexpr CollectionFacts kCollections[] = {
    {kOldCoinsCollectionId, "Старинные монеты", kAntiquesCollectionType,
     {{"0", kCopperCoinItemTpl}, {"1", kSilverCoinItemTpl}}, {{kSealItemTpl, kOldCoinsSeals}}, kCoinBoxItemTpl, 1, 1,
     "Обмен монет на шкатулку", false},
    {kHuntCollectionId, "Охотничий набор", kAntiquesCollectionType, {{"0", kFangItemTpl}}, {}, kHuntTrophyItemTpl, 1,
     2, "", false},
    {kGuardCollectionId, "Трофей стражи", kTrophiesCollectionType, {{"0", kGuardSignItemTpl}}, {},
     kGuardBannerItemTpl, 1, 1, "", false},
    {kAdminCollectionId, "Монеты смотрителя", kAntiquesCollectionType, {{"0", kCopperCoinItemTpl}}, {},
     kCoinBoxItemTpl, 1, 3, "", true},
    {kHerbsCollectionId, "Травы долин", kCraftsCollectionType, {{"0", 91600}}, {}, kHerbWreathItemTpl, 1, 1, "",
     false},  // 91600: the healing herb (ProfessionFacts.h kHerbItemTpl)
    {kDiscountCollectionId, "Скидка банка", kTrophiesCollectionType,
     {{"0", kDiscountCouponItemTpl}, {"1", kBankSealItemTpl}}, {}, kDiscountTokenItemTpl, 1, 5, "", false},
    {kBonusCollectionId, "Казна", kTrophiesCollectionType, {{"0", kTreasuryKeyItemTpl}, {"1", kTreasuryLockItemTpl}},
     {}, kTreasuryTokenItemTpl, 1, 6, "", false},
};
constexpr const CollectionFacts* findCollection(int id) {
    for (const CollectionFacts& collection : kCollections)
        if (collection.id == id) return &collection;
    return nullptr;
}

// ---- the global store ----
/// The coins are sold in a group of their own ("Древние монеты"): a character buys at most
/// kCoinGroupMaxCnt units of both, with no period. The seal sells without a group; the fang and
/// the guard's sign are not sold. The offers' ids are in WorldFacts.h (kCollectionOfferIds).
constexpr int kCoinGroupId = 93300;
constexpr int kCoinGroupMaxCnt = 3;
constexpr const char* kCoinGroupTitle = "Древние монеты";
constexpr int kCopperCoinPrice = 4;
constexpr int kSilverCoinPrice = 6;
constexpr int kSealPrice = 3;
constexpr int kTreasuryLockPrice = 5;  // game money

}  // namespace qm::devcontent
