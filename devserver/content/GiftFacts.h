#pragma once
// Facts of the gifts, shared by the generator (which writes the templates, their types and their
// pictures) and the double (which gives the starting gifts to every new character, drops them on
// request, hands them out with the generated sellers' profiles and decides the gifts players send).

#include <iterator>
#include <string>

namespace qm::devcontent {

/// The gift type ("giftTypes") of every template.
constexpr int kStartGiftTypeId = 1;
/// The starting gift's template ("giftTpls"): stacked, free.
constexpr int kStartGiftTplId = 1;
/// The id of the first gift a new character holds (gift ids are per character).
constexpr int kStartGiftId = 1;
constexpr const char* kStartGiftTitle = "Оберег странника";
constexpr const char* kStartGiftAuthor = "Старейшина Велимир";
constexpr const char* kStartGiftNote = "В добрый путь!";
/// The served picture of the starting template.
constexpr const char* kStartGiftPicture = "files/gifts/1.png";

/// The "order" of the starting gifts' type among the gift types.
constexpr int kStartGiftTypeOrder = 2;
/// How long a sent gift lasts where a template says nothing else, in seconds.
constexpr int kGiftValidity = 86400;
/// The longest caption a sent gift may carry, in bytes.
constexpr int kGiftNoteMaxBytes = 200;

/// The gift types beside the starting one: sweets shown first, the clan gifts after the others,
/// a type the gifts window never shows and one with no template but its empty text.
constexpr int kSweetsGiftTypeId = 96900;
constexpr int kClanGiftTypeId = 96901;
constexpr int kHolidayGiftTypeId = 96902;
constexpr int kRareGiftTypeId = 96903;
struct GiftTypeFact {
    int id;
    const char* title;
    int order;
    bool hideInStore;
    bool clan;
    const char* emptyText;  // "" for none
};
inline constexpr GiftTypeFact kGiftTypes[] = {
    {kStartGiftTypeId, "Обереги", kStartGiftTypeOrder, false, false, ""},
    {kSweetsGiftTypeId, "Сладости", 1, false, false, ""},
    {kClanGiftTypeId, "Клановые", 3, false, true, ""},
    {kHolidayGiftTypeId, "Праздничные", 4, true, false, ""},
    {kRareGiftTypeId, "Редкие", 5, false, false, "Редкие подарки появятся позже."},
};
/// The served icon of a gift type (the starting type shows the starting gift's picture).
inline std::string giftTypePicturePath(int typeId) {
    return typeId == kStartGiftTypeId ? std::string(kStartGiftPicture)
                                      : "images/giftTypes/" + std::to_string(typeId) + ".png";
}

/// The gift templates: stacked and not, game and real money, one personal, one that cannot be
/// thrown away; the sweets (two of equal quality and price that the title orders, one that
/// cannot go anonymously), the clan banner and a holiday gift. Pictures of the templates but the
/// starting one are served as "images/gifts/<id>.png".
struct GiftTplFact {
    int id;
    const char* title;
    const char* description;
    int quality;
    int price;
    int moneyType;  // 1 game, 2 real
    bool personal;
    bool denyDrop;
    bool stacked;
    int giftType = kStartGiftTypeId;
    bool forClan = false;
    bool denyAnonym = false;
    int validity = kGiftValidity;
};
constexpr int kHoneyCakeGiftTplId = 96910;
constexpr int kApplePastilaGiftTplId = 96911;
constexpr int kCherryPastilaGiftTplId = 96912;
constexpr int kChocolateRoseGiftTplId = 96913;
constexpr int kClanBannerGiftTplId = 96914;
constexpr int kHolidayTreeGiftTplId = 96915;
inline constexpr GiftTplFact kGiftTpls[] = {
    {kStartGiftTplId, kStartGiftTitle, "Оберег хранит в пути.", 1, 0, 1, false, false, true},
    {2, "Памятный подарок", "Его дарят тем, кого помнят.", 2, 5, 2, true, false, false},
    {3, "Серебряный кубок", "Награда победителю турнира.", 3, 40, 1, false, false, false},
    {4, "Печать старейшин", "Знак доверия совета; с ним не расстаются.", 2, 0, 1, false, true, false},
    {kHoneyCakeGiftTplId, "Медовый пряник", "Сладкий знак внимания.", 1, 10, 1, false, false, false,
     kSweetsGiftTypeId},
    {kApplePastilaGiftTplId, "Яблочная пастила", "Пастила из лесных яблок.", 2, 15, 1, false, false, false,
     kSweetsGiftTypeId},
    {kCherryPastilaGiftTplId, "Вишнёвая пастила", "Пастила из садовой вишни.", 2, 15, 1, false, false, false,
     kSweetsGiftTypeId},
    {kChocolateRoseGiftTplId, "Шоколадная роза", "Её дарят открыто.", 2, 30, 1, false, false, false,
     kSweetsGiftTypeId, false, true},
    {kClanBannerGiftTplId, "Клановое знамя", "Подарок всему клану.", 2, 100, 1, false, false, false,
     kClanGiftTypeId, true},
    {kHolidayTreeGiftTplId, "Праздничная ёлка", "Только в праздники.", 1, 0, 1, false, false, false,
     kHolidayGiftTypeId},
};
/// Gift templates a character may send ("availableGifts").
inline constexpr int kAvailableGiftTpls[] = {kStartGiftTplId, 3};

/// The served picture of a template.
inline std::string giftPicturePath(int tplId) {
    return tplId == kStartGiftTplId ? std::string(kStartGiftPicture) : "images/gifts/" + std::to_string(tplId) + ".png";
}
inline const GiftTypeFact* findGiftType(int typeId) {
    for (const GiftTypeFact& fact : kGiftTypes)
        if (fact.id == typeId) return &fact;
    return nullptr;
}
inline const GiftTplFact* findGiftTpl(int tplId) {
    for (const GiftTplFact& fact : kGiftTpls)
        if (fact.id == tplId) return &fact;
    return nullptr;
}

/// The starting gifts: id, template, author (empty: anonymous), note, age in seconds.
struct StartGiftFact {
    int id;
    int tplId;
    const char* author;
    const char* note;
    int age;
};
inline constexpr StartGiftFact kStartGifts[] = {
    {kStartGiftId, kStartGiftTplId, kStartGiftAuthor, kStartGiftNote, 0},
    {2, kStartGiftTplId, kStartGiftAuthor, "Береги себя.", 3600},
    {3, kStartGiftTplId, "Травница Луша", "От сглаза и хвори.", 7200},
    {4, 2, "", "От того, кто помнит.", 600},
};
inline constexpr int kStartGiftCount = static_cast<int>(std::size(kStartGifts));
/// The personal starting gift (the one that leaves the grid when thrown away).
constexpr int kPersonalStartGiftId = 4;

}  // namespace qm::devcontent
