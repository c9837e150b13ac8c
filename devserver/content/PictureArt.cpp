/*
 * Paints small pictures straight into the caller's RGBA pixels. The factories return closures that
 * hold their arguments by value, so an Art can be kept and run later, and each run works out its
 * positions from the size of the canvas it gets. Most arts go back to front: an opaque fill first,
 * then discs blended in or icon shapes handed on through paintShape, which leaves out a square
 * that sticks out of the canvas. The film overwrites every pixel with one alpha instead, and the
 * flag computes its own pixels by sampling a waving cloth.
 */
#include "devserver/content/PictureArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm::devcontent {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Mixes in whole numbers, rounding down: 200 over 100 at alpha 127 gives 38200 / 255 = 149. The
// colour under it is weighted as if opaque and px[3] takes the larger alpha, so the mix suits a
// ground that paintFill has laid.
void blend(unsigned char* px, IconInk c, int alpha) {
    px[0] = static_cast<unsigned char>((c.r * alpha + px[0] * (255 - alpha)) / 255);
    px[1] = static_cast<unsigned char>((c.g * alpha + px[1] * (255 - alpha)) / 255);
    px[2] = static_cast<unsigned char>((c.b * alpha + px[2] * (255 - alpha)) / 255);
    px[3] = static_cast<unsigned char>(std::max<int>(px[3], alpha));
}

/// Every pixel set to the colour at that opacity, whatever was under it.
void cover(const Canvas& canvas, IconInk colour, unsigned char alpha) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            unsigned char* px = canvas.at(x, y);
            px[0] = colour.r;
            px[1] = colour.g;
            px[2] = colour.b;
            px[3] = alpha;
        }
}

// The parameters named side in paintShape and paintMarkOn hide this function, so it can't be
// called inside those two.
int side(const Canvas& canvas) {
    return std::min(canvas.width, canvas.height);
}

}  // namespace

IconInk shade(IconInk colour, double amount) {
    // The clamp keeps each channel between its old value and the target, so the cast to a byte
    // can't wrap. A channel of 100 becomes 193 at 0.6 and 75 at -0.25; an amount of 0 changes
    // nothing.
    const double t = std::clamp(std::abs(amount), 0.0, 1.0);
    const double to = amount > 0 ? 255.0 : 0.0;
    const auto mix = [&](unsigned char c) {
        return static_cast<unsigned char>(std::lround(c + (to - c) * t));
    };
    return {mix(colour.r), mix(colour.g), mix(colour.b)};
}

void paintFill(const Canvas& canvas, IconInk colour) {
    cover(canvas, colour, 255);
}

void paintDisc(const Canvas& canvas, double cx, double cy, double r, IconInk colour) {
    constexpr int kSamples = 4;
    // The disc's box is cut to the canvas, so a disc that hangs over an edge is cropped, unlike a
    // shape in paintShape.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r))),
              x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(cx + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))),
              y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(cy + r)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double dx = x + (sx + 0.5) / kSamples - cx, dy = y + (sy + 0.5) / kSamples - cy;
                    if (dx * dx + dy * dy <= r * r) ++hits;
                }
            // Coverage becomes opacity: 8 of the 16 samples inside give 8 * 255 / 16 = 127, all 16
            // give 255. Pixels without a hit stay untouched.
            if (hits) blend(canvas.at(x, y), colour, hits * 255 / (kSamples * kSamples));
        }
}

void paintShape(const Canvas& canvas, IconShape shape, int x, int y, int side, IconInk ink, IconInk outline,
                int turn) {
    // A square that doesn't fit whole is skipped, not cropped, which keeps drawIconShape from
    // being handed pixels outside the canvas. Callers that compute a side of 0 on a tiny canvas
    // end here too.
    if (side <= 0 || x < 0 || y < 0 || x + side > canvas.width || y + side > canvas.height) return;
    drawIconShape(canvas.rgba, canvas.stride, x, y, side, shape, ink, outline, turn);
}

void paintMarkOn(const Canvas& canvas, IconShape shape, IconInk plate, int x, int y, int side, int turn) {
    paintShape(canvas, shape, x, y, side, inkOn(plate.r, plate.g, plate.b),
               outlineOn(plate.r, plate.g, plate.b), turn);
}

void paintCentredMarkOn(const Canvas& canvas, IconShape shape, IconInk plate, int turn) {
    // On a 100 x 60 canvas the square is 60 wide at (20, 0). It can't exceed either dimension, so
    // it passes the fit test in paintShape unless the canvas is empty.
    const int s = side(canvas);
    paintMarkOn(canvas, shape, plate, (canvas.width - s) / 2, (canvas.height - s) / 2, s, turn);
}

Art filmArt(IconInk colour, unsigned char alpha) {
    return [=](const Canvas& canvas) { cover(canvas, colour, alpha); };
}

Art markedPlateArt(IconInk plate, IconShape shape, int turn) {
    return [=](const Canvas& canvas) {
        paintFill(canvas, plate);
        paintCentredMarkOn(canvas, shape, plate, turn);
    };
}

