#pragma once
// Facts of the clans that the generator writes ("clanSettings") and the double reads.

namespace qm::devcontent {

/// The clan tax: the amount of game money paid per interval (seconds), and the clan level from
/// which a clan no longer pays it.
constexpr int kClanTaxAmount = 500;
constexpr double kClanTaxInterval = 7 * 86400.0;
constexpr int kClanMinUndissolveableLevel = 5;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The one clan of the double: its houses (the main one is its treasury), its starting treasury
/// (game money, reals in hundredths) and the reals it may deposit per month (hundredths; 0: no
/// limit). Roles: "leader" holds every permission, "member" none.
constexpr int kDevClanId = 1;
constexpr const char* kDevClanTitle = "Братство Туманной гавани";
constexpr int kDevClanHouseIds[] = {3, 4};
constexpr int kDevClanMainHouseId = 3;
constexpr int kDevClanStartMoney = 5000;
constexpr int kDevClanStartReal = 1000;
constexpr int kDevClanLimitsRealMoney = 300;
constexpr const char* kClanPermissions[] = {"chest_out_items", "chest_out_money", "chest_out_real"};

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The clans of the clan list beside the double's own clan (id 1): title, faction, level, emblem,
/// the made-up leader (nick, level) and the member count.
struct ListedClanFacts {
    int id;
    const char* title;
    int kind;
    int level;
    int emblemId;
    const char* leaderNick;
    int leaderLevel;
    int memberCnt;
};
constexpr ListedClanFacts kListedClans[] = {
    {2, "Стражи перевала", 1, 4, 2, "Горислав", 18, 17},
    {3, "Речные волки", 1, 1, 3, "Велеслава", 9, 4},
    {4, "Сумеречный дозор", 2, 5, 4, "Тенебрис", 22, 26},
    {5, "Железный круг", 1, 2, 5, "Ратибор", 12, 8},
    {6, "Северный ветер", 1, 3, 6, "Снежана", 15, 12},
};
/// The double's own clan's faction and level in the list.
constexpr int kDevClanKind = 1;
constexpr int kDevClanLevel = 1;
/// At most this many applications pending per character.
constexpr int kMaxClanExactions = 5;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The clan war of --clan_war: the double's clan (id 1) against a generated enemy clan, the war
/// declared an hour before it starts and lasting a day; the scores, the clan's two war attributes
/// (a third attribute has no icon), the winning scores of the clan levels and the two emblems.
constexpr int kWarEnemyClanId = 7;
constexpr const char* kWarEnemyTitle = "Серые волки";
constexpr int kWarEnemyKind = 2;
constexpr int kWarEnemyLevel = 3;
constexpr int kWarEnemyEmblemId = 2;
constexpr int kWarEnemyScore = 80;
constexpr int kWarOwnScore = 120;
constexpr int kWarOwnEmblemId = 1;
constexpr double kWarStartsIn = 3600.0;
constexpr double kWarLasts = 86400.0;
struct WarAttrFacts {
    const char* code;
    const char* title;
    const char* icon;  // "" : none
    int value;
};
constexpr WarAttrFacts kWarAttrs[] = {
    {"warBanners", "Знамёна", "static/data/gui/icons/clanWar/banner.png", 4},
    {"warTowers", "Башни", "static/data/gui/icons/clanWar/tower.png", 2},
    {"warRumours", "Слухи", "", 9},
};
struct ClanLevelWarFacts {
    int id;
    int level;
    int warWinScore;
};
constexpr ClanLevelWarFacts kClanLevelWars[] = {{1, 1, 300}, {2, 2, 400}, {3, 3, 500}, {4, 4, 650}, {5, 5, 800}};
/// The clan emblems' icons (GUI atlas frames), by emblem id.
inline const char* clanEmblemIcon(int emblemId) {
    return emblemId == kWarOwnEmblemId ? "static/data/gui/icons/clanEmblems/emblem1.png"
                                       : "static/data/gui/icons/clanEmblems/emblem2.png";
}
constexpr const char* kClanWarUrl = "/info/clanwar.html";

}  // namespace qm::devcontent
