#pragma once
// The appearance facts shared by the generator and the double: the look groups, the looks new
// characters wear, the looks on sale in the dress room, the skin tints and the colour prices.
// The double prices "setLook" from these alone.

#include <string>

namespace qm::devcontent {

// ---- the looks new characters wear: the avatar's parts ----
/// One generated look: its id, group, title and the archive (a path of the content folder)
/// holding its "atlas.pvr.ccz" and "atlas.pvr.plist".
struct LookFacts {
    int id;
    int groupId;
    const char* title;
    const char* archive;
};
/// The look groups: hair (painted with the hair colour) and helmets (plain).
constexpr int kHairLookGroupId = 1;
constexpr int kHelmetLookGroupId = 2;
constexpr LookFacts kStartLooks[] = {{1, kHairLookGroupId, "Короткая стрижка", "files/looks/hair_1.tar"},
                                     {2, kHelmetLookGroupId, "Кожаный шлем", "files/looks/helmet_1.tar"}};
constexpr int kStartHairColor = 0x8B5A2B;
/// The skin tints: id and colour; new characters wear the first.
struct SkinTintFacts {
    int id;
    const char* color;
};
/// The dress room's third tint.
constexpr int kDarkSkinTintId = 95310;
constexpr SkinTintFacts kSkinTints[] = {{1, "#F1C27D"}, {2, "#C68642"}, {kDarkSkinTintId, "#8D5524"}};
constexpr int kStartSkinTintId = 1;

// ---- the dress room ----
/// The money types of the looks' "moneyType".
constexpr int kLookGameMoney = 1;
constexpr int kLookRealMoney = 2;
/// The prices of a new hair colour and of a new skin tint, in game money ("settings").
constexpr int kHairColorPrice = 10;
constexpr int kSkinTintPrice = 15;
/// The tab pictures of the look groups ("pictureMobile").
constexpr const char* kHairGroupPicture = "files/looks/group_hair.png";
constexpr const char* kHelmetGroupPicture = "files/looks/group_helmet.png";

/// A look of the dress room: the look's facts, its gender (0 every gender), price and order.
struct SaleLookFacts {
    LookFacts look;
    int gender;
    int cost;
    int moneyType;
    int order;
};
constexpr int kBraidLookId[] = {95301, 95304};      // "Коса", gender 1 and 2
constexpr int kMohawkLookId[] = {95302, 95305};     // "Ирокез"
constexpr int kGuardHelmLookId[] = {95303, 95306};  // "Шлем стража"
constexpr int kMohawkCost = 25;
constexpr int kGuardHelmCost = 5000;
constexpr SaleLookFacts kSaleLooks[] = {
    {{kBraidLookId[0], kHairLookGroupId, "Коса", "files/looks/hair_95301.tar"}, 1, 0, kLookGameMoney, 3},
    {{kMohawkLookId[0], kHairLookGroupId, "Ирокез", "files/looks/hair_95302.tar"}, 1, kMohawkCost, kLookGameMoney, 4},
    {{kGuardHelmLookId[0], kHelmetLookGroupId, "Шлем стража", "files/looks/helmet_95303.tar"}, 1, kGuardHelmCost,
     kLookGameMoney, 5},
    {{kBraidLookId[1], kHairLookGroupId, "Коса", "files/looks/hair_95304.tar"}, 2, 0, kLookGameMoney, 3},
    {{kMohawkLookId[1], kHairLookGroupId, "Ирокез", "files/looks/hair_95305.tar"}, 2, kMohawkCost, kLookGameMoney, 4},
    {{kGuardHelmLookId[1], kHelmetLookGroupId, "Шлем стража", "files/looks/helmet_95306.tar"}, 2, kGuardHelmCost,
     kLookGameMoney, 5},
};

/// The served picture of a look (its cell in the dress room).
inline std::string lookPicturePath(int lookId) { return "files/looks/look_" + std::to_string(lookId) + ".png"; }
/// The dress room's background picture, served.
constexpr const char* kDressRoomBackground = "static/data/gui/userInfo/dressRoomBg.jpg";

// ---- the fashions ("миниобразы") and their backgrounds ----
/// A fashion: its id, title, order, gender (0 every gender), uniqueness and price.
struct FashionFacts {
    int id;
    const char* title;
    int order;
    int gender;
    bool unique;
    int price;
    int moneyType;
};
constexpr int kWandererFashionId = 1;   // "Странник": every gender, free; new characters wear it
constexpr int kKnightFashionId = 2;     // "Рыцарь": every gender, game money
constexpr int kSorceressFashionId = 3;  // "Чародейка": the gender new characters of the checks lack
constexpr int kDragonFashionId = 4;     // "Дракон": unique
constexpr int kMageFashionId = 5;       // "Маг": real money
constexpr int kKnightFashionPrice = 30;
constexpr int kMageFashionPrice = 5;
/// The gender "Чародейка" is for; new characters of the checks are of gender 1.
constexpr int kSorceressGender = 2;
constexpr FashionFacts kFashions[] = {
    {kWandererFashionId, "Странник", 1, 0, false, 0, kLookGameMoney},
    {kKnightFashionId, "Рыцарь", 2, 0, false, kKnightFashionPrice, kLookGameMoney},
    {kSorceressFashionId, "Чародейка", 3, kSorceressGender, false, 40, kLookGameMoney},
    {kDragonFashionId, "Дракон", 4, 0, true, 0, kLookGameMoney},
    {kMageFashionId, "Маг", 5, 0, false, kMageFashionPrice, kLookRealMoney},
};
/// A fashion background: its id, title, order, uniqueness and price.
struct FashionBgFacts {
    int id;
    const char* title;
    int order;
    bool unique;
    int price;
    int moneyType;
};
constexpr int kForestFashionBgId = 1;  // "Лес": free; new characters wear it
constexpr int kCastleFashionBgId = 2;  // "Замок": game money
constexpr int kCaveFashionBgId = 3;    // "Пещера": unique
constexpr int kCastleFashionBgPrice = 20;
constexpr FashionBgFacts kFashionBgs[] = {
    {kForestFashionBgId, "Лес", 1, false, 0, kLookGameMoney},
    {kCastleFashionBgId, "Замок", 2, false, kCastleFashionBgPrice, kLookGameMoney},
    {kCaveFashionBgId, "Пещера", 3, true, 0, kLookGameMoney},
};
/// The pair new characters own and wear.
constexpr int kStartFashionId = kWandererFashionId;
constexpr int kStartFashionBgId = kForestFashionBgId;
/// The served pictures (896 x 624) and icons of the fashions and the backgrounds.
constexpr int kFashionPictureWidth = 896;
constexpr int kFashionPictureHeight = 624;
inline std::string fashionPicturePath(int id) { return "files/fashions/fashion_" + std::to_string(id) + ".png"; }
inline std::string fashionIconPath(int id) { return "files/fashions/fashion_icon_" + std::to_string(id) + ".png"; }
inline std::string fashionBgPicturePath(int id) { return "files/fashions/bg_" + std::to_string(id) + ".png"; }
inline std::string fashionBgIconPath(int id) { return "files/fashions/bg_icon_" + std::to_string(id) + ".png"; }

}  // namespace qm::devcontent
