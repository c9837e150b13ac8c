#pragma once
// The generated pictures' drawing kit: a plate, a mark on it, a disc, a waving flag, a face, a
// clan emblem, a see-through film. An Art draws one picture into an RGBA canvas (straight alpha,
// top row first); the atlas frames and the served pictures are drawn with the same arts, so that
// a picture shows what it stands for (a flag its colours, a lock its shackle, a smile its face)
// and not only a colour.

#include <functional>
#include <string>
#include <vector>

#include "devserver/content/IconShapes.h"

namespace qm::devcontent {

/// A picture's pixels inside a larger RGBA buffer: rgba is its top left pixel, rows are stride
/// bytes apart.
struct Canvas {
    unsigned char* rgba;
    int stride;
    int width, height;
    unsigned char* at(int x, int y) const { return rgba + static_cast<std::size_t>(y) * stride + x * 4; }
};

using Art = std::function<void(const Canvas&)>;

/// The colour mixed with white (amount > 0) or black (amount < 0) by the share |amount| (0..1).
IconInk shade(IconInk colour, double amount);

/// Every pixel opaque in the colour.
void paintFill(const Canvas& canvas, IconInk colour);
/// A disc of radius r (pixels) about (cx, cy), its rim smoothed.
void paintDisc(const Canvas& canvas, double cx, double cy, double r, IconInk colour);
/// The shape in the side x side square at (x, y) in the ink over its outline.
void paintShape(const Canvas& canvas, IconShape shape, int x, int y, int side, IconInk ink, IconInk outline,
                int turn = 0);
/// The shape in the ink that reads on the plate colour, over the other as its outline.
void paintMarkOn(const Canvas& canvas, IconShape shape, IconInk plate, int x, int y, int side, int turn = 0);
/// The shape in the largest square centred in the canvas, in the ink that reads on the plate.
void paintCentredMarkOn(const Canvas& canvas, IconShape shape, IconInk plate, int turn = 0);

/// A see-through film of the colour over the whole picture (alpha 0..255): what lies under it
/// shows through, washed in the colour.
Art filmArt(IconInk colour, unsigned char alpha);
/// A plate of the colour with the shape centred on it in the ink that reads on it.
Art markedPlateArt(IconInk plate, IconShape shape, int turn = 0);
/// markedPlateArt with a small second mark (an arrow up or down, a plus) in the lower right corner.
Art cornerMarkArt(IconInk plate, IconShape shape, IconShape corner, int cornerTurn = 0);
/// A plate of the colour with the shape and, below it, `count` small stars in a row (a level).
Art levelArt(IconInk plate, IconShape shape, int count);
/// A dark plate with a round face of the colour (an outline round it) and the face's features.
Art faceArt(IconInk face, IconShape features);
/// The flag of the language ("ru", "en", "de", "ja", "ko") waving on its pole against a pale sky;
/// an unknown code gives a plain white flag.
Art flagArt(const std::string& code);
/// A clan's emblem: a shield of the colour on a dark plate, its device (a sword, a star...) on it.
Art emblemArt(IconInk colour, IconShape device);
/// The picture of the plate colour, its mark at the top (from a twentieth of the height down, as
/// high as the share of the height), the rest left for a caption over it.
Art upperMarkArt(IconInk plate, IconShape shape, double share);

}  // namespace qm::devcontent
