/*
 * Paints pictures into pixel buffers: side-view landscapes, maps seen from above and a bronze
 * statue on its plinth. The public functions at the end return closures that hold a copy of their
 * parameters and paint when given a canvas. Scenes are built from small painters for trees, waves
 * or columns; polygons and ellipses end in paintWhere, which samples a shape and blends its colour
 * in. Things are painted from back to front, so the order of calls decides what hides what.
 * Scattered positions come from a seeded hash without stored state, so a seed and canvas size
 * repeat the same picture.
 */
#include "devserver/content/LandscapeArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "devserver/content/FigureShapes.h"

namespace qm::devcontent {

namespace {
// Named apart: the content's other drawing files share the unity batches of a build and their
// unnamed namespaces.
namespace views {

constexpr double kPi = 3.14159265358979323846;

// A point in canvas pixels, fractions allowed. y grows downwards, so "above" is a smaller y and an
// angle of -kPi / 2 points up.
struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

// Weighs the new colour by alpha and the old one by the rest, in whole numbers rounded down: 200
// over 100 at alpha 127 gives (200 * 127 + 100 * 128) / 255 = 149. alpha must stay within 0..255,
// or the casts would wrap. The pixel ends opaque whatever the alpha, because px[3] is a plain
// store.
void blend(unsigned char* px, IconInk c, int alpha) {
    px[0] = static_cast<unsigned char>((c.r * alpha + px[0] * (255 - alpha)) / 255);
    px[1] = static_cast<unsigned char>((c.g * alpha + px[1] * (255 - alpha)) / 255);
    px[2] = static_cast<unsigned char>((c.b * alpha + px[2] * (255 - alpha)) / 255);
    px[3] = 255;
}

// Goes from a at t = 0 to b at t = 1, rounded to the nearest step: 100 and 200 at 0.45 give 145.
// The channels are promoted to int, so a falling channel works too. t has to stay in 0..1, since
// nothing clamps the result before the cast.
IconInk mix(IconInk a, IconInk b, double t) {
    const auto m = [t](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

/// A number in [0, 1) of the seed and the index, the same for the same pair.
double noise(int seed, int i) {
    // Unsigned arithmetic wraps by definition, which the multiplications rely on. The low 16 bits
    // divided by 65536 reach at most 65535 / 65536, so a caller may scale the result and truncate
    // it without hitting the upper end. With no state kept, a new draw does not move the others,
    // but two uses of one index with one seed get the same number; callers therefore offset their
    // indices by blocks.
    unsigned h = static_cast<unsigned>(seed) * 2654435761u ^ static_cast<unsigned>(i) * 40503u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 65536.0;
}

// Even-odd rule: counts the edges that cross the point's row to the right of it. For the square
// (0,0)-(10,10) and the point (5,5) only the edge at x = 10 counts, so the point is inside. The
// first test needs the edge's ends on different sides of the row, which skips horizontal edges and
// so keeps the division from meeting zero.
bool inPolygon(const Poly& p, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

/// Paints the colour (alpha 0..255 at full cover) where `covers` holds, over the pixels of the box,
/// by the share of 2 x 2 samples a pixel it covers.
template <class Covers>
void paintWhere(const Canvas& c, double bx0, double by0, double bx1, double by1, IconInk colour,
                Covers covers, int alpha = 255) {
    // The box is widened to whole pixels and cut to the canvas, so callers may place shapes partly
    // or wholly outside it. A shape is lost where it leaves its own box, so the box has to enclose
    // whatever `covers` accepts.
    const int x0 = std::max(0, static_cast<int>(std::floor(bx0))),
              x1 = std::min(c.width, static_cast<int>(std::ceil(bx1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(by0))),
              y1 = std::min(c.height, static_cast<int>(std::ceil(by1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            // The samples lie at a quarter and three quarters of the pixel both ways, which
            // softens edges: two hits of four at alpha 255 blend with 255 * 2 / 4 = 127. Detail
            // thinner than half a pixel can fall between the samples and vanish.
            for (int s = 0; s < 4; ++s)
                if (covers(x + 0.25 + 0.5 * (s % 2), y + 0.25 + 0.5 * (s / 2))) ++hits;
            if (hits) blend(c.at(x, y), colour, alpha * hits / 4);
        }
}

// Takes the box from the points themselves, so their order round the outline (clockwise or not) is
// free. The first point is read unconditionally: the list must not be empty.
void polygon(const Canvas& c, const Poly& p, IconInk colour, int alpha = 255) {
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Pt& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    paintWhere(
        c, x0, y0, x1, y1, colour, [&](double x, double y) { return inPolygon(p, x, y); }, alpha);
}

void rectangle(const Canvas& c, double x0, double y0, double x1, double y1, IconInk colour) {
    polygon(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

// The radii are half the width and height, and both divide in the test, so they must be above 0.
void ellipse(const Canvas& c, double cx, double cy, double rx, double ry, IconInk colour, int alpha = 255) {
    paintWhere(
        c, cx - rx, cy - ry, cx + rx, cy + ry, colour,
        [&](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        },
        alpha);
}

/// A straight stroke of the width from a to b.
void stroke(const Canvas& c, Pt a, Pt b, double width, IconInk colour) {
    // (nx, ny) is half the width at a right angle to the stroke. From (0,5) to (10,5) with width 2
    // it is (0,1), giving a band from y = 4 to 6 with square ends. The lower bound on the length
    // avoids a division by zero when a equals b; the offsets are then 0 and nothing is painted.
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::max(1e-9, std::hypot(dx, dy));
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    polygon(c, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
            colour);
}

/// An icon shape of the side, its bottom centre at (cx, bottom), cut to the canvas.
void shapeAt(const Canvas& c, IconShape shape, double cx, double bottom, int side, IconInk ink,
             IconInk outline) {
    // A shape that would pass the canvas's edge is moved back inside rather than clipped: side 40
    // at cx 10 would start at -10 and starts at 0. The inner max keeps the upper limit of the
    // clamp from falling below the lower one when the side exceeds the canvas; paintShape then
    // gets a reduced side.
    const int x = std::clamp(static_cast<int>(std::lround(cx - side / 2.0)), 0, std::max(0, c.width - side));
    const int y = std::clamp(static_cast<int>(std::lround(bottom - side)), 0, std::max(0, c.height - side));
    paintShape(c, shape, x, y, std::min({side, c.width, c.height}), ink, outline);
}

/// The sky from the top colour down to the horizon's.
void paintSky(const Canvas& c, IconInk top, IconInk low, double line) {
    // The horizon is truncated here exactly as in paintGround, so that with the same `line` the
    // two meet without a gap or an overlap. Dividing by horizon - 1 makes the last sky row exactly
    // the low colour; max(1, ...) covers a sky of a single row.
    const int horizon = static_cast<int>(line);
    for (int y = 0; y < std::min(horizon, c.height); ++y) {
        const IconInk row = mix(top, low, double(y) / std::max(1, horizon - 1));
        for (int x = 0; x < c.width; ++x) blend(c.at(x, y), row, 255);
    }
}

/// The ground from the horizon's colour down to the near one.
void paintGround(const Canvas& c, IconInk far, IconInk near, double line) {
    // Fills whole rows opaquely from the horizon down, and so hides anything painted earlier that
    // reaches below it. Scenes use this to cut off the feet of hills, mountains and a setting sun;
    // what stands on the ground must be painted after this call.
    const int horizon = static_cast<int>(line);
    for (int y = std::max(0, horizon); y < c.height; ++y) {
        const IconInk row = mix(far, near, double(y - horizon) / std::max(1, c.height - horizon));
        for (int x = 0; x < c.width; ++x) blend(c.at(x, y), row, 255);
    }
}

/// A line of hills standing on the horizon, up to `height` above it.
void paintHills(const Canvas& c, IconInk colour, double horizon, double height, int seed) {
    // The weights 0.55, 0.3 and 0.15 add up to 1, so the ridge stays between 0.1 and 1.0 of the
    // height above the horizon and never leaves the painted box. The foot goes one row below the
    // horizon, which the ground painted afterwards covers, leaving no seam.
    const double phase = noise(seed, 1) * 2 * kPi, w = c.width;
    const auto top = [&](double x) {
        return horizon - height * (0.55 + 0.3 * std::sin(x / w * 5.1 + phase) +
                                   0.15 * std::sin(x / w * 13.7 + 2 * phase));
    };
    paintWhere(c, 0, horizon - height, w, horizon + 1, colour,
               [&](double x, double y) { return y >= top(x) && y < horizon + 1; });
}

/// A fir: its trunk and three tiers of needles, its foot at (x, foot).
void fir(const Canvas& c, double x, double foot, double height, IconInk needles, IconInk trunk) {
    // The tiers start at 0.14, 0.40 and 0.66 of the height above the foot and are 0.42 tall, so
    // that they overlap and the tip ends at 1.08 of the height. The trunk goes up to 0.18, into
    // the lowest tier; painting the needles second hides its end.
    const double half = height * 0.32;
    rectangle(c, x - height * 0.05, foot - height * 0.18, x + height * 0.05, foot, trunk);
    for (int tier = 0; tier < 3; ++tier) {
        const double base = foot - height * (0.14 + tier * 0.26), peak = base - height * 0.42;
        const double spread = half * (1.0 - tier * 0.22);
        polygon(c, {{x - spread, base}, {x + spread, base}, {x, peak}}, needles);
    }
}

/// A round tree: its trunk and crown.
void roundTree(const Canvas& c, double x, double foot, double height, IconInk crown, IconInk trunk) {
    // The trunk runs to 0.45 of the height while the crown spans 0.26 to 0.98, so the crown has to
    // come second to cover the trunk's top.
    rectangle(c, x - height * 0.06, foot - height * 0.45, x + height * 0.06, foot, trunk);
    ellipse(c, x, foot - height * 0.62, height * 0.3, height * 0.36, crown);
    ellipse(c, x - height * 0.1, foot - height * 0.72, height * 0.1, height * 0.1, shade(crown, 0.25));
}

/// Short light strokes of waves over the rows [y0, y1).
void waves(const Canvas& c, double y0, double y1, IconInk crest, int seed, int count) {
    // `near` is 0 at the upper row and close to 1 at the lower one, and lets the strokes grow
    // towards the viewer: the half-width from 8 to 26, the half-height from 1.2 to 2.2. Rows use
    // indices from 100 and columns from 200, so a count above 100 would tie some waves' rows to
    // other waves' columns.
    for (int i = 0; i < count; ++i) {
        const double y = y0 + (y1 - y0) * noise(seed, 100 + i);
        const double near = (y - y0) / std::max(1.0, y1 - y0);
        const double x = c.width * noise(seed, 200 + i), length = 8 + 18 * near;
        ellipse(c, x, y, length, 1.2 + near, crest);
    }
}

/// A column of stone, its foot at (x, foot), broken off at `height` with a slanting top when
/// `broken`.
void column(const Canvas& c, double x, double foot, double height, double width, bool broken, IconInk stone) {
    // A broken column keeps its left edge at the full height and drops its right edge by 0.6 of
    // the width. The grooves begin 0.7 of the width below the top, under that lower corner, so the
    // same loop serves both forms without drawing on the air.
    const IconInk dark = shade(stone, -0.35);
    const double top = foot - height;
    rectangle(c, x - width * 0.7, foot - width * 0.3, x + width * 0.7, foot, dark);
    if (broken)
        polygon(c,
                {{x - width / 2, foot},
                 {x + width / 2, foot},
                 {x + width / 2, top + width * 0.6},
                 {x - width / 2, top}},
                stone);
    else {
        rectangle(c, x - width / 2, top, x + width / 2, foot, stone);
        rectangle(c, x - width * 0.75, top - width * 0.3, x + width * 0.75, top, dark);
    }
    for (double fx = x - width / 4; fx < x + width / 2; fx += width / 4)
        stroke(c, {fx, top + width * 0.7}, {fx, foot - width * 0.4}, 1.0, dark);
}

/// A windmill on the ground at (x, foot): its tower, cap and four sails turned by `turn` radians.
void windmill(const Canvas& c, double x, double foot, double height, double turn, IconInk wall,
              IconInk sails) {
    // The tower narrows from w at the foot to two thirds of w at the top, where the hub sits. The
    // sails are longer than the part of the tower they pass, so they must be painted after it.
    const double top = foot - height, w = height * 0.3;
    polygon(c, {{x - w / 2, foot}, {x + w / 2, foot}, {x + w / 3, top}, {x - w / 3, top}}, wall);
    polygon(c, {{x - w / 2.4, top + 1}, {x + w / 2.4, top + 1}, {x, top - height * 0.15}}, shade(wall, -0.4));
    rectangle(c, x - w / 8, foot - height * 0.3, x + w / 8, foot, shade(wall, -0.5));
    const Pt hub{x, top};
    // The four arms stand a quarter turn apart. Each has a spar from the hub to 0.7 of the height
    // and a cloth from 0.2 to 0.7, laid on the side a + kPi / 2; using the same side for all four
    // makes the sails look set for one direction of turning. The disc after the loop covers the
    // place where the spars meet.
    for (int i = 0; i < 4; ++i) {
        const double a = turn + i * kPi / 2;
        const Pt end{x + std::cos(a) * height * 0.7, top + std::sin(a) * height * 0.7};
        stroke(c, hub, end, 1.6, shade(sails, -0.5));
        const Pt side{std::cos(a + kPi / 2) * height * 0.12, std::sin(a + kPi / 2) * height * 0.12};
        const Pt from{x + std::cos(a) * height * 0.2, top + std::sin(a) * height * 0.2};
        polygon(c, {from, end, {end.x + side.x, end.y + side.y}, {from.x + side.x, from.y + side.y}}, sails);
    }
    ellipse(c, x, top, 2.5, 2.5, shade(wall, -0.6));
}

/// A gull in flight: two bent wings.
void gull(const Canvas& c, double x, double y, double span, IconInk ink) {
    stroke(c, {x - span, y - span * 0.3}, {x, y}, 1.5, ink);
    stroke(c, {x, y}, {x + span, y - span * 0.3}, 1.5, ink);
}

/// The sky's bright disc (a sun, a pale sun in mist, a low red sun).
void sun(const Canvas& c, double x, double y, double r, IconInk colour) {
    // The faint halo goes first, half again as wide as the disc; painted second it would tint the
    // disc too.
    ellipse(c, x, y, r * 1.5, r * 1.5, colour, 70);
    ellipse(c, x, y, r, r, colour);
}

void drawScene(const Canvas& c, const Landscape& l) {
    const double w = c.width, h = c.height;
    // Everything is a share of the canvas, apart from small details in pixels. On a canvas 400
    // high the horizon is row 156, and without a band the foreground starts at 236; with a band
    // ending at 260 it starts at 260. Foreground sizes are taken from h - near, so the band has to
    // end well above the canvas's bottom.
    const double horizon = std::round(h * 0.39);
    // The foreground starts under the band when there is one, else a little under the horizon.
    const double near = l.bandBottom > l.bandTop ? l.bandBottom : horizon + h * 0.2;
    const IconInk skyTop = shade(l.sky, -0.25), skyLow = shade(l.sky, 0.35);
    const IconInk farGround = mix(l.ground, l.sky, 0.45), nearGround = shade(l.ground, -0.25);
    const int s = l.seed;
    // Indices are handed out in blocks within a scene (10+, 20+, 300+ and so on), so that a row of
    // things gets unrelated positions and sizes. Changing an index or a block moves only the
    // things that read it.
    const auto at = [&](int i) { return noise(s, i); };
    switch (l.scene) {
        case Scene::Harbour: {
            // Mist over grey water; the far shore with its lighthouse, the pier running out to the
            // boat moored at it.
            paintSky(c, skyTop, skyLow, horizon);
            for (int i = 0; i < 5; ++i)
                ellipse(c, w * at(10 + i), horizon * (0.2 + 0.6 * at(20 + i)), w * 0.12, 3.5,
                        shade(l.sky, 0.7), 150);
            paintHills(c, mix(l.sky, {60, 70, 80}, 0.45), horizon, h * 0.08, s);
            const double lx = w * (0.72 + 0.12 * at(3));
            rectangle(c, lx - 5, horizon - h * 0.26, lx + 5, horizon, {235, 235, 230});
            rectangle(c, lx - 5, horizon - h * 0.19, lx + 5, horizon - h * 0.15, {180, 40, 40});
            rectangle(c, lx - 7, horizon - h * 0.31, lx + 7, horizon - h * 0.26, {250, 215, 90});
            paintGround(c, shade(l.ground, 0.15), shade(l.ground, -0.3), horizon);
            waves(c, horizon + 2, h, shade(l.ground, 0.5), s, 40);
            const IconInk planks{140, 100, 60}, posts{60, 40, 25};
            const Poly pier{{w * 0.02, h}, {w * 0.3, h}, {w * 0.4, near}, {w * 0.3, near}};
            for (double t = 0; t <= 1.0; t += 0.2) {
                const double px = w * 0.02 + t * (w * 0.3 - w * 0.02) + 2, top = h - 4;
                rectangle(c, px - 3, top - 4, px + 3, h, posts);
            }
            polygon(c, pier, planks);
            // The joints follow the pier's slanting sides: t runs from 0 at its far end to 1 at
            // the bottom, taking the left end from 0.3 w to 0.02 w and the right from 0.4 w to 0.3
            // w. Halfway, the joint goes from 0.16 w to 0.35 w. These figures repeat the corners
            // of `pier` and must change with them.
            for (double y = near + 6; y < h; y += 8) {
                const double t = (y - near) / (h - near);
                stroke(c, {w * 0.3 - t * w * 0.28, y}, {w * 0.4 - t * w * 0.1, y}, 1.5, posts);
            }
            // With its foot at h - 2 and a side of h - near - 4, the ship's top stays about two
            // rows below `near`, so a band does not cut its masts.
            shapeAt(c, IconShape::Ship, w * 0.66, h - 2, static_cast<int>(h - near) - 4, {120, 80, 50},
                    {30, 20, 10});
            break;
        }
        case Scene::Forest: {
            // Firs on the horizon and big ones near, under an ashen sky with ash drifting in it.
            paintSky(c, skyTop, skyLow, horizon);
            for (int i = 0; i < 30; ++i)
                ellipse(c, w * at(300 + i), horizon * at(400 + i), 1.6, 1.6, shade(l.sky, 0.8));
            paintGround(c, farGround, nearGround, horizon);
            const IconInk farNeedles = mix(shade(l.ground, -0.45), l.sky, 0.35), trunk{70, 50, 40};
            int k = 0;
            // The gap to the next fir varies between 0.024 and 0.037 of the width. The step reads
            // at(k) before k is raised, as the comma orders the two. The feet stand 3 rows below
            // the horizon, which is why the ground has to be there already.
            for (double x = 4; x < w; x += w * (0.024 + 0.013 * at(k)), ++k)
                fir(c, x, horizon + 3, h * (0.1 + 0.08 * at(500 + k)), farNeedles, trunk);
            const IconInk needles = shade(l.ground, -0.6);
            // The near firs are rooted 4 rows below the canvas, so their feet are cut off. They
            // are at least 1.1 times as tall as the foreground, so their tips pass `near`: with
            // 164 rows of foreground the shortest reaches 27 rows above it. Where there is a band,
            // it is painted later and covers them.
            for (int i = 0; i < 7; ++i) {
                const double x = w * (0.04 + i * 0.15 + 0.05 * at(600 + i));
                fir(c, x, h + 4, (h - near) * (1.1 + 0.5 * at(700 + i)), needles, trunk);
            }
            for (int i = 0; i < 12; ++i)
                ellipse(c, w * at(800 + i), near + (h - near) * at(900 + i), 6, 2, shade(l.ground, 0.3));
            break;
        }
        case Scene::Road: {
            // Snow-capped mountains; fields with the road running off to them, a milepost beside it.
            paintSky(c, skyTop, skyLow, horizon);
            sun(c, w * (0.15 + 0.2 * at(2)), horizon * 0.3, h * 0.05, {255, 245, 210});
            const IconInk rock{100, 110, 130}, snow{245, 248, 252};
            for (int i = 0; i < 6; ++i) {
                const double x = w * (i / 5.0 + 0.06 * at(30 + i)),
                             top = horizon - h * (0.18 + 0.14 * at(40 + i)),
                             half = w * (0.09 + 0.04 * at(50 + i));
                polygon(c, {{x - half, horizon + 1}, {x + half, horizon + 1}, {x, top}}, rock);
                // The snow is a smaller triangle of the same proportions, so its lower corners lie
                // on the mountain's slopes: a peak 100 high and 60 to each side gets a cap 35 high
                // and 21 to each side.
                const double cap = (horizon - top) * 0.35;
                polygon(c,
                        {{x - half * cap / (horizon - top), top + cap},
                         {x + half * cap / (horizon - top), top + cap},
                         {x, top}},
                        snow);
            }
            paintGround(c, farGround, nearGround, horizon);
            // Furrows spread from the middle by a factor of 2.4 between `near` and the bottom,
            // which gives the depth. The outer ones leave the canvas (i = 1 ends at -0.3 w) and
            // are clipped; the middle one is vertical and the road painted next covers it.
            for (int i = 1; i < 6; ++i) {
                const double x = w * i / 6.0;
                stroke(c, {x, near}, {w * 0.5 + (x - w * 0.5) * 2.4, h}, 1.5, shade(l.ground, -0.45));
            }
            const IconInk road{175, 150, 110};
            polygon(c, {{w * 0.34, h}, {w * 0.66, h}, {w * 0.52, horizon}, {w * 0.49, horizon}}, road);
            stroke(c, {w * 0.5, h}, {w * 0.505, horizon}, 2.0, shade(road, -0.35));
            for (int side = -1; side <= 1; side += 2) {
                const double x = w * 0.5 + side * w * 0.22;
                rectangle(c, x - 3, near + 10, x + 3, h - 6, {245, 245, 240});
                rectangle(c, x - 3, near + 10, x + 3, near + 20, {30, 30, 30});
            }
            break;
        }
        case Scene::Lake: {
            // White clouds, a chapel's dome on the far hill; the lake with its hut and trees.
            paintSky(c, skyTop, skyLow, horizon);
            // Three puffs make a cloud; k == 1 counts as 1 and lifts the middle one by 5 pixels.
            for (int i = 0; i < 3; ++i) {
                const double x = w * (0.1 + 0.32 * i + 0.1 * at(60 + i)),
                             y = horizon * (0.25 + 0.3 * at(70 + i));
                for (int k = 0; k < 3; ++k)
                    ellipse(c, x + (k - 1) * 12, y - (k == 1) * 5, 14, 8, {250, 250, 252});
            }
            paintHills(c, mix(l.ground, l.sky, 0.3), horizon, h * 0.12, s);
            const double cx = w * (0.62 + 0.1 * at(4)), base = horizon - h * 0.09;
            rectangle(c, cx - 7, base - 14, cx + 7, base + 6, {240, 235, 220});
            ellipse(c, cx, base - 18, 7, 7, {70, 110, 170});
            stroke(c, {cx, base - 25}, {cx, base - 33}, 1.6, {230, 190, 60});
            stroke(c, {cx - 3, base - 30}, {cx + 3, base - 30}, 1.6, {230, 190, 60});
            paintGround(c, farGround, nearGround, horizon);
            const IconInk water{70, 120, 180};
            const double lakeX = w * 0.55, lakeY = h * 0.86, lakeRx = w * 0.3, lakeRy = (h - near) * 0.5;
            ellipse(c, lakeX, lakeY, lakeRx, lakeRy, water);
            // The glints stay on the water by their ranges: at most 0.7 of the lake's half-width
            // and 0.3 of its half-height from the centre, and 0.49 + 0.09 is well under 1 in the
            // ellipse's test.
            for (int i = 0; i < 6; ++i)
                ellipse(c, lakeX + lakeRx * (0.7 * at(65 + i) - 0.35) * 2,
                        lakeY + lakeRy * (0.6 * at(75 + i) - 0.3), 12, 1.5, {170, 200, 230});
            shapeAt(c, IconShape::House, w * 0.12, h - 6, static_cast<int>((h - near) * 0.9), {150, 110, 70},
                    {40, 28, 16});
            for (int i = 0; i < 3; ++i)
                roundTree(c, w * (0.86 + 0.05 * i), h - 2 - 6 * (i % 2),
                          (h - near) * (0.8 + 0.2 * at(80 + i)), shade(l.ground, -0.45), {80, 55, 35});
            break;
        }
        case Scene::Mill: {
            // A windmill on its hill under the sun; cornfields in furrows with sheaves on them.
            paintSky(c, skyTop, skyLow, horizon);
            sun(c, w * (0.8 + 0.1 * at(2)), horizon * 0.3, h * 0.06, {255, 230, 120});
            paintGround(c, farGround, nearGround, horizon);
            const double mx = w * (0.3 + 0.15 * at(3));
            // The hill's crest is 0.1 h above horizon + 4 and the mill's foot 0.06 h above the
            // horizon, so the mill stands slightly down the front slope: 12 rows below the crest
            // on a canvas 400 high.
            ellipse(c, mx, horizon + 4, w * 0.22, h * 0.1, mix(l.ground, {90, 130, 60}, 0.6));
            // The turn lies between 0.3 and 1.3 radians, short of a quarter turn (about 1.57), so
            // the sails are never an upright cross.
            windmill(c, mx, horizon - h * 0.06, h * 0.22, 0.3 + at(5), {225, 210, 185}, {245, 240, 230});
            for (int i = -8; i <= 8; ++i)
                stroke(c, {w * 0.5 + i * w * 0.04, near}, {w * 0.5 + i * w * 0.14, h}, 1.6,
                       shade(l.ground, -0.4));
            const IconInk sheaf{210, 170, 60};
            for (int i = 0; i < 5; ++i) {
                const double x = w * (0.1 + 0.2 * i + 0.04 * at(90 + i)), foot = h - 6 - 14 * at(95 + i);
                polygon(c, {{x - 9, foot}, {x + 9, foot}, {x + 3, foot - 30}, {x - 3, foot - 30}}, sheaf);
                stroke(c, {x - 7, foot - 14}, {x + 7, foot - 14}, 2.5, shade(sheaf, -0.5));
            }
            break;
        }
        case Scene::Shoal: {
            // Gulls over shallow water, sand banks and dark rocks in it.
            paintSky(c, skyTop, skyLow, horizon);
            for (int i = 0; i < 6; ++i)
                gull(c, w * (0.1 + 0.15 * i), horizon * (0.25 + 0.5 * at(110 + i)), 6 + 3 * at(120 + i),
                     {50, 50, 60});
            paintGround(c, shade(l.ground, 0.2), shade(l.ground, -0.2), horizon);
            const IconInk sand{230, 210, 150}, rock{70, 70, 75};
            ellipse(c, w * 0.3, horizon + 2, w * 0.12, 4, sand);
            ellipse(c, w * 0.8, horizon + 3, w * 0.08, 3, sand);
            waves(c, horizon + 2, h, shade(l.ground, 0.5), s, 30);
            // The banks' centres lie between 0.45 and 0.8 of the foreground's depth and reach 0.16
            // of it up and down, so they keep within the foreground, from 0.29 to 0.96. The rock
            // follows its bank in the loop because it sits on it.
            for (int i = 0; i < 3; ++i) {
                const double x = w * (0.15 + 0.32 * i + 0.08 * at(130 + i)),
                             y = near + (h - near) * (0.45 + 0.35 * at(140 + i));
                ellipse(c, x, y, w * 0.1, (h - near) * 0.16, sand);
                polygon(c,
                        {{x - 14, y + 2}, {x - 9, y - 14}, {x + 3, y - 20}, {x + 12, y - 8}, {x + 15, y + 2}},
                        rock);
            }
            break;
        }
        case Scene::SeaBattle: {
            // Two ships under sail in a grey sea, the smoke of their guns between them, a splash.
            paintSky(c, skyTop, skyLow, horizon);
            for (int i = 0; i < 4; ++i)
                ellipse(c, w * at(150 + i), horizon * 0.3 * at(160 + i) + 8, w * 0.14, 9, shade(l.sky, -0.35),
                        200);
            paintGround(c, shade(l.ground, 0.1), shade(l.ground, -0.35), horizon);
            const int side = static_cast<int>(h * 0.3);
            // The ships reach 0.12 of their side below the horizon. They come after the sea, which
            // would otherwise hide their hulls, and before the smoke that drifts between them.
            shapeAt(c, IconShape::Ship, w * 0.22, horizon + side * 0.12, side, {110, 75, 45}, {25, 18, 10});
            shapeAt(c, IconShape::Ship, w * 0.78, horizon + side * 0.12, side, {150, 60, 50}, {25, 18, 10});
            for (int i = 0; i < 5; ++i)
                ellipse(c, w * (0.36 + 0.07 * i), horizon - h * (0.1 + 0.06 * at(170 + i)), 11, 8,
                        {215, 215, 210});
            waves(c, near, h, shade(l.ground, 0.55), s, 30);
            const double sx = w * (0.4 + 0.2 * at(6));
            ellipse(c, sx, h - 20, 16, 6, {240, 245, 250});
            // Five jets fan out from the splash: their feet are 3 pixels apart and their tips 9.
            for (int i = -2; i <= 2; ++i)
                stroke(c, {sx + i * 3, h - 22}, {sx + i * 9, h - 48}, 2.5, {240, 245, 250});
            break;
        }
        case Scene::Raid: {
            // A low red sun; a ship burning on the dark sea, its smoke rising, sparks in the air.
            paintSky(c, {70, 30, 60}, {240, 120, 50}, horizon);
            sun(c, w * (0.2 + 0.1 * at(2)), horizon - 8, h * 0.07, {255, 200, 90});
            // With each step a puff moves right, climbs 0.06 h and grows, which makes one slanting
            // column of smoke.
            for (int i = 0; i < 6; ++i)
                ellipse(c, w * (0.6 + 0.05 * i), horizon - h * (0.05 + 0.06 * i), 10 + 3 * i, 7 + 2 * i,
                        {50, 40, 45}, 210);
            paintGround(c, {120, 50, 40}, {30, 15, 25}, horizon);
            waves(c, horizon + 2, h, {230, 120, 60}, s, 30);
            const int side = static_cast<int>((h - near) * 1.0);
            shapeAt(c, IconShape::Ship, w * 0.58, h - 2, side, {150, 100, 60}, {20, 12, 8});
            // The flames are placed by the ship's side so that they scale with it. For a side of
            // 164 they are 54 high, 41 pixels apart, with their feet 49 rows above the canvas's
            // bottom; they must follow the ship to burn on it.
            for (int i = 0; i < 3; ++i)
                shapeAt(c, IconShape::Flame, w * 0.58 + (i - 1) * side * 0.25, h - side * 0.3, side / 3,
                        {255, 170, 40}, {150, 30, 10});
            for (int i = 0; i < 20; ++i)
                ellipse(c, w * (0.4 + 0.4 * at(180 + i)), horizon * at(190 + i), 1.5, 1.5, {255, 210, 80});
            break;
        }
        case Scene::Port: {
            // The town's houses on the quay far off; near, the stone quay with its anchor and the
            // ships moored off it.
            paintSky(c, skyTop, skyLow, horizon);
            sun(c, w * (0.1 + 0.1 * at(2)), horizon * 0.35, h * 0.05, {255, 240, 190});
            const IconInk walls[] = {{210, 160, 120}, {230, 210, 170}, {180, 120, 100}};
            // Houses and far ships reach a little below the horizon and are painted before the
            // water, whose first rows then trim them to a straight quay line.
            for (int i = 0; i < 9; ++i) {
                const int side = static_cast<int>(h * (0.12 + 0.05 * at(210 + i)));
                shapeAt(c, IconShape::House, w * (0.45 + 0.065 * i), horizon + side * 0.06, side,
                        walls[i % 3], {50, 35, 25});
            }
            for (int i = 0; i < 3; ++i)
                shapeAt(c, IconShape::Ship, w * (0.12 + 0.1 * i), horizon + 2,
                        static_cast<int>(h * (0.16 + 0.04 * at(240 + i))), {235, 230, 215}, {60, 45, 30});
            paintGround(c, shade(l.ground, 0.15), shade(l.ground, -0.3), horizon);
            waves(c, horizon + 2, h, shade(l.ground, 0.5), s, 30);
            const IconInk stone{150, 145, 135};
            rectangle(c, w * 0.6, near, w, h, stone);
            for (double y = near + 10; y < h; y += 12) {
                stroke(c, {w * 0.6, y}, {w, y}, 1.2, shade(stone, -0.4));
                // Shifts the joints of alternate courses by half a stone. y grows by 12, so y / 12
                // rises by one per course and its parity alternates: 246 gives 20 and no shift,
                // 258 gives 21 and a shift of 12.
                for (double x = w * 0.6 + (static_cast<int>(y) / 12 % 2) * 12; x < w; x += 24)
                    stroke(c, {x, y - 12}, {x, y}, 1.2, shade(stone, -0.4));
            }
            shapeAt(c, IconShape::Anchor, w * 0.8, h - 6, static_cast<int>((h - near) * 0.75), {60, 60, 70},
                    {220, 220, 225});
            shapeAt(c, IconShape::Ship, w * 0.3, h - 2, static_cast<int>(h - near) - 2, {130, 90, 55},
                    {30, 20, 10});
            break;
        }
        case Scene::Ruins: {
            // An old gate and broken walls far off in the haze; broken columns on the sand, a drum
            // of one fallen.
            paintSky(c, skyTop, skyLow, horizon);
            sun(c, w * (0.75 + 0.1 * at(2)), horizon * 0.3, h * 0.05, {255, 250, 220});
            const IconInk wall = mix({150, 130, 100}, l.sky, 0.3);
            const double gx = w * (0.28 + 0.1 * at(3));
            rectangle(c, gx - 34, horizon - h * 0.24, gx + 34, horizon + 1, wall);
            // The gateway is no real hole: an ellipse for the arch and a rectangle below it are
            // painted over the wall in the sky's horizon colour. They have to come after the wall
            // and before the ground.
            ellipse(c, gx, horizon - h * 0.08, 14, 18, skyLow);
            rectangle(c, gx - 14, horizon - h * 0.08, gx + 14, horizon + 1, skyLow);
            for (int i = 0; i < 8; ++i) {
                const double x = gx + 40 + i * 22;
                rectangle(c, x, horizon - h * (0.05 + 0.08 * at(220 + i)), x + 22, horizon + 1, wall);
            }
            paintGround(c, farGround, nearGround, horizon);
            const IconInk stone{235, 225, 200};
            // Odd columns are broken and half as tall as the foreground, even ones whole and 0.8
            // of it. `broken` and the height repeat the same parity test and belong together.
            for (int i = 0; i < 5; ++i) {
                const double x = w * (0.08 + 0.19 * i + 0.04 * at(230 + i));
                column(c, x, h - 4, (h - near) * (i % 2 ? 0.5 : 0.8), 16, i % 2 == 1, stone);
            }
            ellipse(c, w * 0.5, h - 10, 14, 8, shade(stone, -0.2));
            ellipse(c, w * 0.5 - 6, h - 10, 6, 7, shade(stone, -0.45));
            break;
        }
        case Scene::Castle: {
            // A castle on its hill: the curtain wall with its battlements and gate, two towers
            // with red roofs and flags; the road winding up to the gate.
            paintSky(c, skyTop, skyLow, horizon);
            sun(c, w * (0.8 + 0.1 * at(2)), horizon * 0.3, h * 0.05, {255, 245, 200});
            for (int i = 0; i < 3; ++i)
                ellipse(c, w * (0.12 + 0.3 * i), horizon * (0.2 + 0.3 * at(250 + i)), w * 0.06, h * 0.025,
                        {250, 250, 250});
            paintHills(c, mix(l.ground, l.sky, 0.4), horizon, h * 0.1, s);
            paintGround(c, farGround, nearGround, horizon);
            const double cx = w * 0.5, base = horizon + h * 0.04;
            ellipse(c, cx, base + h * 0.06, w * 0.3, h * 0.1, shade(l.ground, 0.1));
            const IconInk stone{185, 175, 160}, dark = shade(stone, -0.45), roof{170, 50, 40};
            const double wallTop = base - h * 0.16, half = w * 0.17, merlon = w * 0.018;
            rectangle(c, cx - half, wallTop, cx + half, base, stone);
            // Teeth and gaps are equally wide, and the condition drops a tooth that would overhang
            // the wall. At a width of 500 a tooth is 9 wide and the wall runs from 165 to 335: the
            // ninth tooth ends at 318, and a tenth would end at 336.
            for (double x = cx - half; x + merlon <= cx + half; x += 2 * merlon)
                rectangle(c, x, wallTop - merlon, x + merlon, wallTop, stone);
            ellipse(c, cx, base - h * 0.06, w * 0.035, h * 0.06, dark);
            rectangle(c, cx - w * 0.035, base - h * 0.06, cx + w * 0.035, base, dark);
            // The towers stand centred on the wall's ends and are painted after it, hiding its
            // edges and the teeth there.
            for (int side = -1; side <= 1; side += 2) {
                const double tx = cx + side * half, towerTop = wallTop - h * 0.1, tw = w * 0.04;
                rectangle(c, tx - tw, towerTop, tx + tw, base, shade(stone, -0.1));
                polygon(c, {{tx - tw * 1.25, towerTop}, {tx + tw * 1.25, towerTop}, {tx, towerTop - h * 0.1}},
                        roof);
                stroke(c, {tx, towerTop - h * 0.1}, {tx, towerTop - h * 0.16}, 2, dark);
                polygon(c,
                        {{tx, towerTop - h * 0.16},
                         {tx + w * 0.04, towerTop - h * 0.145},
                         {tx, towerTop - h * 0.13}},
                        {240, 200, 60});
                for (int k = 0; k < 2; ++k)
                    rectangle(c, tx - tw * 0.25, towerTop + h * (0.03 + 0.06 * k), tx + tw * 0.25,
                              towerTop + h * (0.06 + 0.06 * k), dark);
            }
            const IconInk road{190, 165, 120};
            // The road is 24 short strokes, each starting where the one before ended. The swing is
            // multiplied by v, so the road leaves the gate at its exact middle and sways more as
            // it nears; its width grows from 4 to about 42.
            for (int i = 0; i < 24; ++i) {
                const double t = i / 24.0, t2 = (i + 1) / 24.0;
                const auto pathX = [&](double v) { return cx + w * 0.12 * std::sin(v * 5) * v; };
                const double y0 = base + (h - base) * t, y1 = base + (h - base) * t2;
                stroke(c, {pathX(t), y0}, {pathX(t2), y1}, 4 + 40 * t, road);
            }
            for (int i = 0; i < 6; ++i)
                roundTree(c, w * (0.06 + 0.17 * i + 0.04 * at(260 + i)), h - h * 0.03 * at(270 + i),
                          h * (0.16 + 0.06 * at(280 + i)), shade(l.ground, -0.45), {80, 55, 35});
            break;
        }
        case Scene::Cave: {
            // A cave's mouth in a rock face: its teeth of stalactites, a fire burning inside, the
            // crystals on its floor and stones before it.
            paintSky(c, skyTop, skyLow, horizon);
            const IconInk rock = l.ground, inside{25, 20, 22};
            // Rock fills everything below a wavy edge between 0.03 and 0.21 of the height, so the
            // usual sky remains only as a strip on top. The seed shifts the longer wave.
            paintWhere(c, 0, 0, w, h, rock, [&](double x, double y) {
                return y > h * 0.12 + h * 0.06 * std::sin(x / w * 9 + s) + h * 0.03 * std::sin(x / w * 23);
            });
            for (int i = 0; i < 40; ++i)
                ellipse(c, w * at(310 + i), h * (0.2 + 0.8 * at(360 + i)), w * (0.01 + 0.02 * at(410 + i)),
                        h * 0.012, shade(rock, at(460 + i) < 0.5 ? -0.7 : 0.6));
            const double mx = w * 0.5, my = h * 0.62, rx = w * 0.3, ry = h * 0.36;
            // The mouth is a half ellipse on top of a rectangle, with a rim 6 wide. The order
            // matters: the rim's rectangle wipes out the lower half of the dark ellipse, and the
            // dark rectangle after it opens that part again.
            ellipse(c, mx, my, rx + 6, ry + 6, shade(rock, -0.4));
            ellipse(c, mx, my, rx, ry, inside);
            rectangle(c, mx - rx - 6, my, mx + rx + 6, h, shade(rock, -0.4));
            rectangle(c, mx - rx, my, mx + rx, h, inside);
            ellipse(c, mx, h * 0.92, w * 0.14, h * 0.08, {120, 60, 20}, 150);
            shapeAt(c, IconShape::Flame, mx, h * 0.93, static_cast<int>(h * 0.18), {255, 180, 50},
                    {170, 50, 10});
            for (int i = 0; i < 12; ++i) {
                const double x = mx - rx * 0.9 + 2 * rx * 0.9 * (i + 0.5) / 12;
                // Solves the mouth's ellipse for its upper edge at x, so that the teeth hang from
                // the curved roof. x keeps within 0.825 of the half-width, where the roof is still
                // 0.57 of the half-height above the centre. The roots start 2 rows higher to leave
                // no gap.
                const double top = my - ry * std::sqrt(std::max(0.0, 1 - std::pow((x - mx) / rx, 2)));
                polygon(c,
                        {{x - w * 0.015, top - 2},
                         {x + w * 0.015, top - 2},
                         {x, top + h * (0.05 + 0.07 * at(500 + i))}},
                        shade(rock, 0.2));
            }
            const IconInk crystal{120, 200, 240};
            for (int side = -1; side <= 1; side += 2)
                for (int i = 0; i < 3; ++i) {
                    const double x = mx + side * rx * (0.55 + 0.12 * i), foot = h - 4,
                                 tall = h * (0.08 + 0.05 * at(520 + i));
                    polygon(c,
                            {{x - 8, foot},
                             {x + 8, foot},
                             {x + 5, foot - tall},
                             {x, foot - tall - 10},
                             {x - 5, foot - tall}},
                            i % 2 ? crystal : shade(crystal, 0.4));
                }
            break;
        }
    }
}

Art landscapeArt(const Landscape& landscape) {
    // The closure copies the landscape, since it may run after the caller's object is gone. The
    // steps build on each other: fill, scene, darkening, band. Darkening before the band leaves
    // the band's colour as given.
    return [landscape](const Canvas& c) {
        paintFill(c, landscape.sky);
        drawScene(c, landscape);
        const int from = static_cast<int>(c.height * landscape.darkenFrom);
        for (int y = std::max(0, from); y < c.height; ++y) {
            // Fades to about half brightness at the bottom. On a canvas 400 high with darkenFrom
            // 0.5, row 200 keeps 255, row 300 keeps 191 and the last row 128, of 255. From
            // darkenFrom 1 on no row is touched. The fourth byte of the pixel is left alone.
            const int keep = 255 - 128 * (y - from) / std::max(1, c.height - from);
            for (int x = 0; x < c.width; ++x) {
                unsigned char* px = c.at(x, y);
                for (int k = 0; k < 3; ++k) px[k] = static_cast<unsigned char>(px[k] * keep / 255);
            }
        }
        if (landscape.bandBottom <= landscape.bandTop) return;
        // The trim rows are found from the limits after the cut to the canvas, so a band that runs
        // off the canvas still gets an edge on its last visible row.
        const int top = std::max(0, landscape.bandTop), bottom = std::min(c.height, landscape.bandBottom);
        const IconInk trim = shade(landscape.bandColour, -0.35);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < c.width; ++x)
                blend(c.at(x, y), y == top || y == bottom - 1 ? trim : landscape.bandColour, 255);
    };
}

/// Whether a mark at (x, y) would stand near a place or its name (written above it).
bool nearPlace(const MapLook& look, double x, double y) {
    // The zone is lopsided: 100 pixels to either side, 60 up and 30 down, limits excluded. For a
    // place at (300, 200) the point (350, 150) is near and (350, 235) is not. Without places
    // nothing is near.
    for (const auto& [px, py] : look.places)
        if (std::abs(x - px) < 100 && y > py - 60 && y < py + 30) return true;
    return false;
}

/// A compass rose: a star of four long points and four short ones, its north point light.
void compass(const Canvas& c, double x, double y, double r, IconInk ink) {
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes round in eighths of a turn: even points have the full length,
        // odd ones 0.55 of it. The points overlap at the centre, which the closing disc covers.
        const double a = -kPi / 2 + i * kPi / 4, length = i % 2 ? r * 0.55 : r;
        const double side = r * 0.16;
        const Pt tip{x + std::cos(a) * length, y + std::sin(a) * length};
        const Pt left{x + std::cos(a - kPi / 2) * side, y + std::sin(a - kPi / 2) * side};
        const Pt right{x + std::cos(a + kPi / 2) * side, y + std::sin(a + kPi / 2) * side};
        polygon(c, {left, tip, right}, i == 0 ? shade(ink, 0.35) : ink);
    }
    ellipse(c, x, y, r * 0.12, r * 0.12, shade(ink, -0.4));
}

/// A few firs on the ground about (x, y).
void grove(const Canvas& c, double x, double y, double size, int seed, IconInk needles) {
    // The firs scatter by up to `size` sideways and half of that up and down, with heights of 0.5
    // to 0.8 of it. Index blocks of 10 leave room for ten firs before two draws share a number.
    for (int i = 0; i < 5; ++i)
        fir(c, x + size * (noise(seed, i) - 0.5) * 2, y + size * (noise(seed, 10 + i) - 0.5),
            size * (0.5 + 0.3 * noise(seed, 20 + i)), needles, shade(needles, -0.5));
}

/// A range of two or three peaks standing on (x, y), their light side to the west.
void peaks(const Canvas& c, double x, double y, double size, int seed, IconInk rock) {
    // noise * 2 truncates to 0 or 1, giving two or three peaks. They are centred on x: two stand
    // at -0.3 and 0.3 of the size, three at -0.6, 0 and 0.6.
    const int n = 2 + static_cast<int>(noise(seed, 1) * 2);
    for (int i = 0; i < n; ++i) {
        const double px = x + (i - (n - 1) / 2.0) * size * 0.6,
                     tall = size * (0.6 + 0.4 * noise(seed, 2 + i));
        // The whole peak is painted in the shadow colour first, then its west half again in the
        // plain rock colour.
        polygon(c, {{px - size * 0.45, y}, {px + size * 0.45, y}, {px, y - tall}}, shade(rock, -0.25));
        polygon(c, {{px - size * 0.45, y}, {px, y}, {px, y - tall}}, rock);
    }
}

/// A dashed road between two places.
void road(const Canvas& c, Pt a, Pt b, IconInk ink) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A gentle bend: the road's middle off the straight line by a tenth of its length.
    const Pt mid{(a.x + b.x) / 2 + (b.y - a.y) * 0.1, (a.y + b.y) / 2 - (b.x - a.x) * 0.1};
    // `mid` is the control point of a quadratic curve, which passes half as far from the straight
    // line: from (0,0) to (200,0) it is (100,-20) and the curve crosses (100,-10). Swapping a and
    // b bends the road to the other side.
    const int dashes = std::max(2, static_cast<int>(length / 14));
    const auto along = [&](double t) {
        const double u = 1 - t;
        return Pt{u * u * a.x + 2 * u * t * mid.x + t * t * b.x,
                  u * u * a.y + 2 * u * t * mid.y + t * t * b.y};
    };
    // The length is split into equal parts (14 for 200 pixels), painted from 0.1 to 0.6 of each,
    // so dash and gap are equally long. The minimum of two keeps a short road visible as dashes.
    for (int i = 0; i < dashes; ++i) stroke(c, along((i + 0.1) / dashes), along((i + 0.6) / dashes), 3, ink);
}

Art mapArt(const MapLook& look) {
    return [look](const Canvas& c) {
        const double w = c.width, h = c.height;
        const int s = look.seed;
        const auto at = [&](int i) { return noise(s, i); };
        const IconInk ground = look.ground;
        paintFill(c, ground);
        switch (look.kind) {
            case MapKind::Mainland: {
                // The sea along the south and east, the sand of its coast; a lake, the river from
                // the mountains to the sea; forests and mountains over the land; the roads.
                const IconInk sea{22, 40, 78}, sand{92, 86, 56};
                const auto coastY = [&](double x) {
                    return h * (0.74 + 0.06 * std::sin(x / w * 7 + s) + 0.03 * std::sin(x / w * 19));
                };
                const auto coastX = [&](double y) { return w * (0.86 + 0.04 * std::sin(y / h * 9 + s)); };
                const auto wet = [&](double x, double y, double margin) {
                    // A positive margin moves the coast inland and a negative one out to sea. Sand
                    // at margin 5 and then sea at 0 leave a beach 5 pixels wide, and waves tested
                    // at -12 keep clear of the shore.
                    return y > coastY(x) - margin || x > coastX(y) - margin;
                };
                paintWhere(c, 0, 0, w, h, sand, [&](double x, double y) { return wet(x, y, 5); });
                paintWhere(c, 0, 0, w, h, sea, [&](double x, double y) { return wet(x, y, 0); });
                for (int i = 0; i < 60; ++i) {
                    const double x = w * at(600 + i), y = h * at(700 + i);
                    if (wet(x, y, -12)) ellipse(c, x, y, 10, 1.6, {90, 120, 170});
                }
                ellipse(c, w * 0.55, h * 0.35, w * 0.05, h * 0.05, sea);
                const IconInk river{30, 55, 100};
                // The river starts at (0.58 w, 0.37 h), inside the lake, so its source needs no
                // end of its own. It widens from 3 to nearly 7. Segments ending more than 4 pixels
                // beyond the coast are left out, so the mouth still overlaps the sea.
                for (int i = 0; i < 40; ++i) {
                    const double t0 = i / 40.0, t1 = (i + 1) / 40.0;
                    const auto riverAt = [&](double t) {
                        return Pt{w * (0.58 + 0.12 * t + 0.03 * std::sin(t * 12)), h * (0.37 + 0.45 * t)};
                    };
                    if (!wet(riverAt(t1).x, riverAt(t1).y, -4))
                        stroke(c, riverAt(t0), riverAt(t1), 3 + 4 * t0, river);
                }
                const IconInk needles{70, 120, 55}, rock{95, 88, 78};
                for (double y = 40; y < h; y += 90)
                    for (double x = 40; x < w; x += 110) {
                        // Numbers the cell for its noise draws and for the seed of its grove or
                        // peaks. Two cells share a number only if they are 7 columns and 31 rows
                        // apart. The shift of up to 50 and 40 pixels is smaller than the cell,
                        // which hides the grid without letting neighbours meet.
                        const int cell = static_cast<int>(x / 110) * 31 + static_cast<int>(y / 90) * 7;
                        const double mx = x + 50 * at(800 + cell), my = y + 40 * at(900 + cell);
                        if (wet(mx, my, -30) || nearPlace(look, mx, my) ||
                            std::hypot(mx - w * 0.55, my - h * 0.35) < w * 0.07)
                            continue;
                        // Splits the cells by chance: up to 0.45 a grove, up to 0.7 mountains, the
                        // remaining 0.3 bare ground.
                        const double kind = at(1000 + cell);
                        if (kind < 0.45)
                            grove(c, mx, my, 22, s * 100 + cell, needles);
                        else if (kind < 0.7)
                            peaks(c, mx, my, 40, s * 100 + cell, rock);
                    }
                compass(c, w * 0.93, h * 0.9, h * 0.06, {130, 115, 70});
                break;
            }
            case MapKind::Islands:
            case MapKind::Sea: {
                // Islands with a few firs (their shores sandy on the open sea), waves between them;
                // on the open sea a ship under sail and the compass rose.
                const bool open = look.kind == MapKind::Sea;
                // The land as dark as the water, so that a name written over an island reads as on
                // the sea; its steps to the water (and the waves') large enough to show drawn.
                const IconInk land{34, 58, 10}, sand{95, 90, 60}, needles{110, 170, 70};
                const IconInk wave = open ? IconInk{110, 150, 210} : IconInk{100, 130, 180};
                struct Isle {
                    double x, y, rx, ry;
                };
                std::vector<Isle> isles;
                if (open) {
                    for (int i = 0; i < 5; ++i)
                        isles.push_back(
                            {w * (0.15 + 0.17 * i), h * (0.25 + 0.5 * at(1100 + i)), w * 0.04, h * 0.035});
                } else {
                    isles = {{w * 0.25, h * 0.3, w * 0.15, h * 0.16},
                             {w * 0.58, h * 0.36, w * 0.09, h * 0.11},
                             {w * 0.42, h * 0.7, w * 0.08, h * 0.08}};
                }
                for (int i = 0; i < (open ? 120 : 40); ++i) {
                    // Waves keep to the west and the middle: the south-east corner is open water.
                    const double x = w * 0.7 * at(1200 + i) + (open ? w * 0.3 * at(1300 + i) : 0),
                                 y = h * at(1400 + i);
                    bool onLand = false;
                    // Tests the wave's centre against each island's ellipse enlarged by 16 pixels
                    // sideways and 8 up and down, so that the stroke itself, at most 10 to each
                    // side, does not run onto the shore.
                    for (const Isle& isle : isles)
                        onLand = onLand ||
                                 std::hypot((x - isle.x) / (isle.rx + 16), (y - isle.y) / (isle.ry + 8)) < 1;
                    if (!onLand && !nearPlace(look, x, y)) ellipse(c, x, y, open ? 10 : 6, 1.4, wave);
                }
                for (std::size_t i = 0; i < isles.size(); ++i) {
                    const Isle& isle = isles[i];
                    // The coast is an ellipse whose radius varies with the angle by at most 0.15 +
                    // 0.08 = 0.23, so the boxes of 1.4 radii below enclose it; larger waves would
                    // need larger boxes. Adding s + i shifts the bays from island to island.
                    // `grow` widens both radii in pixels, which gives the sand its rim.
                    const auto shore = [&](double x, double y, double grow) {
                        const double a = std::atan2(y - isle.y, x - isle.x);
                        const double r = 1 + 0.15 * std::sin(3 * a + s + i) + 0.08 * std::sin(7 * a);
                        return std::hypot((x - isle.x) / (isle.rx + grow), (y - isle.y) / (isle.ry + grow)) <
                               r;
                    };
                    if (open)
                        paintWhere(c, isle.x - isle.rx * 1.4 - 6, isle.y - isle.ry * 1.4 - 6,
                                   isle.x + isle.rx * 1.4 + 6, isle.y + isle.ry * 1.4 + 6, sand,
                                   [&](double x, double y) { return shore(x, y, 4); });
                    paintWhere(c, isle.x - isle.rx * 1.4, isle.y - isle.ry * 1.4, isle.x + isle.rx * 1.4,
                               isle.y + isle.ry * 1.4, land,
                               [&](double x, double y) { return shore(x, y, 0); });
                    const double size = std::min(isle.rx, isle.ry) * 0.45;
                    const double gx = isle.x + isle.rx * 0.3, gy = isle.y + isle.ry * 0.2;
                    if (!nearPlace(look, gx, gy))
                        grove(c, gx, gy, size, s * 10 + static_cast<int>(i), needles);
                }
                if (open)
                    // The shoal just south of each place: banks of sand and dark rocks on them.
                    for (const auto& [px, py] : look.places)
                        for (int i = 0; i < 4; ++i) {
                            const double x = px + (i - 1.5) * 34, y = py + 48 + 10 * at(1800 + i);
                            ellipse(c, x, y, 15, 6, sand);
                            polygon(c, {{x - 6, y + 2}, {x - 2, y - 7}, {x + 5, y - 4}, {x + 7, y + 2}},
                                    {55, 55, 60});
                        }
                if (open) {
                    shapeAt(c, IconShape::Ship, w * 0.7, h * 0.7, static_cast<int>(h * 0.08), {120, 90, 60},
                            {20, 15, 10});
                    compass(c, w * 0.93, h * 0.88, h * 0.07, {130, 115, 70});
                }
                break;
            }
            case MapKind::Catacomb: {
                // Halls of a lighter floor joined by passages, the walls' stones between them.
                const IconInk floor{140, 128, 110}, stone{120, 110, 95};
                for (int i = 0; i < 120; ++i)
                    rectangle(c, w * at(1500 + i), h * at(1600 + i), w * at(1500 + i) + 14,
                              h * at(1600 + i) + 8, stone);
                // Twelve halls, row by row: 0 to 5 above, 6 to 11 below. The upper row varies
                // between 0.15 and 0.45 of the height and the lower between 0.6 and 0.9, so the
                // rows do not mix.
                std::vector<Pt> halls;
                for (int row = 0; row < 2; ++row)
                    for (int i = 0; i < 6; ++i)
                        halls.push_back(
                            {w * (0.1 + 0.16 * i), h * (0.15 + 0.45 * row + 0.3 * at(1700 + row * 6 + i))});
                // Chains the halls of a row; leaving out i = 5 avoids a passage across the whole
                // map from the end of one row to the start of the next. The loop after it joins
                // halls 0, 2 and 4 to the ones below them, so that every hall can be reached.
                for (std::size_t i = 0; i + 1 < halls.size(); ++i)
                    if (i != 5) stroke(c, halls[i], halls[i + 1], 10, floor);
                for (std::size_t i = 0; i < 6; i += 2) stroke(c, halls[i], halls[i + 6], 10, floor);
                for (const Pt& hall : halls)
                    rectangle(c, hall.x - 22, hall.y - 16, hall.x + 22, hall.y + 16, floor);
                break;
            }
        }
        // Joins every pair of places once, so four places get six roads. They come last, over
        // forests, mountains and water alike.
        if (look.kind == MapKind::Mainland)
            for (std::size_t i = 0; i < look.places.size(); ++i)
                for (std::size_t j = i + 1; j < look.places.size(); ++j)
                    road(c, {look.places[i].first, look.places[i].second},
                         {look.places[j].first, look.places[j].second}, {120, 95, 55});
    };
}

Art statueArt(IconInk bronze) {
    return [bronze](const Canvas& c) {
        const double w = c.width, h = c.height;
        // The sky, the square's paving with its joints, the plinth with its plate, the figure on it.
        paintSky(c, {150, 185, 225}, {225, 232, 240}, h * 0.72);
        const IconInk paving{150, 145, 138}, joint = shade(paving, -0.35);
        paintGround(c, shade(paving, 0.15), shade(paving, -0.15), h * 0.72);
        for (double y = h * 0.74; y < h; y += h * 0.05) stroke(c, {0, y}, {w, y}, 1.2, joint);
        for (int i = -6; i <= 6; ++i)
            stroke(c, {w * 0.5 + i * w * 0.08, h * 0.72}, {w * 0.5 + i * w * 0.2, h}, 1.2, joint);
        ellipse(c, w * 0.5, h * 0.88, w * 0.34, h * 0.03, shade(paving, -0.4), 160);
        const IconInk stone{190, 180, 165}, trim = shade(stone, -0.3);
        rectangle(c, w * 0.22, h * 0.8, w * 0.78, h * 0.88, trim);
        rectangle(c, w * 0.27, h * 0.58, w * 0.73, h * 0.8, stone);
        rectangle(c, w * 0.24, h * 0.55, w * 0.76, h * 0.59, trim);
        rectangle(c, w * 0.36, h * 0.64, w * 0.64, h * 0.73, shade(bronze, -0.2));
        for (int i = 0; i < 3; ++i)
            stroke(c, {w * 0.4, h * (0.665 + 0.025 * i)}, {w * 0.6, h * (0.665 + 0.025 * i)}, 1.4,
                   shade(bronze, 0.4));
        // The figure's box is a share of the canvas, so it lies within it, which the direct writes
        // below rely on. Its bottom row is at 0.55 h, the top of the plinth: on a canvas 400 high
        // it is 188 tall and starts at row 32.
        const int fw = static_cast<int>(w * 0.42), fh = static_cast<int>(h * 0.47);
        const int fx = static_cast<int>(w * 0.5 - fw / 2.0), fy = static_cast<int>(h * 0.55) - fh;
        const std::vector<unsigned char> body = figureCoverage(FigureKind::Person, fw, fh);
        const std::vector<unsigned char> face = figureCoverage(FigureKind::Person, fw, fh, true);
        const IconInk outline = shade(bronze, -0.55), lit = shade(bronze, 0.3);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                // The bounds test is needed at the box's sides, where x - 1 or x + 1 would
                // otherwise read the neighbouring row of the flat mask. The outline goes on
                // uncovered pixels that touch the figure along an edge, so it surrounds the figure
                // instead of eating into it.
                const auto covered = [&](int px, int py) {
                    return px >= 0 && py >= 0 && px < fw && py < fh &&
                           body[static_cast<std::size_t>(py) * fw + px] != 0;
                };
                const std::size_t i = static_cast<std::size_t>(y) * fw + x;
                unsigned char* px = c.at(fx + x, fy + y);
                if (body[i]) {
                    // The light from the west: the figure's left third lit.
                    blend(px, face[i] ? lit : x < fw / 3 ? shade(bronze, 0.12) : bronze, 255);
                } else if (covered(x - 1, y) || covered(x + 1, y) || covered(x, y - 1) || covered(x, y + 1)) {
                    blend(px, outline, 255);
                }
            }
    };
}

}  // namespace views
}  // namespace

// The qualified name is required: an unqualified call would find this function itself and recurse.
Art landscapeArt(const Landscape& landscape) {
    return views::landscapeArt(landscape);
}
Art mapArt(const MapLook& look) {
    return views::mapArt(look);
}
Art statueArt(IconInk bronze) {
    return views::statueArt(bronze);
}

}  // namespace qm::devcontent