Art cornerMarkArt(IconInk plate, IconShape shape, IconShape corner, int cornerTurn) {
    return [=](const Canvas& canvas) {
        paintFill(canvas, plate);
        const int s = side(canvas);
        // On a 40 x 40 canvas the main mark is 32 wide from the top left and the corner mark 20
        // wide from (20, 20). They overlap by 12 pixels, so the corner mark has to be painted last
        // to stay whole.
        const int main = s * 4 / 5, small = s / 2;
        paintMarkOn(canvas, shape, plate, 0, 0, main);
        // The corner mark in the colours turned round, so that it stands apart from the main one.
        paintShape(canvas, corner, canvas.width - small, canvas.height - small, small,
                   outlineOn(plate.r, plate.g, plate.b), inkOn(plate.r, plate.g, plate.b), cornerTurn);
    };
}

Art levelArt(IconInk plate, IconShape shape, int count) {
    return [=](const Canvas& canvas) {
        paintFill(canvas, plate);
        const int h = canvas.height, w = canvas.width;
        const int main = std::min(w, h * 3 / 4);
        paintMarkOn(canvas, shape, plate, (w - main) / 2, 0, main);
        // Leaves before the division by count below; the plate and the mark are already drawn.
        if (count <= 0) return;
        // Stars shrink to fit the row: on 40 x 40, three stars are min(13, 16) = 13 wide and start
        // at x = 0. With more stars than pixels across, the side is 0 and paintShape draws none.
        const int star = std::min(w / count, h * 2 / 5);
        const int left = (w - star * count) / 2;
        for (int i = 0; i < count; ++i)
            paintShape(canvas, IconShape::Star, left + i * star, h - star, star, {250, 210, 40},
                       {40, 30, 10});
    };
}

Art faceArt(IconInk face, IconShape features) {
    return [=](const Canvas& canvas) {
        // The ground is the face's own colour, 60 percent of the way to white: (200, 150, 100)
        // gives (233, 213, 193).
        const IconInk ground = shade(face, 0.6);
        paintFill(canvas, ground);
        const int s = side(canvas);
        const double cx = canvas.width / 2.0, cy = canvas.height / 2.0, r = s * 0.46;
        // The larger dark disc goes first, and the face over it leaves a rim 1.2 pixels wide. On a
        // square of 50 the radii are 24.2 and 23, which still fits; below a side of 30 the rim is
        // cropped at the edges.
        paintDisc(canvas, cx, cy, r + 1.2, {40, 30, 20});
        paintDisc(canvas, cx, cy, r, face);
        // The features in the ink that reads on the face, their halo in the face's own colour.
        const int inner = static_cast<int>(std::lround(r * 2));
        paintShape(canvas, features, static_cast<int>(std::lround(cx - r)),
                   static_cast<int>(std::lround(cy - r)), inner, inkOn(face.r, face.g, face.b), face);
    };
}

namespace {

/// The colour of a flag's cloth at (u, v) in 0..1 across and down, the cloth w x h pixels.
IconInk flagCloth(const std::string& code, double u, double v, double w, double h) {
    const IconInk white{250, 250, 250};
    if (code == "ru") return v < 1.0 / 3 ? white : v < 2.0 / 3 ? IconInk{0, 57, 166} : IconInk{213, 43, 30};
    if (code == "de")
        return v < 1.0 / 3 ? IconInk{10, 10, 10} : v < 2.0 / 3 ? IconInk{221, 0, 0} : IconInk{255, 206, 0};
    // From here on the tests use pixels instead of shares, so circles stay round and stripes keep
    // an even width whatever the cloth's proportions.
    const double x = u * w, y = v * h;
    if (code == "en") {
        // Blue, the white and the narrower red saltire, the white and the red cross over them.
        const double length = std::sqrt(w * w + h * h);
        // Distances from the point to the two diagonals. On an 80 x 60 cloth the length is 100,
        // and the point (40, 0) is 40 * 60 / 100 = 24 away from each.
        const double d1 = std::abs(y * w - x * h) / length, d2 = std::abs((h - y) * w - x * h) / length;
        const double dx = std::abs(x - w / 2), dy = std::abs(y - h / 2);
        // The first match wins, so the order is the layering: the cross before the saltire, and
        // each red stripe before the wider white one. At h = 50 the cross is red within 5 of the
        // middle line and white up to 9, the saltire red within 2.5 and white up to 6.
        if (dx < h * 0.1 || dy < h * 0.1) return {200, 16, 46};
        if (dx < h * 0.18 || dy < h * 0.18) return white;
        if (std::min(d1, d2) < h * 0.05) return {200, 16, 46};
        if (std::min(d1, d2) < h * 0.12) return white;
        return {1, 33, 105};
    }
    if (code == "ja") {
        const double dx = x - w / 2, dy = y - h / 2, r = h * 0.3;
        return dx * dx + dy * dy <= r * r ? IconInk{190, 0, 40} : white;
    }
    if (code == "ko") {
        // The red and blue circle (its two small halves turned into each other) and four dark bars
        // at the corners.
        const double cx = w / 2, cy = h / 2, r = h * 0.26;
        const double dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= r * r) {
            // Circles of half the radius, left and right of the centre. They are tested before the
            // split into upper and lower halves, which bends the straight dividing line into an S.
            const auto inSmall = [&](double sx) { return (x - sx) * (x - sx) + dy * dy <= r * r / 4; };
            if (inSmall(cx - r / 2)) return {205, 46, 58};
            if (inSmall(cx + r / 2)) return {0, 71, 160};
            return dy < 0 ? IconInk{205, 46, 58} : IconInk{0, 71, 160};
        }
        // Folds the four corners onto one, so that a single test draws all four bars: u = 0.85 is
        // treated as 0.15.
        const double bu = std::min(u, 1 - u), bv = std::min(v, 1 - v);
        if (bu > 0.08 && bu < 0.24 && bv > 0.1 && bv < 0.3) return {20, 20, 20};
        return white;
    }
    return white;
}

}  // namespace

