#pragma once
// The arenas of the generated locations: ustar archives with "./" names holding the atlas (PVR
// version 2, RGBA8888, in a CCZ container), its frame list and "arena.xml". Every frame is one
// flat colour so that a drawn arena can be read back: sky dusk blue, "bg1" grey, "bg2" dark grey,
// floor brown, near objects green, distant objects red. Shared by the generator, its tests and
// the end-to-end tests.

#include <string>
#include <vector>

#include "devserver/content/AtlasFrames.h"

namespace qm::devcontent {

/// Location 1: 1060 x 374 (no size attributes), one layer of each type, two objects per band.
inline const char* const kForestArenaPath = "arena/forest.tar";
/// Location 2: 1060 x 500, two floors, objects at xml y 350 (hidden), 380 (near) and 280
/// (distant), and a layer whose frame the atlas lacks.
inline const char* const kHallArenaPath = "arena/hall.tar";
constexpr int kForestArenaArea = 1;
constexpr int kHallArenaArea = 2;

constexpr AtlasColour kArenaSkyColour = {52, 74, 122};  // dusk: the round timer and captions read on it
constexpr AtlasColour kArenaBg1Colour = {128, 128, 128};
constexpr AtlasColour kArenaBg2Colour = {64, 64, 64};
constexpr AtlasColour kArenaFloorColour = {120, 80, 40};
constexpr AtlasColour kArenaNearColour = {40, 170, 60};
constexpr AtlasColour kArenaDistantColour = {200, 40, 40};

/// Named points of the forest arena (arena coordinates, y upwards, at scale 1 and no pan): the
/// sky shows at the first, the floor at the second.
constexpr int kForestSkyPointX = 10, kForestSkyPointY = 370;
constexpr int kForestFloorPointX = 10, kForestFloorPointY = 10;
/// The forest's pictures: the back layer's three and the front layer's floor and four objects.
constexpr int kForestBackPictures = 3;
constexpr int kForestFrontPictures = 5;

/// The arena's intro sound (an installation file: the project's test tone).
inline const char* const kArenaIntroSoundPath = "sounds/varnok_level_up.ogg";

/// The archive path of the location's arena; empty when it names none.
std::string arenaArchivePath(int areaId);
/// The archive's bytes (empty for a location without one).
std::vector<unsigned char> arenaArchive(int areaId);
/// The "arena.xml" text of the location's arena.
std::string arenaDescription(int areaId);

}  // namespace qm::devcontent
