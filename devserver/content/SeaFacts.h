#pragma once
// Facts of the seaport that the generator writes ("seaportSettings") and the double reads.

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// The party template of a ship's crew ("seaportSettings" "partyTplId").
constexpr int kSeaportPartyTplId = 2;
/// The sea map ("seaportSettings" "mapId"; "maps" kSeaMapId of WorldFacts.h).
constexpr int kSeaportMapId = 3;

// ---- the sea battle ----
/// The sea battle location ("Морской бой"): the id after the sea location, no links, no bots.
constexpr int seaBattleAreaId(int areaCount = kAreaCount) {
    return seaAreaId(areaCount) + 1;
}
constexpr int kSeaBattleAreaId = seaBattleAreaId();
static_assert(areaLinkFacts(seaBattleLinkId(kAreaCount)).toId == kSeaBattleAreaId, "the way to the sea battle");
constexpr const char* kSeaBattleAreaTitle = "Морской бой";
/// The location's front movie (the export "Loc" with the scene's clips); its back movie is the
/// usual one of its id.
constexpr const char* kSeaBattleFrontMoviePath = "swf/areas/sea_battle.swf";
/// The colour of the back movie.
constexpr unsigned char kSeaBattleBackColour[3] = {20, 60, 120};
/// The fire raid ("Огненный рейд"): a second sea battle location after the sea battle's, with the
/// same front movie; its battles use real shells.
constexpr int seaRaidAreaId(int areaCount = kAreaCount) {
    return seaBattleAreaId(areaCount) + 1;
}
constexpr int kSeaRaidAreaId = seaRaidAreaId();
static_assert(areaLinkFacts(seaRaidLinkId(kAreaCount)).toId == kSeaRaidAreaId, "the way to the fire raid");
constexpr const char* kSeaRaidAreaTitle = "Огненный рейд";
constexpr unsigned char kSeaRaidBackColour[3] = {120, 50, 30};
/// Whether entering that location starts a sea battle.
constexpr bool isSeaBattleArea(int areaId) {
    return areaId == kSeaBattleAreaId || areaId == kSeaRaidAreaId;
}
/// The port "Гавань", after the fire raid: the clan docks' location.
constexpr int kPortAreaId = portAreaId();
static_assert(kPortAreaId == kSeaRaidAreaId + 1, "the port follows the fire raid");
static_assert(areaLinkFacts(portLinkId(kAreaCount)).toId == kPortAreaId &&
                  areaLinkFacts(portBackLinkId(kAreaCount)).fromId == kPortAreaId,
              "the ways to the port and back");
constexpr const char* kPortAreaTitle = "Гавань";
constexpr unsigned char kPortBackColour[3] = {70, 120, 140};
/// The generated locations of the double's world: ids 1 to this (the ancient capital follows
/// the port).
constexpr int kLastGeneratedAreaId = capitalAreaId();

/// The ship templates ("shipTpls") with the movies of the sea battle: the movie of the player's
/// ship, the movie shown when the template is the enemy's, and the wheel with its place (pixels,
/// y downwards). "ship_a" is drawn in the player ship's colour, "ship_b" in the enemy's.
struct ShipTplFacts {
    int id;
    const char* title;
    const char* playerShip;
    const char* enemyShip;
};
constexpr const char* kSeaShipMovieA = "swf/ships/ship_a.swf";
constexpr const char* kSeaShipMovieB = "swf/ships/ship_b.swf";
constexpr const char* kSeaWheelMovie = "swf/ships/wheel.swf";
constexpr int kSeaWheelPositionX = 80;
constexpr int kSeaWheelPositionY = 600;
constexpr ShipTplFacts kShipTpls[] = {
    {1, "Шхуна", kSeaShipMovieA, kSeaShipMovieB},
    {2, "Бриг", kSeaShipMovieA, kSeaShipMovieB},
    {3, "Фрегат", kSeaShipMovieA, kSeaShipMovieB},
    {4, "Линейный фрегат", kSeaShipMovieA, kSeaShipMovieB},
};

/// The follow icons of the scene's objects (frames of the GUI atlas).
constexpr const char* kSeaFollowIcons[] = {
    "static/data/gui/follow/seaRepairIcon.png", "static/data/gui/follow/seaGunIcon.png",
    "static/data/gui/follow/seaDefenceIcon.png", "static/data/gui/follow/seaWheelIcon.png",
    "static/data/gui/follow/seaRecommentIcon.png"};

