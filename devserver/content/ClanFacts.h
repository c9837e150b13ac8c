#pragma once
// Facts of the clans that the generator writes ("clanSettings") and the double reads.

#include <string>

namespace qm::devcontent {

/// The clan tax: the amount of game money paid per interval (seconds), and the clan level from
/// which a clan no longer pays it.
constexpr int kClanTaxAmount = 500;
constexpr double kClanTaxInterval = 7 * 86400.0;
constexpr int kClanMinUndissolveableLevel = 5;
/// The tax a player pays on joining a clan ("clanSettings" "joinCost"), shown on the invitation.
constexpr double kClanJoinCost = 1500;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The one clan of the double: its houses (the main one is its treasury), its starting treasury
/// (game money, reals in hundredths) and the reals it may deposit per month (hundredths; 0: no
/// limit). Its ranks and made-up members are below (kDevClanRanks, kDevClanMembers).
constexpr int kDevClanId = 1;
constexpr const char* kDevClanTitle = "Братство Туманной гавани";
constexpr int kDevClanHouseIds[] = {3, 4};
constexpr int kDevClanMainHouseId = 3;
constexpr int kDevClanStartMoney = 5000;
constexpr int kDevClanStartReal = 1000;
constexpr int kDevClanLimitsRealMoney = 300;
/// The own clan's coat of arms ("fashionId"); founded clans have none.
constexpr int kDevClanFashionId = 1;
/// How long after the leader asks a clan is dissolved (seconds; --clan_dissolve_seconds overrides).
constexpr double kClanDissolveDelay = 86400.0;
/// The most bytes of a clan description.
constexpr int kClanDescriptionMaxBytes = 2000;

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
constexpr int kDevClanLevel = 3;
/// At most this many applications pending per character.
constexpr int kMaxClanExactions = 5;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// Founding a clan ("clanSettings" 0 and 1): the price in game money and the documents taken
/// from the bag (the charter, kClanCharterItemTpl of WorldFacts.h, one of it). A founded clan
/// starts at level 1 with the ranks below; new members hold no rank ("").
constexpr int kClanRegisterPrice = 500;
constexpr int kClanRegisterCharters = 1;
constexpr const char* kClanRegistrationDescr =
    "<b>Свой клан</b><br>Для основания клана нужны <b>500</b> монет и «Грамота основателя», "
    "которую продают в лавке.";
constexpr int kClanLedgerExpirationDays = 30;
constexpr const char* kClanLevelBarAlt = "Опыт клана";
/// The most members a clan holds; the founded clans' ids start after the listed ones.
constexpr int kClanMemberLimit = 30;
constexpr int kFirstFoundedClanId = 7;
/// Clan titles: 4 to 25 UTF-16 units.
constexpr int kClanTitleMin = 4;
constexpr int kClanTitleMax = 25;

/// The ranks a founded clan starts with: id, title and permissions.
struct ClanRankFacts {
    const char* id;
    const char* title;
    const char* permissions[2];
};
constexpr ClanRankFacts kFoundedClanRanks[] = {
    {"1", "Офицер", {"accept", nullptr}},
    {"2", "Казначей", {"chest_log", "chest_out_money"}},
};

/// The clan emblems ("clanEmblems"): id, "unique" (not offered when founding), the colour of the
/// icon's and the picture's shield (each with a device of its own). The listed clans wear emblems
/// 1-6.
struct ClanEmblemFacts {
    int id;
    bool unique;
    unsigned char r, g, b;
};
constexpr ClanEmblemFacts kClanEmblems[] = {
    {1, false, 200, 60, 60},  {2, false, 60, 160, 70},  {3, false, 60, 90, 200},  {4, false, 200, 170, 40},
    {5, false, 150, 70, 190}, {6, false, 40, 170, 180}, {7, false, 220, 120, 60}, {8, false, 120, 120, 120},
    {9, true, 250, 220, 90},
};
inline std::string clanEmblemIconPath(int id) {
    return "static/data/gui/clans/emblems/icon" + std::to_string(id) + ".png";
}
inline std::string clanEmblemPicturePath(int id) {
    return "static/data/gui/clans/emblems/picture" + std::to_string(id) + ".png";
}
/// The emblem of that id; null when none.
constexpr const ClanEmblemFacts* clanEmblem(int id) {
    for (const ClanEmblemFacts& emblem : kClanEmblems)
        if (emblem.id == id) return &emblem;
    return nullptr;
}

/// The clan levels ("clanLevels" 1-5): the experience from which the level holds, and the colour
/// of its picture (a shield over as many stars as the level, "static/data/gui/clans/clanLevel<N>.png").
struct ClanLevelFacts {
    int level;
    int exp;
    unsigned char r, g, b;
};
constexpr ClanLevelFacts kClanLevels[] = {
    {1, 0, 120, 180, 90}, {2, 1000, 90, 150, 210}, {3, 3000, 170, 110, 220}, {4, 7000, 230, 160, 50},
    {5, 15000, 220, 70, 70},
};
inline std::string clanLevelPicturePath(int level) {
    return "static/data/gui/clans/clanLevel" + std::to_string(level) + ".png";
}

/// The clan window's help topics ("clientTutorials") and its site pages ("urls", relative).
constexpr const char* kClanHelpTopics[] = {"window_clan_list",   "window_clan_info",   "window_clan_create",
                                           "window_clan_money",  "window_clan_roster", "window_clan_rank",
                                           "window_clan_alliance"};
struct ClanPageFacts {
    const char* code;
    const char* title;
    const char* url;
};
constexpr ClanPageFacts kClanPages[] = {{"clans", "Кланы", "clans/index.html"},
                                        {"clanServices", "Услуги клана", "clans/services.html"},
                                        {"clanProgress", "Развитие клана", "clans/progress.html"}};
/// The clan war of --clan_war: the double's clan (id 1) against a generated enemy clan, the war
/// declared an hour before it starts and lasting a day; the scores, the clan's two war attributes
/// (a third attribute has no icon), the winning scores of the clan levels and the two emblems.
// Beyond the listed clans and the ids founded clans take.
constexpr int kWarEnemyClanId = 1000;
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
constexpr const char* kClanWarUrl = "/info/clanwar.html";
/// The level whose "warWinScore" ends the war of --clan_war: the higher of the two clans' levels.
constexpr int warWinScore(int level) {
    for (const ClanLevelWarFacts& war : kClanLevelWars)
        if (war.level == level) return war.warWinScore;
    return 0;
}

/// The clan attacks ("clanAssaults"): while the war of --clan_war runs, a member of one side
/// attacks an online member of the other in the same location for one clan standard from its
/// bag; the winner's clan gains kClanAssaultScore, and the first clan to reach the war's
/// winning score wins the war. Their ids lie apart from the player assaults' ("assaults").
struct ClanAssaultFacts {
    int id;
    const char* title;
    int itemTplId;
    int order;
};
constexpr int kWarStandardItemTpl = 92410;
constexpr const char* kWarStandardTitle = "Боевой штандарт";
constexpr int kClanAssaultId = 11;
constexpr ClanAssaultFacts kClanAssaults[] = {{kClanAssaultId, "Штурм под штандартом", kWarStandardItemTpl, 1}};
constexpr int kClanAssaultScore = 100;
/// How many standards the kit "clanwar" holds.
constexpr int kWarStandardKitCount = 3;
constexpr const ClanAssaultFacts* clanAssaultFacts(int id) {
    for (const ClanAssaultFacts& a : kClanAssaults)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The clan accesses ("clanAccesses" and the "clanConst" group "access"): the code, the name the
/// ranks' permission maps use, the title and the "order" (not in name order).
struct ClanAccessFacts {
    int code;
    const char* name;
    const char* title;
    int order;
};
constexpr ClanAccessFacts kClanAccesses[] = {
    {1, "rights", "Управление званиями", 3},          {2, "diplom", "Дипломатия", 5},
    {3, "except", "Исключение из клана", 2},          {4, "accept", "Приём в клан", 1},
    {5, "chest_log", "Журнал хранилища", 8},          {6, "chest_out_items", "Выдача предметов", 7},
    {7, "chest_out_money", "Выдача монет", 6},        {8, "chest_out_real", "Выдача кристаллов", 9},
    {9, "shipwright", "Верфь", 10},                   {10, "guard", "Стража", 4},
};
/// The ranks of the double's own clan: id, title and the accesses granted ("*": every one).
struct DevClanRankFacts {
    const char* id;
    const char* title;
    const char* granted[4];
};
constexpr DevClanRankFacts kDevClanRanks[] = {
    {"leader", "Старшина", {"*", nullptr, nullptr, nullptr}},
    {"member", "Рядовой", {nullptr, nullptr, nullptr, nullptr}},
    {"officer", "Офицер", {"rights", "diplom", "except", "accept"}},
};
/// The made-up members of the double's own clan, who never sign in: nick, level, rank ("" none)
/// and whether they lead (the first leads unless a character does, and then holds "member").
struct DevClanMemberFacts {
    const char* nick;
    int level;
    const char* roleId;
    bool leader;
};
constexpr DevClanMemberFacts kDevClanMembers[] = {
    {"Ратибор", 12, "", true},
    {"Милава", 9, "officer", false},
    {"Бажен", 5, "member", false},
    {"Ждан", 3, "", false},
};
/// How long ago the made-up members joined (seconds).
constexpr double kDevClanMembersJoinedAgo = 7 * 86400.0;
/// Rank titles: 1 to 32 UTF-16 units; a clan holds at most 14 ranks of its own.
constexpr int kClanRankTitleMax = 32;
constexpr int kClanOwnRanksMax = 14;
/// The leader vote ("clanSettings"): how long it runs, the wait after its end before the next,
/// and how long a member must have been in the clan to start one (seconds).
constexpr double kClanVoteDuration = 86400.0;
constexpr double kClanVoteCooldown = 3600.0;
constexpr double kClanVoteMembershipAge = 0.0;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// Clan diplomacy ("clanSettings"): the lowest clan level that takes part in alliances, the wait
/// after entering an alliance before the next invitation (seconds) and the war texts.
constexpr int kAllianceMinLevel = 2;
constexpr double kClanAllianceEnterCooldown = 86400.0;
constexpr const char* kClanWarDescription =
    "Объявите готовность к войне: клан будет выбран противником для клана другой фракции. "
    "Побеждает клан, первым набравший нужное число очков.";
constexpr const char* kClanWarWantedDescription =
    "Ваш клан готов к войне и ждёт противника. Готовность можно отозвать до объявления войны.";
/// The war's result page on the game site ("settings" "eventResultURI", the war id in the query).
constexpr const char* kEventResultUri = "clanwar.php?id=%s";
/// The listed clan that declines every alliance request at once ("Железный круг").
constexpr int kAllianceDecliningClanId = 5;
/// The own clan's past wars ("getClanWarHistory"): the enemy (a listed clan), won or not, how
/// many days ago the war ended and how long it lasted, the result page id ("" capitulation).
struct ClanWarHistoryFacts {
    int oppClanId;
    bool winner;
    double finishedDaysAgo;
    double lastedDays;
    const char* clanWarId;
};
constexpr ClanWarHistoryFacts kDevClanWarHistory[] = {
    {4, true, 10, 1, "w-101"},
    {5, false, 3, 1, "w-102"},
    {2, false, 20, 1, ""},
};
/// --clan_alliance: "member" puts the own clan into this alliance with these listed clans,
/// entered this long before the double started; "invited" leaves a request from kDevAllianceInviter.
constexpr const char* kDevAllianceId = "a1";
constexpr int kDevAllianceClans[] = {2, 6};
constexpr double kDevAllianceEnteredAgo = 60.0;
constexpr int kDevAllianceInviter = 6;

// ---- the clan money exchanger ----
/// "clanSettings" 25 and 26: the bounds of the rate the leader sets (coins per hundredth of a
/// real), and 27: the rules shown under the exchanger.
constexpr int kClanMinExchangeRate = 100;
constexpr int kClanMaxExchangeRate = 1000;
constexpr const char* kClanExchangerDescription =
    "Внесите монеты или реалы: вклад обменивается по курсу клана с вкладами других участников клана в "
    "другой валюте, сначала с самыми ранними. Необменянный остаток можно забрать в любое время. Курс "
    "устанавливает глава клана.";
/// The first location's button that opens the exchanger (a clan member's only).
constexpr const char* kClanExchangerLinkTitle = "Клановый меняла";
/// A clan's rate until its leader sets one.
constexpr int kClanStartExchangeRate = 250;
/// The own clan's made-up member with an open deposit of coins at the start.
constexpr const char* kDevClanExchangeDepositor = "Милава";
constexpr int kDevClanExchangeDeposit = 25000;

}  // namespace qm::devcontent

namespace qm::devcontent {

/// The clan ledger's operations ("logConst" "actCode": name to code) with their wording
/// ("userlogActCodes": title, text with "%s" for the chest's place where the place matters,
/// colour 0xRRGGBB, 0: brown for a taking, green otherwise).
struct LedgerActFacts {
    const char* name;
    int code;
    const char* title;
    const char* text;
    int color;
};
constexpr LedgerActFacts kLedgerActs[] = {
    {"moneyFromClan", 101, "Взял из казны", "", 0},
    {"moneyToClan", 102, "Внёс в казну", "", 0},
    {"clanWarContribution", 103, "Вклад в клановую войну", "", 0x7A3FA0},
    {"itemFromClanChest", 104, "Взял из хранилища", "Взял из хранилища «%s»", 0},
    {"itemToClanChest", 105, "Положил в хранилище", "Положил в хранилище «%s»", 0},
    {"farm", 106, "Добыча клановой точки", "", 0x2E7D32},
    {"seaportBuildShip", 107, "Построил корабль", "", 0x1F5F8B},
    {"seaportRepairShip", 108, "Починил корабль", "", 0x1F5F8B},
    {"seaportRenameShip", 109, "Переименовал корабль", "", 0x1F5F8B},
    {"seaportUpgradeShip", 110, "Улучшил корабль", "", 0x1F5F8B},
    {"seaportEquipShip", 111, "Снарядил корабль", "", 0x1F5F8B},
    {"seaportSpeedupShip", 112, "Ускорил работы на верфи", "", 0x1F5F8B},
    {"seaportSummonShip", 113, "Вызвал корабль", "", 0x1F5F8B},
    {"seaportDropShip", 114, "Списал корабль", "", 0x1F5F8B},
    {"clanLevelUp", 115, "Клан получил новый уровень", "", 0},
    {"clanTaxPaid", 116, "Оплатил клановый налог", "", 0},
};
/// The code of the named operation; 0 when none.
constexpr int ledgerActCode(const char* name) {
    for (const LedgerActFacts& act : kLedgerActs) {
        const char* a = act.name;
        const char* b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return act.code;
    }
    return 0;
}

/// The ledger's ids of the own clan's made-up members (they have no character): the ledger and
/// "getClanLedger" "clanMembers" key them by these. Milava signed her early records as
/// kLedgerOldNick; kLedgerGoneUid left the clan.
struct LedgerMemberFacts {
    const char* nick;
    int uid;
};
constexpr LedgerMemberFacts kLedgerMembers[] = {
    {"Ратибор", 95601}, {"Милава", 95602}, {"Бажен", 95603}, {"Ждан", 95604}};
constexpr const char* kLedgerOldNick = "Мила";
constexpr int kLedgerRenamedUid = 95602;
constexpr int kLedgerGoneUid = 95605;
constexpr const char* kLedgerGoneNick = "Всеслав";
/// The places of the seeded records: the own clan's main house and a location with a title.
constexpr int kLedgerSeedHouseId = 3;
constexpr int kLedgerSeedAreaId = 1;
/// The item templates of the seeded chest moves and farm yields (the contested farms' resources,
/// WorldFacts.h kContestedResources: 90521 a Sidians item, 90520 a clan-war item).
constexpr int kLedgerSeedChestTpl = 1;
constexpr int kLedgerSidiansTpl = 90521;
constexpr int kLedgerClanWarTpl = 90520;

/// One seeded record: the day before the double's start (1 to 10), the time of day in the
/// server's offset, the member (kLedgerMembers index; -1 the renamed record, -2 the one who
/// left), the operation, real money or not, the item, the signed amount, area and house.
struct LedgerSeedFacts {
    int daysAgo;
    int hour;
    int minute;
    int member;
    const char* act;
    bool real;
    int itemTplId;
    int amount;
    int areaId;
    int houseId;
};
constexpr LedgerSeedFacts kLedgerSpecialSeeds[] = {
    {1, 23, 30, 0, "moneyToClan", false, 0, 300, 0, 0},                 // late in the offset's day
    {2, 18, 0, 1, "clanWarContribution", false, 0, 0, 0, 0},
    {3, 18, 5, 2, "clanWarContribution", false, 0, -50, 0, 0},
    {4, 9, 15, 3, "farm", false, kLedgerSidiansTpl, 4, kLedgerSeedAreaId, 0},
    {5, 9, 20, 0, "farm", false, kLedgerClanWarTpl, 2, kLedgerSeedAreaId, 0},
    {6, 9, 25, 1, "farm", false, 0, 0, kLedgerSeedAreaId, 0},
    {7, 14, 0, -1, "moneyToClan", false, 0, 120, 0, 0},                 // the old nick
    {8, 15, 45, -2, "moneyFromClan", false, 0, -80, 0, 0},              // left the clan
    {9, 11, 0, 2, "clanLevelUp", false, 0, 0, 0, 0},                    // outside the nine
    {10, 12, 10, 3, "clanTaxPaid", false, 0, -500, 0, 0},               // outside the nine
};
/// The rotating pattern of the other seeded records: each of the ten days takes five of them.
constexpr LedgerSeedFacts kLedgerSeedPattern[] = {
    {0, 10, 5, 0, "moneyToClan", false, 0, 250, 0, 0},
    {0, 11, 40, 1, "moneyFromClan", false, 0, -100, 0, 0},
    {0, 12, 15, 2, "moneyToClan", true, 0, 20, 0, 0},
    {0, 13, 50, 0, "moneyFromClan", true, 0, -10, 0, 0},
    {0, 15, 20, 3, "itemToClanChest", false, kLedgerSeedChestTpl, 3, 0, kLedgerSeedHouseId},
    {0, 16, 35, 1, "itemFromClanChest", false, kLedgerSeedChestTpl, -1, 0, kLedgerSeedHouseId},
    {0, 17, 10, 2, "seaportRepairShip", false, 0, 0, 0, 0},
    {0, 19, 45, 3, "moneyToClan", false, 0, 75, 0, 0},
    {0, 20, 30, 0, "itemToClanChest", false, kLedgerSeedChestTpl, 1, 0, 0},
    {0, 21, 5, 1, "seaportBuildShip", false, 0, 0, 0, 0},
};
constexpr int kLedgerSeedDays = 10;
/// The records' "moneyType": the "enum" "moneyType" values of game money and reals.
constexpr int kLedgerGameMoney = 1;
constexpr int kLedgerRealMoney = 2;
constexpr int kLedgerSeedsPerDay = 5;

}  // namespace qm::devcontent
