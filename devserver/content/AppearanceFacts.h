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

}  // namespace qm::devcontent
