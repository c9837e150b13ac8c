#pragma once
// The location movies of the generated world, served under "swf/areas/".
//  - The back movie "back_<id>.swf": the export "Loc" holding the child "back", a 960 x 540 clip
//    whose first shape is filled with a bitmap in the location's flat colour, with a few drawn
//    shapes over it.
//  - The front movie "front_<id>.swf": the export "Loc" holding the child "objects", a clip whose
//    frames "object1", "object2", ... each hold one filled polygon, a region of the picture.

#include <string>
#include <utility>
#include <vector>

#include "devserver/content/swf/SwfWriter.h"

namespace qm::devcontent {

/// The back picture's size in pixels.
constexpr int kAreaBackWidth = 960;
constexpr int kAreaBackHeight = 540;

/// A polygon of a front movie's region, in pixels of the back picture (y downwards).
struct AreaRegion {
    std::vector<std::pair<int, int>> points;
};

/// The region of the first location's link across the ring (frame "object1").
inline const AreaRegion kStartAreaRegion{{{400, 140}, {560, 140}, {620, 320}, {340, 320}}};
/// The mine of the first location ("object2"), in its free upper left corner.
inline const AreaRegion kMinerAreaRegion{{{40, 70}, {150, 70}, {160, 150}, {30, 150}}};

/// The clip of a location's map in its front movie: "Loc"/"maps"/<subArea> at (x, y) holding
/// "back", a translucent bitmap of the colour (placed with the overlay blend mode when asked),
/// and "flag", a small clip inside the picture at (flagX, flagY) of the map clip.
struct AreaMapsClip {
    std::string subArea = "main";
    int x = 0, y = 0;
    int width = 0, height = 0;
    unsigned char r = 0, g = 0, b = 0, alpha = 90;
    bool overlayBlend = false;
    int flagX = 0, flagY = 0;
};

swftest::Bytes swfAreaBackMovie(unsigned char r, unsigned char g, unsigned char b);
/// Frame "object<n>" holds regions[n - 1]; no regions gives one empty frame "object0". With a
/// maps clip, "Loc" also holds "maps".
swftest::Bytes swfAreaFrontMovie(const std::vector<AreaRegion>& regions, const AreaMapsClip* maps = nullptr);

/// The farm-point picture ("areaObjects" kFarmPictureId): the export "object", whose frames
/// "empty", "grow", "grow1", "ready" and "dead" each hold a clip "obj" showing a rectangle of
/// kFarmPictureWidth x kFarmPictureHeight in a colour of its own (kFarmStateColours, same order),
/// and the clip "selector" of the same size.
constexpr int kFarmPictureId = 6;  // after the location pictures of AreaObjectFacts.h
constexpr const char* kFarmPicturePath = "swf/areas/farm_point.swf";
constexpr int kFarmPictureWidth = 72;
constexpr int kFarmPictureHeight = 48;
struct FarmStateColour {
    const char* label;
    unsigned char r, g, b;
};
constexpr FarmStateColour kFarmStateColours[] = {{"empty", 139, 90, 43},
                                                 {"grow", 150, 220, 90},
                                                 {"grow1", 30, 150, 40},
                                                 {"ready", 235, 190, 30},
                                                 {"dead", 100, 100, 100}};
/// The farm picture; the labels listed are left out (tests make clips that lack some).
swftest::Bytes swfFarmMovie(const std::vector<std::string>& without = {});

/// A sub-location's back movie: the export "Loc" holding the child "back", a clip whose first
/// shape is a width x height bitmap of that size in the flat colour.
swftest::Bytes swfSubAreaBackMovie(int width, int height, unsigned char r, unsigned char g, unsigned char b);
/// A location preloader's movie: the export "object", a clip whose first child is a width x height
/// shape filled with a bitmap of that size in the flat colour.
swftest::Bytes swfPreloaderMovie(int width, int height, unsigned char r, unsigned char g, unsigned char b);

/// The flat colours of the locations' back pictures (location n takes colour (n - 1) % 4): the
/// open sky a drawn location shows over most of its picture.
inline constexpr unsigned char kLocationColours[4][3] = {{70, 110, 150}, {110, 90, 70}, {90, 130, 80}, {60, 120, 130}};

/// The served paths of a location's movies.
std::string areaBackMoviePath(int areaId);
std::string areaFrontMoviePath(int areaId);

}  // namespace qm::devcontent
