/*
 * Draws the object and bot movies in memory with SwfWriter: shapes are defined first, wrapped in
 * two-frame sprites, placed by name in an outer sprite, exported and returned as finished bytes.
 * Shapes have their origin at the bottom centre, so y is negative going up. Character ids are
 * fixed numbers chosen per movie, and a new shape or sprite must take an id that its movie does
 * not use yet. The polygon, still-clip and export helpers are shared with the player figure's
 * movie, which therefore has to keep to the same sprite ids 10 and 11.
 */
#include "devserver/content/swf/ObjectMovies.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qm::devcontent {

using namespace swftest;

namespace {

// SWF measures shapes in twips, twenty to a pixel.
constexpr int kObjTwips = 20;

/// A filled polygon of twips points.
void twipsPolygon(SwfWriter& w, int id, const std::vector<std::pair<int, int>>& twips, const Fill& fill) {
    // The bounds start from the first point, so the list must not be empty.
    int xmin = twips[0].first, xmax = xmin, ymin = twips[0].second, ymax = ymin;
    for (const auto& [x, y] : twips) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    // The pen is set to the first point itself, while the lines after it take differences between
    // neighbouring points.
    std::vector<Record> records{Record::moveTo(twips[0].first, twips[0].second, -1, 1)};
    // The index runs up to size() and wraps by modulo, which closes the outline: with four points
    // the last pass draws from point 3 back to point 0.
    for (std::size_t i = 1; i <= twips.size(); ++i) {
        const auto& from = twips[i - 1];
        const auto& to = twips[i % twips.size()];
        records.push_back(Record::lineTo(to.first - from.first, to.second - from.second));
    }
    w.shape(id, Rect{xmin, xmax, ymin, ymax}, {fill}, {}, records);
}

/// A figure's polygon (unit-box points) filled in a width x height box over the registration point.
void figurePolygon(SwfWriter& w, int id, const FigurePolygon& unit, int width, int height, const Fill& fill) {
    // Unit point (0.5, 1.0) lands on the registration point, u spreads to both sides of it and v =
    // 0 is the top. Rounding happens after scaling to twips, so a figure keeps detail finer than a
    // pixel: u = 0.25 in a width of 40 gives -200 twips, which is -10 pixels.
    std::vector<std::pair<int, int>> twips;
    for (const auto& [u, v] : unit)
        twips.emplace_back(static_cast<int>(std::lround((u - 0.5) * width * kObjTwips)),
                           static_cast<int>(std::lround((v - 1.0) * height * kObjTwips)));
    twipsPolygon(w, id, twips, fill);
}

void rect(SwfWriter& w, int id, int x, int y, int width, int height, const Fill& fill) {
    w.rectShape(id, x * kObjTwips, y * kObjTwips, width * kObjTwips, height * kObjTwips, fill);
}

// Moves a channel halfway to 255, so it cannot overflow: 200 becomes 227 and 60 becomes 157.
std::uint8_t lighter(std::uint8_t c) {
    return static_cast<std::uint8_t>(c + (255 - c) / 2);
}


}  // namespace

void swfPixelPolygon(SwfWriter& w, int id, const std::vector<std::pair<int, int>>& points, const Fill& fill) {
    std::vector<std::pair<int, int>> twips;
    for (const auto& [x, y] : points) twips.emplace_back(x * kObjTwips, y * kObjTwips);
    twipsPolygon(w, id, twips, fill);
}

// Depths follow the list, so a later id covers an earlier one. The characters are placed in the
// first frame only; they stay on the display list, and the second frame shows them again without a
// new placement.
Tags swfStillClip(const std::vector<int>& ids) {
    Tags clip;
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 0)
            for (std::size_t i = 0; i < ids.size(); ++i) clip.placeAt(static_cast<int>(i) + 1, ids[i]);
        clip.showFrame();
    }
    return clip;
}

// Sprites 10 and 11 must be defined before this call, and id 20 must be free. It also closes the
// movie's main frame, so the caller has only finish() left to do.
void swfExportObject(SwfWriter& w) {
    Tags object;
    object.label("idle");
    object.placeAt(1, 10, 0, 0, "obj");
    object.placeAt(2, 11, 0, 0, "selector");
    object.showFrame();
    w.sprite(20, object);
    w.exportAssets({{20, "object"}});
    w.showFrame();
}

