/*
 * Assembles small flat-coloured movies for locations, their selectable objects, preloaders and
 * farm states. Each function defines its shapes first, wraps them in sprites and exports one outer
 * clip under the name by which it can be found. Sizes arrive in pixels and are turned into twips
 * on the way to the writer. Character ids are fixed by hand and partly claimed by the two shared
 * helpers, so a new shape must avoid the ids used elsewhere in its movie.
 */
#include "devserver/content/swf/AreaMovies.h"

#include <algorithm>

namespace qm::devcontent {

using namespace swftest;

namespace {

// SWF coordinates are in twentieths of a pixel.
constexpr int kAreaTwips = 20;

/// Character 2: a width x height rectangle filled with a bitmap (character 1) of the flat colour,
/// one bitmap pixel per block x block pixels of the rectangle (1: the bitmap as large as the
/// rectangle, as a player reads such a picture's bitmap at its own size).
void flatPictureShape(SwfWriter& w, int width, int height, int block, unsigned char r, unsigned char g,
                      unsigned char b) {
    // Whole-number division: width and height should be multiples of block. A width of 100 with
    // block 16 gives 6 bitmap pixels, which cover only 96.
    const int bw = width / block;
    const int bh = height / block;
    Bytes rgba(static_cast<std::size_t>(bw) * bh * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    w.lossless2Rgba(1, bw, bh, rgba);
    Matrix fill;
    // The matrix maps bitmap pixels to twips, so block 16 gives a scale of 320: each bitmap pixel
    // covers 16 x 16 pixels of the shape.
    fill.a = fill.d = block * kAreaTwips;
    w.rectShape(2, 0, 0, width * kAreaTwips, height * kAreaTwips, Fill::bitmap(1, 0x41, fill));
}

/// Ends a location's background movie: the placed shapes become clip 10, placed as "back" in the
/// exported clip "Loc" (11).
Bytes finishBackMovie(SwfWriter& w, Tags& back) {
    // Closes the clip's single frame, so the caller passes its placements without a showFrame().
    // Shapes of the caller can use ids 3 to 9, between the picture and these clips.
    back.showFrame();
    w.sprite(10, back);
    Tags loc;
    loc.placeAt(1, 10, 0, 0, "back");
    loc.showFrame();
    w.sprite(11, loc);
    w.exportAssets({{11, "Loc"}});
    w.showFrame();
    return w.finish();
}

}  // namespace

Bytes swfAreaBackMovie(unsigned char r, unsigned char g, unsigned char b) {
    SwfWriter w(kAreaBackWidth, kAreaBackHeight, 24);
    // One bitmap pixel per 16 x 16 block keeps the file small; the fill scales it up.
    flatPictureShape(w, kAreaBackWidth, kAreaBackHeight, 16, r, g, b);
    // A few drawn shapes: a darker band of ground and two lighter hills.
    const auto shade = [](unsigned char c, int percent) {
        // Computed as int and capped, so lightening cannot wrap round: 200 at 130 percent is 260
        // and becomes 255, and at 70 percent it is 140.
        const int v = c * percent / 100;
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    w.rectShape(3, 0, 440 * kAreaTwips, kAreaBackWidth * kAreaTwips, 100 * kAreaTwips,
                Fill::solid(shade(r, 70), shade(g, 70), shade(b, 70)));
    w.rectShape(4, 600 * kAreaTwips, 20 * kAreaTwips, 300 * kAreaTwips, 60 * kAreaTwips,
                Fill::solid(shade(r, 130), shade(g, 130), shade(b, 130)));
    w.rectShape(5, 40 * kAreaTwips, 20 * kAreaTwips, 180 * kAreaTwips, 40 * kAreaTwips,
                Fill::solid(shade(r, 120), shade(g, 120), shade(b, 120)));
    Tags back;
    // The depth sets the stacking: the full picture lies lowest and the drawn shapes above it.
    back.placeAt(1, 2);
    back.placeAt(2, 3);
    back.placeAt(3, 4);
    back.placeAt(4, 5);
    return finishBackMovie(w, back);
}

Bytes swfAreaFrontMovie(const std::vector<AreaRegion>& regions, const AreaMapsClip* maps) {
    SwfWriter w(kAreaBackWidth, kAreaBackHeight, 24);
    Tags objects;
    // Region shapes count up from 1 and must stay below 100, where the fixed ids of the clips
    // begin.
    int id = 1;
    // Without regions the clip still gets one labelled frame, though an empty one.
    if (regions.empty()) {
        objects.label("object0");
        objects.showFrame();
    }
    for (std::size_t n = 0; n < regions.size(); ++n) {
        const AreaRegion& region = regions[n];
        // Fewer than three points enclose no area. The label below uses the position in the list,
        // so skipping the second of three regions leaves "object1" and "object3".
        if (region.points.size() < 3) continue;
        // Starts from the first point and not from 0, so the bounds stay tight for a region away
        // from the origin.
        int xmin = region.points[0].first, xmax = xmin, ymin = region.points[0].second, ymax = ymin;
        for (const auto& [x, y] : region.points) {
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        std::vector<Record> records{
            Record::moveTo(region.points[0].first * kAreaTwips, region.points[0].second * kAreaTwips, -1, 1)};
        // Lines are stored as differences from the previous point. The loop runs one step past the
        // last point and wraps round by the modulo: with four points, step 4 draws from point 3
        // back to point 0 and closes the outline.
        for (std::size_t i = 1; i <= region.points.size(); ++i) {
            const auto& from = region.points[i - 1];
            const auto& to = region.points[i % region.points.size()];
            records.push_back(
                Record::lineTo((to.first - from.first) * kAreaTwips, (to.second - from.second) * kAreaTwips));
        }
        w.shape(id, Rect{xmin * kAreaTwips, xmax * kAreaTwips, ymin * kAreaTwips, ymax * kAreaTwips},
                {Fill::solid(230, 200, 60, 200)}, {}, records);
        if (n > 0) objects.remove(1);
        objects.label("object" + std::to_string(n + 1));
        objects.placeAt(1, id);
        objects.showFrame();
        ++id;
    }
    w.sprite(100, objects);
    Tags loc;
    loc.placeAt(1, 100, 0, 0, "objects");
    // A null pointer means a location without this clip. Otherwise the nesting is "Loc", "maps",
    // the sub-area's name, then "back" and "flag", using ids 110 to 116.
    if (maps) {
        // The shading picture: one bitmap pixel stretched over the clip.
        w.lossless2Rgba(110, 1, 1, {maps->r, maps->g, maps->b, maps->alpha});
        Matrix fill;
        // A single bitmap pixel is scaled to the whole clip: a width of 300 gives a factor of 6000
        // twips.
        fill.a = static_cast<double>(maps->width) * kAreaTwips;
        fill.d = static_cast<double>(maps->height) * kAreaTwips;
        w.rectShape(111, 0, 0, maps->width * kAreaTwips, maps->height * kAreaTwips,
                    Fill::bitmap(110, 0x41, fill));
        Tags back;
        back.placeAt(1, 111);
        back.showFrame();
        w.sprite(112, back);
        w.rectShape(113, 0, 0, 24 * kAreaTwips, 16 * kAreaTwips, Fill::solid(200, 30, 30));
        Tags flag;
        flag.placeAt(1, 113);
        flag.showFrame();
        w.sprite(114, flag);
        Tags map;
        // Filled in by hand because this placement may carry a blend mode; the plain ones go
        // through placeAt().
        Place placeBack;
        placeBack.depth = 1;
        placeBack.id = 112;
        placeBack.hasMatrix = true;
        placeBack.name = "back";
        if (maps->overlayBlend) placeBack.blendMode = 13;  // the overlay mode
        map.place(placeBack);
        // Relative to the map clip, which is itself moved by x and y below, so on the location the
        // flag stands at x + flagX, y + flagY.
        map.placeAt(2, 114, maps->flagX * kAreaTwips, maps->flagY * kAreaTwips, "flag");
        map.showFrame();
        w.sprite(115, map);
        Tags mapsClip;
        // The instance name is the sub-area's own, so it is what a lookup inside "maps" has to
        // use.
        mapsClip.placeAt(1, 115, maps->x * kAreaTwips, maps->y * kAreaTwips, maps->subArea);
        mapsClip.showFrame();
        w.sprite(116, mapsClip);
        loc.placeAt(2, 116, 0, 0, "maps");
    }
    loc.showFrame();
    w.sprite(101, loc);
    w.exportAssets({{101, "Loc"}});
    w.showFrame();
    return w.finish();
}

Bytes swfSubAreaBackMovie(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    SwfWriter w(width, height, 24);
    flatPictureShape(w, width, height, 1, r, g, b);
    Tags back;
    back.placeAt(1, 2);
    return finishBackMovie(w, back);
}

Bytes swfPreloaderMovie(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    SwfWriter w(width, height, 24);
    flatPictureShape(w, width, height, 1, r, g, b);
    Tags object;
    object.placeAt(1, 2);
    object.showFrame();
    // The helper has taken ids 1 and 2. Unlike the background movies, this one exports the clip
    // directly, without an outer "Loc".
    w.sprite(10, object);
    w.exportAssets({{10, "object"}});
    w.showFrame();
    return w.finish();
}

std::string areaBackMoviePath(int areaId) {
    return "swf/areas/back_" + std::to_string(areaId) + ".swf";
}

std::string areaFrontMoviePath(int areaId) {
    return "swf/areas/front_" + std::to_string(areaId) + ".swf";
}

Bytes swfFarmMovie(const std::vector<std::string>& without) {
    // The labels stand on the timeline of "object"; each of its frames shows the state's own
    // "obj" clip and the one "selector" clip.
    SwfWriter w(kFarmPictureWidth, kFarmPictureHeight, 24);
    const int width = kFarmPictureWidth * kAreaTwips;
    const int height = kFarmPictureHeight * kAreaTwips;
    w.rectShape(1, 0, 0, width, height, Fill::solid(255, 255, 255));
    Tags selector;
    selector.placeAt(1, 1);
    selector.showFrame();
    w.sprite(2, selector);
    Tags object;
    // Placed once at depth 2 and not removed, so it stays above the changing "obj" clip on each
    // frame.
    object.placeAt(2, 2, 0, 0, "selector");
    int id = 10;
    bool first = true;
    for (const FarmStateColour& state : kFarmStateColours) {
        // A state that is left out uses up neither ids nor a frame, so the others move together.
        if (std::find(without.begin(), without.end(), state.label) != without.end()) continue;
        // Each state takes two ids, 10 and 11, then 12 and 13. The clip below is 100, which leaves
        // room for 45 states.
        const int shapeId = id++;
        const int clipId = id++;
        w.rectShape(shapeId, 0, 0, width, height, Fill::solid(state.r, state.g, state.b));
        Tags obj;
        obj.placeAt(1, shapeId);
        obj.showFrame();
        w.sprite(clipId, obj);
        // A placed clip stays on the following frames until it is removed, so depth 1 must be
        // cleared before the next state takes it. On the first frame there is nothing to clear.
        if (!first) object.remove(1);
        object.placeAt(1, clipId, 0, 0, "obj");
        // The label belongs to the frame being built, so it has to come before showFrame().
        object.label(state.label);
        object.showFrame();
        first = false;
    }
    // If all states were left out, this still gives the clip one frame, with just the selector and
    // no label.
    if (first) object.showFrame();
    w.sprite(100, object);
    w.exportAssets({{100, "object"}});
    w.showFrame();
    return w.finish();
}

}  // namespace qm::devcontent
