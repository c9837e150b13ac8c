/*
 * Builds the test arenas of two locations from fixed tables, one table of layers and one list of
 * flat-coloured frames for each. The layers become the XML description and the frames become the
 * atlas; the archive function packs the atlas texture, its frame list and the description
 * together. The two sides meet only by picture name, so a renamed picture has to change in both.
 * Nothing is kept between calls: each call builds its result anew from the location number.
 */
#include "devserver/content/ArenaContent.h"

#include <utility>

#include "devserver/content/bodies/BodyFiles.h"

namespace qm::devcontent {

namespace {

struct ArenaLayer {
    const char* file;
    const char* type;
    int x, y;
    int anchorY;
};

// Names go into the XML unescaped, so a table entry must hold no quotes, ampersands or angle
// brackets.
std::string layerElement(const ArenaLayer& l) {
    std::string out = std::string("  <Layer file=\"") + l.file + "\" type=\"" + l.type + "\" x=\"" +
                      std::to_string(l.x) + "\" y=\"" + std::to_string(l.y) + "\"";
    // Zero stands for "no anchor" and leaves the attribute out; forest_near_a.png gets y="380"
    // anchorY="-50", forest_far_a.png only y="250".
    if (l.anchorY != 0) out += " anchorY=\"" + std::to_string(l.anchorY) + "\"";
    return out + "/>\n";
}

// The forest (374 high: near limit 0, distant limit 80). Pictures hang from their top-left
// corner at (x, y), y measured downwards: the sky over the top 120 rows, the two backgrounds
// below it, the floor over the bottom 160 rows; distant objects stand above y 80 of the arena,
// near ones, lifted by a negative anchor, below y 0 at the bottom edge.
const ArenaLayer kForestLayers[] = {
    {"forest_sky.png", "sky", 0, 0, 0},
    {"forest_bg1.png", "bg1", 0, 120, 0},
    {"forest_bg2.png", "bg2", 0, 200, 0},
    {"forest_floor.png", "floor", 0, 214, 0},
    {"forest_far_a.png", "objects", 150, 250, 0},
    {"forest_far_b.png", "objects", 880, 260, 0},
    {"forest_near_a.png", "objects", 220, 380, -50},
    {"forest_near_b.png", "objects", 760, 390, -60},
};

// The first floor ends at the bottom edge (340 + 160 = 500); the second covers rows 300 to 359, so
// the two overlap by 20 rows.
const ArenaLayer kHallLayers[] = {
    {"hall_sky.png", "sky", 0, 0, 0},
    {"hall_floor_a.png", "floor", 0, 340, 0},
    {"hall_floor_b.png", "floor", 0, 300, 0},
    {"hall_obj_hidden.png", "objects", 100, 350, 0},
    {"hall_obj_near.png", "objects", 300, 380, -40},
    {"hall_obj_far.png", "objects", 700, 280, 0},
    {"hall_missing.png", "objects", 500, 200, 0},
};

// A frame is painted in two halves, left and right; the same colour for both makes it uniform.
AtlasFrame flat(const char* name, int width, int height, AtlasColour colour) {
    return {name, width, height, colour, colour};
}

std::vector<AtlasFrame> forestFrames() {
    return {flat("forest_sky.png", 1060, 120, kArenaSkyColour),
            flat("forest_bg1.png", 1060, 80, kArenaBg1Colour),
            flat("forest_bg2.png", 1060, 80, kArenaBg2Colour),
            flat("forest_floor.png", 1060, 160, kArenaFloorColour),
            flat("forest_far_a.png", 40, 60, kArenaDistantColour),
            flat("forest_far_b.png", 40, 60, kArenaDistantColour),
            flat("forest_near_a.png", 50, 40, kArenaNearColour),
            flat("forest_near_b.png", 50, 40, kArenaNearColour)};
}

std::vector<AtlasFrame> hallFrames() {
    // No frame for "hall_missing.png".
    return {flat("hall_sky.png", 1060, 160, kArenaSkyColour),
            flat("hall_floor_a.png", 1060, 160, kArenaFloorColour),
            flat("hall_floor_b.png", 1060, 60, kArenaFloorColour),
            flat("hall_obj_hidden.png", 30, 30, kArenaNearColour),
            flat("hall_obj_near.png", 30, 30, kArenaNearColour),
            flat("hall_obj_far.png", 30, 30, kArenaDistantColour)};
}

// The attributes follow the tag name directly, so a non-empty text must begin with a space. N
// comes from the table, so a new layer needs no count changed.
template <std::size_t N>
std::string description(const char* attributes, const ArenaLayer (&layers)[N]) {
    std::string out = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Arena") + attributes + ">\n";
    for (const ArenaLayer& l : layers) out += layerElement(l);
    return out + "</Arena>\n";
}

}  // namespace

std::string arenaArchivePath(int areaId) {
    if (areaId == kForestArenaArea) return kForestArenaPath;
    if (areaId == kHallArenaArea) return kHallArenaPath;
    return std::string();
}

std::string arenaDescription(int areaId) {
    if (areaId == kForestArenaArea) return description("", kForestLayers);
    if (areaId == kHallArenaArea) return description(" width=\"1060\" height=\"500\"", kHallLayers);
    return std::string();
}

std::vector<unsigned char> arenaArchive(int areaId) {
    // This check must come first: the choice below takes every location but the forest's for the
    // hall, so an unknown number would otherwise get the hall's frames with an empty description.
    if (arenaArchivePath(areaId).empty()) return {};
    const bodies::AtlasFiles atlas = bodies::atlasFiles(areaId == kForestArenaArea ? forestFrames() : hallFrames());
    const std::string xml = arenaDescription(areaId);
    return bodies::ustarArchive({{"./arena.c4bpp.pvr.ccz", atlas.texture},
                                 {"./arena.c4bpp.pvr.plist", bodies::Bytes(atlas.plist.begin(), atlas.plist.end())},
                                 {"./arena.xml", bodies::Bytes(xml.begin(), xml.end())}});
}

}  // namespace qm::devcontent
