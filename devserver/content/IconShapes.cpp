/*
 * Turns icon shapes into pixels, and picks a shape for an item title and ink colours for a
 * background. A shape is an ordered list of polygons and ellipses in a unit square;
 * iconShapeCoverage samples that list into one byte of coverage per pixel, and drawIconShape
 * blends an outline and then the ink through those bytes into an RGBA buffer. Coverage is cached
 * behind a mutex, so a repeated shape, size and turn skips the sampling. inkOn and outlineOn share
 * one contrast test, which keeps their colours opposite. shapeOfTitle matches word stems and falls
 * back to None, which draws nothing.
 */
#include "devserver/content/IconShapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace qm::devcontent {

namespace {

// Coordinates are fractions of the shape's square: x grows to the right and y downwards, from 0 to
// 1 across it. Values outside that range are allowed and reach into the margin that
// iconShapeCoverage leaves around the square.
struct Point {
    double x, y;
};

/// One piece of a shape: a polygon or an ellipse, added or cut out.
struct Piece {
    std::vector<Point> polygon;  // empty: the ellipse
    // Centre and radii, read by inside() when the polygon is empty. Both radii are divisors there,
    // so a piece made as an ellipse needs them above zero.
    double cx = 0, cy = 0, rx = 0, ry = 0;
    // A hole removes what the pieces before it in the list have added; pieces after it can fill
    // the same spot again.
    bool hole = false;
};

using Pieces = std::vector<Piece>;

// The outline closes itself from the last point to the first and may run in either direction,
// because inside() counts crossings. The list must not be empty: an empty polygon marks an
// ellipse, here one with zero radii.
Piece poly(std::vector<Point> points, bool hole = false) {
    Piece p;
    p.polygon = std::move(points);
    p.hole = hole;
    return p;
}

// Leaves the polygon empty, which is how inside() tells an ellipse from a polygon.
Piece ellipse(double cx, double cy, double rx, double ry, bool hole = false) {
    Piece p;
    p.cx = cx;
    p.cy = cy;
    p.rx = rx;
    p.ry = ry;
    p.hole = hole;
    return p;
}

// Equal radii come out round on screen because the unit square is mapped to a square of pixels.
Piece disc(double cx, double cy, double r, bool hole = false) {
    return ellipse(cx, cy, r, r, hole);
}

// Takes two opposite corners, not a corner and a size: rect(0.38, 0.08, 0.62, 0.92) is 0.24 wide
// and 0.84 high.
Piece rect(double x0, double y0, double x1, double y1, bool hole = false) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, hole);
}

