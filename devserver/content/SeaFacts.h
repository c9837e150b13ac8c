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
constexpr const char* kSeaBattleAreaTitle = "Морской бой";
/// The location's front movie (the export "Loc" with the scene's clips); its back movie is the
/// usual one of its id.
constexpr const char* kSeaBattleFrontMoviePath = "swf/areas/sea_battle.swf";
/// The colour of the back movie.
constexpr unsigned char kSeaBattleBackColour[3] = {20, 60, 120};
/// The generated locations of the double's world: ids 1 to this.
constexpr int kLastGeneratedAreaId = kSeaBattleAreaId;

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
};

/// The follow icons of the scene's objects (frames of the GUI atlas).
constexpr const char* kSeaFollowIcons[] = {
    "static/data/gui/follow/seaRepairIcon.png", "static/data/gui/follow/seaGunIcon.png",
    "static/data/gui/follow/seaDefenceIcon.png", "static/data/gui/follow/seaWheelIcon.png",
    "static/data/gui/follow/seaRecommentIcon.png"};

}  // namespace qm::devcontent
