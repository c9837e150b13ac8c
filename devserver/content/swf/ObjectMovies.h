#pragma once
// The movies of the generated location objects and bots.
//  - An object movie "swf/objects/<name>.swf": the export "object", one frame labelled "idle",
//    holding the clips "obj" (the picture: a two-frame clip of a rectangle in the object's
//    colour with a lighter band over its top) and "selector" (the click shape: the rectangle with
//    its two upper corners cut off). Both stand on the registration point: centred in x, drawn
//    upwards from it.
//  - A bot movie "swf/bots/<name>.swf": the export "Bot" holding the sequences "idledown",
//    "idleup", "movedown" and "moveup" (two-frame clips of the body, drawn facing right: the
//    right quarter of the body is light) and the clip "selector" (a rectangle around the feet).
//    With a figure, each sequence shows the figure's silhouette in the body's box instead, its
//    face in the light shade.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/FigureShapes.h"

#include "devserver/content/swf/SwfWriter.h"

namespace qm::devcontent {

struct ObjectMovieLook {
    int width = 60;
    int height = 50;
    std::uint8_t r = 200, g = 120, b = 60;
};

struct BotMovieLook {
    int width = 40;
    int height = 60;
    int selectorWidth = 60;
    int selectorHeight = 50;
    std::uint8_t r = 120, g = 60, b = 160;
    /// Without it the movie has no "idleup" sequence.
    bool idleUp = true;
    /// The silhouette the sequences show; none: the body's block with its light quarter.
    std::optional<FigureKind> figure = std::nullopt;
};

swftest::Bytes swfAreaObjectMovie(const ObjectMovieLook& look);

/// A filled polygon of pixel points (y downwards from the registration point).
void swfPixelPolygon(swftest::SwfWriter& w, int id, const std::vector<std::pair<int, int>>& points,
                     const swftest::Fill& fill);
/// A clip of two frames showing the same characters.
swftest::Tags swfStillClip(const std::vector<int>& ids);
/// An object movie's export "object": one frame "idle" placing sprite 10 as "obj" and sprite 11
/// as "selector", then the movie's frame.
void swfExportObject(swftest::SwfWriter& w);
swftest::Bytes swfBotMovie(const BotMovieLook& look);

/// The body colour of a bot sequence ("idledown" is the look's own colour; "idleup" swaps red
/// and blue; the walking ones are darker).
void botSequenceColour(const BotMovieLook& look, const std::string& sequence, std::uint8_t rgb[3]);
/// The colour of the light quarter that shows where a bot faces.
constexpr std::uint8_t kBotFaceShade = 245;

std::string areaObjectMoviePath(const std::string& name);
std::string botMoviePath(const std::string& name);

}  // namespace qm::devcontent
