#pragma once
// What the main location screen reads beyond the location movies: the overlay picture of the
// first location (an "areaObjects" movie), the flag archives by player kind, the location
// sounds and the maps clip each front movie carries. Shared by the generator and its tests.

#include <string>
#include <vector>

#include "devserver/content/swf/AreaMovies.h"

namespace qm::devcontent {

/// The "areaObjects" id of the first location's overlay and its served movie.
constexpr int kAreaOverlayObjectId = 101;
inline const char* const kAreaOverlayMoviePath = "swf/areas/overlay_1.swf";
/// The flags of the two player kinds: "static/data/flags/flag<kind>_flv.tar" (installed).
constexpr int kFlagKinds[] = {1, 2};
constexpr int kFlagFrames = 4;
/// The location sounds (served): one intro for all, an ambient loop per location.
inline const char* const kAreaIntroSound = "sounds/areas/intro.wav";
std::string areaAmbientSound(int areaId);
std::string flagArchivePath(int kind);

/// The overlay movie: the export "object" holding "obj", a band of the colour across the top of
/// the picture, and "selector".
swftest::Bytes swfAreaOverlayMovie(unsigned char r, unsigned char g, unsigned char b);
/// The maps clip of a location's front movie: "main" with a shading picture of the location's
/// colour (the overlay blend mode in location 2) and a flag.
AreaMapsClip areaMapsClip(int areaId, const unsigned char (&colour)[3]);
/// A flag archive: a ustar of "atlas.pvr.ccz" and "atlas.plist" with kFlagFrames frames
/// "flag<kind>0001.png" ... in one colour per kind.
std::vector<unsigned char> flagArchive(int kind);
/// PCM WAV, 16-bit mono at 22,050 Hz: a quiet tone of the given length.
std::vector<unsigned char> areaSoundWav(double seconds, double frequency);

}  // namespace qm::devcontent
