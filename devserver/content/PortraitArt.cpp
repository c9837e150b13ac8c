/*
 * Builds portrait pictures from regions, each a test for a point together with a box that bounds
 * it. Small functions make ovals and rectangles and combine them, and paintRegion samples the
 * result and lays it over the canvas with smoothed edges. The three factories return closures that
 * paint in layers from back to front, so the order of the paint calls decides what covers what.
 * The ring and the bust follow the canvas size, while the head frame uses fixed pixel positions
 * about kHeadFrameHead. The ring and the head frame leave the pixels outside their shapes as they
 * were, so their see-through parts depend on the canvas they are given.
 */
#include "devserver/content/PortraitArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace qm::devcontent {

namespace {

constexpr double kPortraitPi = 3.14159265358979323846;

/// A region of the picture: where it holds, within its box.
struct Region {
    // Asked at points in pixel coordinates, often between pixel centres.
    std::function<bool(double, double)> inside;
    // The box must enclose every point where inside holds, because paintRegion looks no more than
    // a pixel or two beyond it. Too large a box costs time but doesn't change the picture.
    double x0, y0, x1, y1;
};

// Scales the offsets by the radii and tests against the unit circle, so both radii must be above
// zero.
Region ovalArea(double cx, double cy, double rx, double ry) {
    return {[=](double x, double y) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0;
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

// The right and lower edges are left out, so rectangles that touch share no point.
Region area(double x0, double y0, double x1, double y1) {
    return {[=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, x0, y0, x1, y1};
}

// For regions that don't meet, the box comes out with its edges crossed; the combined test fails
// everywhere, so nothing is painted.
Region intersect(Region a, Region b) {
    const double x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0);
    const double x1 = std::min(a.x1, b.x1), y1 = std::min(a.y1, b.y1);
    return {
        [a = std::move(a.inside), b = std::move(b.inside)](double x, double y) { return a(x, y) && b(x, y); },
        x0, y0, x1, y1};
}

// The box spans both regions and the gap between them; the test sorts out the gap.
Region unite(Region a, Region b) {
    const double x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0);
    const double x1 = std::max(a.x1, b.x1), y1 = std::max(a.y1, b.y1);
    return {
        [a = std::move(a.inside), b = std::move(b.inside)](double x, double y) { return a(x, y) || b(x, y); },
        x0, y0, x1, y1};
}

// Taking points away can't enlarge a region, so the box of the first one still bounds the result.
Region subtract(Region a, Region b) {
    return {[a = a.inside, b = std::move(b.inside)](double x, double y) { return a(x, y) && !b(x, y); }, a.x0,
            a.y0, a.x1, a.y1};
}

/// The region grown by w on every side (its outline's region).
Region grow(const Region& s, double w) {
    // A point belongs if it, or one of eight points w away along the axes and the diagonals, lies
    // in the region. The steps are coarse, so parts of the region thinner than w can slip between
    // them. Each sample may cost nine calls of the inner test, which adds up for combined regions.
    // The test is copied, so the caller can still paint the original region afterwards.
    return {[in = s.inside, w](double x, double y) {
                for (const double dy : {-w, 0.0, w})
                    for (const double dx : {-w, 0.0, w})
                        if (in(x + dx, y + dy)) return true;
                return false;
            },
            s.x0 - w, s.y0 - w, s.x1 + w, s.y1 + w};
}

/// The colour laid over the pixel with the coverage alpha (0..255), straight alpha on both sides.
void layOver(unsigned char* px, IconInk c, int alpha) {
    // Besides saving work, this keeps out below from being zero, which would divide by zero on a
    // transparent pixel.
    if (alpha <= 0) return;
    const double a = alpha / 255.0, under = px[3] / 255.0;
    const double out = a + under * (1.0 - a);
    const auto mix = [&](unsigned char top, unsigned char bottom) {
        // Each colour counts by its share of the final opacity. Over an empty pixel the result is
        // the pure top colour, so smoothed edges on a transparent field pick up no dark fringe.
        // Over an opaque pixel, 200 on 100 at alpha 51 gives 200 * 0.2 + 100 * 0.8 = 120.
        return static_cast<unsigned char>(std::lround((top * a + bottom * under * (1.0 - a)) / out));
    };
    px[0] = mix(c.r, px[0]);
    px[1] = mix(c.g, px[1]);
    px[2] = mix(c.b, px[2]);
    px[3] = static_cast<unsigned char>(std::lround(out * 255.0));
}

/// The shape painted in the colour of each of its pixels (at the pixel's centre), its edge
/// smoothed with 4 x 4 samples a pixel.
void paintRegion(const Canvas& canvas, const Region& s,
                 const std::function<IconInk(double, double)>& colour) {
    constexpr int kSamples = 4;
    // One pixel wider than the box on each side, then cut to the canvas, so regions may hang over
    // the edges.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
    const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(s.x1)) + 1);
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(s.y1)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (s.inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            // The colour is asked once, at the pixel's centre. On an edge pixel that centre may
            // lie just outside the region, so a colour function has to give a sensible answer
            // there too.
            if (hits) layOver(canvas.at(x, y), colour(x + 0.5, y + 0.5), hits * 255 / (kSamples * kSamples));
        }
}