// ---- the sea battle's rules (the generator's tables and the double's battle) ----
/// "seaFightSettings": rounds of 15 s (the first 20 s), long enough for a person to find the
/// marks, pick a shell and click; 4 rounds, hull points, the default ship.
constexpr int kSeaRoundSeconds = 15;
constexpr int kSeaFirstRoundSeconds = 20;
constexpr int kSeaRoundCount = 4;
constexpr int kSeaShipMaxHp = 1000;
constexpr int kSeaDefaultShipTplId = 1;
/// The waiting phase before the battle, seconds: time to read the duty notice.
constexpr int kSeaWaitingSeconds = 10;
/// The battle's template ("seaFightTpls"): 1 practice shells, 2 real shells; the same list.
constexpr int kSeaPracticeTplId = 1;
constexpr int kSeaRealShellsTplId = 2;
constexpr int kSeaDefaultAmmoId = 1;
/// The battle template of a battle on that sea location.
constexpr int seaFightTplOfArea(int areaId) {
    return areaId == kSeaRaidAreaId ? kSeaRealShellsTplId : kSeaPracticeTplId;
}
/// "seaFightAmmo": the shells. itemTplId 0: no bag item (the default shell).
struct SeaAmmoFacts {
    int id;
    const char* title;
    int itemTplId;
    int order;
    int dmg;
    int holeCnt;
    int holeStrength;
    const char* picture;
    const char* description;
};
constexpr int kSeaGrapeShotItemTpl = 92320;
constexpr int kSeaFireShotItemTpl = 92321;
constexpr SeaAmmoFacts kSeaAmmo[] = {
    {1, "Ядро", 0, 1, 100, 1, 1, "static/data/gui/seafight/ammo_ball.png", "Чугунное ядро."},
    {2, "Картечь", kSeaGrapeShotItemTpl, 2, 60, 2, 1, "static/data/gui/seafight/ammo_grape.png",
     "Рвёт борт в двух местах."},
    {3, "Брандскугель", kSeaFireShotItemTpl, 2, 80, 1, 2, "static/data/gui/seafight/ammo_fire.png",
     "Зажигательный снаряд."},
};
/// The shell the bot captain recommends to the gunner ("Картечь").
constexpr int kSeaRecommendedAmmoId = 2;
/// The global store's two shell offers (kShopOffers): grape shot for game money, fire shot for
/// real money.
static_assert(kShopOffers[kSeaGrapeShotOfferId - 1].itemTplId == kSeaGrapeShotItemTpl &&
                  kShopOffers[kSeaGrapeShotOfferId - 1].moneyType == 1 &&
                  kShopOffers[kSeaFireShotOfferId - 1].itemTplId == kSeaFireShotItemTpl &&
                  kShopOffers[kSeaFireShotOfferId - 1].moneyType == 2,
              "the shells' offers");
