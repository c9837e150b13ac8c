#include "devserver/content/FigureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <mutex>
#include <tuple>

namespace qm::devcontent {

namespace {

/// A figure drawn in a design box of its own pixels, scaled to the unit box when done.
class Outline {
public:
    Outline(double width, double height) : width_(width), height_(height) {}

    void poly(const FigurePolygon& points) {
        FigurePolygon unit;
        for (const auto& [x, y] : points) unit.emplace_back(x / width_, y / height_);
        polygons_.push_back(std::move(unit));
    }
    void rect(double x0, double y0, double x1, double y1) { poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    /// An ellipse as a polygon of 24 points, or its arc from angle `from` to `to` (radians, 0 to
    /// the right, y down) closed through the centre.
    void ellipse(double cx, double cy, double rx, double ry, double from = 0, double to = 0) {
        constexpr double kPi = 3.14159265358979323846;
        constexpr int kPoints = 24;
        FigurePolygon points;
        const bool arc = from != to;
        if (!arc) to = from + 2 * kPi;
        const int steps = arc ? kPoints / 2 : kPoints;
        for (int i = 0; i < steps + (arc ? 1 : 0); ++i) {
            const double a = from + (to - from) * i / steps;
            points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        if (arc) points.emplace_back(cx, cy);
        poly(points);
    }
    /// A straight limb of the width from a to b.
    void bar(double ax, double ay, double bx, double by, double width) {
        const double dx = bx - ax, dy = by - ay;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
        poly({{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}});
    }
    std::vector<FigurePolygon> take() { return std::move(polygons_); }

private:
    double width_, height_;
    std::vector<FigurePolygon> polygons_;
};

constexpr double kHalfTurn = 3.14159265358979323846;

std::vector<FigurePolygon> outlineOf(FigureKind kind) {
    switch (kind) {
        case FigureKind::Person: {
            // 40 x 60: a head over a neck, shoulders wider than the hips, arms hanging beside the
            // body, two legs apart.
            Outline o(40, 60);
            o.ellipse(20, 7, 5.5, 6);
            o.rect(17.5, 11, 22.5, 15);
            o.poly({{11, 14}, {29, 14}, {27, 34}, {13, 34}});
            o.bar(12, 16, 7, 34, 4.5);
            o.bar(28, 16, 33, 34, 4.5);
            o.rect(13, 32, 27, 37);
            o.bar(16.5, 35, 15, 60, 5.5);
            o.bar(23.5, 35, 25, 60, 5.5);
            // The face: the front half of the head.
            o.ellipse(20, 7, 5.5, 6, -kHalfTurn / 2, kHalfTurn / 2);
            return o.take();
        }
        case FigureKind::PersonBody: {
            // 32 x 96, neck to feet: the body with its arms, the hips and two legs.
            Outline o(32, 96);
            o.rect(13, 0, 19, 5);
            o.poly({{6, 3}, {26, 3}, {23, 46}, {9, 46}});
            o.bar(6.5, 6, 2.5, 44, 5);
            o.bar(25.5, 6, 29.5, 44, 5);
            o.rect(9, 42, 23, 52);
            o.bar(12.5, 50, 11.5, 96, 7);
            o.bar(19.5, 50, 20.5, 96, 7);
            return o.take();
        }
        case FigureKind::Wolf: {
            // 64 x 36: a slim body on four thin legs, a long low tail, the head held forward with
            // pointed ears and a long snout.
            Outline o(64, 36);
            o.ellipse(29, 17, 18, 5.5);
            o.ellipse(43, 16, 7, 7);
            o.poly({{40, 11}, {49, 4}, {55, 9}, {47, 20}});
            o.ellipse(52, 9, 5.5, 4.5);
            o.poly({{47, 7}, {48.5, 0}, {51.5, 5}});
            o.poly({{51, 5}, {54, 0}, {55.5, 7}});
            o.bar(13, 14, 1.5, 25, 4);
            o.bar(15, 20, 14, 36, 3.5);
            o.bar(21, 20, 22, 36, 3.5);
            o.bar(41, 20, 40, 36, 3.5);
            o.bar(46, 19, 47, 36, 3.5);
            // The face: the snout.
            o.poly({{55, 6.5}, {64, 9.5}, {63.5, 12.5}, {55, 13}});
            return o.take();
        }
        case FigureKind::Bear: {
            // 72 x 48: a heavy body with a hump over the shoulders, thick short legs, a stub of a
            // tail, the head low in front with a round ear and a blunt muzzle.
            Outline o(72, 48);
            o.ellipse(31, 27, 23, 12);
            o.ellipse(39, 18, 12, 9);
            o.poly({{46, 16}, {56, 18}, {58, 30}, {46, 34}});
            o.ellipse(60, 24, 7.5, 6.5);
            o.ellipse(57, 17, 3, 3);
            o.ellipse(7.5, 23, 3, 3);
            o.rect(12, 30, 22, 48);
            o.rect(25, 32, 33, 48);
            o.rect(41, 30, 51, 48);
            o.rect(53, 30, 61, 48);
            // The face: the muzzle.
            o.ellipse(66.5, 26, 5, 3.5);
            return o.take();
        }
        case FigureKind::Dragon: {
            // 80 x 64: a body on two legs, a long neck up to a horned head, a wing raised over
            // the back and a long tail with a barbed tip.
            Outline o(80, 64);
            o.ellipse(38, 42, 18, 10);
            o.bar(50, 38, 62, 18, 8);
            o.ellipse(65, 15, 7, 5.5);
            o.poly({{60, 12}, {57, 2}, {64, 10}});
            o.poly({{30, 36}, {20, 4}, {33, 15}, {41, 5}, {49, 34}});
            o.bar(24, 42, 5, 52, 5);
            o.poly({{8, 48}, {0, 57}, {10, 55}});
            o.rect(28, 46, 34, 64);
            o.rect(42, 46, 48, 64);
            // The face: the snout.
            o.poly({{69, 11}, {80, 14}, {79.5, 18.5}, {69, 20}});
            return o.take();
        }
        case FigureKind::Sword: {
            // 12 x 56, point up: a blade 4 wide with a pointed tip and a ridge, the crossguard the
            // full width with rounded ends, the grip and a round pommel.
            Outline o(12, 56);
            o.poly({{6, 0}, {8, 6}, {8, 41}, {4, 41}, {4, 6}});
            o.rect(0.5, 40, 11.5, 44);
            o.ellipse(0.8, 42, 0.8, 2);
            o.ellipse(11.2, 42, 0.8, 2);
            o.rect(4.75, 43.5, 7.25, 52.5);
            o.ellipse(6, 53.5, 2.5, 2.5);
            return o.take();
        }
    }
    return {};
}

bool inside(const FigurePolygon& polygon, double x, double y) {
    bool in = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            in = !in;
    }
    return in;
}

}  // namespace

const std::vector<FigurePolygon>& figurePolygons(FigureKind kind) {
    static const std::map<FigureKind, std::vector<FigurePolygon>> outlines = [] {
        std::map<FigureKind, std::vector<FigurePolygon>> all;
        for (FigureKind k : {FigureKind::Person, FigureKind::PersonBody, FigureKind::Wolf, FigureKind::Bear,
                             FigureKind::Dragon, FigureKind::Sword})
            all.emplace(k, outlineOf(k));
        return all;
    }();
    return outlines.at(kind);
}

bool figureHasFace(FigureKind kind) {
    return kind != FigureKind::PersonBody && kind != FigureKind::Sword;
}

const FigurePolygon& figureFace(FigureKind kind) {
    static const FigurePolygon none;
    if (!figureHasFace(kind)) return none;
    return figurePolygons(kind).back();
}

std::vector<unsigned char> figureCoverage(FigureKind kind, int width, int height, bool faceOnly) {
    // The bodies are drawn more than once (both genders, every beast of a kind).
    static std::mutex guard;
    static std::map<std::tuple<FigureKind, int, int, bool>, std::vector<unsigned char>> drawn;
    const std::lock_guard<std::mutex> lock(guard);
    const auto key = std::make_tuple(kind, width, height, faceOnly);
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    const std::vector<FigurePolygon>& polygons = figurePolygons(kind);
    const bool face = figureHasFace(kind);
    const std::size_t first = faceOnly && face ? polygons.size() - 1 : 0;
    const std::size_t last = faceOnly && !face ? 0 : polygons.size();
    // Each polygon's box, so that most samples skip most polygons.
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const FigurePolygon& polygon : polygons) {
        Box b{polygon[0].first, polygon[0].second, polygon[0].first, polygon[0].second};
        for (const auto& [x, y] : polygon) {
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        boxes.push_back(b);
    }
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples) / width;
                    const double v = (y + (sy + 0.5) / kSamples) / height;
                    for (std::size_t i = first; i < last; ++i)
                        if (u >= boxes[i].x0 && u <= boxes[i].x1 && v >= boxes[i].y0 && v <= boxes[i].y1 &&
                            inside(polygons[i], u, v)) {
                            ++hits;
                            break;
                        }
                }
            if (2 * hits >= kSamples * kSamples) coverage[static_cast<std::size_t>(y) * width + x] = 255;
        }
    drawn.emplace(key, coverage);
    return coverage;
}

std::pair<double, double> figureBodyPoint(FigureKind kind) {
    switch (kind) {
        case FigureKind::Person:
            return {0.5, 0.45};
        case FigureKind::PersonBody:
            return {0.5, 0.25};
        case FigureKind::Wolf:
            return {0.45, 0.47};
        case FigureKind::Bear:
            return {0.45, 0.55};
        case FigureKind::Dragon:
            return {0.47, 0.66};
        case FigureKind::Sword:
            return {0.5, 0.4};
    }
    return {0.5, 0.5};
}

std::pair<double, double> figureFacePoint(FigureKind kind) {
    switch (kind) {
        case FigureKind::Person:
            return {0.6, 0.12};
        case FigureKind::Wolf:
            return {0.93, 0.28};
        case FigureKind::Bear:
            return {0.93, 0.54};
        case FigureKind::Dragon:
            return {0.94, 0.25};
        case FigureKind::PersonBody:
        case FigureKind::Sword:
            break;
    }
    return figureBodyPoint(kind);
}

}  // namespace qm::devcontent