void paintRegion(const Canvas& canvas, const Region& s, IconInk colour) {
    paintRegion(canvas, s, [colour](double, double) { return colour; });
}

/// The region over its outline of the colour, w wide.
void paintRegionOutlined(const Canvas& canvas, const Region& s, IconInk colour, IconInk outline,
                         double w = 1.0) {
    // The grown region is filled whole and the region painted over it, which leaves a rim w wide.
    // In the other order the outline would cover the shape.
    paintRegion(canvas, grow(s, w), outline);
    paintRegion(canvas, s, colour);
}

IconInk mixInks(IconInk a, IconInk b, double t) {
    const auto m = [t](unsigned char p, unsigned char q) {
        // The clamp holds t within 0..1, so the result stays between the two inks and fits a byte.
        return static_cast<unsigned char>(std::lround(p + (q - p) * std::clamp(t, 0.0, 1.0)));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

}  // namespace

Art portraitRingArt(IconInk metal, int width) {
    return [=](const Canvas& canvas) {
        const double cx = canvas.width / 2.0, cy = canvas.height / 2.0;
        // With a side of 64 and a width of 4 the ring lies between radius 28 and 32.
        const double outer = std::min(canvas.width, canvas.height) / 2.0, inner = outer - width;
        const Region ring{[=](double x, double y) {
                              const double r = std::hypot(x - cx, y - cy);
                              return r <= outer && r >= inner;
                          },
                          cx - outer, cy - outer, cx + outer, cy + outer};
        const IconInk rim = shade(metal, -0.7);
        paintRegion(canvas, ring, [=](double x, double y) {
            const double r = std::hypot(x - cx, y - cy);
            // The dark edges take 0.8 of a pixel inside each border, leaving metal from 28.8 to
            // 31.2 in that example.
            if (r < inner + 0.8 || r > outer - 0.8) return rim;
            // Lit from the upper left: lighter there, darker at the lower right.
            const double light = std::cos(std::atan2(y - cy, x - cx) - (-3.0 * kPortraitPi / 4.0));
            // The light is 1 at the upper left, 0 at the upper right and lower left, and -1 at the
            // lower right, so the metal goes at most 40 percent towards white or black.
            return shade(metal, light * 0.4);
        });
    };
}

Art bustArt(IconInk armour, bool female, int stage) {
    return [=](const Canvas& canvas) {
        // All measures below are for a 64 pixel bust and are multiplied by k, which is 2 on a 128
        // pixel canvas.
        const double k = std::min(canvas.width, canvas.height) / static_cast<double>(kPortraitSide);
        const PortraitPoint head = female ? kFemaleBustHead : kMaleBustHead;
        const double hx = head.x * k, hy = head.y * k, fw = kFaceHalfWidth * k, fh = kFaceHalfHeight * k;
        const IconInk dark{60, 38, 22};
        // The ground: the armour's shade, lighter towards the top.
        const IconInk top = shade(armour, -0.35), bottom = shade(armour, -0.7);
        // Covers the whole canvas, so everything after it lies on opaque pixels.
        paintRegion(canvas, area(0, 0, canvas.width, canvas.height),
                    [=](double, double y) { return mixInks(top, bottom, y / canvas.height); });
        // The shoulders and the collar with the stage's studs.
        const double shoulders = (female ? 24.0 : 29.0) * k;
        // Without scaling this is 34 + 13 + 4 = 51 for a man and 24 + 13 + 7 = 44 for a woman. The
        // torso, neck, collar, studs and pendant all hang from this height.
        const double shoulderTop = hy + fh + (female ? 7.0 : 4.0) * k;
        // The centre lies one half height below the shoulder line, so the oval's top touches that
        // line. A man's torso runs from 51 to 95, and the canvas crops it at 64.
        const Region torso = ovalArea(canvas.width / 2.0, shoulderTop + 22.0 * k, shoulders, 22.0 * k);
        paintRegionOutlined(canvas, torso, armour, shade(armour, -0.8), k);
        // Overlaps both neighbours: for a man it runs from 43, inside the face, to 55, inside the
        // torso. The face painted later hides its upper end, so no gap can show.
        const Region neck = area(hx - 5.0 * k, hy + fh - 4.0 * k, hx + 5.0 * k, shoulderTop + 4.0 * k);
        paintRegionOutlined(canvas, neck, shade(kBustSkin, -0.15), dark, 0.8 * k);
        // An oval minus a smaller one set 2 higher. The cut-out reaches past the top edge in the
        // middle, so the collar is open there and 3.5 thick at its lowest point.
        const Region collar = intersect(ovalArea(hx, shoulderTop + 3.0 * k, 10.0 * k, 5.0 * k),
                                        subtract(area(0, 0, canvas.width, canvas.height),
                                                 ovalArea(hx, shoulderTop + 1.0 * k, 6.5 * k, 3.5 * k)));
        paintRegionOutlined(canvas, collar, shade(armour, 0.35), shade(armour, -0.8), 0.8 * k);
        const IconInk gold{235, 200, 80};
        for (int i = 0; i < stage; ++i) {
            // A single stud sits in the middle, which also avoids dividing by stage - 1 = 0. Three
            // studs get 0, 0.5 and 1; a stage of 0 or less draws none.
            const double t = stage == 1 ? 0.5 : static_cast<double>(i) / (stage - 1);
            // From 27 to 153 degrees. As y grows downwards, the studs run along the collar's lower
            // edge from right to left, with 90 degrees at the bottom.
            const double angle = kPortraitPi * (0.15 + 0.7 * t);
            paintRegionOutlined(canvas,
                                ovalArea(hx + 8.5 * k * std::cos(angle),
                                         shoulderTop + 3.0 * k + 4.2 * k * std::sin(angle), 1.2 * k, 1.2 * k),
                                gold, dark, 0.6 * k);
        }
        if (female)
            paintRegionOutlined(canvas, ovalArea(hx, shoulderTop + 8.5 * k, 1.6 * k, 1.8 * k), {200, 40, 60},
                                gold, 0.8 * k);
        // The ears, the face and its features.
        for (const double side : {-1.0, 1.0})
            paintRegionOutlined(canvas, ovalArea(hx + side * (fw + 0.5 * k), hy + 1.0 * k, 2.6 * k, 3.6 * k),
                                shade(kBustSkin, -0.1), dark, 0.8 * k);
        // Painted after the neck and the ears, so that it covers their inner parts and they seem
        // to come from behind the head.
        paintRegionOutlined(canvas, ovalArea(hx, hy, fw, fh), kBustSkin, dark, 0.9 * k);
        const IconInk ink{45, 28, 18};
        for (const double side : {-1.0, 1.0}) {
            paintRegion(canvas, ovalArea(hx + side * 4.3 * k, hy + 0.5 * k, 2.1 * k, 1.5 * k),
                        {250, 250, 245});
            // Smaller than the white in both directions and painted after it, so a white border
            // stays round the pupil.
            paintRegion(canvas, ovalArea(hx + side * 4.3 * k, hy + 0.5 * k, 1.2 * k, 1.3 * k), ink);
            paintRegion(canvas,
                        area(hx + side * 4.3 * k - 2.3 * k, hy - 3.2 * k, hx + side * 4.3 * k + 2.3 * k,
                             hy - (female ? 2.4 : 2.0) * k),
                        ink);
        }
        paintRegion(canvas, ovalArea(hx, hy + 4.0 * k, 1.3 * k, 2.2 * k), shade(kBustSkin, -0.2));
        if (female)
            paintRegion(canvas, ovalArea(hx, hy + 8.3 * k, 3.2 * k, 1.3 * k), {185, 55, 60});
        else
            paintRegion(canvas, area(hx - 3.2 * k, hy + 7.8 * k, hx + 3.2 * k, hy + 9.0 * k), {120, 50, 40});
    };
}

// Nothing is scaled here: the positions suit a canvas of kHeadFrameWidth x kHeadFrameHeight with
// the face centred at (67, 57).
Art headFrameArt(HeadLook look) {
    return [=](const Canvas& canvas) {
        const double hx = kHeadFrameHead.x, hy = kHeadFrameHead.y, fw = kFaceHalfWidth, fh = kFaceHalfHeight;
        const IconInk hair{235, 235, 235}, strand{195, 195, 195}, hairLine{105, 105, 105};
        // Strands: darker lines along the hair's fall.
        const auto strands = [=](double x, double y) {
            // A stripe 0.9 wide in every 3.4, mirrored about the middle and leaning inwards on the
            // way down. The 40 keeps the value positive even at y = 0, where fmod would otherwise
            // turn negative. At the face's centre 40 leaves 2.6, which is hair; one pixel to the
            // side 41 leaves 0.2, which is strand.
            return std::fmod(std::abs(x - hx) + 0.35 * (y - hy) + 40.0, 3.4) < 0.9 ? strand : hair;
        };
        const Region everything = area(0, 0, canvas.width, canvas.height);
        // Despite its name it takes in everything below y = 50.5 and is wider than the hair, so
        // subtracting it cuts a cap off straight above the brows.
        const Region forehead = area(hx - fw - 4, hy - 6.5, hx + fw + 4, canvas.height);
        switch (look) {
            case HeadLook::ShortHair:
            case HeadLook::Braid: {
                // A cap of hair over the top of the head down to the brows' line, and the temples.
                const Region cap = ovalArea(hx, hy - 2.5, fw + 2.2, fh + 2.0);
                const Region temples =
                    intersect(cap, subtract(area(0, 0, canvas.width, hy + 3),
                                            area(hx - fw + 2.5, 0, hx + fw - 2.5, canvas.height)));
                // The cap ends at y = 50.5, while the temples go on down to 60 in two strips more
                // than 8.5 from the middle. Joining them first gives one outline with no line
                // where they meet.
                const Region shape = unite(subtract(cap, forehead), temples);
                paintRegion(canvas, grow(shape, 1.0), hairLine);
                paintRegion(canvas, shape, strands);
                if (look == HeadLook::Braid) {
                    // Over the right shoulder, in five plaits.
                    for (int i = 0; i < 5; ++i) {
                        const Region plait = ovalArea(hx + fw - 0.5 - i * 0.5, hy - 1.0 + i * 2.4, 2.4, 1.8);
                        // Each plait is outlined and filled before the next. They are 3.6 high but
                        // only 2.4 apart, so every new outline crosses the plait above it and
                        // shows the braiding; one united shape would lose those lines.
                        paintRegion(canvas, grow(plait, 0.9), hairLine);
                        paintRegion(canvas, plait, strands);
                    }
                }
                break;
            }
            case HeadLook::Mohawk: {
                // A crest from the brow over the crown, the sides shaved.
                const Region crest =
                    intersect(ovalArea(hx, hy - 10.0, 3.6, 11.5), area(0, 0, canvas.width, hy - 5.0));
                // The shaved scalp is a flat grey without outline or strands and goes first, so
                // that the crest stands on top of it.
                paintRegion(
                    canvas,
                    intersect(ovalArea(hx, hy - 2.5, fw + 0.5, fh + 0.5), subtract(everything, forehead)),
                    [=](double, double) {
                        return IconInk{215, 215, 215};
                    });
                paintRegion(canvas, grow(crest, 1.0), hairLine);
                paintRegion(canvas, crest, strands);
                break;
            }
            case HeadLook::LeatherHelmet:
            case HeadLook::GuardHelmet: {
                const bool guard = look == HeadLook::GuardHelmet;
                const IconInk face = guard ? IconInk{175, 180, 190} : IconInk{125, 85, 50};
                const IconInk band = guard ? IconInk{120, 125, 140} : IconInk{80, 52, 30};
                const IconInk line = guard ? IconInk{45, 48, 60} : IconInk{55, 35, 18};
                // The dome down to the brow, its band, the cheek guards; a seam or a ridge.
                const Region dome = subtract(ovalArea(hx, hy - 3.0, fw + 2.6, fh + 2.2),
                                             area(0, hy - 5.0, canvas.width, canvas.height));
                // Its oval is 0.4 wider than the dome's, so the band stands out a little at the
                // sides. It covers y 49 to 52.5 and overlaps the dome, which ends at 52.
                const Region brim = intersect(ovalArea(hx, hy - 3.0, fw + 3.0, fh + 2.8),
                                              area(0, hy - 8.0, canvas.width, hy - 4.5));
                const Region cheeks =
                    intersect(ovalArea(hx, hy - 3.0, fw + 2.8, fh + 2.4),
                              subtract(area(0, hy - 5.0, canvas.width, hy + 5.0),
                                       area(hx - fw + 2.0, 0, hx + fw - 2.0, canvas.height)));
                // The leather cap leaves the temples' hair showing; the guard's helmet covers them.
                const Region helmet = guard ? unite(unite(dome, brim), cheeks) : unite(dome, brim);
                // The outline is grown from the joined parts, so it runs round the helmet without
                // lines between dome, band and cheek guards.
                paintRegion(canvas, grow(helmet, 1.0), line);
                paintRegion(canvas, helmet, [=](double x, double y) {
                    // Lit from the upper left.
                    const double light = -((x - hx) + (y - (hy - 12.0))) / 30.0;
                    // The light is 0 at (67, 45) and changes by 1/30 a pixel: 6 pixels to the left
                    // give 0.2. The clamp stops the shading at 30 percent, so far corners don't
                    // turn black or white.
                    return shade(face, std::clamp(light, -0.3, 0.3));
                });
                // The band and the cheek guards were filled with the face metal above as parts of
                // the helmet; here they get their own flat colour.
                paintRegion(canvas, brim, band);
                if (guard) paintRegion(canvas, cheeks, band);
                // The dome reaches down behind the band, so this line crosses the band as well;
                // the middle rivet, painted next, sits on top of it.
                paintRegion(canvas, intersect(dome, area(hx - 0.6, 0, hx + 0.6, canvas.height)), line);
                for (const double x : {hx - fw, hx - fw / 2, hx, hx + fw / 2, hx + fw})
                    paintRegion(canvas, ovalArea(x, hy - 6.3, 0.9, 0.9),
                                guard ? IconInk{235, 235, 240} : IconInk{220, 190, 120});
                if (guard) {
                    // The nose guard and a red plume on the crown.
                    const Region nose = area(hx - 1.2, hy - 5.0, hx + 1.2, hy + 2.0);
                    // Drawn over the finished band, from y 52 to 59, so that it seems to hang from
                    // the brow.
                    paintRegion(canvas, grow(nose, 0.8), line);
                    paintRegion(canvas, nose, band);
                    // Spans y 35.5 to 44.5 while the dome's top is at 38.8, so its foot overlaps
                    // the helmet and the rest rises above it.
                    const Region plume = ovalArea(hx, hy - fh - 4.0, 2.6, 4.5);
                    paintRegion(canvas, grow(plume, 0.8), line);
                    paintRegion(canvas, plume, IconInk{190, 40, 30});
                }
                break;
            }
        }
    };
}

}  // namespace qm::devcontent
