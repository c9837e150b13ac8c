#pragma once
// Facts of the gifts, shared by the generator (which writes the templates, their type and their
// pictures) and the double (which gives the starting gifts to every new character, drops them on
// request and hands them out with the generated sellers' profiles).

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

/// The gift templates: stacked and not, game and real money, one personal, one that cannot be
/// thrown away. Pictures of the other templates are served as "images/gifts/<id>.png".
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
};
inline constexpr GiftTplFact kGiftTpls[] = {
    {kStartGiftTplId, kStartGiftTitle, "Оберег хранит в пути.", 1, 0, 1, false, false, true},
    {2, "Памятный подарок", "Его дарят тем, кого помнят.", 2, 5, 2, true, false, false},
    {3, "Серебряный кубок", "Награда победителю турнира.", 3, 40, 1, false, false, false},
    {4, "Печать старейшин", "Знак доверия совета; с ним не расстаются.", 2, 0, 1, false, true, false},
};
/// Gift templates a character may send ("availableGifts").
inline constexpr int kAvailableGiftTpls[] = {kStartGiftTplId, 3};

/// The served picture of a template.
inline std::string giftPicturePath(int tplId) {
    return tplId == kStartGiftTplId ? std::string(kStartGiftPicture) : "images/gifts/" + std::to_string(tplId) + ".png";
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
