#pragma once
// The drawn views of the content. A landscape: the sky and ground of a place with what marks it
// (water and a pier for a harbour, trees for a forest, a road running off, a lake with its hut, a
// windmill, ships, ruins, a castle, a cave), so that each location and each backdrop shows itself
// and not only a colour; a pale band across it may be left for a caption written over it. A map:
// the land seen from above, its coasts, forests, mountains, rivers and the roads between its
// places. A statue on its plinth.

#include <utility>
#include <vector>

#include "devserver/content/PictureArt.h"

namespace qm::devcontent {

/// What stands in the landscape.
enum class Scene {
    Harbour,    // misty water, a pier and a boat at it
    Forest,     // firs near and far under an ashen sky
    Road,       // a road over fields running to snowy mountains, its mileposts
    Lake,       // a lake in green ground, a hut and round trees on its shore
    Mill,       // a windmill on a hill over cornfields and sheaves
    Shoal,      // shallow water, sand banks and rocks, gulls
    SeaBattle,  // two ships under sail, the smoke of their guns
    Raid,       // a ship on fire on a dark sea under a red sky
    Port,       // a quay with its houses, ships at it, an anchor
    Ruins,      // broken columns on sand, an old gate far off
    Castle,     // a castle's walls and towers on its hill, its flags, a road up to its gate
    Cave,       // a cave's mouth in the rock, stalactites, a fire and crystals inside
};

struct Landscape {
    Scene scene = Scene::Forest;
    IconInk sky{150, 180, 210}, ground{90, 120, 60};
    /// Varies the hills' line, the sun's place and the marks' spacing.
    int seed = 0;
    /// Rows [bandTop, bandBottom) covered by a band of bandColour (none when they are equal).
    int bandTop = 0, bandBottom = 0;
    IconInk bandColour{240, 232, 210};
    /// From this share of the height down the picture darkens, to half its light at the bottom
    /// (captions stand there); 1 leaves it as drawn.
    double darkenFrom = 1.0;
};

Art landscapeArt(const Landscape& landscape);

/// What a map shows: a mainland by a sea, islands in a sea, the open sea, a catacomb's halls.
enum class MapKind { Mainland, Islands, Sea, Catacomb };

struct MapLook {
    MapKind kind = MapKind::Mainland;
    /// The map's own colour: the land of a mainland, the water of the others, a catacomb's floor.
    /// Every colour drawn on it is as dark, so that the light names written on the map read.
    IconInk ground{40, 68, 36};
    int seed = 0;
    /// The places on the map (pixels): the roads join them, nothing else is drawn near them.
    std::vector<std::pair<double, double>> places;
};

Art mapArt(const MapLook& look);

/// A statue of a standing figure in bronze on a stone plinth, on a paved square under the sky.
Art statueArt(IconInk bronze);

}  // namespace qm::devcontent