constexpr const SeaAmmoFacts* seaAmmoFacts(int id) {
    for (const SeaAmmoFacts& a : kSeaAmmo)
        if (a.id == id) return &a;
    return nullptr;
}
/// The crew roles ("bgRoles", beside the capture-the-flag role) and the battle's phases
/// ("bgPhases"): waiting with the sea-fight panel, then the battle.
constexpr int kSeaCaptainRoleId = 92301;
constexpr int kSeaGunnerRoleId = 92302;
constexpr int kSeaDefenderRoleId = 92303;
constexpr int kSeaEngineerRoleId = 92304;
struct SeaRoleFacts {
    int id;
    const char* code;  // the --sea_role value
    const char* title;
    const char* icon;
    const char* duty;  // the notice that tells the crew member his duty at the battle's start
};
constexpr SeaRoleFacts kSeaRoles[] = {
    {kSeaCaptainRoleId, "captain", "Капитан", "static/data/gui/seafight/role_captain.png",
     "Вы капитан. Поворачивайте корабль штурвалом слева внизу, а цели и щиты советуйте команде: "
     "нажмите на мигающий знак цели на вражеском корабле или на знак щита под своим бортом."},
    {kSeaGunnerRoleId, "gunner", "Канонир", "static/data/gui/seafight/role_gunner.png",
     "Вы канонир. Каждый ход нажмите на мигающий знак цели на вражеском корабле, выберите снаряд "
     "и нажмите «Использовать»: залп уйдёт в конце хода."},
    {kSeaDefenderRoleId, "defender", "Защитник", "static/data/gui/seafight/role_defender.png",
     "Вы защитник. Каждый ход нажмите на один из трёх мигающих знаков щита под бортом своего "
     "корабля: щит прикроет эту часть от залпа врага. Знак капитана показывает, куда целит враг."},
    {kSeaEngineerRoleId, "engineer", "Плотник", "static/data/gui/seafight/role_engineer.png",
     "Вы плотник. Нажимайте на мигающие знаки пробоин своего корабля, чтобы заделать их, пока "
     "они не разрослись."},
};
/// The "notifications" record of the duty notice: an "info" plate that is gone before the
/// waiting phase is over (seconds), so that it does not lie over the ship's controls.
constexpr int kSeaDutyNoticeId = 92330;
constexpr const char* kSeaDutyNoticeTitle = "Морской бой";
constexpr int kSeaDutyNoticeSeconds = 6;
static_assert(kSeaDutyNoticeSeconds < kSeaWaitingSeconds, "the duty notice goes before the battle");
/// The role of that id; the gunner's for an unknown id.
constexpr const SeaRoleFacts* seaRoleFacts(int roleId) {
    for (const SeaRoleFacts& r : kSeaRoles)
        if (r.id == roleId) return &r;
    return &kSeaRoles[1];
}
constexpr int kSeaWaitingPhaseId = 92310;
constexpr int kSeaBattlePhaseId = 92311;
/// "bgTpls" 1, the sea battle's battleground.
constexpr int kSeaBgTplId = 1;
constexpr const char* kSeaBgTitle = "Морское сражение";
constexpr const char* kSeaScoreAttr = "seaScore";
/// While the battle waits, "seaScore" grows by this every this many seconds.
constexpr int kSeaScoreTick = 10;
constexpr double kSeaScoreTickSeconds = 2;
constexpr const char* kSeaScoreIcon = "static/data/gui/seafight/score.png";
/// The results window's pictures of a won and a lost sea battle.
constexpr const char* kSeaWinnerResultIcon = "static/data/gui/seafight/result_win.png";
constexpr const char* kSeaDefeatResultIcon = "static/data/gui/seafight/result_defeat.png";
/// The bot crew of the player's ship (teammates 2 to 5; the player is teammate 1): the boatswain
/// is the captain, then a gunner, a defender and an engineer.
struct SeaCrewFacts {
    int id;
    const char* nick;
    int roleId;
};
constexpr SeaCrewFacts kSeaCrew[] = {
    {2, "Боцман", kSeaCaptainRoleId},
    {3, "Канонир", kSeaGunnerRoleId},
    {4, "Юнга", kSeaDefenderRoleId},
    {5, "Плотник", kSeaEngineerRoleId},
};
/// Damage over time per large hole, each round.
constexpr int kSeaDotsPerLargeHole = 5;
/// The hole a fire of that gun opens in that round.
constexpr int seaHoleOf(int round, int gun) {
    return (round * 3 + gun) % 30 + 1;
}
/// The enemy's script: both guns at part round mod 3 + 1; gun 2 falls short in round 2 and
/// flies over in round 3.
constexpr int seaEnemyPart(int round, int gun) {
    if (gun == 2 && round == 2) return 0;
    if (gun == 2 && round == 3) return 4;
    return round % 3 + 1;
}

// ---- the battle's award ----
/// What a battle of that template pays when the player's side won or lost: game money,
/// experience and units of a stacked bag item (itemTplId 0: none). A row of zeros pays nothing.
struct SeaAwardFacts {
    int tplId;
    bool won;
    int money;
    int exp;
    int itemTplId;
    int itemCount;
};
constexpr SeaAwardFacts kSeaAwards[] = {
    {kSeaPracticeTplId, true, 120, 40, kSeaGrapeShotItemTpl, 2},
    {kSeaPracticeTplId, false, 0, 0, 0, 0},
    {kSeaRealShellsTplId, true, 300, 90, kSeaFireShotItemTpl, 1},
    {kSeaRealShellsTplId, false, 0, 20, 0, 0},
};
/// The award of a battle of that template with that end; null for a template without one.
constexpr const SeaAwardFacts* seaAwardFacts(int tplId, bool won) {
    for (const SeaAwardFacts& a : kSeaAwards)
        if (a.tplId == tplId && a.won == won) return &a;
    return nullptr;
}

// ---- the ship builder's materials ----
/// The ingredients of ship template 1 ("shipIngredients"): stacked bag items sold at the global
/// store under these offers.
constexpr int kShipPlankItemTpl = 94601;
constexpr const char* kShipPlankTitle = "Доски";
constexpr int kShipCanvasItemTpl = 94602;
constexpr const char* kShipCanvasTitle = "Парусина";
constexpr int kShipPlankOfferId = 39;
constexpr int kShipCanvasOfferId = 40;
static_assert(kShopOffers[kShipPlankOfferId - 1].itemTplId == kShipPlankItemTpl, "the planks' offer");
static_assert(kShopOffers[kShipCanvasOfferId - 1].itemTplId == kShipCanvasItemTpl, "the canvas' offer");

}  // namespace qm::devcontent