Art flagArt(const std::string& code) {
    // The code is captured as a copy, because the caller's string may be gone when the art runs.
    return [code](const Canvas& canvas) {
        const IconInk sky{196, 214, 236}, pole{80, 56, 34};
        // Also sets every alpha to 255; the loop below writes the three colour channels alone and
        // relies on it.
        paintFill(canvas, sky);
        const int w = canvas.width, h = canvas.height;
        // At least two columns of pole. On a canvas no wider than that, every column is pole and
        // the division by clothWidth is never reached.
        const int poleWidth = std::max(2, w / 12);
        const double clothLeft = poleWidth, clothWidth = w - poleWidth;
        const double amplitude = std::max(1.0, h / 12.0);
        // The margin of one amplitude above and below keeps the wave in the picture: at h = 48 the
        // cloth is 40 high from y = 4, and a shift of 4 either way just reaches 0 or 48.
        const double clothTop = amplitude, clothHeight = h - 2 * amplitude;
        constexpr int kSamples = 3;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* px = canvas.at(x, y);
                if (x < poleWidth) {
                    px[0] = pole.r;
                    px[1] = pole.g;
                    px[2] = pole.b;
                    continue;
                }
                // The cloth waves once along its length; its samples are averaged into the pixel.
                int r = 0, g = 0, b = 0, n = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double px0 = x + (sx + 0.5) / kSamples, py0 = y + (sy + 0.5) / kSamples;
                        const double u = (px0 - clothLeft) / clothWidth;
                        // The last factor ties the cloth to the pole: the wave is zero at u = 0
                        // and reaches full strength from u = 0.25 on.
                        const double wave = amplitude * std::sin(2 * kPi * u) * std::min(1.0, u * 4);
                        // Works backwards from the pixel to the cloth by undoing the wave's shift.
                        // Samples above or below the cloth keep the sky colour, and averaging them
                        // in softens the edge.
                        const double v = (py0 - clothTop - wave) / clothHeight;
                        IconInk c = sky;
                        if (v >= 0 && v < 1) {
                            c = flagCloth(code, u, v, clothWidth, clothHeight);
                            // The folds: the cloth darker where it turns away.
                            const double fold = std::cos(2 * kPi * u) * std::min(1.0, u * 4);
                            // The fold is negative in the middle half of the cloth, u from 0.25 to
                            // 0.75. At u = 0.5 it is -1, and a white of 250 darkens to 188.
                            if (fold < 0) c = shade(c, fold * 0.25);
                        }
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++n;
                    }
                px[0] = static_cast<unsigned char>(r / n);
                px[1] = static_cast<unsigned char>(g / n);
                px[2] = static_cast<unsigned char>(b / n);
            }
    };
}

Art emblemArt(IconInk colour, IconShape device) {
    return [=](const Canvas& canvas) {
        const IconInk plate{38, 32, 28};
        paintFill(canvas, plate);
        const int s = side(canvas);
        const int x = (canvas.width - s) / 2, y = (canvas.height - s) / 2;
        paintShape(canvas, IconShape::Shield, x, y, s, colour, shade(colour, 0.55));
        const int d = s / 2;
        // The device is half the shield's width and starts a fifth down, slightly above the
        // middle: for s = 50 it covers rows 10 to 34 of the shield's square.
        paintShape(canvas, device, x + (s - d) / 2, y + s / 5, d, inkOn(colour.r, colour.g, colour.b),
                   outlineOn(colour.r, colour.g, colour.b));
    };
}

Art upperMarkArt(IconInk plate, IconShape shape, double share) {
    return [=](const Canvas& canvas) {
        paintFill(canvas, plate);
        const int h = canvas.height;
        // At h = 100 and a share of 0.5 the mark is 50 high from row 5, if the width allows. A
        // share so large that the square passes the bottom edge makes paintShape leave the mark
        // out.
        const int s = std::min(canvas.width, static_cast<int>(h * share));
        paintMarkOn(canvas, shape, plate, (canvas.width - s) / 2, h / 20, s);
    };
}

}  // namespace qm::devcontent