Bytes swfAreaObjectMovie(const ObjectMovieLook& look) {
    SwfWriter w(2 * (look.width + 20), 2 * (look.height + 20), 24);
    const int left = -look.width / 2;
    // A fifth of the height, 10 for a height of 50, but at least 2 so that a low picture still
    // shows its band.
    const int band = std::max(2, look.height / 5);
    rect(w, 1, left, -look.height, look.width, look.height, Fill::solid(look.r, look.g, look.b));
    rect(w, 2, left, -look.height, look.width, band,
         Fill::solid(lighter(look.r), lighter(look.g), lighter(look.b)));
    w.sprite(10, swfStillClip({1, 2}));
    // The click shape: the picture's rectangle with its upper corners cut off.
    const int cut = std::min(look.width, look.height) / 4;
    // Counted from the left edge and not as half the width, so an odd width stays whole: 45 runs
    // from -22 to 23.
    const int right = left + look.width;
    // The points go round from the lower left corner. A 60 x 50 look has a cut of 12, so the base
    // runs from -30 to 30 and the top edge from -18 to 18.
    swfPixelPolygon(w, 3,
            {{left, 0},
             {right, 0},
             {right, -look.height + cut},
             {right - cut, -look.height},
             {left + cut, -look.height},
             {left, -look.height + cut}},
            Fill::solid(255, 255, 255));
    w.sprite(11, swfStillClip({3}));
    swfExportObject(w);
    return w.finish();
}

// The swap comes before the darkening, so "moveup" gets both. The default look 120, 60, 160 gives
// 160, 60, 120 for "idleup", 90, 45, 120 for "movedown" and 120, 45, 90 for "moveup". A look with
// equal red and blue has the same colour up and down.
void botSequenceColour(const BotMovieLook& look, const std::string& sequence, std::uint8_t rgb[3]) {
    std::uint8_t r = look.r, g = look.g, b = look.b;
    if (sequence == "idleup" || sequence == "moveup") std::swap(r, b);
    if (sequence == "movedown" || sequence == "moveup") {
        r = static_cast<std::uint8_t>(r * 3 / 4);
        g = static_cast<std::uint8_t>(g * 3 / 4);
        b = static_cast<std::uint8_t>(b * 3 / 4);
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

Bytes swfBotMovie(const BotMovieLook& look) {
    SwfWriter w(2 * (look.width + 40), 2 * (look.height + 40), 24);
    const int left = -look.width / 2;
    const int quarter = std::max(1, look.width / 4);
    const Fill faceFill = Fill::solid(kBotFaceShade, kBotFaceShade, kBotFaceShade);
    // Shape 1 is the face shared by all the sequences. For the block body of width 40 it covers x
    // 10 to 20, and the body shapes below end at 10.
    if (look.figure)
        figurePolygon(w, 1, figureFace(*look.figure), look.width, look.height, faceFill);
    else
        rect(w, 1, look.width / 2 - quarter, -look.height, quarter, look.height, faceFill);
    Tags bot;
    int id = 2;
    int depth = 1;
    for (const char* sequence : {"idledown", "idleup", "movedown", "moveup"}) {
        // A skipped sequence uses up neither an id nor a depth, so "movedown" then takes id 3 in
        // place of 4.
        if (!look.idleUp && std::string(sequence) == "idleup") continue;
        std::uint8_t c[3];
        botSequenceColour(look, sequence, c);
        const Fill body = Fill::solid(c[0], c[1], c[2]);
        if (look.figure) {
            // The silhouette's pieces, each a shape of its own (they overlap), the face over them.
            const std::vector<FigurePolygon>& polygons = figurePolygons(*look.figure);
            std::vector<int> pieces;
            // The last polygon of the list is left out; the face, shape 1, is added on top after
            // the loop.
            for (std::size_t i = 0; i + 1 < polygons.size(); ++i) {
                // Each sequence has a block of 40 piece ids, starting at 400, 440 and so on. More
                // than 40 pieces would run into the next sequence's block.
                const int piece = 400 + 40 * (id - 2) + static_cast<int>(i);
                figurePolygon(w, piece, polygons[i], look.width, look.height, body);
                pieces.push_back(piece);
            }
            pieces.push_back(1);
            w.sprite(id + 100, swfStillClip(pieces));
        } else {
            rect(w, id, left, -look.height, look.width - quarter, look.height, body);
            w.sprite(id + 100, swfStillClip({id, 1}));
        }
        // All sequences lie in the same single frame of the bot and are told apart by their
        // instance names.
        bot.placeAt(depth++, id + 100, 0, 0, sequence);
        ++id;
    }
    // Three fifths of the height lie above the registration point and the rest below: a height of
    // 50 runs from -30 to 20.
    rect(w, 50, -look.selectorWidth / 2, -look.selectorHeight * 3 / 5, look.selectorWidth,
         look.selectorHeight, Fill::solid(255, 255, 255));
    w.sprite(150, swfStillClip({50}));
    // The depth is the next free one after the loop, which puts the selector over the sequences.
    bot.placeAt(depth, 150, 0, 0, "selector");
    bot.showFrame();
    w.sprite(200, bot);
    w.exportAssets({{200, "Bot"}});
    w.showFrame();
    return w.finish();
}

std::string areaObjectMoviePath(const std::string& name) {
    return "swf/objects/" + name + ".swf";
}

std::string botMoviePath(const std::string& name) {
    return "swf/bots/" + name + ".swf";
}

}  // namespace qm::devcontent
