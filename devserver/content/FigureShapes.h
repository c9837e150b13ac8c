#pragma once
// The silhouettes of the generated world's figures: a person (head, body, arms and legs), a wolf
// (slim, long snout, pointed ears, long tail), a bear (bulky, humped, round ears, thick legs) and
// a dragon, so that a player tells the figures apart by their outline. A figure is a union of
// polygons in a unit box (x right, y down, the feet on the bottom edge), facing right; its face
// (the front of the head, the snout, the muzzle) is a polygon of its own, drawn lighter to show
// where it faces. The bot movies fill the polygons; the fighter bodies' frames are their coverage.

#include <utility>
#include <vector>

namespace qm::devcontent {

enum class FigureKind {
    /// A standing person, head included (the location's bots and NPCs).
    Person,
    /// A person's body without the head, neck to feet (the fighters' body part; the face part is
    /// the head above it).
    PersonBody,
    Wolf,
    Bear,
    /// A dragon: a long neck and tail, horns and a wing raised over its back.
    Dragon,
    /// An upright one-hand sword, point up: a pointed blade, a crossguard wider than it, the grip
    /// and a round pommel (the fighters' "weapon1" part; no face).
    Sword,
};

/// One polygon of unit-box points.
using FigurePolygon = std::vector<std::pair<double, double>>;

/// Whether the figure has a face (all but PersonBody and Sword).
bool figureHasFace(FigureKind kind);
/// The figure's polygons, the face included; the face is the last polygon (none without a face).
const std::vector<FigurePolygon>& figurePolygons(FigureKind kind);
/// The face polygon of the figure; empty without a face.
const FigurePolygon& figureFace(FigureKind kind);

/// The figure's coverage in a width x height box: 255 where a pixel's centre area is at least half
/// covered, else 0 (top row first). With faceOnly, the face polygon's coverage alone.
std::vector<unsigned char> figureCoverage(FigureKind kind, int width, int height, bool faceOnly = false);

/// A point of the unit box inside the figure's body (not its face) and one inside its face, for
/// the tests that sample a drawn figure (the body point for a figure without a face).
std::pair<double, double> figureBodyPoint(FigureKind kind);
std::pair<double, double> figureFacePoint(FigureKind kind);

}  // namespace qm::devcontent