/// A straight stroke of the width from a to b.
Piece bar(Point a, Point b, double width, bool hole = false) {
    // The two ends must differ, since the length is a divisor below.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The normal of the stroke, scaled to half its width. From (0.3, 0.5) to (0.95, 0.5) with
    // width 0.06 it is (0, 0.03), so the corners lie at y 0.53 and 0.47. The ends are cut flat at
    // a and b; nothing is added beyond them.
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    return poly({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, hole);
}

/// A regular star or polygon of n points around (cx, cy), the first point up.
Piece star(double cx, double cy, double outer, double inner, int n) {
    std::vector<Point> points;
    const double pi = 3.14159265358979323846;
    // Corners alternate between the outer and the inner radius, so n points need 2n corners, each
    // pi / n further round. With n = 5 the step is 36 degrees.
    for (int i = 0; i < 2 * n; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Starting at -pi / 2 puts the first corner above the centre, as y grows downwards:
        // star(0.5, 0.54, 0.48, 0.2, 5) begins at (0.5, 0.06).
        const double a = -pi / 2 + pi * i / n;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return poly(std::move(points));
}

// Builds the piece list of a shape anew on each call. The order inside a list matters, because
// covered() lets the last piece that contains a point decide: a hole has to follow what it cuts,
// and a detail that stands inside a hole has to follow the hole.
Pieces piecesOf(IconShape shape) {
    switch (shape) {
        case IconShape::None:
            return {};
        case IconShape::Sword:
            return {bar({0.22, 0.78}, {0.86, 0.14}, 0.13), poly({{0.86, 0.14}, {0.95, 0.05}, {0.92, 0.2}}),
                    bar({0.14, 0.58}, {0.42, 0.86}, 0.1), bar({0.08, 0.92}, {0.26, 0.74}, 0.1)};
        case IconShape::Helmet:
            return {ellipse(0.5, 0.55, 0.4, 0.42), rect(0.1, 0.55, 0.9, 0.9), rect(0.26, 0.5, 0.74, 0.6, true),
                    rect(0.44, 0.6, 0.56, 0.9, true)};
        case IconShape::Armour:
            return {poly({{0.3, 0.1}, {0.42, 0.1}, {0.5, 0.22}, {0.58, 0.1}, {0.7, 0.1}, {0.95, 0.3}, {0.85, 0.48},
                          {0.76, 0.42}, {0.76, 0.92}, {0.24, 0.92}, {0.24, 0.42}, {0.15, 0.48}, {0.05, 0.3}})};
        case IconShape::Flask:
            return {disc(0.5, 0.66, 0.32), rect(0.4, 0.12, 0.6, 0.4), rect(0.32, 0.06, 0.68, 0.16)};
        // The bar in the middle comes after the hole, so it stands inside the rim: the centre is
        // filled by the disc, cleared by the hole and filled again by the bar.
        case IconShape::Coin:
            return {disc(0.5, 0.5, 0.44), disc(0.5, 0.5, 0.32, true), rect(0.42, 0.3, 0.58, 0.7)};
        // The last piece cuts a thin band out of the neck at y 0.22 to 0.27, which separates the
        // flared top from the sack.
        case IconShape::Bag:
            return {ellipse(0.5, 0.64, 0.42, 0.32), poly({{0.36, 0.36}, {0.64, 0.36}, {0.58, 0.22}, {0.42, 0.22}}),
                    poly({{0.3, 0.06}, {0.7, 0.06}, {0.58, 0.22}, {0.42, 0.22}}), rect(0.36, 0.22, 0.64, 0.27, true)};
        case IconShape::Book:
            return {rect(0.12, 0.1, 0.88, 0.9), rect(0.47, 0.1, 0.53, 0.9, true), rect(0.2, 0.82, 0.44, 0.86, true),
                    rect(0.56, 0.82, 0.8, 0.86, true)};
        // Each fold line stops 0.04 short of one edge of the sheet, so the three panels stay
        // joined: the left one starts at y 0.12 where the sheet starts at 0.08, and the right one
        // ends at 0.88 where the sheet ends at 0.92.
        case IconShape::Map:
            return {poly({{0.05, 0.2}, {0.35, 0.08}, {0.65, 0.2}, {0.95, 0.08}, {0.95, 0.8}, {0.65, 0.92}, {0.35, 0.8},
                          {0.05, 0.92}}),
                    bar({0.35, 0.12}, {0.35, 0.8}, 0.04, true), bar({0.65, 0.2}, {0.65, 0.88}, 0.04, true)};
        case IconShape::Star:
            return {star(0.5, 0.54, 0.48, 0.2, 5)};
        case IconShape::Gem:
            return {poly({{0.25, 0.15}, {0.75, 0.15}, {0.95, 0.38}, {0.5, 0.92}, {0.05, 0.38}}),
                    bar({0.05, 0.38}, {0.95, 0.38}, 0.05, true)};
        case IconShape::Scroll:
            return {rect(0.22, 0.14, 0.78, 0.86), disc(0.22, 0.2, 0.12), disc(0.78, 0.8, 0.12),
                    rect(0.32, 0.34, 0.68, 0.39, true), rect(0.32, 0.49, 0.68, 0.54, true),
                    rect(0.32, 0.64, 0.6, 0.69, true)};
        case IconShape::Hammer:
            return {bar({0.18, 0.3}, {0.52, 0.04}, 0.22), bar({0.36, 0.2}, {0.9, 0.9}, 0.1), rect(0.05, 0.86, 0.55, 0.96)};
        case IconShape::Gear: {
            Pieces p = {disc(0.5, 0.5, 0.32)};
            // Each bar runs through the centre and sticks out on both sides, so four bars at steps
            // of 45 degrees make eight teeth. They reach 0.46 from the centre, 0.14 beyond the
            // disc of radius 0.32.
            for (int i = 0; i < 4; ++i) {
                const double a = 3.14159265358979323846 * i / 4;
                const double c = std::cos(a) * 0.46, s = std::sin(a) * 0.46;
                p.push_back(bar({0.5 - c, 0.5 - s}, {0.5 + c, 0.5 + s}, 0.16));
            }
            // The axle hole has to come last, because all four bars cross the centre and would
            // fill it again.
            p.push_back(disc(0.5, 0.5, 0.13, true));
            return p;
        }
        case IconShape::Flag:
            return {rect(0.14, 0.06, 0.24, 0.96), poly({{0.24, 0.08}, {0.92, 0.28}, {0.24, 0.5}})};
        case IconShape::Person:
            return {disc(0.5, 0.16, 0.13), poly({{0.34, 0.32}, {0.66, 0.32}, {0.62, 0.62}, {0.38, 0.62}}),
                    bar({0.36, 0.35}, {0.14, 0.6}, 0.1), bar({0.64, 0.35}, {0.86, 0.6}, 0.1),
                    bar({0.43, 0.6}, {0.34, 0.95}, 0.11), bar({0.57, 0.6}, {0.66, 0.95}, 0.11)};
        case IconShape::Speech:
            return {ellipse(0.5, 0.42, 0.45, 0.32), poly({{0.26, 0.62}, {0.44, 0.7}, {0.16, 0.92}})};
        case IconShape::Cup:
            return {poly({{0.16, 0.08}, {0.84, 0.08}, {0.74, 0.44}, {0.5, 0.56}, {0.26, 0.44}}), rect(0.44, 0.5, 0.56, 0.8),
                    rect(0.26, 0.8, 0.74, 0.92), ellipse(0.16, 0.24, 0.12, 0.12), ellipse(0.84, 0.24, 0.12, 0.12),
                    ellipse(0.16, 0.24, 0.05, 0.05, true), ellipse(0.84, 0.24, 0.05, 0.05, true)};
        case IconShape::Bars:
            return {rect(0.08, 0.6, 0.3, 0.92), rect(0.39, 0.36, 0.61, 0.92), rect(0.7, 0.1, 0.92, 0.92)};
        case IconShape::Pick:
            return {poly({{0.06, 0.32}, {0.3, 0.12}, {0.6, 0.06}, {0.94, 0.16}, {0.62, 0.16}, {0.34, 0.24}}),
                    bar({0.5, 0.1}, {0.5, 0.94}, 0.12)};
        case IconShape::Shield:
            return {poly({{0.12, 0.1}, {0.5, 0.04}, {0.88, 0.1}, {0.84, 0.52}, {0.5, 0.94}, {0.16, 0.52}}),
                    bar({0.5, 0.18}, {0.5, 0.76}, 0.08, true)};
        // The stone is added after the band's hole, so its lower part stays whole where it
        // overlaps the band.
        case IconShape::Ring:
            return {disc(0.5, 0.6, 0.34), disc(0.5, 0.6, 0.22, true), star(0.5, 0.2, 0.16, 0.1, 3)};
        case IconShape::Leaf:
            return {ellipse(0.55, 0.42, 0.3, 0.38), bar({0.3, 0.92}, {0.55, 0.5}, 0.08), bar({0.55, 0.2}, {0.55, 0.7}, 0.04, true)};
        case IconShape::Fish:
            return {ellipse(0.44, 0.5, 0.34, 0.22), poly({{0.7, 0.5}, {0.96, 0.26}, {0.96, 0.74}}),
                    disc(0.26, 0.44, 0.05, true)};
        case IconShape::Rock:
            return {poly({{0.1, 0.84}, {0.16, 0.46}, {0.4, 0.2}, {0.7, 0.26}, {0.9, 0.56}, {0.86, 0.84}})};
        case IconShape::Cross:
            return {bar({0.14, 0.14}, {0.86, 0.86}, 0.2), bar({0.86, 0.14}, {0.14, 0.86}, 0.2)};
        case IconShape::Heart:
            return {disc(0.31, 0.36, 0.22), disc(0.69, 0.36, 0.22), poly({{0.1, 0.44}, {0.9, 0.44}, {0.5, 0.92}})};
        case IconShape::Bolt:
            return {poly({{0.58, 0.04}, {0.18, 0.56}, {0.46, 0.56}, {0.36, 0.96}, {0.82, 0.4}, {0.54, 0.4}})};
        case IconShape::Drop:
            return {disc(0.5, 0.64, 0.3), poly({{0.5, 0.04}, {0.78, 0.54}, {0.22, 0.54}})};
        case IconShape::Flame:
            return {ellipse(0.5, 0.66, 0.32, 0.28), poly({{0.5, 0.04}, {0.8, 0.58}, {0.2, 0.58}}),
                    poly({{0.26, 0.2}, {0.4, 0.5}, {0.2, 0.6}}), ellipse(0.5, 0.72, 0.12, 0.14, true)};
        case IconShape::Key:
            return {disc(0.28, 0.3, 0.2), disc(0.28, 0.3, 0.08, true), bar({0.4, 0.42}, {0.88, 0.9}, 0.12),
                    bar({0.7, 0.72}, {0.82, 0.6}, 0.1)};
        // The cut at y 0.4 to 0.46 parts the lid from the box. The lock plate follows it and
        // starts at 0.44, so it bridges the lower part of that gap.
        case IconShape::Chest:
            return {rect(0.08, 0.4, 0.92, 0.88), ellipse(0.5, 0.4, 0.42, 0.26), rect(0.08, 0.4, 0.92, 0.46, true),
                    rect(0.42, 0.44, 0.58, 0.62)};
        case IconShape::House:
            return {poly({{0.5, 0.06}, {0.95, 0.46}, {0.05, 0.46}}), rect(0.18, 0.46, 0.82, 0.92),
                    rect(0.42, 0.62, 0.58, 0.92, true)};
        // The first two ellipses leave a rim, and the disc added after the hole is the pupil
        // inside it.
        case IconShape::Eye:
            return {ellipse(0.5, 0.5, 0.46, 0.28), ellipse(0.5, 0.5, 0.34, 0.18, true), disc(0.5, 0.5, 0.13)};
        // The two ellipses make a closed ring, and the cut left of x 0.3 leaves its right half as
        // the bow. The string is 0.04 wide and centred on that same x, so it must be added after
        // the cut or it would lose its left half.
        case IconShape::Bow:
            return {ellipse(0.3, 0.5, 0.26, 0.46), ellipse(0.3, 0.5, 0.16, 0.38, true), rect(0.04, 0.02, 0.3, 0.98, true),
                    bar({0.3, 0.06}, {0.3, 0.94}, 0.04), bar({0.3, 0.5}, {0.95, 0.5}, 0.06),
                    poly({{0.95, 0.5}, {0.82, 0.4}, {0.82, 0.6}})};
        case IconShape::Paw:
            return {ellipse(0.5, 0.68, 0.24, 0.2), disc(0.2, 0.42, 0.1), disc(0.38, 0.24, 0.1), disc(0.62, 0.24, 0.1),
                    disc(0.8, 0.42, 0.1)};
        case IconShape::Hourglass:
            return {rect(0.16, 0.06, 0.84, 0.14), rect(0.16, 0.86, 0.84, 0.94),
                    poly({{0.22, 0.14}, {0.78, 0.14}, {0.54, 0.5}, {0.78, 0.86}, {0.22, 0.86}, {0.46, 0.5}})};
        case IconShape::Arrow:
            return {bar({0.08, 0.5}, {0.6, 0.5}, 0.2), poly({{0.56, 0.18}, {0.94, 0.5}, {0.56, 0.82}})};
        case IconShape::Skull:
            return {ellipse(0.5, 0.42, 0.38, 0.34), rect(0.3, 0.6, 0.7, 0.86), disc(0.36, 0.42, 0.09, true),
                    disc(0.64, 0.42, 0.09, true), rect(0.46, 0.7, 0.54, 0.86, true)};
        case IconShape::Plus:
            return {rect(0.38, 0.08, 0.62, 0.92), rect(0.08, 0.38, 0.92, 0.62)};
        case IconShape::Tick:
            return {bar({0.08, 0.52}, {0.38, 0.82}, 0.18), bar({0.32, 0.82}, {0.92, 0.18}, 0.18)};
        case IconShape::Close:
            return {disc(0.5, 0.5, 0.46), bar({0.26, 0.26}, {0.74, 0.74}, 0.17, true), bar({0.74, 0.26}, {0.26, 0.74}, 0.17, true)};
        case IconShape::Boot:
            return {poly({{0.3, 0.06}, {0.62, 0.06}, {0.62, 0.6}, {0.94, 0.72}, {0.94, 0.92}, {0.3, 0.92}})};
        case IconShape::Hand:
            return {rect(0.26, 0.44, 0.78, 0.94), bar({0.32, 0.46}, {0.32, 0.14}, 0.1), bar({0.45, 0.46}, {0.45, 0.06}, 0.1),
                    bar({0.58, 0.46}, {0.58, 0.1}, 0.1), bar({0.71, 0.46}, {0.71, 0.2}, 0.1),
                    bar({0.26, 0.7}, {0.08, 0.46}, 0.12)};
        case IconShape::Exclaim:
            return {poly({{0.36, 0.06}, {0.64, 0.06}, {0.57, 0.66}, {0.43, 0.66}}), disc(0.5, 0.84, 0.1)};
        // The cut takes the lower left quarter out of the ring, down to y 0.62 where the ring ends
        // at 0.6, which opens the hook. The stem and the dot come after it, since the stem reaches
        // into the cut area.
        case IconShape::Question:
            return {disc(0.5, 0.32, 0.28), disc(0.5, 0.32, 0.13, true), rect(0.0, 0.32, 0.5, 0.62, true),
                    poly({{0.5, 0.46}, {0.7, 0.5}, {0.58, 0.7}, {0.42, 0.7}, {0.42, 0.52}}), disc(0.5, 0.86, 0.09)};
        case IconShape::Ship:
            return {poly({{0.04, 0.64}, {0.96, 0.64}, {0.78, 0.9}, {0.22, 0.9}}), rect(0.46, 0.06, 0.54, 0.64),
                    poly({{0.54, 0.1}, {0.9, 0.56}, {0.54, 0.56}}), poly({{0.46, 0.18}, {0.46, 0.56}, {0.16, 0.56}})};
        case IconShape::Shot:
            // Grape shot: a pile of six balls, three below, two, one on top.
            return {disc(0.2, 0.78, 0.15), disc(0.5, 0.78, 0.15), disc(0.8, 0.78, 0.15), disc(0.35, 0.52, 0.15),
                    disc(0.65, 0.52, 0.15), disc(0.5, 0.26, 0.15)};
        case IconShape::Bomb:
            // A fire shell: a ball with its fuse and the fuse's spark.
            return {disc(0.42, 0.6, 0.34), rect(0.56, 0.22, 0.72, 0.36), bar({0.64, 0.24}, {0.78, 0.12}, 0.06),
                    star(0.84, 0.1, 0.12, 0.05, 4)};
        case IconShape::Gift:
            // A wrapped box: its lid wider than the box, a ribbon across both and a bow of two loops.
            return {rect(0.14, 0.46, 0.86, 0.94), rect(0.06, 0.3, 0.94, 0.46), rect(0.06, 0.44, 0.94, 0.5, true),
                    rect(0.44, 0.3, 0.56, 0.94, true), ellipse(0.33, 0.18, 0.16, 0.1), ellipse(0.67, 0.18, 0.16, 0.1),
                    ellipse(0.33, 0.18, 0.07, 0.04, true), ellipse(0.67, 0.18, 0.07, 0.04, true)};
        case IconShape::Horse:
            // A horse's head and neck facing right: its ear up, its eye and nostril cut out.
            return {poly({{0.2, 0.96}, {0.58, 0.96}, {0.56, 0.66}, {0.84, 0.8}, {0.96, 0.68}, {0.9, 0.56}, {0.62, 0.3},
                          {0.6, 0.04}, {0.5, 0.2}, {0.4, 0.16}, {0.28, 0.34}, {0.18, 0.64}}),
                    disc(0.64, 0.42, 0.05, true), disc(0.89, 0.67, 0.035, true)};
        case IconShape::Lizard:
            // A lizard seen from above: head, body, tail and four bent legs.
            return {ellipse(0.5, 0.5, 0.13, 0.28), ellipse(0.5, 0.16, 0.1, 0.1), poly({{0.43, 0.72}, {0.57, 0.72}, {0.5, 0.99}}),
                    bar({0.42, 0.36}, {0.14, 0.24}, 0.08), bar({0.58, 0.36}, {0.86, 0.24}, 0.08),
                    bar({0.42, 0.64}, {0.14, 0.78}, 0.08), bar({0.58, 0.64}, {0.86, 0.78}, 0.08)};
        case IconShape::Card:
            // A bank card: its magnetic stripe and its chip cut out.
            return {rect(0.04, 0.2, 0.96, 0.8), rect(0.04, 0.3, 0.96, 0.42, true), rect(0.14, 0.52, 0.34, 0.68, true)};
        case IconShape::Phone:
            // A mobile phone: its screen and its button cut out.
            return {rect(0.26, 0.04, 0.74, 0.96), rect(0.33, 0.13, 0.67, 0.72, true), disc(0.5, 0.84, 0.06, true)};
        case IconShape::Ball:
            // A cannon ball with its highlight.
            return {disc(0.5, 0.54, 0.42), disc(0.36, 0.38, 0.09, true)};
        case IconShape::Axe:
            // A bearded axe: its blade on a long haft.
            return {bar({0.62, 0.06}, {0.26, 0.96}, 0.1),
                    poly({{0.5, 0.12}, {0.86, 0.02}, {0.96, 0.3}, {0.84, 0.56}, {0.44, 0.36}})};
        case IconShape::Dice:
            // A die showing five, its pips cut out.
            return {rect(0.08, 0.08, 0.92, 0.92), disc(0.28, 0.28, 0.08, true), disc(0.72, 0.28, 0.08, true),
                    disc(0.5, 0.5, 0.08, true), disc(0.28, 0.72, 0.08, true), disc(0.72, 0.72, 0.08, true)};
        // The body follows the shackle's hole. That hole reaches down to y 0.52 while the body
        // starts at 0.42, so in the other order it would bite into the body.
        case IconShape::Lock:
            // A padlock: its shackle and its keyhole.
            return {disc(0.5, 0.36, 0.28), disc(0.5, 0.36, 0.16, true), rect(0.14, 0.42, 0.86, 0.94),
                    disc(0.5, 0.6, 0.08, true), rect(0.46, 0.6, 0.54, 0.8, true)};
        case IconShape::Anvil:
            // An anvil: its horn to the left, its waist and foot.
            return {poly({{0.02, 0.28}, {0.3, 0.24}, {0.96, 0.24}, {0.96, 0.44}, {0.72, 0.5}, {0.62, 0.7}, {0.86, 0.84},
                          {0.86, 0.94}, {0.14, 0.94}, {0.14, 0.84}, {0.38, 0.7}, {0.32, 0.5}, {0.2, 0.42}})};
        case IconShape::Pencil:
            // A pencil writing down to the left, its ferrule cut across.
            return {bar({0.28, 0.72}, {0.86, 0.14}, 0.2), poly({{0.21, 0.65}, {0.35, 0.79}, {0.1, 0.9}}),
                    bar({0.63, 0.19}, {0.81, 0.37}, 0.05, true)};
        case IconShape::Crown:
            // A crown of three points, a jewel cut out of its band.
            return {poly({{0.08, 0.84}, {0.08, 0.3}, {0.3, 0.52}, {0.5, 0.18}, {0.7, 0.52}, {0.92, 0.3}, {0.92, 0.84}}),
                    disc(0.08, 0.26, 0.07), disc(0.5, 0.14, 0.07), disc(0.92, 0.26, 0.07), disc(0.5, 0.68, 0.07, true)};
        // The hole of radius 0.15 and the disc of radius 0.1 after it leave a thin empty ring
        // around a filled core.
        case IconShape::Sun:
            return {star(0.5, 0.5, 0.48, 0.3, 8), disc(0.5, 0.5, 0.27), disc(0.5, 0.5, 0.15, true), disc(0.5, 0.5, 0.1)};
        // The star's centre lies inside the disc that is cut away to form the crescent, so the
        // star must come after that cut.
        case IconShape::Moon:
            // A crescent and a star beside it.
            return {disc(0.46, 0.52, 0.4), disc(0.64, 0.42, 0.32, true), star(0.78, 0.7, 0.14, 0.06, 5)};
        case IconShape::Pin:
            // A map pin: its round head with a hole and its point.
            return {disc(0.5, 0.36, 0.3), poly({{0.23, 0.48}, {0.77, 0.48}, {0.5, 0.96}}), disc(0.5, 0.36, 0.12, true)};
        case IconShape::Swords:
            // Two swords crossed, point up, each with its guard and pommel.
            return {bar({0.2, 0.8}, {0.9, 0.1}, 0.13), bar({0.8, 0.8}, {0.1, 0.1}, 0.13),
                    bar({0.16, 0.6}, {0.4, 0.84}, 0.1), bar({0.84, 0.6}, {0.6, 0.84}, 0.1),
                    disc(0.12, 0.88, 0.09), disc(0.88, 0.88, 0.09)};
        case IconShape::Cannon:
            // A cannon on its wheel, the muzzle up to the right.
            return {bar({0.18, 0.56}, {0.9, 0.26}, 0.2), disc(0.14, 0.58, 0.11), disc(0.4, 0.7, 0.22),
                    disc(0.4, 0.7, 0.08, true)};
        case IconShape::Sail:
            // A square sail bellied on its yard, the mast above and below.
            return {rect(0.06, 0.1, 0.94, 0.17), poly({{0.14, 0.17}, {0.86, 0.17}, {0.92, 0.5}, {0.84, 0.8}, {0.5, 0.86},
                                                       {0.16, 0.8}, {0.08, 0.5}}),
                    rect(0.46, 0.02, 0.54, 0.1), rect(0.46, 0.84, 0.54, 0.98)};
        case IconShape::Hull:
            // A ship's hull: its planking and three gun ports.
            return {poly({{0.02, 0.3}, {0.98, 0.3}, {0.84, 0.78}, {0.16, 0.78}}), rect(0.1, 0.58, 0.9, 0.62, true),
                    disc(0.3, 0.44, 0.06, true), disc(0.5, 0.44, 0.06, true), disc(0.7, 0.44, 0.06, true)};
        // The cut removes the upper half of the ring, above y 0.6, and leaves the curved arms. The
        // shank, stock and eye all reach into that area and therefore have to follow the cut.
        case IconShape::Anchor:
            return {ellipse(0.5, 0.6, 0.4, 0.3), ellipse(0.5, 0.6, 0.29, 0.19, true), rect(0, 0, 1, 0.6, true),
                    poly({{0.03, 0.72}, {0.1, 0.5}, {0.24, 0.66}}), poly({{0.97, 0.72}, {0.9, 0.5}, {0.76, 0.66}}),
                    rect(0.45, 0.2, 0.55, 0.9), rect(0.26, 0.26, 0.74, 0.34), disc(0.5, 0.12, 0.1),
                    disc(0.5, 0.12, 0.045, true)};
        case IconShape::Vase:
            // An amphora: two handles, a neck with its lip, the belly and the foot.
            return {ellipse(0.26, 0.38, 0.12, 0.14), ellipse(0.74, 0.38, 0.12, 0.14), ellipse(0.26, 0.38, 0.05, 0.07, true),
                    ellipse(0.74, 0.38, 0.05, 0.07, true), ellipse(0.5, 0.62, 0.3, 0.28), rect(0.4, 0.16, 0.6, 0.42),
                    rect(0.32, 0.08, 0.68, 0.17), rect(0.38, 0.86, 0.62, 0.96)};
        case IconShape::Comb: {
            Pieces p = {rect(0.06, 0.18, 0.94, 0.42)};
            // The teeth are 0.07 wide at a step of 0.12, which leaves gaps of 0.05. The last one,
            // with i = 6, spans x 0.81 to 0.88 and so stays under the back, which ends at 0.94.
            for (int i = 0; i < 7; ++i) p.push_back(rect(0.09 + i * 0.12, 0.42, 0.16 + i * 0.12, 0.86));
            return p;
        }
        case IconShape::Palette:
            // A painter's palette: its thumb hole and four dabs of paint cut out.
            return {ellipse(0.5, 0.52, 0.46, 0.38), disc(0.3, 0.68, 0.08, true), disc(0.3, 0.38, 0.07, true),
                    disc(0.5, 0.3, 0.07, true), disc(0.7, 0.38, 0.07, true), disc(0.7, 0.64, 0.07, true)};
        case IconShape::List:
            return {disc(0.14, 0.22, 0.08), disc(0.14, 0.5, 0.08), disc(0.14, 0.78, 0.08), rect(0.3, 0.17, 0.92, 0.27),
                    rect(0.3, 0.45, 0.92, 0.55), rect(0.3, 0.73, 0.8, 0.83)};
        // The front sheet's hole also clears the corner of the back sheet that lies under it, so
        // the front one looks opaque. The back sheet's two pieces must both come first, or its
        // hole would cut the front frame.
        case IconShape::Copy:
            // Two sheets, one laid over the other.
            return {rect(0.08, 0.06, 0.62, 0.68), rect(0.16, 0.14, 0.54, 0.6, true), rect(0.38, 0.32, 0.92, 0.94),
                    rect(0.46, 0.4, 0.84, 0.86, true)};
        // The shoulders are the top of an ellipse centred near the lower edge. It runs past y 1
        // into the margin and is cut flat by the edge of the pixel square.
        case IconShape::Bust:
            // A head and shoulders.
            return {disc(0.5, 0.3, 0.2), rect(0.42, 0.44, 0.58, 0.62), ellipse(0.5, 0.98, 0.44, 0.4)};
        case IconShape::WomanBust:
            // A head with its hair in a bun and two locks down to the shoulders.
            return {disc(0.5, 0.32, 0.19), disc(0.5, 0.09, 0.09), ellipse(0.3, 0.46, 0.08, 0.19),
                    ellipse(0.7, 0.46, 0.08, 0.19), rect(0.43, 0.46, 0.57, 0.64), ellipse(0.5, 0.98, 0.4, 0.36)};
        case IconShape::Woman:
            // A standing woman in a long dress.
            return {disc(0.5, 0.14, 0.12), poly({{0.38, 0.3}, {0.62, 0.3}, {0.82, 0.86}, {0.18, 0.86}}),
                    bar({0.4, 0.33}, {0.2, 0.58}, 0.09), bar({0.6, 0.33}, {0.8, 0.58}, 0.09),
                    rect(0.38, 0.86, 0.46, 0.97), rect(0.54, 0.86, 0.62, 0.97)};
        case IconShape::Trousers:
            return {poly({{0.2, 0.06}, {0.8, 0.06}, {0.9, 0.94}, {0.6, 0.94}, {0.5, 0.4}, {0.4, 0.94}, {0.1, 0.94}}),
                    rect(0.18, 0.14, 0.82, 0.19, true)};
        // The bar across the buckle is added after the buckle's opening is cut, so it shows inside
        // the opening. The strap itself is interrupted there above and below that bar.
        case IconShape::Belt:
            // A belt strap through its buckle, two holes in the strap.
            return {rect(0.02, 0.4, 0.98, 0.6), rect(0.3, 0.26, 0.62, 0.74), rect(0.37, 0.34, 0.55, 0.66, true),
                    rect(0.37, 0.46, 0.55, 0.54), disc(0.76, 0.5, 0.04, true), disc(0.88, 0.5, 0.04, true)};
        case IconShape::Bracer:
            // A bracer: a cuff narrowing to the wrist with two straps.
            return {poly({{0.2, 0.06}, {0.8, 0.06}, {0.88, 0.94}, {0.12, 0.94}}), rect(0.1, 0.28, 0.9, 0.35, true),
                    rect(0.1, 0.64, 0.9, 0.71, true)};
        // The dome is an ellipse whose lower half is cut off at y 0.52. The plates start at 0.56
        // and 0.76 and must follow the cut, which covers everything below that line.
        case IconShape::Shoulder:
            // A pauldron: its dome and two plates below.
            return {ellipse(0.5, 0.52, 0.44, 0.42), rect(0, 0.52, 1, 1, true),
                    poly({{0.06, 0.56}, {0.94, 0.56}, {0.88, 0.7}, {0.12, 0.7}}),
                    poly({{0.16, 0.76}, {0.84, 0.76}, {0.76, 0.9}, {0.24, 0.9}})};
        case IconShape::Necklace: {
            // A chain of links hung in a curve, a pendant at its foot.
            Pieces p;
            const double pi = 3.14159265358979323846;
            for (int i = 0; i <= 6; ++i) {
                // The angle runs from 9 to 171 degrees. The sine is positive there and y grows
                // downwards, so the chain sags: its middle link, i = 3, lies at 90 degrees, at
                // (0.5, 0.64).
                const double a = pi * (0.05 + 0.9 * i / 6);
                const double x = 0.5 + 0.42 * std::cos(a), y = 0.2 + 0.44 * std::sin(a);
                p.push_back(disc(x, y, 0.1));
                p.push_back(disc(x, y, 0.035, true));
            }
            // Added last so that it lies over the middle link and covers the centre of that link's
            // hole.
            p.push_back(poly({{0.5, 0.6}, {0.7, 0.78}, {0.5, 0.98}, {0.3, 0.78}}));
            return p;
        }
        // The cut opens the lower left quarter of the ring into a hook. The drop is a disc with a
        // triangle on top, its sides meeting the disc near y 0.64.
        case IconShape::Earring:
            // An earring: its hook, a link and a drop.
            return {disc(0.5, 0.18, 0.14), disc(0.5, 0.18, 0.07, true), rect(0, 0.18, 0.5, 0.34, true),
                    rect(0.46, 0.3, 0.54, 0.44), disc(0.5, 0.72, 0.2), poly({{0.5, 0.4}, {0.69, 0.64}, {0.31, 0.64}})};
        case IconShape::Mask:
            // A mask: two eye holes and the notch over the nose.
            return {ellipse(0.5, 0.48, 0.46, 0.32), ellipse(0.31, 0.44, 0.11, 0.08, true),
                    ellipse(0.69, 0.44, 0.11, 0.08, true), poly({{0.42, 0.81}, {0.5, 0.6}, {0.58, 0.81}}, true)};
        case IconShape::Claw:
            // Three curved talons.
            return {poly({{0.08, 0.94}, {0.1, 0.5}, {0.22, 0.16}, {0.32, 0.04}, {0.28, 0.3}, {0.26, 0.94}}),
                    poly({{0.4, 0.94}, {0.42, 0.46}, {0.54, 0.12}, {0.64, 0.02}, {0.6, 0.28}, {0.58, 0.94}}),
                    poly({{0.72, 0.94}, {0.74, 0.5}, {0.86, 0.16}, {0.96, 0.04}, {0.92, 0.3}, {0.9, 0.94}})};
        case IconShape::Saddle:
            // A saddle from the side: its seat, flap and stirrup.
            return {poly({{0.04, 0.3}, {0.2, 0.28}, {0.5, 0.44}, {0.78, 0.26}, {0.96, 0.18}, {0.9, 0.42}, {0.74, 0.58},
                          {0.26, 0.58}, {0.12, 0.48}}),
                    rect(0.38, 0.58, 0.62, 0.8), disc(0.5, 0.86, 0.11), disc(0.5, 0.86, 0.05, true)};
        // The cut from y 0.72 opens the ring at the bottom, and the two rectangles added after it
        // are the ends of the shoe. The nail holes come last.
        case IconShape::Horseshoe:
            return {ellipse(0.5, 0.46, 0.42, 0.44), ellipse(0.5, 0.46, 0.24, 0.28, true), rect(0, 0.72, 1, 1, true),
                    rect(0.08, 0.7, 0.3, 0.84), rect(0.7, 0.7, 0.92, 0.84), disc(0.18, 0.4, 0.04, true),
                    disc(0.82, 0.4, 0.04, true), disc(0.5, 0.08, 0.04, true)};
        // The mouth is made by cutting an ellipse and filling most of it again with one set
        // higher: on the middle line the cut runs to y 0.8 and the filling to 0.7, so a crescent
        // 0.1 thick remains. The eyes are cut after that, because the filling covers their
        // centres.
        case IconShape::Smile:
            // A round smiling face, its eyes and mouth cut out.
            return {disc(0.5, 0.5, 0.46), ellipse(0.5, 0.58, 0.28, 0.22, true), ellipse(0.5, 0.5, 0.32, 0.2),
                    disc(0.35, 0.36, 0.07, true), disc(0.65, 0.36, 0.07, true)};
        // Only the features are drawn, with no face disc behind them. The mouth is what an ellipse
        // keeps below a hole set 0.08 higher, on the middle line y 0.72 to 0.8. The hole also
        // spans the eyes' centres, so the eyes are added after it.
        case IconShape::FaceSmile:
            return {ellipse(0.5, 0.6, 0.26, 0.2), ellipse(0.5, 0.52, 0.3, 0.2, true), disc(0.35, 0.38, 0.07),
                    disc(0.65, 0.38, 0.07)};
        // The smile's method turned over: the hole is set lower than the ellipse, so an arch
        // remains, on the middle line from y 0.64 to 0.74.
        case IconShape::FaceSad:
            return {ellipse(0.5, 0.8, 0.24, 0.16), ellipse(0.5, 0.88, 0.3, 0.14, true), disc(0.35, 0.4, 0.07),
                    disc(0.65, 0.4, 0.07)};
        // The cut clears everything above y 0.58 and leaves the lower half of the ellipse as the
        // open mouth. The eyes lie in the cleared area, so they have to be added afterwards.
        case IconShape::FaceLaugh:
            // Eyes shut in laughter over a wide open mouth.
            return {ellipse(0.5, 0.58, 0.3, 0.26), rect(0, 0, 1, 0.58, true), bar({0.24, 0.42}, {0.35, 0.32}, 0.06),
                    bar({0.35, 0.32}, {0.46, 0.42}, 0.06), bar({0.54, 0.42}, {0.65, 0.32}, 0.06),
                    bar({0.65, 0.32}, {0.76, 0.42}, 0.06)};
        case IconShape::FaceWink:
            return {ellipse(0.5, 0.6, 0.26, 0.2), ellipse(0.5, 0.52, 0.3, 0.2, true), bar({0.26, 0.38}, {0.44, 0.38}, 0.06),
                    disc(0.65, 0.38, 0.07)};
        case IconShape::FaceAngry:
            // Brows drawn down to the nose, a frown.
            return {bar({0.22, 0.26}, {0.44, 0.36}, 0.06), bar({0.78, 0.26}, {0.56, 0.36}, 0.06), disc(0.35, 0.44, 0.06),
                    disc(0.65, 0.44, 0.06), ellipse(0.5, 0.8, 0.22, 0.14), ellipse(0.5, 0.88, 0.28, 0.14, true)};
        case IconShape::FaceCool:
            // Dark glasses and a small smile.
            return {rect(0.16, 0.34, 0.84, 0.4), ellipse(0.34, 0.42, 0.15, 0.1), ellipse(0.66, 0.42, 0.15, 0.1),
                    ellipse(0.54, 0.64, 0.2, 0.14), ellipse(0.5, 0.58, 0.26, 0.14, true)};
        case IconShape::FaceCry:
            // Tears under the eyes, a frown.
            return {disc(0.35, 0.36, 0.07), disc(0.65, 0.36, 0.07), disc(0.33, 0.56, 0.05),
                    poly({{0.33, 0.44}, {0.38, 0.56}, {0.28, 0.56}}), disc(0.67, 0.56, 0.05),
                    poly({{0.67, 0.44}, {0.72, 0.56}, {0.62, 0.56}}), ellipse(0.5, 0.82, 0.2, 0.12),
                    ellipse(0.5, 0.88, 0.26, 0.12, true)};
        case IconShape::FaceLove:
            // Hearts for eyes and a smile.
            return {ellipse(0.5, 0.62, 0.26, 0.2), ellipse(0.5, 0.54, 0.3, 0.2, true), disc(0.29, 0.34, 0.06),
                    disc(0.39, 0.34, 0.06), poly({{0.23, 0.36}, {0.45, 0.36}, {0.34, 0.48}}), disc(0.61, 0.34, 0.06),
                    disc(0.71, 0.34, 0.06), poly({{0.55, 0.36}, {0.77, 0.36}, {0.66, 0.48}})};
        case IconShape::FaceThink:
            // Eyes turned up, a brow raised, the mouth drawn to one side.
            return {disc(0.4, 0.36, 0.06), disc(0.7, 0.36, 0.06), bar({0.6, 0.22}, {0.8, 0.18}, 0.05),
                    bar({0.42, 0.7}, {0.7, 0.64}, 0.06)};
        case IconShape::FaceSleep:
            // Eyes closed, a small round mouth, a "z" over the head.
            return {bar({0.24, 0.42}, {0.44, 0.42}, 0.06), bar({0.56, 0.42}, {0.76, 0.42}, 0.06), disc(0.5, 0.7, 0.08),
                    rect(0.62, 0.06, 0.86, 0.1), bar({0.84, 0.1}, {0.64, 0.22}, 0.04), rect(0.62, 0.22, 0.86, 0.26)};
    }
    // Reached for a value without a case; the empty list then makes an empty icon. The switch has
    // no default label, so a compiler that warns about unhandled enumerators can point out a shape
    // that was added without its pieces.
    return {};
}

// Tests a point against one piece alone and ignores its hole flag, which covered() applies. Points
// on an ellipse's rim count as inside.
bool inside(const Piece& p, double x, double y) {
    if (p.polygon.empty()) {
        const double dx = (x - p.cx) / p.rx, dy = (y - p.cy) / p.ry;
        return dx * dx + dy * dy <= 1.0;
    }
    // Counts the edges crossed by a ray going right from the point; an odd number means inside.
    // For rect(0.38, 0.08, 0.62, 0.92) and the point (0.5, 0.5) only the edge at x 0.62 lies to
    // the right, so the flag flips once.
    bool in = false;
    const std::size_t n = p.polygon.size();
    // j trails i by one and starts at the last corner, which brings in the closing edge.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = p.polygon[i];
        const Point& b = p.polygon[j];
        // Comparing both ends with the same strict test counts a corner shared by two edges
        // consistently and skips horizontal edges. It also runs before the division, so b.y - a.y
        // is never zero there.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Plays the pieces in list order over one point. The point starts empty, and the last piece that
// contains it decides the result.
bool covered(const Pieces& pieces, double x, double y) {
    bool in = false;
    // A piece is tested only if it could change the state: a hole while the point is filled, a
    // solid piece while it is empty. This gives the same answer as testing every piece and saves
    // inside() calls.
    for (const Piece& p : pieces)
        if (p.hole ? in && inside(p, x, y) : !in && inside(p, x, y)) in = !p.hole;
    return in;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid and callers share one vector. The language makes that first initialisation happen once
// even with several threads.
const std::vector<IconShape>& allIconShapes() {
    static const std::vector<IconShape> shapes = [] {
        std::vector<IconShape> all;
        // Walks the integer values between the two named enumerators. A shape declared after
        // FaceSleep would not be listed until this bound is moved, and a gap in the numbering
        // would put a value without a name into the list.
        for (int s = static_cast<int>(IconShape::Sword); s <= static_cast<int>(IconShape::FaceSleep); ++s)
            all.push_back(static_cast<IconShape>(s));
        return all;
    }();
    return shapes;
}

// Gives side * side bytes, row by row from the top, 0 for empty and 255 for full. Each turn
// rotates the shape by 45 degrees clockwise about the centre of the square. The result is a copy,
// so a caller may change it without touching the cache.
std::vector<unsigned char> iconShapeCoverage(IconShape shape, int side, int turn) {
    // A shape is drawn at a few sizes many times over (every item of a kind, both atlases).
    static std::mutex guard;
    // Keyed by shape, side and turn. Entries are never removed, so the memory grows with the
    // number of different sizes asked for.
    static std::map<std::tuple<IconShape, int, int>, std::vector<unsigned char>> drawn;
    // Held until the function returns, the drawing included. Two threads therefore never draw the
    // same key twice, but a caller with another key waits as well.
    const std::lock_guard<std::mutex> lock(guard);
    // Brings any turn into 0 to 7 before the lookup, so equal rotations share an entry: 9 becomes
    // 1, and -1 becomes 7. Adding 8 is needed because the remainder of a negative number is
    // negative in C++.
    turn = (turn % 8 + 8) % 8;
    const auto found = drawn.find({shape, side, turn});
    if (found != drawn.end()) return found->second;
    // A sample of the turned shape is the plain shape's at the point turned back.
    const double angle = 3.14159265358979323846 / 4 * turn;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    // A negative side is clamped to 0 first; converted to an unsigned size directly it would ask
    // for a huge buffer.
    std::vector<unsigned char> coverage(static_cast<std::size_t>(std::max(side, 0)) * std::max(side, 0), 0);
    const Pieces pieces = piecesOf(shape);
    // A shape without pieces gives all zeros, and a side of 0 or less gives an empty vector.
    // Neither is worth a cache entry.
    if (pieces.empty() || side <= 0) return coverage;
    // A tenth of the side on each edge, but a flat single pixel for sides below 12. A shape that
    // keeps to its unit square thus leaves room for the one pixel outline that drawIconShape adds.
    // With side 20 the margin is 2 and the shape spans pixels 2 to 18.
    const double margin = side >= 12 ? side / 10.0 : 1.0;
    const double inner = side - 2 * margin;
    // Sixteen samples per pixel, each tested against the piece list, make drawing costly compared
    // with a cache lookup.
    constexpr int kSamples = 4;
    constexpr int kCrispBelow = 24;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Maps the sample to the shape's square and moves the origin to its centre, so
                    // that the rotation turns about the middle. With side 20 the first sample of
                    // pixel 2 gives 0.125 / 16 - 0.5, about -0.492. Samples in the margin fall
                    // beyond -0.5 or 0.5 and still count if a piece reaches there.
                    const double u = (x + (sx + 0.5) / kSamples - margin) / inner - 0.5;
                    const double v = (y + (sy + 0.5) / kSamples - margin) / inner - 0.5;
                    // With turn 2 the cosine is 0 and the sine 1, so a sample at the right edge, u
                    // = 0.5 and v = 0, reads the plain shape at (0.5, 0), its top. What pointed up
                    // now points right.
                    if (covered(pieces, 0.5 + u * cosine + v * sine, 0.5 - u * sine + v * cosine)) ++hits;
                }
            // A small icon's mark is drawn bold and crisp: a pixel a quarter covered is ink.
            const int share = hits * 255 / (kSamples * kSamples);
            // From 24 pixels up the share is kept as a soft edge: 8 hits of 16 give 127. Below
            // that it becomes all or nothing at 64: 5 hits give 79 and turn into 255, while 4 give
            // 63 and turn into 0.
            coverage[static_cast<std::size_t>(y) * side + x] =
                static_cast<unsigned char>(side < kCrispBelow ? (share >= 64 ? 255 : 0) : share);
        }
    // Stores a copy, and the local vector is then returned. The lock is still held, so no other
    // caller can have added this key since the lookup.
    drawn.emplace(std::make_tuple(shape, side, turn), coverage);
    return coverage;
}

// Draws into the square whose top left pixel is (x, y). The stride is in bytes and a pixel takes
// four. Positions are not clipped against the buffer, so the whole square has to lie inside it.
// With a shape of None or a side of 0 or less the buffer stays as it was.
void drawIconShape(unsigned char* rgba, int stride, int x, int y, int side, IconShape shape, IconInk ink,
                   IconInk outline, int turn) {
    const std::vector<unsigned char> coverage = iconShapeCoverage(shape, side, turn);
    // Reads outside the square count as empty, so the neighbour search below needs no special case
    // at the edges.
    auto at = [&](int cx, int cy) -> int {
        if (cx < 0 || cy < 0 || cx >= side || cy >= side) return 0;
        return coverage[static_cast<std::size_t>(cy) * side + cx];
    };
    // Mixes a colour over the pixel in integers: ink 200 over 100 with alpha 127 gives 38200 /
    // 255, that is 149. Alpha 255 replaces the colour exactly.
    auto blend = [](unsigned char* px, IconInk c, int alpha) {
        px[0] = static_cast<unsigned char>((c.r * alpha + px[0] * (255 - alpha)) / 255);
        px[1] = static_cast<unsigned char>((c.g * alpha + px[1] * (255 - alpha)) / 255);
        px[2] = static_cast<unsigned char>((c.b * alpha + px[2] * (255 - alpha)) / 255);
        // Alpha only ever rises, so drawing on an opaque plate keeps it opaque, and on a clear one
        // the icon brings its own alpha.
        px[3] = static_cast<unsigned char>(std::max<int>(px[3], alpha));
    };
    for (int cy = 0; cy < side; ++cy)
        for (int cx = 0; cx < side; ++cx) {
            // The strongest coverage among the pixel and its eight neighbours, which is the shape
            // widened by one pixel on every side.
            int grown = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) grown = std::max(grown, at(cx + dx, cy + dy));
            unsigned char* px = rgba + static_cast<std::size_t>(y + cy) * stride + static_cast<std::size_t>(x + cx) * 4;
            // The outline goes first and also lies under the ink, since a pixel's own coverage is
            // part of the maximum. A soft edge of the ink therefore blends into the outline's
            // colour. In the other order the outline would paint over the ink.
            if (grown > 0) blend(px, outline, grown);
            // The ink uses the pixel's own coverage; pixels with none keep the outline or the
            // plate.
            if (const int own = at(cx, cy)) blend(px, ink, own);
        }
}

namespace {

// Relative luminance from 0 for black to 1 for white, the three weights adding up to 1. Green
// counts most: pure green gives 0.7152 and pure blue 0.0722.
double luminance(unsigned char r, unsigned char g, unsigned char b) {
    // Undoes the sRGB curve, because the weights apply to linear light. A channel of 128 comes out
    // near 0.216, not 0.5.
    auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        // Very dark values, up to 10 of 255, take the straight part of the curve; the others take
        // the power.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// lightInkOn measures the plate against exactly these two colours, so changing either one also
// moves the brightness at which the choice flips.
constexpr IconInk kLightInk{255, 255, 255};
constexpr IconInk kDarkInk{25, 20, 15};

/// Whether light ink reads better on the plate than dark ink (by their contrast ratios).
bool lightInkOn(unsigned char r, unsigned char g, unsigned char b) {
    // Both ratios put the lighter side on top: light ink is taken as lighter than the plate and
    // the plate as lighter than dark ink. They meet at a plate luminance of about 0.196, so a grey
    // of 120 takes light ink and a grey of 125 dark ink.
    const double plate = luminance(r, g, b);
    const double light = (luminance(kLightInk.r, kLightInk.g, kLightInk.b) + 0.05) / (plate + 0.05);
    const double dark = (plate + 0.05) / (luminance(kDarkInk.r, kDarkInk.g, kDarkInk.b) + 0.05);
    // On equal ratios the dark ink wins.
    return light > dark;
}

}  // namespace

// The colour for the shape itself on a plate of this colour; pair it with outlineOn for the same
// plate.
IconInk inkOn(unsigned char r, unsigned char g, unsigned char b) {
    return lightInkOn(r, g, b) ? kLightInk : kDarkInk;
}

// Uses the same test as inkOn with the answers swapped, so for one plate the outline and the ink
// can never be the same colour.
IconInk outlineOn(unsigned char r, unsigned char g, unsigned char b) {
    return lightInkOn(r, g, b) ? kDarkInk : kLightInk;
}

// The search compares bytes, so the title has to be in the same encoding as the stems, and case
// matters. An empty title or one without a known stem gives None.
IconShape shapeOfTitle(const std::string& title) {
    // Word stems, lower and upper case as they start a title or stand inside it.
    static const std::pair<const char*, IconShape> kWords[] = {
        {"Зель", IconShape::Flask},     {"зель", IconShape::Flask},      {"Эликсир", IconShape::Flask},
        {"Настой", IconShape::Flask},   {"Микстур", IconShape::Flask},   {"Меч", IconShape::Sword},
        {"меч", IconShape::Sword},      {"Клинок", IconShape::Sword},    {"клинок", IconShape::Sword},
        {"Кинжал", IconShape::Sword},   {"Нож", IconShape::Sword},       {"нож", IconShape::Sword},
        {"Топор", IconShape::Hammer},   {"Молот", IconShape::Hammer},    {"Шлем", IconShape::Helmet},
        {"шлем", IconShape::Helmet},    {"Капюшон", IconShape::Helmet},  {"Доспех", IconShape::Armour},
        {"доспех", IconShape::Armour},  {"Куртка", IconShape::Armour},   {"Кольчуг", IconShape::Armour},
        {"Рубах", IconShape::Armour},   {"Щит", IconShape::Shield},      {"Монет", IconShape::Coin},
        {"монет", IconShape::Coin},     {"Жетон", IconShape::Coin},      {"Серебр", IconShape::Coin},
        {"Мешок", IconShape::Bag},      {"мешок", IconShape::Bag},       {"Сумк", IconShape::Bag},
        {"Свиток", IconShape::Scroll},  {"свиток", IconShape::Scroll},   {"Схема", IconShape::Scroll},
        {"Грамот", IconShape::Scroll},  {"Устав", IconShape::Scroll},    {"Книг", IconShape::Book},
        {"Семена", IconShape::Leaf},    {"Трава", IconShape::Leaf},      {"Ромашк", IconShape::Leaf},
        {"Удобрение", IconShape::Drop}, {"удобрение", IconShape::Drop},  {"Руда", IconShape::Rock},
        {"руда", IconShape::Rock},      {"Самородок", IconShape::Rock},  {"Камень", IconShape::Rock},
        {"Кирка", IconShape::Pick},     {"Кирк", IconShape::Pick},       {"Карась", IconShape::Fish},
        {"Рыб", IconShape::Fish},       {"Сеть", IconShape::Fish},       {"Невод", IconShape::Fish},
        {"Кольцо", IconShape::Ring},    {"Перстень", IconShape::Ring},   {"Амулет", IconShape::Gem},
        {"Кристалл", IconShape::Gem},   {"Самоцвет", IconShape::Gem},    {"Руна", IconShape::Star},
        {"Ключ", IconShape::Key},       {"Сундук", IconShape::Chest},    {"Яйцо", IconShape::Drop},
        {"Шкура", IconShape::Paw},      {"Туша", IconShape::Paw},        {"Лук", IconShape::Bow},
        {"Сапог", IconShape::Boot},     {"Перчат", IconShape::Hand},     {"Рукавиц", IconShape::Hand},
        {"Тыква", IconShape::Heart},    {"Огн", IconShape::Flame},       {"огн", IconShape::Flame},
        {"Молни", IconShape::Bolt},     {"Часы", IconShape::Hourglass},  {"Песочн", IconShape::Hourglass}, {"молни", IconShape::Bolt},
        {"Ледян", IconShape::Drop},     {"Лёд", IconShape::Drop},        {"Исцел", IconShape::Plus},
        {"Лечен", IconShape::Plus},     {"Кож", IconShape::Shield},      {"Удар", IconShape::Sword},
        {"Яд", IconShape::Skull},       {"Огон", IconShape::Flame},      {"Пламя", IconShape::Flame},
        {"Печать", IconShape::Star},    {"Знак", IconShape::Star},       {"Метка", IconShape::Star},
        {"Клык", IconShape::Paw},       {"краб", IconShape::Paw},        {"Мясо", IconShape::Paw},
        {"Шкатулка", IconShape::Chest}, {"Набор", IconShape::Chest},     {"трофей", IconShape::Cup},
        {"Кубок", IconShape::Cup},
        {"Знамя", IconShape::Flag},     {"штандарт", IconShape::Flag},     {"Венок", IconShape::Leaf},      {"Венец", IconShape::Ring},
        {"Купон", IconShape::Scroll},   {"Замок", IconShape::Key},       {"ветер", IconShape::Ship},
        {"паруса", IconShape::Ship},    {"Парусин", IconShape::Ship},    {"смола", IconShape::Drop},
        {"Оружейное масло", IconShape::Drop}, {"обшивка", IconShape::Shield}, {"пушка", IconShape::Flame},
        {"слиток", IconShape::Rock},    {"Доски", IconShape::Book},      {"Серп", IconShape::Pick},
        {"Лопата", IconShape::Pick},    {"Борона", IconShape::Gear},     {"Мандрагора", IconShape::Leaf},
        {"трава", IconShape::Leaf},     {"Окунь", IconShape::Fish},      {"Щука", IconShape::Fish},
        {"Осётр", IconShape::Fish},     {"Палаш", IconShape::Sword},     {"Секир", IconShape::Hammer},
        {"секир", IconShape::Hammer},   {"Латы", IconShape::Armour},     {"Жезл", IconShape::Bolt},
        {"Оберег", IconShape::Gem},     {"оберег", IconShape::Gem},      {"Стрел", IconShape::Arrow},
        {"Картечь", IconShape::Shot},  {"Брандскугель", IconShape::Bomb}, {"яйцо", IconShape::Drop},       {"Кост", IconShape::Skull},     {"Воскреш", IconShape::Heart},   {"Дракон", IconShape::Flame},
    };
    // The order of the table decides, not the order of words in the title. "Огненный меч" holds
    // both "меч" and "Огн" and becomes a Sword, because the sword stems stand earlier. A new stem
    // that has to win over a more general one must be placed above it.
    for (const auto& [word, shape] : kWords)
        if (title.find(word) != std::string::npos) return shape;
    // Not an error: drawn with this shape, an icon simply stays without a mark.
    return IconShape::None;
}

}  // namespace qm::devcontent
